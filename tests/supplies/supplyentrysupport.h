#pragma once

#include "common/sessionstate.h"
#include "platform/forms/modaltest.h"
#include "suite/druglist.h"
#include "supplies/frmphentry.h"
#include "supplies/windows.h"
#include "support/fixture.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <algorithm>

// What the request entry tests share: a logged-in demo session with the drug components connected, the
// twins opened as the button bar opens them, and the patient and the lines typed as a user types them.
namespace supplyentrytest {

template <typename T> T* child(QWidget* w, const char* name) {
    T* found = w->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

inline std::unique_ptr<testsupport::Fixture> demoSession() {
    auto fixture = std::make_unique<testsupport::Fixture>(testsupport::Fixture::Data::Demo);
    fixture->logIn();
    SessionState& s = session();
    s.DrugObj->InitConnect(s.SharedConnection);
    s.DrugList = std::make_shared<Brevanok::clsListdrugs>();
    s.DrugList->InitConnection(s.SharedConnection);
    supplies::provideWindows();
    return fixture;
}

inline SupplyEntryWindow& window(supplyrequest::Kind kind) {
    if (kind == supplyrequest::Kind::Pharmacy)
        return frmPHEntry::instance();
    return frmCSEntry::instance();
}

// A demo session whose items are looked up by their names, with no stock asked at the code.
inline std::unique_ptr<testsupport::Fixture> namedItemsSession() {
    auto fixture = demoSession();
    settingsForWriting().ByGeneric = false;
    settingsForWriting().AllowZeroOnHand = false;
    return fixture;
}

// Both twins closed, as a test may have left them open.
inline void closeEntries() {
    for (supplyrequest::Kind k : {supplyrequest::Kind::Pharmacy, supplyrequest::Kind::CentralSupply})
        window(k).close();
}

// Opens the twin modally and runs `act` on it while it is shown.
inline void withEntry(supplyrequest::Kind kind, const std::function<void(SupplyEntryWindow&)>& act) {
    SupplyEntryWindow& w = window(kind);
    forms::test::whenModalShown([&](QWidget*) { act(w); });
    w.open(openers::Showing::Modal);
}

inline QLineEdit* editor(QWidget* w) {
    return child<QLineEdit>(w, "txtEntry");
}

// The next pick list takes its first row (or is closed, when `pick` is false).
inline void answerPickList(bool pick = true) {
    forms::test::whenModalShown([pick](QWidget* list) {
        QTest::keyClick(child<QLineEdit>(list, "txtSearch"), pick ? Qt::Key_Return : Qt::Key_Escape);
    });
}

// A confined patient picked by last name from the in-patient list.
inline void chooseConfined(QWidget* w, const QString& lastName) {
    child<QRadioButton>(w, "optType_2")->setChecked(true);
    QLineEdit* name = child<QLineEdit>(w, "txtPname");
    name->setText(lastName);
    answerPickList();
    QTest::keyClick(name, Qt::Key_Return);
}

// An out-patient found by visit number.
inline void chooseOutPatient(QWidget* w, const QString& idNum) {
    child<QRadioButton>(w, "optType_1")->setChecked(true);
    QLineEdit* name = child<QLineEdit>(w, "txtPname");
    name->setText(idNum);
    QTest::keyClick(name, Qt::Key_Return);
}

// Types into the editor on the current cell and presses Enter.
inline void enter(QWidget* w, const QString& text) {
    QLineEdit* e = editor(w);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii)
        QTest::keyClicks(e, text);
    else
        forms::test::typeText(e, text);
    QTest::keyClick(e, Qt::Key_Return);
}

inline QStringList line(SupplyEntryWindow& w, int row) {
    QStringList cells;
    for (int c = 0; c < supplyrequest::ColumnCount; ++c)
        cells << w.TextMatrix(row, c);
    return cells;
}

inline bool saveEnabled(QWidget* w) {
    return child<QPushButton>(w, "cmdMedOption_0")->isEnabled();
}

inline void click(QWidget* w, const char* name) {
    QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton);
}

} // namespace supplyentrytest
