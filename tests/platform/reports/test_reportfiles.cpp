#include "platform/forms/clock.h"
#include "platform/reports/modmain.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "reportfixture.h"
#include "support/expectedtext.h"

#include <QDir>
#include <QFile>
#include <QTest>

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
        QTest::newRow("daily income, charge patients of the last day")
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
            const reports::ReportDefinition d =
                reports::loadDefinition(QStringLiteral(PULMO_SOURCE_REPORTS "/") + file);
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

    void everyReportRendersToPdf() {
        QFETCH(QString, file);
        QFETCH(QVariantList, params);
        ReportFixture fx;
        modMain::OpenReport(reports::reportPath(file), "CLINICAL_AREA", params);
        const QString pdf = fx.dir.filePath("out.pdf");
        reports::renderPdf(*reports::CurrentReport(), pdf);
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY(bytes.size() > 1000);
    }
};

QTEST_MAIN(TestReportFiles)
#include "test_reportfiles.moc"
