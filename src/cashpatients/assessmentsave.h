#pragma once

#include "cashpatients/frmassessmentrules.h"
#include "common/actionrights.h"
#include "platform/db/connection.h"

#include <QString>
#include <functional>

// The save of a cash assessment and the print of its slip. An assessment is not a charge: it is the
// statement the patient pays at the cashier, so nothing is billed or requested here.
namespace assessment {

// What a save stores: the patient and doctor as the window shows them, the grid's lines, the saving user
// (the validated user when the settings ask for one), the workstation's day ("mm/dd/yyyy") and whether the
// number is the tax authority's.
struct SaveInput {
    AssessmentHeader header;
    AssessmentLines lines;
    QString user;
    QString date;
    bool isForBIR = false;
};

// Draws the assessment number and stores every line that has a code under it with its audit row, then the
// user-update row, all in one transaction on the connection, through the action's gate (the right is asked
// inside it first: a right taken away throws rights::Refused, nothing saved): either every row is saved or
// none, and no two workstations draw the same number. A number already stored (a counter set back) is passed over. Answers
// the number. A requesting doctor's code the doctors' master does not hold ("0" and no code pass) stops the
// save inside its transaction before the number is drawn: charging::UnknownDoctor, nothing saved. Throws
// db::DbError, having saved nothing.
QString SaveAssessment(const rights::Gate& gate, db::Connection& connection, const SaveInput& input);

// What a slip prints: the assessment's number and IdNum, the printing user's name as the slip shows it,
// the lines to print (each the six values of the print table before the job), the copy label, the
// viewer's caption, and what the print records (its log and audit rows, inside the print's passage) once its
// report is open.
struct Slip {
    QString number;
    QString idNum;
    QString userName;
    QList<QVariantList> lines;
    QString copy;
    QString caption;
    std::function<void(const rights::Passage&)> record;
};

// Prints a slip: its lines go into the charge-slip print table under a print job of their own (other
// workstations' prints are not touched), ChargeSlipNew.rpt opens on that job, the print is recorded
// through the action's gate (its right asked again there), the job's lines are removed, and the viewer
// shows the slip. Throws db::DbError, reports::ReportError (a report that cannot be opened records
// nothing) or rights::Refused (nothing recorded, nothing shown); the job's lines are removed in every case.
void PrintAssessment(const rights::Gate& gate, const Slip& slip);

} // namespace assessment
