// The demo data set as the README walks it: the cancellation list finds MENDOZA's Ventolin line and one of
// her four nebules goes back to stock, the other three still charged; the discharge notices offer CASTRO for clearing and show AQUINO's
// clearing read-only.

#include "results/windows.h"
#include "slipsfixture.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTreeWidget>

using forms::test::ScriptedResponder;
using namespace slipstest;

// Each test gets a new demo-data fixture from init and loses it in cleanup, so the revocation in
// one test is not seen by the other.
class TestSlipsDemo : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    db::Connection& c() { return m_fx->db(); }

private Q_SLOTS:
    void init() {
        m_fx = std::make_unique<testsupport::Fixture>(testsupport::Fixture::Data::Demo);
        m_fx->logIn();
        // Hands the session's shared connection to its DrugObj after logging in; both the
        // connection and DrugObj are read from the logged-in session.
        session().DrugObj->InitConnect(session().SharedConnection);
        results::provideWindows();
        chargeslips::provideWindows();
    }
    void cleanup() { m_fx.reset(); }

    // Revokes one of four nebules from request 5006, then checks the message shown, the request
    // rows and the stock card.
    void oneNebuleBack() {
        session().CancelMode = true;
        ScriptedResponder r;
        QString exam;
        withWindow([] { openers::resultEntry().show(); },
                   [&](QWidget* list) {
                       testsupport::typeInto(list, "txtTextSearch", "MENDOZA");
                       QTest::keyClick(child<QLineEdit>(list, "txtTextSearch"), Qt::Key_Return);
                       auto* grid = child<QAbstractItemView>(list, "mfgrdPatient");
                       // Stays -1 unless some row's column 5 holds 5006; if several match, the
                       // last one is chosen.
                       int row = -1;
                       for (int i = 0; i < grid->model()->rowCount(); ++i) {
                           if (grid->model()->index(i, 5).data().toString() == u"5006")
                               row = i;
                       }
                       QVERIFY2(row >= 0, "request 5006 is not listed");
                       grid->setCurrentIndex(grid->model()->index(row, 0));
                       // Registered before the Process click, because the cancellation window
                       // opens as a modal that would block the click.
                       forms::test::whenModalShown([&](QWidget* w) {
                           // Read before anything is edited, so it records the line as charged: 4
                           // nebules for 128.00.
                           exam = text(w, "txtDesc") + u'|' + text(w, "txtQuantity") + u'|' + text(w, "txtPrice");
                           click(w, "cmdCM");
                           auto* quantity = child<QLineEdit>(w, "txtQuantity");
                           quantity->selectAll();
                           QTest::keyClicks(quantity, "1");
                           // Tab moves the focus out of the quantity box so the new quantity of 1
                           // is taken before the revocation.
                           QTest::keyClick(quantity, Qt::Key_Tab);
                           testsupport::typeInto(w, "txtReason", "ONE NEBULE RETURNED UNOPENED");
                           click(w, "cmdRevoke");
                       });
                       QTest::mouseClick(child<QPushButton>(list, "cmdProcess"), Qt::LeftButton);
                   });
        // 128.00 for 4 makes 32 each, so the rows below expect 3 still charged at 96 and 1 revoked
        // at 32.
        QCOMPARE(exam, QStringLiteral("VENTOLIN NEBULES 2.5MG/2.5ML|4|128.00"));
        QCOMPARE(r.texts(), QStringList{"Data Successfully Revoked."});
        // The other three stay charged on the request; the one returned is a revoked request of its own.
        QCOMPARE(rows(c(), "SELECT RequestStatus, Quantity, Amount, COALESCE(reasoncancellation, '') FROM "
                           "CLINICAL_AREA..tbPulmoMaster WHERE IDNum = '250106' AND ItemID = '10001' ORDER BY RequestNum"),
                 (QStringList{"X|3|96|", "R|1|32|ONE NEBULE RETURNED UNOPENED"}));
        // Only the returned nebule is a negative stock movement: quantity -1, amount -32.
        QCOMPARE(rows(c(), "SELECT ItemID, Quantity, Amount FROM INVENTORY..tbStockCard WHERE IdNum = '250106' "
                           "AND Quantity < 0"),
                 QStringList{"10001|-1|-32"});
    }

    // Each notice chosen in the list as a clerk chooses it, then its clearing opened as the main window
    // opens it.
    void theNotices() {
        ScriptedResponder r;
        QStringList opened;
        // 250111 is expected open for clearing and 250112 already cleared.
        for (const char* idNum : {"250111", "250112"}) {
            withWindow([] { openers::dischargeNotice().show(); },
                       [&](QWidget* w) {
                           auto* tree = child<QTreeWidget>(w, "lvwRequest");
                           for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                               // Column 2 of the notice list holds the admission number; if
                               // several rows match, the last one is chosen.
                               if (tree->topLevelItem(i)->text(2) == QLatin1String(idNum))
                                   tree->setCurrentItem(tree->topLevelItem(i));
                           }
                           click(w, "cmdSelect");
                       });
            // Valid must be set by the Select click; the admission number is passed as the failure
            // text.
            QVERIFY2(openers::dischargeNotice().members().Valid, idNum);
            // Copies the chosen admission into the clearing window's members before it is shown,
            // as the main window does.
            openers::clearPatient().members().IDNum = openers::dischargeNotice().members().IDNum;
            withWindow([] { openers::clearPatient().show(); },
                       [&](QWidget* w) {
                           opened << text(w, "txtSname") + u'|' + text(w, "txtClearDate") + u'|' +
                                         (child<QPushButton>(w, "cmdSave")->isEnabled() ? u"save"_qs : u"read-only"_qs);
                           click(w, "cmdIgnore");
                       });
        }
        // value() returns an empty string when a round added nothing, so a missing window fails
        // the comparison instead of reading out of range.
        QCOMPARE(opened.value(0), QStringLiteral("CASTRO|For clearing|save"));
        QVERIFY2(opened.value(1).startsWith(u"AQUINO|03/"_qs) && opened.value(1).endsWith(u"|read-only"_qs),
                 qPrintable(opened.value(1)));
        // Neither the selection nor the clearing window may raise a message.
        QVERIFY(r.texts().isEmpty());
    }
};

QTEST_MAIN(TestSlipsDemo)
#include "test_slipsdemo.moc"
