#pragma once

#include "common/actionrights.h"
#include "platform/db/connection.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The save of the older receivable entry window: the lines of its grid posted as late charges of one
// patient under one new charge slip, in one transaction: the section's exams as request rows and bill
// lines, doctors' fees as bill lines, the cardiology unit's lines through its own procedures, and the
// billing office told that the account took late charges. Every line is posted as an out-patient's in the
// section's own records; the cardiology unit's records carry the patient's kind.
namespace receivableentry {

// One grid line as the save reads it.
struct EntryLine {
    QString DeptID;
    QString Code;
    QString Description;
    QString Quantity;
    QString Amount;
    QString CommRequestNumber; // the nurse request of the line's row (a nurse-communication save)
};

struct EntrySaveInput {
    QString txtIdNum;
    QString txtHospNum;
    QString txtRoom;
    QString txtDoctorID;
    QString txtDoctor;
    bool CashBasis = false;
    QString CashOrNum;
    bool NurseCommnunication = false;
    QList<EntryLine> lines; // rows 1 and up, in order
    QString EmployeeCode;
    QString DeptRevenueID;
};

struct EntrySaveResult {
    QString NewChargeSlip; // the charge slip drawn; the receipt for a cash-basis save, which draws none
    QString DoctorCode;
    QDateTime SaveServerTime;
    QList<EntryLine> posted; // the lines before the first without a code
    QStringList RequestNumbers; // one per posted line
};

// The lines a save posts and a slip prints: from the first, up to the first line without a code.
QList<EntryLine> linesToPost(const QList<EntryLine>& lines);

// Why the save would not post every line the grid holds, naming the line (a line without a code, an empty
// line above others, a department the save does not post), or that there is nothing to post, or a
// cash-basis grid without its receipt; none when every line can be posted.
std::optional<QString> refusal(const EntrySaveInput& in);

// The save on `connection`, through the action's gate (Receivable Entry's right asked inside the
// transaction first: taken away, rights::Refused and nothing written), all or nothing: a failing statement (or a quantity or amount that is no
// number) throws db::DbError after the transaction was rolled back, every counter included. A grid the
// refusal above turns down throws its message before anything is drawn or written. A requesting doctor's
// code the doctors' master does not hold ("0" passes) stops the save inside its transaction before any
// number is drawn: charging::UnknownDoctor, nothing written.
EntrySaveResult saveEntries(const rights::Gate& gate, db::Connection& connection, const EntrySaveInput& in);

} // namespace receivableentry
