/*
 * Reads a procedure's positional arguments as the server would convert them and builds the SQL
 * pieces and calls that the procedures share. numberArg and intArg look at the QVariant's type, so
 * numbers convert directly and text goes through parsing. Bad input throws db::DbError with the
 * server's message rather than storing 0 or a wrapped value. serverNow and isoOrNull keep a
 * per-thread copy of their last answer, so repeated calls during one save reuse the same text.
 * Condition builders return SQL with '?' placeholders plus their values in placeholder order, and
 * openLimited and insertRows wrap Connection calls.
 */
#include "hospitaldb/procsupport.h"

#include "platform/compat/vbdates.h"
#include "platform/compat/vbnumbers.h"
#include "platform/db/dberror.h"
#include "platform/forms/clock.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

namespace hospitaldb::detail {

// A negative or out-of-range index and a null value all give a null QString, so a missing trailing
// argument reads like an explicit null.
QString arg(const QVariantList& args, int i) {
    if (i < 0 || i >= args.size() || args[i].isNull())
        return QString();
    return args[i].toString();
}

// Keeps the value's own type, which numberArg and intArg need to tell numbers from text; an
// out-of-range index gives an invalid QVariant, which isNull reports as null.
QVariant argValue(const QVariantList& args, int i) {
    return i >= 0 && i < args.size() ? args[i] : QVariant();
}

QString trimmedArg(const QVariantList& args, int i) {
    return arg(args, i).trimmed();
}

double numberArg(const QVariantList& args, int i) {
    const QVariant v = argValue(args, i);
    if (v.isNull())
        return 0;
    // Integer and Bool types convert directly (true gives 1.0); Double and Float are only checked
    // for being finite; every other type, text included, falls through to parsing.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return v.toDouble();
    case QMetaType::Double:
    case QMetaType::Float:
        if (!std::isfinite(v.toDouble()))
            throw db::DbError(QStringLiteral("Arithmetic overflow error converting float to data type numeric."));
        return v.toDouble();
    default:
        break;
    }
    const std::optional<double> n = compat::toDouble(v.toString());
    if (!n || !std::isfinite(*n))
        throw db::DbError(QStringLiteral("Error converting data type varchar to numeric."));
    return *n;
}

QVariant optionalNumberArg(const QVariantList& args, int i) {
    // A blank text such as "  " counts as left out and gives null; a real number's text is never
    // empty, so numbers pass on to numberArg.
    if (argValue(args, i).isNull() || trimmedArg(args, i).isEmpty())
        return QVariant();
    return numberArg(args, i);
}

