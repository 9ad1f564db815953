/*
 * Sorts out a failure whose save may or may not have been kept and words the window's message for
 * it. outcomeUnknown goes by the DbError's kind, while outcomeUnknownText goes by the failure's
 * dynamic type: the disk's wording for a db::UndecidedCommit, the lost connection's wording for
 * anything else.
 */
#include "platform/db/unknownoutcome.h"

#include "platform/db/dberror.h"
#include "platform/db/embeddedsync.h"

namespace db {

bool outcomeUnknown(const std::exception& e) {
    // Any exception that is not a DbError, or a DbError of another kind, gives false.
    const auto* error = dynamic_cast<const DbError*>(&e);
    return error && error->kind() == DbError::Kind::CommitUnknown;
}

QString undecidedCommitText(const QString& whether, const QString& check) {
    return QStringLiteral("The disk that holds the hospital database failed as the save was being committed, and the "
                          "save could not be undone on it: whether %1 cannot be told yet. The save is not in the "
                          "hospital database now, but may be found there once the program has been started again. "
                          "Have the disk checked. %2")
        .arg(whether, check);
}

QString outcomeUnknownText(const std::exception& e, const QString& whether, const QString& check) {
    // Both wordings fill in `whether` and then `check` the same way.
    if (dynamic_cast<const UndecidedCommit*>(&e))
        return undecidedCommitText(whether, check);
    return QStringLiteral("The connection to the hospital database was lost as the save was being committed: "
                          "whether %1 cannot be told yet. It may have been kept. %2")
        .arg(whether, check);
}

} // namespace db
