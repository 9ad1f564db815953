#pragma once

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

// Walk-in (cash) patient numbering and registration, shared by the two registration windows.
namespace walkin {

// The number after a stored counter value: the prefix is the first character (blanks trimmed), the number
// the leading number of the rest plus one, without leading zeros. W123 gives W124, W0099 gives W100 and a
// bare W gives W1. `digits` receives the number part.
QString nextAfter(const QString& lastopd, QString* digits = nullptr);

// Draws the next free walk-in number on the caller's open transaction: the counter row is advanced with an
// optimistic check (a row changed by another workstation fails the draw), and a number that the walk-in
// register already holds is stored and skipped. Throws db::DbError.
QString GetNextWalkInNumber(db::Connection& c);

struct Patient {
    QString lastName, firstName, middleName;
    QString houseStreet, barangay, zipCode;
    QString sex;         // "M" or "F"
    QString birthDate;   // "mm/dd/yyyy" or empty
    QString civilStatus; // "0" to "5"
    QString age;         // as typed
};

// Registers the patient through the procedure under a newly drawn number, in one transaction: the number
// and the register row are committed together or not at all. Returns the number; throws db::DbError
// after rolling back.
QString registerPatient(db::Connection& c, const QString& procedure, const Patient& p);

// The age in completed years on today's date (born 31 Dec: 0 on the next 1 Jan).
int ageInYears(const QDate& birth);
// The same for a date text; 0 when the text is not a date.
int ageInYears(const QString& dateText);

} // namespace walkin
