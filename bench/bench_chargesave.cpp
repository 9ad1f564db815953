// A charge save of twenty lines of every kind against the bare inserts of the rows it writes: what the
// save's checks, numbering and procedures cost on top of writing its rows. On a fresh hospital with the
// charge tests' masters, on each engine (a database of its own on the server); every run is rolled back,
// but for the save once more as the window makes it, committed (what its commit's sync to the disk costs on
// top), on a hospital of its own that the committed saves grow. The four alternate, round after round, and
// the figures are the medians of the rounds. The rows are read from the embedded engine's file after one
// save (by rowid), and inserted bare on both.

#include "bench.h"

#include "charging/chargefixture.h"
#include "hospitaldb/hospitaldb.h"
#include "support/fixture.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

namespace bench {

namespace {

constexpr int kRounds = 60;

struct Inserted {
    QString table;
    QStringList columns;
    QList<QVariantList> rows;
};

// The hospital's name of an embedded engine's table: PATIENT_DATA__tbMaster is PATIENT_DATA..tbMaster, a
// bare name CLINICAL_AREA's.
QString hospitalName(const QString& sqliteTable) {
    const qsizetype at = sqliteTable.indexOf(QStringLiteral("__"));
    return at < 0 ? QStringLiteral("CLINICAL_AREA..") + sqliteTable
                  : sqliteTable.left(at) + QStringLiteral("..") + sqliteTable.mid(at + 2);
}

// A fresh hospital with the masters, the input of a twenty-line save and the rows it writes.
struct SaveSetup {
    std::unique_ptr<testsupport::Fixture::Database> database;
    QTemporaryDir dir;
    std::shared_ptr<db::Connection> c;
    std::shared_ptr<Zembrak::clsDrug> drug;
    charging::ChargeSaveInput input;

    explicit SaveSetup(bool onServer) {
        if (onServer) {
            qputenv("PULMO_TEST_ENGINE", "postgresql");
            qputenv("PULMO_TEST_POSTGRES", serverAddress().toUtf8());
            database = std::make_unique<testsupport::Fixture::Database>();
            c = database->open();
        } else {
            c = hospitaldb::createEmpty(dir.filePath(QStringLiteral("hospital.db")));
        }
        chargetest::addMasters(*c);
        chargetest::addSavingUser(*c);
        drug = chargetest::drugOn(*c);
        input = chargetest::request(charging::ChargeWindow::InPatient,
                                    chargetest::twentyLines(charging::ChargeWindow::InPatient));
    }

    ~SaveSetup() {
        drug.reset();
        c.reset();
    }

    bool save() {
        db::Transaction tx(*c);
        return charging::SaveCharges(chargetest::saveGate(input), *c, *drug, input).ChargesSaved;
    }

    // The save in its own transaction, committed.
    bool saveCommitted() { return charging::SaveCharges(chargetest::saveGate(input), *c, *drug, input).ChargesSaved; }

