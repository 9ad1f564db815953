/*
 * Gives the birth-date picker its blank state, and provides a walk-in registration that shows
 * every database error as a failed save.
 */
#include "patients/walkinform.h"

#include "common/connections.h"
#include "common/openers.h"
#include "platform/db/dberror.h"
#include "platform/forms/msgbox.h"

#include <QApplication>

OptionalDateEdit::OptionalDateEdit(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    // The range starts at noDate(), and the special text shows at the range's minimum, so no date
    // reads as blank.
    setDateRange(noDate(), QDate(9999, 12, 31));
    setSpecialValueText(QStringLiteral(" "));
    setCalendarPopup(true);
}

namespace walkin {

std::optional<QString> registerAndHandOver(const QString& procedure, const Patient& p, const QString& orNum,
                                           double amount) {
    QString number;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        number = registerPatient(common::sharedConnection(), procedure, p);
    } catch (const db::DbError& e) {
        // The override cursor is restored on both paths, before the message box and before handing
        // over.
        QApplication::restoreOverrideCursor();
        qWarning("walk-in registration rolled back: %s", qPrintable(e.message()));
        forms::msgBox(QStringLiteral("Data Not Successfully Saved!"), forms::Buttons::Ok, forms::Icon::None,
                      QStringLiteral("Warning"));
        return std::nullopt;
    }
    QApplication::restoreOverrideCursor();
    openers::OutRequestMembers& out = openers::outRequest().members();
    out.IdNumber = number;
    out.CashOrNum = orNum;
    out.CashPrice = amount;
    out.CashBasis = true;
    out.NurseCommnunication = false;
    return number;
}

} // namespace walkin
