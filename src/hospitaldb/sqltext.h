#pragma once

#include <QString>

// SQL fragments the stand-in's procedures share, in the dialect's neutral form like every statement.
namespace hospitaldb::detail {

// "LAST, FIRST MIDDLE" of a row with LastName, FirstName and MiddleName under the alias.
inline QString nameSql(const QString& alias) {
    return QStringLiteral("TRIM(CONCAT(%1.LastName, ', ', %1.FirstName, ' ', %1.MiddleName))").arg(alias);
}

// The most rows a list by a key, a date or a status answers: a longer list helps nobody, and a short key
// on a large hospital would otherwise hand the workstation a whole table.
constexpr int kMaxSearchRows = 1000;

// The most rows a search by a patient's (or a user's) name answers. A common family name has thousands of
// patients: a hundred rows are four screens of them, which a pick list can scroll, and the search answers
// at once on the largest hospital; the answer says when more matched (`db::Recordset::moreMatched`) and
// the list tells its user to narrow the search.
constexpr int kMaxNameRows = 100;

// The statement (a SELECT) answering at most `rows` rows.
inline QString limited(const QString& select, int rows = kMaxSearchRows) {
    Q_ASSERT(select.startsWith(QStringLiteral("SELECT "), Qt::CaseInsensitive));
    return QStringLiteral("SELECT TOP %1 ").arg(rows) + select.mid(7);
}

} // namespace hospitaldb::detail
