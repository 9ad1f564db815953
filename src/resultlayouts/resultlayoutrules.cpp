/*
 * Builds the ordered argument lists that each layout's save procedure takes, and holds the
 * pulmonologist guard and two refusal texts. Every values list opens with the same three leads
 * from lead(): mode "1" or "0", the trimmed request number and the interpretation. Then comes the
 * layout's fixed count of value boxes and its tail.
 */
#include "resultlayouts/resultlayoutrules.h"

#include "platform/compat/vbdates.h"
#include "results/frmresultver3rules.h"

namespace resultlayouts {

namespace {

QVariantList lead(const ValuesToSave& v, const QString& interpretation) {
    return {v.update ? QStringLiteral("1") : QStringLiteral("0"), v.requestNum.trimmed(), interpretation};
}

// QStringList::value(i) gives an empty string past the end, so exactly `count` entries are
// appended whatever was typed. With 9 values and count 11, the last two are empty; with 13 values,
// the last two are dropped.
void appendValues(QVariantList& out, const ValuesToSave& v, int count) {
    for (int i = 0; i < count; ++i)
        out << v.values.value(i);
}

} // namespace

QVariantList genericEntryValues(const ValuesToSave& v) {
    QVariantList out = lead(v, v.interpretation);
    appendValues(out, v, kGenericValues);
    out << v.pulmonologist << v.user;
    return out;
}

QVariantList zobEntryValues(const ValuesToSave& v) {
    QVariantList out = lead(v, v.interpretation);
    appendValues(out, v, kZobValues);
    out << v.pulmonologist << v.user;
    return out;
}

QVariantList norebEntryValues(const ValuesToSave& v) {
    QVariantList out = lead(v, v.interpretation);
    appendValues(out, v, kNorebValues);
    // The check states are padded with false and then cut to kNorebChecks, so the check-state text
    // always covers five boxes. Three checks become those three plus two false; seven become the
    // first five.
    QList<bool> checks = v.checks;
    while (checks.size() < kNorebChecks)
        checks << false;
    out << resultver3::checkStateString(checks.mid(0, kNorebChecks)) << v.diagnosis
        << v.pulmonologist << v.user;
    return out;
}

// Trials are read with value(0..2), so fewer than three typed trials still send three arguments,
// the missing ones empty, in the order listed on PeakResult's saved example.
QVariantList peakValues(const PeakToSave& p) {
    return {p.update ? QStringLiteral("1") : QStringLiteral("0"),
            p.requestNum.trimmed(),
            compat::generalDate(p.resultDate),
            p.trials.value(0),
            p.trials.value(1),
            p.trials.value(2),
            p.pulmonologist,
            p.user,
            p.height};
}

bool pulmonologistMissing(const QString& boxText) {
    return boxText.trimmed().isEmpty();
}

QString pulmonologistMissingText() {
    return QStringLiteral("Please enter requesting doctor");
}

QString noRequestText() {
    return QStringLiteral("There is no request to save this result for: the request was not found when the window "
                          "opened. Nothing was saved.");
}

} // namespace resultlayouts
