#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace db {
class Connection;
class Recordset;
} // namespace db

namespace rights {
class Gate;
class Passage;
} // namespace rights

// What a result window read of its request's stored result, and the save that rewrites that result only
// while it is still as the window read it: a second workstation's edit saved meanwhile is never written
// over.
namespace results {

// The stored result of a request as a window read it: the header row and the row of the window's values,
// each as the texts of its columns (a null told apart from an empty text); empty for a row that was not
// there.
struct StoredResult {
    QStringList header;
    QStringList values;
    bool operator==(const StoredResult&) const = default;
};
// The rows as a load read them, and as they are now.
StoredResult storedResultOf(const db::Recordset& header, const db::Recordset& values);
StoredResult readStoredResult(db::Connection& c, const QString& requestNum, const QString& valuesProcedure);

// One save of a window's result.
struct ResultSave {
    QString requestNum;      // trimmed
    QString valuesProcedure; // the procedure the window reads its values with
    bool storedResult = false; // the window was opened on a stored result
    bool marks = false;        // the save marks the request and its nurse rows resulted
    // What the window read: the stored result it opened, or what its last save left. None for a new result
    // not saved yet, which the request's status guards (a result saved elsewhere has marked it).
    std::optional<StoredResult> read;
};

enum class SaveOutcome {
    Saved,
    RequestMoved,     // revoked, resulted or cancelled at another workstation
    ChangedElsewhere, // the stored result is no longer as the window read it
};

// The save in one transaction on `c`, the passage of the save's gate (its right asked inside it first:
// taken away, rights::Refused with nothing written): the request's row is held first (so a second
// workstation's save or cancellation of the same request waits for this one, and then reads what it did); a
// stored result whose request is no longer resulted, or a result no longer as `save.read`, writes nothing.
// Otherwise `write` writes the header and the values on the passage's connection (told whether a header is
// stored: mode '1') and whatever goes with them, its audit row too, and answers false, having written
// nothing that counts, when the request's marks found it moved on. After the commit `save.read` holds the
// result as this save left it, for the window's next save.
SaveOutcome saveResult(const rights::Gate& gate, db::Connection& c, ResultSave& save,
                       const std::function<bool(const rights::Passage& passage, bool update)>& write);

// The refusal of a result another workstation changed after the window read it.
QString resultChangedElsewhereText();

} // namespace results
