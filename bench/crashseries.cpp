// pulmo_crashseries: the workstations of scripts/crashseries.sh, which crashes their server again and again
// while they save, and the read-back after it. Three steps, each a run of its own:
//
//   pulmo_crashseries prepare --server=postgresql://... --name=DB --workstations=N --patients=same|each --out=DIR
//       A fresh hospital database DB on the server with the charge tests' masters, a clerk of each
//       workstation's own (2001, 2002, ...), and with "each" an admission and a visit of each workstation's
//       own. One save of each window is made as a reference: what one save writes in each table. Prints the
//       database's address.
//   pulmo_crashseries workstation --location=URL --id=I --patients=same|each --stop=FILE --out=FILE
//       Saves twenty-line charges through the program's own save, alternating the in-patient and out-patient
//       windows, until FILE is there. A save that is not told saved is saved again, as the clerk does with the
//       lines the window keeps, the save whose answer was lost handed to the next Save as the window hands it;
//       the connection opens itself again as the window's does. Writes every answer to its own file.
//   pulmo_crashseries check --location=URL --out=DIR
//       Reads back every table the saves write against what the workstations were told, prints the counts,
//       and exits 3 on any breach.
//
// The answers a workstation writes, one a line:
//   saved KIND WINDOW CLERK PATIENT SLIP REQUEST,REQUEST,...   told saved (KIND: saved, found-at-once, found-later)
//   told KIND                                                   a Save not told saved (not-kept, unknown, ...)
//   stuck PATIENT                                               a window that says "holds only" at every Save
//   unsettled PATIENT                                           a save still not told two minutes after the end

#include "charging/chargefixture.h"
#include "hospitaldb/demodata.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/db/dberror.h"
#include "workstationpatients.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <QThread>

#include <algorithm>

