#include "chargeslips/frmcancel.h"

#include "chargeslips/frmcancelqueries.h"
#include "chargeslips/requestrevocation.h"
#include "chargeslips/slipparts.h"
#include "common/actionrights.h"
#include "common/connections.h"
#include "common/sessionstate.h"
#include "patients/formparts.h"
#include "platform/compat/money.h"
#include "platform/compat/vbdates.h"
#include "platform/db/dberror.h"
#include "platform/db/unknownoutcome.h"
#include "platform/forms/boundary.h"
#include "platform/forms/clock.h"
#include "platform/forms/entryguard.h"
#include "platform/forms/readablecolours.h"
#include "results/resultparts.h"
#include "suite/codesearch.h"
#include "ui_frmcancel.h"

#include <QKeyEvent>

namespace {

namespace q = requestcancel::queries;
using chargeslips::message;

QString requestChangedText() {
    return QStringLiteral("This request can no longer be revoked as this window shows it: its result was saved, or "
                          "it was revoked in whole or in part at another workstation after this window opened. "
                          "Nothing was changed.");
}

QString detailsOf(const std::exception& e) {
    if (const auto* d = dynamic_cast<const db::DbError*>(&e))
        return d->message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

void frmCancel::showModal(const openers::RequestCancelMembers& members) {
    frmCancel w(members);
    if (!forms::guard([&w] { w.Form_Load(); }))
        return;
    w.exec();
}

frmCancel::frmCancel(const openers::RequestCancelMembers& members)
    : ui(std::make_unique<Ui::frmCancel>()), m_members(members) {
    ui->setupUi(this);
    // The box is checked for what it holds once a key or a paste has landed, never before; a sign or a
    // letter is refused with words, not dropped.
    forms::on(ui->txtQuantity, &QLineEdit::textEdited, this, &frmCancel::txtQuantity_Change);
    ui->txtQuantity->installEventFilter(this);
    forms::guardEntry(ui->txtReason, requestcancel::kReasonLength);
    forms::on(ui->cmdRevoke, &QPushButton::clicked, this, &frmCancel::cmdRevoke_Click);
    forms::on(ui->cmdCancel, &QPushButton::clicked, this, &frmCancel::cmdCancel_Click);
    forms::on(ui->cmdCM, &QPushButton::clicked, this, &frmCancel::cmdCM_Click);
}

frmCancel::~frmCancel() = default;

void frmCancel::Form_Load() {
    move(0, 0);
    loadPatient();
    loadLine();
    // The reason is the one thing to type.
    ui->txtReason->setFocus();
    formparts::trail(QStringLiteral("Open Request Cancellation Form; "));
}

void frmCancel::loadPatient() {
    SessionState& s = session();
    suite::clsPatientMaster& master = s.PatientSearch->PatientMaster();
    if (master.LoadPatient(m_members.PatHospNum)) {
        ui->txtLname->setText(master.LastName());
        ui->txtMname->setText(master.MiddleName());
        ui->txtFname->setText(master.FirstName());
        ui->txtHospNum->setText(m_members.PatHospNum);
        ui->txtIdNum->setText(m_members.PatIdNum);
        suite::clsAdmission& admission = s.PatientSearch->Admission();
        if (admission.OpenAdmission(m_members.PatIdNum)) {
            ui->txtAdmDate->setText(admission.AdmissionDate());
            ui->txtRoom->setText(admission.Room().RoomID);
            return;
        }
        const db::Recordset visit = common::userConnection().open(q::OutPatientVisit.sql, {m_members.PatIdNum});
        if (!visit.eof()) {
            ui->txtAdmDate->setText(results::shownDate(visit.value(QStringLiteral("AdmDate"))));
            ui->txtRoom->setText(QStringLiteral("OPD"));
        }
        return;
    }
    // Not in the master file: a walk-in (cash) patient.
    const db::Recordset cash = common::userConnection().call(q::kCashPatient, {m_members.PatHospNum});
    if (cash.eof())
        return;
    ui->txtHospNum->setText(cash.text(QStringLiteral("HospNum")));
    ui->txtLname->setText(cash.text(QStringLiteral("LastName")));
    ui->txtFname->setText(cash.text(QStringLiteral("FirstName")));
    ui->txtMname->setText(cash.text(QStringLiteral("MiddleName")));
    ui->txtIdNum->setText(m_members.PatIdNum);
    ui->txtRoom->setText(QStringLiteral("OPD"));
    ui->txtAdmDate->setText(compat::formatDate(Clock::now().date(), QStringLiteral("mm/dd/yyyy")));
}

void frmCancel::loadLine() {
    db::Connection& c = common::userConnection();
    const db::Recordset rs = c.open(q::RequestLine.sql, {m_members.PatRequestNum.trimmed()});
    if (rs.eof())
        return;
    ui->txtRequestNum->setText(m_members.PatRequestNum);
    ui->txtTransDate->setText(results::shownDate(rs.value(QStringLiteral("transdate"))));
    ui->txtCslip->setText(rs.text(QStringLiteral("RefNum")));
    requestcancel::CancelLine line;
    line.ItemID = rs.text(QStringLiteral("ItemID"));
    line.RevenueID = rs.text(QStringLiteral("RevenueID"));
    line.LocationID = rs.text(QStringLiteral("LocationID"));
    line.StockCardRevenueID = rs.text(QStringLiteral("StockCardRevenueID"));
    line.LineDept = requestcancel::lineDepartment(line.RevenueID, line.StockCardRevenueID);
    line.BillLineKind = requestcancel::billLineKind(line.RevenueID);
    if (line.RevenueID == u"PA") {
        // The exam's name straight from the section's exams: no pick list opens while the window loads.
        suite::DoctorRecord doctor;
        suite::KLVExamRecord exam;
        suite::OtherRevenueRecord other;
        if (suite::CodeSearchLists(c).load(suite::ExamList, QStringLiteral("PA"), line.ItemID, doctor, exam, other))
            ui->txtDesc->setText(exam.KlvExam);
    } else {
        const db::Recordset item = c.open(q::ItemName.sql, {line.ItemID.trimmed()});
        if (!item.eof())
            ui->txtDesc->setText(item.text(QStringLiteral("ItemName")));
        if (line.LineDept == u"MD") {
            const db::Recordset doctor = c.open(q::DoctorName.sql, {line.ItemID.trimmed()});
            if (!doctor.eof())
                ui->txtDesc->setText(doctor.text(QStringLiteral("LastName")) + QStringLiteral(", ") +
                                     doctor.text(QStringLiteral("FirstName")));
        }
    }
    const QVariant amount = rs.value(QStringLiteral("Amount"));
    ui->txtPrice->setText(money::total(amount.toDouble()));
    line.NurseRequestNum = rs.text(QStringLiteral("NurseRequestNum"));
    line.ChargedQuantity = requestcancel::storedNumber(rs.value(QStringLiteral("Quantity")));
    line.ChargedAmount = requestcancel::storedNumber(amount);
    line.UnitPrice = requestcancel::unitPrice(line.ChargedAmount, line.ChargedQuantity);
    ui->txtQuantity->setText(chargeslips::plainNumber(line.ChargedQuantity));
    m_line = line;
}

bool frmCancel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->txtQuantity) {
        if (formparts::leftByUser(event))
            forms::guardFilter([this] {
                txtQuantity_Validate();
                return false;
            });
    }
    return QDialog::eventFilter(watched, event);
}

