/*
 * Holds the windows' string and code rules as free functions.
 */
#include "patients/walkinrules.h"

#include "common/modmain.h"
#include "platform/compat/vbnumbers.h"

namespace walkin {

QString nextAfter(const QString& lastopd, QString* digits) {
    const QString prefix = lastopd.left(1).trimmed();
    // compat::val takes the leading number of the rest: an empty rest gives 0, so a bare W, or
    // empty text, yields 1 after the prefix.
    const double value = compat::val(lastopd.mid(1)) + 1;
    const QString number = compat::formatNumber(value, QStringLiteral("0"));
    if (digits)
        *digits = number;
    return prefix + number;
}

bool changeEnablesSave(const QString& changedText) {
    return !changedText.isEmpty();
}

QString townText(const QString& town, const QString& province) {
    return town + QStringLiteral(", ") + province;
}

QString townTextWithZip(const QString& town, const QString& province, const QString& zipCode) {
    return townText(town, province) + QStringLiteral(" - ") + zipCode;
}

QString sexCode(bool male) {
    return male ? QStringLiteral("M") : QStringLiteral("F");
}

QString sexCodeOfText(const QString& sexText) {
    // Only the exact text MALE gives M; empty or lower-case text gives F.
    return sexCode(sexText == u"MALE");
}

QString civilStatusCode(int optionIndex) {
    // An index outside 0 to 5, such as -1 for no choice, falls back to 1.
    return optionIndex >= 0 && optionIndex <= 5 ? QString::number(optionIndex) : QStringLiteral("1");
}

QString maskedBirthDate(const QString& maskText) {
    return maskText == u"__/__/____" ? QString() : maskText;
}

QString ageText(const QString& birthDateText) {
    return QString::number(modMain::GetAgeInYears(birthDateText));
}

} // namespace walkin
