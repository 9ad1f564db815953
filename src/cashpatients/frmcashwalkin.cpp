/*
 * Lists the patients of the name kept in cashpatients::CashWalkInSearchName(), which each key in
 * the search box rewrites and each search reads. Picking a row checks cash basis with one of two
 * statements, chosen by whether the ID is numeric. It then works out the room class, stores it in
 * session().ChosenRoomClass, hands the patient to frmAssessment and closes. Form_Load clears the
 * kept values and searches before each modal showing.
 */
#include "cashpatients/frmcashwalkin.h"

#include "cashpatients/cashstate.h"
#include "cashpatients/frmassessment.h"
#include "cashpatients/frmcashwalkinqueries.h"
#include "cashpatients/frmcashwalkinrules.h"
#include "common/connections.h"
#include "common/sessionstate.h"
#include "patients/formparts.h"
#include "platform/forms/boundary.h"
#include "platform/forms/readablecolours.h"
#include "platform/forms/msgbox.h"
#include "suite/recordsetmodel.h"

#include "ui_frmcashwalkin.h"

#include <QKeyEvent>
#include <QStyle>

namespace {

// Shown by Form_Load until the first search's answer replaces it.
const QStringList kEmptyHeader = {QStringLiteral("HOSP. #"), QStringLiteral("LAST NAME"), QStringLiteral("FIRST NAME"),
                                  QStringLiteral("MIDDLE NAME"), QStringLiteral("ADM. DATE")};

// The first row of a test statement, or none when it answers no row.
std::optional<QVariant> firstValue(const db::Recordset& rs) {
    // A test that finds no row gives nullopt, which the cashwalkin rules never treat as a refusal.
    if (rs.eof())
        return std::nullopt;
    return rs.value(0);
}

} // namespace

frmCashWalkIn& frmCashWalkIn::instance() {
    // One window is created on first use and reused for every opening. This is why Form_Load must
    // clear m_chosenId and m_chosenRoom each time.
    static frmCashWalkIn* window = new frmCashWalkIn;
    return *window;
}

frmCashWalkIn::frmCashWalkIn() : ui(std::make_unique<Ui::frmCashWalkIn>()) {
    ui->setupUi(this);
    forms::designedText(ui->Label1, QColor(0, 0, 128));
    setWindowTitle(QStringLiteral(" "));
    resize(780, 440);
    bindList(ui->MSHflexCash, ui->lblListNotice, ui->txtCash);
    ui->cmdSearch->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    forms::on(ui->cmdSearch, &QToolButton::clicked, this, &frmCashWalkIn::cmdSearch_Click);
    forms::on(ui->cmdOK, &QPushButton::clicked, this, &frmCashWalkIn::pick);
    forms::on(ui->cmdCancel, &QPushButton::clicked, this, &frmCashWalkIn::cmdCancel_Click);
}

frmCashWalkIn::~frmCashWalkIn() = default;

void frmCashWalkIn::open() {
    Form_Load();
    exec();
}

// The kept values start empty, the search box too; the list opens already searched for the assessment's
// name.
void frmCashWalkIn::Form_Load() {
    m_chosenId.clear();
    m_chosenRoom.clear();
    ui->txtCash->clear();
    ui->MSHflexCash->setEnabled(true);
    showEmptyHeader(kEmptyHeader);
    cmdSearch_Click();
    ui->txtCash->setFocus(Qt::OtherFocusReason);
}

