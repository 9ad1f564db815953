#pragma once

#include "common/commandrights.h"
#include "platform/db/connection.h"
#include "platform/forms/boundary.h"

#include <QList>
#include <QString>
#include <optional>

// The one table of the actions that write the section's records, revoke one, or print with an audit row,
// each with the command whose right it needs, and the one gate through which every such action reaches the
// database. A window stays open while its user works, and a right may be taken away meanwhile at another
// workstation: so the gate asks the right when the button is pressed, and again inside the action's
// transaction, after every question and prompt the action asks first. The transaction itself is had only
// from the gate (a Passage), and the audit and user-update rows are written only inside one, so an action
// that is not in the table cannot write them.
namespace rights {

enum class Action {
    // Cash assessments
    AssessmentSave,         // the assessment window's Save
    AssessmentSavePrint,    // the assessment window's Print: saves, then prints the slip
    AssessmentRevoke,       // Assessment Status: Revoke, and the double-click after its question
    AssessmentReprint,      // Assessment Status: the slip printed again
    CashReceiptRequestSave, // the older cash request window's Save
    // Charges
    InPatientRequestSave,       // the in-patient request window's Save (cash basis and nurse requests too)
    InPatientRequestSavePrint,  // its Save and Print
    OutPatientRequestSave,      // the out-patient request window's Save
    OutPatientRequestSavePrint, // its Save and Print
    LateChargeSave,             // the late-charge request window's Save
    LateChargeSavePrint,        // its Save and Print
    OlderLateChargeSave,        // the older late-charge window's Save
    OlderLateChargeSavePrint,   // its Save and Print
    ChargeSlipReprint,          // Re-Print Chargeslip
    PackagePrint,               // the package-request list's print
    PrepaidFormPrint,           // Prepaid Transactions: Print Request Form, with its printed mark
    OlderLedgerView,            // the older patient ledger's View: its work rows made again
    ChargeSlipSetting,          // Change Chargeslip Settings: Save
    // Nurse requests
    NurseRequestRevokeInPatient,  // the pending nurse-request list's Revoke on an in-patient's request
    NurseRequestRevokeOutPatient, // the same on an out-patient's
    NurseRequestPrint,            // its Print
    NurseRequestRecognize,        // its Recognize
    // Cancellations and discharge
    RequestCancellation, // the request cancellation's Revoke
    ClearForDischarge,   // the clearance window's Save
    // Results
    ResultSave,            // the reference result window's Save
    ResultSavePrint,       // its Save/Print
    ResultPrintOnlyNew,    // its Print Only on a new result (marks the request resulted)
    ResultPrintOnlyStored, // its Print Only on a stored result, opened from the result inquiry
    SiteResultSave,        // every other result window's Save
    SiteResultSavePrint,   // its Save and Print
    ResultEdit,            // the reference result window's Save on a stored result (an edit)
    ResultEditPrint,       // its Save/Print on a stored result
    SiteResultEdit,        // every other result window's Save on a stored result
    SiteResultEditPrint,   // its Save and Print on a stored result
    NebulizationSave,      // the nebulization sheet's Save (an entry, or the shifts' therapists)
    ResultCancellation,    // the result cancellation's Cancel Result
    // Pharmacy and central supply
    PharmacyRequestSave,    // the pharmacy request window's Save
    SupplyRequestSave,      // the central-supply request window's Save
    OlderPharmacySend,      // the older pharmacy send window's Save
    PharmacyRevoke,         // Pharmacy Request Status: Revoke
    SupplyRevoke,           // CSR Request Status: Revoke
    PharmacyPrintByPatient, // Pharmacy Request Status: Print by Patient
    SupplyPrintByPatient,   // CSR Request Status: Print by Patient
    // Administration
    RightsGateTry,     // Password Entry: a try of the password gate in front of User Rights and the User Log
    UserRightsSave,    // the user-rights window's Save
    ProgramAccessSave, // the rights catalogue's Save (Program Access Settings)
    // Patients
    WalkInUpdate,          // the walk-in update window's Save
    WalkInRegistration,    // the walk-in windows' Save: a new walk-in registered
    PrecautionsSave,       // the precautions window's Save
    PrecautionsStationLog, // the precautions window's station log row
};

// The number of actions: every Action from 0 below it is in the table.
inline constexpr int kActionCount = int(Action::PrecautionsStationLog) + 1;

// One entry of the table.
struct ActionRight {
    Action action;
    // The window and button, as the table names the action.
    QString name;
    // The action in the refusal's words ("save the assessment").
    QString what;
    // The command whose numbered right the action needs; none where the action asks no numbered right
    // (`where` says why).
    std::optional<commands::Command> command;
    // Where the right is asked.
    QString where;
};

const ActionRight& entryOf(Action action);
// Every action, in the enumeration's order.
QList<ActionRight> table();

// What a refusal says: the command's refusal ("Access denied"), then which right the user lacks for what.
QString refusalText(Action action, const QString& user);

// Thrown by a passage whose right was taken away: the transaction is undone, and the handler's boundary
// shows the refusal; the window keeps what was typed.
struct Refused : forms::Stop {
    Action action;
    // The user whose right was asked.
    QString user;
};

// What a save-and-print says when its save committed and the print's right was refused after it (taken
// away between the two): the save stands, so it is never the refusal's "Nothing was done". `saved` says what
// was saved under which number ("The assessment was saved under number PA3005"), `printed` what was not
// printed ("its slip"), `printAgainFrom` the window that prints it again. Shown with the refusal's icon.
void tellSavedButNotPrinted(const Refused& refused, const QString& saved, const QString& printed,
                            const QString& printAgainFrom);

class Gate;

// An action's transaction, begun by its gate after the right was asked inside it. It rolls back unless
// committed. The audit and user-update rows of the action are written through it, on its connection.
class Passage {
public:
    ~Passage() = default;
    Passage(const Passage&) = delete;
    Passage& operator=(const Passage&) = delete;

    db::Connection& connection() const { return m_connection; }
    Action action() const { return m_action; }
    // The user whose right was asked.
    const QString& user() const { return m_user; }
    void commit() { m_transaction.commit(); }

private:
    friend class Gate;
    Passage(db::Connection& connection, Action action, const QString& user);

    db::Connection& m_connection;
    Action m_action;
    QString m_user;
    db::Transaction m_transaction;
};

// The gate of one action.
class Gate {
public:
    // The action as the user at the keyboard runs it (after an unlock, the new user): the right asked is
    // that user's at each ask.
    explicit Gate(Action action) : m_action(action) {}
    // The action run for a user the caller names (a save given the user of its press).
    Gate(Action action, QString user) : m_action(action), m_user(std::move(user)) {}
    Action action() const { return m_action; }

    // At the press: whether the user holds the action's right, read as saved (writing nothing). When not,
    // the refusal is shown and false comes back. A check that cannot run throws db::DbError: it is neither a grant nor a refusal.
    [[nodiscard]] bool press() const;

    // Begins the action's transaction on the connection and asks the right again inside it, on that
    // connection; throws Refused when the right is gone (nothing is left of the transaction). Call it after
    // the action's questions and prompts, where the action begins to write; an action may pass more than
    // once (a save, then its print's audit row).
    [[nodiscard]] Passage enter(db::Connection& connection) const {
        return Passage(connection, m_action, user());
    }

private:
    QString user() const;

    Action m_action;
    std::optional<QString> m_user;
};

} // namespace rights
