/*
 * Rewrites statements written in the hospital's neutral SQL into SQLite's or PostgreSQL's SQL, and
 * converts values going into and coming out of either engine. Translator scans the text into
 * tokens, and run walks them once. At each token it tries, in order, the qualified-name,
 * bracket-name, SELECT TOP, known-function, DELETE, FOR UPDATE/SHARE and COLLATE NOCASE rewrites
 * before copying the token. Nested pieces are translated by recursive run calls over token ranges,
 * and the engine-specific text comes from the Dialect virtuals of the two singleton subclasses. A
 * process-wide table of names learned from registered texts, guarded by a mutex, lets columnName
 * restore the case that PostgreSQL folds away.
 */
#include "platform/db/dialect.h"

#include "platform/db/sqlscanner.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QTime>

namespace db {

using sql::Kind;
using sql::Token;

namespace {

// The database that a bare or dbo-qualified object belongs to; SqliteDialect leaves objects of
// this database without a prefix.
const QString kDefault = QStringLiteral("CLINICAL_AREA");
// Used through stored by both bindValue and readValue, so a date-time binds and reads back as text
// to the second, with milliseconds dropped.
const QString kStoredDateTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");

} // namespace

// Walks a statement's tokens and writes them out in the dialect's SQL, rewriting the neutral forms.
class Translator {
public:
    // The statement is scanned once here; every later step indexes this token list, so all ranges
    // are token positions, not character offsets.
    Translator(const Dialect& dialect, const QString& sql) : m_d(dialect), m_t(sql::scan(sql)) {}

    QString all() { return run(0, m_t.size()); }

private:
    const Dialect& m_d;
    QList<Token> m_t;

    // The next token at or after i (up to `to`) that is code; `to` when none.
    qsizetype code(qsizetype i, qsizetype to) const {
        while (i < to && !m_t[i].isCode())
            ++i;
        return i;
    }

    // The matching ")" of the "(" at i; `to` when it is missing.
    qsizetype closing(qsizetype open, qsizetype to) const {
        // Depth counts from the opening bracket itself, so the first ")" that brings it back to
        // zero is the match; for ( a ( b ) ) depth goes 1, 2, 1, 0 and the last ")" is returned.
        int depth = 0;
        for (qsizetype i = open; i < to; ++i) {
            if (m_t[i].isSymbol(u"("))
                ++depth;
            else if (m_t[i].isSymbol(u")") && --depth == 0)
                return i;
        }
        return to;
    }

    struct Range {
        qsizetype from;
        qsizetype to;
    };

    // The comma-separated arguments between the "(" at open and the ")" at close.
    QList<Range> arguments(qsizetype open, qsizetype close) const {
        QList<Range> out;
        int depth = 0;
        // Commas inside nested brackets belong to inner calls and are skipped by the depth test;
        // the last argument always ends at close, so f() yields one empty range rather than none.
        qsizetype start = open + 1;
        for (qsizetype i = open + 1; i < close; ++i) {
            if (m_t[i].isSymbol(u"("))
                ++depth;
            else if (m_t[i].isSymbol(u")"))
                --depth;
            else if (depth == 0 && m_t[i].isSymbol(u",")) {
                out.append({start, i});
                start = i + 1;
            }
        }
        out.append({start, close});
        return out;
    }

    QString argument(const Range& r) { return run(r.from, r.to).trimmed(); }

    bool isParameter(const Range& r) const {
        const qsizetype i = code(r.from, r.to);
        // True only when the range holds exactly one code token and that token is "?": " ? "
        // counts, "? + 1" does not.
        return i < r.to && m_t[i].isSymbol(u"?") && code(i + 1, r.to) == r.to;
    }

    bool isHospitalDatabase(const Token& t) const {
        // A name written as a QuotedName never counts, whatever its text; the test is in upper
        // case, so patient_data matches PATIENT_DATA.
        return t.kind != Kind::QuotedName && dialect::hospitalDatabases().contains(sql::nameOf(t).toUpper());
    }

