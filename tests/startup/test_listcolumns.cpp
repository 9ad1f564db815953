// The lists of the program on the demo data: every column shows its heading and every value of its rows
// whole, in the font the row is drawn in (a bold STAT row included).

#include "support/fixture.h"
#include "windowlook.h"

#include "chargeslips/windows.h"
#include "common/actionrights.h"
#include "common/openers.h"
#include "common/sessionstate.h"
#include "outpatient/frmcommunication.h"
#include "outpatient/windows.h"
#include "platform/forms/modaltest.h"
#include "results/windows.h"
#include "suite/recordsetmodel.h"
#include "supplies/supplyrequestsave.h"
#include "supplies/windows.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <functional>

using forms::test::ScriptedResponder;

namespace {

// Picks the search field first, then types into a cleared box and presses Return, so the search
// runs on the typed text alone rather than on text left from an earlier search.
void searchFor(QWidget* w, const QString& by, const QString& typed) {
    w->findChild<QComboBox*>(QStringLiteral("cboSearchBy"))->setCurrentText(by);
    auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtTextSearch"));
    box->clear();
    box->setFocus();
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Return);
}

} // namespace

class TestListColumns : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;

    // Opens the window, lets `look` read its list, and closes it.
    QStringList inWindow(const std::function<void()>& open, const std::function<QStringList(QWidget*)>& look) {
        // Stays as the result when `look` never runs; an unopened window then fails the test with
        // this line instead of passing with an empty list.
        QStringList cut = {QStringLiteral("the window did not open")};
        // Registered before open(), so the callback is already in place when the window shows and
        // can read the list while the window is up.
        forms::test::whenModalShown([&](QWidget* w) { cut = look(w); });
        open();
        return cut;
    }

private Q_SLOTS:
    void init() {
        // Runs before each data row, so each list is read from fresh demo data; a request saved in
        // one row never shows in another row's status list.
        m_fx = std::make_unique<testsupport::Fixture>(testsupport::Fixture::Data::Demo);
        m_fx->logIn();
        results::provideWindows();
        chargeslips::provideWindows();
        outpatient::provideWindows();
        supplies::provideWindows();
    }
    void cleanup() {
        openers::resetAll();
        m_fx.reset();
    }

    // Each row names one list; everyEColumnShowsItsValuesWhole branches on the exact text, so a
    // new row needs a matching branch there.
    void everyColumnShowsItsValuesWhole_data() {
        QTest::addColumn<QString>("list");
        QTest::newRow("result work list") << QStringLiteral("result work list");
        QTest::newRow("request cancellation list") << QStringLiteral("request cancellation list");
        QTest::newRow("discharge notices") << QStringLiteral("discharge notices");
        QTest::newRow("communication file") << QStringLiteral("communication file");
        QTest::newRow("pharmacy request status") << QStringLiteral("pharmacy request status");
        QTest::newRow("CSR request status") << QStringLiteral("CSR request status");
    }
    void everyColumnShowsItsValuesWhole() {
        QFETCH(QString, list);
        ScriptedResponder answers;
        QStringList cut;
        int rows = 0;
        // Both lists live in the same result entry window; CancelMode chooses which one it shows.
        if (list == u"result work list" || list == u"request cancellation list") {
            session().CancelMode = list == u"request cancellation list";
            cut = inWindow([] { openers::resultEntry().show(); },
                           [&](QWidget* w) {
                               searchFor(w, QStringLiteral("Last Name"), QStringLiteral("DELA CRUZ"));
                               auto* grid = w->findChild<QTableView*>(QStringLiteral("mfgrdPatient"));
                               rows = grid->model()->rowCount();
                               return windowlook::columnsCutShort(grid);
                           });
        } else if (list == u"discharge notices") {
            cut = inWindow([] { openers::dischargeNotice().show(); },
                           [&](QWidget* w) {
                               auto* tree = w->findChild<QTreeView*>(QStringLiteral("lvwRequest"));
                               rows = tree->model()->rowCount();
                               return windowlook::columnsCutShort(tree);
                           });
        } else if (list.endsWith(u"request status")) {
            // A request sent as the request window sends it, then the status list of its kind.
            using namespace supplyrequest;
            // "pharmacy request status" gives Kind::Pharmacy; "CSR request status" does not start
            // with "pharmacy" and so gives Kind::CentralSupply.
            const bool pharmacy = list.startsWith(u"pharmacy");
            const Kind kind = pharmacy ? Kind::Pharmacy : Kind::CentralSupply;
            const Line line = pharmacy ? Line{"1", "10001", "VENTOLIN NEBULE", "BID", "12", "25", "AFTER MEALS", "0", "25"}
                                       : Line{"1", "20001", "NASAL CANNULA", "", "12", "40", "FOR THE WARD", "0", "40"};
            const Header patient{"100101", "250101", "DELA CRUZ, JUAN", false, "D101"};
            const rights::Gate gate(pharmacy ? rights::Action::PharmacyRequestSave : rights::Action::SupplyRequestSave,
                                    QStringLiteral("1001"));
            // The request must be stored before the status window opens, or its list would have no
            // rows to measure.
            QCOMPARE(SaveRequest(gate, m_fx->db(), twin(kind), patient, {line}, QStringLiteral("1001"), QString()), 1);
            cut = inWindow([pharmacy] { (pharmacy ? openers::pharmacyStatus() : openers::supplyStatus()).show(); },
                           [&](QWidget* w) {
                               auto* tree = w->findChild<QTreeWidget*>(QStringLiteral("lvwListAssessment"));
                               // Only top-level items are counted, so a list whose requests hang
                               // below other items would count as empty.
                               rows = tree->topLevelItemCount();
                               return windowlook::columnsCutShort(tree);
                           });
        } else {
            // The nurse list stays open beside the main window.
            openers::communications().show();
            frmCommunication& w = frmCommunication::instance();
            QVERIFY(w.isVisible());
            rows = w.model()->rowCount();
            // The STAT request stands out in bold: its values are the widest.
            int bold = 0;
            // Counts the rows whose first column is drawn bold; the demo data is expected to hold
            // exactly one, the STAT request, so the widths are measured with a bold row present.
            for (int r = 0; r < rows; ++r)
                bold += w.model()->index(r, 0).data(Qt::FontRole).value<QFont>().bold() ? 1 : 0;
            QCOMPARE(bold, 1);
            cut = windowlook::columnsCutShort(w.mfgrdPatient());
            // Closed here because nothing else closes this window between rows.
            w.reject();
        }
        // Checked before the cut list, so an empty list cannot pass by having nothing to cut; the
        // message carries the cut lines, such as "the window did not open".
        QVERIFY2(rows > 0, qPrintable(QStringLiteral("no rows listed; ") + cut.join(u'\n')));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }
};

QTEST_MAIN(TestListColumns)
#include "test_listcolumns.moc"
