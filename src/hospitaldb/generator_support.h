/*
 * Supplies the data generator with fixed vocabularies (surnames, given names, streets, towns,
 * priced items, doctors, rooms, companies, result texts), a seeded random source with a skew
 * toward early entries, and fast conversion of second counts to date-time text. Inserter writes
 * the rows of one table. On SQLite it rebinds one prepared statement for each row. On PostgreSQL
 * it gathers COPY text and sends it in blocks, flushing what is left when it is destroyed. exec
 * runs one-off statements written in hospital names, translated for whichever engine the
 * connection uses.
 */
#pragma once

// The generator's vocabulary (names, towns, the section's items, rooms), its random numbers and times,
// and its row writer. Used by generator.cpp only.

#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/pqlib.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace hospitaldb::gen {

// ---- Names and masters -------------------------------------------------------------------------------

inline const char* const kSurnames[] = {
    "DELA CRUZ", "SANTOS",     "REYES",     "GARCIA",  "MENDOZA",   "BAUTISTA", "RAMOS",      "AQUINO",
    "CASTRO",    "VILLANUEVA", "GONZALES",  "FLORES",  "LOPEZ",     "CRUZ",     "TORRES",     "DIZON",
    "PASCUAL",   "FERNANDEZ",  "MARQUEZ",   "SORIANO", "NAVARRO",   "CASTILLO", "ROXAS",      "TAN",
    "LIM",       "GO",         "SY",        "ONG",     "CHUA",      "UY",       "DE LEON",    "DEL ROSARIO",
    "DE GUZMAN", "MERCADO",    "AGUILAR",   "SALAZAR", "VALDEZ",    "JIMENEZ",  "MORALES",    "RIVERA",
    "DOMINGO",   "SANTIAGO",   "GUTIERREZ", "MANALO",  "MACARAEG",  "CORPUZ",   "ALCANTARA",  "BUENAVENTURA",
    "LORENZO",   "MATEO",      "PEREZ",     "CHAVEZ",  "HERNANDEZ", "ROMERO",   "DIAZ",       "ESPIRITU",
    "FRANCISCO", "IGNACIO",    "JAVIER",    "LAUREL",  "MAGSAYSAY", "OCAMPO",   "PANGANIBAN", "QUIZON",
    "SALVADOR",  "TOLENTINO",  "UMALI",     "VELASCO", "YAP",       "ZAMORA",   "ABAD",       "BALTAZAR",
    "CABRERA",   "DAVID",      "ENRIQUEZ",  "FAJARDO", "GALANG",    "HIZON",    "ILAGAN",     "LACSON",
    "MALLARI",   "NEPOMUCENO", "OLIVEROS",  "PADILLA", "QUIMPO",    "SISON",    "TIONGSON",   "VERGARA",
    "YSMAEL",    "ZALDIVAR"};
inline const char* const kMaleNames[] = {"JUAN",     "JOSE",    "PEDRO",        "ANTONIO",   "MANUEL",    "RAMON",
                                         "RICARDO",  "EDUARDO", "ROBERTO",      "FERNANDO",  "DANILO",    "ERNESTO",
                                         "ROGELIO",  "ARNEL",   "MARK ANTHONY", "JOHN PAUL", "CHRISTIAN", "KENNETH",
                                         "MICHAEL",  "JERICHO", "RODEL",        "NOEL",      "VICENTE",   "ALFREDO",
                                         "EMMANUEL", "RAFAEL",  "MIGUEL",       "GABRIEL",   "PAOLO",     "ANGELO"};
inline const char* const kFemaleNames[] = {"MARIA",    "ANA",     "ROSA",       "CARMEN",   "TERESA",   "LOURDES",
                                           "CORAZON",  "ELENA",   "GLORIA",     "JOSEFINA", "LILIA",    "ERLINDA",
                                           "REMEDIOS", "MARICEL", "JOCELYN",    "KRISTINE", "ANGELICA", "MARY JOY",
                                           "PRINCESS", "SHEILA",  "CHERRY",     "FE",       "SUSAN",    "MA. CRISTINA",
                                           "ROWENA",   "NORMA",   "EVANGELINE", "LEONORA",  "AURORA",   "IMELDA"};
