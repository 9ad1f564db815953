#pragma once

#include "platform/db/connection.h"

#include <QString>
#include <memory>

// The admission and patient-master objects of the suite's patient components (the patient component and
// the master patient search offer the same two objects).
namespace suite {

struct RoomRecord {
    QString RoomID;      // the room as the windows show it
    QString RoomClassID; // its class letter
    QString StationID;   // its nursing station
};
struct AttendingDoctorRecord {
    QString code;
    QString CompleteName; // "DR. " first name, a blank, last name (as the doctor pick shows a doctor)
};
struct PatientNameRecord {
    QString LastName;
    QString FirstName;
    QString MiddleName;
    QString BirthDate; // mm/dd/yyyy, or empty
    QString Sex;
};
struct AccountRecord {
    QString AccountNumber; // the account charged: the hospital number for a personal account
    QString Company;       // "PERSONAL" for a personal account; the company's name otherwise ("" when unknown)
};
struct HistoryRecord {
    QString Weight;
    QString Height;
};

// Completed years from a birth date to the clock's today, as text ("" when there is no birth date).
QString ageText(const QString& birthDate);
// A stored date as the windows show it: the general date ("03/16/2026 8:00:00 AM"), a birth date the short
// date ("03/14/1958"). A text that is no date shows as it is.
QString shownDate(const QString& stored);
QString shownBirthDate(const QString& stored);

// An admission. OpenAdmission(number) answers True when the admission exists (discharged or not); the
// members then describe it until the next admission is opened. Dates read as the workstation shows them:
// AdmissionDate and BillingDate in the general date form (BillingDate empty while the account is open),
// the birth date as mm/dd/yyyy.
class clsAdmission {
public:
    std::shared_ptr<db::Connection> connection;

    bool OpenAdmission(const QString& idNum);

    QString IdNumber() const { return m_idNumber; }
    QString HospitalNumber() const { return m_hospitalNumber; }
    QString AdmissionDate() const { return m_admissionDate; }
    QString BillingDate() const { return m_billingDate; }
    const RoomRecord& Room() const { return m_room; }
    const AttendingDoctorRecord& AttendingDoctor1() const { return m_doctor; }
    const PatientNameRecord& Patient() const { return m_patient; }
    QString Age() const { return ageText(m_patient.BirthDate); }
    const AccountRecord& Account() const { return m_account; }
    const HistoryRecord& History() const { return m_history; }

private:
    QString m_idNumber;
    QString m_hospitalNumber;
    QString m_admissionDate;
    QString m_billingDate;
    RoomRecord m_room;
    AttendingDoctorRecord m_doctor;
    PatientNameRecord m_patient;
    AccountRecord m_account;
    HistoryRecord m_history;
};

// A patient of the master file. LoadPatient(hospital number) answers True when the patient exists.
class clsPatientMaster {
public:
    std::shared_ptr<db::Connection> connection;

    bool LoadPatient(const QString& hospNum);

    QString HospitalNumber() const { return m_hospNum; }
    QString LastName() const { return m_name.LastName; }
    QString FirstName() const { return m_name.FirstName; }
    QString MiddleName() const { return m_name.MiddleName; }
    QString BirthDate() const { return m_name.BirthDate; }
    QString Sex() const { return m_name.Sex; }
    QString Age() const { return ageText(m_name.BirthDate); }
    QString BloodType() const { return m_bloodType; }

private:
    QString m_hospNum;
    PatientNameRecord m_name;
    QString m_bloodType;
};

} // namespace suite