bool frmCancel::refuseQuantity(requestcancel::QuantityProblem problem) {
    if (problem == requestcancel::QuantityProblem::None)
        return false;
    message(requestcancel::quantityMessage(problem), forms::Icon::Information);
    ui->txtQuantity->setFocus();
    return true;
}

void frmCancel::showPrice(bool refused) {
    ui->txtPrice->setText(refused ? chargeslips::plainNumber(0)
                                  : requestcancel::priceText(ui->txtQuantity->text(), m_line));
}

// The box as the key or paste left it: no number, a negative one, a part of an item or one above the
// charged is refused at once and again when the box is left, the box keeping what was typed, so that Revoke
// refuses it too; an emptied box waits for the number being typed (Revoke asks for one); the price follows
// the box.
void frmCancel::txtQuantity_Change() {
    showPrice(refuseQuantity(requestcancel::quantityProblem(ui->txtQuantity->text(), m_line.ChargedQuantity, false)));
}

void frmCancel::txtQuantity_Validate() {
    showPrice(refuseQuantity(requestcancel::quantityProblem(ui->txtQuantity->text(), m_line.ChargedQuantity, false)));
}

void frmCancel::cmdCM_Click() {
    ui->txtQuantity->setEnabled(true);
    ui->txtQuantity->setReadOnly(false);
    forms::designedGround(ui->txtQuantity, QColor(192, 192, 255));
    ui->txtQuantity->setFocus();
}