inline const char* const kStreets[] = {"RIZAL AVE.",   "MABINI ST.", "BONIFACIO ST.", "LUNA ST.",     "DEL PILAR ST.",
                                       "QUEZON BLVD.", "TAFT AVE.",  "ESPANA BLVD.",  "AURORA BLVD.", "SHAW BLVD."};
// A postal code, town and province kept together, so one random index gives a consistent address
// line.
struct Town {
    const char* zip;
    const char* town;
    const char* province;
};
inline const Town kTowns[] = {{"1003", "STA. CRUZ", "MANILA"},         {"1008", "SAMPALOC", "MANILA"},
                              {"1100", "QUEZON CITY", "METRO MANILA"}, {"1550", "MANDALUYONG", "METRO MANILA"},
                              {"1600", "PASIG", "METRO MANILA"},       {"1700", "PARANAQUE", "METRO MANILA"},
                              {"3000", "MALOLOS", "BULACAN"},          {"4026", "STA. ROSA", "LAGUNA"},
                              {"4100", "CAVITE CITY", "CAVITE"},       {"2000", "SAN FERNANDO", "PAMPANGA"}};

// One billable master entry: its department, code, name, base price and a form type that only some
// exam entries fill in; the rest carry an empty string.
struct Item {
    const char* dept;
    const char* code;
    const char* name;
    double price;
    const char* formType;
};
// The section's items as the demo masters define them (codes and base prices).
inline const Item kExams[] = {{"PA", "PA001", "ARTERIAL BLOOD GAS (ABG)", 1450, "A"},
                              {"PA", "PA002", "ABG WITH ELECTROLYTES", 1950, "A"},
                              {"PA", "PA003", "PULMONARY FUNCTION TEST (SPIROMETRY)", 2200, "S"},
                              {"PA", "PA004", "PEAK FLOW MEASUREMENT", 350, "P"},
                              {"PA", "PA005", "NEBULIZATION (PER SESSION)", 280, "N"},
                              {"PA", "PA006", "CHEST PHYSIOTHERAPY", 450, ""},
                              {"PA", "PA007", "INCENTIVE SPIROMETRY TRAINING", 380, ""},
                              {"PA", "PA008", "MECHANICAL VENTILATOR (PER DAY)", 4800, ""},
                              {"PA", "PA009", "BIPAP / CPAP (PER DAY)", 3200, ""},
                              {"PA", "PA010", "ENDOTRACHEAL SUCTIONING", 320, ""},
                              {"PA", "PA011", "PULSE OXIMETRY MONITORING (PER DAY)", 600, ""}};
inline const Item kMeds[] = {{"PH", "10001", "VENTOLIN NEBULES 2.5MG/2.5ML", 32, ""},
                             {"PH", "10002", "COMBIVENT UDV 2.5ML", 65, ""},
                             {"PH", "10003", "PULMICORT RESPULES 500MCG", 210, ""},
                             {"PH", "10004", "FLUIMUCIL 300MG/3ML AMPULE", 95, ""},
                             {"PH", "10006", "PLAIN NSS 0.9% 10ML (NEB)", 15, ""}};
inline const Item kSupplies[] = {{"CS", "20001", "NEBULIZER KIT (ADULT)", 95, ""},
                                 {"CS", "20002", "NASAL CANNULA (ADULT)", 55, ""},
                                 {"CS", "20004", "SUCTION CATHETER FR 14", 30, ""},
                                 {"CS", "20005", "ABG SYRINGE, HEPARINIZED 3ML", 120, ""}};
inline const Item kOthers[] = {{"OX", "OX001", "OXYGEN PER HOUR (NASAL CANNULA)", 85, ""},
                               {"OX", "OX002", "OXYGEN PER HOUR (FACE MASK)", 110, ""},
                               {"EQ", "EQ001", "NEBULIZER RENTAL (PER DAY)", 150, ""},
                               {"EQ", "EQ002", "VENTILATOR RENTAL (PER DAY)", 2500, ""}};
