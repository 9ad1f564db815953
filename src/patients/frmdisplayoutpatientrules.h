#pragma once

#include "platform/db/recordset.h"

#include <QList>
#include <QStringList>
#include <optional>

// The rules of the out-patient display list, without its window.
namespace displaylist {

// What the list writes into the window that opened it, once the user has chosen a visit.
struct Write {
    QString name;   // a control's object name, or a member (a property of the opener)
    int index = -1; // the element of a control array (object name "name_index"), -1 for a single control
    QString value;
    bool member = false;
};

// The writes for the opener the flags name (nebulization, then patient ledger, else charge-slip
// re-printing) from the visit's full record.
QList<Write> handOver(bool neb, bool proc, const QString& idNum, const db::Recordset& full);

// The procedure a search runs for the list's mode (3 cash patients, else registered out-patients).
QString searchProcedure(qint16 mode);

// The column headers of a grid format ("a | b | c"), trimmed, as many as the grid has columns.
QStringList formatHeaders(const QString& format, int columns);

// A comma-separated list of twips (widths or heights): each entry's value, none for an empty entry.
QList<std::optional<int>> twipsList(const QString& list);

// True when a key pressed in the search box runs the search before it acts: Delete or Backspace while the
// box holds exactly one character, or Delete while the whole non-empty text is selected.
bool searchesBeforeKey(int key, const QString& text, const QString& selected);

// The row the Down arrow in the search box makes current: the second when there are two or more, else the
// first; -1 with no rows.
int rowForDownArrow(int rows);

} // namespace displaylist
