#pragma once

#include "platform/db/connection.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// The numbers a charge save draws. Each is drawn inside the caller's transaction and its counter advanced
// in the same transaction, so a save that is not committed leaves every counter where it was and two
// workstations never draw the same number.
namespace charging {

// The charge-slip number: "C", the counter and "PA" (counter 1234 gives C1234PA), the counter advanced.
// Throws db::DbError, also when the counter answers no number.
QString drawChargeSlipNumber(db::Connection& connection);

// A request number: the counter as plain number text (56), the counter advanced. Throws db::DbError.
QString drawRequestNumber(db::Connection& connection);

// `count` request numbers at once (56, 57, 58 …), the counter advanced past the last: the numbers a save
// of `count` lines would draw one by one, in one read and one advance. Throws db::DbError.
QStringList drawRequestNumbers(db::Connection& connection, int count);

// The numbers of one save: its charge slip (when asked for; else empty) and `count` request numbers, both
// counters advanced in one statement, which holds their row to the commit: the numbers drawn one by one
// would be the same. Throws db::DbError.
struct SaveNumbers {
    QString chargeSlip;
    QStringList requests;
};
SaveNumbers drawSaveNumbers(db::Connection& connection, bool chargeSlip, int count);

// The numbers a save writes its rows under until it draws its own, as the last step before its commit, so
// that it holds no counter while it writes them. No counter gives them, and no two saves open at once are
// meant to share them: a charge slip "~" and 32 hexadecimal digits from the system's random source, and
// `count` consecutive request numbers from a random start between 1,500,000,000 and 2,000,000,000 (far
// above any number the counter reaches, and within the server's whole numbers). Should two saves open at
// once still start their request numbers alike, the second waits for the first's commit, which has given
// its rows their own numbers by then.
QString provisionalChargeSlip();
QStringList provisionalRequestNumbers(int count);

// The form type of an exam of the section ("A": the arterial blood gas result windows); empty when the
// exam has none. Throws db::DbError, also when the look-up answers no row.
QString lookUpFormtype(db::Connection& connection, const QString& itemId);

// The kind of the tax-authority number: "I" when the trimmed admission or visit number is numeric (an
// admission), else "O" (a visit number ends in a letter).
QString chargeSlipKind(const QString& idNumText);

} // namespace charging

namespace modGlobals {

// The tax-authority charge-slip number of a department and kind ("I" or "O"), as the server formats it from
// the charge-slip set-up; drawing it advances that counter inside the caller's transaction. No value when
// the server gives none (no set-up row for the department): the caller stops, it never takes an older
// number. Throws db::DbError.
std::optional<QString> GenerateChargeSlipNo(db::Connection& connection, const QString& Dept, const QString& Kind);

} // namespace modGlobals
