/*
 * Keeps one table of the program's guarded actions and checks their rights at two points. Each
 * entry holds the action's display name, what it does, the numbered command right it needs (if
 * any) and where that right is asked. Gate::press asks at the button, reading the rights on the
 * user connection, and shows a refusal box. Passage asks again on the connection of the work's own
 * transaction and throws Refused instead. Both look the action up through entryOf, which builds
 * the table once and indexes it by the action's number; an entry that names no command passes both
 * checks without asking.
 */
#include "common/actionrights.h"

#include "common/connections.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "platform/forms/msgbox.h"
#include "suite/currentuser.h"

namespace rights {

namespace {

using commands::Command;

// Gives the logged-in user's employee code, or an empty string when the session has no current
// user; the checks then run with an empty code.
QString userAtKeyboard() {
    const auto& user = session().CurrentUser;
    return user ? user->employeecode() : QString();
}

// The places a right is asked, as the table says them.
const QString kSaveAfterPrompt = QStringLiteral("at the press; again inside the save's transaction, after the "
                                                "validating user when one is asked for");
// Like kSaveAfterPrompt, this is text for the table's where field only. Nothing in this file asks
// the right at the places these strings name; the checks happen where callers use Gate and
// Passage.
const QString kSaveAndPrint = QStringLiteral("at the press; again inside the save's transaction, after the "
                                             "validating user when one is asked for; again inside the print's "
                                             "transaction, with its audit row");

// Packs one table entry in ActionRight's field order (action, name, what, command, where). The
// name and description arrive as UTF-8 literals and are converted here.
ActionRight make(Action action, const char* name, const char* what, std::optional<Command> command,
                 const QString& where) {
    return {action, QString::fromUtf8(name), QString::fromUtf8(what), command, where};
}

// Holds one case per action, each fixing its entry's texts and command. The right's number is not
// stored here; it is looked up from the command, as tellSavedButNotPrinted does through
// commands::rightOf. An entry whose command is std::nullopt is never checked by Gate or Passage,
// whatever its where text says.
ActionRight build(Action action) {
    switch (action) {
    case Action::AssessmentSave:
        return make(action, "Cash Assessment Entry: Save", "save the assessment", Command::Assessment,
                    kSaveAfterPrompt);
    case Action::AssessmentSavePrint:
        return make(action, "Cash Assessment Entry: Print", "save and print the assessment", Command::Assessment,
                    kSaveAndPrint);
    case Action::AssessmentRevoke:
        return make(action, "List of Assessment Entries: Revoke Assessment (and the double-click)",
                    "revoke the assessment", Command::AssessmentStatus,
                    QStringLiteral("at the press (the double-click: after its question); again inside the "
                                   "revocation's transaction"));
    case Action::AssessmentReprint:
        return make(action, "List of Assessment Entries: Print Assessment", "print the assessment again",
                    Command::AssessmentStatus,
                    QStringLiteral("at the press; again inside the transaction of the reprint's user-update and "
                                   "audit rows, once its report is open"));
    case Action::CashReceiptRequestSave:
        return make(action, "older cash request window: Save", "save the paid requests", Command::InPatientRequest,
                    QStringLiteral("at the press; again inside the save's transaction"));
    case Action::InPatientRequestSave:
        return make(action, "in-patient request window: Save", "save the charges", Command::InPatientRequest,
                    kSaveAfterPrompt);
    case Action::InPatientRequestSavePrint:
        return make(action, "in-patient request window: Save and Print", "save and print the charges",
                    Command::InPatientRequest, kSaveAndPrint);
    case Action::OutPatientRequestSave:
        return make(action, "out-patient request window: Save", "save the charges", Command::ChargeEntry,
                    kSaveAfterPrompt);
    case Action::OutPatientRequestSavePrint:
        return make(action, "out-patient request window: Save and Print", "save and print the charges",
                    Command::ChargeEntry, kSaveAndPrint);
    case Action::LateChargeSave:
        return make(action, "late-charge request window: Save", "save the late charges", Command::ReceivableEntry,
                    kSaveAfterPrompt);
    case Action::LateChargeSavePrint:
        return make(action, "late-charge request window: Save and Print", "save and print the late charges",
                    Command::ReceivableEntry, kSaveAndPrint);
    case Action::OlderLateChargeSave:
        return make(action, "older late-charge window: Save", "save the late charges", Command::ReceivableEntry,
                    QStringLiteral("at the press; again inside the save's transaction"));
    case Action::OlderLateChargeSavePrint:
        return make(action, "older late-charge window: Save and Print", "save and print the late charges",
                    Command::ReceivableEntry, QStringLiteral("at the press; again inside the save's transaction"));
    case Action::ChargeSlipReprint:
        return make(action, "Re-Print Chargeslip: Re-Print", "print the charge slip again",
                    Command::RePrintChargeslip,
                    QStringLiteral("at the press; again inside the transaction of the reprint's user-update row"));
    case Action::PackagePrint:
        return make(action, "package-request list: Print", "print the package", std::nullopt,
                    QStringLiteral("no numbered right: the list is open to every user"));
    case Action::PrepaidFormPrint:
        return make(action, "Prepaid Transactions: Print Request Form", "print the request form", std::nullopt,
                    QStringLiteral("no numbered right: the prepaid button opens the list to every user at the "
                                   "site that has it"));
    case Action::OlderLedgerView:
        return make(action, "older patient ledger: View", "make the ledger's rows", std::nullopt,
                    QStringLiteral("no numbered right (nothing opens the window)"));
    case Action::ChargeSlipSetting:
        return make(action, "Change Chargeslip Settings: Save", "set the charge-slip counter", std::nullopt,
                    QStringLiteral("no numbered right: the menu item is hidden at every site and asks none"));
    // The same Revoke press maps to two actions with different commands, one for in-patients and
    // one for out-patients. The caller must pick the action by the patient's kind before it asks.
    case Action::NurseRequestRevokeInPatient:
        return make(action, "pending nurse-request list: Revoke (an in-patient's request)", "revoke the nurse request",
                    Command::InPatientRequest,
                    QStringLiteral("at the press; again inside the revocation's transaction, after \"Are you sure "
                                   "to revoke?\""));
    case Action::NurseRequestRevokeOutPatient:
        return make(action, "pending nurse-request list: Revoke (an out-patient's request)",
                    "revoke the nurse request", Command::ChargeEntry,
                    QStringLiteral("at the press; again inside the revocation's transaction, after \"Are you sure "
                                   "to revoke?\""));
    case Action::NurseRequestPrint:
        return make(action, "pending nurse-request list: Print", "print the nurse request", std::nullopt,
                    QStringLiteral("no numbered right: the list is open to every user"));
    case Action::NurseRequestRecognize:
        return make(action, "pending nurse-request list: Recognize", "print the recognize form", std::nullopt,
                    QStringLiteral("no numbered right: the list is open to every user"));
    case Action::RequestCancellation:
        return make(action, "request cancellation: Revoke", "cancel the request", Command::RequestCancellation,
                    QStringLiteral("at the press; again inside the cancellation's transaction"));
    case Action::ClearForDischarge:
        return make(action, "clearance for discharge: Save", "clear the patient for discharge",
                    Command::DischargeNotice,
                    QStringLiteral("at the press; again inside the clearance's transaction, after the department "
                                   "access prompt where one is asked for"));
    case Action::ResultSave:
        return make(action, "Pulmonary Result: Save", "save the result", Command::ResultEntry, kSaveAfterPrompt);
    case Action::ResultSavePrint:
        return make(action, "Pulmonary Result: Save/Print", "save and print the result", Command::ResultEntry,
                    kSaveAndPrint);
    case Action::ResultPrintOnlyNew:
        return make(action, "Pulmonary Result: Print Only (a new result)", "mark the result printed",
                    Command::ResultEntry,
                    QStringLiteral("at the press; again inside the transaction of its status and audit rows"));
    case Action::ResultPrintOnlyStored:
        return make(action, "Pulmonary Result: Print Only (a stored result)", "print the result",
                    Command::ResultInquiry,
                    QStringLiteral("at the press; again inside the transaction of its audit row"));
    case Action::SiteResultSave:
        return make(action, "every other result window: Save", "save the result", Command::ResultEntry,
                    kSaveAfterPrompt);
    case Action::SiteResultSavePrint:
        return make(action, "every other result window: Save and Print", "save and print the result",
                    Command::ResultEntry, kSaveAndPrint);
    case Action::ResultEdit:
        return make(action, "Pulmonary Result: Save (a stored result)", "save the edited result", Command::ResultEntry,
                    kSaveAfterPrompt);
    case Action::ResultEditPrint:
        return make(action, "Pulmonary Result: Save/Print (a stored result)", "save and print the edited result",
                    Command::ResultEntry, kSaveAndPrint);
    case Action::SiteResultEdit:
        return make(action, "every other result window: Save (a stored result)", "save the edited result",
                    Command::ResultEntry, kSaveAfterPrompt);
    case Action::SiteResultEditPrint:
        return make(action, "every other result window: Save and Print (a stored result)",
                    "save and print the edited result", Command::ResultEntry, kSaveAndPrint);
    case Action::NebulizationSave:
        return make(action, "Nebulization: Save (an entry, or the shifts' therapists)", "save the nebulization sheet",
                    std::nullopt,
                    QStringLiteral("no numbered right: the sheet opens from the Others menu to every user, and "
                                   "writes no audit row"));
    case Action::ResultCancellation:
        return make(action, "Cancel Result: Cancel Result", "cancel the result", Command::ResultCancellation,
                    QStringLiteral("at the press; again inside the cancellation's transaction, after \"Proceed on "
                                   "Result Cancellation?\" and the validating user"));
    case Action::PharmacyRequestSave:
        return make(action, "pharmacy request window: Save", "send the request to the pharmacy",
                    Command::PharmacyRequest, QStringLiteral("at the press; again inside the save's transaction"));
    case Action::SupplyRequestSave:
        return make(action, "central-supply request window: Save", "send the request to the central supply",
                    Command::SupplyRequest, QStringLiteral("at the press; again inside the save's transaction"));
    case Action::OlderPharmacySend:
        return make(action, "older pharmacy send window: Save", "send the request to the pharmacy",
                    Command::PharmacyRequest, QStringLiteral("at the press; again inside the save's transaction"));
    case Action::PharmacyRevoke:
        return make(action, "Pharmacy Requests: Revoke", "revoke the pharmacy request", Command::PharmacyStatus,
                    QStringLiteral("at the press; again inside the revocation's transaction"));
    case Action::SupplyRevoke:
        return make(action, "CSR Requests: Revoke", "revoke the supply request", Command::SupplyStatus,
                    QStringLiteral("at the press; again inside the revocation's transaction"));
    case Action::PharmacyPrintByPatient:
        return make(action, "Pharmacy Requests: Print by Patient", "print the patient's requests",
                    Command::PharmacyStatus,
                    QStringLiteral("at the press; again inside the transaction of its user-update row, once its "
                                   "report is open"));
    case Action::SupplyPrintByPatient:
        return make(action, "CSR Requests: Print by Patient", "print the patient's requests", Command::SupplyStatus,
                    QStringLiteral("at the press; again inside the transaction of its user-update row, once its "
                                   "report is open"));
    case Action::RightsGateTry:
        return make(action, "Password Entry: Ok (User Rights and the User Log)", "try the password", std::nullopt,
                    QStringLiteral("no numbered right: every user may try the gate; a wrong password is kept in "
                                   "the log-in log, and the next try waits, as at the log-in"));
    case Action::UserRightsSave:
        return make(action, "User Rights: Save", "save the user's rights", std::nullopt,
                    QStringLiteral("no numbered right: the password gate in front of the window"));
    case Action::ProgramAccessSave:
        return make(action, "Program Access Settings: Save", "save the item of the rights catalogue", std::nullopt,
                    QStringLiteral("no numbered right: the password gate in front of the user-rights window, "
                                   "which opens it"));
    case Action::WalkInUpdate:
        return make(action, "walk-in update window: Save", "update the walk-in patient", std::nullopt,
                    QStringLiteral("no numbered right (nothing opens the window)"));
    case Action::WalkInRegistration:
        return make(action, "walk-in windows: Save (a new walk-in)", "register the walk-in patient", std::nullopt,
                    QStringLiteral("no numbered right: the lists that offer Add Cash Patient asked their own"));
    case Action::PrecautionsStationLog:
        return make(action, "Precautions: the station log row", "write the station log", std::nullopt,
                    QStringLiteral("no numbered right (nothing in the program calls it)"));
    case Action::PrecautionsSave:
        return make(action, "Precautions: Save", "save the patient's precautions", std::nullopt,
                    QStringLiteral("no numbered right: the request window that opens it asked its own; a "
                                   "validating user approves every save"));
    }
    // Reached only by a value that no case names. That entry has empty texts and no command, so
    // Gate and Passage let it pass and refusalText gives an empty string.
    return make(action, "", "", std::nullopt, QString());
}

} // namespace

// Looks an action up by its number; the number must lie within the table, from 0 to kActionCount -
// 1.
const ActionRight& entryOf(Action action) {
    // Built on the first call and kept for the rest of the run, since C++ initialises a
    // function-local static once, even across threads. The references returned stay valid, and
    // build runs once per action.
    static const QList<ActionRight> all = table();
    // Works because table appends Action(0), Action(1) and so on in order, so the entry at
    // position n is the one for action n.
    return all[int(action)];
}

// Builds a fresh list on every call. entryOf keeps its own copy, so lookups made through it do not
// rebuild the table.
QList<ActionRight> table() {
    QList<ActionRight> all;
    // Assumes the actions are numbered without gaps from 0 to kActionCount - 1; a number that no
    // case names still gets the fallback entry from after the switch.
    for (int a = 0; a < kActionCount; ++a)
        all << build(Action(a));
    return all;
}

// Empty for an action with no command, since such an action is never refused. Otherwise the
// wording comes from commands::refusalNaming, given the entry's what text and the user.
QString refusalText(Action action, const QString& user) {
    const ActionRight& entry = entryOf(action);
    return entry.command ? commands::refusalNaming(*entry.command, entry.what, user) : QString();
}

// Tells the user, after a save that went through, that the print was refused inside its own
// transaction. The message joins the caller's pieces (the saved sentence, what was not printed,
// where to print it again) with the right's number and the command's name, both taken from the
// refused action's entry.
void tellSavedButNotPrinted(const Refused& refused, const QString& saved, const QString& printed,
                            const QString& printAgainFrom) {
    // Reads the entry's command without checking it, so the Refused given must come from a
    // Passage, which throws only for an action that has a command.
    const Command command = *entryOf(refused.action).command;
    const commands::CommandRight needed = commands::rightOf(command);
    forms::msgBox(QStringLiteral("%1, but %2 was not printed: right %3 (%4) is needed to print it, and user %5 does "
                                 "not hold it now. Print it again from %6.")
                      .arg(saved, printed, needed.right, commands::nameOf(command), refused.user, printAgainFrom),
                  forms::Buttons::Ok, refused.icon, QStringLiteral("Message"));
}

// A user given to the gate wins over the keyboard. Without one, the logged-in user's code is read
// anew at each call, so a log-in change between presses is seen.
QString Gate::user() const {
    return m_user ? *m_user : userAtKeyboard();
}

// Returns true to let the press go on. An action with no command passes at once; otherwise the
// user is checked and, when refused, a box is shown before false is returned.
bool Gate::press() const {
    const ActionRight& entry = entryOf(m_action);
    if (!entry.command)
        return true;
    const QString asked = user();
    // Read as saved, without the rights check's work table: a press writes nothing, so it never waits for
    // another workstation that holds the database (the save's own transaction waits, and says so).
    if (commands::holds(common::userConnection(), asked, *entry.command))
        return true;
    // The refusal is shown here with the command's own icon, so a caller that gets false can stop
    // without a message of its own.
    forms::msgBox(refusalText(m_action, asked), forms::Buttons::Ok, commands::refusalIcon(*entry.command));
    return false;
}

// Checks the right on the given connection once m_transaction has been built on it. The check
// therefore reads the rights on that connection, not on the user connection that Gate::press read.
Passage::Passage(db::Connection& connection, Action action, const QString& user)
    : m_connection(connection), m_action(action), m_user(user), m_transaction(connection) {
    const ActionRight& entry = entryOf(action);
    // Only an action with a command can be refused. The user checked is the one the caller passes,
    // which need not be the one at the keyboard.
    if (entry.command && !commands::holds(connection, m_user, *entry.command)) {
        Refused refused;
        refused.text = refusalText(action, m_user);
        refused.icon = commands::refusalIcon(*entry.command);
        refused.action = action;
        refused.user = m_user;
        // Thrown by value as rights::Refused, carrying the text, icon, action and user a caller
        // needs to report it; tellSavedButNotPrinted reads its action, user and icon. As the
        // exception leaves the constructor, the members already built, m_transaction among them,
        // are destroyed.
        throw refused;
    }
}

} // namespace rights
