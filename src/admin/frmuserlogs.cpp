#include "admin/frmuserlogs.h"

#include "admin/adminrules.h"
#include "admin/frmuserlogsqueries.h"
#include "admin/logviews.h"
#include "common/connections.h"
#include "common/sessionstate.h"
#include "platform/forms/boundary.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/readablecolours.h"
#include "platform/reports/context.h"
#include "platform/reports/modmain.h"
#include "suite/listkeys.h"
#include "suite/recordsetmodel.h"
#include "ui_frmuserlogs.h"

#include <QKeyEvent>

namespace q = userlogs::queries;

namespace {

const QList<int> kListWidths{0, 1500, 4000, 4500, 0, 0};
const QString kReport = QStringLiteral("\\Reports\\listuserlogs.rpt");
const QString kViewerCaption = QStringLiteral("User Logs");

// The key as the search box's handlers know it: back space, tab, enter and escape by their codes, any
// other key by its character; 0 for a key without one (arrows, Delete).
int asciiOf(const QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    default:
        return key->text().isEmpty() ? 0 : key->text().at(0).unicode();
    }
}

} // namespace

void frmUserLogs::showModal() {
    frmUserLogs w;
    w.Form_Load();
    // The list is read as the window comes up; a failure is said and the window opens empty.
    forms::guard([&w] { w.Form_Activate(); });
    w.exec();
}

frmUserLogs::frmUserLogs() : ui(std::make_unique<Ui::frmUserLogs>()) {
    ui->setupUi(this);
    m_list = new suite::RecordsetModel(ui->gridLog);
    ui->gridLog->setModel(m_list);
    suite::setUpListView(ui->gridLog);
    ui->frPrint->setVisible(false);
    ui->txtSearch->installEventFilter(this);
    ui->txtStartDate->installEventFilter(this);
    ui->txtEndDate->installEventFilter(this);
    forms::on(ui->cmdSearch, &QPushButton::clicked, this, &frmUserLogs::Search_Log);
    forms::on(ui->cmdDate, &QPushButton::clicked, this, &frmUserLogs::cmdDate_Click);
    forms::on(ui->cmdNo, &QPushButton::clicked, this, &frmUserLogs::cmdNo_Click);
    forms::on(ui->gridLog, &QTableView::clicked, this, [this] { gridLog_Click(); });
    suite::chooseOnEnter(ui->gridLog, [this] { gridLog_Click(); });
    forms::on(ui->cmdClear, &QPushButton::clicked, this, &frmUserLogs::Clear_Fields);
    forms::on(ui->cmdPrint, &QPushButton::clicked, this, &frmUserLogs::cmdPrint_Click);
    forms::on(ui->cmdCancel, &QPushButton::clicked, this, &frmUserLogs::cmdCancel_Click);
    forms::on(ui->cmdPrint1, &QPushButton::clicked, this, &frmUserLogs::cmdPrint1_Click);
    forms::on(ui->cmdClose, &QPushButton::clicked, this, &frmUserLogs::cmdClose_Click);
}

frmUserLogs::~frmUserLogs() = default;

void frmUserLogs::Form_Load() {
    logviews::trail(QStringLiteral("Open User Logs;"));
}

// The lists come a page at a time: scrolled to its end, the list reads the log-ins after the last one it holds.
void frmUserLogs::showList(const db::Recordset& rs, const QString& procedure, const QVariantList& values) {
    m_list->setNextPage(logviews::laterPages(procedure, values));
    m_list->setRecordset(rs);
    logviews::setColumnWidths(ui->gridLog, kListWidths);
    suite::standOnFirstRow(ui->gridLog);
}

// Every log-in, newest first; a list without rows keeps what the grid showed. The date boxes show today.
void frmUserLogs::Form_Activate() {
    const QString today = logviews::todayText();
    const db::Recordset rs = common::userConnection().call(q::kSearchUser, {userlogs::kModeAll, QString(), QString()});
    if (!rs.isEmpty())
        showList(rs, q::kSearchUser, {userlogs::kModeAll, QString()});
    ui->txtStartDate->setText(today);
    ui->txtEndDate->setText(today);
}

void frmUserLogs::Search_Log() {
    const QString user = ui->txtSearch->text().trimmed();
    const db::Recordset rs = common::userConnection().call(q::kSearchUser, {userlogs::kModeUser, user, QString()});
    if (!rs.isEmpty())
        showList(rs, q::kSearchUser, {userlogs::kModeUser, user});
}

// The log-ins of the dates in the boxes, of the user ID in the search box or of everyone.
void frmUserLogs::cmdDate_Click() {
    const QVariantList values{ui->txtStartDate->text(), ui->txtEndDate->text(), ui->txtSearch->text().trimmed()};
    const db::Recordset rs = common::userConnection().call(q::kLoadLogs, values);
    if (!rs.isEmpty())
        showList(rs, q::kLoadLogs, values);
}

void frmUserLogs::txtSearch_GotFocus() {
    forms::designedGround(ui->txtSearch, QColor(255, 255, 192));
    ui->cmdDate->setEnabled(false);
    ui->cmdSearch->setEnabled(true);
}

void frmUserLogs::cmdNo_Click() {
    logviews::resetSearchBox(ui->txtSearch);
    ui->cmdSearch->setEnabled(true);
}

