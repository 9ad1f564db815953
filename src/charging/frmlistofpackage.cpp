/*
 * Lists the department's package requests in a grid and shows seven columns of the chosen row as
 * bracketed details. It prints the chosen request's package charge slip. Printing opens the
 * report, writes an audit row through the PackagePrint gate, shows the viewer, and then marks the
 * request printed in a second passage. A completed print accepts the dialog. Each exec reloads the
 * list through Form_Load and returns Rejected without showing when loading fails under
 * forms::guard.
 */
#include "charging/frmlistofpackage.h"

#include "charging/frmlistofpackagequeries.h"
#include "common/actionrights.h"
#include "common/connections.h"
#include "common/modmain.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "platform/compat/vbdates.h"
#include "platform/forms/boundary.h"
#include "platform/forms/msgbox.h"
#include "platform/reports/context.h"
#include "platform/reports/modmain.h"
#include "suite/listkeys.h"
#include "suite/recordsetmodel.h"
#include "ui_frmlistofpackage.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QTableView>
#include <QToolBar>

namespace q = frmlistofpackagequeries;

namespace {

// Matches the seven entries of kDetailColumns and of the placeholders.
constexpr int kDetails = 7;

// The list's column of each detail label, in label order.
constexpr int kDetailColumns[] = {1, 2, 3, 4, 13, 7, 10};

// Only trailing whitespace goes: "  AB  " becomes "  AB".
QString trimmedRight(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

} // namespace

frmListOfPackage& frmListOfPackage::instance() {
    static frmListOfPackage* window = new frmListOfPackage;
    return *window;
}

frmListOfPackage::frmListOfPackage() : ui(std::make_unique<Ui::frmListOfPackage>()) {
    ui->setupUi(this);
    m_model = new suite::RecordsetModel(this);
    ui->grdRequest->setModel(m_model);
    suite::setUpListView(ui->grdRequest);
    forms::on(ui->grdRequest, &QTableView::clicked, this, &frmListOfPackage::grdRequest_Click);
    suite::chooseOnEnter(ui->grdRequest, [this] { grdRequest_Click(); });
    forms::on(ui->Toolbar1, &QToolBar::actionTriggered, this, &frmListOfPackage::Toolbar1_ButtonClick);
    // The toolbar's buttons show their Alt keys and take them, and Tab reaches them after the list.
    QWidget* before = ui->grdRequest;
    // Tab order runs grid, Refresh, Print, Exit, each button following the previous one.
    for (QAction* a : {ui->btnRefresh, ui->btnPrint, ui->btnExit}) {
        a->setIconText(a->text());
        QWidget* button = ui->Toolbar1->widgetForAction(a);
        button->setFocusPolicy(Qt::StrongFocus);
        setTabOrder(before, button);
        before = button;
    }
}

void frmListOfPackage::keyPressEvent(QKeyEvent* event) {
    // Escape with no modifiers asks the same confirmation as Exit instead of QDialog's plain
    // reject.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        forms::guard([this] { Toolbar1_ButtonClick(ui->btnExit); });
        return;
    }
    QDialog::keyPressEvent(event);
}

frmListOfPackage::~frmListOfPackage() = default;

QLabel* frmListOfPackage::lblDetails(int index) const {
    // Labels are found by object name, lblDetails_0 to lblDetails_6.
    return findChild<QLabel*>(QStringLiteral("lblDetails_%1").arg(index));
}

int frmListOfPackage::exec() {
    if (!forms::guard([&] { Form_Load(); }))
        return Rejected;
    return QDialog::exec();
}

void frmListOfPackage::Form_Load() {
    m_model->clear();
    resetDetails();
    LoadPackageList();
}

// Before a request is chosen the details name their fields in brackets.
void frmListOfPackage::resetDetails() {
    static const char* const placeholders[] = {"<Hospnum>",      "<IdNum>",            "<Patient Name>", "<Requested Exam>",
                                               "<Package Name>", "<Transaction Date>", "<ChargeSlip>"};
    for (int i = 0; i < kDetails; ++i)
        lblDetails(i)->setText(QString::fromLatin1(placeholders[i]));
}

void frmListOfPackage::setColumnWidths() {
    // Widths are in twips. A width converting to zero pixels hides the column, as with columns 0,
    // 5, 6, 8, 9 and 11. The loop stops at 14 or the model's column count, whichever is smaller.
    const int widths[] = {0, 1500, 1500, 2500, 3000, 0, 0, 3500, 0, 0, 1, 0, 1, 1};
    for (int c = 0; c < 14 && c < m_model->columnCount(); ++c) {
        const int px = suite::twipsToPixels(ui->grdRequest, widths[c]);
        ui->grdRequest->setColumnHidden(c, px == 0);
        if (px > 0)
            ui->grdRequest->setColumnWidth(c, px);
    }
}

