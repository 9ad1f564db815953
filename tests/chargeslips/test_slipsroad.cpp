// Two roads through the main window with the keyboard only, as a clerk walks them: File Maintenance,
// Request Cancellation, a request found by admission number, revoked with a reason; and Data Entry,
// Discharge Notice, a notice chosen and the patient cleared with a remark. Runs offscreen with the other
// tests, and under a real display server (xvfb-run) as well.

#include "../startup/mainwindowrun.h"
#include "platform/forms/modaltest.h"
#include "results/windows.h"
#include "slipsfixture.h"
#include "startup/frmmainmenu.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

using forms::test::ScriptedResponder;
using namespace slipstest;

namespace {

QWidget* focused() {
    return QApplication::focusWidget();
}

// Tab until the named control has the focus (the keyboard's way through the button bar), its caption
// the one expected.
bool tabTo(QWidget* window, const QString& name) {
    for (int i = 0; i < 30; ++i) {
        if (focused() && focused()->objectName() == name)
            return true;
        QTest::keyClick(focused() ? focused() : window, Qt::Key_Tab);
    }
    return false;
}

// A group of the main window's bar opened by its key: its items show, item `item` captioned `caption`, and
// its first item has the keyboard.
bool groupOpened(QWidget* window, int item, const QString& caption) {
    const auto* label = window->findChild<QLabel*>(QStringLiteral("lblSubMenus_%1").arg(item));
    return label && label->text() == caption && focused() && focused()->objectName() == u"fltSubMenu_0";
}

// Waits for a new modal window and makes sure it has the keyboard.
QWidget* activeModal() {
    if (!QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, forms::test::windowWaitMs()))
        return nullptr;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal) {
        modal->activateWindow();
        if (!QTest::qWaitForWindowActive(modal, forms::test::windowWaitMs()))
            return nullptr;
    }
    return modal;
}

} // namespace

class TestSlipsRoad : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;

    frmMainMenu& openMainWindow() {
        frmMainMenu& w = mainwindowrun::open(*m_fx);
        db::Connection& c = m_fx->db();
        addSection(c);
        addAftercare(c);
        addLine(c, {.number = 9001, .hospNum = "H1", .idNum = "4001", .refNum = "C100PA"});
        // Its charge on the bill, which the revocation takes back.
        c.execute(
            QStringLiteral("INSERT INTO BILLING..tbBillTransaction (PatientType, IdNum, TransDate, RefNum, ItemID, "
                           "Amount, RevenueID, UserID, Quantity, BillKind, HospNum) VALUES ('I', '4001', "
                           "'2026-03-16 08:30:00', 'C100PA', 'PA001', 1450, 'PA', '1001', 1, 'D', 'H1')"));
        addNotice(c, "4003", "H3", "305");
        results::provideWindows();
        chargeslips::provideWindows();
        w.activateWindow();
        [&] { QVERIFY(QTest::qWaitForWindowActive(&w, forms::test::windowWaitMs())); }();
        return w;
    }