inline const char* const kDoctors[] = {"D101", "D102", "D103", "D104", "D105", "D106", "D107", "D108"};
inline const char* const kDoctorNames[] = {"DR. RAMON SANTIAGO",  "DR. CORAZON VILLANUEVA", "DR. ERNESTO MENDOZA",
                                           "DR. TERESITA AQUINO", "DR. MIGUEL FERNANDEZ",   "DR. LOURDES CASTILLO",
                                           "DR. ANTONIO NAVARRO", "DR. ISABEL ROXAS"};
// A room with its nursing station and a factor carried next to it for each room; the ward rooms
// range from 1.0 to 1.45 and the special care rooms are 1.6.
struct Room {
    const char* id;
    const char* station;
    double factor;
};
inline const Room kRooms[] = {{"201", "2W", 1.0},      {"202", "2W", 1.0},    {"210", "2W", 1.1},
                              {"305", "3N", 1.2},      {"306", "3N", 1.2},    {"401", "4S", 1.3},
                              {"501", "5E", 1.45},     {"ICU-1", "ICU", 1.6}, {"ICU-2", "ICU", 1.6},
                              {"NICU-1", "NICU", 1.6}, {"CCU-1", "CCU", 1.6}};
inline const char* const kCompanies[] = {"C0101", "C0102", "C0201", "C0202", "C0301"};
inline const char* const kAbgInterpretations[] = {
    "NORMAL ACID-BASE BALANCE WITH ADEQUATE OXYGENATION.", "UNCOMPENSATED RESPIRATORY ACIDOSIS WITH MILD HYPOXEMIA.",
    "PARTIALLY COMPENSATED METABOLIC ACIDOSIS, ADEQUATE OXYGENATION.",
    "FULLY COMPENSATED RESPIRATORY ALKALOSIS, MORE THAN ADEQUATE OXYGENATION.",
    "COMBINED RESPIRATORY AND METABOLIC ACIDOSIS WITH SEVERE HYPOXEMIA."};

// Gives an array's length as an int, ready to feed to Random::range or skewed without a cast at
// each use.
template <typename T, size_t N> constexpr int countOf(const T (&)[N]) {
    return int(N);
}

// ---- Random numbers and times ------------------------------------------------------------------------

class Random {
public:
    // A fixed seed gives a repeatable engine sequence, so a run with the same options starts from
    // the same stream of draws.
    explicit Random(unsigned seed) : m_engine(seed) {}
    // Uniform in [lo, hi].
    qint64 range(qint64 lo, qint64 hi) { return std::uniform_int_distribution<qint64>(lo, hi)(m_engine); }
    // The result lies in [0, 1) and never reaches 1, so chance(1.0) is always true and chance(0.0)
    // is never true.
    double real() { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine); }
    bool chance(double p) { return real() < p; }
    // A skewed index: the first entries come up far more often (common surnames, common exams).
    int skewed(int n, double power = 2.2) { return std::min(n - 1, int(n * std::pow(real(), power))); }

private:
    // The distributions are built anew on each call, so all the state lives in this engine.
    std::mt19937_64 m_engine;
};

// Wall-clock seconds (the server's local time as if it were UTC), formatted without QDateTime in the
// hot loops.
inline qint64 wallSeconds(const QDateTime& t) {
    // This takes the date and time fields exactly as they stand, with no zone offset applied; for
    // example 1970-01-02 00:00:30 gives 86400 + 30 = 86430.
    return (t.date().toJulianDay() - QDate(1970, 1, 1).toJulianDay()) * 86400 + t.time().msecsSinceStartOfDay() / 1000;
}

