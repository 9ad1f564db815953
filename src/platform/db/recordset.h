#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {

class Connection;

// A result set held on the client (the program's recordsets are client-side): a cursor over rows with
// fields read by name (without regard to case) or by position. A recordset opened as updatable knows its
// base table and key, so setting fields and calling update() writes the current row back on the same
// connection, inside whatever transaction is open there.
class Recordset {
public:
    Recordset() = default;
    Recordset(QStringList columns, QList<QVariantList> rows);

    // Cursor.
    bool eof() const { return m_pos >= m_rows.size() || m_rows.isEmpty(); }
    bool bof() const { return m_pos < 0 || m_rows.isEmpty(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int recordCount() const { return int(m_rows.size()); }
    // Whether more rows matched than the answer holds: a search cut at its limit says so, so that a list
    // can tell its user to narrow the search instead of passing a partial list off as whole.
    bool moreMatched() const { return m_moreMatched; }
    void setMoreMatched(bool more) { m_moreMatched = more; }
    // Keeps the first n rows; when there were more, the answer says that more matched.
    void cutAt(int n);
    int position() const { return m_pos; }
    void moveFirst() { m_pos = 0; }
    void moveLast() { m_pos = int(m_rows.size()) - 1; }
    void moveNext() { ++m_pos; }
    void movePrevious() { --m_pos; }
    void moveTo(int row) { m_pos = row; }

    // Fields of the current row. An unknown field name throws DbError, as the hospital's data layer did.
    int fieldCount() const { return int(m_columns.size()); }
    QString fieldName(int index) const { return m_columns.value(index); }
    int indexOf(const QString& name) const;
    bool hasField(const QString& name) const { return indexOf(name) >= 0; }
    QVariant value(const QString& name) const;
    QVariant value(int index) const;
    bool isNull(const QString& name) const { return value(name).isNull(); }
    // The field joined to an empty text: a null reads "".
    QString text(const QString& name) const;
    QString text(int index) const;

    // Whole result.
    const QStringList& columns() const { return m_columns; }
    const QList<QVariantList>& rows() const { return m_rows; }
    QVariant at(int row, int column) const { return m_rows.value(row).value(column); }

    // Write-back (updatable recordsets only).
    bool isUpdatable() const { return m_connection != nullptr; }
    void setValue(const QString& name, const QVariant& value);
    void update();

private:
    friend class Connection;
    void makeUpdatable(Connection* connection, const QString& baseTable, const QStringList& keyColumns);
    const QVariantList& current() const;

    QStringList m_columns;
    QList<QVariantList> m_rows;
    int m_pos = 0;
    bool m_moreMatched = false;

    Connection* m_connection = nullptr;
    QString m_baseTable;
    QStringList m_keyColumns;
    QList<QVariantList> m_original; // the rows as read, for the keys and the changed fields
};

} // namespace db
