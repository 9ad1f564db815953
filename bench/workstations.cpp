// pulmo_workstations: charge saves per second with 1, 2, 4 and 8 workstations saving at once on one
// hospital database, on the embedded engine and (given a server) on PostgreSQL. Each workstation is a process
// of its own with its own connection, as at the section's desks; all start at the same moment and save for
// the same time, alternating the in-patient and out-patient windows (an exam and a medicine each). Two
// workloads: every workstation charging the same patients (one admission, one visit), or each its own
// (an admission and a visit of its own; the exam, the medicine's stock and the counters stay shared). Then
// the database is read back: every save's charge slip and request numbers once, the counters moved by
// exactly what was saved.
//
//   pulmo_workstations [--seconds=N] [--workstations=1,2,4,8] [--patients=same,each]
//                      [--server=postgresql://...] [--engines=sqlite,postgresql] [--table=FILE]
//
// Without --server (or PULMO_BENCH_POSTGRES) only the embedded engine is measured; --engines=postgresql
// measures only the server. Prints a Markdown table; exits 3 when a round saved nothing, failed a save, gave
// a number twice or read back other than what was saved.

#include "charging/chargefixture.h"
#include "workstationpatients.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/db/dberror.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>

namespace {

using namespace benchpatients;

struct Options {
    int seconds = 20;
    QList<int> workstations{1, 2, 4, 8};
    QStringList patients{QStringLiteral("same"), QStringLiteral("each")};
    QString server;
    QStringList engines{QStringLiteral("sqlite"), QStringLiteral("postgresql")};
    QString table;
};

double median(QList<double> values) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One workstation: saves from `start` (ms since the epoch) for `seconds`, then prints what it saved, one
// charge slip and its request numbers a line, a line "times S H" (the median milliseconds of a save, and of
// its hold of the shared rows: from the answer to its first write of a stock row or a counter to the save's
// end, its commit), and a last line "failed N".
int workstation(const QString& location, int id, bool ownPatients, qint64 start, int seconds) {
    hospitaldb::ensureRegistered();
    auto c = hospitaldb::openHospital(location, hospitaldb::NewHospital::Empty);
    auto drug = chargetest::drugOn(*c);
    QElapsedTimer clock;
    clock.start();
    // The hold starts when the first statement writing a stock row or a counter has its answer (its wait for
    // another workstation's hold left out): at the next statement.
    qint64 heldFrom = -1;
    bool holding = false;
    c->setTrace([&clock, &heldFrom, &holding](const QString& sql, const QVariantList&) {
        if (holding && heldFrom < 0)
            heldFrom = clock.nsecsElapsed();
        const QString head = sql.left(80).toLower();
        if ((head.startsWith(u"update") || head.startsWith(u"with")) &&
            (head.contains(u"tbinvent") || head.contains(u"tbpulmocounter")))
            holding = true;
    });
    QList<double> saveTimes;
    QList<double> holdTimes;
    QTextStream out(stdout);
    const qint64 wait = start - QDateTime::currentMSecsSinceEpoch();
    if (wait > 0)
        QThread::msleep(wait);
    QElapsedTimer timer;
    timer.start();
    int failed = 0;
    for (int i = 0; timer.elapsed() < seconds * 1000LL; ++i) {
        const auto window = (i + id) % 2 ? charging::ChargeWindow::OutPatient : charging::ChargeWindow::InPatient;
        charging::ChargeSaveInput in = chargetest::request(
            window, {chargetest::line("PA", "PA001", "1", "1450.00"), chargetest::line("PH", "10001", "1", "32.00")});
        if (ownPatients)
            chargeOwnPatient(in, id);
        heldFrom = -1;
        holding = false;
        const qint64 began = clock.nsecsElapsed();
        const charging::ChargeSaveResult r = charging::SaveCharges(chargetest::saveGate(in), *c, *drug, in);
        const qint64 ended = clock.nsecsElapsed();
        if (!r.ChargesSaved) {
            ++failed;
            QTextStream(stderr) << "workstation " << id << ": " << r.message.text << ' ' << r.message.details << '\n';
            continue;
        }
        saveTimes << (ended - began) / 1e6;
        if (holding)
            holdTimes << (ended - (heldFrom >= 0 ? heldFrom : ended)) / 1e6;
        out << r.ChargeSlipNumber << ' ' << r.RequestNumbers.join(u' ') << '\n';
    }
    out << "times " << median(saveTimes) << ' ' << median(holdTimes) << '\n';
    out << "failed " << failed << '\n';
    return 0;
}

struct Round {
    QString engine;
    QString patients;
    int workstations = 0;
    int saves = 0;
    int failed = 0;
    int duplicateSlips = 0;
    int duplicateRequests = 0;
    bool readBack = false; // the database holds exactly what was saved
    double perSecond = 0;
    double saveMs = 0; // the workstations' medians, averaged
    double heldMs = 0;
};

// A fresh hospital with the charge tests' masters: a folder, or a new database on the server.
QString freshHospital(const Options& o, const QString& engine, const QString& patients, int n, QTemporaryDir& dir) {
    QString location;
    if (engine == u"SQLite") {
        location = dir.filePath(QStringLiteral("ws_%1_%2").arg(patients).arg(n));
    } else {
        const QString name = QStringLiteral("pulmo_workstations_%1_%2_%3")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(patients)
                                 .arg(n);
        location = freshServerDatabase(o.server, name);
    }
    auto c = hospitaldb::openHospital(location, hospitaldb::NewHospital::Empty);
    chargetest::addMasters(*c);
    chargetest::addSavingUser(*c);
    if (patients == u"each")
        addPatients(*c, n);
    return location;
}

// What every save adds to: charge slips, request rows, bill slips, stock-card rows, and the two counters.
QList<int> readBack(const QString& location) {
    auto c = hospitaldb::openHospital(location, hospitaldb::NewHospital::Empty);
    QList<int> n;
    for (const char* sql : {"SELECT COUNT(DISTINCT RefNum) FROM CLINICAL_AREA..tbPulmoMaster",
                            "SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster",
                            "SELECT COUNT(DISTINCT RefNum) FROM BILLING..tbBillTransaction",
                            "SELECT COUNT(*) FROM INVENTORY..tbStockCard",
                            "SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoCounter",
                            "SELECT RequestNum FROM CLINICAL_AREA..tbPulmoCounter"})
        n << c->scalar(QString::fromLatin1(sql)).toInt();
    return n;
}

Round measure(const Options& o, const QString& engine, const QString& patients, int n, QTemporaryDir& dir) {
    Round r;
    r.engine = engine;
    r.patients = patients;
    r.workstations = n;
    const QString location = freshHospital(o, engine, patients, n, dir);
    const QList<int> before = readBack(location);
    const qint64 start = QDateTime::currentMSecsSinceEpoch() + 1500 + 150 * n;
    QList<QProcess*> processes;
    for (int id = 0; id < n; ++id) {
        auto* p = new QProcess;
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--workstation=%1").arg(id), QStringLiteral("--location=") + location,
                  QStringLiteral("--patients=") + patients,
                  QStringLiteral("--start=%1").arg(start), QStringLiteral("--seconds=%1").arg(o.seconds)});
        processes << p;
    }
    QStringList slips;
    QStringList requests;
    for (QProcess* p : processes) {
        p->waitForFinished(-1);
        const QString err = QString::fromLocal8Bit(p->readAllStandardError()).trimmed();
        if (!err.isEmpty())
            QTextStream(stderr) << err.left(2000) << '\n';
        for (const QString& line : QString::fromLocal8Bit(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList parts = line.split(u' ');
            if (parts.first() == u"failed") {
                r.failed += parts.value(1).toInt();
                continue;
            }
            if (parts.first() == u"times") {
                r.saveMs += parts.value(1).toDouble() / n;
                r.heldMs += parts.value(2).toDouble() / n;
                continue;
            }
            slips << parts.first();
            requests << parts.mid(1);
        }
        delete p;
    }
    r.saves = int(slips.size());
    r.duplicateSlips = r.saves - int(QSet<QString>(slips.begin(), slips.end()).size());
    r.duplicateRequests = int(requests.size()) - int(QSet<QString>(requests.begin(), requests.end()).size());
    r.perSecond = double(r.saves) / o.seconds;
    const QList<int> after = readBack(location);
    const QList<int> perSave{1, 2, 1, 1, 1, 2};
    r.readBack = true;
    for (int i = 0; i < perSave.size(); ++i)
        r.readBack = r.readBack && after[i] - before[i] == perSave[i] * r.saves;
    return r;
}