// Moves to the first listed user ID that begins with what the box will hold; true when the key is taken
// (dropped, or put into the box here as its capital).
bool frmUserLogs::txtSearch_KeyPress(int key) {
    const QString text = ui->txtSearch->text();
    const int filtered = userlogs::filteredKey(text, key);
    if (filtered == 0)
        return true;
    if (filtered == 13)
        return true;
    QStringList ids;
    ids.reserve(m_list->rowCount());
    for (int row = 0; row < m_list->rowCount(); ++row)
        ids << m_list->text(row, kUserColumn);
    const int row = userlogs::incrementalRow(ids, text, filtered);
    if (row >= 0) {
        ui->gridLog->selectRow(row);
        ui->gridLog->scrollTo(m_list->index(row, kUserColumn), QAbstractItemView::PositionAtTop);
    }
    if (filtered == 8 || filtered == 9)
        return false; // the box and the focus chain take them as usual
    if (filtered == 27)
        return true; // the box ignores it (the window does not close on it)
    ui->txtSearch->insert(QString(QChar(filtered)));
    return true;
}

void frmUserLogs::Clear_Fields() {
    ui->txtUserID->clear();
    ui->txtName->clear();
    ui->txtLogin->clear();
    ui->txtLogout->clear();
    ui->txtActivities->clear();
}

QString frmUserLogs::keyOfCurrentRow() const {
    const int row = ui->gridLog->currentIndex().row();
    if (row < 0 || row >= m_list->rowCount())
        return QString();
    return m_list->text(row, kKeyColumn);
}

void frmUserLogs::gridLog_Click() {
    Clear_Fields();
    if (ui->gridLog->currentIndex().row() >= 0)
        ShowLogDetails();
}

void frmUserLogs::ShowLogDetails() {
    const db::Recordset rs = common::userConnection().call(
        q::kSearchUser, {userlogs::kModeOne, keyOfCurrentRow().trimmed(), QString()});
    if (rs.eof())
        return;
    ui->txtUserID->setText(rs.text(QStringLiteral("EmployeeID")));
    ui->txtName->setText(rs.text(QStringLiteral("Name")));
    ui->txtLogin->setText(logviews::shownTime(rs.text(QStringLiteral("LoginDate"))));
    ui->txtLogout->setText(logviews::shownTime(rs.text(QStringLiteral("LogoutDate"))));
    ui->txtActivities->setPlainText(rs.text(QStringLiteral("Remarks")));
}

void frmUserLogs::cmdPrint_Click() {
    ui->frPrint->setVisible(true);
}

void frmUserLogs::cmdCancel_Click() {
    ui->frPrint->setVisible(false);
}

void frmUserLogs::cmdPrint1_Click() {
    logviews::trail(QStringLiteral(" Print User Logs;"));
    if (ui->optAll->isChecked()) {
        printReport(userlogs::kModeAll, QString());
    } else if (ui->optUser->isChecked()) {
        if (ui->txtSearch->text().isEmpty()) {
            forms::msgBox(QStringLiteral("Cannot Print Your Request because the User ID is blank."),
                          forms::Buttons::Ok, forms::Icon::None, QStringLiteral("Message"));
            ui->txtSearch->setFocus();
            ui->frPrint->setVisible(false);
            return;
        }
        printReport(userlogs::kModeUser, ui->txtSearch->text().trimmed());
    } else if (ui->optSelect->isChecked()) {
        if (ui->txtUserID->text().isEmpty()) {
            forms::msgBox(QStringLiteral("Cannot Print Your Request because you did not choose any user."),
                          forms::Buttons::Ok, forms::Icon::None, QStringLiteral("Message"));
            ui->frPrint->setVisible(false);
            return;
        }
        printReport(userlogs::kModeOne, keyOfCurrentRow());
    }
}

// The log-in list on the report; closing its viewer brings the list of every log-in back into the grid.
void frmUserLogs::printReport(const QString& mode, const QString& key) {
    logviews::trail(QStringLiteral("Click print User Logs;"));
    ui->frPrint->setVisible(false);
    try {
        // The report reads the user names of another database, so its tables keep their own.
        modMain::OpenReport(reports::programFolder() + kReport, QStringLiteral("Clinical_Area"),
                                      {mode, key, QString(), settings().Company, settings().Address1});
        modMain::ShowReport(false, kViewerCaption, false);
    } catch (const reports::ReportError& e) {
        forms::msgBox(e.message(), forms::Buttons::Ok, forms::Icon::Critical, kViewerCaption);
        return;
    }
    Form_Activate();
}

void frmUserLogs::cmdClose_Click() {
    logviews::trail(QStringLiteral(" Cancel;"));
    close();
}

bool frmUserLogs::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->txtSearch && event->type() == QEvent::FocusIn)
        forms::guard([this] { txtSearch_GotFocus(); });
    if ((watched == ui->txtStartDate || watched == ui->txtEndDate) && event->type() == QEvent::FocusIn)
        ui->cmdDate->setEnabled(true);
    if (watched == ui->txtSearch && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        return forms::guardFilter([this, key] {
            // The user-ID search runs with the text from before the key.
            Search_Log();
            const int ascii = asciiOf(key);
            return ascii != 0 && txtSearch_KeyPress(ascii);
        });
    }
    return QDialog::eventFilter(watched, event);
}
