#pragma once

#include "platform/db/query.h"

// The precautions record: one free text per patient visit, in the out-patient history when the visit
// number ends in "B", else in the in-patient history. The rules, without the window.
namespace precautions {

// The statements of a visit, chosen by its number's last character exactly as given (a lower-case b, or a
// trailing blank, is not "B").
const db::Query& readStatement(const QString& idNum);
const db::Query& writeStatement(const QString& idNum);
const db::Query& holdStatement(const QString& idNum);

// The click-trail line of a saved change: the text as typed, the visit and the validating user.
QString trailText(const QString& text, const QString& idNum, const QString& validatedUser);

// The visit's precautions changed at another workstation after the window read them: nothing saved.
QString changedElsewhereText();

// A failure as the window tells it: the description, then who to call.
QString failureText(const QString& description);

} // namespace precautions
