#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Recordset;
}

// The rules of the walk-in update, without its window.
namespace walkinupdate {

// The list items a record opens with: sex "M" is MALE (0) and "F" FEMALE (1), any other value no choice; an
// empty civil status is SINGLE (1), a code "0" to "5" its item, any other value no choice.
int sexIndex(const QString& sex);
int civilIndex(const QString& code);

// What the save sends back: the chosen item's code, or the record's own value when nothing is chosen (a
// value the lists do not know is kept rather than guessed).
QString savedSex(int chosenIndex, const QString& chosenText, const QString& loaded);
QString savedCivilStatus(int chosenIndex, const QString& loaded);

// The age check on leaving the birth date: the message when the age box holds another number than the age
// of the date (as modMain counts it), and nothing when they agree.
std::optional<QString> ageUpdateMessage(int years, const QString& ageBox);

// The user-update log's action of a save.
QString logAction(const QString& hospNum);

// A loaded record's columns as texts, a null told apart from an empty text; empty without a record.
QStringList recordTexts(const db::Recordset& record);
// The record changed at another workstation after the window loaded it: nothing saved.
QString changedElsewhereText();

} // namespace walkinupdate
