#include "common/frmdateentry.h"

#include "common/artwork.h"
#include "common/frmdateentryrules.h"
#include "common/sessionstate.h"
#include "platform/forms/boundary.h"
#include "platform/forms/clock.h"
#include "platform/forms/datebox.h"
#include "ui_frmdateentry.h"

frmDateEntry& frmDateEntry::instance() {
    static frmDateEntry* window = new frmDateEntry;
    return *window;
}

frmDateEntry::frmDateEntry()
    : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::frmDateEntry>()) {
    ui->setupUi(this);
    ui->cmdDate_0->setIcon(artwork::icon(33));
    ui->cmdDate_1->setIcon(artwork::icon(40));
    forms::on(ui->cmdDate_0, &QPushButton::clicked, this, [this] { cmdDate_Click(0); });
    forms::on(ui->cmdDate_1, &QPushButton::clicked, this, [this] { cmdDate_Click(1); });
}

frmDateEntry::~frmDateEntry() = default;

int frmDateEntry::exec() {
    ui->dtStart->setDate(Clock::today());
    ui->dtEnd->setDate(Clock::today());
    ui->dtStart->setFocus();
    ui->dtStart->selectAll(); // the digits typed replace the date shown
    return QDialog::exec();
}

void frmDateEntry::cmdDate_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    // A date that does not exist is refused as typed, never taken as another one.
    if (!forms::datesHeld({{ui->dtStart, QStringLiteral("the start date")}, {ui->dtEnd, QStringLiteral("the end date")}},
                          windowTitle()))
        return;
    const dateentry::Range range = dateentry::accepted(ui->dtStart->date(), ui->dtEnd->date());
    SessionState& s = session();
    s.ReportStartDate = range.start;
    s.ReportEndDate = range.end;
    accept();
}

// Every way out but the accept button is a cancellation, so a report never runs on earlier dates.
void frmDateEntry::reject() {
    session().ReportStartDate = dateentry::Cancelled;
    QDialog::reject();
}