inline QString isoText(qint64 seconds) {
    // This is floor division, so times before 1970 fall on the previous day; for example -1 gives
    // days = -1 and secs = 86399, which prints 23:59:59.
    qint64 days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    const qint64 secs = seconds - days * 86400;
    // Howard Hinnant's civil_from_days.
    days += 719468;
    // 146097 days make one 400-year Gregorian cycle, and the same floor adjustment as above
    // applies to negative day counts.
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const qint64 doe = days - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    const int y = int(yoe + era * 400 + (m <= 2 ? 1 : 0));
    // Worked trace: seconds = 90061 gives days 1 and secs 3661, and the calendar steps give y =
    // 1970, m = 1, d = 2, so the result is 1970-01-02 01:01:01.
    const int hh = int(secs / 3600);
    const int mm = int(secs / 60 % 60);
    const int ss = int(secs % 60);
    // The text is built by hand with fixed widths, with no terminator and no locale, so years are
    // written with exactly four digits.
    const char text[19] = {char('0' + y / 1000 % 10),
                           char('0' + y / 100 % 10),
                           char('0' + y / 10 % 10),
                           char('0' + y % 10),
                           '-',
                           char('0' + m / 10),
                           char('0' + m % 10),
                           '-',
                           char('0' + d / 10),
                           char('0' + d % 10),
                           ' ',
                           char('0' + hh / 10),
                           char('0' + hh % 10),
                           ':',
                           char('0' + mm / 10),
                           char('0' + mm % 10),
                           ':',
                           char('0' + ss / 10),
                           char('0' + ss % 10)};
    return QString::fromLatin1(text, 19);
}

// The first ten characters of isoText are the date part, YYYY-MM-DD.
inline QString isoDate(qint64 seconds) {
    return isoText(seconds).left(10);
}

// ---- Writing -----------------------------------------------------------------------------------------

inline bool onServer(QSqlDatabase& db) {
    // PostgreSQL is recognised by its Qt driver name; every other driver is handled through the
    // SQLite path.
    return db.driverName() == u"QPSQL";
}

// The rows of one table. On SQLite one prepared INSERT, reused for every row, bound through SQLite's own
// interface (QSqlQuery's positional binding costs more than the insert itself at these row counts). On a
// server the rows are gathered as COPY text and sent in blocks of a few megabytes, the server's own bulk
// load (several writers may be open at once: each sends its block whole).
class Inserter {
public:
    // The counter is shared by reference, so several writers can add to one running total of rows.
    // m_buffers gets one extra slot because SQLite parameter positions start at 1.
    Inserter(QSqlDatabase& db, const QString& hospitalTable, const QStringList& columns, qint64& counter)
        : m_columns(int(columns.size())), m_counter(counter), m_buffers(size_t(columns.size()) + 1) {
        if (onServer(db)) {
            // The driver handle is a QVariant that wraps a pointer to the native connection.
            // Dereferencing it borrows the connection; the Inserter never closes it.
            m_server = *static_cast<PGconn**>(db.driver()->handle().data());
            m_copy = QStringLiteral("COPY %1 (%2) FROM STDIN")
                         .arg(db::Dialect::postgres().backendName(hospitalTable), columns.join(QStringLiteral(", ")))
                         .toUtf8();
            return;
        }
        // The statement is prepared once here and reused for each row, and a failure to prepare
        // throws with the SQL attached.
        m_handle = *static_cast<sqlite3**>(db.driver()->handle().data());
        QStringList marks;
        for (int i = 0; i < m_columns; ++i)
            marks << QStringLiteral("?");
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(db::dialect::backendName(hospitalTable), columns.join(QStringLiteral(", ")),
                                        marks.join(QStringLiteral(", ")))
                                   .toUtf8();
        if (sqlite3_prepare_v2(m_handle, sql.constData(), int(sql.size()), &m_statement, nullptr) != SQLITE_OK)
            throw db::DbError(QString::fromUtf8(sqlite3_errmsg(m_handle)), QString::fromUtf8(sql));
    }
    // flush can throw, so the destructor is allowed to throw too. The flush is skipped while an
    // exception is already unwinding the stack, because throwing then would end the program.
    // sqlite3_finalize does nothing on the null statement that the server path leaves.
    ~Inserter() noexcept(false) {
        sqlite3_finalize(m_statement);
        if (m_server && !std::uncaught_exceptions())
            flush();
    }
    Inserter(const Inserter&) = delete;
    Inserter& operator=(const Inserter&) = delete;

