#include "admin/frmpulmouserlogs.h"

#include "admin/frmuserlogsqueries.h"
#include "admin/logviews.h"
#include "common/connections.h"
#include "patients/formparts.h"
#include "platform/forms/boundary.h"
#include "suite/recordsetmodel.h"
#include "ui_frmpulmouserlogs.h"

#include <QKeyEvent>

namespace {

const QList<int> kWidths{1000, 3500, 2000, 1500, 1500, 4000, 1000, 1500, 1000, 4000, 1000, 2000};

} // namespace

void frmPulmoUserLogs::showModal() {
    frmPulmoUserLogs w;
    logviews::trail(QStringLiteral("Open User Logs;"));
    forms::guard([&w] { w.Form_Activate(); });
    w.exec();
}

frmPulmoUserLogs::frmPulmoUserLogs() : ui(std::make_unique<Ui::frmPulmoUserLogs>()) {
    ui->setupUi(this);
    m_list = new suite::RecordsetModel(ui->gridLog);
    ui->gridLog->setModel(m_list);
    suite::setUpListView(ui->gridLog);
    ui->txtSearch->installEventFilter(this);
    forms::on(ui->cmdDate, &QPushButton::clicked, this, &frmPulmoUserLogs::LoadLogs);
    forms::on(ui->cmdNo, &QPushButton::clicked, this, &frmPulmoUserLogs::cmdNo_Click);
}

frmPulmoUserLogs::~frmPulmoUserLogs() = default;

// Today's log-ins of the user in the box (every user when it is empty); none keeps what the grid showed.
void frmPulmoUserLogs::Form_Activate() {
    const QString today = logviews::todayText();
    ui->txtStartDate->setText(today);
    ui->txtEndDate->setText(today);
    const QVariantList values{today, today, ui->txtSearch->text().trimmed()};
    const db::Recordset rs = common::userConnection().call(userlogs::queries::kLoadLogs, values);
    if (!rs.isEmpty())
        showList(rs, values);
}

// The log-ins of a period come a page at a time: scrolled to its end, the list reads the log-ins after the
// last one it holds.
void frmPulmoUserLogs::showList(const db::Recordset& rs, const QVariantList& values) {
    m_list->setNextPage(logviews::laterPages(userlogs::queries::kLoadLogs, values));
    m_list->setRecordset(rs);
    logviews::setColumnWidths(ui->gridLog, kWidths);
}

// The log-ins of the dates in the boxes; a search without rows leaves the grid empty and disabled.
void frmPulmoUserLogs::LoadLogs() {
    m_list->clear();
    const QVariantList values{ui->txtStartDate->text(), ui->txtEndDate->text(), ui->txtSearch->text().trimmed()};
    const db::Recordset rs = common::userConnection().call(userlogs::queries::kLoadLogs, values);
    if (rs.isEmpty()) {
        ui->gridLog->setEnabled(false);
        return;
    }
    showList(rs, values);
    ui->gridLog->setEnabled(true);
}

void frmPulmoUserLogs::cmdNo_Click() {
    logviews::resetSearchBox(ui->txtSearch);
}

bool frmPulmoUserLogs::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->txtSearch && event->type() == QEvent::KeyPress &&
        formparts::isEnter(static_cast<QKeyEvent*>(event)))
        return forms::guardFilter([this] {
            LoadLogs();
            return true;
        });
    return QDialog::eventFilter(watched, event);
}
