/*
 * Sorts a database failure text into a Cause and gives each cause the words a user reads. causeOf
 * lowercases the text and tests the embedded engine's phrases and the server's state codes in a
 * fixed order. The first match wins, so a text that names both a full disk and a busy lock reads
 * as DiskFull. wordsFor maps each cause to a sentence and a piece of advice, and leaves Other
 * empty.
 */
#include "platform/db/dbcause.h"

#include "platform/db/connection.h"

namespace db {

Cause causeOf(const QString& engineText) {
    // Lowercased once, so every phrase and state code below is written in lower case; for example
    // "Disk I/O error" matches "disk i/o error".
    const QString t = engineText.toLower();
    const auto has = [&](const char* words) { return t.contains(QLatin1String(words)); };
    // The server's state code closes its words, "(53100)"; the embedded engine's words are fixed texts.
    const auto state = [&](const char* code) { return t.contains(u'(' + QLatin1String(code) + u')'); };
    if (has("database or disk is full") || has("no space left on device") || state("53100"))
        return Cause::DiskFull;
    if (has("out of memory") || state("53200"))
        return Cause::OutOfMemory;
    if (has("disk i/o error") || state("58030"))
        return Cause::DiskError;
    // Busy is tested last of the named causes and uses Connection's own test on the unlowered
    // text; the state code is written 55p03 because t has been lowered.
    if (Connection::isBusyFailure(engineText) || state("55p03"))
        return Cause::Busy;
    return Cause::Other;
}

CauseWords wordsFor(Cause cause) {
    switch (cause) {
    case Cause::Busy:
        return {QStringLiteral("Another workstation holds the hospital database: its work did not end while this "
                               "workstation waited for it."),
                QStringLiteral("Try again in a moment.")};
    case Cause::DiskFull:
        return {QStringLiteral("The disk that holds the hospital database is full."),
                QStringLiteral("Ask the system administrator to free space on that disk, then try again.")};
    case Cause::OutOfMemory:
        return {QStringLiteral("The hospital database ran out of memory."),
                QStringLiteral("Close the programs this workstation does not need and try again; if it keeps "
                               "failing, ask the system administrator to look at the database's computer.")};
    case Cause::DiskError:
        return {QStringLiteral("The disk that holds the hospital database could not be read or written (a disk "
                               "I/O error)."),
                QStringLiteral("Ask the system administrator to check that disk (or the network share the "
                               "database is on), then try again.")};
    case Cause::Other:
        break;
    }
    // Other ends up here: both what and advice come back empty.
    return {};
}

} // namespace db
