#include "common/frmdateentry.h"

#include "platform/compat/vbdates.h"
#include "platform/forms/clock.h"
#include "common/artwork.h"
#include "common/sessionstate.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

frmDateEntry& frmDateEntry::instance() {
    static frmDateEntry* window = new frmDateEntry;
    return *window;
}

frmDateEntry::frmDateEntry() : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmDateEntry"));
    setWindowTitle(QStringLiteral("Date Entry"));
    setModal(true);
    auto makePicker = [this](const char* name) {
        auto* d = new QDateEdit(this);
        d->setObjectName(QString::fromLatin1(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        return d;
    };
    m_dtStart = makePicker("dtStart");
    m_dtEnd = makePicker("dtEnd");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Start Date"), m_dtStart);
    form->addRow(QStringLiteral("End Date"), m_dtEnd);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const QList<std::pair<int, QString>> kinds = {{33, QStringLiteral("OK")}, {40, QStringLiteral("Cancel")}};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(artwork::icon(kinds[i].first), kinds[i].second, this);
        b->setObjectName(QStringLiteral("cmdDate_%1").arg(i));
        b->setAutoDefault(i == 0);
        b->setDefault(i == 0);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdDate_Click(i); });
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

int frmDateEntry::exec() {
    m_dtStart->setDate(Clock::today());
    m_dtEnd->setDate(Clock::today());
    m_dtStart->setFocus();
    return QDialog::exec();
}

void frmDateEntry::cmdDate_Click(int index) {
    SessionState& s = session();
    if (index == 0) {
        s.ReportStartDate = compat::shortDate(m_dtStart->date());
        s.ReportEndDate = compat::shortDate(m_dtEnd->date());
        accept();
        return;
    }
    reject();
}

// Every way out but the accept button is a cancellation, so a report never runs on earlier dates.
void frmDateEntry::reject() {
    session().ReportStartDate = QStringLiteral("CANCEL");
    QDialog::reject();
}