    // DB..object, DB.dbo.object (brackets and blanks around the dots allowed) or dbo.object at i: the
    // engine's name, and the token after it in *end.
    bool qualified(qsizetype i, qsizetype to, QString* out, qsizetype* end) const {
        const Token& first = m_t[i];
        // A name right after a dot is the tail of a longer name and is not read as a new
        // qualifier.
        if (!first.isName() || (i > 0 && m_t[i - 1].isSymbol(u".")))
            return false;
        qsizetype j = code(i + 1, to);
        if (j >= to || !m_t[j].isSymbol(u"."))
            return false;
        j = code(j + 1, to);
        if (j >= to)
            return false;
        // dbo.x is tested before the hospital-database check, so it always names an object of the
        // default database: dbo.Patients goes to objectName(CLINICAL_AREA, Patients).
        if (sql::nameOf(first).compare(u"dbo", Qt::CaseInsensitive) == 0 && m_t[j].isName()) {
            *out = m_d.objectName(kDefault, sql::nameOf(m_t[j]));
            *end = j + 1;
            return true;
        }
        if (!isHospitalDatabase(first))
            return false;
        // After DB. there must come either dbo and one more dot (DB.dbo.x) or a second dot
        // straight away (DB..x); any other shape is not taken as a qualified name.
        if (m_t[j].isName() && sql::nameOf(m_t[j]).compare(u"dbo", Qt::CaseInsensitive) == 0) {
            j = code(j + 1, to);
            if (j >= to || !m_t[j].isSymbol(u"."))
                return false;
        } else if (!m_t[j].isSymbol(u".")) {
            return false;
        }
        j = code(j + 1, to);
        if (j >= to || !m_t[j].isName())
            return false;
        *out = m_d.objectName(sql::nameOf(first).toUpper(), sql::nameOf(m_t[j]));
        *end = j + 1;
        return true;
    }

    // SELECT [DISTINCT] TOP n ...: the rest of that SELECT with the engine's limit at its end.
    bool top(qsizetype i, qsizetype to, QString* out, qsizetype* end) {
        // DISTINCT or ALL may stand between SELECT and TOP; the count is a number token or a
        // bracketed expression, which is itself translated.
        qsizetype j = code(i + 1, to);
        if (j < to && (m_t[j].isWord(u"DISTINCT") || m_t[j].isWord(u"ALL")))
            j = code(j + 1, to);
        if (j >= to || !m_t[j].isWord(u"TOP"))
            return false;
        const qsizetype topAt = j;
        j = code(j + 1, to);
        QString count;
        qsizetype after = 0;
        if (j < to && m_t[j].kind == Kind::Number) {
            count = m_t[j].text;
            after = j + 1;
        } else if (j < to && m_t[j].isSymbol(u"(")) {
            const qsizetype close = closing(j, to);
            count = run(j + 1, close).trimmed();
            after = close + 1;
        } else {
            return false;
        }
        // The SELECT ends at the ")" that closes its level, at a ";" or at the statement's end.
        qsizetype stop = after;
        // Depth drops below zero at the bracket that closes an enclosing subquery, so in (SELECT
        // TOP 1 ...) the limit goes before that bracket.
        int depth = 0;
        for (; stop < to; ++stop) {
            if (m_t[stop].isSymbol(u"("))
                ++depth;
            else if (m_t[stop].isSymbol(u")") && --depth < 0)
                break;
            else if (depth == 0 && m_t[stop].isSymbol(u";"))
                break;
        }
        QString body = run(after, stop);
        const qsizetype kept = body.size();
        while (!body.isEmpty() && body.back().isSpace())
            body.chop(1);
        // kept minus the trimmed size is the number of blanks cut. They go back after the limit,
        // and one leading blank of the body is dropped because the text up to TOP already ends in
        // one: SELECT TOP 5 a FROM t followed by a blank becomes SELECT a FROM t LIMIT 5 followed
        // by the blank.
        const QString trailing = QString(kept - body.size(), u' ');
        *out = sql::join(m_t, i, topAt) + body.mid(body.isEmpty() || !body.front().isSpace() ? 0 : 1) +
               m_d.limit(count) + trailing;
        *end = stop;
        return true;
    }

