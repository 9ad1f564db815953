/*
 * Lists the pharmacy's or the central supply's requests, with their status, for a search text, and
 * lets the user revoke a line or print a patient's requests. The two windows share this class and
 * differ only by their Twin. Each opening reloads the list with an empty search, and Enter in the
 * search box reloads it for the typed text. Revoke and Print check the user's right at each press.
 * Revoke then rechecks the stored status and, inside one passage, marks the log-book and
 * communication rows and writes the audit and user-update logs. Print opens the report, logs it,
 * then shows it. Opening, each button and each close write to the session trail.
 */
#include "supplies/frmphstatus.h"

#include "common/actionrights.h"
#include "common/connections.h"
#include "common/modglobals.h"
#include "common/modmain.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "patients/formparts.h"
#include "platform/compat/vbdates.h"
#include "platform/forms/boundary.h"
#include "platform/forms/msgbox.h"
#include "platform/reports/context.h"
#include "platform/reports/modmain.h"
#include "suite/recordsetmodel.h"
#include "supplies/supplystatusqueries.h"

#include "ui_frmphstatus.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QTreeWidgetItem>
#include <algorithm>

namespace q = supplystatus::queries;

namespace {

// The list's columns after the name, left to right, and their widths in twips (0 hides one).
enum Column { Name, RequestDate, Code, ItemName, ItemDesc, Quantity, Amount, Remarks, RequestNum, RefNum, Status,
              IdNum, HospNum, ColumnCount };
// The widths follow Column's order. RefNum and Status have width 0 and stay hidden, but their text
// is still read, for example Status by Revoke's first check.
const int kWidths[ColumnCount] = {2880, 1000, 800, 2100, 1300, 700, 1000, 1200, 1000, 0, 0, 900, 900};

void message(const QString& text) {
    forms::msgBox(text, forms::Buttons::Ok, forms::Icon::Information, QStringLiteral("Message"));
}

void trail(const QString& text) {
    SessionTrail().Update_LogFile(session().EmployeeCode, text);
}

// A text column joined to an empty text: a null shows empty.
QString textOf(const db::Recordset& rs, const char* column) {
    return rs.text(QString::fromLatin1(column));
}

} // namespace

// The window is made on the first call, and every later call returns that same window, so its list
// and search text remain between openings.
frmPHStatus& frmPHStatus::pharmacy() {
    static frmPHStatus* window = new frmPHStatus(supplystatus::pharmacy());
    return *window;
}

frmPHStatus& frmPHStatus::centralSupply() {
    static frmPHStatus* window = new frmPHStatus(supplystatus::centralSupply());
    return *window;
}

frmPHStatus::frmPHStatus(const supplystatus::Twin& twin) : ui(std::make_unique<Ui::frmPHStatus>()), m_twin(twin) {
    ui->setupUi(this);
    setWindowTitle(m_twin.caption);
    ui->lblTitle->setText(m_twin.title);
    ui->cmbSearch->addItems({QStringLiteral("Adm #"), QStringLiteral("Last Name")});
    // The keys are the names supplystatus::iconOf returns. A status it maps to any other name gets
    // a null icon from value().
    m_images = {{QStringLiteral("paid"), style()->standardIcon(QStyle::SP_DialogApplyButton)},
                {QStringLiteral("pending"), style()->standardIcon(QStyle::SP_MessageBoxInformation)},
                {QStringLiteral("revoke"), style()->standardIcon(QStyle::SP_DialogCancelButton)}};
    QTreeWidget* list = ui->lvwListAssessment;
    list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("RequestDate"), QStringLiteral("Code"),
                           QStringLiteral("ItemName"), QStringLiteral("ItemDesc"), QStringLiteral("Quantity"),
                           QStringLiteral("Amount"), QStringLiteral("Remarks"), QStringLiteral("RequestNum"),
                           QStringLiteral("RefNum"), QStringLiteral("RecordStatus"), QStringLiteral("IdNum"),
                           QStringLiteral("HospNum")});
    for (int c = 0; c < ColumnCount; ++c) {
        list->setColumnWidth(c, suite::twipsToPixels(list, kWidths[c]));
        list->setColumnHidden(c, kWidths[c] == 0);
    }
    ui->txtSearch->installEventFilter(this);
    forms::on(ui->btnCancel, &QPushButton::clicked, this, &frmPHStatus::btnCancel_Click);
    forms::on(ui->btnPrint, &QPushButton::clicked, this, &frmPHStatus::btnPrint_Click);
    forms::on(ui->btnClose, &QPushButton::clicked, this, &frmPHStatus::btnClose_Click);
}

