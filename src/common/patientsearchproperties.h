#pragma once

#include <QString>

// What a patient-search class hands its caller after a successful ValidatePatient: the found patient's
// identity and address as read-only texts, empty until a search succeeds; a failed or refused search
// leaves them as they were. Each class fills the ones it serves.
class PatientSearchProperties {
public:
    QString IdNumber() const { return m_p.IdNumber; }
    QString HospitalNumber() const { return m_p.HospitalNumber; }
    QString LastName() const { return m_p.LastName; }
    QString FirstName() const { return m_p.FirstName; }
    QString MiddleName() const { return m_p.MiddleName; }
    QString AccountNum() const { return m_p.AccountNum; }
    QString Company() const { return m_p.Company; }
    QString AdmDate() const { return m_p.AdmDate; }
    QString AdmTime() const { return m_p.AdmTime; }
    QString DcrDate() const { return m_p.DcrDate; }
    QString DcrTime() const { return m_p.DcrTime; }
    QString BillingDate() const { return m_p.BillingDate; }
    QString Sex() const { return m_p.Sex; }
    QString BirthDate() const { return m_p.BirthDate; }
    QString Age() const { return m_p.Age; }
    QString HouseStreet() const { return m_p.HouseStreet; }
    QString Barangay() const { return m_p.Barangay; }
    QString Town() const { return m_p.Town; }
    QString Province() const { return m_p.Province; }
    QString CivilStatus() const { return m_p.CivilStatus; }
    // Never filled (a caller copying them clears its requesting-doctor fields).
    QString DoctorID() const { return QString(); }
    QString Doctor() const { return QString(); }

    struct Values {
        QString IdNumber, HospitalNumber, LastName, FirstName, MiddleName, AccountNum, Company, AdmDate, AdmTime,
            DcrDate, DcrTime, BillingDate, Sex, BirthDate, Age, HouseStreet, Barangay, Town, Province, CivilStatus;
    };

protected:
    Values m_p;
};
