#pragma once

#include "platform/db/connection.h"

#include <QString>

// The radiology-style patient list's patient records: the in-patient or out-patient picked from its list,
// as the ledger windows read them.
namespace suite {

enum RadioPatientKind { OutPatientList = 204, InPatientList = 205 };

struct RadioPatientRecord {
    QString HospitalNumber;
    QString IdNumber;
    QString LastName;
    QString FirstName;
    QString MiddleName;
    QString BirthDate; // mm/dd/yyyy, or empty
    QString Age;
    QString Sex; // "M" male
    QString CivilStatus;
    QString HouseStreet;
    QString Barangay;
    QString Town;
    QString Province;
    QString AccountNum;
    QString Company;
    QString AdmDate; // mm/dd/yyyy
    QString AdmTime; // hh:mm AM/PM
    QString DcrDate; // empty while the patient is in
    QString DcrTime;
    // In-patients only.
    QString RoomID;
    QString RoomClassID;
    QString AttendingDr;
    QString AttendingDrID;
};

// The rows of a list kind for a name (last name first, the admission or visit number last): the first
// 1000, the answer saying whether more matched.
db::Recordset radioPatientRows(db::Connection& c, int kind, const QString& text);

// The record of one admission (InPatientList) or visit (OutPatientList); false when there is none.
bool loadRadioPatient(db::Connection& c, int kind, const QString& idNum, RadioPatientRecord& record);

} // namespace suite
