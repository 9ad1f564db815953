#pragma once

#include "charging/chargeline.h"
#include "common/actionrights.h"
#include "platform/db/connection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace Zembrak {
class clsDrug;
}

// The save of the in-patient and out-patient request windows: every line of the item grid becomes a request
// row, a bill line or a stock-card posting, the nursing station's files are brought up to date, and an
// audit row per line and one user-update log row are written, all in one transaction. The window hands
// over plain values and gets back what it must show and keep; it never opens a window while the
// transaction is open.
namespace charging {

// The in-patient and out-patient request windows, and the receivable window's late charges to a billed
// admission or visit.
enum class ChargeWindow { InPatient, OutPatient, ReceivableInPatient, ReceivableOutPatient };

// What differs between the two windows' saves.
struct ChargeSavePolicy {
    QString PatientTypeCode;                  // "I" / "O" in every record
    QStringList ownKindDepartments;           // besides "PA": request-line flag "" and bill kind "D"
    bool communicationFileAsksLineDepartment; // else it asks "PA"
    bool newLogBookRowForCashBasis;           // a cash-basis "PA" line gets a new log-book row
    bool stockCardHospNumTrimmed;
    QString userUpdateAction;       // followed by the key below
    bool userUpdateKeyIsChargeSlip; // else the patient number member, trimmed
    QString savedMessage;           // followed by the charge-slip number
    bool taxAuthorityNumbering;     // isForBIR draws the tax-authority format (else always the plain counter)

