#pragma once

#include "platform/db/connection.h"

#include <QString>
#include <memory>
#include <optional>

namespace suite {

// The lists of the code search, by the numbers the windows pass.
enum ListKind {
    TownList = 0,
    DoctorList = 1,
    CivilStatusList = 13,
    OtherRevenueList = 21,
    ExamList = 25,
    OutPatientList = 204,
    InPatientList = 205
};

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

// The code search: doctors (1), the exams (25) and other revenues (21) of the department in
// OtherSectionID, towns (0) and civil status (13).
//
// SearchListing(text, kind) answers True when one record was found or picked; the record of the kind then
// holds it and the text becomes its code. With SearchMode on, a text that is the code of a doctor, exam or
// other revenue, or that starts the code or name of exactly one, is taken without a list; several matches
// (or an empty text) open the pick list with the text in its search box; no match answers False at once.
// With SearchMode off the pick list always opens. Towns and civil status always open their list.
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

namespace suite {

// A patient the radiology-style patient list picked: an out-patient's visit or an in-patient's admission.
// Dates as the workstation shows them (mm/dd/yyyy); the room and attending doctor for an in-patient only.
struct RadioPatient {
    QString HospitalNumber, IdNumber, LastName, FirstName, MiddleName;
    QString BirthDate, Age, Sex, CivilStatus;
    QString HouseStreet, Barangay, Town, Province;
    QString AccountNum, AdmDate, DcrDate;
    QString RoomID, RoomClassID, AttendingDr, AttendingDrID;
};

} // namespace suite

namespace Feyland {

// The radiology-style patient list; its SearchListing serves towns (0) as the code search does.
// PatientListing(name, kind, flag) shows its own pick list of out-patients (204, open visits) or in-patients
// (205, current admissions) by last name and answers True when the user chose one, who is then in Outpatient
// or Inpatient. The flag is kept for the callers, who always pass True.
class clsRadioSearch {
public:
    QString Hospital;
    QString RevenueID;
    bool SearchMode = false;
    bool SearchListing(QString& text, int kind);
    bool PatientListing(const QString& name, int kind, bool flag = true);
    suite::RadioPatient Outpatient;
    suite::RadioPatient Inpatient;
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
