#pragma once

#include "cashpatients/frmassessment.h"
#include "cashpatients/frmassessmentrules.h"
#include "charging/chargingsupport.h"
#include "platform/db/connection.h"
#include "platform/forms/modaltest.h"
#include "platform/reports/context.h"
#include "platform/reports/report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

// What the cash window tests share: finding controls, reading rows back, opening the assessment window
// as the main window does and typing its lines with the keyboard.
namespace cashtest {

template <typename T> T* child(QWidget* w, const char* name) {
    T* found = w->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

inline QLineEdit* box(QWidget* w, const char* name) {
    return child<QLineEdit>(w, name);
}

inline QPushButton* button(QWidget* w, const char* name) {
    return child<QPushButton>(w, name);
}

// The rows of a statement as texts ("NULL" for a null), for comparing with what a window wrote.
inline QList<QStringList> rowsOf(db::Connection& c, const QString& sql, const QVariantList& values = {}) {
    QList<QStringList> out;
    const db::Recordset rs = c.open(sql, values);
    for (const QVariantList& r : rs.rows()) {
        QStringList texts;
        for (const QVariant& v : r)
            texts << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        out << texts;
    }
    return out;
}

inline int count(db::Connection& c, const QString& sql, const QVariantList& values = {}) {
    return c.scalar(sql, values).toInt();
}

// Opens the assessment window as the dispatcher does and runs `act` on it while it is shown; the window is
// closed afterwards when `act` left it open (its closing question answered by the test's responder).
inline void withAssessment(const std::function<void(frmAssessment&)>& act) {
    forms::test::whenModalShown([&](QWidget*) { act(frmAssessment::instance()); });
    frmAssessment::instance().open();
}

// Presses Enter in whatever has the keyboard.
inline void enter() {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus, Qt::Key_Return);
}

// Types into whatever has the keyboard, then Enter.
inline void typeEnter(const QString& text) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClicks(focus, text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// Types a text as a keyboard sends it, a key a character: one with no key of its own (an accented letter, an
// accent) comes as a key that carries it, as a keyboard's compose or dead key gives it.
inline void typeKeys(QWidget* box, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(box, c.toLatin1());
            continue;
        }
        QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Fills the walk-in registration on screen with a payer's names, a birth date and an address, and saves it.
inline void registerWalkIn(QWidget* registration, const QString& last, const QString& first) {
    typeKeys(box(registration, "txtLastName"), last);
    typeKeys(box(registration, "txtFirstName"), first);
    auto* date = registration->findChild<QWidget*>(QStringLiteral("mskBdate"));
    date->setFocus();
    QTest::keyClick(date, Qt::Key_Home);
    QTest::keyClicks(date, QStringLiteral("06301990"));
    QTest::keyClick(date, Qt::Key_Return);
    QTest::keyClicks(box(registration, "txtHouse"), QStringLiteral("1 main st."));
    box(registration, "txtZipCode")->setText(QStringLiteral("1003"));
    QTest::mouseClick(button(registration, "cmdSave"), Qt::LeftButton);
}

// A walk-in found by last name, with a requesting doctor: the keyboard is then in the grid.
inline void walkInWithDoctor(frmAssessment& w, const QString& lastName, const QString& doctor) {
    // Keys reach the window the user works in once it is active.
    QVERIFY(QTest::qWaitForWindowActive(&w, forms::test::windowWaitMs()));
    child<QRadioButton>(&w, "optType_0")->setChecked(true);
    QLineEdit* name = box(&w, "txtSname");
    name->setFocus();
    typeKeys(name, lastName);
    QTest::keyClick(name, Qt::Key_Return);
    if (doctor.isEmpty())
        return;
    QLineEdit* code = box(&w, "txtDoctorID");
    code->setFocus();
    QTest::keyClicks(code, doctor);
    QTest::keyClick(code, Qt::Key_Return);
}

// One line typed from its Department cell with the keyboard: the department, the code, then Enter on the
// type and the quantity (when one is given, typed over the proposed 1); ends on the next line.
inline void typeLine(const QString& dept, const QString& code, const QString& quantity = QString()) {
    typeEnter(dept);
    typeEnter(code);
    enter(); // Type
    if (!quantity.isEmpty()) {
        typeEnter(quantity);
    } else {
        enter();
    }
}

inline assessment::AssessmentLine lineAt(frmAssessment& w, int row) {
    return w.lines().value(row - 1);
}

// Waits, within the bound a window is given, until the surcharge boxes' timer (the window's one-second
// timer) has ticked and its pass has run. False when it did not tick in time.
inline bool surchargeTimerTicked(frmAssessment& w) {
    for (QTimer* timer : w.findChildren<QTimer*>()) {
        if (timer->interval() == 1000 && timer->isActive()) {
            QSignalSpy tick(timer, &QTimer::timeout);
            return tick.wait(forms::test::windowWaitMs());
        }
    }
    return false;
}

// A click on a cell of the assessment's item grid (rows counted from the first line, 1).
inline void clickCell(frmAssessment& w, int row, int col) {
    QTableWidget* table = w.grid()->table();
    const QRect cell = table->visualRect(table->model()->index(row - 1, col));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
}

// "Mark-up Fee" ticked and the mark-up of `percent` picked from its list.
inline void pickMarkup(frmAssessment& w, double percent) {
    QTest::mouseClick(child<QCheckBox>(&w, "chkStatFee"), Qt::LeftButton);
    auto* list = child<QTableView>(&w, "grdMarkup");
    for (int r = 0; r < list->model()->rowCount(); ++r) {
        if (list->model()->index(r, 1).data().toDouble() == percent) {
            const QModelIndex cell = list->model()->index(r, 2);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(cell).center());
            return;
        }
    }
    QFAIL("no such mark-up");
}

} // namespace cashtest
