// The site result windows' reports, opened as the windows open them and rendered headless from the small
// section, compared with the text a section head reads on paper: site QVLB's and PXN's layouts of
// Pulmo_PrintResult.rpt, site ZAQ's own report and the sample-detail report.

#include "platform/forms/clock.h"
#include "platform/reports/modmain.h"
#include "platform/reports/render.h"
#include "siteresultsfixture.h"
#include "support/expectedtext.h"
#include "support/printedfields.h"

#include <QFile>
#include <QTemporaryDir>

using namespace siteresultstest;

// Each test starts from a site QVLB section session in which request 9001 exists with status W and
// nothing stored. It then stores what a row needs, opens the report through modMain, and reads it
// back from the current report.
class TestSiteResultReports : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    db::Connection& c() { return m_fx->db(); }

    // Writes the header with an interpretation, then the values. The values are the mode, the
    // request, fifteen readings, D2 and 1001, which makes 19. A non-empty collection time makes it
    // 20, the size the rules test expects for site PXN.
    void storeFifteen(const QString& collected) {
        c().call(QStringLiteral("Clinical_Area..sp_pulmosaveresult"),
                 {"0", "H1", "4001", 9001, "PA001", "03/16/2026 08:30:00 AM", "03/16/2026 09:15:00 AM", "I", "1001",
                  "D1", "MILD RESPIRATORY ACIDOSIS."});
        QVariantList values{"0", 9001, "7.31", "52", "68", "26", "-1", "91", "18", "24", "35", "0.8", "37.0", "13.5",
                            "40%", "18", "R RADIAL"};
        values << "D2"
               << "1001";
        if (!collected.isEmpty())
            values << collected;
        c().call(QStringLiteral("Clinical_Area..sp_PulmoSaveEntry"), values);
    }

    // The header's interpretation is empty here; the sample-detail values carry it instead. That
    // is the mode, the request and 17 measured or fixed values (19), seven empty ones (26), then
    // the interpretation and FIO2, making 28.
    void storeSample() {
        c().call(QStringLiteral("Clinical_Area..sp_pulmosaveresult"),
                 {"0", "H1", "4001", 9001, "PA001", "03/16/2026 08:30:00 AM", "03/16/2026 09:15:00 AM", "I", "1001",
                  "D1", ""});
        QVariantList values{"0", 9001, "S-1021", "ACC-88", "03/16/2026 9:00:00 AM", "03/16/2026 8:50:00 AM",
                            "ARTERIAL", "37.2", "7.31", "52", "68", "91", "", "", "-2", "-1", "24", "26", "27"};
        for (int i = 0; i < 7; ++i)
            values << QString();
        values << "UNCOMPENSATED RESPIRATORY ACIDOSIS."
               << "40";
        c().call(QStringLiteral("Clinical_Area..sp_PulmoSaveEntry"), values);
    }

    // The path is built with backslashes under the program folder. The opened report stays as the
    // current report, which onePagePdf lays out and prints and cleanup clears.
    QString render(const QString& file, const QVariantList& parameters) {
        modMain::OpenReport(reports::programFolder() + QStringLiteral("\\Reports\\") + file,
                            QStringLiteral("CLINICAL_AREA"), parameters);
        return reports::renderText(*reports::CurrentReport());
    }

private Q_SLOTS:
    // Set once, before any test opens a report.
    void initTestCase() { qputenv("PULMO_REPORTS", PULMO_SOURCE_REPORTS); }
    void init() {
        m_fx = sectionSession(QStringLiteral("QVLB"));
        // These two settings travel as the second and third report parameters in
        // rendersAsExpected.
        settingsForWriting().Company = QStringLiteral("DEMO GENERAL HOSPITAL");
        settingsForWriting().Address1 = QStringLiteral("100 Main Road, Demo City");
        addRequest(c(), {.number = 9001, .hospNum = "H1", .idNum = "4001", .status = "W"});
    }
    void cleanup() {
        // The report is cleared before the fixture goes, so no test starts with the previous one's
        // report.
        reports::CurrentReport().reset();
        m_fx.reset();
    }

    void rendersAsExpected_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expected");
        QTest::newRow("site QVLB") << "QVLB"
                                   << "Pulmo_PrintResult.rpt"
                                   << "printresult_qvlb.txt";
        QTest::newRow("site PXN") << "PXN"
                                  << "Pulmo_PrintResult.rpt"
                                  << "printresult_pxn.txt";
        QTest::newRow("site ZAQ") << "ZAQ"
                                  << "Pulmo_PrintResult_ZAQ.rpt"
                                  << "printresult_zaq.txt";
        QTest::newRow("sites GLIBOX and TERVAN") << "GLIBOX"
                                                 << "PulmoResult_ABG.rpt"
                                                 << "pulmoresult_abg.txt";
    }
    void rendersAsExpected() {
        QFETCH(QString, site);
        QFETCH(QString, file);
        QFETCH(QString, expected);
        // The QVLB and PXN rows open the same report file and differ only in this client name and
        // in PXN's collection time.
        c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET ClientName = ?"), {site});
        QVariantList parameters{QStringLiteral("9001"), settings().Company, settings().Address1};
        // Only the sample-detail report takes a fourth parameter, the name passed here.
        if (site == u"GLIBOX") {
            storeSample();
            parameters << QStringLiteral("REYES, JOSE BAUTISTA");
        } else {
            storeFifteen(site == u"PXN" ? QStringLiteral("03/16/2026 8:45:00 AM") : QString());
        }
        // Pinned for the render so any time the report prints matches the expected text.
        ClockPin pin(QDateTime(QDate(2026, 3, 16), QTime(11, 20, 5)));
        const QString actual = render(file, parameters);
        // Empty when the rendered text matches the file under expected/; otherwise the difference
        // is shown as the failure message.
        const QString difference =
            testsupport::differenceFromExpected(actual, QStringLiteral(SITERESULTS_TEST_DIR "/expected/") + expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // A request without a stored result prints its header with empty values; one that is not there
    // prints the report's empty text.
    void withoutAResult() {
        // Request 9001 was added by init without any stored result, while 9999 was never added.
        QVERIFY(render(QStringLiteral("PulmoResult_ABG.rpt"), {"9001", "H", "A", "TECH"}).contains(u"ARTERIAL"));
        QVERIFY(render(QStringLiteral("Pulmo_PrintResult_ZAQ.rpt"), {"9999", "H", "A"})
                    .contains(QStringLiteral("There is no request with this transaction number.")));
    }

    // One page, as a real printer gets it.
    void onePagePdf() {
        storeSample();
        render(QStringLiteral("PulmoResult_ABG.rpt"), {"9001", "H", "A", "TECH"});
        // Checked before printing, so the PDF below is known to hold one page.
        QCOMPARE(reports::layOut(*reports::CurrentReport()).pages.size(), 1);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("abg.pdf"));
        testsupport::printedReport(pdf);
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Every PDF file begins with the bytes "%PDF".
        QVERIFY(f.read(5).startsWith("%PDF"));
    }
};

QTEST_MAIN(TestSiteResultReports)
#include "test_siteresultreports.moc"
