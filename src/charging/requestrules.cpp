/*
 * The request windows' small rules as free functions with no shared state. The window's timers
 * pass in their own counters for the marquee and blink steppers. The entry checks return a refusal
 * message or none. The lock rules read a line's rate mark and department. Two builders turn
 * nurse-request and paid-assessment records into lines.
 */
#include "charging/requestrules.h"

#include "platform/compat/money.h"
#include "platform/compat/vbnumbers.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>

namespace charging {

namespace {

// The blink's colours, one per step.
constexpr std::array<std::array<int, 3>, 12> kBlink{{{255, 255, 192},
                                                     {255, 255, 128},
                                                     {255, 255, 0},
                                                     {192, 192, 0},
                                                     {128, 128, 0},
                                                     {64, 64, 0},
                                                     {64, 64, 0},
                                                     {128, 128, 0},
                                                     {192, 192, 0},
                                                     {255, 255, 0},
                                                     {255, 255, 128},
                                                     {255, 255, 192}}};

// The stock departments count only when set: an empty setting never matches an empty department.
bool isItemDepartment(const QString& dept, const QString& stockCS, const QString& stockPH) {
    static const QStringList own{QStringLiteral("PA"), QStringLiteral("MD"), QStringLiteral("EQ"),
                                 QStringLiteral("OX")};
    return own.contains(dept) || (!stockCS.isEmpty() && dept == stockCS) || (!stockPH.isEmpty() && dept == stockPH);
}

} // namespace

QString companyText(const QString& accountNumber, const QString& company) {
    return accountNumber + QStringLiteral(" - ") + (company == u"PERSONAL" ? QStringLiteral("SELF-PAY") : company);
}

QString doctorNameByCode(const suite::DoctorRecord& doctor) {
    return QStringLiteral("DR. ") + doctor.FirstName + u' ' + doctor.LastName;
}

// With a two-character greeting, positions 0, 1 and 2 show "", one character and both, each
// returning position + 1. Position 3 shows nothing and returns 1, so the full greeting stays one
// more tick and the restart shows one character, not none.
MarqueeTick marqueeTick(qint16 position, const QString& greeting) {
    if (position > greeting.size())
        return {std::nullopt, 1};
    return {greeting.left(std::max<int>(position, 0)), qint16(position + 1)};
}

BlinkColour precautionBlink(int step) {
    // Folds any step, negatives included, into 0..11: -1 gives 11, 13 gives 1.
    const int s = ((step % 12) + 12) % 12;
    const auto& rgb = kBlink[std::size_t(s)];
    return {s <= 4 ? BlinkPart::Face : BlinkPart::Caption, QColor(rgb[0], rgb[1], rgb[2])};
}

// From 11 up it wraps to 0; below that it adds one and leaves any folding to precautionBlink.
int nextBlinkStep(int step) {
    return step >= 11 ? 0 : step + 1;
}

bool isOfficialReceipt(const QString& reference) {
    return reference.left(2).compare(QStringLiteral("OR"), Qt::CaseInsensitive) == 0;
}

std::optional<QString> quantityProblem(const QString& typed) {
    const auto value = compat::typedNumber(typed);
    // The point test refuses "3.0" as well as "2.5", so only digits without a point pass; a text
    // typedNumber cannot read, 0 and 32768 are refused too.
    if (value && !typed.contains(u'.') && *value >= 1 && *value <= kMaxQuantity)
        return std::nullopt;
    return QStringLiteral("Please enter the quantity as a whole number from 1 to %1.").arg(kMaxQuantity);
}

std::optional<QString> paidQuantityProblem(const QString& paid) {
    const auto value = compat::typedNumber(paid);
    // Unlike a typed quantity, a fraction passes: "0.5" is accepted, "0" is not.
    if (value && *value > 0 && *value <= kMaxQuantity)
        return std::nullopt;
    return QStringLiteral("The paid quantity \"%1\" is not a number above 0 and up to %2.")
        .arg(paid.trimmed())
        .arg(kMaxQuantity);
}

namespace {

bool isMoneyInRange(const QString& typed) {
    const auto value = compat::typedNumber(typed);
    return value && *value >= 0 && *value <= kMaxAmount;
}

QString maxAmountText() {
    return money::grouped(kMaxAmount);
}

// Whether a money text (a number) is in whole centavos: "12.5", "12.50" and "12.500" are, "12.505" is not.
bool isToTheCent(const QString& typed) {
    const QString text = typed.trimmed();
    const qsizetype point = text.indexOf(u'.');
    if (point < 0)
        return true;
    // The third character after the point and those past it are checked: "12.505" leaves "5" and
    // fails, "12.500" leaves "0" and passes, and "12." leaves nothing and passes.
    const QString pastTheCent = text.mid(point + 3);
    return std::none_of(pastTheCent.begin(), pastTheCent.end(), [](QChar c) { return c.isDigit() && c != u'0'; });
}

} // namespace

// The range is checked first, so a text that is out of range and has too many decimals gets the
// range message.
std::optional<QString> priceProblem(const QString& typed) {
    if (!isMoneyInRange(typed))
        return QStringLiteral("Please enter the price as an amount from 0 to %1.").arg(maxAmountText());
    if (!isToTheCent(typed))
        return QStringLiteral("Please enter the price with no more than two decimals.");
    return std::nullopt;
}

std::optional<QString> amountProblem(const QString& typed) {
    if (!isMoneyInRange(typed))
        return QStringLiteral("Please enter the amount as a number from 0 to %1.").arg(maxAmountText());
    if (!isToTheCent(typed))
        return QStringLiteral("Please enter the amount with no more than two decimals.");
    return std::nullopt;
}

// Only finiteness and the upper bound are checked: an overflowing or NaN product is refused.
std::optional<QString> lineAmountProblem(double amount) {
    if (std::isfinite(amount) && amount <= kMaxAmount)
        return std::nullopt;
    return QStringLiteral("The line's amount would pass %1. Please check the quantity and the price.")
        .arg(maxAmountText());
}

bool priceTypable(const ChargeLine& line) {
    return line.RateLock == u"N" || line.Dept == u"MD";
}

bool amountTypable(const ChargeLine& line, const QString& stockCS, const QString& stockPH) {
    if (line.RateLock == u"N" || line.Dept == u"MD")
        return true;
    // Past the open cases, Amount opens for any non-blank department outside the item departments.
    // With rate mark "Y", a line of department "XR" gets Amount but not Price, and a "PA" line
    // gets neither.
    return !line.Dept.trimmed().isEmpty() && !isItemDepartment(line.Dept, stockCS, stockPH);
}

// A negative count is clamped to 0, which leaves only the caption row's entry; the default of 5
// gives six entries.
QStringList emptyNurseRequestNumbers(int lines) {
    return QStringList(std::max(lines, 0) + 1, QString());
}

QString cellNumber(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return QString();
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return value.toString();
    return number == 0.0 ? QStringLiteral("0") : QString::number(number, 'g', 15);
}

ChargeLine nurseRequestLine(const QString& revenueId, const QString& itemId, const QString& exam, const QString& type,
                            const QVariant& quantity, const QVariant& amount, bool fixedRate) {
    ChargeLine line;
    line.Dept = revenueId;
    line.Code = itemId;
    line.Description = exam;
    line.Type = type;
    line.Quantity = cellNumber(quantity);
    const double total = money::roundCent(amount.toDouble());
    // The quantity is read back from its cell text, so 0 or a non-number leaves the unit price at
    // the whole amount.
    const auto count = compat::toDouble(line.Quantity);
    const double unit = count && *count > 0 ? money::roundCent(total / *count) : total;
    line.Price = money::plain(unit);
    // An amount the quantity does not divide into whole cents keeps its exact unit price as the base, from
    // which every raise works the amount out again; the Price shows it to the cent.
    const QString exact = count && *count > 0 ? QString::number(total / *count, 'g', 15) : line.Price;
    // Amount 100 over quantity 3 gives a unit of 33.33, and its exact text differs from that, so
    // BasePrice keeps the exact text. Amount 90 over 3 gives 30 both ways, so BasePrice is the
    // Price.
    line.BasePrice = money::parse(exact) == unit ? line.Price : exact;
    line.Amount = money::plain(total);
    line.RateLock = fixedRate ? QStringLiteral("Y") : QStringLiteral("N");
    return line;
}

ChargeLine paidAssessmentLine(const QString& department, const QString& itemId, const QString& exam,
                              const QVariant& quantity, const QVariant& amount) {
    ChargeLine line;
    line.Dept = department;
    line.Code = itemId;
    line.Description = exam;
    line.Quantity = cellNumber(quantity);
    // The amount is written as cellNumber shows it, not with money formatting. Price, BasePrice,
    // Type and RateLock keep a default ChargeLine's values.
    line.Amount = cellNumber(amount);
    return line;
}

} // namespace charging
