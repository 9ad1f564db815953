/*
 * Saves a result only if no one else changed it since it was read. The stored header and values
 * rows are kept as column texts and compared with a fresh read inside the save's transaction.
 * saveResult checks the request's status, compares the snapshot, runs the window's write callback,
 * reads the rows again and commits, then keeps that read as the baseline for the next save.
 */
#include "results/resultsave.h"

#include "common/actionrights.h"
#include "platform/db/connection.h"
#include "results/frmresultver3queries.h"

namespace results {

namespace {

// A null, told apart from an empty text: a control character no value can hold.
const QString kNull = QString(QChar(1));

// An empty read gives an empty list, so a row that was there at load and is gone now, or the other
// way round, makes the two results differ.
QStringList firstRow(const db::Recordset& rows) {
    QStringList out;
    if (rows.isEmpty())
        return out;
    db::Recordset first = rows;
    first.moveFirst();
    for (int i = 0; i < first.fieldCount(); ++i) {
        const QVariant v = first.value(i);
        out << (v.isNull() ? kNull : first.text(i));
    }
    return out;
}

} // namespace

StoredResult storedResultOf(const db::Recordset& header, const db::Recordset& values) {
    return {firstRow(header), firstRow(values)};
}

StoredResult readStoredResult(db::Connection& c, const QString& requestNum, const QString& valuesProcedure) {
    const db::Recordset header = c.call(resultver3::queries::StoredHeader, {requestNum});
    const db::Recordset values = c.call(valuesProcedure, {requestNum});
    return storedResultOf(header, values);
}

SaveOutcome saveResult(const rights::Gate& gate, db::Connection& c, ResultSave& save,
                       const std::function<bool(const rights::Passage& passage, bool update)>& write) {
    rights::Passage tx = gate.enter(c);
    const QString status =
        c.scalar(resultver3::queries::RequestStatus.sql, {save.requestNum}).toString().trimmed();
    // A window opened on a stored result that does not mark the request itself needs status 'W'.
    // Any other status means another workstation moved the request, and nothing is written.
    if (save.storedResult && !save.marks && status != u"W")
        return SaveOutcome::RequestMoved;
    if (save.read && readStoredResult(c, save.requestNum, save.valuesProcedure) != *save.read)
        return SaveOutcome::ChangedElsewhere;
    // The header is looked for again inside the transaction, so write is told to update a header
    // even when it was stored after the window loaded.
    const bool update = !c.call(resultver3::queries::StoredHeader, {save.requestNum}).isEmpty();
    if (!write(tx, update))
        return SaveOutcome::RequestMoved;
    // The rows are read back before the commit, so the new baseline is exactly what this
    // transaction left.
    const StoredResult saved = readStoredResult(c, save.requestNum, save.valuesProcedure);
    tx.commit();
    save.read = saved;
    return SaveOutcome::Saved;
}

QString resultChangedElsewhereText() {
    return QStringLiteral("Another workstation changed this result after this window read it. Nothing was saved, and "
                          "what you typed is still on the screen: close the window and open the result again to see "
                          "it as it is stored now.");
}

} // namespace results