    // Maps the neutral DATEADD unit names and abbreviations, in any case, to the words each
    // engine's dateAdd takes; an unknown unit returns empty, and function then reports no
    // translation.
    QString unitOf(const QString& written) const {
        const QString u = written.toLower();
        if (u == u"day" || u == u"dd" || u == u"d")
            return QStringLiteral("day");
        if (u == u"hour" || u == u"hh")
            return QStringLiteral("hour");
        if (u == u"minute" || u == u"mi" || u == u"n")
            return QStringLiteral("minute");
        if (u == u"month" || u == u"mm" || u == u"m")
            return QStringLiteral("month");
        if (u == u"year" || u == u"yy" || u == u"yyyy")
            return QStringLiteral("year");
        return QString();
    }

    // convert(type[(n)], x[, style]).
    QString convert(const QList<Range>& a) {
        // The type is the first code token of the first argument, lowercased; only style 108 uses
        // the optional bracketed length after it.
        const qsizetype typeAt = code(a[0].from, a[0].to);
        const QString type = typeAt < a[0].to ? m_t[typeAt].text.toLower() : QString();
        QString length;
        const qsizetype open = code(typeAt + 1, a[0].to);
        if (open < a[0].to && m_t[open].isSymbol(u"("))
            length = run(open + 1, closing(open, a[0].to)).trimmed();
        const QString x = argument(a[1]);
        const QString style = a.size() > 2 ? argument(a[2]) : QString();
        const auto part = [&](int from, int count) {
            return QStringLiteral("substr(%1, %2, %3)").arg(x).arg(from).arg(count);
        };
        // All five flags are false because none of the substr pieces is a bare parameter, so the
        // server's concat adds no casts; style 112 passes only the first three.
        const QList<bool> texts(5, false);
        // The styles take fixed slices of the stored yyyy-MM-dd HH:mm:ss text: 108 takes the time
        // from character 12, eight characters unless a length was given; 101 builds MM/dd/yyyy
        // from characters 6, 9 and 1; 112 builds yyyyMMdd.
        if (style == u"108")
            return QStringLiteral("substr(%1, 12, %2)").arg(x, length.isEmpty() ? QStringLiteral("8") : length);
        if (style == u"101")
            return m_d.concat({part(6, 2), QStringLiteral("'/'"), part(9, 2), QStringLiteral("'/'"), part(1, 4)},
                              texts);
        if (style == u"112")
            return m_d.concat({part(1, 4), part(6, 2), part(9, 2)}, texts.mid(0, 3));
        // Without a known style the type decides the cast; a type not listed below goes into the
        // CAST as written.
        QString target = type;
        if (type.contains(u"char") || type == u"text")
            target = m_d.engine() == Engine::Sqlite ? QStringLiteral("TEXT") : QStringLiteral("text");
        else if (type == u"int" || type == u"integer" || type == u"bigint" || type == u"smallint")
            target = m_d.engine() == Engine::Sqlite ? QStringLiteral("INTEGER") : QStringLiteral("bigint");
        else if (type == u"float" || type == u"real" || type == u"money" || type == u"numeric" || type == u"decimal")
            target = m_d.engine() == Engine::Sqlite ? QStringLiteral("REAL") : QStringLiteral("double precision");
        else if (type == u"citext")
            // A text compared without case, as a key of a column that is (the server's citext; on the file the
            // column's own collation compares it): a worked-out key still seeks that column's index.
            target = m_d.engine() == Engine::Sqlite ? QStringLiteral("TEXT") : QStringLiteral("public.citext");
        return QStringLiteral("CAST(%1 AS %2)").arg(x, target);
    }

    // SYSDATETIME(): the engine's own clock. The file keeps none: the engine reads the computer's, which every
    // program sharing the file (on that one computer, as its write-ahead log requires) reads alike. The
    // server's as it runs, not its transaction's start: a try that waited for a lock reads the moment it got it.
    QString clockNow() const {
        return m_d.engine() == Engine::Sqlite
                   ? QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')")
                   : QStringLiteral("to_char(clock_timestamp(), 'YYYY-MM-DD HH24:MI:SS.MS')");
    }

