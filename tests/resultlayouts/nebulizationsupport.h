#pragma once

#include "resultlayouts/nebulizationsave.h"
#include "resultsfixture.h"

#include <QLabel>
#include <QPushButton>

// What the nebulization sheet's tests share: typing into the sheet's boxes, opening the sheet, another
// workstation's entry, and the sheet's rows read back.
namespace nebulizationtest {

using resultstest::child;

inline const QString kSaved = QStringLiteral("New Record was Saved.");
inline const QString kNoPatient = QStringLiteral("Can't proceed without Patient Name.");

// Types over what a box holds.
inline void typeOver(QWidget* w, const QString& box, const QString& typed) {
    auto* edit = child<QLineEdit>(w, box);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
}

// Types over what a box holds, then Enter.
inline void enter(QWidget* w, const QString& box, const QString& typed) {
    typeOver(w, box, typed);
    QTest::keyClick(child<QLineEdit>(w, box), Qt::Key_Return);
}

inline void click(QWidget* w, const char* button) {
    QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton);
}

inline QString label(QWidget* w, const char* name) {
    return child<QLabel>(w, name)->text();
}

// Another workstation's new entry for admission 4001.
inline nebulization::Entry theirEntry() {
    nebulization::Entry e;
    e.idNum = QStringLiteral("4001");
    e.orderDate = QDateTime(QDate(2026, 3, 16), QTime(7, 0));
    e.dateGiven = QDate(2026, 3, 16);
    e.timeGiven = QTime(7, 15);
    e.medicine = QStringLiteral("THEIRS");
    e.user = QStringLiteral("1002");
    return e;
}

// Opens the sheet as its menu item does and acts on it while it is shown.
inline void withSheet(const std::function<void(QWidget*)>& act) {
    forms::test::whenModalShown(act);
    openers::nebulization().show();
}

// The sheet's rows: how many entries an admission or visit has, an entry's medicine, a shift's therapist, and
// an entry stored as another program stores it.
inline int entries(db::Connection& c, const QString& idNum) {
    return resultstest::count(
        c, QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoNebulization WHERE IdNum = ?"), {idNum});
}
inline QString medicineOf(db::Connection& c, const QString& idNum, int counter) {
    return c
        .scalar(QStringLiteral("SELECT Medicine FROM CLINICAL_AREA..tbPulmoNebulization WHERE IdNum = ? AND "
                               "Counter = ?"),
                {idNum, counter})
        .toString();
}
inline QString therapist(db::Connection& c, const QString& idNum, int shift) {
    return c
        .scalar(
            QStringLiteral("SELECT PulmoTherapist%1 FROM CLINICAL_AREA..tbPulmoTherapist WHERE Idnum = ?").arg(shift),
            {idNum})
        .toString();
}
inline void addEntry(db::Connection& c, const QString& idNum, int counter, const QString& ordered,
                     const QString& medicine) {
    c.call(QStringLiteral("Clinical_Area..spPulmo_GetNebulization"),
           {idNum, ordered, "03/16/2026", "08:15:00 AM", medicine, "1002", counter, ""});
}

} // namespace nebulizationtest
