/*
 * Tests the out-patient display list, a single shared modal window that searches visits and hands
 * the chosen row over to whichever window opened it. makeOpener builds a bare widget holding only
 * the named controls and dynamic properties that one kind of opener has, and textOf reads them
 * back after the hand-over. openFor sets the window's flags and opener, puts text in its search
 * box and calls exec; a hook registered through whenModalShown then presses Enter to choose or
 * clicks the search button to leave without choosing. Each test gets a fresh Fixture from init,
 * with one visit billed to a company account and two plain visits, and cleanup drops it. Because
 * the window outlives each opening, aLaterOpenerGetsTheHandOver and cancelHandsNothingOver check
 * what one opening leaves behind for the next.
 */
#include "closedconnection.h"
#include "common/sessionstate.h"
#include "patientrows.h"
#include "patients/frmdisplayoutpatient.h"
#include "platform/forms/modaltest.h"
#include "suite/recordsetmodel.h"
#include "support/fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

namespace {

// Picks both which controls makeOpener creates and which of the Neb and Proc flags openFor sets.
enum class Shape { Nebulization, Ledger, Reprinting };

// Registered under account C0102 in init; the ledger test expects it in the opener's Company
// property, and the re-printing test expects it after "C0102-" in label 6.
const QString kCompany = QStringLiteral("ACME SHIPPING CORP.");

// A window shaped as each opener is: the controls and members the list writes into.
std::unique_ptr<QWidget> makeOpener(Shape shape) {
    // The lambdas parent every control to w, so releasing the returned pointer deletes them too;
    // the list finds them by object name alone, so no layout is needed.
    auto w = std::make_unique<QWidget>();
    const auto line = [&](const QString& name) { (new QLineEdit(w.get()))->setObjectName(name); };
    const auto label = [&](const QString& name) { (new QLabel(w.get()))->setObjectName(name); };
    switch (shape) {
    case Shape::Nebulization:
        line(QStringLiteral("txtRequestEntry"));
        label(QStringLiteral("txtHospNum"));
        break;
    case Shape::Ledger:
        line(QStringLiteral("txtRequestEntry"));
        // Only labels 0, 2 and 3 are created for the ledger shape, and those are the ones the
        // ledger test reads.
        for (int i : {0, 2, 3})
            label(QStringLiteral("lblRequestEntry_%1").arg(i));
        // Both dynamic properties start empty, so a non-empty value after the opening can only
        // have been written by the list.
        w->setProperty("Company", QString());
        w->setProperty("AccountNum", QString());
        break;
    case Shape::Reprinting:
        // The re-printing box carries the _0 suffix, unlike the other two shapes;
        // aLaterOpenerGetsTheHandOver chooses the box name by shape for this reason.
        line(QStringLiteral("txtRequestEntry_0"));
        for (int i : {0, 4, 5, 6})
            label(QStringLiteral("lblRequestEntry_%1").arg(i));
        break;
    }
    return w;
}

QString textOf(QWidget* w, const QString& name) {
    QObject* o = w->findChild<QObject*>(name);
    return o ? o->property("text").toString() : QStringLiteral("<none>");
}

void restyle() {
    // Configures the list through modMain: pipe-separated column captions, help tip, column widths
    // in twips and the title. restyledShape checks the effects: the title, the help tip, no fixed
    // columns and a first column at least 3500 twips wide.
    modMain::SetupDisplayOutPatient(
        1, 0, 4, 2, 0, 1, QStringLiteral("  FullName       |  BillingDate  |  AdmDate |  Admission#  "),
        QStringLiteral("Up,Down,PgUp & PgDown Keys to Scroll"), QStringLiteral("3500,1000,1000,1000"),
        QStringLiteral("600,,,"), QStringLiteral("Registered OPD List"));
}

// Opens the list as an opener of the shape does: the nebulization window names itself through Neb, the
// ledger through Proc, the re-printing window sets Proc False and leaves Neb alone. Then it types `text`
// and chooses with Enter (or cancels).
void openFor(Shape shape, QWidget* opener, const QString& text, bool choose = true) {
    // Re-printing keeps the window's designed shape, which reprintingInTheDesignedShape checks by
    // expecting one fixed column.
    if (shape != Shape::Reprinting)
        restyle();
    frmDisplayOutPatient& w = frmDisplayOutPatient::instance();
    w.setMode(1);
    // Nebulization sets only Neb; the other two set only Proc, true for the ledger and false for
    // re-printing, so a Neb left from an earlier opening is cleared only if the list clears it
    // itself.
    if (shape == Shape::Nebulization)
        w.setNeb(true);
    else
        w.setProc(shape == Shape::Ledger);
    w.setOpener(opener);
    // The text is in the box before exec, so the hook's Enter acts on this search without any
    // typing.
    w.txtSearchStr()->setText(text);
    // The hook runs once the dialog is shown, inside exec; [=] copies choose so the lambda does
    // not hold a reference to this frame.
    forms::test::whenModalShown([=](QWidget* d) {
        if (choose)
            QTest::keyClick(d->findChild<QLineEdit*>(QStringLiteral("txtSearchStr")), Qt::Key_Return);
        else
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdSearch")), Qt::LeftButton);
    });
    // Blocks until the hook's key or click has closed the dialog, so the caller's checks see the
    // finished hand-over.
    w.exec();
}

} // namespace