    // A neutral function at i (CONCAT, isnull, convert, DATEADD, SYSDATETIME): its translation.
    bool function(qsizetype i, qsizetype to, QString* out, qsizetype* end) {
        const Token& name = m_t[i];
        const bool known = name.isWord(u"CONCAT") || name.isWord(u"ISNULL") || name.isWord(u"CONVERT") ||
                           name.isWord(u"DATEADD") || name.isWord(u"SYSDATETIME");
        // A name after a dot belongs to a qualified object and is not one of these functions.
        if (!known || (i > 0 && m_t[i - 1].isSymbol(u".")))
            return false;
        const qsizetype open = code(i + 1, to);
        if (open >= to || !m_t[open].isSymbol(u"("))
            return false;
        const qsizetype close = closing(open, to);
        const QList<Range> a = arguments(open, close);
        *end = close < to ? close + 1 : to;
        if (name.isWord(u"CONCAT")) {
            QStringList texts;
            QList<bool> parameters;
            // Each argument is translated on its own and flagged when it is a bare "?", which the
            // server's concat casts to text.
            for (const Range& r : a) {
                texts << argument(r);
                parameters << isParameter(r);
            }
            *out = m_d.concat(texts, parameters);
            return true;
        }
        // Only the empty call SYSDATETIME() becomes the engine clock.
        if (name.isWord(u"SYSDATETIME") && a.size() == 1 && argument(a[0]).trimmed().isEmpty()) {
            *out = clockNow();
            return true;
        }
        // ISNULL with exactly two arguments becomes COALESCE, which both engines have.
        if (name.isWord(u"ISNULL") && a.size() == 2) {
            *out = QStringLiteral("COALESCE(%1, %2)").arg(argument(a[0]), argument(a[1]));
            return true;
        }
        if (name.isWord(u"CONVERT") && a.size() >= 2) {
            *out = convert(a);
            return true;
        }
        if (name.isWord(u"DATEADD") && a.size() == 3) {
            const QString unit = unitOf(argument(a[0]));
            if (unit.isEmpty())
                return false;
            *out = m_d.dateAdd(unit, argument(a[1]), argument(a[2]), isParameter(a[1]), isParameter(a[2]));
            return true;
        }
        return false;
    }

public:
    // Copies tokens from..to and replaces each recognised form. A rewrite moves end past every
    // token it consumed; otherwise the walk moves on by one token. Because the tests run in this
    // order, a qualified name is seen before a bracket name, and SELECT TOP before any function.
    QString run(qsizetype from, qsizetype to) {
        QString out;
        for (qsizetype i = from; i < to;) {
            const Token& t = m_t[i];
            QString piece;
            qsizetype end = i + 1;
            if (t.isName() && qualified(i, to, &piece, &end)) {
                out += piece;
            } else if (t.kind == Kind::BracketName) {
                // A [bracketed] name is quoted the engine's way, or left bare when it needs no
                // quoting.
                out += m_d.quotedName(sql::nameOf(t));
            } else if (t.isWord(u"SELECT") && top(i, to, &piece, &end)) {
                out += piece;
            } else if (t.kind == Kind::Word && function(i, to, &piece, &end)) {
                out += piece;
            } else if (t.isWord(u"DELETE")) {
                const qsizetype next = code(i + 1, to);
                out += t.text;
                // DELETE x becomes DELETE FROM x; a DELETE already followed by FROM is kept as is.
                if (next < to && m_t[next].isName() && !m_t[next].isWord(u"FROM"))
                    out += QStringLiteral(" FROM");
            } else if (t.isWord(u"FOR") && code(i + 1, to) < to &&
                       (m_t[code(i + 1, to)].isWord(u"UPDATE") || m_t[code(i + 1, to)].isWord(u"SHARE"))) {
                const QString lock = m_t[code(i + 1, to)].isWord(u"UPDATE") ? m_d.forUpdate() : m_d.forShare();
                // On SQLite there is no row-lock clause, so FOR UPDATE or FOR SHARE is dropped
                // together with the blanks written before it.
                if (lock.isEmpty()) {
                    while (out.endsWith(u' '))
                        out.chop(1);
                } else {
                    out += lock;
                }
                // Both words of the clause are consumed.
                end = code(i + 1, to) + 1;
            } else if (t.isWord(u"COLLATE") && code(i + 1, to) < to && m_t[code(i + 1, to)].isWord(u"NOCASE")) {
                // On the server this is empty, because citext columns already compare without
                // case.
                out += m_d.collateNoCase();
                end = code(i + 1, to) + 1;
            } else {
                out += t.text;
            }
            i = end;
        }
        return out;
    }
};

// A new Translator is made for each call, so the shared dialect instances hold no per-statement
// state.
QString Dialect::translate(const QString& sql) const {
    return Translator(*this, sql).all();
}

// The base form translates the script like any statement; PostgresDialect first rewrites the
// column types.
QString Dialect::translateSchema(const QString& script) const {
    return translate(script);
}

// Every hospital spelling of a name (dbo.x, DB..x, DB.dbo.x or a bare x) reduces to a database and
// an object, which then go through objectName.
QString Dialect::backendName(const QString& hospitalName) const {
    const dialect::ObjectName n = dialect::parseName(hospitalName);
    return objectName(n.database, n.object);
}

namespace {

QMutex& namesLock() {
    static QMutex m;
    return m;
}

QHash<QString, QString>& learnedNames() {
    static QHash<QString, QString> names;
    return names;
}

// The texts not read yet; namesLock() held.
QList<std::function<QString()>>& namesToLearn() {
    // Sources are stored unread, so registering one does little work; they are only called when
    // columnName needs a learned name.
    static QList<std::function<QString()>> sources;
    return sources;
}

// Reads the texts given since the last lookup; namesLock() held.
void learnGivenNames() {
    while (!namesToLearn().isEmpty()) {
        // Each source is called once and then dropped. Every word token is kept under its
        // lowercased form, and the first spelling seen wins: PatientId is stored under patientid.
        const QString sql = namesToLearn().takeFirst()();
        for (const Token& t : sql::scan(sql)) {
            if (t.kind == Kind::Word && !learnedNames().contains(t.text.toLower()))
                learnedNames().insert(t.text.toLower(), t.text);
        }
    }
}

} // namespace

QString Dialect::columnName(const QString& engineName, const QString& statement) const {
    // SQLite keeps names as written, and a name with any capital letter already has its case; only
    // an all-lower-case server name needs restoring.
    if (engine() == Engine::Sqlite || engineName != engineName.toLower())
        return engineName;
    // An alias (AS Name) names the column; else the first time the statement writes the name.
    QString first;
    bool afterAs = false;
    for (const Token& t : sql::scan(statement)) {
        if (!t.isCode())
            continue;
        if (t.isName() && sql::nameOf(t).compare(engineName, Qt::CaseInsensitive) == 0) {
            if (afterAs)
                return sql::nameOf(t);
            if (first.isEmpty())
                first = sql::nameOf(t);
        }
        // afterAs is true only for the token right after AS.
        afterAs = t.isWord(u"AS");
    }
    if (!first.isEmpty())
        return first;
    // The learned names are consulted only when the statement does not name the column itself;
    // with no match the server's name is returned unchanged.
    QMutexLocker l(&namesLock());
    learnGivenNames();
    return learnedNames().value(engineName, engineName);
}

QString Dialect::quotedName(const QString& name) const {
    // A name is left bare only if it starts with a letter or underscore and holds only ASCII
    // letters, digits and underscores; otherwise it is double-quoted with inner quotes doubled, so
    // Order Date becomes "Order Date".
    bool plain = !name.isEmpty() && (name.front().isLetter() || name.front() == u'_');
    for (const QChar c : name)
        plain = plain && (c.isLetterOrNumber() || c == u'_') && c.unicode() < 128;
    if (plain)
        return name;
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Both engines take LIMIT n after the query; the leading blank separates it from the body that top
// has trimmed.
QString Dialect::limit(const QString& count) const {
    return QStringLiteral(" LIMIT ") + count;
}

namespace {

// Dates, times and flags in the form both engines store them.
QVariant stored(const QVariant& v) {
    // A null stays null whatever its type, so a null date binds as null and not as empty text.
    if (v.isNull())
        return v;
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(kStoredDateTime);
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool:
        // Flags are stored as the integers 0 and 1, so true binds as 1.
        return qlonglong(v.toBool() ? 1 : 0);
    default:
        return v;
    }
}

} // namespace

QVariant Dialect::bindValue(const QVariant& v) const {
    return stored(v);
}

QVariant Dialect::readValue(const QVariant& v) const {
    // Whole numbers read as signed 64-bit on every engine (SQLite hands back no other; the server's driver
    // hands a positive bigint over unsigned).
    if (!v.isNull() && (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Short))
        return qlonglong(v.toInt());
    if (!v.isNull() && (v.typeId() == QMetaType::ULongLong || v.typeId() == QMetaType::UInt))
        return v.toLongLong();
    // Anything else, such as a date the driver returns typed, is brought to the stored text form.
    return stored(v);
}

namespace {

class SqliteDialect : public Dialect {
public:
    Engine engine() const override { return Engine::Sqlite; }
    QString objectName(const QString& database, const QString& object) const override {
        const QString db = database.toUpper();
        // Other databases share SQLite's single namespace through a prefix: PATIENT_DATA and
        // Visits give PATIENT_DATA__Visits, while CLINICAL_AREA objects keep their bare name.
        return db == kDefault ? object : db + QStringLiteral("__") + object;
    }

protected:
    // A quoted literal is used as is; every other argument is wrapped in COALESCE(..., '') so that
    // a null piece adds nothing instead of making the whole || chain null.
    QString concat(const QStringList& args, const QList<bool>&) const override {
        QStringList parts;
        for (const QString& a : args)
            parts << (a.startsWith(u'\'') && a.endsWith(u'\'') && a.size() > 1
                          ? a
                          : QStringLiteral("COALESCE(%1, '')").arg(a));
        return u'(' + parts.join(QStringLiteral(" || ")) + u')';
    }
    // Empty, so run drops FOR UPDATE and FOR SHARE.
    QString forUpdate() const override { return QString(); }
    QString forShare() const override { return QString(); }
    QString dateAdd(const QString& unit, const QString& count, const QString& date, bool, bool) const override {
        // strftime's modifier is built as text: count 3 and unit day give '3 days' added to the
        // date.
        return QStringLiteral("strftime('%Y-%m-%d %H:%M:%S', %1, (%2) || ' %3s')").arg(date, count, unit);
    }
    QString collateNoCase() const override { return QStringLiteral("COLLATE NOCASE"); }
};

class PostgresDialect : public Dialect {
public:
    Engine engine() const override { return Engine::Postgres; }
    // Each hospital database is a schema; the unquoted object folds to lower case as the schema made it.
    QString objectName(const QString& database, const QString& object) const override {
        // PATIENT_DATA and Visits give patient_data.Visits.
        return database.toLower() + u'.' + object;
    }

