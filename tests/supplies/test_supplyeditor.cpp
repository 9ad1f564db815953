// The request entry's cell editor with more typed than its cell takes: each key past the cell's length is
// refused as it comes, in words that say what was not taken and what the cell still holds, and Enter then
// refuses what is left whole where it would be read as a code or a number (a quantity "1234,50" never
// becomes 123, a code 200012 never the item 20001); the cell takes what is typed again, and the request saved
// carries that. Read back from the nursing station's log book.

#include "platform/forms/modaltest.h"
#include "supplyentrysupport.h"

using namespace supplyentrytest;
using supplyrequest::Kind;

Q_DECLARE_METATYPE(supplyrequest::Kind)

namespace {

const QString kDelaCruz = QStringLiteral("DELA CRUZ");

QString notTaken(const QString& box, int length, const QString& key, const QString& held) {
    return QStringLiteral("The box \"%1\" takes up to %2 characters, so \"%3\" was not taken: the box still holds "
                          "\"%4\".")
        .arg(box)
        .arg(length)
        .arg(key, held);
}

} // namespace

class TestSupplyEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;
    db::Connection& db() { return m_fixture->db(); }

private Q_SLOTS:
    void init() { m_fixture = namedItemsSession(); }
    void cleanup() {
        closeEntries();
        m_fixture.reset();
    }

    void typedPastTheCellRefusedWhole_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("column");    // the cell typed past its length
        QTest::addColumn<QString>("typed"); // typed there, then Enter
        QTest::addColumn<QString>("box");   // the cell's caption
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("code"); // the item requested in the end
        QTest::addColumn<QString>("quantity");
        QTest::addRow("central supply, a quantity with a decimal comma")
            << Kind::CentralSupply << int(supplyrequest::Quantity) << "1234,50"
            << "Quantity" << 3 << "123"
            << "20001"
            << "2";
        QTest::addRow("pharmacy, a quantity of five digits")
            << Kind::Pharmacy << int(supplyrequest::Quantity) << "12345"
            << "Quantity" << 3 << "123"
            << "10006"
            << "2";
        QTest::addRow("central supply, a code of six digits")
            << Kind::CentralSupply << int(supplyrequest::Code) << "200012"
            << "Code" << 5 << "20001"
            << "20001"
            << "2";
    }
    void typedPastTheCellRefusedWhole() {
        QFETCH(Kind, kind);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, box);
        QFETCH(int, length);
        QFETCH(QString, held);
        QFETCH(QString, code);
        QFETCH(QString, quantity);
        forms::test::ScriptedResponder answers;
        QStringList said;
        QString left;
        QStringList cells;
        QString idNum;
        bool saved = false;
        withEntry(kind, [&](SupplyEntryWindow& w) {
            chooseConfined(&w, kDelaCruz);
            idNum = child<QLineEdit>(&w, "txtIdNum")->text();
            if (column == supplyrequest::Quantity) {
                enter(&w, code);
                if (kind == Kind::Pharmacy)
                    enter(&w, QStringLiteral("OD"));
            }
            QCOMPARE(w.Col(), column);
            answers.clear();
            enter(&w, typed);
            said = answers.texts();
            left = editor(&w)->text();
            cells = line(w, 1).mid(supplyrequest::Code, 1) + line(w, 1).mid(supplyrequest::Quantity, 1);
            QCOMPARE(w.Col(), column);
            if (column == supplyrequest::Code) {
                enter(&w, code);
                if (kind == Kind::Pharmacy)
                    enter(&w, QStringLiteral("OD"));
            }
            enter(&w, quantity);
            enter(&w, QStringLiteral("STAT"));
            click(&w, "cmdMedOption_0");
            saved = !w.isVisible();
        });
        QStringList expected;
        for (qsizetype i = length; i < typed.size(); ++i)
            expected << notTaken(box, length, typed.mid(i, 1), held);
        expected << QStringLiteral("The box \"%1\" kept only \"%2\" of what you typed (it takes up to %3 characters), "
                                   "so nothing was entered. Type it again.")
                        .arg(box, held)
                        .arg(length);
        QCOMPARE(said, expected);
        QCOMPARE(left, held);
        // Nothing of the refused text reached the line.
        QVERIFY2(!cells.contains(held), qPrintable(cells.join(u'|')));
        QVERIFY(saved);
        const db::Recordset sent =
            db().open(QStringLiteral("SELECT ItemID, Quantity FROM STATION..tbNurseLogBook WHERE "
                                     "StationID = 'PA' AND RequestBy = '1001' AND IdNum = ?"),
                      {idNum});
        QCOMPARE(sent.recordCount(), 1);
        QCOMPARE(sent.text(QStringLiteral("ItemID")), code);
        QCOMPARE(sent.value(QStringLiteral("Quantity")).toDouble(), quantity.toDouble());
    }
};

QTEST_MAIN(TestSupplyEditor)
#include "test_supplyeditor.moc"
