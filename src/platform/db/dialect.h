#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

// The program writes every statement once, in the neutral form below; the dialect of the connection's
// engine turns it into that engine's SQL. Nothing above platform/db writes engine-specific SQL.
//
//   neutral form                          SQLite (embedded)                 PostgreSQL (shared server)
//   DB..object, DB.dbo.object,            CLINICAL_AREA: object             schema db: db.object
//     [DB].[dbo].[object]                 other DB: DB__object              (search_path clinical_area)
//   a name without a database             CLINICAL_AREA                     CLINICAL_AREA
//   [Patient's Name]                      "Patient's Name"                  "Patient's Name" (a plain [Name]: Name)
//   CONCAT(a, b, ...)                     (COALESCE(a,'') || ...)           CONCAT (NULL joins as '')
//   SELECT TOP n ...                      ... LIMIT n                       ... LIMIT n
//   isnull(a, b)                          COALESCE(a, b)                    COALESCE(a, b)
//   convert(varchar(n), d, 108)           substr(d, 12, n): hh:mm:ss        substr(d, 12, n)
//   convert(varchar, d, 101) / 112        mm/dd/yyyy / yyyymmdd             the same
//   convert(type, x)                      CAST(x AS type)                   CAST(x AS type)
//   DATEADD(day|hour|minute|month|year,   strftime(...)                     to_char(CAST(d AS timestamp) + ...)
//     n, d): a date moved, as stored
//   DELETE table                          DELETE FROM table                 DELETE FROM table
//   SELECT ... FOR UPDATE (row lock)      (BEGIN IMMEDIATE locks already)   FOR UPDATE
//   SELECT ... FOR SHARE (shared row lock) (BEGIN IMMEDIATE locks already)  FOR SHARE
//   SYSDATETIME(): the engine's own      strftime('%Y-%m-%d %H:%M:%f',     to_char(clock_timestamp(),
//     clock to the millisecond, as text     'now', 'localtime')                 'YYYY-MM-DD HH24:MI:SS.MS')
//     (never pinned: for waits)
//   getdate(), host_name(), isnumeric(x)  server functions of each engine
//
// Not neutral, so never written above platform/db: ||, LIMIT, IFNULL, ISNULL as an operator, strftime,
// julianday, date(), datetime(), INSERT OR ..., COLLATE NOCASE, ILIKE, ::, sqlite_master, PRAGMA.
//
// Dates are stored on both engines as ISO text "yyyy-MM-dd HH:mm:ss" (a day alone "yyyy-MM-dd"), so they
// order and compare as text; a day's range is d >= first AND d < DATEADD(day, 1, last). A QDate,
// QDateTime or QTime bound as a value goes in in that form, and a date the engine hands back as one is
// read in it: callers get the same text on every engine.
namespace db {

enum class Engine { Sqlite, Postgres };

class Dialect {
public:
    virtual ~Dialect() = default;
    virtual Engine engine() const = 0;

    // The statement in the engine's SQL (see the table above).
    QString translate(const QString& sql) const;
    // A schema script's statements (tables, columns and indexes written with SQLite's type names:
    // TEXT COLLATE NOCASE, TEXT, INTEGER, REAL, INTEGER PRIMARY KEY) in the engine's SQL.
    virtual QString translateSchema(const QString& script) const;

    // The engine's name for an object of the hospital: "PATIENT_DATA__tbMaster", "patient_data.tbMaster".
    QString backendName(const QString& hospitalName) const;
    virtual QString objectName(const QString& database, const QString& object) const = 0;

    // A result column's name as the statement (or else the schema) writes it: PostgreSQL hands back
    // unquoted names in lower case, SQLite as written.
    virtual QString columnName(const QString& engineName, const QString& statement) const;

    // A value as it is bound (dates as stored) and as it is read back.
    QVariant bindValue(const QVariant& value) const;
    QVariant readValue(const QVariant& value) const;

    static const Dialect& sqlite();
    static const Dialect& postgres();

protected:
    friend class Translator;
    virtual QString quotedName(const QString& name) const;
    virtual QString concat(const QStringList& args, const QList<bool>& isParameter) const = 0;
    virtual QString limit(const QString& count) const;
    virtual QString forUpdate() const = 0;
    virtual QString forShare() const = 0;
    virtual QString dateAdd(const QString& unit, const QString& count, const QString& date, bool countIsParameter,
                            bool dateIsParameter) const = 0;
    virtual QString collateNoCase() const = 0;
};

// The hospital's object names, the same on every engine.
namespace dialect {

// The hospital's databases, upper case.
const QStringList& hospitalDatabases();

struct ObjectName {
    QString database; // upper case, e.g. "PATIENT_DATA"
    QString object;   // as written, e.g. "tbHospitalInfo"
    // "PATIENT_DATA..TBHOSPITALINFO": the key under which procedures and functions are registered.
    QString key() const { return database + QStringLiteral("..") + object.toUpper(); }
};

// Splits "Clinical_Area..sp_x", "PATIENT_DATA.dbo.tb", "[BILLING].[dbo].[tb]", "dbo.x" or "x".
ObjectName parseName(const QString& name);

// Remembers how a text (the schema) writes its names, for columnName(). The text is asked for and read
// the first time a server's column name needs it, so that a start on the embedded engine never reads it.
void learnNames(std::function<QString()> source);

// The embedded engine's translation, for tools that work on an SQLite file.
QString translate(const QString& sql);
QString backendName(const QString& hospitalName);

} // namespace dialect

} // namespace db
