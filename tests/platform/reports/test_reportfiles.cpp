#include "platform/db/dberror.h"
#include "platform/forms/clock.h"
#include "platform/reports/modmain.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "platform/reports/xlsxexport.h"
#include "reportfixture.h"
#include "scriptnames.h"
#include "support/expectedtext.h"
#include "support/printedfields.h"
#include "workbookreader.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QProcess>
#include <QProgressDialog>
#include <QRawFont>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <algorithm>

namespace {

// A text with the letters no font of the machine has left out: those print as the missing-glyph box.
QString drawnLetters(const QString& text) {
    static QList<QRawFont> fonts;
    if (fonts.isEmpty()) {
        for (const QString& family : QFontDatabase::families())
            fonts << QRawFont::fromFont(QFont(family));
    }
    QString out;
    for (const char32_t c : text.toUcs4()) {
        if (c == u' ' ||
            std::any_of(fonts.cbegin(), fonts.cend(), [c](const QRawFont& f) { return f.supportsCharacter(c); }))
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}

// A text's codes, for a failure's message.
QString codes(const QString& text) {
    QStringList out;
    for (const char32_t c : text.toUcs4()) {
        if (c > 0x7f)
            out << QString::number(uint(c), 16).toUpper();
    }
    return out.join(u' ');
}

} // namespace

// Each report of the Reports folder, opened as its window opens it and rendered headless from the small
// fixture, compared with the text a section head would read on paper.
class TestReportFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { qputenv("PULMO_REPORTS", PULMO_SOURCE_REPORTS); }

