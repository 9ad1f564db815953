#pragma once

#include <QString>

// The rules the walk-in windows share (registration, the older entry and the update), without the windows.
namespace walkin {

// The number after a stored counter value: the prefix is the first character (blanks trimmed), the number
// the leading number of the rest plus one, without leading zeros. W123 gives W124, W0099 gives W100 and a
// bare W gives W1. `digits` receives the number part.
QString nextAfter(const QString& lastopd, QString* digits = nullptr);

// The change rule of the entry boxes: a box that now holds text enables saving and marks the entry edited;
// an emptied box disables saving and clears the mark (only the box just changed counts).
bool changeEnablesSave(const QString& changedText);

// A picked town as the registration shows it ("Town, Province"), and as the older entry does, with its
// zip code ("Town, Province - 1003").
QString townText(const QString& town, const QString& province);
QString townTextWithZip(const QString& town, const QString& province, const QString& zipCode);

// The codes the register keeps: sex "M" or "F", civil status the chosen option's index as one digit.
QString sexCode(bool male);
QString sexCodeOfText(const QString& sexText); // the older entry's list: "M" for "MALE", else "F"
QString civilStatusCode(int optionIndex);

// The older entry's masked birth date: the typed date, or empty for the bare mask.
QString maskedBirthDate(const QString& maskText);

// The age of a birth date (as text) on today's date, as modMain counts it; 0 for a text that is no date.
QString ageText(const QString& birthDateText);

} // namespace walkin
