/*
 * Text rules behind the administration windows: the report options' exam items and codes, the
 * user-rights string and its audit texts, the catalogue's save key and status letters, and the log
 * viewers' key filtering and incremental search. Each function works from its arguments, the
 * header's constants and, for the log viewers, modCDF's character helpers.
 */
#include "admin/adminrules.h"

#include "common/modcdf.h"

namespace dailyreport {

QString examItem(const QString& itemId, const QString& itemName) {
    return itemId + kItemSeparator + itemName;
}

QString examCode(const QString& listText) {
    // The whole code: cut to a width, a longer code would name another exam (PA00123 is not PA001).
    const qsizetype separator = listText.indexOf(kItemSeparator);
    // Text without the separator, such as a typed "PA001 ", is taken whole and trimmed to "PA001".
    return (separator >= 0 ? listText.left(separator) : listText).trimmed();
}

QString perExam(bool ticked) {
    return ticked ? QStringLiteral("OK") : QStringLiteral("NO");
}

} // namespace dailyreport

namespace userrights {

QString rightsString(const QStringList& tickedIds) {
    QString out;
    for (const QString& id : tickedIds)
        out += u'|' + id;
    return out;
}

QStringList storedIds(const QString& rights) {
    // This covers "" and a lone "|", whose split would otherwise leave one empty code.
    if (rights.size() < 2)
        return {};
    QStringList parts = rights.split(u'|');
    // Splitting "|1|3" gives {"", "1", "3"}; dropping the first part leaves {"1", "3"}.
    parts.removeFirst();
    return parts;
}

QString auditText(const QString& employeeCode, const QString& rights) {
    return QStringLiteral("User Rights Updated : %1 ( %2 ); ").arg(employeeCode, rights);
}

QString logAction(const QString& employeeCodeBox) {
    return QStringLiteral("SAVE/EDIT USER RIGHTS; EmployeeCode:") + employeeCodeBox;
}


QString rightsChangedElsewhereText() {
    return QStringLiteral("Another workstation changed this user's rights after this window read them. Nothing was "
                          "saved, and your ticks are still on the screen: choose the user again to see the rights as "
                          "they are stored now.");
}
} // namespace userrights

namespace progsettings {

SaveKey saveKey(const QString& codeBox) {
    bool number = false;
    (void)codeBox.trimmed().toDouble(&number);
    if (number)
        return {QStringLiteral("B"), codeBox};
    return {QStringLiteral("A"), QStringLiteral("0")};
}

QString statusOf(bool active) {
    return active ? QStringLiteral("A") : QStringLiteral("I");
}

bool isActive(const QString& status) {
    return status.trimmed() == u"A";
}


QString itemChangedElsewhereText() {
    return QStringLiteral("Another workstation changed this item after this window read it. Nothing was saved, and what "
                          "you typed is still on the screen: search again to see the item as it is stored now.");
}
} // namespace progsettings

namespace userlogs {

QString searchBoxCharacters() {
    return modCDF::DigitChars() + modCDF::LetterChars() + QStringLiteral(",.-/ ");
}

int filteredKey(const QString& boxText, int key) {
    int k = key;
    // The character filter runs first, so the comma rule sees only a key that survived it.
    k = modCDF::FilterKeyAscii(searchBoxCharacters(), k);
    return modCDF::FilterCommaKey(boxText, k);
}

int incrementalRow(const QStringList& userIds, const QString& boxText, int key) {
    const QChar typed(key);
    // Keys below 32 are control keys (Backspace is 8) and never extend the prefix.
    const bool extends = key > 31 && (typed.isLetterOrNumber() || typed == u'-' || typed == u' ' ||
                                      typed == u'.' || typed == u',');
    QString prefix = boxText;
    if (extends) {
        prefix += typed;
    } else if (boxText.trimmed().size() <= 1) {
        return userIds.isEmpty() ? -1 : 0;
    }
    for (int row = 0; row < userIds.size(); ++row) {
        // Box "AB" and key 'C' give the prefix "ABC"; the first ID whose CleanUpper form starts
        // with it wins, and none gives -1.
        if (modCDF::CleanUpper(userIds[row]).startsWith(prefix, Qt::CaseSensitive))
            return row;
    }
    return -1;
}

} // namespace userlogs