private Q_SLOTS:
    void initTestCase() { mainwindowrun::quicken(); }
    void init() { m_fx = mainwindowrun::newRun(); }
    void cleanup() { mainwindowrun::endRun(m_fx); }

    void revokeARequest() {
        ScriptedResponder r; // "Data Successfully Revoked."
        frmMainMenu& w = openMainWindow();
        QString handedOver;
        bool listClosed = false;
        forms::test::whenModalShown([&](QWidget*) {
            QWidget* list = activeModal();
            QVERIFY(list);
            QCOMPARE(list->objectName(), QStringLiteral("frmResultEntry"));
            // Search by admission number: the search kind (choosing it sends the keyboard on to the text),
            // then the text and Enter, then Down into the list and Enter: Process.
            auto* by = child<QComboBox>(list, "cboSearchBy");
            by->setFocus();
            QTest::keyClick(by, Qt::Key_Down);
            QTest::keyClick(focused(), Qt::Key_Tab, Qt::ShiftModifier);
            QTest::keyClick(focused(), Qt::Key_Down);
            QCOMPARE(focused()->objectName(), QStringLiteral("txtTextSearch"));
            QTest::keyClicks(focused(), "4001");
            QTest::keyClick(focused(), Qt::Key_Return);
            QTest::keyClick(focused(), Qt::Key_Down);
            forms::test::whenModalShown([&](QWidget*) {
                QWidget* cancel = activeModal();
                QVERIFY(cancel);
                handedOver = text(cancel, "txtRequestNum") + u' ' + text(cancel, "txtDesc");
                // The reason box has the keyboard when the window opens; Alt+C is "&Cancel".
                QTest::keyClicks(focused(), "DOUBLE ENTRY");
                QTest::keyClick(focused(), Qt::Key_C, Qt::AltModifier);
                QTRY_VERIFY_WITH_TIMEOUT(!cancel->isVisible(), forms::test::windowWaitMs());
            });
            QTest::keyClick(focused(), Qt::Key_Return);
            QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == list, forms::test::windowWaitMs());
            QTest::keyClick(list, Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!list->isVisible(), forms::test::windowWaitMs());
            listClosed = true;
        });
        // Alt+F opens the File Maintenance group; its first item is Request Cancellation.
        QTest::keyClick(&w, Qt::Key_F, Qt::AltModifier);
        // A mnemonic clicks its button a moment after the key: then the group's items show.
        QTRY_VERIFY_WITH_TIMEOUT(groupOpened(&w, 0, QStringLiteral("Request Cancellation")),
                                 forms::test::windowWaitMs());
        QVERIFY(tabTo(&w, QStringLiteral("fltSubMenu_0")));
        QTest::keyClick(focused(), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(listClosed, forms::test::windowWaitMs());
        QCOMPARE(handedOver, QStringLiteral("9001 ARTERIAL BLOOD GAS (ABG)"));
        QCOMPARE(r.texts(), QStringList{"Data Successfully Revoked."});
        QCOMPARE(requestStatus(m_fx->db(), 9001), QStringLiteral("R"));
        QCOMPARE(rows(m_fx->db(), "SELECT Amount FROM BILLING..tbBillTransaction ORDER BY BillID"),
                 (QStringList{"1450", "-1450"}));
    }

    void clearAPatient() {
        ScriptedResponder r; // "Patient has been cleared for discharge."
        frmMainMenu& w = openMainWindow();
        QString cleared;
        bool done = false;
        forms::test::whenModalShown([&](QWidget*) {
            QWidget* list = activeModal();
            QVERIFY(list);
            QCOMPARE(list->objectName(), QStringLiteral("frmDischargeNotice"));
            // The notices have the keyboard; Space chooses the first, Alt+S is "&Select".
            QTest::keyClick(focused(), Qt::Key_Space);
            forms::test::whenModalShown([&](QWidget*) {
                QWidget* clearing = activeModal();
                QVERIFY(clearing);
                cleared = text(clearing, "txtAdmNo");
                QTest::keyClicks(focused(), "BILL SETTLED");
                QTest::keyClick(focused(), Qt::Key_S, Qt::AltModifier);
                QTRY_VERIFY_WITH_TIMEOUT(!clearing->isVisible(), forms::test::windowWaitMs());
                done = true;
            });
            QTest::keyClick(focused(), Qt::Key_S, Qt::AltModifier);
            // The mnemonic's click comes a moment later; the clearing opens once the list has closed.
            QTRY_VERIFY_WITH_TIMEOUT(!list->isVisible(), forms::test::windowWaitMs());
        });
        // Alt+D opens the Data Entry group; its fourth item is Discharge Notice.
        QTest::keyClick(&w, Qt::Key_D, Qt::AltModifier);
        // A mnemonic clicks its button a moment after the key: then the group's items show.
        QTRY_VERIFY_WITH_TIMEOUT(groupOpened(&w, 3, QStringLiteral("Discharge Notice")), forms::test::windowWaitMs());
        QVERIFY(tabTo(&w, QStringLiteral("fltSubMenu_3")));
        QTest::keyClick(focused(), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(done, forms::test::windowWaitMs());
        QCOMPARE(cleared, QStringLiteral("4003"));
        QCOMPARE(r.texts(), QStringList{"Patient has been cleared for discharge."});
        QCOMPARE(rows(m_fx->db(), "SELECT PAClearedBy, PAClearRemarks FROM STATION..tbNurseDischargeNotice"),
                 QStringList{"1001|BILL SETTLED"});
    }
};

QTEST_MAIN(TestSlipsRoad)
#include "test_slipsroad.moc"
