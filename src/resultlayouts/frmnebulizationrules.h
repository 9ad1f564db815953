#pragma once

#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// The rules of the nebulization sheet, without its window.
namespace nebulization {

// The grid: a fixed first column, then the entry's columns in the table's order (IdNum in column 1,
// Counter in column 9).
constexpr int kGridColumns = 13;
constexpr int kIdNumColumn = 1;
constexpr int kOrderDateColumn = 2;
constexpr int kDateGivenColumn = 4;
constexpr int kTimeGivenColumn = 5;
constexpr int kMedicineColumn = 6;
constexpr int kRemarksColumn = 7;
constexpr int kCounterColumn = 9;

// The headings over the columns they describe.
QStringList gridHeadings();
// Each column's width in twips; 0 hides the column, -1 keeps it as it is.
QList<int> gridWidths();

// The number of a new entry: 1 for the first, else the highest stored plus 1 (gaps are not reused).
int nextCounter(const QVariant& highest);

// One entry as the save sends it: the texts as typed (every value is bound).
struct Entry {
    QString idNum;
    QDateTime orderDate;
    QDate dateGiven;
    QTime timeGiven;
    QString medicine;
    QString remarks;
    QString user;
    int counter = 0;
};
QVariantList entryValues(const Entry& e);
QVariantList therapistValues(const QString& idNum, const QString& shift1, const QString& shift2,
                             const QString& shift3);

// A stored date or time as the grid shows it, and back to a picker's value.
QString shownOrderDate(const QString& stored);
QString shownDateGiven(const QString& stored);
QDateTime orderDateOf(const QString& shown);
QDate dateGivenOf(const QString& shown);
QTime timeGivenOf(const QString& shown);

QString noPatientText();
QString noEntryText();
QString savedText();
// A Save that wrote nothing (nothing was changed), or only the therapists (the entry was not changed).
QString nothingChangedText();
QString therapistsSavedText();
// Asked before a patient chosen takes the place of what was typed on the sheet.
QString dropTypedQuestion();

} // namespace nebulization
