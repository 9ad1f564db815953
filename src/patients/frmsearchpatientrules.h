#pragma once

#include "patients/patientlist.h"

#include <QList>

// The rules of the nursing station's patient search, without its window.
namespace searchpatient {

// The search for the chosen patient type and the three boxes as they stand.
ProcedureCall searchCall(bool inPatient, const QString& lastName, const QString& hospNum, const QString& idNum);

// True when a key pressed in a search box searches first (before its character reaches the box): every key
// that types a character, Enter, Backspace and Esc included; Tab and the arrows do not.
bool keySearches(int key, const QString& text);

// The boxes emptied on entering box i (0 last name, 1 hospital number, 2 admission number): each searches
// alone, and the last-name box empties all three.
QList<int> boxesEmptiedOnEntering(int box);

// A double-click on an out-patient whose bill is closed is refused.
bool closedBillRefused(bool outPatient, const QString& billingDate);

} // namespace searchpatient
