#pragma once

#include "platform/db/cashiercolumns.h"
#include "hospitaldb/sqltext.h"
#include "platform/db/connection.h"
#include "platform/db/registry.h"

#include <QDate>
#include <QVariantList>
#include <utility>

// Small helpers for writing the stand-in's procedures.
namespace hospitaldb::detail {

// Argument i as text ("" when absent or null), trimmed or not.
QString arg(const QVariantList& args, int i);
QVariant argValue(const QVariantList& args, int i);
// Argument i trimmed.
QString trimmedArg(const QVariantList& args, int i);
// A receipt, hospital or admission number of the cashier's columns, which another system fills to their
// width, pads with blanks or tabs before and in either case, compared with a value given as those columns
// hold it: blanks and tabs at either end and case aside (sameHeld, cashiercolumns.h). The receipt number's
// form has an index of its own, and so has the hospital number's among the paid lines.
QString asHeld(const QString& column);
// The cashier's codes, departments and marks as the section reads them (cashiercolumns.h).
using db::cashier::held;
using db::cashier::notRevoked;
using db::cashier::paidAmount;
using db::cashier::paidQuantity;
using db::cashier::paidLineOffered;
using db::cashier::sameHeld;
using db::cashier::shown;
// A receipt given in the cashier's receipt column `column`: a number, not blanks (the other system fills its
// fixed-width column with blanks for "no receipt"). The indexes of the paid lines are made over this very
// condition, which a statement must spell so for the engines to read them.
QString receiptGiven(const QString& column);
// No receipt given yet: the column empty or blanks.
QString noReceipt(const QString& column);
// A paid line (of the cashier's lines `alias`) that no request holds: the older cash request window has not
// marked it, and no request that stands names it (a revoked request lets its line go). Counted line by line,
// a probe of the requests' paid-line index each: asked whether any exists, the server's planner read every
// request of a paid line into a hash for a list's few lines.
QString paidLineWaiting(const QString& alias);
// A receipt read by its number alone: the lines of the number paid by the patient of its newest line (a number
// given again in another year, to another patient, is read as the newest payer's receipt). One value: the
// receipt's number. `alias` names the receipt's lines.
QString newestPayerOf(const QString& alias);
// Argument i as a numeric parameter of the server: a number, or a text the server converts (blanks
// trimmed, grouping accepted); null is 0. A text that is no number (an empty one too) or a value that is
// not finite fails with the server's conversion error: it is never stored as 0.
double numberArg(const QVariantList& args, int i);
// A numeric parameter with a default: left out (null, or an empty text in a call written out as text)
// it is null; given, it is numberArg's number.
QVariant optionalNumberArg(const QVariantList& args, int i);
// Argument i as an int parameter of the server: a whole number within the 32-bit range; null is 0. Any
// other value fails with the server's conversion or overflow error, never stored wrapped.
qint32 intArg(const QVariantList& args, int i);

// Argument i as a key of a number column (a request number): the whole number it reads as, or null for a
// text that reads as none, which then matches no row on every engine alike.
QVariant numberKeyArg(const QVariantList& args, int i);

// Inside a procedure's transaction: waits until no other workstation's transaction is doing the same work
// (named by `work`), and keeps the others waiting until this one ends. Work that reads what it is about to
// replace (a table's rows for a day deleted and written again) would otherwise, on the server, miss the rows
// another workstation is writing at the same moment and keep both.
void oneAtATime(db::Connection& c, const QString& work);

// The server's clock as the stand-in stores it (ISO text), and the server's day.
QString serverNow();
QDate serverToday();

// A date or date-time the workstation sent ("mm/dd/yyyy hh:mm:ss AMPM", the general or short date, or
// ISO) as the stand-in stores it; an empty text gives null, a text that is no date is kept as sent.
QVariant isoOrNull(const QString& text);
// The ISO text of a day's start ("2026-12-11 00:00:00" is at or after "2026-12-11").
QString isoDay(const QDate& day);

// A prefix search as an index range on a NOCASE column: column >= first AND column < second.
std::pair<QString, QString> prefixRange(const QString& prefix);

// A condition of a statement, with its values.
struct Condition {
    QString sql;
    QVariantList params;
};

// A patient-name search on the name columns of `alias` (LastName, FirstName: the name index of the master
// file and of the walk-in register): a family-name prefix; with a given name (the "LAST, FIRST" form), the
// family name whole and the given name a prefix of FirstName, so that both seek the index; a given name
// alone, the given name. A list that starts from a few current rows (the admissions in the house, the open
// visits) only filters by the name: a common name has thousands of patients, so the index is kept out.
enum class NameUse { Seek, Filter };
Condition nameCondition(const QString& alias, const QString& family, const QString& given, NameUse use = NameUse::Seek);

// A text searched with LIKE stands for itself: its wildcards and the escape character are escaped (the
// statement says ESCAPE '\').
QString likeEscaped(QString text);

// An answer with these columns and no row.
db::Recordset noRows(const QStringList& columns);

// A SELECT's first `rows` rows; the answer says whether more matched (one row more is asked for).
db::Recordset openLimited(db::Connection& c, const QString& select, const QVariantList& params = {},
                          int rows = kMaxSearchRows);

// Rows written by one statement: `head` ("INSERT INTO t (a, b) VALUES "), then each row's `tuple`
// ("(?, ?)") with its values, then `tail` (an ON CONFLICT clause, or nothing). The rows are written in
// their order; many of them go in as few statements as the engines' limit on a statement's values allows.
// Their answers are not waited for where the caller lets writes go ahead (db::WritesSentAhead).
void insertRows(db::Connection& c, const QString& head, const QString& tuple, const QList<QVariantList>& rows,
                const QString& tail = QString());

// A WHERE clause of a procedure's statement and its values.
using Filter = Condition;

// A last-name prefix, or "LAST, FIRST": the whole last name and the first and middle names as a prefix
// after it, the first name's first word through the name index (unless the list only filters by name).
Filter nameFilter(const QString& alias, const QString& text, NameUse use = NameUse::Seek);

// "LAST, FIRST MIDDLE" from the three parts, blanks of empty parts dropped.
QString fullName(const QString& last, const QString& first, const QString& middle);

} // namespace hospitaldb::detail
