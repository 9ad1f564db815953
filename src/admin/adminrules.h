#pragma once

#include <QString>
#include <QStringList>

// The administration windows' rules, as plain functions.

// The transaction report's options.
namespace dailyreport {

// What the exam list starts with.
inline const QString kListCaption = QStringLiteral("List of Exams/Procedure");
// An item of the exam list: the code, "  - " and the name.
inline const QString kItemSeparator = QStringLiteral("  - ");
QString examItem(const QString& itemId, const QString& itemName);
// The exam code the report gets: the whole code of a list item (what stands before its separator), or the
// text typed into the list, blanks trimmed either way.
QString examCode(const QString& listText);
// "OK" when the report is per exam, "NO" when not.
QString perExam(bool ticked);
// The button that cancels ("E&xit"), whose index is still the patient group.
constexpr int kExitButton = 4;

} // namespace dailyreport

// The user-rights window.
namespace userrights {

// The rights string of the ticked rights, in list order: "|" before every code ("|1|3|16"); empty when
// none is ticked.
QString rightsString(const QStringList& tickedIds);
// The codes of a stored rights string: what stands after each "|" (the text before the first one is not
// a code). A string of fewer than two characters holds none.
QStringList storedIds(const QString& rights);
// The audit text of a save.
QString auditText(const QString& employeeCode, const QString& rights);
// The hospital-wide user-update log's area and action text of a save.
inline const QString kLogArea = QStringLiteral("User Rights");
QString logAction(const QString& employeeCodeBox);

// A user's rights changed at another workstation after the window read them: nothing saved.
QString rightsChangedElsewhereText();
} // namespace userrights

// The rights catalogue's settings window.
namespace progsettings {

struct SaveKey {
    QString mode; // "A" adds, "B" changes
    QString code;
};
// A code box that reads as a number changes that item (its text as it stands); anything else ("(NEW)",
// empty, other text) adds one under code "0".
SaveKey saveKey(const QString& codeBox);
QString statusOf(bool active);
// Whether a listed status ticks "&Active": exactly "A", blanks aside.
bool isActive(const QString& status);
inline const QString kNewCode = QStringLiteral("(NEW)");
// An item changed at another workstation after the window read it: nothing saved.
QString itemChangedElsewhereText();

} // namespace progsettings

// The log-in log viewers.
namespace userlogs {

// What the search box of the viewer takes: digits, capitals, and the comma, full stop, hyphen, slash and
// blank.
QString searchBoxCharacters();
// The key the search box receives (0: none) after the two filters, given the box's text.
int filteredKey(const QString& boxText, int key);
// The data row (from 0) the incremental search moves to after the key went down, given the listed user IDs
// and the box's text before the key; -1 leaves the selection where it is.
int incrementalRow(const QStringList& userIds, const QString& boxText, int key);

// Report parameters of the log-in list: the mode, the key, an empty value, hospital and address.
inline const QString kModeAll = QStringLiteral("3");
inline const QString kModeUser = QStringLiteral("1");
inline const QString kModeOne = QStringLiteral("2");

} // namespace userlogs
