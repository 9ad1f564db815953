#pragma once

#include "charging/chargeline.h"
#include "suite/codesearch.h"

#include <QColor>
#include <QString>
#include <optional>

// The small rules both request windows (in-patient and out-patient) follow around their item grid: the
// header texts, the doctor names, the holiday marquee and the precaution blink, which cells of a line
// may be typed, the quantity check at entry, and the lines taken over from a nurse request or a paid
// assessment.
namespace charging {

// The company box: the account number, " - " and the company; a personal account reads "SELF-PAY".
QString companyText(const QString& accountNumber, const QString& company);

// The requesting doctor as the doctor boxes show a doctor picked or found by code, and as the admission
// and the doctor's records write the name: "DR. " first name, a blank, last name.
QString doctorNameByCode(const suite::DoctorRecord& doctor);

// One tick of the holiday greeting that types itself out: the text to show (none on the tick that
// starts it over) and the next position. The position counts the characters shown.
struct MarqueeTick {
    std::optional<QString> text;
    qint16 next = 1;
};
MarqueeTick marqueeTick(qint16 position, const QString& greeting);

// The precaution button's blink: steps 0 to 4 set its first colour (the button face), 5 to 11 its second
// (the caption); the colours run from pale yellow to dark olive and back.
enum class BlinkPart { Face, Caption };
struct BlinkColour {
    BlinkPart part;
    QColor colour;
};
BlinkColour precautionBlink(int step);
int nextBlinkStep(int step);

// True when a payment or slip reference is an official receipt of the cashier: its first two characters are
// "OR", in either case (another cashier's system stores its receipt numbers in lower case, and a request of
// such a receipt carries the number as stored). The reference is read as it stands: one that begins with a
// blank, an empty one and one of blanks only are none.
bool isOfficialReceipt(const QString& reference);

// Quantities are whole numbers from 1 to this (the line amount takes them as 16-bit whole numbers).
inline constexpr int kMaxQuantity = 32767;
// The message that refuses a typed quantity, or none when it is a whole number from 1 to kMaxQuantity.
std::optional<QString> quantityProblem(const QString& typed);
// The message that refuses a paid line's quantity, or none when it is a number above 0 and up to
// kMaxQuantity: a receipt's line is requested as the cashier was paid for it, a fraction too (the paid
// lines of the receipt are what it is checked against).
std::optional<QString> paidQuantityProblem(const QString& paid);
// Prices and line amounts are money from 0 to this.
inline constexpr double kMaxAmount = 9999999.99;
// The message that refuses a typed price, or none when it is a number from 0 to kMaxAmount in whole
// centavos (more than two decimals are refused, never rounded).
std::optional<QString> priceProblem(const QString& typed);
// The message that refuses a typed or saved amount, or none when it is a number from 0 to kMaxAmount in
// whole centavos.
std::optional<QString> amountProblem(const QString& typed);
// The message that refuses a line whose quantity times price would pass kMaxAmount, or none.
std::optional<QString> lineAmountProblem(double amount);

// Which cells of a line the user may type, decided by the line itself: its rate mark ("N": the price
// and amount are open) and its department (a doctor's fee is typed, into Price or Amount; a department
// whose lines are charged by amount, not by a priced item, opens Amount). The item departments are "PA",
// "MD", "EQ", "OX" and the two stock departments.
bool priceTypable(const ChargeLine& line);
bool amountTypable(const ChargeLine& line, const QString& stockCS, const QString& stockPH);

// A line of a nurse request as the window takes it over. The nurse file holds the line's total amount;
// the unit price is that amount over the quantity (the amount itself when the quantity is no number above
// 0), so every later repricing (holiday rate, surcharges) works from the unit price, as for typed lines.
// `fixedRate` is IsFixrateComm of the item: the mark "Y", else "N".
ChargeLine nurseRequestLine(const QString& revenueId, const QString& itemId, const QString& exam, const QString& type,
                            const QVariant& quantity, const QVariant& amount, bool fixedRate);

// A line of a paid assessment: the item's department, the item, its quantity and the amount paid.
ChargeLine paidAssessmentLine(const QString& department, const QString& itemId, const QString& exam,
                              const QVariant& quantity, const QVariant& amount);

// The nurse request number of each grid row: entry 0 (the caption row) and every entry empty, `lines` + 1
// entries in all for a nurse request of that many lines; six for any other request.
QStringList emptyNurseRequestNumbers(int lines = 5);

// A number of the database as a grid cell shows it: plain, no trailing zeros ("3", "924", "12.5"); a null
// is empty.
QString cellNumber(const QVariant& value);

} // namespace charging