void frmListOfPackage::LoadPackageList() {
    db::Connection& c = common::sharedConnection();
    c.setCursorLocation(3);
    const db::Recordset rs = c.call(q::kPackageList, {session().DeptRevenueID});
    // An empty result leaves the cleared model and sets no widths, whereas a refresh shows even an
    // empty recordset.
    if (rs.eof())
        return;
    m_model->setRecordset(rs);
    setColumnWidths();
    suite::standOnFirstRow(ui->grdRequest);
}

void frmListOfPackage::RefreshPackageList() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The scope guard restores the cursor even when the call throws.
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    m_model->setRecordset(common::sharedConnection().call(q::kPackageList, {session().DeptRevenueID}));
    suite::standOnFirstRow(ui->grdRequest);
    // The selection moved to the first row without a click, so the details return to placeholders.
    resetDetails();
}

QString frmListOfPackage::cell(int column) const {
    const int row = ui->grdRequest->currentIndex().row();
    // With no current row, every cell reads as empty.
    return row < 0 ? QString() : m_model->text(row, column);
}

void frmListOfPackage::grdRequest_Click() {
    if (ui->grdRequest->currentIndex().row() < 0)
        return;
    for (int i = 0; i < kDetails; ++i)
        lblDetails(i)->setText(u'<' + cell(kDetailColumns[i]).trimmed() + u'>');
}

void frmListOfPackage::Toolbar1_ButtonClick(QAction* button) {
    // Buttons are told apart by their data, upper-cased, so "Refresh" matches "REFRESH".
    const QString key = button->data().toString().toUpper();
    if (key == u"REFRESH") {
        RefreshPackageList();
    } else if (key == u"PRINT") {
        if (PrintPackageChargeSlip())
            accept();
    } else if (key == u"EXIT") {
        // Any answer but Cancel closes the dialog.
        if (forms::msgBox(QStringLiteral("Are you sure to close this program?"), forms::Buttons::OkCancel,
                          forms::Icon::Question, QStringLiteral("OPD Registration System")) != forms::Answer::Cancel)
            reject();
    }
}

bool frmListOfPackage::PrintPackageChargeSlip() {
    if (ui->grdRequest->currentIndex().row() < 0 || m_model->rowCount() == 0) {
        forms::msgBox(QStringLiteral("Choose the package request to print first."), forms::Buttons::Ok,
                      forms::Icon::Information, QStringLiteral("Message"));
        return false;
    }
    SessionState& s = session();
    const QString user = s.CurrentUser ? s.CurrentUser->employeecode() : s.EmployeeCode;
    const QString userName = s.CurrentUser ? s.CurrentUser->employeename() : QString();
    // ServerDateValue, read below for the printed mark, is taken after this call.
    modMain::GetServerDate();
    const HospitalSettings& h = settings();
    // The slip reads the nursing station's log book: its tables log on to that database.
    modMain::OpenReport(
        reports::reportPath(QStringLiteral("Chargeslip_Package.RPT")), QStringLiteral("STATION"),
        {trimmedRight(cell(2)), QStringLiteral("PT"), cell(13).trimmed(), userName.trimmed(), h.Company, h.Address1});
    // Only a slip whose report opened is recorded as printed.
    const rights::Gate gate(rights::Action::PackagePrint);
    db::Connection& c = common::sharedConnection();
    {
        // Entered only after OpenReport returns, so a report that fails to open leaves no audit
        // row.
        rights::Passage printed = gate.enter(c);
        AuditTrail().SaveAuditTrail_UserLogFile(printed, s.DeptRevenueID, user,
                                                QStringLiteral("Print Package for Patient: ") + cell(1).trimmed() +
                                                    QStringLiteral(" ( ") + cell(10).trimmed() + QStringLiteral(" ) "));
        printed.commit();
    }
    modMain::ShowReport(true, QStringLiteral("Print ChargeSlip"), false);
    {
        // The mark is its own passage after the viewer returns, so a failed mark keeps the
        // committed audit row. Column 12 names the request; the user and server date are stored
        // with it.
        rights::Passage marked = gate.enter(c);
        c.execute(q::markPrinted.sql, {user, compat::toIso(s.ServerDateValue), cell(12).trimmed()});
        marked.commit();
    }
    // True makes the toolbar handler accept and close the dialog.
    return true;
}
