#include "suite/recordsetmodel.h"

#include <QTest>

class TestRecordsetModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The grid shows stored dates as the workstation does; the code reading cells gets them as stored.
    void cells_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("text");
        QTest::newRow("date and time") << QVariant("2026-12-11 14:10:05") << "12/11/2026 2:10:05 PM"
                                       << "2026-12-11 14:10:05";
        QTest::newRow("date alone") << QVariant("2026-03-07") << "03/07/2026"
                                    << "2026-03-07";
        QTest::newRow("midnight shows the date") << QVariant("2026-03-07 00:00:00") << "03/07/2026"
                                                 << "2026-03-07 00:00:00";
        QTest::newRow("not a date") << QVariant("250101") << "250101"
                                    << "250101";
        QTest::newRow("date inside a text") << QVariant("paid 2026-03-07") << "paid 2026-03-07"
                                            << "paid 2026-03-07";
        QTest::newRow("null") << QVariant() << ""
                              << "";
    }
    void cells() {
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        QFETCH(QString, text);
        suite::RecordsetModel model;
        model.setRecordset(db::Recordset({QStringLiteral("Billed Date")}, {{stored}}));
        QCOMPARE(model.data(model.index(0, 0)).toString(), shown);
        QCOMPARE(model.text(0, 0), text);
    }
};

QTEST_GUILESS_MAIN(TestRecordsetModel)
#include "test_recordsetmodel.moc"
