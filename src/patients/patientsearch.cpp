/*
 * Runs the out-patient, regular and cash patient searches through stored procedures and copies the
 * found row into the PatientSearchProperties values. Each ValidatePatient calls its procedure with
 * the search text. A single match is taken directly; otherwise a modal pick list is shown, and its
 * ResultCode is read again through the same procedure. The out-patient search then refuses closed
 * bills and personal accounts with a message box, depending on the IsVelanto and
 * IsAllowChargeCashBasis settings. fillProperties maps columns to fields, with the set read
 * depending on the FoundRow kind.
 */
#include "patients/patientsearch.h"

#include "common/connections.h"
#include "common/sessionstate.h"
#include "patients/patientsearchqueries.h"
#include "patients/picklists.h"
#include "platform/compat/vbdates.h"
#include "platform/db/dberror.h"
#include "platform/forms/msgbox.h"

namespace patients {

namespace {

QString dateText(const db::Recordset& rs, const QString& column, const QString& pattern) {
    // A null column, or text that does not parse as a date, gives an empty string instead of a
    // date.
    if (rs.isNull(column))
        return QString();
    const auto value = compat::parseDateTime(rs.text(column));
    return value ? compat::formatDate(*value, pattern) : QString();
}

// These are references to the pick lists' own procedure names, so a search and the list it opens
// call the same procedure.
const QString& kOutpatientProcedure = picklists::queries::spRegisteredOPD;
const QString& kRegularProcedure = picklists::queries::spRegularPatients;
const QString& kCashProcedure = picklists::queries::spCashPatients;

// The shared road of the regular and cash searches: one match is taken at once; otherwise, when asked,
// the pick list offers the matches and the chosen one is read again by its code.
bool findWithPickList(db::Connection& c, const QString& procedure, frmPatientList::Query query, const QString& caption,
                      bool enableAddPatient, const QString& searchText, bool showPickList, db::Recordset& found) {
    // The first search leaves the current flag empty and sends search type "1" with the search
    // text.
    db::Recordset rs = c.call(procedure, {QString(), QStringLiteral("1"), searchText});
    // Exactly one row is taken without any window; zero rows or several go to the pick list.
    if (rs.recordCount() == 1) {
        found = rs;
        return true;
    }
    // Without a pick list, zero or several matches both mean no patient.
    if (!showPickList)
        return false;
    frmPatientList& list = frmPatientList::instance();
    list.setListCaption(caption);
    // An empty current caption makes prepareOpening hide the current-registration box.
    list.setCurrentCaption(QString());
    list.setPatientRecord(searchText);
    list.setPatientQuery(query);
    list.setEnableAddPatient(enableAddPatient);
    list.exec();
    // Close or Esc leaves Valid false, and nothing is read.
    if (!list.Valid())
        return false;
    const QString code = list.ResultCode();
    // The second read sends the current flag as "0" and the chosen code as the search text.
    rs = c.call(procedure, {QStringLiteral("0"), QStringLiteral("1"), code});
    // Read again by its code, the chosen patient comes with any other whose admission or visit number, or
    // name, is that code: the patient is the row of that code. The code may be gone by now (another
    // workstation); that is no patient.
    while (!rs.eof() && rs.value(0).toString().trimmed() != code.trimmed())
        rs.moveNext();
    if (rs.eof())
        return false;
    found = rs;
    return true;
}

} // namespace

void fillProperties(PatientSearchProperties::Values& p, const db::Recordset& rs, FoundRow kind) {
    const auto text = [&](const QString& column) { return rs.text(column); };
    // A cash row's IDNum is not read; IdNumber keeps whatever it held before.
    if (kind != FoundRow::Cash)
        p.IdNumber = text(QStringLiteral("IDNum"));
    p.HospitalNumber = text(QStringLiteral("HospNum"));
    p.LastName = text(QStringLiteral("LastName"));
    p.FirstName = text(QStringLiteral("FirstName"));
    p.MiddleName = text(QStringLiteral("MiddleName"));
    // Only out-patient rows fill the account, company and visit dates.
    if (kind == FoundRow::OutPatient) {
        p.AccountNum = text(QStringLiteral("AccountNum"));
        p.Company = text(QStringLiteral("Company"));
        p.AdmDate = dateText(rs, QStringLiteral("AdmDate"), QStringLiteral("mm/dd/yyyy"));
        // AdmDate is read twice: once formatted as the date and once as the time of day.
        p.AdmTime = dateText(rs, QStringLiteral("AdmDate"), QStringLiteral("hh:mmAM/PM"));
        p.DcrDate = dateText(rs, QStringLiteral("DcrDate"), QStringLiteral("mm/dd/yyyy"));
        p.DcrTime = dateText(rs, QStringLiteral("DcrDate"), QStringLiteral("hh:mmAM/PM"));
        p.BillingDate = dateText(rs, QStringLiteral("BillingDate"), QStringLiteral("mm/dd/yyyy"));
    }
    p.CivilStatus = text(QStringLiteral("CivilStatus"));
    // An empty civil status is stored as "1".
    if (p.CivilStatus.isEmpty())
        p.CivilStatus = QStringLiteral("1");
    p.Sex = text(QStringLiteral("Sex"));
    p.BirthDate = text(QStringLiteral("BirthDate"));
    p.Age = text(QStringLiteral("Age"));
    p.HouseStreet = text(QStringLiteral("HouseStreet"));
    p.Barangay = text(QStringLiteral("Barangay"));
    p.Town = text(QStringLiteral("Town"));
    p.Province = text(QStringLiteral("Province"));
}

} // namespace patients

