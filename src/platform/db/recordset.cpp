/*
 * Holds a result as column names and rows under a position cursor; reading the current row throws
 * DbError when the cursor is past either end or the set is empty. makeUpdatable keeps a copy of
 * the rows as read. update compares the current row with that copy to build an UPDATE, then takes
 * the written row as the new copy.
 */
#include "platform/db/recordset.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"

namespace db {

Recordset::Recordset(QStringList columns, QList<QVariantList> rows)
    : m_columns(std::move(columns)), m_rows(std::move(rows)) {}

// With n at or above the row count, nothing changes and the flag stays as it was. Example: 120
// rows cut at 100 leaves 100 and marks that more matched.
void Recordset::cutAt(int n) {
    if (m_rows.size() <= n)
        return;
    m_rows.resize(n);
    if (m_original.size() > n)
        m_original.resize(n);
    m_moreMatched = true;
}

// Case-insensitive linear search: with duplicate names the first wins; -1 when absent.
int Recordset::indexOf(const QString& name) const {
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const QVariantList& Recordset::current() const {
    if (eof() || bof())
        throw DbError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    return m_rows[m_pos];
}

QVariant Recordset::value(const QString& name) const {
    const int i = indexOf(name);
    if (i < 0)
        throw DbError(
            QStringLiteral("Item cannot be found in the collection corresponding to the requested name: %1").arg(name));
    return current().value(i);
}

QVariant Recordset::value(int index) const {
    if (index < 0 || index >= m_columns.size())
        throw DbError(QStringLiteral("Item cannot be found in the collection at position %1").arg(index));
    return current().value(index);
}

QString Recordset::text(const QString& name) const {
    const QVariant v = value(name);
    return v.isNull() ? QString() : v.toString();
}

QString Recordset::text(int index) const {
    const QVariant v = value(index);
    return v.isNull() ? QString() : v.toString();
}

void Recordset::makeUpdatable(Connection* connection, const QString& baseTable, const QStringList& keyColumns) {
    m_connection = connection;
    m_baseTable = baseTable;
    m_keyColumns = keyColumns;
    m_original = m_rows;
    for (const QString& k : keyColumns) {
        if (indexOf(k) < 0)
            throw DbError(QStringLiteral("The key column %1 of %2 is not in the result").arg(k, baseTable));
    }
}

void Recordset::setValue(const QString& name, const QVariant& v) {
    const int i = indexOf(name);
    if (i < 0)
        throw DbError(
            QStringLiteral("Item cannot be found in the collection corresponding to the requested name: %1").arg(name));
    // Called only for its check: a write with the cursor off the rows throws before anything is
    // changed.
    current();
    m_rows[m_pos][i] = v;
}

void Recordset::update() {
    if (!m_connection)
        throw DbError(QStringLiteral("The recordset is read-only."));
    const QVariantList& row = current();
    const QVariantList& before = m_original[m_pos];
    QStringList sets;
    QVariantList params;
    for (int i = 0; i < m_columns.size(); ++i) {
        // Nullness is compared on its own because QVariant equality may find a null and a zero
        // equal.
        const bool changed = row[i].isNull() != before[i].isNull() || row[i] != before[i];
        if (changed) {
            sets << m_columns[i] + QStringLiteral(" = ?");
            params << row[i];
        }
    }
    // Nothing changed: no statement is sent.
    if (sets.isEmpty())
        return;
    // The row is found by its key and by the values it had when read of every field being written: a row
    // another workstation changed meanwhile is not found, and the write-back says so instead of
    // overwriting that workstation's value (the walk-in counter, a status two windows set).
    QStringList where;
    // Key columns first, then each changed column not already among them. Parameters follow the
    // placeholders: the SET values, then the WHERE values. Example: key id = 5 and status changed
    // from A to B gives "UPDATE t SET status = ? WHERE id = ? AND status = ?" with [B, 5, A].
    QList<int> located;
    for (const QString& k : m_keyColumns)
        located << indexOf(k);
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!located.contains(i) && (row[i].isNull() != before[i].isNull() || row[i] != before[i]))
            located << i;
    }
    for (int i : located) {
        // An old null needs IS NULL, since "= NULL" matches no row; no parameter is added.
        if (before[i].isNull()) {
            where << m_columns[i] + QStringLiteral(" IS NULL");
        } else {
            where << m_columns[i] + QStringLiteral(" = ?");
            params << before[i];
        }
    }
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                            .arg(m_baseTable, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")));
    const int n = m_connection->execute(sql, params);
    // Zero rows means the key is gone or a changed field no longer holds its old value; more than
    // one means the key did not pick out a single row.
    if (n != 1)
        throw DbError(QStringLiteral("Row cannot be located for updating. Some values may have been changed since it "
                                     "was last read."),
                      sql);
    // The copy is updated only after a successful write, so a failed update leaves the edits in
    // the row for another try.
    m_original[m_pos] = row;
}

} // namespace db
