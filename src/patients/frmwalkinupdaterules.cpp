#include "patients/frmwalkinupdaterules.h"

namespace walkinupdate {

int sexIndex(const QString& sex) {
    const QString code = sex.trimmed().toUpper();
    return code == u"M" ? 0 : code == u"F" ? 1 : -1;
}

int civilIndex(const QString& code) {
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return 1;
    bool ok = false;
    const int index = trimmed.toInt(&ok);
    return ok && index >= 0 && index <= 5 ? index : -1;
}

QString savedSex(int chosenIndex, const QString& chosenText, const QString& loaded) {
    return chosenIndex < 0 ? loaded : chosenText.left(1);
}

QString savedCivilStatus(int chosenIndex, const QString& loaded) {
    return chosenIndex < 0 ? loaded.trimmed() : QString::number(chosenIndex);
}

std::optional<QString> ageUpdateMessage(int years, const QString& ageBox) {
    if (ageBox.trimmed() == QString::number(years))
        return std::nullopt;
    return QStringLiteral("The patient's age will be updated to %1.").arg(years);
}

QString logAction(const QString& hospNum) {
    return QStringLiteral("UPDATE WALK-IN FILE ") + hospNum.trimmed();
}

} // namespace walkinupdate
