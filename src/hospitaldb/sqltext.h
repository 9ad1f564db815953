#pragma once

#include <QString>

// SQL fragments the stand-in's procedures share. They are the stand-in's own SQLite text (|| joins
// texts), never the program's.
namespace hospitaldb::detail {

// "LAST, FIRST MIDDLE" of a row with LastName, FirstName and MiddleName under the alias.
inline QString nameSql(const QString& alias) {
    return QStringLiteral("TRIM(COALESCE(%1.LastName, '') || ', ' || COALESCE(%1.FirstName, '') || ' ' || "
                          "COALESCE(%1.MiddleName, ''))")
        .arg(alias);
}

// "LAST, FIRST" of a doctor row.
inline QString doctorNameSql(const QString& alias) {
    return QStringLiteral("TRIM(COALESCE(%1.LastName, '') || ', ' || COALESCE(%1.FirstName, '') || ' ' || "
                          "COALESCE(%1.MiddleName, ''))")
        .arg(alias);
}

// The most rows a name search answers: a pick list of more rows helps nobody, and a short prefix on a
// large hospital would otherwise hand the workstation the whole master file.
constexpr int kMaxSearchRows = 1000;

inline QString limitSql() {
    return QStringLiteral(" LIMIT %1").arg(kMaxSearchRows);
}

} // namespace hospitaldb::detail
