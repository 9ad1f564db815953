/*
 * Shared behaviour of the result windows, built on the session's patient search, code search and
 * key-press helper, and on the shared connection. loadPatientHeader fills the header boxes from
 * the first source that knows the patient. The doctor helpers keep a DoctorChoice's code and shown
 * name in step with its box. resultWindowKey serves an event filter. ResultStatusSteps writes a
 * new result's marks on the connection it is given.
 */
#include "results/resultwindowparts.h"

#include "common/connections.h"
#include "common/openers.h"
#include "common/sessionstate.h"
#include "platform/compat/vbdates.h"
#include "platform/db/connection.h"
#include "platform/forms/clock.h"
#include "results/frmresultver3queries.h"
#include "results/frmresultver3rules.h"
#include "results/resultparts.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace results {

namespace {
// The section code used to filter the reads of the nurse communication and nurse log book.
const QString kSection = QStringLiteral("PA");
} // namespace

void loadPatientHeader(const PatientHeaderBoxes& b, const QString& hospNum, const QString& idNum) {
    Quorvex::clsPatientSearch& search = *session().PatientSearch;
    suite::clsPatientMaster& master = search.PatientMaster();
    db::Connection& c = common::sharedConnection();
    // For a patient in the master file, the ID, room and admission boxes are filled only when the
    // admission or an out-patient visit for idNum is found; otherwise they keep their earlier
    // text.
    if (master.LoadPatient(hospNum)) {
        b.txtHospNum->setText(hospNum);
        b.txtLname->setText(master.LastName());
        b.txtFname->setText(master.FirstName());
        b.txtMname->setText(master.MiddleName());
        b.txtAge->setText(master.Age());
        b.txtBdate->setText(master.BirthDate());
        b.txtSex->setText(master.Sex());
        suite::clsAdmission& admission = search.Admission();
        if (admission.OpenAdmission(idNum)) {
            b.txtIdNum->setText(idNum);
            b.txtRoom->setText(admission.Room().RoomID);
            b.txtAdmDate->setText(admission.AdmissionDate());
            return;
        }
        const db::Recordset visit = c.call(resultver3::queries::OutPatientVisit, {idNum});
        if (!visit.isEmpty()) {
            b.txtIdNum->setText(idNum);
            b.txtRoom->setText(QStringLiteral("OPD"));
            b.txtAdmDate->setText(shownDate(visit.value(QStringLiteral("AdmDate"))));
        }
        return;
    }
    // Not in the master file: a cash or walk-in patient.
    const db::Recordset cash = c.call(resultver3::queries::CashPatient, {hospNum});
    if (cash.isEmpty())
        return;
    b.txtHospNum->setText(hospNum);
    b.txtLname->setText(cash.text(QStringLiteral("LastName")));
    b.txtFname->setText(cash.text(QStringLiteral("FirstName")));
    b.txtMname->setText(cash.text(QStringLiteral("MiddleName")));
    b.txtAge->setText(cash.text(QStringLiteral("Age")));
    const auto born = compat::parseDateTime(cash.text(QStringLiteral("BirthDate")));
    // A birth date that parses is shown as a short date; any other text is shown as stored.
    b.txtBdate->setText(born ? compat::shortDate(born->date()) : cash.text(QStringLiteral("BirthDate")));
    b.txtSex->setText(cash.text(QStringLiteral("Sex")));
    b.txtIdNum->setText(idNum);
    b.txtRoom->setText(QStringLiteral("OPD"));
    b.txtAdmDate->setText(compat::shortDate(Clock::today()));
}

QString examName(const QString& itemId) {
    Lunadrel::clsCodeSearch& search = *session().CodeSearch;
    // OtherSectionID is set on the shared search object on each call, so the exam search uses the
    // department's revenue ID whatever an earlier use left there.
    search.OtherSectionID = session().DeptRevenueID;
    QString code = itemId;
    return search.SearchListing(code, suite::ExamList) ? search.KLVExamRecord.KlvExam : QString();
}

bool lookUpDoctor(const QString& text, QLineEdit* box, QString& code) {
    Lunadrel::clsCodeSearch& search = *session().CodeSearch;
    QString searched = text;
    if (!search.SearchListing(searched, suite::DoctorList))
        return false;
    const suite::DoctorRecord& d = search.DoctorRecord;
    code = d.ResultCode;
    box->setText(resultver3::displayName(d.LastName, d.FirstName, d.MiddleName));
    return true;
}

