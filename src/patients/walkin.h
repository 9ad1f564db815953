#pragma once

#include "patients/walkinrules.h"

#include <QString>
#include <optional>

namespace db {
class Connection;
}

// Walk-in (cash) patient numbering and registration, shared by the two registration windows.
namespace walkin {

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
// `drawn`, when given, takes the number as soon as it is drawn: a save whose commit goes unanswered is told
// under it.
QString registerPatient(db::Connection& c, const QString& procedure, const Patient& p, QString* drawn = nullptr);

// Registers a walk-in (the wait pointer meanwhile) and hands the new number, with the paid receipt, to the
// out-patient request window as a cash-basis request. A failed save says "Data Not Successfully Saved!" and
// gives no number; nothing is kept. One whose commit went unanswered, or could not be undone on the disk,
// says that whether the patient was registered cannot be told yet, under the number drawn, and gives none.
std::optional<QString> registerAndHandOver(const QString& procedure, const Patient& p, const QString& orNum,
                                           double amount);

} // namespace walkin