    // One row: its values in the order of the columns (numbers, texts, null, or QVariant).
    template <typename... Values> void add(const Values&... values) {
        // The fold binds each value in order and counts them in at. A count that does not match
        // the columns throws before the row is stepped.
        static_assert(sizeof...(Values) > 0);
        int at = 0;
        (bind(++at, values), ...);
        if (at != m_columns)
            throw db::DbError(QStringLiteral("The generator gave %1 values for %2 columns.").arg(at).arg(m_columns));
        step();
    }
    // A row given as a list (rows whose length varies).
    void addList(const QVariantList& values) {
        // QVariantList::value yields a null QVariant past the end, so a short list fills its
        // remaining columns with null. Entries beyond the column count are ignored, and no count
        // check is made.
        for (int i = 0; i < m_columns; ++i)
            bind(i + 1, values.value(i));
        step();
    }

private:
    // The counter rises before the row is written, so it includes the row being written.
    void step() {
        ++m_counter;
        if (m_server) {
            // Each field leaves a trailing tab, and turning the last one into a newline ends the
            // COPY line.
            m_rows.back() = '\n';
            // Rows are buffered until just over 8 MiB, which bounds memory while keeping the
            // number of round trips small.
            if (m_rows.size() > 8 * 1024 * 1024)
                flush();
            return;
        }
        if (sqlite3_step(m_statement) != SQLITE_DONE) {
            // The message is read before sqlite3_reset, which runs next to leave the statement
            // ready for reuse.
            const QString message = QString::fromUtf8(sqlite3_errmsg(m_handle));
            sqlite3_reset(m_statement);
            throw db::DbError(message);
        }
        // Reset keeps the old bindings, but each row rebinds every column, so no value leaks from
        // one row into the next.
        sqlite3_reset(m_statement);
    }

    // Every flush is a complete COPY that is started, fed and ended in one go. Another Inserter on
    // the same connection can therefore send its own block between two of these.
    void flush() {
        if (m_rows.isEmpty())
            return;
        const auto failed = [this] {
            return db::DbError(QString::fromUtf8(db::pq().PQerrorMessage(m_server)), QString::fromUtf8(m_copy));
        };
        PGresult* started = db::pq().PQexec(m_server, m_copy.constData());
        const bool copying = db::pq().PQresultStatus(started) == PGRES_COPY_IN;
        db::pq().PQclear(started);
        if (!copying)
            throw failed();
        if (db::pq().PQputCopyData(m_server, m_rows.constData(), int(m_rows.size())) != 1 ||
            db::pq().PQputCopyEnd(m_server, nullptr) != 1)
            throw failed();
        bool ok = true;
        // All results must be drained until PQgetResult returns null, or the connection stays
        // busy; any result that is not COMMAND_OK marks the block as failed.
        while (PGresult* r = db::pq().PQgetResult(m_server)) {
            ok = ok && db::pq().PQresultStatus(r) == PGRES_COMMAND_OK;
            db::pq().PQclear(r);
        }
        if (!ok)
            throw failed();
        m_rows.clear();
    }

    // COPY text: tab between fields, \N for null, backslash, tab and line ends escaped.
    void field(const QByteArray& utf8) {
        // Without these escapes, a tab or newline inside a value would split it into extra fields
        // or rows.
        for (const char c : utf8) {
            switch (c) {
            case '\\':
                m_rows += "\\\\";
                break;
            case '\t':
                m_rows += "\\t";
                break;
            case '\n':
                m_rows += "\\n";
                break;
            case '\r':
                m_rows += "\\r";
                break;
            default:
                m_rows += c;
            }
        }
        m_rows += '\t';
    }