    // The rows one save adds, table by table, read before it is rolled back (the embedded engine's rowids).
    QList<Inserted> capture() {
        QList<Inserted> inserted;
        QStringList tables;
        const db::Recordset names = c->open(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name"));
        for (const QVariantList& r : names.rows())
            tables << r.value(0).toString();
        db::Transaction tx(*c);
        QList<qint64> before;
        for (const QString& t : tables)
            before << c->scalar(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM ") + t).toLongLong();
        if (!charging::SaveCharges(chargetest::saveGate(input), *c, *drug, input).ChargesSaved)
            qFatal("the benchmark's charge save failed");
        for (int i = 0; i < tables.size(); ++i) {
            const db::Recordset rs = c->open(QStringLiteral("SELECT * FROM ") + tables[i] +
                                                 QStringLiteral(" WHERE rowid > ? ORDER BY rowid"),
                                             {before[i]});
            if (!rs.isEmpty())
                inserted << Inserted{hospitalName(tables[i]), rs.columns(), rs.rows()};
        }
        return inserted;
    }

    void insertBare(const QList<Inserted>& inserted) {
        db::Transaction tx(*c);
        for (const Inserted& t : inserted) {
            const QString sql =
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(t.table, t.columns.join(u','), QStringList(t.columns.size(), QStringLiteral("?")).join(u','));
            for (const QVariantList& row : t.rows)
                c->execute(sql, row);
        }
    }

    // The same rows, a table's rows in one statement (as many as the embedded engine's limit of 999 values
    // a statement takes): what the save's rows of one kind written together are measured against too.
    void insertTogether(const QList<Inserted>& inserted) {
        db::Transaction tx(*c);
        for (const Inserted& t : inserted) {
            const QString tuple = u'(' + QStringList(t.columns.size(), QStringLiteral("?")).join(u',') + u')';
            const qsizetype perStatement = std::max<qsizetype>(1, 999 / t.columns.size());
            for (qsizetype first = 0; first < t.rows.size(); first += perStatement) {
                const qsizetype n = std::min(perStatement, t.rows.size() - first);
                QVariantList values;
                for (qsizetype i = 0; i < n; ++i)
                    values += t.rows[first + i];
                c->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(t.table, t.columns.join(u',')) +
                               QStringList(n, tuple).join(u','),
                           values);
            }
        }
    }
};

int rowCount(const QList<Inserted>& inserted) {
    int n = 0;
    for (const Inserted& t : inserted)
        n += int(t.rows.size());
    return n;
}

QString saveName(const QString& engine) {
    return QStringLiteral("chargesave/save/") + engine;
}

QString bareName(const QString& engine) {
    return QStringLiteral("chargesave/bare/") + engine;
}

QString togetherName(const QString& engine) {
    return QStringLiteral("chargesave/together/") + engine;
}

QString committedName(const QString& engine) {
    return QStringLiteral("chargesave/committed/") + engine;
}

// The engines the charge save runs on: the embedded one always, the server's when one is given.
QStringList saveEngines() {
    QStringList out{QStringLiteral("SQLite")};
    if (!serverAddress().isEmpty())
        out << QStringLiteral("PostgreSQL");
    return out;
}

} // namespace

void registerChargeSave() {
    for (const QString& engine : saveEngines()) {
        add(QStringLiteral("chargesave/") + engine,
            [engine](benchmark::State& state) {
                const QList<Inserted> rows = SaveSetup(false).capture();
                SaveSetup setup(engine == u"PostgreSQL");
                SaveSetup committing(engine == u"PostgreSQL");
                QList<double> saves, bare, together, committed;
                for (auto _ : state) {
                    for (int round = 0; round < kRounds; ++round) {
                        // The saves and the two ways of inserting take turns at going first.
                        for (int k = 0; k < 4; ++k) {
                            QElapsedTimer clock;
                            clock.start();
                            const int turn = (k + round) % 4;
                            if (turn == 0 || turn == 3) {
                                if (!(turn == 0 ? setup.save() : committing.saveCommitted())) {
                                    state.SkipWithError("the charge save failed");
                                    return;
                                }
                                (turn == 0 ? saves : committed) << double(clock.nsecsElapsed()) / 1e6;
                            } else if (turn == 1) {
                                setup.insertBare(rows);
                                bare << double(clock.nsecsElapsed()) / 1e6;
                            } else {
                                setup.insertTogether(rows);
                                together << double(clock.nsecsElapsed()) / 1e6;
                            }
                        }
                    }
                }
                const double n = rowCount(rows);
                results().insert(saveName(engine), Result{median(saves), {{QStringLiteral("rows"), n}}});
                results().insert(bareName(engine), Result{median(bare), {{QStringLiteral("rows"), n}}});
                results().insert(togetherName(engine), Result{median(together), {{QStringLiteral("rows"), n}}});
                results().insert(committedName(engine), Result{median(committed), {{QStringLiteral("rows"), n}}});
            })
            ->Iterations(1)
            ->Repetitions(1);
    }
}

QString chargeSaveTable() {
    QString out = QStringLiteral("### Charge save of 20 lines (ms, median of %1 alternating rounds)\n\n| engine | rows "
                                 "written | save | the same rows inserted bare | save/inserts | the same rows, one "
                                 "statement a table | save/those | the save committed | committed/save |\n"
                                 "|---|---:|---:|---:|---:|---:|---:|---:|---:|\n")
                      .arg(kRounds);
    for (const QString& engine : saveEngines()) {
        const QString rows = has(bareName(engine))
                                 ? QString::number(results()[bareName(engine)].counters.value(QStringLiteral("rows")))
                                 : QStringLiteral("–");
        out += QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 |\n")
                   .arg(engine, rows, ms(saveName(engine)), ms(bareName(engine)),
                        ratio(saveName(engine), bareName(engine)), ms(togetherName(engine)),
                        ratio(saveName(engine), togetherName(engine)), ms(committedName(engine)))
                   .arg(ratio(committedName(engine), saveName(engine)));
    }
    return out;
}

} // namespace bench
