/*
 * Turns a result window's values into what its save sends and what it shows, without widgets or a
 * database. Check boxes become a "0|1|" string and are read back; names, dates and audit lines are
 * put together; the window's filled ResultToSave becomes the parameter lists of the header and
 * values procedures. Both lists lead with the same mode flag, so a save writes both tables in one
 * mode. The remaining functions give the refusal and warning texts, and resultDateRefusal checks a
 * typed result date before anything is written.
 */
#include "results/frmresultver3rules.h"

#include "platform/compat/vbdates.h"
#include "platform/compat/vbnumbers.h"

namespace resultver3 {

// Example: {true, false, true} gives "1|0|1|". Every entry, the last included, is followed by "|",
// and an empty list gives an empty string.
QString checkStateString(const QList<bool>& ticked) {
    QString out;
    for (bool t : ticked)
        out += (t ? QStringLiteral("1") : QStringLiteral("0")) + u'|';
    return out;
}

// The trailing "|" of a stored text leaves one empty entry after the split: "1|0|1|" gives four
// entries, and with three boxes the fourth is never read.
QList<bool> readCheckStates(const QString& text, int boxes) {
    const QStringList entries = text.split(u'|');
    QList<bool> out;
    for (int i = 0; i < boxes; ++i)
        out << (i < entries.size() && compat::val(entries[i]) == 1.0);
    return out;
}

QString displayName(const QString& last, const QString& first, const QString& middle) {
    // Example: ("LAST", "FIRST", "M") gives "LAST, FIRST M"; an empty middle name leaves a
    // trailing blank.
    return last + QStringLiteral(", ") + first + u' ' + middle;
}

QString sentDate(const QString& text) {
    // Trimmed before parsing, so surrounding blanks do not make a date unreadable. A text that
    // does not parse is returned as given, untrimmed.
    const auto when = compat::parseDateTime(text.trimmed());
    return when ? compat::toHospitalText(*when) : text;
}

namespace {
// Example: ("Save Result for Patient: ", "DOE", "JOHN", "5007") gives "Save Result for Patient:
// DOE,JOHN ( 5007); ", with no blank after the comma.
QString auditText(const QString& lead, const QString& lastName, const QString& firstName, const QString& requestNum) {
    return lead + lastName + u',' + firstName + QStringLiteral(" ( ") + requestNum + QStringLiteral("); ");
}
} // namespace

QString saveAuditText(const QString& lastName, const QString& firstName, const QString& requestNum) {
    return auditText(QStringLiteral("Save Result for Patient: "), lastName, firstName, requestNum);
}

QString savePrintAuditText(const QString& lastName, const QString& firstName, const QString& requestNum) {
    return auditText(QStringLiteral("Save / Print Result for Patient: "), lastName, firstName, requestNum);
}

QString printAuditText(const QString& lastName, const QString& firstName, const QString& requestNum) {
    return auditText(QStringLiteral("Print Result for Patient: "), lastName, firstName, requestNum);
}

namespace {
// headerValues and entryValues both lead with this, so a save writes its header and its values in
// the same mode.
QString mode(const ResultToSave& r) {
    return r.update ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

// The hospital, ID and request numbers are trimmed, and both dates go through sentDate. The other
// fields are sent as held, in the procedure's parameter order.
QVariantList headerValues(const ResultToSave& r) {
    return {mode(r),
            r.HospNum.trimmed(),
            r.IdNum.trimmed(),
            r.RequestNum.trimmed(),
            r.ItemID,
            sentDate(r.transdate),
            sentDate(r.resultdate),
            r.PatientType,
            r.user,
            r.doctor,
            r.interpretation};
}

QVariantList entryValues(const ResultToSave& r) {
    QVariantList out{mode(r), r.RequestNum.trimmed(), r.interpretation};
    // value(i) gives an empty string past the list's end. A shorter list still fills all 18 slots,
    // keeping the count at 3 + 18 + 4 = 25.
    for (int i = 0; i < kValueCount; ++i)
        out << r.values.value(i);
    out << checkStateString(r.checks) << r.caseNum << r.pulmonologist << r.user;
    return out;
}

bool namesChosenDoctor(const DoctorChoice& choice, const QString& boxText) {
    // Both sides are trimmed, so padding alone is no change, but letter case is. Example: shown
    // "DOE, JOHN M" matches a box reading "DOE, JOHN M ", and not one reading "doe, john m".
    return boxText.trimmed() == choice.shown.trimmed();
}

QString doctorNotFoundText(const QString& role, const QString& typed) {
    return QStringLiteral("No doctor in the list answers to \"%1\". Choose the %2 with the \"...\" button; nothing "
                          "was saved.")
        .arg(typed.trimmed(), role);
}

QString badResultDateText() {
    return QStringLiteral("The result date is not a valid date. Please enter the date and time of the result.");
}

QString resultDateRefusal(const QString& typed, const QString& requestDate, const QDate& today) {
    const QString text = typed.trimmed();
    const auto result = compat::parseDateTime(text);
    // The checks run in this order, and the first that fails gives the only text returned.
    if (!result)
        return badResultDateText();
    // Compares centuries. With today in 2026 (century 20), a two-digit year read as 1925 (century
    // 19) is refused; one read as 2025 passes.
    if (const auto year = compat::shortYearReadAs(text); year && *year / 100 != today.year() / 100)
        return QStringLiteral("The result date %1 has a two-digit year, which would be read as %2. Please type the "
                              "year in four digits.")
            .arg(text)
            .arg(*year);
    // Only the day is compared, so a time later today still passes.
    if (result->date() > today)
        return QStringLiteral("The result date %1 is after today, %2. Please type when the result was made.")
            .arg(text, compat::shortDate(today));
    const auto requested = compat::parseDateTime(requestDate.trimmed());
    // A request date that does not parse skips this check. The full date and time are compared, so
    // an earlier hour on the request's day is refused.
    if (requested && *result < *requested)
        return QStringLiteral("The result date %1 is before the request's date, %2. Please type when the result "
                              "was made.")
            .arg(text, requestDate.trimmed());
    // Empty means the date is accepted.
    return QString();
}

QString requestNoLongerAwaitingText() {
    return QStringLiteral("This request is no longer awaiting a result: it was resulted, revoked or cancelled at "
                          "another workstation while this window was open. Nothing was saved.");
}

QString noSavedResultText() {
    return QStringLiteral("No result is saved for this request yet, so there is nothing to print. Save/Print saves "
                          "the result and prints it.");
}

QString printWithoutChangesText() {
    return QStringLiteral("Your changes on the screen are not saved, and Print Only prints the result as it is saved, "
                          "without them. Print the saved result and leave your changes unsaved? Choose No to go back "
                          "to them: Save/Print saves them and prints.");
}

QString resultNoLongerStoredText() {
    return QStringLiteral("This result can no longer be changed: its request was revoked or its result cancelled "
                          "at another workstation while this window was open. Nothing was saved.");
}

} // namespace resultver3