// How the server waits for its disk: a server as a hospital runs it waits at every COMMIT (fsync and
// synchronous_commit on, its defaults); a throwaway test server waits for nothing, which hides the time a
// save's COMMIT holds its rows while its log is written.
QString serverDurability(const QString& server) {
    auto c = db::Connection::openPostgres(server);
    const QString fsync = c->scalar(QStringLiteral("SELECT current_setting('fsync')")).toString();
    const QString commit = c->scalar(QStringLiteral("SELECT current_setting('synchronous_commit')")).toString();
    const bool durable = fsync == u"on" && commit != u"off";
    return QStringLiteral("fsync %1, synchronous_commit %2 (%3)")
        .arg(fsync, commit,
             durable ? QStringLiteral("durable, as a hospital runs it")
                     : QStringLiteral("NOT durable: a throwaway server's settings"));
}

QString table(const QList<Round>& rounds, const Options& o) {
    QString t;
    QTextStream s(&t);
    s << "| engine | patients | workstations | saves in " << o.seconds
      << " s | saves per second | per workstation | against one | save ms | held ms | failed saves | numbers given "
         "twice | read back |\n";
    s << "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|\n";
    for (const Round& r : rounds) {
        double one = 0;
        for (const Round& x : rounds)
            if (x.engine == r.engine && x.patients == r.patients && x.workstations == 1)
                one = x.perSecond;
        s << "| " << r.engine << " | " << (r.patients == u"each" ? "one each" : "the same") << " | "
          << r.workstations << " | " << r.saves << " | "
          << QString::number(r.perSecond, 'f', 1) << " | " << QString::number(r.perSecond / r.workstations, 'f', 1)
          << " | " << (one > 0 ? QString::number(r.perSecond / one, 'f', 2) + QStringLiteral("×") : QStringLiteral("–"))
          << " | " << QString::number(r.saveMs, 'f', 2) << " | " << QString::number(r.heldMs, 'f', 2) << " | "
          << r.failed << " | " << r.duplicateSlips + r.duplicateRequests << " | "
          << (r.readBack ? "exact" : "MISMATCH") << " |\n";
    }
    return t;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Options o;
    o.server = qEnvironmentVariable("PULMO_BENCH_POSTGRES");
    int id = -1;
    bool ownPatients = false;
    QString location;
    qint64 start = 0;
    for (const QString& a : app.arguments().mid(1)) {
        const QString value = a.section(u'=', 1);
        if (a.startsWith(QStringLiteral("--seconds=")))
            o.seconds = value.toInt();
        else if (a.startsWith(QStringLiteral("--workstations="))) {
            o.workstations.clear();
            for (const QString& n : value.split(u','))
                o.workstations << n.toInt();
        } else if (a.startsWith(QStringLiteral("--patients="))) {
            o.patients = value.split(u',');
            ownPatients = value == u"each";
        } else if (a.startsWith(QStringLiteral("--server=")))
            o.server = value;
        else if (a.startsWith(QStringLiteral("--engines=")))
            o.engines = value.toLower().split(u',');
        else if (a.startsWith(QStringLiteral("--table=")))
            o.table = value;
        else if (a.startsWith(QStringLiteral("--workstation=")))
            id = value.toInt();
        else if (a.startsWith(QStringLiteral("--location=")))
            location = value;
        else if (a.startsWith(QStringLiteral("--start=")))
            start = value.toLongLong();
        else {
            QTextStream(stderr) << "pulmo_workstations: unknown argument " << a << '\n';
            return 2;
        }
    }
    try {
        if (id >= 0)
            return workstation(location, id, ownPatients, start, o.seconds);
        hospitaldb::ensureRegistered();
        QString durability;
        QTemporaryDir dir;
        QList<Round> rounds;
        QStringList engines;
        if (o.engines.contains(u"sqlite"))
            engines << QStringLiteral("SQLite");
        if (!o.server.isEmpty() && o.engines.contains(u"postgresql")) {
            engines << QStringLiteral("PostgreSQL");
            durability = serverDurability(o.server);
        }
        for (const QString& engine : engines) {
            for (const QString& patients : o.patients) {
                for (int n : o.workstations) {
                    rounds << measure(o, engine, patients, n, dir);
                    const Round& r = rounds.last();
                    QTextStream(stderr) << engine << ' ' << patients << ' ' << n << ": " << r.saves << " saves, "
                                        << QString::number(r.perSecond, 'f', 1) << "/s, " << r.failed
                                        << " failed\n";
                }
            }
        }
        const QString t = (durability.isEmpty() ? QString() : QStringLiteral("PostgreSQL: %1\n\n").arg(durability)) +
                          table(rounds, o);
        QTextStream(stdout) << t;
        if (!o.table.isEmpty()) {
            QFile f(o.table);
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                f.write(t.toUtf8());
        }
        // A round whose saves failed, gave a number twice or left the database other than saved is no
        // measure of anything: the run says so by its exit status too.
        for (const Round& r : rounds)
            if (r.saves == 0 || r.failed > 0 || r.duplicateSlips + r.duplicateRequests > 0 || !r.readBack)
                return 3;
        return 0;
    } catch (const std::exception& e) {
        QTextStream(stderr) << "pulmo_workstations: " << e.what() << '\n';
        return 1;
    }
}
