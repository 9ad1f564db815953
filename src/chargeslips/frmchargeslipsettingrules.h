#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <utility>

// The rules of the charge-slip number set-up, without its window.
namespace chargeslipsetting {

// The number the box asks for, read as a number ("01300" is 1300): a whole number from 1 up, of at most
// nine digits; none for an empty box, 0 or anything but digits.
std::optional<qint64> counterValue(const QString& typed);
// The highest number the box takes.
inline constexpr qint64 kHighestNumber = 999999999;

// The laboratory's key of a number: "C", the number, "W" (1222 is C1222W).
QString checkKey(qint64 number);

// The slip the counter gives for a number: "C", the number, "R" (1225 is C1225R), and the number of such a
// slip (none for any other reference: a charge slip "C1225PA", a receipt, a key with anything but digits).
QString counterSlip(qint64 number);
std::optional<qint64> counterSlipNumber(const QString& reference);

// The slips of the numbers first to last as ranges of text, one per number of digits: slips of numbers
// of one length order as their text does, so each range is one index search.
QList<std::pair<QString, QString>> slipRanges(qint64 first, qint64 last);

QString takenText();
QString noNumberText();
// A number the counter would give again: the slip already given and the first number that is free.
QString alreadyGivenText(const QString& slip, qint64 firstFree);

} // namespace chargeslipsetting
