/*
 * Builds the argument lists that the site result windows pass to their save procedure, plus the
 * guard texts those windows show. Each list starts with a mode flag, "1" to update and "0"
 * otherwise, followed by the trimmed request number. The window's values then sit in fixed
 * positions, with empty strings padding the gaps. Times pass through sentTime, which blanks them
 * when unset. fifteenValuesWithCollection builds on fifteenValues, so both lists share their first
 * 19 positions.
 */
#include "siteresults/siteresultrules.h"

#include "platform/compat/vbdates.h"

namespace siteresults {

namespace {

QString mode(bool update) {
    return update ? QStringLiteral("1") : QStringLiteral("0");
}

void appendEmpty(QVariantList& out, int count) {
    for (int i = 0; i < count; ++i)
        out << QString();
}

} // namespace

QDateTime unsetTime() {
    return QDateTime(QDate(1900, 1, 1), QTime(0, 0));
}

// An invalid time and the 1900-01-01 00:00 placeholder both send an empty string, so a picker
// never set stores no time.
QString sentTime(const QDateTime& value) {
    if (!value.isValid() || value == unsetTime())
        return QString();
    return compat::generalDate(value).trimmed();
}

QVariantList fifteenValues(const FifteenToSave& v) {
    QVariantList out{mode(v.update), v.requestNum.trimmed()};
    // QStringList::value gives an empty string past the list's end, so a shorter list still yields
    // fifteen slots, and entries past index 14 are dropped.
    for (int i = 0; i < kFifteenValues; ++i)
        out << v.values.value(i);
    out << v.pulmonologist << v.user;
    return out;
}

QVariantList fifteenValuesWithCollection(const FifteenToSave& v, const QDateTime& collected) {
    QVariantList out = fifteenValues(v);
    out << sentTime(collected);
    return out;
}

QVariantList sampleValues(const SampleToSave& v) {
    QVariantList out{mode(v.update),
                     v.requestNum.trimmed(),
                     v.sampleNum,
                     v.accessionNum,
                     sentTime(v.timeAnalysis),
                     sentTime(v.timeDrawn),
                     v.sampleType,
                     v.temperature};
    for (int i = 0; i < 4; ++i)
        out << v.results.value(i);
    // Counting from 0, results 0-3 sit at positions 8-11, and these two blanks push results 4-8 to
    // positions 14-18.
    appendEmpty(out, 2);
    for (int i = 4; i < kSampleValues; ++i)
        out << v.results.value(i);
    // The seven blanks fill positions 19-25, leaving interpretation at 26 and FIO2 at 27, which
    // makes 28 entries with the mode.
    appendEmpty(out, 7);
    out << v.interpretation << v.fio2;
    return out;
}

QVariantList eightValues(const EightToSave& v) {
    QVariantList out{mode(v.update), v.requestNum.trimmed(), v.interpretation.trimmed()};
    for (int i = 0; i < kEightValues; ++i)
        out << v.values.value(i);
    // Three leading values, eight values and twelve blanks place the pulmonologist at position 23
    // and the user at 24.
    appendEmpty(out, 12);
    out << v.pulmonologist.trimmed() << v.user.trimmed();
    return out;
}

QString pulmonologistMissingText() {
    return QStringLiteral("Please enter pulmonologist");
}

QString pxnSaveGuardText() {
    return QStringLiteral("Please enter pulmonologist");
}

QString pxnPrintGuardText() {
    return QStringLiteral("Please enter Pulmonologist");
}

} // namespace siteresults
