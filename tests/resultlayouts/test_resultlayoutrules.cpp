// What the result layouts' values statements carry, position by position, and site ZOB's guard.

#include "resultlayouts/resultlayoutrules.h"

#include <QTest>

using namespace resultlayouts;

namespace {

ValuesToSave sample(int count) {
    ValuesToSave v;
    v.requestNum = QStringLiteral(" 9001 ");
    v.interpretation = QStringLiteral("PATIENT'S ACIDOSIS");
    for (int i = 0; i < count; ++i)
        v.values << QStringLiteral("v%1'").arg(i);
    v.pulmonologist = QStringLiteral("D2");
    v.user = QStringLiteral("1001");
    return v;
}

} // namespace

class TestResultLayoutRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each layout: how many values, the mode, which texts lose their apostrophes, and the tail.
    void entryValues_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("update");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("interpretation");
        QTest::newRow("generic, insert") << "generic" << false << 16 << "PATIENT'S ACIDOSIS";
        QTest::newRow("site ZOB, insert") << "zob" << false << 20 << "PATIENT`S ACIDOSIS";
        QTest::newRow("site ZOB, update") << "zob" << true << 20 << "PATIENT`S ACIDOSIS";
        QTest::newRow("site NOREB, update") << "noreb" << true << 18 << "PATIENT`S ACIDOSIS";
    }
    void entryValues() {
        QFETCH(QString, layout);
        QFETCH(bool, update);
        QFETCH(int, size);
        QFETCH(QString, interpretation);
        const int count = layout == u"zob" ? kZobValues : kGenericValues;
        ValuesToSave v = sample(count);
        v.update = update;
        v.checks = {true, false, false, true, false};
        v.diagnosis = QStringLiteral("R/O COPD'S");
        const QVariantList out = layout == u"zob"     ? zobEntryValues(v)
                                 : layout == u"noreb" ? norebEntryValues(v)
                                                      : genericEntryValues(v);
        QCOMPARE(out.size(), size);
        QCOMPARE(out[0].toString(), update ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(out[1].toString(), QStringLiteral("9001"));
        QCOMPARE(out[2].toString(), interpretation);
        // The values go as typed, apostrophes and all (the key preview keeps typed ones out).
        for (int i = 0; i < count; ++i)
            QCOMPARE(out[3 + i].toString(), QStringLiteral("v%1'").arg(i));
        if (layout == u"noreb") {
            QCOMPARE(out[14].toString(), QStringLiteral("1|0|0|1|0|"));
            QCOMPARE(out[15].toString(), QStringLiteral("R/O COPD`S"));
        }
        QCOMPARE(out[size - 2].toString(), QStringLiteral("D2"));
        QCOMPARE(out[size - 1].toString(), QStringLiteral("1001"));
    }

    // Site NOREB always stores one state per box, even when fewer states are at hand.
    void norebCheckStatesAlwaysFive() {
        ValuesToSave v = sample(kNorebValues);
        QCOMPARE(norebEntryValues(v)[14].toString(), QStringLiteral("0|0|0|0|0|"));
        v.checks = {true, true, true, true, true};
        QCOMPARE(norebEntryValues(v)[14].toString(), QStringLiteral("1|1|1|1|1|"));
    }

    void pulmonologistGuard_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("missing");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("blanks") << "   " << true;
        QTest::newRow("typed by hand") << "DR. VILLANUEVA" << false;
    }
    void pulmonologistGuard() {
        QFETCH(QString, box);
        QFETCH(bool, missing);
        QCOMPARE(pulmonologistMissing(box), missing);
    }
};

QTEST_GUILESS_MAIN(TestResultLayoutRules)
#include "test_resultlayoutrules.moc"