qint32 intArg(const QVariantList& args, int i) {
    const QVariant v = argValue(args, i);
    if (v.isNull())
        return 0;
    const auto overflow = [] {
        return db::DbError(QStringLiteral("Arithmetic overflow error converting expression to data type int."));
    };
    // Generic so the same bounds check serves the qlonglong and double branches.
    const auto inRange = [](auto n) {
        return n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max();
    };
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        if (!inRange(v.toLongLong()))
            throw overflow();
        return qint32(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Unsigned values cannot be negative, so only the upper bound is checked: 3000000000u
        // throws the overflow error.
        if (v.toULongLong() > quint64(std::numeric_limits<qint32>::max()))
            throw overflow();
        return qint32(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (!std::isfinite(d) || !inRange(d))
            throw overflow();
        // A fractional value fails instead of being truncated: 2.5 throws, 2.0 gives 2.
        if (std::trunc(d) != d)
            throw db::DbError(
                QStringLiteral("Conversion failed when converting the value '%1' to data type int.").arg(v.toString()));
        return qint32(d);
    }
    default:
        break;
    }
    // A text: digits with an optional sign, blanks around them allowed, as the server converts it.
    const QString text = v.toString();
    static const QRegularExpression whole(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    // The pattern rejects decimals and embedded blanks before any conversion: "12.0" gives the
    // conversion error, while " -7 " passes and trims to -7. "99999999999" passes the pattern but
    // is out of range, and a digit run too long for toLongLong also reaches the overflow message.
    if (!whole.match(text).hasMatch())
        throw db::DbError(
            QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int.").arg(text));
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    if (!ok || !inRange(n))
        throw db::DbError(
            QStringLiteral("The conversion of the varchar value '%1' overflowed an int column.").arg(text));
    return qint32(n);
}

QString serverNow() {
    // A save stamps every row it writes with the same second: its text is made once for that second.
    thread_local QDateTime last;
    thread_local QString text;
    const QDateTime now = Clock::now();
    // A null text marks the thread's first call; after that the ISO text is rebuilt only when
    // Clock::now() returns a different value.
    if (text.isNull() || now != last) {
        text = compat::toIso(now);
        last = now;
    }
    return text;
}

QDate serverToday() {
    return Clock::today();
}

QVariant isoOrNull(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant();
    // A save sends the same moment with each of its bill lines and stock-card rows, and reading a date
    // costs a look-up of the time zone: the last text read is remembered with its answer.
    thread_local QString lastText;
    thread_local QVariant lastAnswer;
    // The cache is keyed on the trimmed text, so " x" and "x" share an entry; a text that does not
    // parse is cached and returned as itself.
    if (!lastText.isNull() && t == lastText)
        return lastAnswer;
    const auto v = compat::parseDateTime(t);
    lastAnswer = v ? QVariant(compat::toIso(*v)) : QVariant(t);
    lastText = t;
    return lastAnswer;
}

QString isoDay(const QDate& day) {
    return compat::toIso(day);
}

QString asHeld(const QString& column) {
    return sameHeld(column);
}

QString receiptGiven(const QString& column) {
    return QStringLiteral("RTRIM(COALESCE(%1, '')) <> ''").arg(column);
}

QString noReceipt(const QString& column) {
    return QStringLiteral("RTRIM(COALESCE(%1, '')) = ''").arg(column);
}

QString paidLineWaiting(const QString& alias) {
    // The count is zero when every request on the same AssessID has RequestStatus 'R', or when
    // there are none.
    return QStringLiteral("%1.RequestRef IS NULL AND (SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster pm WHERE "
                          "pm.AssessID = %1.AssessID AND COALESCE(pm.RequestStatus, '') <> 'R') = 0")
        .arg(alias);
}

QString newestPayerOf(const QString& alias) {
    // The newest by a value no index is ordered by (a line without a date the oldest on both engines): ordered
    // by the date itself, the server's planner walked the date index back from the newest payment of the
    // hospital, line after line, until it met the receipt's.
    return QStringLiteral("%1 = (SELECT TOP 1 %2 FROM BILLING..tbCashAssessment n WHERE %3 ORDER BY "
                          "COALESCE(n.ORDate, '') DESC, n.AssessID DESC)")
        .arg(held(alias + QStringLiteral(".HospNum")), held(QStringLiteral("n.HospNum")),
             asHeld(QStringLiteral("n.Ornumber")));
}

std::pair<QString, QString> prefixRange(const QString& prefix) {
    // U+10FFFF sorts after every other character under BINARY and NOCASE (both compare UTF-8 bytes).
    return {prefix, prefix + QString::fromUcs4(U"\U0010FFFF")};
}

Condition nameCondition(const QString& alias, const QString& family, const QString& given, NameUse use) {
    // Seek leaves the bare column so an index can serve the comparison; Filter wraps it in
    // COALESCE, so a null name compares as ''.
    const QString form = use == NameUse::Seek ? QStringLiteral("%1.%2") : QStringLiteral("COALESCE(%1.%2, '')");
    const QString lastName = form.arg(alias, QStringLiteral("LastName"));
    const QString firstName = form.arg(alias, QStringLiteral("FirstName"));
    const QString last = family.trimmed();
    const QString first = given.trimmed();
    // "CRUZ" with "JO" gives LastName = 'CRUZ' and FirstName in the "JO" range; with no given name
    // only the last-name range is used, and with no family name only the first-name range.
    if (first.isEmpty()) {
        const auto [lo, hi] = prefixRange(last);
        return {QStringLiteral("%1 >= ? AND %1 < ?").arg(lastName), {lo, hi}};
    }
    const auto [lo, hi] = prefixRange(first);
    if (last.isEmpty())
        return {QStringLiteral("%1 >= ? AND %1 < ?").arg(firstName), {lo, hi}};
    return {QStringLiteral("%1 = ? AND %2 >= ? AND %2 < ?").arg(lastName, firstName), {last, lo, hi}};
}

QVariant numberKeyArg(const QVariantList& args, int i) {
    bool whole = false;
    // Reads the trimmed text; "12a" or "" fails toLongLong and gives null.
    const qlonglong key = trimmedArg(args, i).toLongLong(&whole);
    return whole ? QVariant(key) : QVariant();
}

db::Recordset noRows(const QStringList& columns) {
    return db::Recordset(columns, {});
}

db::Recordset openLimited(db::Connection& c, const QString& select, const QVariantList& params, int rows) {
    // Asks for one row beyond the limit so the surplus shows that more matched, then cutAt drops
    // it.
    db::Recordset rs = c.open(limited(select, rows + 1), params);
    rs.cutAt(rows);
    return rs;
}

void insertRows(db::Connection& c, const QString& head, const QString& tuple, const QList<QVariantList>& rows,
                const QString& tail) {
    if (rows.isEmpty())
        return;
    // The embedded engine's smallest limit on a statement's values is 999.
    constexpr qsizetype kMostValues = 999;
    // Width comes from the first row, so every row must have as many values. At width 17 a
    // statement takes 999 / 17 = 58 rows, and 120 rows go as 58, 58 and 4. The max(1, ...) calls
    // keep the step positive for empty rows or rows wider than 999 values.
    const qsizetype width = std::max<qsizetype>(1, rows.first().size());
    const qsizetype perStatement = std::max<qsizetype>(1, kMostValues / width);
    for (qsizetype first = 0; first < rows.size(); first += perStatement) {
        const qsizetype n = std::min(perStatement, rows.size() - first);
        QString sql = head;
        QVariantList values;
        values.reserve(n * width);
        for (qsizetype i = 0; i < n; ++i) {
            if (i > 0)
                sql += QStringLiteral(", ");
            sql += tuple;
            values += rows[first + i];
        }
        c.executeUnawaited(sql + tail, values);
    }
}

QString likeEscaped(QString text) {
    // The backslash goes first; otherwise the escapes added for % and _ would be doubled. "50%_a"
    // becomes "50\%\_a".
    text.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'%', QStringLiteral("\\%"))
        .replace(u'_', QStringLiteral("\\_"));
    return text;
}

Filter nameFilter(const QString& alias, const QString& text, NameUse use) {
    const int comma = int(text.indexOf(u','));
    // Text before the first comma is the last name and the rest the given names. "CRUZ, ANA MARIE"
    // seeks LastName 'CRUZ' with FirstName prefix "ANA", then requires FirstName plus ' ' plus
    // MiddleName to start with "ANA MARIE".
    const QString last = (comma < 0 ? text : text.left(comma)).trimmed();
    const QString first = comma < 0 ? QString() : text.mid(comma + 1).trimmed();
    Filter f = nameCondition(alias, last, first.section(u' ', 0, 0), use);
    if (!first.isEmpty()) {
        f.sql += QStringLiteral(" AND CONCAT(%1.FirstName, ' ', %1.MiddleName) LIKE ? "
                                "ESCAPE '\\'")
                     .arg(alias);
        f.params << likeEscaped(first) + u'%';
    }
    return f;
}

QString fullName(const QString& last, const QString& first, const QString& middle) {
    QString name = last.trimmed();
    // Empty parts drop out with their blanks, and the comma appears only if something follows:
    // ("CRUZ", "", "") gives "CRUZ".
    const QString rest = (first.trimmed() + u' ' + middle.trimmed()).trimmed();
    if (!rest.isEmpty())
        name += QStringLiteral(", ") + rest;
    return name;
}

} // namespace hospitaldb::detail
