/*
 * Draws walk-in numbers from the shared counter row and registers cash patients under them.
 * GetNextWalkInNumber advances the counter inside the caller's transaction. registerPatient opens
 * that transaction through the registration right, draws a number, calls the register's procedure
 * and commits. registerAndHandOver runs all of this on the shared connection and, on success,
 * fills the out-patient request's members. Errors travel up as db::DbError and become message
 * boxes only in registerAndHandOver.
 */
#include "patients/walkin.h"

#include "common/actionrights.h"
#include "common/connections.h"
#include "common/openers.h"
#include "patients/formparts.h"
#include "patients/walkinqueries.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/unknownoutcome.h"
#include "platform/forms/msgbox.h"

namespace walkin {

// Each pass stores the drawn number even when the register already holds it, so the next pass
// starts after it: with lastopd W123 and W124 taken, W124 is written, then W125 is tried.
QString GetNextWalkInNumber(db::Connection& c) {
    for (;;) {
        db::Recordset counter = c.openUpdatable(queries::counter.sql, {}, queries::counterTable,
                                                {QStringLiteral("ID"), QStringLiteral("lastopd")});
        if (counter.eof())
            throw db::DbError(QStringLiteral("The walk-in counter has no row."));
        QString digits;
        const QString number = nextAfter(counter.text(QStringLiteral("lastopd")), &digits);
        counter.setValue(QStringLiteral("lastopd"), number);
        counter.setValue(QStringLiteral("transnum"), digits);
        // transnum keeps the bare digits beside the prefixed number; the write comes before the
        // free check, so a number that is already held is still used up.
        counter.update();
        // The register is keyed by the whole number (W124), not by its digits.
        if (c.scalar(queries::numberHeld.sql, {number}).toInt() == 0)
            return number;
    }
}

QString registerPatient(db::Connection& c, const QString& procedure, const Patient& p, QString* drawn) {
    rights::Passage tx = rights::Gate(rights::Action::WalkInRegistration).enter(c);
    const QString number = GetNextWalkInNumber(c);
    // Set before the procedure call and the commit, so a caller learns the number even when either
    // of them throws.
    if (drawn)
        *drawn = number;
    // The number was drawn free inside this transaction, so the register row is always a new patient's
    // ('0'); another patient's record is never sent as an update.
    c.call(procedure, {QStringLiteral("0"), number, p.lastName, p.firstName, p.middleName, p.houseStreet, p.barangay,
                       p.zipCode, p.sex, p.birthDate, p.civilStatus, p.age});
    // Commit comes last: a throw from the draw or from the call leaves both uncommitted.
    tx.commit();
    return number;
}

std::optional<QString> registerAndHandOver(const QString& procedure, const Patient& p, const QString& orNum,
                                           double amount) {
    QString number;
    QString drawn;
    try {
        // Scoped to the try block, so the wait pointer is gone before any message box shows.
        const formparts::WaitCursor wait;
        number = registerPatient(common::sharedConnection(), procedure, p, &drawn);
    } catch (const db::DbError& e) {
        if (db::outcomeUnknown(e)) {
            forms::msgBoxWithDetails(
                db::outcomeUnknownText(e, QStringLiteral("the patient was registered as walk-in %1").arg(drawn),
                                       QStringLiteral("What you typed is still in the window. Before registering the "
                                                      "patient again, look for %1 in Update Walk-In File: register "
                                                      "the patient again only if not found there.")
                                           .arg(p.lastName.trimmed().toUpper())),
                e.message(), forms::Icon::Critical, QStringLiteral("Warning"));
            return std::nullopt;
        }
        qWarning("walk-in registration rolled back: %s", qPrintable(e.message()));
        forms::msgBox(QStringLiteral("Data Not Successfully Saved!"), forms::Buttons::Ok, forms::Icon::None,
                      QStringLiteral("Warning"));
        return std::nullopt;
    }
    openers::OutRequestMembers& out = openers::outRequest().members();
    out.IdNumber = number;
    out.CashOrNum = orNum;
    out.CashPrice = amount;
    out.CashBasis = true;
    out.NurseCommnunication = false;
    return number;
}

} // namespace walkin
