#pragma once

#include <QString>

// SQL fragments the stand-in's procedures share, in the dialect's neutral form like every statement.
namespace hospitaldb::detail {

// "LAST, FIRST MIDDLE" of a row with LastName, FirstName and MiddleName under the alias.
inline QString nameSql(const QString& alias) {
    return QStringLiteral("TRIM(CONCAT(%1.LastName, ', ', %1.FirstName, ' ', %1.MiddleName))").arg(alias);
}

// The most rows a name search answers: a pick list of more rows helps nobody, and a short prefix on a
// large hospital would otherwise hand the workstation the whole master file.
constexpr int kMaxSearchRows = 1000;

// The statement (a SELECT) answering at most kMaxSearchRows rows.
inline QString limited(const QString& select) {
    Q_ASSERT(select.startsWith(QStringLiteral("SELECT "), Qt::CaseInsensitive));
    return QStringLiteral("SELECT TOP %1 ").arg(kMaxSearchRows) + select.mid(7);
}

} // namespace hospitaldb::detail
