// The early assessment grid with its real widgets on the demo data: an other-revenue code looked up and
// priced, the editor passing the price and amount by, a code on two rows refused, the number filter of the
// quantity, and the limit of eight items.

#include "cashpatients/frmassess.h"
#include "cashpatients/frmassessrules.h"
#include "cashsupport.h"
#include "common/sessionstate.h"
#include "platform/compat/money.h"
#include "platform/forms/modaltest.h"

#include <QApplication>

using namespace cashtest;
namespace e = earlyassessment;

namespace {

void withEarlyGrid(const std::function<void(frmAssess&)>& act) {
    forms::test::whenModalShown([&](QWidget*) { act(frmAssess::instance()); });
    frmAssess::instance().open();
}

// Starts typing on the first code cell.
void startTyping(frmAssess& w) {
    QVERIFY(QTest::qWaitForWindowActive(&w, forms::test::windowWaitMs()));
    w.grid()->EnterCell();
}

} // namespace

class TestEarlyAssessment : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;

private Q_SLOTS:
    void init() {
        m_fixture = chargingtest::demoSession();
        session().CodeSearch->OtherSectionID = QStringLiteral("OX");
    }
    void cleanup() { m_fixture.reset(); }

    // Enter on a code fills the name and price and puts the editor on the quantity; a letter typed into the
    // quantity is refused in words, never dropped without one; Enter on the quantity fills the amount and the
    // total and goes to the next row's code.
    void codeAndQuantity() {
        forms::test::ScriptedResponder answers;
        QStringList row1;
        int colAfterCode = -1;
        int rowAfterQuantity = -1;
        QString total;
        withEarlyGrid([&](frmAssess& w) {
            startTyping(w);
            typeEnter(QStringLiteral("ox002"));
            colAfterCode = w.grid()->Col();
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3a."));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            rowAfterQuantity = w.grid()->Row();
            for (int c = 1; c < e::kColumns; ++c)
                row1 << w.grid()->TextMatrix(1, c);
            total = child<QLineEdit>(&w, "txtGross")->text();
        });
        QCOMPARE(colAfterCode, int(e::Quantity));
        QCOMPARE(row1, (QStringList{"OX002", "OXYGEN PER HOUR (FACE MASK)", "110.00", "3.", "330.00"}));
        QCOMPARE(rowAfterQuantity, 2);
        QCOMPARE(total, QStringLiteral("330.00"));
        QCOMPARE(answers.texts(), QStringList{"Please type only the digits of a number in this cell."});
    }

    // A name rather than a code is picked from the other-revenue list, and the keyboard carries on in the
    // grid, on the quantity.
    void examPickedFromTheList() {
        forms::test::ScriptedResponder answers;
        QStringList row1;
        bool active = false;
        withEarlyGrid([&](frmAssess& w) {
            startTyping(w);
            forms::test::whenModalShown([](QWidget* list) {
                QTest::keyClick(child<QLineEdit>(list, "txtSearch"), Qt::Key_Return);
            });
            typeEnter(QStringLiteral("OXYGEN PER HOUR"));
            active = QTest::qWaitForWindowActive(&w, forms::test::windowWaitMs());
            if (!active)
                return;
            typeEnter(QStringLiteral("2"));
            for (int c = 1; c < e::kColumns; ++c)
                row1 << w.grid()->TextMatrix(1, c);
        });
        QVERIFY(active);
        QCOMPARE(row1.value(1).left(15), QStringLiteral("OXYGEN PER HOUR"));
        QCOMPARE(row1.value(3), QStringLiteral("2"));
        QCOMPARE(row1.value(4), money::plain(2 * row1.value(2).toDouble()));
    }

    // The same code on a second row is refused and its cell emptied; a code the search does not know leaves
    // the editor on the code.
    void codeTwiceAndUnknownCode() {
        forms::test::ScriptedResponder answers;
        QString second;
        int colAfterUnknown = -1;
        withEarlyGrid([&](frmAssess& w) {
            startTyping(w);
            typeEnter(QStringLiteral("OX001"));
            typeEnter(QStringLiteral("1"));
            typeEnter(QStringLiteral("OX001"));
            second = w.grid()->TextMatrix(2, e::ExamCode);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ZZ999"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            colAfterUnknown = w.grid()->Col();
        });
        QCOMPARE(answers.texts(), QStringList{"Exam already selected."});
        QCOMPARE(answers.last().title, QStringLiteral("Assessment"));
        QCOMPARE(second, QString());
        QCOMPARE(colAfterUnknown, int(e::ExamCode));
    }

    // On the eighth row Enter on the quantity fills the amount and the total, says once that eight items are
    // all, and puts the focus on Save.
    void eightItemsOnly() {
        forms::test::ScriptedResponder answers;
        QString total;
        bool saveFocused = false;
        withEarlyGrid([&](frmAssess& w) {
            startTyping(w);
            w.grid()->LeaveCell();
            w.grid()->setRow(e::kItemRows);
            w.grid()->setCol(e::ExamCode);
            w.grid()->EnterCell();
            typeEnter(QStringLiteral("OX001"));
            typeEnter(QStringLiteral("2"));
            total = child<QLineEdit>(&w, "txtGross")->text();
            saveFocused = child<QPushButton>(&w, "cmdSave")->hasFocus();
        });
        QCOMPARE(answers.texts(), QStringList{"Data entry is limited to 8 items only."});
        QCOMPARE(total, QStringLiteral("170.00"));
        QVERIFY(saveFocused);
    }
};

QTEST_MAIN(TestEarlyAssessment)
#include "test_earlyassessment.moc"
