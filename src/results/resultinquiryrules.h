#pragma once

#include "results/frmresultentryrules.h"

#include <QStringList>

// The rules of the result inquiry's two windows, without widgets.
namespace resultinquiry {

// The search-by items, the first chosen when the window loads.
QStringList searchByItems();

// The patient grid's header before the first search: the two captions padded with blanks to 17 and 56
// characters; and the widths of its first two columns in twips (also after every search).
QStringList emptyPatientHeader();
constexpr int kHospNumTwips = 1500;
constexpr int kPatientNameTwips = 5100;

// The patient search (regular or cash patients) for the search kind and the text as typed: the kind 'L'
// with the family name and given name (a comma parts them, the comma itself left out), or 'H' with the
// hospital number. No value for any other search kind.
std::optional<resultentry::ListCall> patientCall(bool cash, const QString& searchBy, const QString& text);

// The saved-results list's flag for a kind of patient: "Y" a cash patient, "N" a regular one.
QString cashFlag(bool cash);

// The exam grid of the saved-results list: a fixed column without caption, then "Trans. No.",
// "Trans. Date", "Exam", "User ID", with their widths in twips; and the fields of a saved-results row
// written into columns 1 to 4.
QStringList examHeader();
QList<int> examColumnTwips();
QStringList examFields();
constexpr int kTransNoColumn = 1;

} // namespace resultinquiry
