// A charge save of twenty lines of every kind against the bare inserts of the rows it writes: what the
// save's checks, numbering and procedures cost on top of writing its rows. On a fresh hospital with the
// charge tests' masters; every run is rolled back.

#include "bench.h"

#include "charging/chargefixture.h"
#include "hospitaldb/hospitaldb.h"

#include <QTemporaryDir>

namespace bench {

namespace {

struct Inserted {
    QString table;
    QStringList columns;
    QList<QVariantList> rows;
};

struct SaveSetup {
    QTemporaryDir dir;
    std::shared_ptr<db::Connection> c;
    std::shared_ptr<Zembrak::clsDrug> drug;
    charging::ChargeSaveInput input;
    QList<Inserted> inserted;

    SaveSetup() {
        c = hospitaldb::createEmpty(dir.filePath(QStringLiteral("hospital.db")));
        chargetest::addMasters(*c);
        drug = chargetest::drugOn(*c);
        input = chargetest::request(charging::ChargeWindow::InPatient,
                                    chargetest::twentyLines(charging::ChargeWindow::InPatient));
        capture();
    }

    bool save() {
        db::Transaction tx(*c);
        return charging::SaveCharges(*c, *drug, input).ChargesSaved;
    }

    // The rows one save adds, table by table, read before it is rolled back.
    void capture() {
        QStringList tables;
        const db::Recordset names = c->open(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name"));
        for (const QVariantList& r : names.rows())
            tables << r.value(0).toString();
        db::Transaction tx(*c);
        QList<qint64> before;
        for (const QString& t : tables)
            before << c->scalar(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM ") + t).toLongLong();
        if (!charging::SaveCharges(*c, *drug, input).ChargesSaved)
            qFatal("the benchmark's charge save failed");
        for (int i = 0; i < tables.size(); ++i) {
            const db::Recordset rs = c->open(QStringLiteral("SELECT * FROM ") + tables[i] +
                                                 QStringLiteral(" WHERE rowid > ? ORDER BY rowid"),
                                             {before[i]});
            if (!rs.isEmpty())
                inserted << Inserted{tables[i], rs.columns(), rs.rows()};
        }
    }

    void insertRaw() {
        db::Transaction tx(*c);
        for (const Inserted& t : inserted) {
            const QString sql =
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(t.table, t.columns.join(u','), QStringList(t.columns.size(), QStringLiteral("?")).join(u','));
            for (const QVariantList& row : t.rows)
                c->execute(sql, row);
        }
    }

    int rowCount() const {
        int n = 0;
        for (const Inserted& t : inserted)
            n += int(t.rows.size());
        return n;
    }
};

} // namespace

void registerChargeSave() {
    add(QStringLiteral("chargesave/save"), [](benchmark::State& state) {
        SaveSetup setup;
        for (auto _ : state) {
            if (!setup.save())
                state.SkipWithError("the charge save failed");
        }
        state.counters["rows"] = setup.rowCount();
    })->MinTime(1.0);
    add(QStringLiteral("chargesave/raw"), [](benchmark::State& state) {
        SaveSetup setup;
        for (auto _ : state)
            setup.insertRaw();
        state.counters["rows"] = setup.rowCount();
    })->MinTime(1.0);
}

QString chargeSaveTable() {
    const QString rows = has(QStringLiteral("chargesave/raw"))
                             ? QString::number(results()[QStringLiteral("chargesave/raw")].counters.value("rows"))
                             : QStringLiteral("–");
    return QStringLiteral("### Charge save of 20 lines (ms)\n\n| rows written | save | the same rows inserted bare | "
                          "save/inserts |\n|---:|---:|---:|---:|\n| %1 | %2 | %3 | %4 |\n")
        .arg(rows, ms(QStringLiteral("chargesave/save")), ms(QStringLiteral("chargesave/raw")),
             ratio(QStringLiteral("chargesave/save"), QStringLiteral("chargesave/raw")));
}

} // namespace bench