bool showDoctor(const QString& storedCode, QLineEdit* box, QString& code) {
    return !storedCode.isEmpty() && lookUpDoctor(storedCode, box, code);
}

void showChosenDoctor(const QString& code, QLineEdit* box, resultver3::DoctorChoice& choice) {
    choice.code = code;
    QString found;
    if (box)
        showDoctor(code, box, found);
    choice.shown = box ? box->text() : QString();
}

bool pickDoctor(QLineEdit* box, resultver3::DoctorChoice& choice) {
    if (!lookUpDoctor(box->text(), box, choice.code))
        return false;
    choice.shown = box->text();
    return true;
}

bool doctorFromBox(QLineEdit* box, resultver3::DoctorChoice& choice) {
    // A null box, or a box still showing the chosen doctor's name, keeps the choice unchanged.
    if (!box || resultver3::namesChosenDoctor(choice, box->text()))
        return true;
    if (box->text().trimmed().isEmpty()) {
        // A blank box clears both the code and the shown name.
        choice = {};
        return true;
    }
    return pickDoctor(box, choice);
}

bool resultWindowKey(const ResultKeys& keys, QObject* watched, QKeyEvent* key) {
    const auto typed = [&keys] {
        if (keys.typed)
            keys.typed();
    };
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (keys.doctor && watched == keys.doctor) {
        // Enter in the doctor box runs the window's look-up and never reaches the box.
        if (enter) {
            keys.lookUpDoctor();
            return true;
        }
        const QString text = key->text();
        // A single typed character that the helper turns into a capital is inserted as that
        // capital, and the original key is eaten. A character that is already a capital, or any
        // key when no helper is set, passes through.
        if (text.size() == 1 && session().KeyPressHelper) {
            const QChar upper = session().KeyPressHelper->AllUppers(text.at(0));
            if (upper != text.at(0)) {
                keys.doctor->insert(QString(upper));
                typed();
                return true;
            }
        }
        return false;
    }
    if (enter && keys.entries.contains(qobject_cast<QLineEdit*>(watched))) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // Enter in a listed value box is replaced by a Tab key event sent to the same box, so
        // focus moves on as with Tab.
        QCoreApplication::sendEvent(watched, &tab);
        return true;
    }
    return false;
}

bool pickInterpretation(QPlainTextEdit* box) {
    trail(QStringLiteral("Click Interpretation; "));
    auto& picker = openers::interpretations();
    // The members are reset before each showing, so Chosen and Interpretation from an earlier pick
    // cannot carry over.
    picker.members() = openers::InterpretationMembers{};
    picker.show(openers::Showing::Modal);
    if (!picker.members().Chosen)
        return false;
    if (box)
        box->setPlainText(picker.members().Interpretation);
    return true;
}

bool ResultStatusSteps(db::Connection& c, const ResultMarks& m) {
    // The request is set to 'W' only while its status still equals found. Zero rows changed means
    // another workstation moved it, and neither nurse file is touched.
    if (c.execute(resultver3::queries::RequestResulted.sql, {QStringLiteral("W"), m.requestNum, m.found}) == 0)
        return false;
    const QString item = m.itemId.trimmed();
    // A request charged under a receipt carries no nurse request number: its log-book row is filed under the
    // request's own number.
    const QString nurse = m.nurseRequestNum.trimmed().isEmpty() ? m.requestNum.trimmed() : m.nurseRequestNum;
    db::Recordset comm = c.call(resultver3::queries::NurseCommunication,
                                {QStringLiteral("1"), m.patientType, kSection, item, m.idNum, nurse});
    // Only the first matching row of each nurse file is updated; a missing row is not treated as a
    // failure.
    if (!comm.eof()) {
        comm.setValue(QStringLiteral("RecordStatus"), QStringLiteral("W"));
        comm.update();
    }
    db::Recordset book = c.call(resultver3::queries::NurseLogBook,
                                {QStringLiteral("1"), m.patientType, m.logBookIdNum, kSection, item, nurse});
    if (!book.eof()) {
        const QString resultDate = m.resultDate.trimmed();
        const auto when = compat::parseDateTime(resultDate);
        book.setValue(QStringLiteral("RecordStatus"), QStringLiteral("W"));
        // A result date that parses is stored in ISO form; otherwise the trimmed text is stored as
        // shown.
        book.setValue(QStringLiteral("resultdate"), when ? compat::toIso(*when) : resultDate);
        book.setValue(QStringLiteral("resultby"), m.user);
        book.update();
    }
    return true;
}

} // namespace results