    // Texts are bound as they stand (SQLITE_STATIC): every value outlives the step of its row.
    void bind(int at, std::nullptr_t) {
        if (m_server)
            m_rows += "\\N\t";
        else
            sqlite3_bind_null(m_statement, at);
    }
    // Ints are widened, so every integer goes through the single 64-bit path.
    void bind(int at, int v) { bind(at, qint64(v)); }
    void bind(int at, qint64 v) {
        if (m_server)
            m_rows += QByteArray::number(v) + '\t';
        else
            sqlite3_bind_int64(m_statement, at, v);
    }
    // Seventeen significant digits are enough for the text to read back as exactly the same double
    // on the server.
    void bind(int at, double v) {
        if (m_server)
            m_rows += QByteArray::number(v, 'g', 17) + '\t';
        else
            sqlite3_bind_double(m_statement, at, v);
    }
    // Texts go in as UTF-8 (the file's encoding), written into a buffer kept per column, so SQLite neither
    // converts nor allocates.
    void bind(int at, const QString& v) {
        if (m_server) {
            field(v.toUtf8());
            return;
        }
        // The buffer for this column stays alive until the column is bound again in the next row,
        // which is what makes SQLITE_STATIC valid through step.
        QByteArray& buffer = m_buffers[size_t(at)];
        const qsizetype n = v.size();
        buffer.resize(n);
        const char16_t* in = reinterpret_cast<const char16_t*>(v.utf16());
        char* out = buffer.data();
        for (qsizetype i = 0; i < n; ++i) {
            // ASCII characters are copied one unit per byte. The first character at or above 0x80
            // drops this and re-encodes the whole string with toUtf8; for example "PEREZ" takes
            // the copy loop, while a name with an accented letter is fully re-encoded.
            if (in[i] >= 0x80) {
                buffer = v.toUtf8();
                break;
            }
            out[i] = char(in[i]);
        }
        sqlite3_bind_text(m_statement, at, buffer.constData(), int(buffer.size()), SQLITE_STATIC);
    }
    // The characters are bound straight from the caller's storage with no copy, so that storage
    // has to outlive step.
    void bind(int at, QLatin1String v) {
        if (m_server)
            field(QByteArray(v.data(), v.size()));
        else
            sqlite3_bind_text(m_statement, at, v.data(), int(v.size()), SQLITE_STATIC);
    }
    void bind(int at, const char* v) {
        if (m_server)
            field(QByteArray(v));
        else
            sqlite3_bind_text(m_statement, at, v, -1, SQLITE_STATIC);
    }
    // Bool becomes 0 or 1 as an integer. QString is bound in place without a copy, and any other
    // type is turned into text through toString.
    void bind(int at, const QVariant& v) {
        if (v.isNull()) {
            bind(at, nullptr);
            return;
        }
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Bool:
            bind(at, qint64(v.toLongLong()));
            return;
        case QMetaType::Double:
            bind(at, v.toDouble());
            return;
        case QMetaType::QString:
            bind(at, *static_cast<const QString*>(v.constData()));
            return;
        default:
            bind(at, v.toString());
        }
    }

    // Exactly one of m_handle and m_server is set, and it chooses the path that every bind and
    // step takes.
    sqlite3* m_handle = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    PGconn* m_server = nullptr;
    // The COPY command, kept as UTF-8 so it can be resent for each block and included in error
    // messages.
    QByteArray m_copy;
    // The pending COPY text, filled only on the server path and emptied after each flush that
    // succeeds.
    QByteArray m_rows;
    int m_columns;
    qint64& m_counter;
    // Text buffers indexed by parameter position; slot 0 is never used.
    std::vector<QByteArray> m_buffers;
};

// A statement of the generator's own, in hospital names, on either engine.
inline void exec(QSqlDatabase& db, const QString& sql) {
    // Before the statement runs, the SQL is translated into the engine's own dialect. A failure
    // throws the driver's message together with the SQL as it was written.
    QSqlQuery q(db);
    if (!q.exec((onServer(db) ? db::Dialect::postgres() : db::Dialect::sqlite()).translate(sql)))
        throw db::DbError(q.lastError().text(), sql);
}

} // namespace hospitaldb::gen