frmPHStatus::~frmPHStatus() = default;

// When Form_Load fails under the guard, the dialog is not shown. Otherwise it runs modally.
void frmPHStatus::open() {
    if (!forms::guard([this] { Form_Load(); }))
        return;
    exec();
}

void frmPHStatus::Form_Load() {
    ui->txtSearch->clear();
    ui->btnCancel->setEnabled(true);
    ui->cmbSearch->setCurrentIndex(1);
    LoadStatusList(QString());
    trail(QStringLiteral("Open Pharmacy Request Status Form; "));
}

// The twin's procedure is called with the search text alone; an empty text is what Form_Load
// passes.
void frmPHStatus::LoadStatusList(const QString& searchText) {
    const formparts::WaitCursor wait;
    db::Recordset rs = common::userConnection().call(m_twin.procedure, {searchText});
    QTreeWidget* list = ui->lvwListAssessment;
    list->clear();
    // The designed widths are restored before the rows are added. Without this, a column widened
    // by the previous search would stay wide.
    for (int c = 0; c < ColumnCount; ++c)
        list->setColumnWidth(c, suite::twipsToPixels(list, kWidths[c]));
    // A later search that finds lines makes Revoke available again.
    ui->btnCancel->setEnabled(!rs.isEmpty());
    int n = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        ++n;
        const QString status = textOf(rs, "RecordStatus");
        auto* item = new QTreeWidgetItem(
            list, QStringList{textOf(rs, "PatientName"), textOf(rs, "RequestDate"), textOf(rs, "ItemID"),
                              textOf(rs, "ItemName"), textOf(rs, "ItemDesc"),
                              supplystatus::quantityShown(rs.value(QStringLiteral("Quantity"))),
                              rs.value(QStringLiteral("Amount")).toString(), textOf(rs, "Remarks"),
                              textOf(rs, "Requestnum"), textOf(rs, "referencenum"), status, textOf(rs, "IDNum"),
                              textOf(rs, "HospNum")});
        // Rows are keyed in the order the procedure returns them. For example, the third row gets
        // "K3".
        item->setData(Name, Qt::UserRole, QStringLiteral("K%1").arg(n));
        item->setIcon(Name, m_images.value(supplystatus::iconOf(status)));
    }
    // The designed widths are the least a shown column gets: a heading or a value wider than it (a request's
    // date and time) shows whole, in the same order.
    const QAbstractItemView* items = list; // sizeHintForColumn is public on the item view only
    for (int c = 0; c < ColumnCount; ++c)
        if (!list->isColumnHidden(c))
            list->setColumnWidth(c, std::max({list->columnWidth(c), items->sizeHintForColumn(c),
                                              list->header()->sectionSizeHint(c)}));
}

// The twin is told apart by address: only the pharmacy Twin object selects the pharmacy rights.
rights::Gate frmPHStatus::gate(bool revoke) const {
    const bool pharmacy = &m_twin == &supplystatus::pharmacy();
    if (revoke)
        return rights::Gate(pharmacy ? rights::Action::PharmacyRevoke : rights::Action::SupplyRevoke);
    return rights::Gate(pharmacy ? rights::Action::PharmacyPrintByPatient : rights::Action::SupplyPrintByPatient);
}

