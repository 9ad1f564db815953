#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

// The older receivable entry window's rules, without widgets: its grid's layout, how a typed code is looked
// up by the line's department, the line amount, and the values its save derives from the window.
namespace receivableentry {

// The grid's columns (row 0 the captions, lines from row 1).
enum Column {
    RowHeader = 0,
    DeptID = 1,
    Code = 2,
    Description = 3,
    Type = 4,
    Quantity = 5,
    AmtPerItem = 6,
    Amount = 7,
    Revenue = 8,
    kColumns = 12
};

QStringList captions();   // row 0, column 0 first
QVector<int> widthsTwips(); // column 0 first
// The columns that take no typing when the grid is laid out.
QList<int> lockedColumns();
inline const QString kStatBedside = QStringLiteral("STAT/BEDSIDE");
inline const QString kStation = QStringLiteral("STATION");

// Which look-up a code typed on a line of the department takes.
enum class Lookup { SectionItem, ReaderDoctor, None, OtherRevenue };
Lookup lookupOf(const QString& department);

// A code that picks a doctor on a line of the section: exactly "MD" or "md".
bool picksDoctor(const QString& code);

// A doctor of the code search as the window writes it: "LAST,FIRST MIDDLE" (no blank after the comma).
QString doctorName(const QString& last, const QString& first, const QString& middle);

// A looked-up rate as the price cells show it ("#####.00"): 500 more when the line is portable.
QString priceText(double rate, bool portable);

// The line amount: price times quantity, a quarter more for "STAT/BEDSIDE" (exactly), as "#####.00". A
// blank price or quantity counts 0.
QString lineAmount(const QString& type, const QString& quantity, const QString& price);

// The already-charged warning is left out for a payment under an official receipt ("OR" in either case,
// blanks aside).
bool warnsAlreadyCharged(const QString& orNumber);

// The save's derived values.
QString patientTypeCode(const QString& idNum);  // "I" for a numeric number, else "O"
QString requestLineFlag(const QString& department); // "1" a doctor's fee, "0" any other line
QString billLineKind(const QString& department);    // "P" a doctor's fee, "D" any other line
// The name of a doctor outside the list: the typed name when the (trimmed) code is "0".
QString otherDoctorName(const QString& doctorCode, const QString& doctorName);

// Where a line of a department is posted.
enum class Posting { Section, DoctorFee, CardioWithBill, CardioRequest, Nothing };
Posting postingOf(const QString& department);

} // namespace receivableentry