    void rendersAsExpected_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QString>("expected");
        QTest::newRow("charge slip") << "ChargeSlipNew.rpt"
                                     << QVariantList{"DEMO GENERAL HOSPITAL",
                                                     "100 Main Road, Demo City",
                                                     "MARIA CLARA SANTOS",
                                                     "C000101PA",
                                                     "100231",
                                                     "PA",
                                                     "ORIGINAL COPY",
                                                     "JOB1"}
                                     << "chargeslip.txt";
        QTest::newRow("census by station")
            << "CensusByStation.RPT" << QVariantList{"03/05/2026"} << "censusbystation.txt";
        QTest::newRow("grand census") << "GrandCensus.RPT" << QVariantList{"03/05/2026"} << "grandcensus.txt";
        QTest::newRow("statistical") << "PulmoStatisticalReport.RPT"
                                     << QVariantList{"03/01/2026", "03/31/2026", "DEMO GENERAL HOSPITAL"}
                                     << "statistical.txt";
        QTest::newRow("statistical, nothing charged")
            << "PulmoStatisticalReport.RPT" << QVariantList{"02/01/2026", "02/28/2026", "DEMO GENERAL HOSPITAL"}
            << "statistical_empty.txt";
        QTest::newRow("monthly, all patients")
            << "PulmoMonthlyReport.RPT"
            << QVariantList{"03/01/2026", "03/31/2026", "3", "DEMO GENERAL HOSPITAL", "100 Main Road, Demo City"}
            << "monthly_all.txt";
        QTest::newRow("monthly, in-patients")
            << "PulmoMonthlyReport.RPT"
            << QVariantList{"03/01/2026", "03/31/2026", "0", "DEMO GENERAL HOSPITAL", "100 Main Road, Demo City"}
            << "monthly_inpatients.txt";
        QTest::newRow("monthly per exam")
            << "PulmoMonthlyReport_PerExam.RPT"
            << QVariantList{"03/01/2026", "03/31/2026", "3", "PF001", "100 Main Road, Demo City"}
            << "monthly_perexam.txt";
        // The menu bar's reports, with the values their launchers hand over.
        const QString h = QStringLiteral("DEMO GENERAL HOSPITAL"), a = QStringLiteral("100 Main Road, Demo City");
        QTest::newRow("procedures statistical")
            << "StatisticalReport.rpt" << QVariantList{"03/01/2026", "03/31/2026", h, a, "DELA CRUZ, MARIA"}
            << "procedures_statistical.txt";
        QTest::newRow("pulmonary monthly")
            << "PulmoMonthly.rpt" << QVariantList{"03/01/2026", "03/31/2026", "PA", a, h, "DEMO"}
            << "pulmomonthly.txt";
        QTest::newRow("doctor contribution")
            << "DoctorsContribution.rpt" << QVariantList{h, a, "Pulmonary Department", "03/01/2026", "03/31/2026"}
            << "doctorcontribution.txt";
        QTest::newRow("commission") << "CommissionReport.rpt" << QVariantList{"03/01/2026", "03/31/2026", a, h}
                                    << "commission.txt";
        QTest::newRow("daily income, cash patients")
            << "PulmoDailyIncomeReport.RPT" << QVariantList{"B", "03/05/2026", "03/05/2026", "DELA CRUZ, MARIA"}
            << "dailyincome_cash.txt";
        // Nothing was charged on the 6th, the day the clock reads.
        QTest::newRow("daily income, charge patients of today")
            << "PulmoDailyIncomeReport.RPT" << QVariantList{"A"} << "dailyincome_charge.txt";
    }

    void rendersAsExpected() {
        QFETCH(QString, file);
        QFETCH(QVariantList, params);
        QFETCH(QString, expected);
        ReportFixture fx;
        ClockPin pin(QDateTime(QDate(2026, 3, 6), QTime(10, 30, 15)));
        if (file.contains(QStringLiteral("Census")))
            fx.refreshCensus(QDate(2026, 3, 5));
        // The windows build the path with the old separators and the file name in any case.
        modMain::OpenReport(reports::programFolder() + "\\Reports\\" + file.toLower(), "CLINICAL_AREA", params);
        QVERIFY(reports::CurrentReport());
        const QString actual = reports::renderText(*reports::CurrentReport());

        const QString difference = testsupport::differenceFromExpected(
            actual, QStringLiteral(REPORTS_TEST_DIR "/expected/") + expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // The charge slip shows the lines of its own print job only: another workstation printing at the same
    // moment writes its lines into the same work table under its own job.
    void chargeSlipShowsItsOwnPrintJob() {
        ReportFixture fx;
        fx.connection->execute("INSERT INTO CLINICAL_AREA..tbPulmoChargeSlip (ItemID, Description, Quantity, Amount, "
                               "UserID, Remarks, PrintJob) VALUES ('XX999', 'ANOTHER SLIP', 1, 99, 'U02', '', 'JOB2')");
        const QVariantList values{"H", "A", "U", "C1", "100231", "PA", "ORIGINAL COPY"};
        modMain::OpenReport(reports::reportPath("ChargeSlipNew.rpt"), "CLINICAL_AREA", values + QVariantList{"JOB1"});
        QCOMPARE(reports::CurrentReport()->rows().recordCount(), 3);
        QVERIFY(!reports::renderText(*reports::CurrentReport()).contains("XX999"));
        modMain::OpenReport(reports::reportPath("ChargeSlipNew.rpt"), "CLINICAL_AREA", values + QVariantList{"JOB2"});
        QCOMPARE(reports::CurrentReport()->rows().recordCount(), 1);
        QCOMPARE(reports::CurrentReport()->rows().at(0, 0).toString(), QStringLiteral("XX999"));
    }

    // A total of nothing reads "0.00" on every report: a money format must keep its whole digit, where
    // "##,###.00" would print ".00".
    void amountsKeepTheirWholeDigit() {
        const QStringList files = QDir(QStringLiteral(PULMO_SOURCE_REPORTS)).entryList(QDir::Files);
        QVERIFY(!files.isEmpty());
        for (const QString& file : files) {
            const reports::ReportDefinition d = reports::loadDefinition(QStringLiteral(PULMO_SOURCE_REPORTS "/") + file);
            QList<reports::Band> bands{d.reportHeader, d.pageHeader, d.detail, d.reportFooter, d.pageFooter};
            for (const reports::Group& g : d.groups)
                bands << g.header << g.footer;
            for (const reports::Band& band : bands) {
                for (const reports::Row& row : band) {
                    for (const reports::Item& item : row.items) {
                        QStringList formats{item.format};
                        for (const auto& p : reports::placeholders(item.text))
                            formats << p.second;
                        for (const QString& format : formats)
                            QVERIFY2(!reports::formatValue(0.0, format).startsWith(u'.'),
                                     qPrintable(file + QStringLiteral(": ") + format));
                    }
                }
            }
        }
    }

    // Column headings fit their columns and stand apart: two headings that touch read as one
    // ("Adm./VisitPatient").
    void headingsStandApart() {
        const QStringList files = QDir(QStringLiteral(PULMO_SOURCE_REPORTS)).entryList(QDir::Files);
        for (const QString& file : files) {
            const reports::ReportDefinition d = reports::loadDefinition(QStringLiteral(PULMO_SOURCE_REPORTS "/") + file);
            QList<reports::Band> bands{d.pageHeader};
            for (const reports::Group& g : d.groups)
                bands << g.header;
            for (const reports::Band& band : bands) {
                for (const reports::Row& row : band) {
                    QList<QPair<int, int>> spans; // the columns each heading covers, [from, to)
                    for (const reports::Item& item : row.items) {
                        if (item.kind != reports::ItemKind::Text || !reports::placeholders(item.text).isEmpty())
                            continue;
                        const int length = int(item.text.size());
                        QVERIFY2(length <= item.width, qPrintable(file + QStringLiteral(": ") + item.text));
                        const int from = item.align == reports::Align::Right    ? item.at + item.width - length
                                         : item.align == reports::Align::Center ? item.at + (item.width - length) / 2
                                                                                : item.at;
                        spans << qMakePair(from, from + length);
                    }
                    std::sort(spans.begin(), spans.end());
                    for (int i = 1; i < spans.size(); ++i)
                        QVERIFY2(spans[i].first > spans[i - 1].second,
                                 qPrintable(QStringLiteral("%1: headings at columns %2 and %3 touch")
                                                .arg(file)
                                                .arg(spans[i - 1].first)
                                                .arg(spans[i].first)));
                }
            }
        }
    }

    // The daily income report covers one calendar day: today by the server's clock where no period is
    // given, so prints made on consecutive days neither overlap nor leave a gap, and a line a second
    // before midnight counts for its own day. The heading names the day and the footer who printed it.
    void dailyIncomeCoversItsDay_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("printedBy");
        const QDate sixth(2026, 3, 6), seventh(2026, 3, 7);
        // On the 6th: 00:00:00 out-patient 200.00, 00:30 cash 50.00, 23:59:59 in-patient 300.00.
        QTest::newRow("charge patients, just after midnight")
            << QDateTime(sixth, QTime(0, 45)) << QVariantList{"A"} << "03/06/2026"
            << "500.00"
            << "SANTOS, MARIA";
        QTest::newRow("charge patients, late in the day")
            << QDateTime(sixth, QTime(23, 59, 59)) << QVariantList{"A"} << "03/06/2026"
            << "500.00"
            << "SANTOS, MARIA";
        QTest::newRow("charge patients, the next day")
            << QDateTime(seventh, QTime(0, 45)) << QVariantList{"A"} << "03/07/2026"
            << "7.00"
            << "SANTOS, MARIA";
        QTest::newRow("cash patients") << QDateTime(sixth, QTime(0, 45)) << QVariantList{"B"} << "03/06/2026"
                                       << "50.00"
                                       << "SANTOS, MARIA";
        // The 5th: 1,100.00 and 128.00 by day, 1,000.00 at 23:59:59.
        QTest::newRow("a day asked for") << QDateTime(sixth, QTime(0, 45))
                                         << QVariantList{"A", "03/05/2026", "03/05/2026", "DELA CRUZ, MARIA"}
                                         << "03/05/2026"
                                         << "2,228.00"
                                         << "DELA CRUZ, MARIA";
    }

    void dailyIncomeCoversItsDay() {
        QFETCH(QDateTime, now);
        QFETCH(QVariantList, params);
        QFETCH(QString, day);
        QFETCH(QString, total);
        QFETCH(QString, printedBy);
        ReportFixture fx;
        fx.connection->execute(
            "INSERT INTO CLINICAL_AREA..tbPulmoMaster (RequestNum, RefNum, HospNum, IDNum, ItemID, RevenueID, "
            "Quantity, "
            "Amount, PatientType, TransDate, RequestStatus) VALUES "
            "(2001, 'C000201PA', 'H0001', '100231', 'PF001', 'PA', 1, 1000, 'I', '2026-03-05 23:59:59', 'X'), "
            "(2002, 'C000202PA', 'H0003', '5501B', 'PF003', 'PA', 1, 200, 'O', '2026-03-06 00:00:00', 'X'), "
            "(2003, 'OR0000801', 'W0001', 'CASH', 'PF003', 'PA', 1, 50, 'W', '2026-03-06 00:30:00', 'X'), "
            "(2004, 'C000203PA', 'H0001', '100231', 'PF003', 'PA', 1, 300, 'I', '2026-03-06 23:59:59', 'X'), "
            "(2005, 'C000204PA', 'H0001', '100231', 'PF003', 'PA', 1, 7, 'I', '2026-03-07 00:00:01', 'X')");
        reports::setContext({fx.connection, QStringLiteral("DEMO GENERAL HOSPITAL"),
                             QStringLiteral("100 Main Road, Demo City"),
                             [] { return QStringLiteral("SANTOS, MARIA"); }});
        ClockPin pin(now);
        modMain::OpenReport(reports::reportPath("PulmoDailyIncomeReport.RPT"), "CLINICAL_AREA", params);
        const QStringList lines = reports::renderText(*reports::CurrentReport()).split(u'\n');
        auto lineWith = [&lines](const QString& text) {
            for (const QString& l : lines) {
                if (l.contains(text))
                    return l.simplified();
            }
            return QString();
        };
        QCOMPARE(lineWith(QStringLiteral("From ")), QStringLiteral("From %1 to %1").arg(day));
        QVERIFY2(lineWith(QStringLiteral("GRAND TOTAL")).endsWith(u' ' + total), qPrintable(lineWith("GRAND TOTAL")));
        QVERIFY2(lineWith(QStringLiteral("Printed ")).contains(QStringLiteral(" by ") + printedBy + u' '),
                 qPrintable(lineWith("Printed ")));
    }

    // A grouped report's workbook carries what its groups part the lines by: a group has a column of its own
    // unless the detail prints its field, so a sheet can count the lines of each group as the printed report
    // does. The census by station's rows each name their station.
    void workbooksCarryTheirGroups() {
        const QStringList files = QDir(QStringLiteral(PULMO_SOURCE_REPORTS)).entryList(QDir::Files);
        for (const QString& file : files) {
            const reports::ReportDefinition d = reports::loadDefinition(QStringLiteral(PULMO_SOURCE_REPORTS "/") + file);
            QStringList printed;
            for (const reports::Item& item : d.detailFields())
                printed << item.field.toLower();
            for (const reports::Group& g : d.groups)
                QVERIFY2(!g.caption.isEmpty() || printed.contains(g.field.toLower()),
                         qPrintable(file + QStringLiteral(": the group by ") + g.field));
        }
        QVERIFY2(!QStandardPaths::findExecutable("unzip").isEmpty(), "unzip is not installed");
        ReportFixture fx;
        ClockPin pin(QDateTime(QDate(2026, 3, 6), QTime(10, 30, 15)));
        fx.refreshCensus(QDate(2026, 3, 5));
        modMain::OpenReport(reports::reportPath("CensusByStation.RPT"), "CLINICAL_AREA", {"03/05/2026"});
        const QString path = fx.dir.filePath(QStringLiteral("census.xlsx"));
        reports::exportXlsx(*reports::CurrentReport(), path);
        WorkbookReader book;
        book.read(path);
        const int head = book.rowOf(QStringLiteral("Room"));
        QVERIFY(head > 0);
        QStringList rows;
        for (int r = head; r <= head + 3; ++r)
            rows << book.cell(r, 0).text + u'|' + book.cell(r, 1).text + u'|' + book.cell(r, 2).text;
        QCOMPARE(rows, (QStringList{"Station|Room|Adm. No.", "Station 3RD|301|100231", "Station 4TH|405|100234",
                                    "Station ICU|ICU1|100232"}));
    }

    void everyReportRendersToPdf_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QVariantList>("params");
        QTest::newRow("charge slip") << "ChargeSlipNew.rpt"
                                     << QVariantList{"H", "A", "U", "C1", "100231", "PA", "ORIGINAL COPY", "JOB1"};
        QTest::newRow("census by station") << "CensusByStation.RPT" << QVariantList{"03/05/2026"};
        QTest::newRow("grand census") << "GrandCensus.RPT" << QVariantList{"03/05/2026"};
        QTest::newRow("statistical") << "PulmoStatisticalReport.RPT" << QVariantList{"03/01/2026", "03/31/2026", "H"};
        QTest::newRow("monthly") << "PulmoMonthlyReport.RPT" << QVariantList{"03/01/2026", "03/31/2026", "3", "H", "A"};
        QTest::newRow("per exam") << "PulmoMonthlyReport_PerExam.RPT"
                                  << QVariantList{"03/01/2026", "03/31/2026", "3", "PF001", "A"};
    }

    // Each prints from the viewer to a file as the print dialog's "Print to File" gives it.
    void everyReportRendersToPdf() {
        QFETCH(QString, file);
        QFETCH(QVariantList, params);
        ReportFixture fx;
        modMain::OpenReport(reports::reportPath(file), "CLINICAL_AREA", params);
        const QString pdf = fx.dir.filePath("out.pdf");
        testsupport::printedReport(pdf);
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY(bytes.size() > 1000);
    }
    // A patient's last name in any script, as another system stores it in the patient master: the transaction
    // report opens, prints and exports it. Every text is measured and drawn whatever font covers it (a
    // character no installed font has is the missing-glyph box); the text, the workbook and the printed
    // line keep the name.
    void namesInEveryScriptPrint_data() {
        QTest::addColumn<QString>("name");
        for (const auto& [script, name] : scriptNames())
            QTest::newRow(qPrintable(script)) << name;
    }
    void namesInEveryScriptPrint() {
        QFETCH(QString, name);
        // Every PDF printed is marked with its texts' letters, a page with missing-glyph boxes among them.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("could not be marked")));
        for (const char* tool : {"pdftotext", "unzip"})
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(), tool);
        ReportFixture fx;
        fx.connection->execute(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET LastName = ? WHERE HospNum = 'H0001'"),
                               {name});
        const QVariantList params{"03/01/2026", "03/31/2026", "3", "DEMO GENERAL HOSPITAL", "100 Main Road, Demo City"};
        const QString shown = name + QStringLiteral(", JUAN");
        modMain::OpenReport(reports::reportPath("PulmoMonthlyReport.RPT"), "CLINICAL_AREA", params);
        const QString text = reports::renderText(*reports::CurrentReport());
        QVERIFY2(text.contains(shown), qPrintable(text));

        const QString book = fx.dir.filePath(QStringLiteral("names.xlsx"));
        reports::exportXlsx(*reports::CurrentReport(), book);
        WorkbookReader read;
        read.read(book);
        QVERIFY2(read.rowOf(shown) > 0, "the workbook lacks the name");

        // Printed to a file, and to the test's print queue when there is one (the PDF the program hands the queue,
        // as the queue's device writes it).
        const QString pdf = fx.dir.filePath(QStringLiteral("names.pdf"));
        testsupport::printedReport(pdf);
        QStringList outputs{pdf};
        if (!testsupport::testQueue().isEmpty()) {
            modMain::OpenReport(reports::reportPath("PulmoMonthlyReport.RPT"), "CLINICAL_AREA", params);
            testsupport::queuedReport();
            QTRY_VERIFY_WITH_TIMEOUT(testsupport::queueDone(), 60000);
            outputs << testsupport::testQueueFile();
        }
        for (const QString& output : std::as_const(outputs)) {
            QProcess extract;
            extract.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), output, QStringLiteral("-")});
            QVERIFY(extract.waitForFinished(60000));
            const QString printed = QString::fromUtf8(extract.readAllStandardOutput());
            int lines = 0;
            for (const QString& line : printed.split(u'\n'))
                lines +=
                    line.contains(QStringLiteral("SPIROMETRY")) && line.contains(QStringLiteral("LIM, JUAN")) ? 1 : 0;
            QVERIFY2(lines >= 1, qPrintable(printed));
            // The PDF's text holds every letter of the name that a font of the machine draws, in the name's order, as
            // a reader's search reads it (NFC: nothing folded but an accent typed after its letter); a letter no font
            // has is drawn as the missing-glyph box and may be absent. pdftotext's marks around a right-to-left run are
            // its own, not the PDF's.
            const QString wanted = testsupport::asRead(drawnLetters(shown));
            QStringList found;
            for (QString line : printed.split(u'\n')) {
                if (!line.contains(QStringLiteral("SPIROMETRY")))
                    continue;
                line.remove(QChar(0x202a)).remove(QChar(0x202b)).remove(QChar(0x202c)).remove(QChar(0));
                found << testsupport::asRead(line);
            }
            // Every letter is there, however the reader orders a right-to-left word among the others.
            const auto letters = [](const QString& text) {
                QList<char32_t> out;
                for (const char32_t c : text.toUcs4()) {
                    if (!QChar::isSpace(c))
                        out << c;
                }
                std::sort(out.begin(), out.end());
                return out;
            };
            QVERIFY2(std::any_of(found.cbegin(), found.cend(),
                                 [&](const QString& line) {
                                     const QList<char32_t> have = letters(line), want = letters(wanted);
                                     return std::includes(have.cbegin(), have.cend(), want.cbegin(), want.cend());
                                 }),
                     qPrintable(QStringLiteral("letters of \"%1\" (%2) are not in the text of %3: %4")
                                    .arg(wanted, codes(wanted), output,
                                         found.isEmpty() ? QString() : codes(found.first()))));
            // And in their order. pdftotext reads an Arabic ligature of two letters (lam with alef) turned about,
            // though the font's map names them in their order, and keeps the blank after a right-to-left word inside
            // that word's run.
            QEXPECT_FAIL("Arabic", "pdftotext turns a right-to-left ligature's two letters about", Continue);
            QVERIFY2(
                std::any_of(found.cbegin(), found.cend(), [&](const QString& line) { return line.contains(wanted); }),
                qPrintable(
                    QStringLiteral("\"%1\" (%2) is not in the text of %3: %4")
                        .arg(wanted, codes(wanted), output, found.isEmpty() ? QString() : codes(found.first()))));
        }
    }

    // A report whose data takes long to read says so at once, with Cancel: the bar shows while the statement
    // still runs (the windows keep painting, so a timer ticks meanwhile), and Cancel stops the statement,
    // which fails as stopped; no report is left open. The statement here counts to fifty million, which no
    // engine does in the moments the test waits.
    void longReportShowsItsProgressAndStops() {
        ReportFixture fx;
        const QString path = fx.writeReport("slow.rpt", R"RPT(# Test report: data that takes long to read.
{
  "title": "Slow",
  "page": { "columns": 40, "lines": 20 },
  "data": "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000000) SELECT COUNT(*) AS Total FROM n",
  "detail": [ [ { "at": 0, "width": 20, "field": "Total" } ] ]
})RPT");
        QElapsedTimer clock;
        qint64 shownAt = -1;
        QString label;
        // A user who sees the bar reads it for a moment and presses Cancel.
        QTimer look;
        look.setInterval(30);
        QObject::connect(&look, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* bar = qobject_cast<QProgressDialog*>(w);
                if (!bar || !bar->isVisible())
                    continue;
                if (shownAt < 0) {
                    shownAt = clock.elapsed();
                    label = bar->labelText();
                }
                if (clock.elapsed() > shownAt + 300)
                    bar->cancel();
            }
        });
        clock.start();
        look.start();
        QString failure;
        try {
            modMain::OpenReport(path, "CLINICAL_AREA", {});
        } catch (const db::DbError& e) {
            failure = e.message();
        }
        const qint64 took = clock.elapsed();
        look.stop();
        QVERIFY2(shownAt >= 0, qPrintable(QStringLiteral("no progress showed in %1 ms").arg(took)));
        QVERIFY2(shownAt < 1000, qPrintable(QString::number(shownAt)));
        QCOMPARE(label, QStringLiteral("Reading the data of the report..."));
        QVERIFY2(failure.startsWith(QStringLiteral("Stopped as you asked")), qPrintable(failure));
        QVERIFY2(took < shownAt + 2000, qPrintable(QStringLiteral("stopped after %1 ms").arg(took)));
        QVERIFY(!reports::CurrentReport());
        // The connection serves the next statement as before.
        QCOMPARE(fx.connection->scalar(QStringLiteral("SELECT 1 + 1")).toInt(), 2);
    }
};

QTEST_MAIN(TestReportFiles)
#include "test_reportfiles.moc"
