#pragma once

#include <QString>

// How the section reads the columns of the cashier's paid lines (BILLING..tbCashAssessment), which another
// system fills: the conditions every statement that reads, matches, issues or returns a paid line is written
// with, the stand-in's procedures and the windows' own statements alike.
namespace db::cashier {

// A code, department, mark, receipt, hospital or admission number of the cashier's columns as the section
// reads it: another system pads them with blanks or tabs at either end and stores them in either case, so
// each is compared with those removed and its case folded ("UPPER(TRIM(column, ' <tab>'))"); a value given to compare
// with is read the same way.
inline QString held(const QString& column) {
    return QStringLiteral("UPPER(TRIM(%1, ' \t'))").arg(column);
}
inline QString sameHeld(const QString& column) {
    return held(column) + QStringLiteral(" = ") + held(QStringLiteral("?"));
}
// A receipt, hospital or admission number of the cashier's columns as shown: the blanks and tabs at either
// end removed, its case kept.
inline QString shown(const QString& column) {
    return QStringLiteral("TRIM(%1, ' \t')").arg(column);
}

// A paid line of the cashier's lines `alias` the cashier did not revoke: its mark 'R' however stored ('r',
// 'R '). The first condition is the one the paid lines' indexes are made over, spelled so for the engines to
// read them.
inline QString notRevoked(const QString& alias) {
    return QStringLiteral("COALESCE(%1.Status, '') <> 'R' AND %2 <> 'R'")
        .arg(alias, held(QStringLiteral("COALESCE(%1.Status, '')").arg(alias)));
}

namespace detail {
// The lines of the cashier's table named `other` of the same receipt, payer and item as the line `alias`.
inline QString sameItemAs(const QString& other, const QString& alias) {
    const auto same = [&](const QString& column) {
        return held(other + u'.' + column) + QStringLiteral(" = ") + held(alias + u'.' + column);
    };
    return QStringLiteral("FROM BILLING..tbCashAssessment %1 WHERE %2 AND %3 AND %4")
        .arg(other, same(QStringLiteral("Ornumber")), same(QStringLiteral("HospNum")), same(QStringLiteral("ItemID")));
}
// The quantity of the cashier's line `alias` (none stored is 1).
inline QString quantityOf(const QString& alias) {
    return QStringLiteral("COALESCE(%1.Quantity, 1)").arg(alias);
}
// The line `other` at the price of the line `alias`: the amounts per quantity alike to the centavo.
inline QString samePrice(const QString& other, const QString& alias) {
    return QStringLiteral("ABS(%1.Amount * %2 - COALESCE(%3.Amount, 0) * %4) < 0.005")
        .arg(other, quantityOf(alias), alias, quantityOf(other));
}
// The cashier's voids in part of the line `alias` (named `vp`): the negative lines of its receipt, payer and
// item, a negative quantity at its price, less than its quantity, that cancel no line of their amount whole,
// of which `alias` is the first such line in the order paid.
inline QString partVoidsOf(const QString& alias) {
    return sameItemAs(QStringLiteral("vp"), alias) +
           QStringLiteral(" AND vp.Quantity < 0 AND vp.Amount < 0 AND -vp.Quantity < %1 AND %2 AND %3 AND NOT EXISTS "
                          "(SELECT 1 %4 AND vx.Amount = -vp.Amount AND %5) AND NOT EXISTS (SELECT 1 %6 AND vf.AssessID < "
                          "%7.AssessID AND vf.Amount > 0 AND %8 > -vp.Quantity AND %9 AND %10)")
               .arg(quantityOf(alias), samePrice(QStringLiteral("vp"), alias), notRevoked(QStringLiteral("vp")),
                    sameItemAs(QStringLiteral("vx"), QStringLiteral("vp")), notRevoked(QStringLiteral("vx")),
                    sameItemAs(QStringLiteral("vf"), QStringLiteral("vp")), alias, quantityOf(QStringLiteral("vf")),
                    samePrice(QStringLiteral("vp"), QStringLiteral("vf")), notRevoked(QStringLiteral("vf")));
}
} // namespace detail

// What the cashier's line `alias` holds paid once its voids in part are taken off it: its quantity (none
// stored is 1) and its amount, each less what the cashier voided of the line.
inline QString paidQuantity(const QString& alias) {
    return QStringLiteral("(%1 + COALESCE((SELECT SUM(vp.Quantity) %2), 0))")
        .arg(detail::quantityOf(alias), detail::partVoidsOf(alias));
}
inline QString paidAmount(const QString& alias) {
    return QStringLiteral("(%1.Amount + COALESCE((SELECT SUM(vp.Amount) %2), 0))").arg(alias, detail::partVoidsOf(alias));
}

// A paid line of the cashier's lines `alias` that can be requested: a quantity above 0 (none stored is 1) and
// an amount not below 0, and no void of the cashier cancelling it. A negative line is no exam: either the
// cashier's void of a line (the same receipt and payer, the same item, the amount with its sign reversed),
// which takes that line off the receipt, or its void in part (a negative quantity at the line's price, less
// than the line's quantity: paidQuantity), which takes that much of the line off, or an adjustment such as a
// discount, which stays on the receipt as money and is never requested. A receipt's n voids of an item and
// amount cancel the first n lines of that item and amount in the order paid; a line voided in part is
// requested as what is left of it, not at all when nothing is. Each look seeks the receipt's few lines through
// the receipt index; a line whose item has no negative line on its receipt (nearly all) is asked once.
inline QString paidLineOffered(const QString& alias) {
    // The lines of the same receipt, payer and item as `alias` (named `other`), not revoked, with `amount`.
    const auto sameItem = [&](const QString& other, const QString& amount) {
        // The amount is compared before the codes, which cost a trimming each: most of a receipt's lines differ
        // in it already (the engine asks the conditions in the order written).
        const auto same = [&](const QString& column) {
            return held(other + u'.' + column) + QStringLiteral(" = ") + held(alias + u'.' + column);
        };
        return QStringLiteral("FROM BILLING..tbCashAssessment %1 WHERE %2 AND %1.%5 AND %4 AND %3 AND %6")
            .arg(other, same(QStringLiteral("Ornumber")), same(QStringLiteral("HospNum")),
                 same(QStringLiteral("ItemID")), amount, notRevoked(other));
    };
    const QString negatives = sameItem(QStringLiteral("w"), QStringLiteral("Amount < 0"));
    const QString voids = sameItem(QStringLiteral("w"), QStringLiteral("Amount = -%1.Amount").arg(alias));
    const QString twins = sameItem(QStringLiteral("v"), QStringLiteral("Amount = %1.Amount").arg(alias));
    return QStringLiteral("COALESCE(%1.Quantity, 1) > 0 AND COALESCE(%1.Amount, 0) >= 0 AND (COALESCE(%1.Amount, 0) "
                          "= 0 OR NOT EXISTS (SELECT 1 %2) OR ((NOT EXISTS (SELECT 1 %3) OR (SELECT COUNT(*) %3) < "
                          "(SELECT COUNT(*) %4 AND COALESCE(v.Quantity, 1) > 0 AND v.AssessID <= %1.AssessID)) AND "
                          "%5 > 0))")
        .arg(alias, negatives, voids, twins, paidQuantity(alias));
}

} // namespace db::cashier