    // "0" for the section's own line, "" for the departments above, "1" for any other.
    QString requestLineFlag(const QString& department) const;
    // "D" for the section's own line and the departments above, "P" for any other.
    QString billLineKind(const QString& department) const;
};
const ChargeSavePolicy& policyOf(ChargeWindow window);

// The action of a window's Save (or Save and Print) button: the window stays open while the user works,
// so the right that opened it is asked again at the press and when its lines are saved.
rights::Action saveAction(ChargeWindow window, bool print);

// The patient header of the request window, as its boxes show it.
struct ChargeHeader {
    QString txtHospNum;
    QString txtIdNum;
    QString txtRoom;
    QString txtDoctorID; // the requesting doctor
    QString txtDoctor;
    QString txtLname;
    QString txtFname;
};

// A save whose COMMIT was sent when the connection went, and which the database could not yet be asked
// about: what it would have told the window, and the lines it was given. The next save looks for it first.
struct UnconfirmedSave {
    QString ChargeSlipNumber;
    QString IdNum;
    QStringList RequestNumbers;   // one per charged line, in order
    QStringList ItemIDs;          // the same lines' item codes
    QList<ChargeLine> savedLines; // as the save would write them back
    QList<ChargeLine> givenLines; // as the window handed them over
    QString savedMessage;
    // A save whose numbers were drawn with its COMMIT and never came back has no request numbers (and no
    // slip, unless it brought its own). Every save is looked for by its own mark, written inside its
    // transaction with its slip and numbers: there, it was kept; not there once the database answers, it
    // was not.
    QString SaveMark;
    QString MarkedAt; // the server's moment of the save, as the mark holds it
};

// Everything a save reads: the header, the window's members and window-level values, the grid's lines, the
// saving user and the settings.
struct ChargeSaveInput {
    ChargeWindow window = ChargeWindow::InPatient;
    ChargeHeader header;
    // Members set by the window's openers.
    QString PatientNumber; // PatIdNum of the in-patient window, IdNumber of the out-patient window
    bool CashBasis = false;
    QString CashOrNum; // the official receipt of a cash-basis request
    bool NurseCommnunication = false;
    // Window-level values. The requesting doctor is the header's: the code and the name the window shows
    // go together into every record (the doctor loaded with the patient only fills the boxes).
    QStringList NurseRequestNumbers; // entry i: the nurse request of grid row i (entry 0 unused)
    // Entry i: the cashier's paid line (AssessID) that lines[i] of a cash-basis request was filled from; 0,
    // or no entry, for a line typed.
    QList<qint64> PaidLines;
    QString ChargeSlipNumber;
    double MarkupPercent = 0;
    // The thirteenth value of each section's bill line, by line (an index into lines), where it is not the
    // markup percent: late charges to a visit send there each line's own holiday price.
    QList<double> BillLineMarkups;
    // Grid rows 1 to Rows - 1, in order (the blank entry row may be the last).
    QList<ChargeLine> lines;
    // The saving user (the validated user when the settings ask for one) and the logged-in user, whom the
    // stock card names.
    QString User;
    QString EmployeeCode;
    // Settings and the stock departments of this run.
    bool isForBIR = false;
    QString StockCardRevenueCS;
    QString StockCardRevenuePH;
    // The window's earlier save whose outcome is not known yet (see UnconfirmedSave).
    std::optional<UnconfirmedSave> unconfirmed;
};

// What the window learns. After a failure or a refusal every value is the one it handed over.
struct ChargeSaveResult {
    bool ChargesSaved = false;
    QString ChargeSlipNumber;   // the number drawn, or the receipt of a cash-basis save
    QList<ChargeLine> lines;    // a completed save writes each charged line's department into it (the line
                                // keeps its own description)
    QStringList RequestNumbers; // one per charged line, in order
    ChargeMessage message;      // what the window shows (none when the text is empty)
    // A save whose outcome could not be told: the window keeps it and hands it to its next save.
    std::optional<UnconfirmedSave> unconfirmed;
};

// The save, on `connection` (the shared connection), through the gate of the window's action (its right
// asked inside the save's transaction: a right taken away since the press saves nothing and the message
// says so), posting stock lines through `drug`, which must work on the same connection. Nothing is written when a check before the transaction fails (an entry check, no
// line, a cash-basis request without its receipt number, a department that is not exactly one code, a
// quantity or amount that is no number, a quantity or amount out of the windows' ranges, a code that the
// master of its department does not hold); any failure inside rolls the whole save back, every counter
// included. Never throws a database failure: it is in the message.
//
// What the save reads (the server's date, the exams' form types) is read before its transaction. Inside
// it, on the server, the rows are written under provisional numbers, the stock is lowered, and the numbers
// are drawn last and set into the rows: a counter (and a stock item) is held only for those last
// statements and the commit, so a workstation writing its rows keeps no other waiting for a number. On
// the embedded engine, where a write holds the whole file to the commit anyway, the numbers are drawn
// first and the rows written under them.
//
// When the connection goes during the save, the database has undone it: the message says so and the
// lines can be saved again. When it goes after the COMMIT was sent, the save is looked for in the database
// (once the connection is open again) by its own mark, and the message says whether it was kept; when the
// database cannot be asked yet, `unconfirmed` carries the save to the next one, which looks for it before it
// saves anything.
ChargeSaveResult SaveCharges(const rights::Gate& gate, db::Connection& connection, Zembrak::clsDrug& drug,
                             const ChargeSaveInput& given);

// A save whose outcome was not known when its window went on to another request (or was opened again):
// whether the database has answered for it, and what to tell the user of it. It is never the answer of
// another request's save.
struct EarlierSaveOutcome {
    bool settled = false; // false while the database cannot be asked: the save is still not known
    ChargeMessage message;
};
// Looks the earlier save up in the database; `request` names whom it was for ("admission 250101").
EarlierSaveOutcome settleEarlierSave(db::Connection& connection, const UnconfirmedSave& save, const QString& request);

// What a window's Save runs: asks for a validating user when IsAllowValidate is set (a refusal saves
// nothing and shows nothing), takes the users, isForBIR and the stock departments from this run's session,
// saves on the shared connection through the session's drug component, and shows the message.
ChargeSaveResult saveCharges(const rights::Gate& gate, ChargeSaveInput input);

// Shows a message of the charge save through the message seam.
void showChargeMessage(const ChargeMessage& message);

} // namespace charging
