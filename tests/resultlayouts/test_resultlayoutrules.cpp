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
        QTest::newRow("site ZOB, insert") << "zob" << false << 20 << "PATIENT'S ACIDOSIS";
        QTest::newRow("site ZOB, update") << "zob" << true << 20 << "PATIENT'S ACIDOSIS";
        QTest::newRow("site NOREB, update") << "noreb" << true << 18 << "PATIENT'S ACIDOSIS";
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
            QCOMPARE(out[15].toString(), QStringLiteral("R/O COPD'S"));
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

    // The guard passes on a filled box alone only while the box still names the doctor it was given with
    // the code (loaded or picked); a name typed over it, or a box cleared, must be looked up first.
    void pulmonologistGuard_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<bool>("namesChosen");
        const QString villanueva = QStringLiteral("VILLANUEVA, CORAZON DIZON");
        QTest::newRow("empty") << ""
                               << ""
                               << "" << true << true;
        QTest::newRow("blanks") << "   "
                                << ""
                                << "" << true << true;
        QTest::newRow("picked") << villanueva << "D2" << villanueva << false << true;
        QTest::newRow("picked, blanks around") << (u' ' + villanueva + u' ') << "D2" << villanueva << false << true;
        QTest::newRow("typed by hand, nothing picked") << "DR. VILLANUEVA"
                                                       << ""
                                                       << "" << false << false;
        QTest::newRow("typed over a picked one") << "SANTIAGO"
                                                 << "D2" << villanueva << false << false;
        QTest::newRow("picked one cleared") << ""
                                            << "D2" << villanueva << true << false;
        QTest::newRow("stored code the search does not find") << ""
                                                              << "DGONE"
                                                              << "" << true << true;
    }
    void pulmonologistGuard() {
        QFETCH(QString, box);
        QFETCH(QString, code);
        QFETCH(QString, shown);
        QFETCH(bool, missing);
        QFETCH(bool, namesChosen);
        QCOMPARE(pulmonologistMissing(box), missing);
        QCOMPARE(namesChosenDoctor({code, shown}, box), namesChosen);
    }
};

QTEST_GUILESS_MAIN(TestResultLayoutRules)
#include "test_resultlayoutrules.moc"
