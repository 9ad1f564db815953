#pragma once

#include <QString>

namespace db {

// What stood in a step's way, read from the database's own words: the causes a user (or the system
// administrator) can do something about, told in plain words with what to do.
enum class Cause {
    Other,       // the database refused the step for a reason of its own (its words are in the details)
    Busy,        // another workstation's work held what the step needed, longer than the step waited
    DiskFull,    // the disk the database lives on has no room left
    OutOfMemory, // the database (or the computer running it) ran out of memory
    DiskError,   // the disk or share of the database could not be read or written
};

Cause causeOf(const QString& engineText);

struct CauseWords {
    QString what;   // the cause: "The disk that holds the hospital database is full."
    QString advice; // what to do about it
};
// Empty for Other.
CauseWords wordsFor(Cause cause);

} // namespace db
