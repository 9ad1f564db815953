/*
 * Window-free conversions of the walk-in update: list items from stored codes and back, the age
 * message, the log text, and the loaded-record snapshot that reveals changes made at another
 * workstation.
 */
#include "patients/frmwalkinupdaterules.h"

#include "platform/db/recordset.h"

namespace walkinupdate {

int sexIndex(const QString& sex) {
    const QString code = sex.trimmed().toUpper();
    // Example: " m " is trimmed and upper-cased to "M", which gives item 0; "X" gives -1.
    return code == u"M" ? 0 : code == u"F" ? 1 : -1;
}

int civilIndex(const QString& code) {
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return 1;
    bool ok = false;
    const int index = trimmed.toInt(&ok);
    // Example: "3" gives item 3, while "7" or "A" gives -1, so no item is chosen.
    return ok && index >= 0 && index <= 5 ? index : -1;
}

QString savedSex(int chosenIndex, const QString& chosenText, const QString& loaded) {
    // Example: FEMALE chosen saves "F"; with nothing chosen, the loaded value is saved as read,
    // untrimmed, unlike the civil status.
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

QStringList recordTexts(const db::Recordset& record) {
    QStringList out;
    if (record.eof())
        return out;
    for (int i = 0; i < record.fieldCount(); ++i)
        out << (record.value(i).isNull() ? QString(QChar(1)) : record.text(i));
    return out;
}

QString changedElsewhereText() {
    return QStringLiteral("Another workstation changed this patient's information after this window read it. Nothing "
                          "was saved, and what you typed is still on the screen: search for the patient again to see "
                          "it as it is stored now.");
}

} // namespace walkinupdate
