#pragma once

#include <QString>

// The rules of the charge-slip number set-up, without its window.
namespace chargeslipsetting {

// The laboratory's key of a number: "C", the number as typed, "W" (1222 is C1222W).
QString checkKey(const QString& typed);

// A counter is a whole number: the box takes digits only, and an empty box is no number.
bool isCounter(const QString& typed);

QString takenText();
QString noNumberText();

} // namespace chargeslipsetting