    QString translateSchema(const QString& script) const override {
        // SQLite's type names as PostgreSQL's: text compared without case is citext; the C collation keeps
        // text (and ISO dates) ordered by code point, as on SQLite, whatever the server's locale.
        const QList<Token> t = sql::scan(script);
        QString out;
        for (qsizetype i = 0; i < t.size(); ++i) {
            // next skips tokens that are not code, so TEXT COLLATE NOCASE and INTEGER PRIMARY KEY
            // match whatever stands between the words.
            const auto next = [&](qsizetype from) {
                qsizetype j = from;
                while (j < t.size() && !t[j].isCode())
                    ++j;
                return j;
            };
            const qsizetype n1 = next(i + 1);
            const qsizetype n2 = n1 < t.size() ? next(n1 + 1) : t.size();
            const auto at = [&](qsizetype j, QStringView w) { return j < t.size() && t[j].isWord(w); };
            // TEXT COLLATE NOCASE is replaced as a whole; i jumps to n2 so that the loop's ++i
            // moves past NOCASE.
            if (t[i].isWord(u"TEXT") && at(n1, u"COLLATE") && at(n2, u"NOCASE")) {
                out += QStringLiteral("citext COLLATE \"C\"");
                i = n2;
            } else if (t[i].isWord(u"TEXT")) {
                out += QStringLiteral("text COLLATE \"C\"");
            } else if (t[i].isWord(u"INTEGER") && at(n1, u"PRIMARY") && at(n2, u"KEY")) {
                // INTEGER PRIMARY KEY becomes an identity column that still accepts explicit ids,
                // and a following AUTOINCREMENT is consumed as well.
                out += QStringLiteral("bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
                i = n2;
                const qsizetype n3 = next(i + 1);
                if (at(n3, u"AUTOINCREMENT"))
                    i = n3;
            } else if (t[i].isWord(u"INTEGER")) {
                out += QStringLiteral("bigint");
            } else if (t[i].isWord(u"REAL")) {
                out += QStringLiteral("double precision");
            } else {
                out += t[i].text;
            }
        }
        // The typed script then goes through the normal translation of names, functions and the
        // rest.
        return translate(out);
    }

protected:
    QString concat(const QStringList& args, const QList<bool>& isParameter) const override {
        QStringList parts;
        for (int i = 0; i < args.size(); ++i)
            parts << (isParameter.value(i) ? QStringLiteral("CAST(%1 AS text)").arg(args[i]) : args[i]);
        return QStringLiteral("CONCAT(") + parts.join(QStringLiteral(", ")) + u')';
    }
    QString forUpdate() const override { return QStringLiteral("FOR UPDATE"); }
    QString forShare() const override { return QStringLiteral("FOR SHARE"); }
    QString dateAdd(const QString& unit, const QString& count, const QString& date, bool countIsParameter,
                    bool) const override {
        // A parameter count is cast to integer, and any other count is bracketed so that it
        // multiplies the interval as a whole: 1+2 becomes (1+2).
        const QString n = countIsParameter ? QStringLiteral("CAST(%1 AS integer)").arg(count) : u'(' + count + u')';
        // The result is text in the stored date-time form, the same shape that SQLite's strftime
        // yields.
        return QStringLiteral("to_char(CAST(%1 AS timestamp) + %2 * interval '1 %3', 'YYYY-MM-DD HH24:MI:SS')")
            .arg(date, n, unit);
    }
    // Text columns compare without case by their type (citext).
    QString collateNoCase() const override { return QString(); }
};

} // namespace

// One instance per engine, built on first use and shared by all callers.
const Dialect& Dialect::sqlite() {
    static const SqliteDialect d;
    return d;
}

const Dialect& Dialect::postgres() {
    static const PostgresDialect d;
    return d;
}

namespace dialect {

const QStringList& hospitalDatabases() {
    // Only these names count as database qualifiers, both in Translator::qualified and in
    // parseName's two-part form.
    static const QStringList names = {
        QStringLiteral("CLINICAL_AREA"), QStringLiteral("PATIENT_DATA"), QStringLiteral("BUILD_FILE"),
        QStringLiteral("STATION"),       QStringLiteral("RADIOLOGY"),    QStringLiteral("BILLING"),
        QStringLiteral("INVENTORY"),     QStringLiteral("CARDIO"),       QStringLiteral("REPORTS"),
        QStringLiteral("HEMODIALYSIS"),  QStringLiteral("LABORATORY"),   QStringLiteral("PASSWORD")};
    return names;
}

ObjectName parseName(const QString& name) {
    QStringList parts;
    // A dot starts a new part, and a name or number is appended to the current part:
    // PATIENT_DATA..Visits gives PATIENT_DATA, an empty part, and Visits.
    for (const Token& t : sql::scan(name.trimmed())) {
        if (t.isSymbol(u"."))
            parts << QString();
        else if (t.isName() || t.kind == Kind::Number)
            (parts.isEmpty() ? parts.emplace_back() : parts.last()) += sql::nameOf(t);
    }
    ObjectName out;
    out.database = kDefault;
    if (parts.size() >= 3) {
        out.database = parts.first().toUpper();
        out.object = parts.last();
    } else if (parts.size() == 2) {
        // "dbo.x" names the default database; "DB.x" is not a form the hospital writes.
        const QString first = parts.first().toUpper();
        if (hospitalDatabases().contains(first))
            out.database = first;
        out.object = parts.last();
    } else {
        // A single part is the object itself; with no name tokens at all, the trimmed input is
        // kept whole.
        out.object = parts.value(0, name.trimmed());
    }
    // An empty first part, as in ..Visits, falls back to the default database.
    if (out.database.isEmpty())
        out.database = kDefault;
    return out;
}

void learnNames(std::function<QString()> source) {
    // Registers a text source under the lock; learnGivenNames calls it later and then drops it.
    QMutexLocker l(&namesLock());
    namesToLearn().append(std::move(source));
}

QString translate(const QString& sql) {
    // The free functions work in the SQLite dialect.
    return Dialect::sqlite().translate(sql);
}

QString backendName(const QString& hospitalName) {
    return Dialect::sqlite().backendName(hospitalName);
}

} // namespace dialect

} // namespace db
