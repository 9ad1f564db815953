#pragma once

#include "common/sessionstate.h"
#include "platform/forms/msgbox.h"
#include "suite/codesearch.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <array>
#include <functional>
#include <optional>

// The rules of the cash assessment window as plain functions: its grid's columns and editor tables, where
// the cursor goes, the prices of an exam, the type editor, the surcharges and the mark-up, the checks of
// Save and Print, and the values an assessment is saved and printed with.
namespace assessment {

// The columns of the assessment grid, in order; column 0 is the grid's fixed column.
enum AssessmentColumn : int {
    Department = 1,       // revenue (department) code: "PA", "MD", a medicine or supply department ...
    Code = 2,             // exam, doctor or item code
    Particular = 3,       // the department's name, then the item's
    Type = 4,             // "ROUTINE" or "STAT"
    Price = 5,            // unit price
    Quantity = 6,         // quantity
    Amount = 7,           // quantity x price, or typed
    WithItems = 8,        // the department's WithItems ("Y": it carries coded items)
    OpenAmount = 9,       // "Y": the amount is typed by hand
    SearchInventory = 10, // "Y" or "N"
    LocationID = 11,      // the department's inventory location
    InventoryCode = 12,   // a medicine or supply line's inventory code
    RoutinePrice = 13,    // the price as looked up, before any holiday rate, surcharge or mark-up
    TypedAmount = 14,     // hidden: the amount typed by hand (an open-amount exam, a doctor's fee), before any
                          // surcharge or mark-up
    PricedItem = 15       // hidden: the department and code the line was looked up and priced for (pricedItem)
};
inline constexpr int kColumns = 16;

// One line of the grid (grid rows 1 and up); every cell is text.
struct AssessmentLine {
    std::array<QString, kColumns> cells;
    QString& operator[](int col) { return cells[std::size_t(col)]; }
    const QString& operator[](int col) const { return cells[std::size_t(col)]; }
    static AssessmentLine fromCells(const QStringList& texts);
    QStringList toCells() const;
};
using AssessmentLines = QList<AssessmentLine>; // lines[0] is grid row 1

// ---- The grid ----

QStringList headers();
QVector<int> widthsTwips();
// The editor tables as the window loads them.
struct ColumnTables {
    QVector<bool> locked;
    QVector<bool> lookup;
    QVector<int> keyFilter;
};
ColumnTables initialTables();

// Where Enter on a cell sends the cursor (MoveToNextCell): the row and column, and whether an empty line
// is added first (leaving the last line). The Amount column's lock is opened here for a line whose amount
// is typed ("Y" in OpenAmount) or a doctor's fee ("MD"); the cursor lands on Amount only on such a line.
struct NextCell {
    int row = 1;
    int col = 1;
    bool addRow = false;
};
NextCell nextCell(const AssessmentLine& line, int row, int col, int lastRow, QVector<bool>& locked);
// True for a line whose amount is typed by hand: an open-amount exam or a doctor's fee. Any other line's
// amount is its quantity times its price, and its Amount cell takes no typing.
bool takesTypedAmount(const AssessmentLine& line);

// What the line was priced for: its department and code (trimmed). A line whose PricedItem differs from
// this was not looked up as it stands (its code was not found, or its code or department changed since).
QString pricedItem(const AssessmentLine& line);
// A line's look-up came to nothing (the code not found, a duplicate, no stock): it keeps its department
// and code as typed but no name, price or amount.
void clearItem(AssessmentLine& line);

// ---- Prices ----

// The number a cell holds, read as the save reads it: digit grouping is allowed ("1,500" is 1500); 0 for an
// empty cell or text that is not a number (which the checks below refuse).
double cellValue(const QString& cell);
// "0.00" of a value.
QString cellMoney(double value);
// The sum of the lines' amounts.
double gross(const AssessmentLines& lines);

// What raises the lines' own amounts now: the percent of the surcharge boxes (30 for one, 50 for both, 0 for
// none) and the mark-up picked from the list (none while the lines carry no mark-up). Both stand together,
// one on top of the other, so neither the boxes nor their timer take a mark-up away, nor the mark-up a
// surcharge.
struct Raises {
    double surcharge = 0;
    std::optional<double> markup;
    // Whether the Stat box is ticked, where the surcharge boxes are in use (none elsewhere): a line worked
    // out takes its type from it (charging::typeUnderStatBox), so its type agrees with its amount.
    std::optional<bool> statBox = std::nullopt;
};
// A line's own amount: the amount typed by hand into it, else its quantity times its price, to the cent (a
// line whose quantity is not entered yet counts one); none for a line with neither a price nor a typed
// amount.
std::optional<double> ownAmount(const AssessmentLine& line);
// What a line's own amount is multiplied by: (1 + surcharge / 100) x (1 + mark-up / 100), where the mark-up
// of a doctor's fee is 30 percent whatever percent was picked, and of any other line the percent picked.
double raiseFactor(const AssessmentLine& line, const Raises& raises);
// The line's amount worked out afresh ("0.00"): its own amount raised as `raises` says, and its type as the
// Stat box gives it. A line without an own amount is left as it is. This is the one way a line's amount is worked out: a look-up, the holiday
// rate, a quantity or an amount entered, the boxes, their timer and the mark-up all come to it, so the
// amount shown is the same whatever order they came in.
void reprice(AssessmentLine& line, const Raises& raises);
// The lines whose amount is not what reprice() makes of their cells (a quantity or an amount typed without
// Enter), worked out so; a line whose typed quantity or amount is refused is left for the save's checks.
// True when a line changed.
bool repriceTyped(AssessmentLines& lines, const Raises& raises);
// What Save says when it worked out amounts the screen did not show yet, and saved nothing.
QString repricedMessage(const QString& total);

// What the exam prices ask of the database, only where a switched-on rule needs the answer.
struct RateQuestions {
    std::function<bool(const QString& idNum)> erVisit;      // the visit came through the emergency room
    std::function<double(const QString& examCode)> erRate;  // RateI
    std::function<bool(const QString& idNum)> chargePlan;   // the visit's plan is "C" or "I"
    std::function<bool(const QString& idNum)> inICU;        // the admission's room is in an intensive-care station
    std::function<double(const QString& examCode)> icuRate; // ICURate
};
// The patient as the window holds it.
struct AssessmentPatient {
    QString idNum;          // txtIdNum as shown: an admission number, a visit number ending in "B", "CASH"
    QString roomClass;      // txtRoomClassID
    QString patientStation; // the in-patient's room station
};
// The price of an exam on an assessment line: the site's rate, then socialized pricing, then HMO socialized
// pricing, each rule that applies replacing the price before it. Rounded to the cent.
double examPrice(const suite::KLVExamRecord& exam, const AssessmentPatient& patient, const HospitalSettings& settings,
                 const RateQuestions& ask);

// True when no line other than `index` holds the code (whatever its department): an exam is on an
// assessment once.
bool IsItemNotInOtherRow(const AssessmentLines& lines, int index, const QString& code);

// The line once the type editor's text became `type`: the Type changes, nothing else. The price stays the
// one the look-up (and the holiday rate) gave, a doctor's fee keeps its fee; the surcharge of a STAT line is
// the Stat box's.
AssessmentLine withType(const AssessmentLine& line, const QString& type);
// The type editor's keys: S makes it "STAT", R "ROUTINE" (a letter of either case); none for another key.
std::optional<QString> typeForKey(QChar key);

// The holiday rate on a line of the section that has a price: Price raised by the percent, Type "ROUTINE",
// and the amount worked out from that price with the raises in force (reprice); RoutinePrice is kept.
// False for any other line.
bool applyHolidayRate(AssessmentLine& line, double holidayRate, const Raises& raises);

// The day's holiday rate on a section's line priced by its look-up (it keeps its item): its price becomes the
// looked-up price, raised by the percent on a holiday, and its amount is worked out from it with the raises in
// force (reprice). True when the line changed.
bool followHolidayRate(AssessmentLine& line, bool holiday, double holidayRate, const Raises& raises);

// The surcharge boxes: every line that has an amount (a doctor's fee typed into it too) gets its own amount
// raised by the percent (0: its own amount) and by the mark-up on top, and, when given, the type. Answers
// the sum of the lines' amounts.
double applySurcharge(AssessmentLines& lines, double percent, const QString& type = {},
                      std::optional<double> markup = std::nullopt);
// The percent of the timer: 50 with both boxes, 30 with one, none with neither (nothing changes).
std::optional<double> timerPercent(bool stat, bool holiday);
// The mark-up list's percent (a doctor's fee its 30) on every line that has an own amount, the surcharge on
// top. Answers the sum of the amounts.
double applyMarkup(AssessmentLines& lines, double percent, double surcharge = 0);
// "Mark-up Fee" unticked: every line back to its own amount, raised by the surcharge alone. Answers the sum
// of the amounts.
double removeMarkup(AssessmentLines& lines, double surcharge = 0);

// ---- Save and print ----

// A message for the window to show, and where the focus goes after it.
struct Message {
    QString text;
    QString title; // empty: the program's own
    forms::Icon icon = forms::Icon::Information;
};
enum class Focus { None, DoctorCode };
struct Refusal {
    Message message;
    Focus focus = Focus::None;
};

// The message that refuses a quantity or an amount typed by hand (Enter on the cell, or Save), or none: a
// quantity that is not a whole number from 1 (the request windows' rule, in their words: a paid receipt is
// requested through them), an amount that is not a number or outside 0 to the largest amount a line takes.
// An empty cell, and a quantity of 0, pass here (Save asks for its quantity or amount with the checks below).
std::optional<QString> typedQuantityProblem(const QString& typed);
std::optional<QString> typedAmountProblem(const QString& typed);

// The checks of Save and Print before anything is asked or written, in order: a requesting doctor (code or
// name), then each line (texts trimmed): a Particular without Department and Code, a Code without
// Department, a Department without Code, a code that was not found (or not looked up as it stands).
std::optional<Refusal> entryProblem(const QString& txtDoctorID, const QString& txtDoctor, const AssessmentLines& lines);
// The patient's name as an assessment stores it: "LAST, FIRST MIDDLE" of the trimmed parts.
QString patientName(const QString& last, const QString& first, const QString& middle);
// The save's own checks: a patient's name (asked before the validating user), then each line with a
// Department: a Code, a quantity and an amount typed by hand that are numbers, an amount above 0 and, but
// for a doctor's fee, a quantity above 0.
std::optional<Refusal> nameProblem(const QString& name);
std::optional<Refusal> lineProblem(const AssessmentLines& lines);
// The lines a save stores, as indexes: every line with a Code, in grid order.
QList<int> savedLines(const AssessmentLines& lines);
// The lines a print shows: every line with a Department.
QList<int> printedLines(const AssessmentLines& lines);

// "PA" and the counter ("PA1234").
QString assessmentNumber(qint64 counter);

// What an assessment is saved with (its patient and doctor as the window shows them).
struct AssessmentHeader {
    QString txtSname, txtFname, txtMname;
    QString txtIdNum, txtHospNum;
    QString txtDoctorID, txtDoctor;
};
// The values of one saved line in the order the assessment entry takes them: the fourteen of the assessment
// record, then the unit price its slip shows.
QVariantList recordValues(const AssessmentHeader& h, const AssessmentLine& line, const QString& date,
                          const QString& user, const QString& number);
// The six values of one printed line before the print job: Department and Code joined, Particular,
// Quantity, RoutinePrice, Amount, the user.
QVariantList slipValues(const AssessmentLine& line, const QString& user);
// The unit price a line's slip shows (its RoutinePrice), saved with the line so a reprint shows it again.
double slipPrice(const AssessmentLine& line);
// The audit texts of a saved line and of a print.
QString saveAuditText(const QString& lastName, const QString& number, const QString& code);
QString printAuditText(const QString& lastName, const QString& number);

} // namespace assessment
