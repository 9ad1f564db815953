// ABGResult.RPT, opened as the result window opens it and rendered headless from the small section,
// compared with the text a section head reads on paper: a saved result, a request without one (its
// header alone), and values left without their header, which are no result.

#include "platform/forms/clock.h"
#include "platform/reports/context.h"
#include "platform/reports/modmain.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "resultsfixture.h"
#include "support/expectedtext.h"
#include "support/printedfields.h"

#include <QFile>

using namespace resultstest;

class TestAbgReport : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;

    QString render(qint64 request) {
        modMain::OpenReport(reports::programFolder() + QStringLiteral("\\Reports\\ABGResult.RPT"),
                            QStringLiteral("CLINICAL_AREA"),
                            {QString::number(request), settings().Company, settings().Address1,
                             QStringLiteral("RESPIRATORY CARE SECTION"), QStringLiteral("Arterial Blood Gas Result")});
        return reports::renderText(*reports::CurrentReport());
    }

private Q_SLOTS:
    void initTestCase() { qputenv("PULMO_REPORTS", PULMO_SOURCE_REPORTS); }
    void init() {
        m_fx = sectionSession();
        settingsForWriting().Company = QStringLiteral("DEMO GENERAL HOSPITAL");
        settingsForWriting().Address1 = QStringLiteral("100 Main Road, Demo City");
        db::Connection& c = m_fx->db();
        addRequest(c, {.number = 9001, .hospNum = "H1", .idNum = "4001", .status = "W"});
        addStoredResult(c, 9001, sampleValues(), QStringLiteral("1|0|0|0|1|0|1|0|1|0|0|0|1|0|1|0|0|0|"),
                        QStringLiteral("UNCOMPENSATED RESPIRATORY ACIDOSIS WITH MILD HYPOXEMIA."));
        addRequest(c, {.number = 9002, .hospNum = "W1", .idNum = "CASH", .patientType = "O"});
        addRequest(c, {.number = 9003, .hospNum = "H2", .idNum = "7001B", .patientType = "O"});
        // Values left behind without a header: no result of the request.
        QVariantList stale{QStringLiteral("0"), 9003, QString()};
        for (int i = 0; i < 18; ++i)
            stale << QStringLiteral("OLD");
        stale << QStringLiteral("1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|") << QString() << QString() << QString();
        c.call(QStringLiteral("Clinical_Area..sp_PulmoSaveEntry"), stale);
    }
    void cleanup() {
        reports::CurrentReport().reset();
        m_fx.reset();
    }

    void rendersAsExpected_data() {
        QTest::addColumn<qint64>("request");
        QTest::addColumn<QString>("expected");
        QTest::newRow("saved result") << qint64(9001) << "abgresult.txt";
        QTest::newRow("request without a result, walk-in") << qint64(9002) << "abgresult_new.txt";
        QTest::newRow("values without their header") << qint64(9003) << "abgresult_stale.txt";
        QTest::newRow("no such request") << qint64(9999) << "abgresult_none.txt";
    }
    void rendersAsExpected() {
        QFETCH(qint64, request);
        QFETCH(QString, expected);
        ClockPin pin(QDateTime(QDate(2026, 3, 16), QTime(11, 20, 5)));
        const QString actual = render(request);
        const QString difference =
            testsupport::differenceFromExpected(actual, QStringLiteral(RESULTS_TEST_DIR "/expected/") + expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Site PNLVZ keeps eight values (PH to FIO2) in the first eight places and prints them on this file:
    // each under its own label and range, without the reference window's other lines.
    void eightValuesAtSitePnlvz() {
        m_fx.reset();
        m_fx = sectionSession(QStringLiteral("PNLVZ"));
        settingsForWriting().Company = QStringLiteral("DEMO GENERAL HOSPITAL");
        settingsForWriting().Address1 = QStringLiteral("100 Main Road, Demo City");
        db::Connection& c = m_fx->db();
        addRequest(c, {.number = 9004, .hospNum = "H1", .idNum = "4001", .status = "W"});
        QStringList eight{"7.31", "52", "68", "26", "-1", "27.6", "91", "40%"};
        for (int i = 8; i < 18; ++i)
            eight << QString();
        addStoredResult(c, 9004, eight, QString(), QStringLiteral("RESPIRATORY ACIDOSIS."));
        ClockPin pin(QDateTime(QDate(2026, 3, 16), QTime(11, 20, 5)));
        const QString actual = render(9004);
        const QString difference = testsupport::differenceFromExpected(
            actual, QStringLiteral(RESULTS_TEST_DIR "/expected/abgresult_pnlvz.txt"));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // One page, as a real printer gets it.
    void onePagePdf() {
        render(9001);
        const reports::Document doc = reports::layOut(*reports::CurrentReport());
        QCOMPARE(doc.pages.size(), 1);
        QCOMPARE(doc.title, QStringLiteral("Arterial Blood Gas Result"));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("abg.pdf"));
        testsupport::printedReport(pdf);
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("%PDF-"));
    }
};

QTEST_MAIN(TestAbgReport)
#include "test_abgreport.moc"