namespace {

using namespace benchpatients;

// The tables the saves write, with the column that names a row's charge slip where it has one.
struct Written {
    const char* table;
    const char* slipColumn;
};
const Written kWritten[] = {
    {"CLINICAL_AREA..tbPulmoMaster", "RefNum"},         {"CLINICAL_AREA..tbPulmoLogBook", "RefNum"},
    {"BILLING..tbBillTransaction", "RefNum"},           {"INVENTORY..tbStockCard", "RefNum"},
    {"STATION..tbNurseLogBook", "referencenum"},        {"STATION..tbNurseCommunicationFile", "referencenum"},
    {"CLINICAL_AREA..tbPulmoUserLogs", nullptr},        {"BUILD_FILE..tbLogUserUpdate", nullptr},
    {"CLINICAL_AREA..tbPulmoSaveMark WHERE Kept = 1", "RefNum"},
};

QString windowName(charging::ChargeWindow w) {
    return w == charging::ChargeWindow::InPatient ? QStringLiteral("I") : QStringLiteral("O");
}

QString clerkOf(int id) {
    return QString::number(2001 + id);
}

// The input of workstation `id`'s request number `n`: twenty lines, the window alternating.
charging::ChargeSaveInput requestOf(int id, int n, bool ownPatients) {
    const auto window = (n + id) % 2 ? charging::ChargeWindow::OutPatient : charging::ChargeWindow::InPatient;
    charging::ChargeSaveInput in = chargetest::request(window, chargetest::twentyLines(window));
    if (ownPatients)
        chargeOwnPatient(in, id);
    in.User = in.EmployeeCode = id < 0 ? QStringLiteral("1001") : clerkOf(id);
    return in;
}

// What a Save was told, by the words of its message.
QString kindOf(const charging::ChargeSaveResult& r) {
    const QString& t = r.message.text;
    if (r.ChargesSaved)
        return t.contains(QStringLiteral("asked again, holds every line")) ? QStringLiteral("found-at-once")
               : t.contains(QStringLiteral("had been saved when the connection")) ? QStringLiteral("found-later")
                                                                                  : QStringLiteral("saved");
    if (t.contains(QStringLiteral("holds only")))
        return QStringLiteral("holds-only");
    if (t.contains(QStringLiteral("holds nothing of it")))
        return QStringLiteral("not-kept");
    if (t.contains(QStringLiteral("cannot be told")))
        return QStringLiteral("unknown");
    if (t.contains(QStringLiteral("was lost during the save")))
        return QStringLiteral("lost-mid-save");
    return QStringLiteral("other");
}

class Log {
public:
    explicit Log(const QString& path) : m_file(path) {
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            throw db::DbError(QStringLiteral("cannot write ") + path);
    }
    void line(const QString& text) {
        m_file.write(text.toUtf8() + '\n');
        m_file.flush();
    }

private:
    QFile m_file;
};

void logSaved(Log& log, const charging::ChargeSaveInput& in, const charging::ChargeSaveResult& r) {
    log.line(QStringList{QStringLiteral("saved"), kindOf(r), windowName(in.window), in.User, in.header.txtIdNum,
                         r.ChargeSlipNumber, r.RequestNumbers.join(u',')}
                 .join(u' '));
}

std::shared_ptr<db::Connection> openWhenUp(const QString& location) {
    for (int i = 0;; ++i) {
        try {
            return hospitaldb::openHospital(location, hospitaldb::NewHospital::Empty);
        } catch (const db::DbError&) {
            if (i >= 600)
                throw;
            QThread::msleep(200);
        }
    }
}

int workstation(const QString& location, int id, bool ownPatients, const QString& stop, const QString& out) {
    Log log(out);
    auto c = openWhenUp(location);
    auto drug = chargetest::drugOn(*c);
    const auto stopped = [&] { return QFile::exists(stop); };
    for (int n = 0; !stopped(); ++n) {
        charging::ChargeSaveInput in = requestOf(id, n, ownPatients);
        int holdsOnly = 0;
        QElapsedTimer sinceStop;
        for (;;) {
            const charging::ChargeSaveResult r = charging::SaveCharges(chargetest::saveGate(in), *c, *drug, in);
            if (r.ChargesSaved) {
                logSaved(log, in, r);
                break;
            }
            const QString kind = kindOf(r);
            log.line(QStringLiteral("told ") + kind +
                     (kind == u"other" ? u' ' + QString(r.message.text + u' ' + r.message.details).simplified().left(300)
                                       : QString()));
            // The window keeps its lines and the save whose outcome it does not know; the clerk presses
            // Save again.
            in.unconfirmed = r.unconfirmed;
            if (kind == u"holds-only" && ++holdsOnly >= 5) {
                log.line(QStringLiteral("stuck ") + in.header.txtIdNum);
                break;
            }
            if (stopped()) {
                if (!in.unconfirmed)
                    break; // nothing of this request is pending: the clerk goes home
                if (!sinceStop.isValid())
                    sinceStop.start();
                if (sinceStop.elapsed() > 120000) {
                    log.line(QStringLiteral("unsettled ") + in.header.txtIdNum);
                    break;
                }
            }
            QThread::msleep(100);
        }
    }
    return 0;
}

QString counted(const Written& w) {
    return QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(w.table);
}

QList<int> totals(db::Connection& c) {
    QList<int> n;
    for (const Written& w : kWritten)
        n << c.scalar(counted(w)).toInt();
    return n;
}

QString joined(const QList<int>& n) {
    QStringList t;
    for (int v : n)
        t << QString::number(v);
    return t.join(u' ');
}

QList<int> parsed(const QString& text) {
    QList<int> n;
    for (const QString& v : text.split(u' ', Qt::SkipEmptyParts))
        n << v.toInt();
    return n;
}

// The stock on hand by item.
QMap<QString, double> stock(db::Connection& c) {
    QMap<QString, double> s;
    const db::Recordset rs = c.open(QStringLiteral("SELECT ItemID, SUM(OnHand) FROM INVENTORY..tbinvent GROUP BY ItemID"));
    for (const QVariantList& r : rs.rows())
        s.insert(r.value(0).toString().trimmed(), r.value(1).toDouble());
    return s;
}

int prepare(const QString& server, const QString& name, int workstations, bool ownPatients, const QString& dir) {
    const QString location = freshServerDatabase(server, name);
    auto c = hospitaldb::openHospital(location, hospitaldb::NewHospital::Empty);
    chargetest::addMasters(*c);
    chargetest::addSavingUser(*c);
    QStringList every;
    for (int right = 1; right <= 20; ++right)
        every << QString::number(right);
    for (int id = 0; id < workstations; ++id)
        hospitaldb::addUser(*c, clerkOf(id), QStringLiteral("CLERK"), QStringLiteral("WORKSTATION %1").arg(id + 1),
                            QString(), QStringLiteral("pulmo"), {QStringLiteral("PA")}, every);
    if (ownPatients)
        addPatients(*c, workstations);
    Log reference(QDir(dir).filePath(QStringLiteral("reference")));
    Log saves(QDir(dir).filePath(QStringLiteral("reference.log")));
    QStringList stockBefore;
    for (auto [item, onHand] : stock(*c).asKeyValueRange())
        stockBefore << item + u'=' + QString::number(onHand, 'f', 4);
    reference.line(QStringLiteral("stock ") + stockBefore.join(u' '));
    reference.line(QStringLiteral("before ") + joined(totals(*c)));
    auto drug = chargetest::drugOn(*c);
    for (int n = 0; n < 2; ++n) {
        const charging::ChargeSaveInput in = requestOf(-1, n, false);
        const QList<int> before = totals(*c);
        const charging::ChargeSaveResult r = charging::SaveCharges(chargetest::saveGate(in), *c, *drug, in);
        if (!r.ChargesSaved)
            throw db::DbError(QStringLiteral("the reference save failed: ") + r.message.text + u' ' + r.message.details);
        QList<int> delta = totals(*c);
        for (int i = 0; i < delta.size(); ++i)
            delta[i] -= before[i];
        reference.line(QStringLiteral("delta ") + windowName(in.window) + u' ' + joined(delta));
        logSaved(saves, in, r);
    }
    QTextStream(stdout) << location << '\n';
    return 0;
}

struct Told {
    QString kind;
    QString window;
    QString clerk;
    QString patient;
    QString slip;
    QStringList requests;
};

// The digits of a charge slip ("C1257PA": 1257), or -1.
qint64 slipNumber(const QString& slip) {
    static const QRegularExpression digits(QStringLiteral("(\\d+)"));
    const auto m = digits.match(slip);
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

// Whether `numbers` are each given once and follow each other without a gap, and the counter's next is the one
// after the last.
bool withoutGaps(QList<qint64> numbers, qint64 counter, QString& seen) {
    std::sort(numbers.begin(), numbers.end());
    const qsizetype given = numbers.size();
    const qsizetype distinct = QSet<qint64>(numbers.begin(), numbers.end()).size();
    const qint64 first = numbers.isEmpty() ? 0 : numbers.first();
    const qint64 last = numbers.isEmpty() ? 0 : numbers.last();
    seen = QStringLiteral("%1 given, %2 distinct, %3 to %4, counter %5").arg(given).arg(distinct).arg(first).arg(last).arg(counter);
    return given == distinct && last - first + 1 == given && counter == last + 1;
}

int check(const QString& location, const QString& dir) {
    auto c = hospitaldb::openHospital(location, hospitaldb::NewHospital::Empty);
    QTextStream out(stdout);
    // What the workstations were told.
    QList<Told> told;
    QMap<QString, int> answers;
    int stuck = 0;
    int unsettled = 0;
    QStringList others;
    QStringList idle; // workstations never told a save saved
    for (const QFileInfo& f : QDir(dir).entryInfoList({QStringLiteral("ws*.log")}, QDir::Files, QDir::Name)) {
        QFile file(f.filePath());
        file.open(QIODevice::ReadOnly | QIODevice::Text);
        const QByteArray answers = file.readAll();
        if (!answers.startsWith("saved ") && !answers.contains("\nsaved "))
            idle << f.baseName();
    }
    for (const QFileInfo& f : QDir(dir).entryInfoList({QStringLiteral("*.log")}, QDir::Files, QDir::Name)) {
        QFile file(f.filePath());
        file.open(QIODevice::ReadOnly | QIODevice::Text);
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList p = line.split(u' ');
            if (p[0] == u"saved" && p.size() >= 7) {
                told.append({p[1], p[2], p[3], p[4], p[5], p[6].split(u',')});
                ++answers[QStringLiteral("saved: ") + p[1]];
            } else if (p[0] == u"told") {
                ++answers[QStringLiteral("not saved: ") + p.value(1)];
                if (p.value(1) == u"other" && others.size() < 5)
                    others << line;
            } else if (p[0] == u"stuck") {
                ++stuck;
            } else if (p[0] == u"unsettled") {
                ++unsettled;
            }
        }
    }
    QFile refFile(QDir(dir).filePath(QStringLiteral("reference")));
    refFile.open(QIODevice::ReadOnly | QIODevice::Text);
    QHash<QString, QList<int>> delta; // by window
    QList<int> before;
    QMap<QString, double> stockBefore;
    for (const QString& line : QString::fromUtf8(refFile.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const QString head = line.section(u' ', 0, 0);
        if (head == u"before")
            before = parsed(line.section(u' ', 1));
        else if (head == u"delta")
            delta.insert(line.section(u' ', 1, 1), parsed(line.section(u' ', 2)));
        else if (head == u"stock")
            for (const QString& item : line.section(u' ', 1).split(u' ', Qt::SkipEmptyParts))
                stockBefore.insert(item.section(u'=', 0, 0), item.section(u'=', 1).toDouble());
    }
    const qsizetype tables = std::size(kWritten);
    if (before.size() != tables || delta.size() != 2)
        throw db::DbError(QStringLiteral("the reference file of ") + dir + QStringLiteral(" is incomplete"));

    // Every save told saved: there whole, once, under the slip it was told, as its clerk saved it for its patient.
    int whole = 0, missing = 0, partial = 0, underAnother = 0, tableMismatch = 0;
    QStringList breaches;
    QHash<QString, int> slipsTold;
    for (const Told& t : told)
        ++slipsTold[t.slip];
    int toldTwice = 0;
    for (auto [slip, n] : slipsTold.asKeyValueRange())
        if (n > 1)
            toldTwice += n - 1;
    for (const Told& t : told) {
        const charging::ChargeWindow window =
            t.window == u"I" ? charging::ChargeWindow::InPatient : charging::ChargeWindow::OutPatient;
        QStringList codes;
        for (const charging::ChargeLine& l : chargetest::twentyLines(window))
            codes << l.Code;
        const db::Recordset rows = c->open(QStringLiteral("SELECT RequestNum, IDNum, ItemID, UserID FROM "
                                                          "CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ? ORDER BY RequestNum"),
                                           {t.slip});
        QStringList requests, patients, items, clerks;
        for (const QVariantList& r : rows.rows()) {
            requests << r.value(0).toString().trimmed();
            patients << r.value(1).toString().trimmed();
            items << r.value(2).toString().trimmed();
            clerks << r.value(3).toString().trimmed();
        }
        const bool another = std::any_of(patients.begin(), patients.end(), [&](const QString& p) { return p != t.patient; }) ||
                             std::any_of(clerks.begin(), clerks.end(), [&](const QString& u) { return u != t.clerk; });
        bool ok = false;
        if (rows.rows().isEmpty())
            ++missing;
        else if (another)
            ++underAnother;
        else if (items != codes || requests != t.requests)
            ++partial;
        else
            ok = true;
        // Every table keyed by the slip holds what one save of the window writes there.
        const QList<int>& d = delta[t.window];
        for (int i = 0; ok && i < tables; ++i) {
            if (!kWritten[i].slipColumn)
                continue;
            const QString table = QString::fromLatin1(kWritten[i].table);
            const int n = c->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 %2 %3 = ?")
                                        .arg(table, table.contains(u"WHERE") ? QStringLiteral("AND") : QStringLiteral("WHERE"),
                                             QString::fromLatin1(kWritten[i].slipColumn)),
                                    {t.slip})
                              .toInt();
            if (n != d[i]) {
                ok = false;
                ++tableMismatch;
                if (breaches.size() < 10)
                    breaches << QStringLiteral("%1: %2 rows in %3 for %4").arg(t.slip).arg(n).arg(table).arg(d[i]);
            }
        }
        if (ok)
            ++whole;
        else if (breaches.size() < 10)
            breaches << QStringLiteral("%1 told to clerk %2 for %3: %4 rows, patients %5, clerks %6")
                            .arg(t.slip, t.clerk, t.patient)
                            .arg(rows.rows().size())
                            .arg(QStringList(QSet<QString>(patients.begin(), patients.end()).values()).join(u','),
                                 QStringList(QSet<QString>(clerks.begin(), clerks.end()).values()).join(u','));
    }
    // Nothing kept that nobody was told saved: every table holds what the saves told saved wrote, no more.
    QList<int> expected = before;
    for (const Told& t : told)
        for (int i = 0; i < tables; ++i)
            expected[i] += delta[t.window][i];
    const QList<int> now = totals(*c);
    int tablesOff = 0;
    for (int i = 0; i < tables; ++i) {
        if (now[i] != expected[i]) {
            ++tablesOff;
            breaches << QStringLiteral("%1 holds %2 rows, the saves told saved wrote %3")
                            .arg(QString::fromLatin1(kWritten[i].table))
                            .arg(now[i])
                            .arg(expected[i]);
        }
    }
    QSet<QString> keptSlips;
    const db::Recordset kept = c->open(QStringLiteral("SELECT DISTINCT RefNum FROM CLINICAL_AREA..tbPulmoMaster"));
    for (const QVariantList& r : kept.rows())
        keptSlips.insert(r.value(0).toString().trimmed());
    int keptUntold = 0;
    for (const QString& s : keptSlips)
        keptUntold += slipsTold.contains(s) ? 0 : 1;
    // The stock lowered by exactly what the stock cards hold.
    QMap<QString, double> issued;
    const db::Recordset cards =
        c->open(QStringLiteral("SELECT ItemID, SUM(Quantity) FROM INVENTORY..tbStockCard GROUP BY ItemID"));
    for (const QVariantList& r : cards.rows())
        issued.insert(r.value(0).toString().trimmed(), r.value(1).toDouble());
    int stockOff = 0;
    for (auto [item, onHand] : stock(*c).asKeyValueRange()) {
        if (std::abs(stockBefore.value(item) - issued.value(item) - onHand) > 1e-6) {
            ++stockOff;
            breaches << QStringLiteral("item %1: %2 on hand, %3 before less %4 issued")
                            .arg(item)
                            .arg(onHand)
                            .arg(stockBefore.value(item))
                            .arg(issued.value(item));
        }
    }
    // The numbers: every slip and request number given once, one after the other, the counters on after them.
    QList<qint64> slips;
    for (const QString& s : keptSlips)
        slips << slipNumber(s);
    QList<qint64> requests;
    const db::Recordset numbered = c->open(QStringLiteral("SELECT RequestNum FROM CLINICAL_AREA..tbPulmoMaster"));
    for (const QVariantList& r : numbered.rows())
        requests << r.value(0).toLongLong();
    const db::Recordset counter =
        c->open(QStringLiteral("SELECT ChargeSlip, RequestNum FROM CLINICAL_AREA..tbPulmoCounter"));
    QString slipsSeen, requestsSeen;
    const bool slipsOk = withoutGaps(slips, counter.rows().value(0).value(0).toLongLong(), slipsSeen);
    const bool requestsOk = withoutGaps(requests, counter.rows().value(0).value(1).toLongLong(), requestsSeen);

    out << "answers:";
    for (auto [kind, n] : answers.asKeyValueRange())
        out << ' ' << kind << ' ' << n << ';';
    out << '\n';
    out << "told saved: " << told.size() << " (" << slipsTold.size() << " slips told); present whole and once: " << whole
        << "; missing: " << missing << "; partial: " << partial << "; told saved under another's slip: " << underAnother
        << "; a slip told to two saves: " << toldTwice << "; rows of a slip other than one save writes: "
        << tableMismatch << '\n';
    out << "kept without being told saved: " << keptUntold << " slips; tables off their saves' rows: " << tablesOff
        << "; stock items off their stock cards: " << stockOff << '\n';
    out << "charge slips: " << slipsSeen << (slipsOk ? " (no gap, no repeat)" : " (GAP OR REPEAT)") << '\n';
    out << "request numbers: " << requestsSeen << (requestsOk ? " (no gap, no repeat)" : " (GAP OR REPEAT)") << '\n';
    out << "windows stuck saying \"holds only\": " << stuck << "; saves never told: " << unsettled
        << "; workstations that never saved: " << idle.size() << (idle.isEmpty() ? QString() : u' ' + idle.join(u',')) << '\n';
    for (const QString& b : breaches)
        out << "  breach: " << b << '\n';
    for (const QString& o : others)
        out << "  other answer: " << o << '\n';
    const bool breached = whole != told.size() || toldTwice || keptUntold || tablesOff || stockOff || !slipsOk ||
                          !requestsOk || stuck || unsettled || !idle.isEmpty();
    out << (breached ? "BREACHED" : "held") << '\n';
    return breached ? 3 : 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QHash<QString, QString> o;
    for (const QString& a : args.mid(1))
        o.insert(a.section(u'=', 0, 0), a.section(u'=', 1));
    const QString step = args.value(0);
    try {
        hospitaldb::ensureRegistered();
        if (step == u"prepare")
            return prepare(o.value(QStringLiteral("--server")), o.value(QStringLiteral("--name")),
                           o.value(QStringLiteral("--workstations")).toInt(),
                           o.value(QStringLiteral("--patients")) == u"each", o.value(QStringLiteral("--out")));
        if (step == u"workstation")
            return workstation(o.value(QStringLiteral("--location")), o.value(QStringLiteral("--id")).toInt(),
                               o.value(QStringLiteral("--patients")) == u"each", o.value(QStringLiteral("--stop")),
                               o.value(QStringLiteral("--out")));
        if (step == u"check")
            return check(o.value(QStringLiteral("--location")), o.value(QStringLiteral("--out")));
        QTextStream(stderr) << "pulmo_crashseries: prepare, workstation or check (see the file's head)\n";
        return 2;
    } catch (const std::exception& e) {
        QTextStream(stderr) << "pulmo_crashseries " << step << ": " << e.what() << '\n';
        return 1;
    }
}
