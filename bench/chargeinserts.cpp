// pulmo_chargeinserts: a charge save of twenty lines of every kind against the bare inserts of the rows it
// writes, on the embedded engine and (given a server) on PostgreSQL, each on a fresh hospital with the
// charge tests' masters. The save and the bare inserts run in turn, each in a transaction that is rolled
// back, so every repetition starts from the same database; the figures are the medians.
//
//   pulmo_chargeinserts [--repetitions=N] [--server=postgresql://...]
//
// Without --server (or PULMO_BENCH_POSTGRES) only the embedded engine is measured. Prints a Markdown table.

#include "charging/chargefixture.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/db/dberror.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>
#include <algorithm>

namespace {

struct Inserted {
    QString table; // the hospital's name (CLINICAL_AREA..tbPulmoMaster)
    QStringList columns;
    QList<QVariantList> rows;
};

// The rows one save adds, table by table, read on the embedded engine before the save is rolled back.
QList<Inserted> rowsOfOneSave(db::Connection& c, Zembrak::clsDrug& drug, const charging::ChargeSaveInput& input) {
    QStringList tables;
    const db::Recordset names = c.open(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name"));
    for (const QVariantList& r : names.rows())
        tables << r.value(0).toString();
    // The transaction is never committed here, so the save's rows are read inside it and the
    // caller sees a database without them once the function returns.
    db::Transaction tx(c);
    // The highest rowid of each table before the save. Rows above it afterwards are the save's,
    // and COALESCE makes an empty table's mark 0 so every row it gets counts.
    QList<qint64> before;
    for (const QString& t : tables)
        before << c.scalar(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM ") + t).toLongLong();
    // A failed save throws, which main reports with exit code 1.
    if (!charging::SaveCharges(chargetest::saveGate(input), c, drug, input).ChargesSaved)
        throw db::DbError(QStringLiteral("the benchmark's charge save failed"));
    QList<Inserted> out;
    for (int i = 0; i < tables.size(); ++i) {
        const db::Recordset rs =
            c.open(QStringLiteral("SELECT * FROM %1 WHERE rowid > ? ORDER BY rowid").arg(tables[i]), {before[i]});
        // Tables the save left untouched are skipped. The embedded engine's name, such as
        // CLINICAL_AREA__tbPulmoMaster, becomes CLINICAL_AREA..tbPulmoMaster, the form the inserts
        // are written in on either engine.
        if (!rs.isEmpty())
            out << Inserted{QString(tables[i]).replace(QStringLiteral("__"), QStringLiteral("..")), rs.columns(),
                            rs.rows()};
    }
    return out;
}

// v is taken by value and sorted. Five values give v[2]; four give the mean of v[1] and v[2]. main
// keeps repetitions at 1 or more, so v is never empty.
double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// rows is summed over all tables of one save; save and inserts are medians in milliseconds.
struct Figures {
    QString engine;
    int rows = 0;
    double save = 0;
    double inserts = 0;
};

Figures measure(const QString& engine, const QString& location, const QList<Inserted>& rows, int repetitions) {
    // Each engine gets its own empty hospital set up like the one the rows were read from, with
    // the same masters, user and twenty-line request.
    auto c = hospitaldb::openHospital(location, hospitaldb::NewHospital::Empty);
    chargetest::addMasters(*c);
    chargetest::addSavingUser(*c);
    auto drug = chargetest::drugOn(*c);
    const charging::ChargeSaveInput input = chargetest::request(
        charging::ChargeWindow::InPatient, chargetest::twentyLines(charging::ChargeWindow::InPatient));
    const auto save = [&] {
        db::Transaction tx(*c);
        if (!charging::SaveCharges(chargetest::saveGate(input), *c, *drug, input).ChargesSaved)
            throw db::DbError(QStringLiteral("the benchmark's charge save failed on ") + engine);
    };
    // One statement per table, reused for each of its rows. Three columns give VALUES (?,?,?),
    // bound in the order SELECT * returned them.
    const auto inserts = [&] {
        db::Transaction tx(*c);
        for (const Inserted& t : rows) {
            const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(t.table, t.columns.join(u','),
                                         QStringList(t.columns.size(), QStringLiteral("?")).join(u','));
            for (const QVariantList& row : t.rows)
                c->execute(sql, row);
        }
    };
    // Three untimed rounds of both before the measured ones.
    for (int i = 0; i < 3; ++i) {
        save();
        inserts();
    }
    QList<double> saves;
    QList<double> bare;
    QElapsedTimer t;
    // Save and bare inserts alternate within each repetition, so both see the same conditions;
    // nanoseconds over 1e6 give milliseconds.
    for (int i = 0; i < repetitions; ++i) {
        t.start();
        save();
        saves << t.nsecsElapsed() / 1e6;
        t.start();
        inserts();
        bare << t.nsecsElapsed() / 1e6;
    }
    Figures f;
    f.engine = engine;
    for (const Inserted& t : rows)
        f.rows += int(t.rows.size());
    f.save = median(saves);
    f.inserts = median(bare);
    return f;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int repetitions = 50;
    QString server = qEnvironmentVariable("PULMO_BENCH_POSTGRES");
    for (const QString& a : app.arguments().mid(1)) {
        const QString value = a.section(u'=', 1);
        if (a.startsWith(QStringLiteral("--repetitions=")))
            repetitions = std::max(1, value.toInt());
        else if (a.startsWith(QStringLiteral("--server=")))
            server = value;
        else {
            // Exit code 2 for a bad argument, kept apart from 1 for a failure while measuring.
            QTextStream(stderr) << "pulmo_chargeinserts: unknown argument " << a << '\n';
            return 2;
        }
    }
    try {
        hospitaldb::ensureRegistered();
        QTemporaryDir dir;
        const QString embedded = dir.filePath(QStringLiteral("hospital"));
        // The rows are captured on a separate database file, whose connection closes at the
        // block's end. The SQLite measurement then runs on a new file, "measured".
        QList<Inserted> rows;
        {
            auto c = hospitaldb::openHospital(embedded, hospitaldb::NewHospital::Empty);
            chargetest::addMasters(*c);
            chargetest::addSavingUser(*c);
            auto drug = chargetest::drugOn(*c);
            rows = rowsOfOneSave(*c, *drug,
                                 chargetest::request(charging::ChargeWindow::InPatient,
                                                     chargetest::twentyLines(charging::ChargeWindow::InPatient)));
        }
        QList<Figures> figures{measure(QStringLiteral("SQLite"), dir.filePath(QStringLiteral("measured")), rows,
                                       repetitions)};
        if (!server.isEmpty()) {
            // The process id keeps concurrent runs on one server from sharing a database. It is
            // dropped before creation in case an earlier run left it, and dropped again after
            // measuring.
            const QString name = QStringLiteral("pulmo_chargeinserts_%1").arg(QCoreApplication::applicationPid());
            auto admin = db::Connection::openPostgres(server);
            admin->executeScript(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name),
                                 db::Connection::Translation::None);
            admin->executeScript(QStringLiteral("CREATE DATABASE %1").arg(name), db::Connection::Translation::None);
            // The same server address with its path replaced by the new database's name.
            QUrl url(server);
            url.setPath(u'/' + name);
            figures << measure(QStringLiteral("PostgreSQL"), url.toString(), rows, repetitions);
            admin->executeScript(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name),
                                 db::Connection::Translation::None);
        }
        QTextStream out(stdout);
        out << "| engine | rows written | save (ms) | the same rows inserted bare (ms) | save/inserts |\n"
            << "|---|---:|---:|---:|---:|\n";
        // The last column divides the save's median by the bare inserts' median; above 1 is what
        // the save costs beyond writing its rows.
        for (const Figures& f : figures)
            out << "| " << f.engine << " | " << f.rows << " | " << QString::number(f.save, 'f', 2) << " | "
                << QString::number(f.inserts, 'f', 2) << " | " << QString::number(f.save / f.inserts, 'f', 2)
                << "× |\n";
        return 0;
    } catch (const std::exception& e) {
        QTextStream(stderr) << "pulmo_chargeinserts: " << e.what() << '\n';
        return 1;
    }
}
