// The drug components: the drug object's search by code (at a location, with the socialized price) and the
// drug lists' pick list, driven with real keys.

#include "common/sessionstate.h"
#include "platform/forms/modaltest.h"
#include "suite/drug.h"
#include "suite/druglist.h"
#include "support/fixture.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

// Each test slot gets a demo fixture that is already logged in from init, and loses it in cleanup,
// so the stock update in init never carries over from one slot or data row to the next.
class TestDrugComponents : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;
    // Components get the session's shared connection, the one the fixture logged in on, so they
    // read the stock that init has just rewritten.
    std::shared_ptr<db::Connection> connection() { return session().SharedConnection; }

private Q_SLOTS:
    void init() {
        // The stock update below assumes the demo data is loaded, so Demo is requested here.
        m_fixture = std::make_unique<testsupport::Fixture>(testsupport::Fixture::Data::Demo);
        m_fixture->logIn();
        // The demo's saved requests have issued some stock; the cases count from these.
        m_fixture->db().execute(QStringLiteral("UPDATE INVENTORY..tbinvent SET OnHand = CASE LocationID WHEN '20' "
                                               "THEN 480 ELSE 20 END WHERE ItemID = '10001'"));
    }
    // Dropping the fixture here lets the next init start again from fresh demo data.
    void cleanup() { m_fixture.reset(); }

    void searchByCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("priceIn");
        QTest::addColumn<double>("priceOut");
        QTest::addColumn<double>("onHand");
        QTest::addColumn<bool>("inactive");
        // The column order and types here must match addColumn above, or QTest rejects the row.
        // The double parameters also turn any whole-number literal into the double that QFETCH
        // expects.
        const auto row = [](const char* rowName, const char* code, const char* location, const char* idNum, bool found,
                            const char* name, double priceIn, double priceOut, double onHand, bool inactive) {
            QTest::newRow(rowName) << QString::fromUtf8(code) << QString::fromUtf8(location) << QString::fromUtf8(idNum)
                                   << found << QString::fromUtf8(name) << priceIn << priceOut << onHand << inactive;
        };
        row("medicine at the pharmacy", "10001", "20", "", true, "VENTOLIN NEBULES 2.5MG/2.5ML", 32.0, 30.0, 480.0,
            false);
        row("supply at central supply", "20002", "21", "", true, "NASAL CANNULA (ADULT)", 55.0, 50.0, 210.0, false);
        row("out of stock", "20003", "21", "", true, "OXYGEN FACE MASK WITH TUBING", 80.0, 75.0, 0.0, false);
        row("inactive", "10008", "20", "", true, "AMINOPHYLLINE 250MG AMP", 38.0, 35.0, 30.0, true);
        // An empty location sums the item's stock: 480 at location 20 plus the 20 that init gives
        // the other rows of item 10001 makes 500.
        row("everywhere: stock of every location", "10001", "", "", true, "VENTOLIN NEBULES 2.5MG/2.5ML", 32.0, 30.0,
            500.0, false);
        // With a patient's ID both prices become 24.0 instead of 32/30, while the stock stays at
        // location 20's 480.
        row("socialized price for a patient", "10001", "20", "250101", true, "VENTOLIN NEBULES 2.5MG/2.5ML", 24.0, 24.0,
            480.0, false);
        // Item 10001 exists, but the search at location 21 still answers false.
        row("not stocked at that location", "10001", "21", "", false, "", 0.0, 0.0, 0.0, false);
        row("unknown code", "99999", "20", "", false, "", 0.0, 0.0, 0.0, false);
    }
    void searchByCode() {
        QFETCH(QString, code);
        QFETCH(QString, location);
        QFETCH(QString, idNum);
        QFETCH(bool, found);
        Zembrak::clsDrug component;
        QVERIFY(component.InitConnect(connection()));
        // The code goes through a local variable, as every SearchDrug call here does, so `code`
        // stays intact for the comparison below.
        QString item = code;
        // The four-argument form, with an empty QVariant, is used only when a row carries a
        // patient ID.
        const bool answer = idNum.isEmpty() ? component.Drug().SearchDrug(item, location)
                                            : component.Drug().SearchDrug(item, location, QVariant(), idNum);
        QCOMPARE(answer, found);
        // Rows that miss hold zeros in the remaining columns and are never fetched.
        if (!found)
            return;
        QFETCH(QString, name);
        QFETCH(double, priceIn);
        QFETCH(double, priceOut);
        QFETCH(double, onHand);
        QFETCH(bool, inactive);
        const Zembrak::clsDrugItem& drug = component.Drug();
        QCOMPARE(drug.DrugCode(), code);
        QCOMPARE(drug.DrugName(), name);
        QCOMPARE(drug.Invent().SellingPriceIn, priceIn);
        QCOMPARE(drug.Invent().SellingPriceOut, priceOut);
        QCOMPARE(drug.Invent().StockOnHand, onHand);
        // Status() is true only for the inactive row's item 10008.
        QCOMPARE(drug.Status(), inactive);
    }

    // A search that finds nothing leaves the last item found.
    void failedSearchKeepsTheLastItem() {
        Zembrak::clsDrug component;
        QVERIFY(component.InitConnect(connection()));
        QString first = QStringLiteral("20001");
        QVERIFY(component.Drug().SearchDrug(first, QStringLiteral("21")));
        QString missing = QStringLiteral("nothing");
        // The code is held in a local variable so that the next lines can check that a miss leaves
        // both the component's item and the typed code as they were.
        QVERIFY(!component.Drug().SearchDrug(missing, QStringLiteral("21")));
        QCOMPARE(component.Drug().DrugCode(), QStringLiteral("20001"));
        QCOMPARE(missing, QStringLiteral("nothing"));
    }

    // The list of the pharmacy by brand name: typing narrows it, Down and Enter pick; the inactive item
    // is not offered.
    void brandListNarrowsAndPicks() {
        Brevanok::clsListdrugs list;
        QVERIFY(list.InitConnection(connection()));
        int all = 0;
        int narrowed = 0;
        // The handler must be registered before ShowList, which blocks in its modal window until a
        // key closes it.
        forms::test::whenModalShown([&](QWidget* d) {
            auto* box = d->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
            auto* grid = d->findChild<QTableView*>(QStringLiteral("grdList"));
            // This count is taken before any typing, so it holds every active pharmacy item, 7.
            all = grid->model()->rowCount();
            // Typing "p" narrows the 7 rows to 2.
            QTest::keyClicks(box, QStringLiteral("p"));
            narrowed = grid->model()->rowCount();
            QTest::keyClick(box, Qt::Key_Down);
            QTest::keyClick(box, Qt::Key_Return);
        });
        QString text;
        // ShowList returns the code that Down and Return picked from the narrowed list.
        QCOMPARE(list.ShowList(text, true, QStringLiteral("20")), QStringLiteral("10003"));
        QCOMPARE(all, 7);
        QCOMPARE(narrowed, 2); // PLAIN NSS, PULMICORT
    }

    // By generic name, the text the caller typed starts the list.
    void genericListStartsFromTheText() {
        Corliss::clsListGeneric list;
        QVERIFY(list.InitConnection(connection()));
        int rows = 0;
        forms::test::whenModalShown([&](QWidget* d) {
            // The row count is read before any key, so it shows the list already filtered by the
            // caller's "NASAL".
            rows = d->findChild<QTableView*>(QStringLiteral("grdList"))->model()->rowCount();
            QTest::keyClick(d->findChild<QLineEdit*>(QStringLiteral("txtSearch")), Qt::Key_Return);
        });
        QString text = QStringLiteral("NASAL");
        // Return without moving picks the only row, 20002, at location 21.
        QCOMPARE(list.ShowList(text, true, QStringLiteral("21")), QStringLiteral("20002"));
        QCOMPARE(rows, 1);
    }

    void escClosesWithoutACode() {
        Brevanok::clsListdrugs list;
        QVERIFY(list.InitConnection(connection()));
        forms::test::whenModalShown(
            [](QWidget* d) { QTest::keyClick(d->findChild<QLineEdit*>(QStringLiteral("txtSearch")), Qt::Key_Escape); });
        QString text = QStringLiteral("NEB");
        // Escape yields an empty code even though a search text was given.
        QCOMPARE(list.ShowList(text, true, QStringLiteral("21")), QString());
    }
};

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class lives in this
// .cpp.
QTEST_MAIN(TestDrugComponents)
#include "test_drugcomponents.moc"
