#pragma once

#include "resultlayouts/frmnebulizationrules.h"

#include <QStringList>
#include <optional>
#include <stdexcept>

namespace db {
class Connection;
}

namespace nebulization {

// The shift therapists of an admission or visit: "7-3", "3-11" and "11-7", as typed.
struct Therapists {
    QString shift1, shift2, shift3;
};

// An entry as the sheet read it: its stored row (rowTexts of the sheet's read) and what the entry panel
// showed of it when it was opened for editing.
struct EntryAsRead {
    QStringList row;
    Entry shown;
};
// A stored row's columns as texts, a null told apart from an empty text.
QStringList rowTexts(const QVariantList& row);

// The therapists stored for an admission or visit; none without a therapist row.
std::optional<Therapists> storedTherapists(db::Connection& connection, const QString& idNum);

// A save refused because another workstation changed what the sheet read (the entry, or a therapist this
// sheet changed too) after it read it: nothing was written. what() is the refusal in the user's words.
class ChangedElsewhere : public std::runtime_error {
public:
    explicit ChangedElsewhere(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

// Writes the therapists the sheet changed, each shift on its own, over those stored now: a shift whose box
// still holds what the sheet read (`loaded`, empty for a patient without a therapist row) keeps what is
// stored, also when another workstation changed it since the sheet read it; a shift changed on the sheet is
// written only while it is stored as the sheet read it, so that no other workstation's change of it is written
// over (ChangedElsewhere). Nothing is written when no box changed. In a passage of the sheet's save
// (common/actionrights.h; a save point of the caller's), with the therapists' table held so that a row not
// stored yet is not written by two workstations at once. Answers the therapists stored now (empty ones without
// a therapist row). Throws db::DbError or ChangedElsewhere, having written nothing.
Therapists saveTherapists(db::Connection& connection, const QString& idNum, const Therapists& shown,
                          const Therapists& loaded);

// What a save wrote: the entry's number, and whether the entry and the therapists were written.
struct SavedEntry {
    int counter = 0;
    bool entryWritten = false;
    bool therapistsWritten = false;
};

// Saves one entry and the therapists of its admission or visit in one transaction on the connection (the
// passage of the sheet's save): `shown` as the screen shows them, `loaded` as it read them when it chose the
// patient (or read them again after a refusal); only the therapists changed on the screen are written
// (saveTherapists). A new entry (counter 0) takes the next number of its admission, drawn while the sheet's
// table is held against other workstations' writes, so that two workstations adding at the same moment never
// take the same number and neither entry replaces the other. An edited entry keeps its own number and is
// saved only while its row is stored as the sheet read it (`read`; ChangedElsewhere otherwise), writing only
// the fields changed in the panel (none changed: the entry is not written). Throws db::DbError or
// ChangedElsewhere, having saved nothing.
SavedEntry saveEntry(db::Connection& connection, Entry entry, const Therapists& shown, const Therapists& loaded,
                     const EntryAsRead* read = nullptr);

// The refusals of ChangedElsewhere: an entry, and a shift with the therapist stored for it now.
QString entryChangedElsewhereText();
QString therapistChangedElsewhereText(const QString& shift, const QString& storedNow);

} // namespace nebulization
