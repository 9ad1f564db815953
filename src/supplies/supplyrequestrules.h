#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

// The rules of the pharmacy and central-supply request entry, without its window: the grid's lines and
// columns, the editor's moves, the patient's refusals, the look-up's texts and the values one line is sent
// with. The two windows are twins; Kind names the one a rule is asked for.
namespace supplyrequest {

enum class Kind { Pharmacy, CentralSupply };

// What differs between the twins.
struct Twin {
    Kind kind;
    QString caption;          // the window's caption
    QString requestType;      // "PH" or "CS", sent with each line and to the request checks
    QString location;         // the inventory location of the window's items
    QString listTitle;        // the pick list's title, every word capitalised
    QString duplicateMessage; // an item standing on another line
    QString auditPrefix;      // the audit text of a saved line, before the patient's name
};
const Twin& twin(Kind kind);

// The grid's columns; row 0 is the header row, lines are rows 1 and up.
enum Column { RowNumber, Code, Description, Freq, Quantity, Amount, Remarks, GenericFlag, LinePrice, ColumnCount };
// One line: ColumnCount texts.
using Line = QStringList;

// Any of columns 1 to 8 holds a text other than blanks.
bool isQualified(const Line& line);
// Code, Quantity and Amount are filled, and Freq. too in the pharmacy window: only such lines are sent.
bool isComplete(const Line& line, Kind kind);
// Whether completing line `row` (1 and up) of `lines` appends an empty line: a single line when it is
// complete, otherwise only when the last line and `row` are both complete.
bool mayAppend(const QList<Line>& lines, int row, Kind kind);
// Whether another line than `currentRow` (the last line never counts) holds the code, both trimmed.
bool isDuplicate(const QList<Line>& lines, const QString& code, int currentRow);

// The columns the editor skips: at first the row number and the amount; once a code was entered the
// description too, and in the central-supply window the hidden Freq. column.
QVector<int> exemptColumns(Kind kind, bool codeEntered);
// Home: left to the first open column, not past column 1. End: right to the first open column, not past
// column 6. Enter: right to the first open column.
int homeColumn(int col, const QVector<int>& exempt);
int endColumn(int col, const QVector<int>& exempt);
int nextColumn(int col, const QVector<int>& exempt);
// The editor's longest text in a column (0: no limit).
int editorMaxLength(int col);
// The hint under the grid for the editor's column; empty keeps the hint shown.
QString hintFor(int col);
// Whether what the editor holds in a column is read whole, as a number or an item code (a name typed in the
// code column is only the start of the names listed): a cell the editor kept only part of what was typed
// into is then refused whole at Enter, never counted or looked up as another number or code.
bool readWhole(int col, const QString& held);
// That refusal: the cell's caption, what the editor kept and how many characters it takes.
QString keptOnlyText(const QString& box, const QString& kept, int maxLength);
// Whether a quantity typed in the grid reads as it stands: nothing, or a number as every typed number is
// read (compat::typedNumber: "2", "0.5", "-5", "1,000"). "1e9", "1/2", "1,5" and a typographic minus are
// no number: they are refused, never read for the number they start with.
bool isPlainQuantity(const QString& typed);

// A typed text is a code when its leading number is above 0 ("12AB" is code 12AB); otherwise a name.
bool isTypedCode(const QString& text);
// The line's amount: unit price times quantity as a plain decimal text (no grouping, no trailing zeros).
QString amountText(double price, double quantity);

// The patient's name as the header shows it: a confined patient "LAST, FIRSTMIDDLE" (first and middle
// joined), an out-patient "LAST , FIRST MIDDLE".
QString confinedName(const QString& last, const QString& first, const QString& middle);
QString outPatientName(const QString& last, const QString& first, const QString& middle);

// A confined patient's refusal by the admission's second row (none: accepted); empty when accepted. The
// pharmacy also refuses a closed or red-tagged account.
QString confinedRefusal(bool hasRow, const QVariant& askCashBasis, const QVariant& okeyklv, Kind kind);
// An out-patient under cash basis: a row whose AskCashbasis is not 0 (empty counts as not 0).
bool outPatientUnderCashBasis(bool hasRow, const QVariant& askCashBasis);
// A visit's registration stands when its row exists and its status is not "R".
bool registrationActive(bool hasRow, const QVariant& opdStatus);

// A refusal of the patient's account as the window says it when the patient is chosen: an empty text
// accepts.
struct AccountRefusal {
    QString text;
    QString title = QStringLiteral("Message");
    bool exclamation = false; // else information
};
// An out-patient's refusal by the visit as it stands (its billing date, its registration state, its second
// row's cash basis), in the order the window tests them: a closed bill, cash basis, and for the central
// supply a revoked registration.
AccountRefusal outPatientRefusal(const QString& billingDate, bool hasAccountRow, const QVariant& askCashBasis,
                                 bool registrationStands, Kind kind);

// The patient a save sends its lines for.
struct Header {
    QString hospNum;
    QString idNum;
    QString patientName;
    bool outPatient = false;
    QString doctorCode;
};

// The pharmacy's site code of the site: "196" at PXN, whose pharmacy the pick list and each line name by
// it; empty elsewhere.
QString pharmacySiteCode(const QString& clientName);

// The values of one line as the nursing station's log book takes them: 25 for the pharmacy, 22 for the
// central supply room; `requestTime` is the server's clock of the save.
QVariantList SupplyRequestLine(const Twin& twin, const Header& header, const Line& line, const QString& requestTime,
                        const QString& user, const QString& clientName);
// The audit text of one saved line.
QString auditText(const Twin& twin, const QString& patientName, const QString& code);
// The user-update action of a pharmacy save.
QString saveAction(const QString& idNum);
// A save with no complete line is refused, saying what a line needs.
QString noCompleteLineText(Kind kind);
// The first line (0 and up) begun with its item but not complete, which a save would leave out; the save is
// refused instead, naming the line (1 and up) by its description (or its code) and saying what it lacks.
std::optional<int> firstIncompleteLine(const QList<Line>& lines, Kind kind);
QString incompleteLineText(Kind kind, int row, const QString& description);

} // namespace supplyrequest
