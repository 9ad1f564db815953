#pragma once

#include <QString>
#include <exception>

// A save whose failure leaves its outcome unknown, and the words every window tells it in. Such a save is
// never told "not saved": it may be in the database already (its COMMIT went out and no answer came back), or
// come back into it once the file is opened again after a stop (the disk refused the commit's sync and the
// commit could not be undone on it).
namespace db {

// Whether the failure is one of those: a db::DbError of kind CommitUnknown.
bool outcomeUnknown(const std::exception& e);

// What the window says: why the outcome cannot be told yet, `whether` naming what is not known ("the patient
// was registered"), then `check`: what is still in the window and what to look at before saving it again.
// `e` is the failure (outcomeUnknown(e)); its own text goes in the message's details.
QString outcomeUnknownText(const std::exception& e, const QString& whether, const QString& check);

// The same for a commit the disk refused and that could not be undone (db::UndecidedCommit), when the failure
// itself is no longer at hand.
QString undecidedCommitText(const QString& whether, const QString& check);

} // namespace db
