/*
 * Builds the grid's headings and widths, draws the next entry number, lays out an entry's and the
 * therapists' values in the order the save procedures take them, and converts stored date and time
 * texts to what the grid shows and back to picker values. The save code reads these values:
 * entryValues feeds both a new entry's save and the comparison of an edited entry with the one it
 * opened. The shown* functions fill the grid from stored rows. The *Of functions turn a grid row's
 * texts back into picker values when an entry is opened for editing.
 */
#include "resultlayouts/frmnebulizationrules.h"

#include "platform/compat/vbdates.h"
#include "results/frmresultver3rules.h"

#include <QLocale>

namespace nebulization {

// Thirteen headings, one per kGridColumns, in column order; column 0, IdNum in column 1 and
// columns 8 to 12 carry no heading.
QStringList gridHeadings() {
    return {QString(),
            QString(),
            QStringLiteral("Date Order"),
            QStringLiteral("Doctor's Order"),
            QStringLiteral("Date"),
            QStringLiteral("Time"),
            QStringLiteral("Medicine"),
            QStringLiteral("Remarks"),
            QString(),
            QString(),
            QString(),
            QString(),
            QString()};
}

QList<int> gridWidths() {
    // Order date gets 2000 twips, and date, time, medicine and remarks 1500 each. Doctor's order
    // (3) and columns 10 to 12 are hidden, and columns 8 and 9 keep their widths.
    return {0, 0, 2000, 0, 1500, 1500, 1500, 1500, -1, -1, 0, 0, 0};
}

int nextCounter(const QVariant& highest) {
    // A null maximum (the admission has no entries yet) counts as 0. Null gives 1, 7 gives 8, and
    // 0 or a negative stored value also gives 1.
    const int stored = highest.isNull() ? 0 : highest.toInt();
    return stored <= 0 ? 1 : stored + 1;
}

QVariantList entryValues(const Entry& e) {
    // The order is the procedure's: IdNum, order date, date given, time given, medicine, user,
    // counter, remarks. The C locale keeps the time as "08:15:00 AM" whatever the workstation's
    // language.
    return {e.idNum,
            compat::toHospitalText(e.orderDate),
            compat::shortDate(e.dateGiven),
            QLocale::c().toString(e.timeGiven, QStringLiteral("hh:mm:ss AP")),
            e.medicine,
            e.user,
            e.counter,
            e.remarks};
}

QVariantList therapistValues(const QString& idNum, const QString& shift1, const QString& shift2,
                             const QString& shift3) {
    return {idNum, shift1, shift2,
            shift3};
}

QString shownOrderDate(const QString& stored) {
    // A stored text that doesn't parse is shown as stored rather than blanked.
    const auto when = compat::parseDateTime(stored);
    return when ? compat::toHospitalText(*when) : stored;
}

QString shownDateGiven(const QString& stored) {
    const auto when = compat::parseDateTime(stored);
    return when ? compat::shortDate(when->date()) : stored;
}

QDateTime orderDateOf(const QString& shown) {
    // A text that doesn't parse gives a null date-time, not the current time.
    const auto when = compat::parseDateTime(shown);
    return when ? *when : QDateTime();
}

QDate dateGivenOf(const QString& shown) {
    const auto when = compat::parseDateTime(shown);
    return when ? when->date() : QDate();
}

QTime timeGivenOf(const QString& shown) {
    // Formats are tried in order and the first valid one wins. "08:15:00 AM" matches the first,
    // while "14:30" fails the three with seconds or AM/PM and matches "HH:mm".
    for (const QString& format : {QStringLiteral("hh:mm:ss AP"), QStringLiteral("h:mm:ss AP"),
                                  QStringLiteral("HH:mm:ss"), QStringLiteral("HH:mm")}) {
        const QTime t = QLocale::c().toTime(shown.trimmed(), format);
        if (t.isValid())
            return t;
    }
    // No format matched: an invalid time.
    return QTime();
}

QString noPatientText() {
    return QStringLiteral("Can't proceed without Patient Name.");
}

QString noEntryText() {
    return QStringLiteral("Sorry there's no entry to edit or save");
}

QString savedText() {
    return QStringLiteral("New Record was Saved.");
}

QString nothingChangedText() {
    return QStringLiteral("Nothing was changed in the entry or the therapists, so nothing was saved.");
}

QString therapistsSavedText() {
    return QStringLiteral("The shift therapists were saved; the entry was not changed.");
}

QString dropTypedQuestion() {
    return QStringLiteral("What was typed on this sheet is not saved. Choose the patient and leave it unsaved?");
}

} // namespace nebulization