// The list may be old (the pharmacy may have processed the line since it was filled): the stored status of
// each row decides, and both rows change together or not at all, with who revoked them and when, the audit
// row and the user-update row.
QString frmPHStatus::revoke(const rights::Gate& gate, const QString& idNum, const QString& requestNum) {
    // Returns an empty text on success, or the message to show. Each early return happens before
    // passage.commit().
    db::Connection& c = common::sharedConnection();
    rights::Passage passage = gate.enter(c);
    db::Recordset log = c.openUpdatable(q::logBookRow.sql, {idNum, requestNum}, QStringLiteral("STATION..tbNurseLogBook"),
                                        {QStringLiteral("LogBookID")});
    if (log.eof())
        return QStringLiteral("Record Not Successfully Revoked");
    const QString refusal = supplystatus::revokeRefusal(log.text(QStringLiteral("RecordStatus")));
    if (!refusal.isEmpty())
        return refusal;
    const QString user = passage.user();
    // The server's time is read once, so that both rows carry the same RevokeDate.
    const QString when = compat::toIso(modMain::GetServerDate(c));
    const auto markRevoked = [&](db::Recordset& row) {
        row.setValue(QStringLiteral("RecordStatus"), QStringLiteral("R"));
        row.setValue(QStringLiteral("RevokedBy"), user);
        row.setValue(QStringLiteral("RevokeDate"), when);
        row.update();
    };
    // A missing communication row does not stop the revocation: only the log-book row is then
    // marked.
    db::Recordset comm = c.openUpdatable(q::communicationRow.sql, {idNum, requestNum},
                                         QStringLiteral("STATION..tbNurseCommunicationFile"), {QStringLiteral("CommID")});
    if (!comm.eof()) {
        // The communication row has its own status: one the pharmacy processed or was paid for stops the
        // revocation; one revoked already stays as it is.
        const QString stored = comm.text(QStringLiteral("RecordStatus"));
        if (stored != u"R") {
            const QString commRefusal = supplystatus::revokeRefusal(stored);
            if (!commRefusal.isEmpty())
                return commRefusal;
            markRevoked(comm);
        }
    }
    // The log-book row is marked after the communication row. This way a refusal from the
    // communication row returns before the log-book row is changed.
    markRevoked(log);
    AuditTrail().SaveAuditTrail_UserLogFile(passage, QStringLiteral("PA"), user,
                                            supplystatus::revokeAuditText(m_twin, idNum, requestNum));
    modGlobals::LogUserUpdate(passage, user, session().DeptRevenueID, supplystatus::revokeAction(requestNum));
    passage.commit();
    return QString();
}

// The list stays open while its user goes from line to line: its right is asked at every press.
void frmPHStatus::btnCancel_Click() {
    // Without a current line, the press does nothing.
    const QTreeWidgetItem* chosen = ui->lvwListAssessment->currentItem();
    if (!chosen)
        return;
    const rights::Gate revoking = gate(true);
    if (!revoking.press())
        return;
    // The list's own status refuses first, before any connection is used. revoke() then checks
    // again against the stored row.
    const QString refusal = supplystatus::revokeRefusal(chosen->text(Status));
    if (!refusal.isEmpty()) {
        message(refusal);
        return;
    }
    const QString answer = revoke(revoking, chosen->text(IdNum), chosen->text(RequestNum).trimmed());
    if (!answer.isEmpty()) {
        message(answer);
        return;
    }
    message(QStringLiteral("Record Successfully Revoked"));
    // The list is reloaded with the search box's text as it stands, untrimmed, whereas Enter
    // reloads with the trimmed text.
    LoadStatusList(ui->txtSearch->text());
    trail(QStringLiteral("Click Revoked; "));
}

void frmPHStatus::btnPrint_Click() {
    const QTreeWidgetItem* chosen = ui->lvwListAssessment->currentItem();
    if (!chosen)
        return;
    const rights::Gate printing = gate(false);
    if (!printing.press())
        return;
    const QString idNum = chosen->text(IdNum);
    trail(QStringLiteral("Click Print by Patient; "));
    // The report is opened for the chosen line's patient, together with the company's name, its
    // first address line and the current employee's name.
    modMain::OpenReport(reports::reportPath(m_twin.reportFile), QStringLiteral("CLINICAL_AREA"),
                        {idNum, settings().Company, settings().Address1, currentEmployeeName()});
    // Only a list whose report opened is recorded as printed.
    {
        rights::Passage passage = printing.enter(common::userConnection());
        modGlobals::LogUserUpdate(passage, passage.user(), session().DeptRevenueID, supplystatus::printAction(idNum));
        passage.commit();
    }
    // The report is shown only after the print has been logged and committed.
    modMain::ShowReport(false, m_twin.viewerCaption, false);
}

void frmPHStatus::btnClose_Click() {
    trail(QStringLiteral("Click Close; "));
    reject();
}

// Enter in the search box reloads the list for its trimmed text. Returning true takes the key, so
// it goes no further than this filter.
bool frmPHStatus::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->txtSearch && event->type() == QEvent::KeyPress &&
        formparts::isEnter(static_cast<QKeyEvent*>(event)))
        return forms::guardFilter([this] {
            LoadStatusList(ui->txtSearch->text().trimmed());
            return true;
        });
    return QDialog::eventFilter(watched, event);
}

// Every way of closing goes through done, so each close writes the exit entry. The Close button
// writes its own entry before this one.
void frmPHStatus::done(int result) {
    trail(QStringLiteral("Exit Pharmacy Request Status Form; "));
    QDialog::done(result);
}
