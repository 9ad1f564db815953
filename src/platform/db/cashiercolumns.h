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

// A paid line of the cashier's lines `alias` that can be requested: a quantity above 0 (none stored is 1) and
// an amount not below 0, and no void of the cashier cancelling it. A negative line is no exam: either the
// cashier's void of a line (the same receipt and payer, the same item, the amount with its sign reversed),
// which takes that line off the receipt, or an adjustment such as a discount, which stays on the receipt as
// money and is never requested. A receipt's n voids of an item and amount cancel the first n lines of that
// item and amount in the order paid. Each look seeks the receipt's few lines through the receipt index; a
// receipt without voids (nearly all) is asked once.
inline QString paidLineOffered(const QString& alias) {
    // The lines of the same receipt, payer and item as `alias` (named `other`) with the amount `sign` its.
    const auto sameItem = [&](const QString& other, const QString& sign) {
        const auto same = [&](const QString& column) {
            return held(other + u'.' + column) + QStringLiteral(" = ") + held(alias + u'.' + column);
        };
        // The amount is compared before the codes, which cost a trimming each: most of a receipt's lines differ
        // in it already (the engine asks the conditions in the order written).
        return QStringLiteral("FROM BILLING..tbCashAssessment %1 WHERE %2 AND %1.Amount = %5%6.Amount AND %4 AND %3 "
                              "AND %7")
            .arg(other, same(QStringLiteral("Ornumber")), same(QStringLiteral("HospNum")),
                 same(QStringLiteral("ItemID")), sign, alias, notRevoked(other));
    };
    const QString voids = sameItem(QStringLiteral("w"), QStringLiteral("-"));
    return QStringLiteral("COALESCE(%1.Quantity, 1) > 0 AND COALESCE(%1.Amount, 0) >= 0 AND (COALESCE(%1.Amount, 0) "
                          "= 0 OR NOT EXISTS (SELECT 1 %2) OR (SELECT COUNT(*) %2) < (SELECT COUNT(*) %3 AND "
                          "COALESCE(v.Quantity, 1) > 0 AND v.AssessID <= %1.AssessID))")
        .arg(alias, voids, sameItem(QStringLiteral("v"), QString()));
}

} // namespace db::cashier
