#pragma once

#include "platform/db/connection.h"
#include "suite/radiopatient.h"

#include <QString>
#include <memory>
#include <optional>

namespace suite {

// The lists of the code search, by the numbers the windows pass.
enum ListKind {
    TownList = 0,
    DoctorList = 1,
    CivilStatusList = 13,
    DosageList = 16,
    OtherRevenueList = 21,
    ExamList = 25,
};
// The radiology-style patient list's two kinds (OutPatientList 204, InPatientList 205) are in
// suite/radiopatient.h.

// The town a code search picked: the zip code is its ResultCode.
struct AddressRecord {
    QString Town;
    QString Province;
    QString ResultCode;
};
struct CivilStatusRecord {
    QString CivilStatus;
    QString ResultCode;
};
struct DoctorRecord {
    QString ResultCode;
    QString LastName;
    QString FirstName;
    QString MiddleName;
};
// A dosage (frequency) code and the number of doses it gives.
struct DosageRecord {
    QString ResultCode;
    QString Frequency;
};
// The class rates of an exam or other revenue (an empty rate reads 0): RateA to RateI by room-class
// letter, Outpatient for patients who are not admitted.
struct ClassRates {
    double RateA = 0, RateB = 0, RateC = 0, RateD = 0, RateE = 0, RateF = 0, RateG = 0, RateH = 0, RateI = 0;
    double Outpatient = 0;
    // The rate of a room-class letter "A" to "I" (exact, capitals only); no value for any other text.
    std::optional<double> byLetter(const QString& letter) const;
};
// An exam of the section's exam master; Fixrate "N" lets the user type the price.
struct KLVExamRecord : ClassRates {
    QString ResultCode;
    QString KlvExam;
    QString Fixrate;
};
// An other revenue (oxygen, equipment); Fixrate "N" lets the user type the amount.
struct OtherRevenueRecord : ClassRates {
    QString ResultCode;
    QString OtherRevenue;
    QString Fixrate;
};

// Runs one list of the code search on a connection: the record of the kind found or picked for the text.
class CodeSearchLists {
public:
    explicit CodeSearchLists(db::Connection& connection) : m_connection(connection) {}

    // The rows of the kind's pick list for a search text (department for kinds 21 and 25).
    db::Recordset listRows(int kind, const QString& section, const QString& text) const;
    // Fills the record of the kind for the code; false when the section holds no such code.
    bool load(int kind, const QString& section, const QString& code, DoctorRecord& doctor, KLVExamRecord& exam,
              OtherRevenueRecord& other) const;

private:
    db::Connection& m_connection;
};

} // namespace suite

namespace Lunadrel {

// The code search: doctors (1), dosages (16), the exams (25) and other revenues (21) of the department in
// OtherSectionID, towns (0) and civil status (13).
//
// SearchListing(text, kind) answers True when one record was found or picked; the record of the kind then
// holds it and the text becomes its code. With SearchMode on, a text that is the code of a doctor, exam or
// other revenue, or that starts the code or name of exactly one (a doctor's name also as the windows show
// it, "LAST, FIRST MIDDLE", the given names started), is taken without a list; several matches
// (or an empty text) open the pick list with the text in its search box; no match answers False at once.
// With SearchMode off the pick list always opens. Dosages are taken as with SearchMode on. Towns and civil status always open their list.
// Cancelled is True after a False answer when the user closed the list without a choice.
class clsCodeSearch {
public:
    QString MTS_Server;
    QString CompanyName;
    bool SearchMode = false;
    QString OtherSectionID;
    bool Cancelled = false;

    bool SearchListing(QString& text, int kind);

    suite::AddressRecord AddressRecord;
    suite::CivilStatusRecord CivilStatusRecord;
    suite::DoctorRecord DoctorRecord;
    suite::DosageRecord DosageRecord;
    suite::KLVExamRecord KLVExamRecord;
    suite::OtherRevenueRecord OtherRevenueRecord;

    void Initialize_Classes() { m_initialized = true; }
    bool initialized() const { return m_initialized; }
    void setConnection(std::shared_ptr<db::Connection> c) { m_connection = std::move(c); }
    std::shared_ptr<db::Connection> Connection() const { return m_connection; }

private:
    bool m_initialized = false;
    std::shared_ptr<db::Connection> m_connection;
};

} // namespace Lunadrel

namespace Feyland {

// The radiology-style patient list; its SearchListing serves towns (0) as the code search does.
// PatientListing(text, kind, showList) shows its own pick list of the patients whose last name starts with
// the text, kind 204 (suite::OutPatientList) the out-patient visits and 205 (suite::InPatientList) the
// admissions, and answers True when the user picked one; Outpatient or Inpatient then holds that patient.
// Without showList a text that fits exactly one patient is taken without the list.
class clsRadioSearch {
public:
    QString Hospital;
    QString RevenueID;
    bool SearchMode = false;
    bool SearchListing(QString& text, int kind);
    bool PatientListing(const QString& text, int kind, bool showList);
    suite::RadioPatientRecord Inpatient;
    suite::RadioPatientRecord Outpatient;
    suite::AddressRecord AddressRecord;
    bool Cancelled = false;
    void Initialize_Classes() { m_initialized = true; }
    bool initialized() const { return m_initialized; }
    void setInitConnection(std::shared_ptr<db::Connection> c) { m_connection = std::move(c); }
    std::shared_ptr<db::Connection> InitConnection() const { return m_connection; }

private:
    bool m_initialized = false;
    std::shared_ptr<db::Connection> m_connection;
};

} // namespace Feyland