void frmCashWalkIn::cmdSearch_Click() {
    db::Recordset rs;
    {
        const formparts::WaitCursor wait;
        // The kept name is trimmed only for the call; the box text itself is not changed.
        rs = common::sharedConnection().call(cashwalkin::queries::kCashPatients,
                                             {cashpatients::CashWalkInSearchName().trimmed()});
    }
    // The empty header is dropped, so the answer's own column names take its place.
    model()->setHeaders({});
    showAnswer(rs);
    // The admission date stays in the answer, out of sight.
    if (model()->columnCount() > 5)
        ui->MSHflexCash->setColumnHidden(5, true);
    // The widths are in twips for the first five columns. The loop also stops at the answer's
    // column count, so an answer with fewer columns is never indexed past its end.
    const int widths[] = {1200, 1000, 1800, 1800, 1800};
    for (int c = 0; c < 5 && c < model()->columnCount(); ++c)
        suite::setMinimumColumnWidth(ui->MSHflexCash, c, suite::twipsToPixels(this, widths[c]));
    // An empty answer disables the list; pick also returns early when no row is current.
    ui->MSHflexCash->setEnabled(!rs.isEmpty());
    selectFirstRow();
    ui->cmdRegister->setEnabled(false);
}

QString frmCashWalkIn::listCell(int listColumn) const {
    // List columns count from 1 and chosenCell from 0, so listCell(1) reads cell 0, the hospital
    // number.
    return chosenCell(listColumn - 1);
}

void frmCashWalkIn::pick() {
    if (!ui->MSHflexCash->currentIndex().isValid())
        return;
    // The untrimmed ID goes to the admission test and the cash-basis statements. The trimmed copy
    // is used for the patient search and the room choice.
    m_chosenId = listCell(2);
    const QString id = m_chosenId.trimmed();
    db::Connection& c = common::userConnection();
    const bool admission = cashwalkin::isAdmission(m_chosenId);
    const bool refused =
        admission
            ? cashwalkin::refusedInPatient(firstValue(c.open(cashwalkin::queries::inPatientCredit.sql, {m_chosenId})))
            : cashwalkin::refusedOutPatient(
                  firstValue(c.open(cashwalkin::queries::outPatientAccount.sql, {m_chosenId})));
    // A refused patient gets the message and the picker stays open for another pick.
    if (refused) {
        forms::msgBox(QStringLiteral("Patient is not Under Cash Basis. Use Post Charges Option."), forms::Buttons::Ok,
                      forms::Icon::Information, QStringLiteral("Message Alert"));
        return;
    }
    std::optional<suite::RoomRecord> room;
    const auto& search = session().PatientSearch;
    // A room is taken only for an admission whose ID the session's patient search exists for and
    // validates. Otherwise roomFor falls back to class "A" with no room.
    if (admission && search && search->ValidateAdmission(id))
        room = search->Admission().Room();
    const cashwalkin::RoomChoice choice = cashwalkin::roomFor(id, room);
    session().ChosenRoomClass = choice.roomClass;
    m_chosenRoom = choice.roomId;

    frmAssessment::PickedPatient p;
    p.lastName = listCell(3);
    p.firstName = listCell(4);
    p.middleName = listCell(5);
    p.hospNum = listCell(1);
    p.idNum = m_chosenId;
    p.roomClass = session().ChosenRoomClass;
    p.roomId = m_chosenRoom;
    p.withDoctor = admission;
    // Cells 7 and 8 are the doctor's code and name. The hidden admission date (list column 6) is
    // not read.
    p.doctorId = listCell(7);
    p.doctor = listCell(8);
    frmAssessment::instance().takePickedPatient(p);
    accept();
}

void frmCashWalkIn::cmdCancel_Click() {
    reject();
}

// Every key first leaves the box's text (without the key) as the name to search, so Enter searches for
// exactly what the box shows.
bool frmCashWalkIn::searchBoxKey(QKeyEvent* key) {
    cashpatients::CashWalkInSearchName() = ui->txtCash->text();
    return PatientListWindow::searchBoxKey(key);
}

void frmCashWalkIn::searchBoxEnter() {
    cmdSearch_Click();
}

// Any key of a character (Enter and Esc included) picks the current row; the arrows move in the list.
bool frmCashWalkIn::gridKey(QKeyEvent* key) {
    // Tab and Backtab carry text, so they are excluded explicitly to keep focus moving. Alt and
    // Ctrl combinations and textless keys such as the arrows also go to the base handling.
    if (key->text().isEmpty() || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
        (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier)))
        return false;
    pick();
    return true;
}

void frmCashWalkIn::gridChosen() {
    pick();
}
