#include "charging/chargesave.h"

#include "charging/chargesaverun.h"
#include "platform/db/connection.h"
#include "platform/db/dbcause.h"
#include "platform/db/dberror.h"
#include "platform/db/embeddedsync.h"
#include "platform/db/registry.h"
#include "suite/components.h"

#include <algorithm>
#include <exception>
#include <variant>

namespace charging {

using namespace saving;

ChargeMessage saving::stopMessage(const QString& text, forms::Icon icon) {
    return {text, QStringLiteral("Message"), icon, {}};
}

namespace {

ChargeMessage failureMessage(const std::exception& e) {
    if (const auto* lost = dynamic_cast<const db::DbError*>(&e); lost && lost->connectionLost())
        return {QStringLiteral("The connection to the hospital database was lost during the save. The database undid "
                               "the whole save: nothing of it was kept and no number was used. The lines are still "
                               "in the window: save them again.") +
                    (lost->message().contains(QStringLiteral("does not answer yet"))
                         ? QStringLiteral(" The database does not answer yet; wait a moment before saving.")
                         : QString()),
                QStringLiteral("Message"), forms::Icon::Critical, lost->message().section(u'\n', 1)};
    // What stood in the save's way, when the database named it: another workstation's work, a full disk.
    if (const auto* refused = dynamic_cast<const db::DbError*>(&e)) {
        if (const db::CauseWords words = db::wordsFor(db::causeOf(refused->message())); !words.what.isEmpty())
            return {QStringLiteral("The charges could not be saved, and nothing of this save was kept. ") + words.what +
                        u' ' + words.advice + QStringLiteral(" The lines are still in the window: save them again."),
                    QStringLiteral("Message"), forms::Icon::Critical, refused->message()};
    }
    return {QStringLiteral("The charges could not be saved, and nothing of this save was kept. The lines are still "
                           "in the window: try again, and if it keeps failing, call the system administrator."),
            QStringLiteral("Message"), forms::Icon::Critical, QString::fromLocal8Bit(e.what())};
}

} // namespace

QString ChargeSavePolicy::requestLineFlag(const QString& department) const {
    if (department == kSection)
        return QStringLiteral("0");
    return ownKindDepartments.contains(department) ? QString() : QStringLiteral("1");
}

QString ChargeSavePolicy::billLineKind(const QString& department) const {
    return department == kSection || ownKindDepartments.contains(department) ? QStringLiteral("D")
                                                                             : QStringLiteral("P");
}

namespace {

// Late charges keep the records of the patient's own kind (line flags, bill kinds, stock-card number), but
// log and confirm as the in-patient save does, by the patient's number, and always under the plain
// charge-slip counter.
ChargeSavePolicy lateCharges(ChargeSavePolicy kind, const ChargeSavePolicy& inPatient) {
    kind.userUpdateAction = inPatient.userUpdateAction;
    kind.userUpdateKeyIsChargeSlip = inPatient.userUpdateKeyIsChargeSlip;
    kind.savedMessage = inPatient.savedMessage;
    kind.taxAuthorityNumbering = false;
    return kind;
}

} // namespace

const ChargeSavePolicy& policyOf(ChargeWindow window) {
    static const ChargeSavePolicy inPatient{QStringLiteral("I"),
                                            {QStringLiteral("OX")},
                                            true,
                                            true,
                                            true,
                                            QStringLiteral("IPD SAVE REQUEST "),
                                            false,
                                            QStringLiteral("Data Successfully Saved! ChargesLip No.:  "),
                                            true};
    static const ChargeSavePolicy outPatient{QStringLiteral("O"),
                                             {QStringLiteral("RU"), QStringLiteral("RN")},
                                             false,
                                             false,
                                             false,
                                             QStringLiteral("SAVE OPD CHARGES "),
                                             true,
                                             QStringLiteral("Data Successfully Saved! ChargeSlip No. : "),
                                             true};
    static const ChargeSavePolicy receivableInPatient = lateCharges(inPatient, inPatient);
    static const ChargeSavePolicy receivableOutPatient = lateCharges(outPatient, inPatient);
    switch (window) {
    case ChargeWindow::InPatient:
        return inPatient;
    case ChargeWindow::OutPatient:
        return outPatient;
    case ChargeWindow::ReceivableInPatient:
        return receivableInPatient;
    case ChargeWindow::ReceivableOutPatient:
        return receivableOutPatient;
    }
    return inPatient;
}

rights::Action saveAction(ChargeWindow window, bool print) {
    switch (window) {
    case ChargeWindow::InPatient:
        return print ? rights::Action::InPatientRequestSavePrint : rights::Action::InPatientRequestSave;
    case ChargeWindow::OutPatient:
        return print ? rights::Action::OutPatientRequestSavePrint : rights::Action::OutPatientRequestSave;
    case ChargeWindow::ReceivableInPatient:
    case ChargeWindow::ReceivableOutPatient:
        break;
    }
    return print ? rights::Action::LateChargeSavePrint : rights::Action::LateChargeSave;
}

ChargeSaveResult SaveCharges(const rights::Gate& gate, db::Connection& connection, Zembrak::clsDrug& drug,
                             const ChargeSaveInput& given) {
    ChargeSaveInput input = given;
    try {
        // An earlier save whose outcome was not known: found kept, it is the answer; else it is forgotten.
        if (input.unconfirmed) {
            if (auto earlier = settled(connection, input, *input.unconfirmed, {}, true))
                return *earlier;
            input.unconfirmed.reset();
        }
        const auto prepared = prepare(connection, input);
        if (const auto* stop = std::get_if<ChargeMessage>(&prepared))
            return unchanged(input, *stop);
        const auto& lines = std::get<QList<PreparedLine>>(prepared);
        // The stock card must be written inside this save's transaction. A cash-basis request posts none.
        const bool posts = !input.CashBasis && std::any_of(lines.begin(), lines.end(), [](const PreparedLine& p) {
            return isStockLine(p.department.RevenueID);
        });
        if (posts && drug.connection.get() != &connection)
            return unchanged(input, stopMessage(QStringLiteral("The medicines and supplies cannot be posted to the "
                                                               "stock card: the drug component is not connected to "
                                                               "this database. Nothing was saved."),
                                                forms::Icon::Critical));
        SaveRun run(connection, drug, input);
        run.readAhead(lines);
        try {
            // A window stays open while its user works: the right it was opened under may have been taken
            // away since, and the gate asks it again as the save's transaction begins.
            rights::Passage tx = gate.enter(connection);
            // Any failure rolls the whole save back: the procedures need no savepoint of their own.
            const db::ProceduresJoinTransaction joined(connection);
            // On the server the rows written go out with the save's next read: its rows, the draw, the stock
            // and the COMMIT in one exchange, so that the counters' row and a stock item's are held for no
            // exchange with this workstation (a nurse request's save: its rows written under the provisional
            // numbers with the draw, those after it with the COMMIT).
            const db::WritesSentAhead sentAhead(connection);
            run.run(lines, tx);
            try {
                tx.commit();
            } catch (const db::UndecidedCommit& e) {
                return undecided(input, run.unconfirmed(lines), e.message());
            } catch (const db::DbError& e) {
                throw SaveRun::inOwnWords(e);
            }
            run.takeDrawnNumbers();
        } catch (const db::DbError& e) {
            if (e.kind() != db::DbError::Kind::CommitUnknown)
                throw;
            return *settled(connection, input, run.unconfirmed(lines), e.message(), false);
        }
        return run.result();
    } catch (const rights::Refused& refused) {
        return unchanged(input, {refused.text, QString(), refused.icon, {}});
    } catch (const SaveStopped& stopped) {
        return unchanged(input, stopped.message);
    } catch (const std::exception& e) {
        return unchanged(input, failureMessage(e));
    }
}

} // namespace charging
