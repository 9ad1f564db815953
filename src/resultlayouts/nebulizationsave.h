#pragma once

#include "resultlayouts/frmnebulizationrules.h"

namespace db {
class Connection;
}

namespace nebulization {

// The shift therapists of an admission or visit: "7-3", "3-11" and "11-7", as typed.
struct Therapists {
    QString shift1, shift2, shift3;
};

// Writes the therapists the sheet changed, each shift on its own, over those stored now: a shift whose box
// still holds what the sheet read (`loaded`, empty for a patient without a therapist row) keeps what is
// stored, also when another workstation changed it since the sheet read it. Nothing is written when no box
// changed. In a transaction of its own (a save point of the caller's), with the therapists' table held so
// that a row not stored yet is not written by two workstations at once. Answers the therapists stored now
// (empty ones without a therapist row). Throws db::DbError, having written nothing.
Therapists saveTherapists(db::Connection& connection, const QString& idNum, const Therapists& shown,
                          const Therapists& loaded);

// Saves one entry and the therapists of its admission or visit in one transaction on the connection:
// `shown` as the screen shows them, `loaded` as it read them when it chose the patient; only the therapists
// changed on the screen are written (saveTherapists). A new entry (counter 0) takes the next number of its
// admission, drawn while the sheet's table is held against other workstations' writes, so that two
// workstations adding at the same moment never take the same number and neither entry replaces the other;
// an edited entry keeps its own number. Answers the entry's number. Throws db::DbError, having saved
// nothing.
int saveEntry(db::Connection& connection, Entry entry, const Therapists& shown, const Therapists& loaded);

} // namespace nebulization