requestcancel::Shown frmCancel::shown() const {
    return {ui->txtHospNum->text(),  ui->txtIdNum->text(), ui->txtRoom->text(),  ui->txtCslip->text(),
            ui->txtQuantity->text(), ui->txtPrice->text(), ui->txtReason->text()};
}

void frmCancel::cmdRevoke_Click() {
    using namespace requestcancel;
    try {
        // The cancellation is Request Cancellation's work: its right is asked at the press, and again inside
        // the cancellation.
        const rights::Gate gate(rights::Action::RequestCancellation);
        if (!gate.press())
            return;
        db::Connection& c = common::sharedConnection();
        if (isClearedInDepartment(c, ui->txtIdNum->text())) {
            forms::msgBox(clearedPatientText(), forms::Buttons::Ok, forms::Icon::Exclamation,
                          QStringLiteral("Message"));
            return;
        }
        if (ui->txtReason->text().trimmed().isEmpty()) {
            message(QStringLiteral("Please Enter Reason for Cancellation."), forms::Icon::Information);
            ui->txtReason->setFocus();
            return;
        }
        // The quantity sent to billing is the one in the box: never above the charged one, never nothing; and
        // the price goes with it, whatever the box showed one key behind.
        const bool refused = refuseQuantity(quantityProblem(ui->txtQuantity->text(), m_line.ChargedQuantity, true));
        showPrice(refused);
        if (refused)
            return;
        SessionState& s = session();
        const RevocationInput in{m_members.PatRequestNum, m_members.PatIdNum, shown(), m_line,
                                 s.CurrentUser->employeecode()};
        const Path path = choosePath(in.shown, *s.AdmissionObj);
        if (path.branch == Branch::InPatient && path.accountClosed) {
            // Nothing was revoked, so nothing goes to the audit trail or the user-update log.
            message(closedAccountText());
            finish();
            return;
        }
        Outcome outcome = Outcome::RequestChanged;
        {
            const formparts::WaitCursor busy;
            outcome = revoke(gate, c, *s.DrugObj, in, path);
        }
        // The gates read again inside the revocation, as before it.
        if (outcome == Outcome::Cleared) {
            forms::msgBox(clearedPatientText(), forms::Buttons::Ok, forms::Icon::Exclamation,
                          QStringLiteral("Message"));
            return;
        }
        if (outcome == Outcome::AccountClosed) {
            message(closedAccountText());
            finish();
            return;
        }
        if (outcome == Outcome::RequestChanged) {
            message(requestChangedText(), forms::Icon::Exclamation);
            return;
        }
        if (outcome == Outcome::WholeLineOnly) {
            message(wholeLineOnlyText(), forms::Icon::Information);
            ui->txtQuantity->setFocus();
            return;
        }
        message(QStringLiteral("Data Successfully Revoked."));
        finish();
    } catch (const std::exception& e) {
        // A revocation whose commit went unanswered, or could not be undone on the disk, may be kept: the window
        // stays with the reason typed, and the list it came from tells.
        if (db::outcomeUnknown(e)) {
            forms::msgBoxWithDetails(
                db::outcomeUnknownText(e,
                                       QStringLiteral("request %1 was revoked").arg(m_members.PatRequestNum.trimmed()),
                                       QStringLiteral("The reason you typed is still in this window. Before revoking "
                                                      "again, close it and look for request %1 in the list it was "
                                                      "opened from: a revoked request is no longer listed there.")
                                           .arg(m_members.PatRequestNum.trimmed())),
                detailsOf(e), forms::Icon::Critical, QStringLiteral("Warning"));
            return;
        }
        forms::msgBoxWithDetails(QStringLiteral("Data Not Successfully Revoked!"), detailsOf(e), forms::Icon::None,
                                 QStringLiteral("Warning"));
    }
}

void frmCancel::finish() {
    session().CancelMode = true;
    formparts::trail(QStringLiteral("Click Cancel Request; "));
    accept();
}

void frmCancel::cmdCancel_Click() {
    formparts::trail(QStringLiteral("Exit Request Cancellation Form; "));
    reject();
}

void frmCancel::done(int result) {
    if (!m_unloaded) {
        m_unloaded = true;
        formparts::trail(QStringLiteral("Exit Request Cancellation Form; "));
    }
    QDialog::done(result);
}