class TestDisplayList : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;

private Q_SLOTS:
    void init() {
        // A new database per test: init adds one company, one patient with a visit on that
        // company's account, and two visits registered plainly, three visits in all.
        m_fx = std::make_unique<testsupport::Fixture>();
        m_fx->logIn();
        db::Connection& c = m_fx->db();
        rows::addCompany(c, QStringLiteral("C0102"), kCompany);
        rows::addPatient(c, rows::Patient(QStringLiteral("100117"), QStringLiteral("MARQUEZ"), QStringLiteral("LILIA"),
                                          QStringLiteral("FERNANDEZ")));
        // The only visit with an account number; reprintingWithoutCompany uses a plain visit and
        // expects the hospital number in label 6 instead.
        rows::Visit company(QStringLiteral("310203B"), QStringLiteral("100117"));
        company.accountNum = QStringLiteral("C0102");
        rows::addVisit(c, company);
        rows::registerVisit(c, QStringLiteral("310201B"), QStringLiteral("100115"), QStringLiteral("PASCUAL"),
                            QStringLiteral("TERESA"), QStringLiteral("IGNACIO"));
        rows::registerVisit(c, QStringLiteral("310205B"), QStringLiteral("100119"), QStringLiteral("GONZALES"),
                            QStringLiteral("EMMANUEL"), QStringLiteral("PEREZ"));
    }
    void cleanup() { m_fx.reset(); }

    // Delete or Backspace on the only character, or Delete on the whole text, searches before the key acts.
    void searchesBeforeTheKey_data() {
        // Each row gives the key, the search text, the part of it selected and whether the list
        // searches before the key acts. Example: with "PAS" wholly selected, Delete searches first
        // and Backspace does not; with only "AS" selected, Delete does not.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("searches");
        QTest::newRow("backspace on one character") << int(Qt::Key_Backspace) << "P"
                                                    << "" << true;
        QTest::newRow("delete on one character") << int(Qt::Key_Delete) << "P"
                                                 << "" << true;
        QTest::newRow("backspace on two") << int(Qt::Key_Backspace) << "PA"
                                          << "" << false;
        QTest::newRow("delete on the whole text") << int(Qt::Key_Delete) << "PAS"
                                                  << "PAS" << true;
        QTest::newRow("backspace on the whole text") << int(Qt::Key_Backspace) << "PAS"
                                                     << "PAS" << false;
        QTest::newRow("delete on part of it") << int(Qt::Key_Delete) << "PAS"
                                              << "AS" << false;
        QTest::newRow("delete in an empty box") << int(Qt::Key_Delete) << ""
                                                << "" << false;
        QTest::newRow("a letter") << int(Qt::Key_A) << "P"
                                  << "" << false;
    }

    // Tests the pure rule displaylist::searchesBeforeKey; no window is opened.
    void searchesBeforeTheKey() {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(QString, selected);
        QFETCH(bool, searches);
        QCOMPARE(displaylist::searchesBeforeKey(key, text, selected), searches);
    }

    void restyledShape() {
        restyle();
        frmDisplayOutPatient& w = frmDisplayOutPatient::instance();
        QCOMPARE(w.windowTitle(), QStringLiteral("Registered OPD List"));
        // The title label shows the caller's title after three leading blanks.
        QCOMPARE(w.lblTitle()->text(), QStringLiteral("   Registered OPD List"));
        QCOMPARE(w.lblHelpTip()->text(), QStringLiteral("Up,Down,PgUp & PgDown Keys to Scroll"));
        QCOMPARE(w.fixedColumns(), 0);
        // The caller's widths are the least each column gets.
        QVERIFY(w.grdDispWindow()->columnWidth(0) >= suite::twipsToPixels(w.grdDispWindow(), 3500));
        QCOMPARE(w.formatHeaders().first(), QStringLiteral("FullName"));
        // Setting the text alone runs the search, with no Enter: the model narrows to the one
        // matching visit.
        w.txtSearchStr()->setText(QStringLiteral("310203B"));
        QCOMPARE(w.model()->rowCount(), 1);
        // Column 0 is the result's first column: the full name.
        QCOMPARE(w.model()->text(0, 0), QStringLiteral("MARQUEZ, LILIA FERNANDEZ"));
        // Closes the shared window so the next test does not find it shown.
        w.reject();
    }

    // A chosen row sets the session's DisplaySelectionMade, stores the visit number as IDNum and
    // writes the visit number and hospital number into the opener's two controls.
    void nebulization() {
        auto opener = makeOpener(Shape::Nebulization);
        openFor(Shape::Nebulization, opener.get(), QStringLiteral("310203B"));
        QVERIFY(session().DisplaySelectionMade);
        QCOMPARE(frmDisplayOutPatient::instance().IDNum(), QStringLiteral("310203B"));
        QCOMPARE(textOf(opener.get(), QStringLiteral("txtRequestEntry")), QStringLiteral("310203B"));
        QCOMPARE(textOf(opener.get(), QStringLiteral("txtHospNum")), QStringLiteral("100117"));
    }

    void ledger() {
        auto opener = makeOpener(Shape::Ledger);
        openFor(Shape::Ledger, opener.get(), QStringLiteral("310203B"));
        QCOMPARE(textOf(opener.get(), QStringLiteral("txtRequestEntry")), QStringLiteral("310203B"));
        QCOMPARE(textOf(opener.get(), QStringLiteral("lblRequestEntry_0")), QStringLiteral("100117"));
        QCOMPARE(textOf(opener.get(), QStringLiteral("lblRequestEntry_2")), QString());
        // Label 3 must hold a date and a 12-hour time with seconds and AM or PM; label 2 stays
        // empty.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d [AP]M$"))
                    .match(textOf(opener.get(), QStringLiteral("lblRequestEntry_3")))
                    .hasMatch());
        QCOMPARE(opener->property("Company").toString(), kCompany);
        QCOMPARE(opener->property("AccountNum").toString(), QStringLiteral("C0102"));
    }

    // Each opening starts with Neb, Proc and the opener cleared: a flag the opener does not set is False
    // for that opening, so the hand-over reaches the window that opened the list this time.
    void aLaterOpenerGetsTheHandOver_data() {
        // The shape is stored as int and cast back with Shape(later) in the test.
        QTest::addColumn<int>("later");
        QTest::newRow("re-printing after nebulization") << int(Shape::Reprinting);
        QTest::newRow("ledger after nebulization") << int(Shape::Ledger);
    }

    // The first opening, from a nebulization window, chooses one visit; the second opener chooses
    // another. The later opener must get the second visit while the nebulization window keeps the
    // first one's values untouched.
    void aLaterOpenerGetsTheHandOver() {
        QFETCH(int, later);
        auto neb = makeOpener(Shape::Nebulization);
        openFor(Shape::Nebulization, neb.get(), QStringLiteral("310201B"));
        auto opener = makeOpener(Shape(later));
        openFor(Shape(later), opener.get(), QStringLiteral("310203B"));
        QCOMPARE(frmDisplayOutPatient::instance().IDNum(), QStringLiteral("310203B"));
        const QString box =
            Shape(later) == Shape::Reprinting ? QStringLiteral("txtRequestEntry_0") : QStringLiteral("txtRequestEntry");
        QCOMPARE(textOf(opener.get(), box), QStringLiteral("310203B"));
        QCOMPARE(textOf(opener.get(), QStringLiteral("lblRequestEntry_0")), QStringLiteral("100117"));
        QCOMPARE(textOf(neb.get(), QStringLiteral("txtRequestEntry")), QStringLiteral("310201B"));
        QCOMPARE(textOf(neb.get(), QStringLiteral("txtHospNum")), QStringLiteral("100115"));
    }

    // With no restyle the list keeps one fixed column, and the hand-over fills label 5 with the
    // full name, label 6 with account and company joined by a dash, and label 4 with "OPD".
    void reprintingInTheDesignedShape() {
        auto opener = makeOpener(Shape::Reprinting);
        openFor(Shape::Reprinting, opener.get(), QStringLiteral("310203B"));
        QCOMPARE(frmDisplayOutPatient::instance().fixedColumns(), 1);
        QCOMPARE(frmDisplayOutPatient::instance().IDNum(), QStringLiteral("310203B"));
        QCOMPARE(textOf(opener.get(), QStringLiteral("txtRequestEntry_0")), QStringLiteral("310203B"));
        QCOMPARE(textOf(opener.get(), QStringLiteral("lblRequestEntry_0")), QStringLiteral("100117"));
        QCOMPARE(textOf(opener.get(), QStringLiteral("lblRequestEntry_5")), QStringLiteral("MARQUEZ, LILIA FERNANDEZ"));
        QCOMPARE(textOf(opener.get(), QStringLiteral("lblRequestEntry_6")), QStringLiteral("C0102-") + kCompany);
        QCOMPARE(textOf(opener.get(), QStringLiteral("lblRequestEntry_4")), QStringLiteral("OPD"));
    }

    void reprintingWithoutCompany() {
        auto opener = makeOpener(Shape::Reprinting);
        openFor(Shape::Reprinting, opener.get(), QStringLiteral("310201B"));
        QCOMPARE(textOf(opener.get(), QStringLiteral("lblRequestEntry_6")), QStringLiteral("100115"));
    }

    void cancelHandsNothingOver() {
        // Read before opening because the window is shared: cancelling must leave IDNum as any
        // earlier test left it.
        const QString before = frmDisplayOutPatient::instance().IDNum();
        auto opener = makeOpener(Shape::Nebulization);
        openFor(Shape::Nebulization, opener.get(), QStringLiteral("310205B"), false);
        QVERIFY(!session().DisplaySelectionMade);
        QCOMPARE(frmDisplayOutPatient::instance().IDNum(), before);
        QCOMPARE(textOf(opener.get(), QStringLiteral("txtRequestEntry")), QString());
    }

    // With an empty search, Data_Displayer loads all three visits; Down from the search box moves
    // the grid from row 0 to row 1.
    void downArrowTakesTheSecondRow() {
        restyle();
        frmDisplayOutPatient& w = frmDisplayOutPatient::instance();
        w.txtSearchStr()->clear();
        w.Data_Displayer();
        QCOMPARE(w.model()->rowCount(), 3);
        QTest::keyClick(w.txtSearchStr(), Qt::Key_Down);
        QCOMPARE(w.grdDispWindow()->currentIndex().row(), 1);
        // Moving in the list copies the row's first column into the search box without searching again.
        QCOMPARE(w.txtSearchStr()->text(), w.model()->text(1, 0));
        // Still three rows, showing that copying the row's text into the box did not narrow the
        // list.
        QCOMPARE(w.model()->rowCount(), 3);
        w.reject();
    }

    // A database failure in the search is shown once; the list stays, with what was typed.
    void closedConnectionKeepsTheWindow() {
        // Sets the window up by hand instead of openFor, because withClosedConnection runs exec
        // itself.
        auto opener = makeOpener(Shape::Nebulization);
        frmDisplayOutPatient& w = frmDisplayOutPatient::instance();
        restyle();
        w.setMode(1);
        w.setNeb(true);
        w.setOpener(opener.get());
        w.txtSearchStr()->setText(QStringLiteral("PASCUA"));
        // The first step only lets events run; the second types L, turning the box's "PASCUA" into
        // "PASCUAL" and triggering the search that fails, which must show one message and leave
        // the window open with the typed text.
        const auto out = withClosedConnection([&] { w.exec(); }, QStringLiteral("txtSearchStr"),
                                              [](QWidget*) { QCoreApplication::processEvents(); },
                                              [&](QWidget*) { QTest::keyClick(w.txtSearchStr(), Qt::Key_L); });
        QVERIFY(out.stillOpen);
        QCOMPARE(out.box, QStringLiteral("PASCUAL"));
        QCOMPARE(out.messages, 1);
    }
};

// Creates the application and runs the slots in declaration order, with init before and cleanup
// after each.
QTEST_MAIN(TestDisplayList)
#include "test_displaylist.moc"