namespace {

void closedBillMessage() {
    forms::msgBox(QStringLiteral("Cannot post charges because the patient's account has already been closed.\r\n"
                                 "Please contact BILLING DEPARTMENT for further instructions."),
                  forms::Buttons::Ok, forms::Icon::Exclamation, QStringLiteral("Message"));
}

void personalAccountMessage() {
    forms::msgBox(QStringLiteral("Patient`s with Personal Account is Not Allowed.\r\n"
                                 "Please Use Cash Assessment Entry Option for this Patient."),
                  forms::Buttons::Ok, forms::Icon::Information, QStringLiteral("Message"));
}

} // namespace

bool clsOutpatientSearch::ValidatePatient(const QString& searchText) {
    db::Connection& c = common::sharedConnection();
    // The out-patient search sends the current flag "0" and search type "1".
    db::Recordset rs = c.call(patients::kOutpatientProcedure, {QStringLiteral("0"), QStringLiteral("1"), searchText});
    // A single match skips both the pick list and every check below; only a visit chosen in the
    // list is checked.
    if (rs.recordCount() != 1) {
        frmRegisteredOPD& list = frmRegisteredOPD::instance();
        list.setPatientRecord(searchText);
        list.exec();
        if (!list.Valid())
            return false;
        const QString resultCode = list.ResultCode();
        rs = c.call(patients::kOutpatientProcedure, {QStringLiteral("0"), QStringLiteral("1"), resultCode});
        // A chosen code that no longer matches any row means no visit.
        if (rs.eof())
            return false;
        const QString billingDate = rs.text(QStringLiteral("BillingDate"));
        // The account counts as personal when HospNum equals AccountNum.
        const bool personalAccount = rs.text(QStringLiteral("HospNum")) == rs.text(QStringLiteral("AccountNum"));
        // With IsVelanto on, a visit that isVelantoPatient marks passes both checks, and any other
        // visit stops at the first refusal.
        if (settings().IsVelanto) {
            if (!isVelantoPatient(resultCode.trimmed())) {
                if (!billingDate.isEmpty()) {
                    closedBillMessage();
                    return false;
                }
                if (personalAccount) {
                    personalAccountMessage();
                    return false;
                }
            }
        } else {
            // Both checks run, so both messages can appear before the refusal;
            // IsAllowChargeCashBasis lets personal accounts through.
            bool refused = false;
            if (!billingDate.isEmpty()) {
                closedBillMessage();
                refused = true;
            }
            if (!settings().IsAllowChargeCashBasis && personalAccount) {
                personalAccountMessage();
                refused = true;
            }
            if (refused)
                return false;
        }
    }
    patients::fillProperties(m_p, rs, patients::FoundRow::OutPatient);
    return true;
}

bool clsOutpatientSearch::isVelantoPatient(const QString& idNum) {
    // This reads through the user connection, not the shared one the search used.
    const db::Recordset rs = common::userConnection().open(patientsearch::queries::foundationVisit.sql, {idNum});
    if (rs.eof())
        return false;
    const QVariant v = rs.value(QStringLiteral("Velanto"));
    // No row, a null value or 0 all give false.
    return !v.isNull() && v.toInt() != 0;
}

clsRegularPatientSearch::clsRegularPatientSearch() {
    // With no current user the connection stays empty, and ValidatePatient throws.
    if (session().CurrentUser)
        m_connection = session().CurrentUser->sqlconnection();
}

bool clsRegularPatientSearch::ValidatePatient(const QString& searchText, bool showPickList) {
    if (!m_connection)
        throw db::DbError(QStringLiteral("The connection is closed."));
    db::Recordset rs;
    // Regular patients are shown without the add walk-in button.
    if (!patients::findWithPickList(*m_connection, patients::kRegularProcedure, frmPatientList::Query::RegularPatients,
                                    QStringLiteral("Regular Patients"), false, searchText, showPickList, rs))
        return false;
    patients::fillProperties(m_p, rs, patients::FoundRow::Regular);
    return true;
}

bool clsCashPatientSearch::ValidatePatient(const QString& searchText, bool showPickList) {
    if (!m_connection)
        throw db::DbError(QStringLiteral("The connection is closed."));
    db::Recordset rs;
    // Cash patients are shown with the add walk-in button enabled.
    if (!patients::findWithPickList(*m_connection, patients::kCashProcedure, frmPatientList::Query::CashPatients,
                                    QStringLiteral("Walk In Patients"), true, searchText, showPickList, rs))
        return false;
    patients::fillProperties(m_p, rs, patients::FoundRow::Cash);
    return true;
}
