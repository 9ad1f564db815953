// What the site result windows' values statements carry, position by position, without widgets.

#include "siteresults/siteresultrules.h"

#include <QTest>

using namespace siteresults;

class TestSiteResultRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The fifteen values go untrimmed between the trimmed request number and the pulmonologist and user;
    // site PXN adds the collection time in the general date (no time at midnight, none for a time never
    // set).
    void fifteenValues_data() {
        QTest::addColumn<QDateTime>("collected");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("last");
        QTest::newRow("without a collection time") << QDateTime() << 19 << "1001";
        QTest::newRow("collected in the morning")
            << QDateTime(QDate(2026, 3, 16), QTime(9, 5, 7)) << 20 << "03/16/2026 9:05:07 AM";
        QTest::newRow("collected at midnight") << QDateTime(QDate(2026, 3, 16), QTime(0, 0)) << 20 << "03/16/2026";
        QTest::newRow("never set") << unsetTime() << 20 << "";
    }
    void fifteenValues() {
        QFETCH(QDateTime, collected);
        QFETCH(int, size);
        QFETCH(QString, last);
        FifteenToSave v{true, QStringLiteral(" 9001 "), {}, QStringLiteral("D2"), QStringLiteral("1001")};
        for (int i = 0; i < 15; ++i)
            v.values << QStringLiteral(" v%1 ").arg(i);
        const QVariantList out =
            size == 19 ? siteresults::fifteenValues(v) : siteresults::fifteenValuesWithCollection(v, collected);
        QCOMPARE(out.size(), size);
        QCOMPARE(out.value(0).toString(), QStringLiteral("1"));
        QCOMPARE(out.value(1).toString(), QStringLiteral("9001"));
        QCOMPARE(out.value(2).toString(), QStringLiteral(" v0 "));
        QCOMPARE(out.value(16).toString(), QStringLiteral(" v14 "));
        QCOMPARE(out.value(17).toString(), QStringLiteral("D2"));
        QCOMPARE(out.last().toString(), last);
    }

    // The sample-detail values: 27 after the mode, the measured values around the empty positions 12, 13
    // and 19 to 25, the interpretation and FIO2 last; the times in the general date, empty when never set.
    void sampleValues() {
        SampleToSave v;
        v.requestNum = QStringLiteral("9001 ");
        v.sampleNum = QStringLiteral("S-1");
        v.accessionNum = QStringLiteral("A-1");
        v.timeAnalysis = QDateTime(QDate(2026, 3, 16), QTime(14, 0, 0));
        v.timeDrawn = unsetTime();
        v.sampleType = QStringLiteral("ARTERIAL");
        v.temperature = QStringLiteral("37");
        for (int i = 0; i < 9; ++i)
            v.results << QStringLiteral("r%1").arg(i);
        v.interpretation = QStringLiteral(" NORMAL ");
        v.fio2 = QStringLiteral("21");
        const QVariantList out = siteresults::sampleValues(v);
        QCOMPARE(out.size(), 28);
        QStringList got;
        for (const QVariant& value : out)
            got << value.toString();
        QCOMPARE(got, (QStringList{"0",  "9001", "S-1", "A-1", "03/16/2026 2:00:00 PM", "", "ARTERIAL", "37", "r0", "r1",
                                   "r2", "r3",   "",    "",    "r4", "r5", "r6", "r7", "r8", "", "", "", "", "", "", "",
                                   " NORMAL ", "21"}));
    }

    // The eight values: the interpretation, pulmonologist and user trimmed, the values as typed, twelve
    // empty values after them.
    void eightValues() {
        EightToSave v{false, QStringLiteral("9001"), QStringLiteral(" NORMAL "), {}, QStringLiteral(" D2 "),
                      QStringLiteral("1002 ")};
        for (int i = 0; i < 8; ++i)
            v.values << QStringLiteral(" %1").arg(i);
        const QVariantList out = siteresults::eightValues(v);
        QCOMPARE(out.size(), 25);
        QCOMPARE(out.value(2).toString(), QStringLiteral("NORMAL"));
        QCOMPARE(out.value(3).toString(), QStringLiteral(" 0"));
        QCOMPARE(out.value(10).toString(), QStringLiteral(" 7"));
        for (int i = 11; i < 23; ++i)
            QVERIFY(out.value(i).toString().isEmpty());
        QCOMPARE(out.value(23).toString(), QStringLiteral("D2"));
        QCOMPARE(out.value(24).toString(), QStringLiteral("1002"));
    }
};

QTEST_MAIN(TestSiteResultRules)
#include "test_siteresultrules.moc"
