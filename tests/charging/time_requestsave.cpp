// Not a test: times the request window's Save of twenty lines on a hospital database folder (the demo one,
// or one made by `pulmo-db generate`), so a large hospital can be compared with the demo. Each round opens
// the window for admission 250101, puts twenty lines of every kind in its grid and presses Save.
// Usage: time_requestsave <database folder> [rounds]
#include "common/sessionstate.h"
#include "hospitaldb/hospitaldb.h"
#include "requestsupport.h"
#include "support/session.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>

namespace {

charging::ChargeLine line(const char* dept, const char* code, const char* quantity, double price) {
    charging::ChargeLine l;
    l.RateLock = QStringLiteral("Y");
    l.Dept = QString::fromLatin1(dept);
    l.Code = QString::fromLatin1(code);
    l.Description = l.Code;
    l.Type = QStringLiteral("ROUTINE");
    l.Quantity = QString::fromLatin1(quantity);
    l.Price = QString::number(price, 'f', 2);
    l.Amount = QString::number(price * l.Quantity.toDouble(), 'f', 2);
    l.BasePrice = l.Price;
    return l;
}

// Exams, doctors' fees, oxygen, equipment, medicines and supplies of the demo masters.
QList<charging::ChargeLine> twentyLines() {
    return {line("PA", "PA001", "1", 1450), line("PA", "PA002", "1", 1950), line("PA", "PA003", "1", 2200),
            line("PA", "PA004", "2", 350),  line("PA", "PA005", "3", 280),  line("PA", "PA006", "1", 450),
            line("PA", "PA008", "1", 4800), line("PA", "PA009", "1", 3200), line("PA", "PA011", "2", 600),
            line("MD", "D101", "1", 500),   line("MD", "D102", "1", 750),   line("OX", "OX001", "4", 85),
            line("OX", "OX002", "2", 110),  line("EQ", "EQ001", "1", 150),  line("PH", "10001", "3", 32),
            line("PH", "10002", "1", 45),   line("PH", "10003", "2", 120),  line("CS", "20001", "1", 95),
            line("CS", "20002", "5", 12),   line("CS", "20004", "2", 25)};
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        qWarning("usage: time_requestsave <database folder> [rounds]");
        return 2;
    }
    const int rounds = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 5;
    qputenv("PULMO_DATABASE", QByteArray(argv[1]));
    hospitaldb::ensureRegistered();
    testsupport::logIn(QStringLiteral("1001"));
    SessionState& s = session();
    s.DrugObj->InitConnect(s.SharedConnection);
    s.DrugList = std::make_shared<Brevanok::clsListdrugs>();
    s.DrugList->InitConnection(s.SharedConnection);
    forms::test::ScriptedResponder answers;
    QList<qint64> times;
    for (int round = 0; round < rounds; ++round) {
        frmRequest& w = frmRequest::instance();
        w.open(requesttest::ordinary(QStringLiteral("250101")), openers::Showing::Modeless);
        const QList<charging::ChargeLine> lines = twentyLines();
        w.Initialize_TableInput(int(lines.size()) + 2);
        for (int i = 0; i < lines.size(); ++i)
            w.grid()->setLine(i + 1, lines[i]);
        answers.clear();
        QElapsedTimer timer;
        timer.start();
        w.cmdSave_Click();
        times << timer.elapsed();
        if (w.isVisible() || answers.texts().isEmpty() || !answers.texts().last().startsWith(u"Data Successfully"))
            qFatal("round %d was not saved: %s", round + 1, qPrintable(answers.texts().join(u" | ")));
    }
    std::sort(times.begin(), times.end());
    QStringList all;
    for (qint64 t : times)
        all << QString::number(t);
    qInfo("save of 20 lines: median %lld ms (all: %s ms)", times[times.size() / 2], qPrintable(all.join(u", ")));
    return 0;
}
