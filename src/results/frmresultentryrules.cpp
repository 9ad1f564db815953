/*
 * Pure rules of the result work list, with no widgets. listCall maps a mode, a search item and the
 * typed text to one list procedure and its values. A last-name search typed with a comma goes
 * through splitAtComma and becomes a two-value first-name search.
 */
#include "results/frmresultentryrules.h"

#include "results/frmresultentryqueries.h"

namespace resultentry {

QStringList searchByItems() {
    return {QStringLiteral("Last Name"), QStringLiteral("Charge Slip"), QStringLiteral("Admission No."),
            QStringLiteral("Hospital No.")};
}

// Worked values: columns 0–2 give 2200, 3 gives 3500, 4 gives 2000 and 5–7 give 1000. Column 8,
// any later column and any negative column give no value.
std::optional<int> columnWidth(int column) {
    if (column >= 0 && column <= 2)
        return 2200;
    if (column == 3)
        return 3500;
    if (column == 4)
        return 2000;
    if (column >= 5 && column <= 7)
        return 1000;
    return std::nullopt;
}

std::optional<std::pair<QString, QString>> splitAtComma(const QString& text, bool keepComma) {
    const qsizetype comma = text.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    // With "A,B" the comma is at 1. keepComma gives left(2) = "A,", otherwise left(1) = "A"; the
    // second part is mid(2) = "B". A trailing comma gives an empty second part.
    return std::make_pair(text.left(keepComma ? comma + 1 : comma), text.mid(comma + 1));
}

std::optional<ListCall> listCall(bool cancelMode, const QString& searchBy, const QString& text) {
    // These item strings must match searchByItems() exactly; any other spelling falls through to
    // no value.
    if (searchBy == u"Last Name") {
        if (const auto parts = splitAtComma(text, true))
            return ListCall{cancelMode ? queries::CancelByFirstName : queries::ResultsByFirstName,
                            {parts->first, parts->second}};
        return ListCall{cancelMode ? queries::CancelByLastName : queries::ResultsByLastName, {text}};
    }
    if (searchBy == u"Charge Slip") {
        if (!cancelMode)
            return std::nullopt;
        return ListCall{queries::CancelByChargeSlip, {text}};
    }
    if (searchBy == u"Admission No.")
        return ListCall{cancelMode ? queries::CancelByIdNum : queries::ResultsByIdNum, {text}};
    if (searchBy == u"Hospital No.")
        return ListCall{cancelMode ? queries::CancelByHospNum : queries::ResultsByHospNum, {text}};
    return std::nullopt;
}

QString noListByChargeSlipText() {
    return QStringLiteral("Requests awaiting a result are not listed by charge slip. "
                          "Search by last name, admission number or hospital number.");
}

} // namespace resultentry
