/*
 * Builds the notice that a receipt-taking window shows about the lines of an official receipt it
 * will not offer. leftOut reads the patient's lines of the receipt with PatientLines. When there
 * are none, it asks Payers whose payment the receipt holds and names those payers. Otherwise it
 * sorts each line that is not offered into a whole void (left unsaid), a partial void, an
 * adjustment or a line of no quantity. Sentences are de-duplicated and joined, an empty result
 * means there is nothing to say, and sayLeftOut shows any non-empty result in a message box.
 */
#include "charging/paidreceiptnotice.h"

#include "platform/db/cashiercolumns.h"
#include "platform/compat/money.h"
#include "platform/forms/msgbox.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace charging::paidreceipt {

namespace cashier = db::cashier;

// The statement's parameters, in order, are the receipt number, the hospital number and the
// admission number twice, because an empty admission number switches that filter off; the four
// values after the statement follow that order.
const db::Query PatientLines{
    QStringLiteral("cash-basis request: a receipt's lines of the patient, offered or not"),
    QStringLiteral("SELECT %1 AS ItemID, COALESCE(a.Quantity, 1) AS Quantity, a.Amount, CASE WHEN %2 THEN 1 ELSE 0 "
                   "END AS Offered FROM BILLING..tbCashAssessment a WHERE %4 AND RTRIM(COALESCE(a.Ornumber, '')) <> '' "
                   "AND %5 AND (COALESCE(?, '') = '' OR %6) AND %3 ORDER BY a.AssessID")
        .arg(cashier::held(QStringLiteral("a.ItemID")), cashier::paidLineOffered(QStringLiteral("a")),
             cashier::notRevoked(QStringLiteral("a")), cashier::sameHeld(QStringLiteral("a.Ornumber")),
             cashier::sameHeld(QStringLiteral("a.HospNum")), cashier::sameHeld(QStringLiteral("a.IdNum"))),
    {QStringLiteral("OR-778830"), QStringLiteral("100111"), QStringLiteral("250110"), QStringLiteral("250110")}};

// Returns one row per distinct held pair of hospital and admission numbers, in that order; MAX
// only picks each group's shown form of the numbers.
const db::Query Payers{
    QStringLiteral("cash-basis request: who paid a receipt"),
    QStringLiteral("SELECT MAX(%1) AS HospNum, MAX(%2) AS IdNum FROM BILLING..tbCashAssessment a WHERE %3 AND "
                   "RTRIM(COALESCE(a.Ornumber, '')) <> '' AND %4 GROUP BY %5, %6 ORDER BY %5, %6")
        .arg(cashier::shown(QStringLiteral("a.HospNum")), cashier::shown(QStringLiteral("a.IdNum")),
             cashier::sameHeld(QStringLiteral("a.Ornumber")), cashier::notRevoked(QStringLiteral("a")),
             cashier::held(QStringLiteral("a.HospNum")), cashier::held(QStringLiteral("a.IdNum"))),
    {QStringLiteral("OR-778830")}};

QString leftOut(db::Connection& c, const QString& receipt, const QString& hospNum, const QString& idNum) {
    const QString number = receipt.trimmed();
    const QString id = idNum.trimmed();
    // The admission number is bound twice, once for the empty test and once for the comparison.
    const db::Recordset lines = c.open(PatientLines.sql, {number, hospNum.trimmed(), id, id});
    if (lines.rows().isEmpty()) {
        // Nothing of this patient's: whose payment the number holds, if anybody's.
        const db::Recordset payers = c.open(Payers.sql, {number});
        // No payment at all under this number, so there is nothing to say.
        if (payers.rows().isEmpty())
            return QString();
        // The patient's own number under another admission is named with that admission.
        QStringList whose;
        for (const QVariantList& row : payers.rows()) {
            const QString payer = row.value(0).toString().trimmed();
            // Another payer, or any payer when no admission number was given, is named by hospital
            // number alone. A payer with this patient's hospital number (compared
            // case-insensitively) gets its admission added, e.g. "100111 (admission 250099)".
            whose << (id.isEmpty() || payer.compare(hospNum.trimmed(), Qt::CaseInsensitive) != 0
                          ? payer
                          : QStringLiteral("%1 (admission %2)").arg(payer, row.value(1).toString().trimmed()));
        }
        const QString patient =
            id.isEmpty() ? hospNum.trimmed() : QStringLiteral("%1 (admission %2)").arg(hospNum.trimmed(), id);
        return QStringLiteral("Receipt %1 holds the payment of %2, not of this patient, %3: none of its lines is "
                              "offered here.")
            .arg(number, whose.join(QStringLiteral(", ")), patient);
    }
    // A negative line that cancels a line of its item and amount left out is that line's void; a negative
    // quantity of an item at the price paid for a line of it with more quantity voids that much of the line
    // (what is left of it is offered); any other negative line is an adjustment.
    struct Line {
        QString code;
        double quantity;
        double amount;
        bool offered;
    };
    QList<Line> all;
    for (const QVariantList& row : lines.rows())
        all.append(
            {row.value(0).toString(), row.value(1).toDouble(), row.value(2).toDouble(), row.value(3).toInt() == 1});
    QStringList said;
    // once keeps repeated sentences out, while said keeps the order in which they were first seen.
    QSet<QString> once;
    const auto say = [&](const QString& text) {
        if (!once.contains(text)) {
            once.insert(text);
            said << text;
        }
    };
    for (const Line& l : std::as_const(all)) {
        if (l.offered)
            continue;
        if (l.amount < 0) {
            // A negative line is a whole void when a positive, not-offered line of the same code
            // has exactly the opposite amount (e.g. -850 against 850); whole voids are not
            // reported.
            const bool isVoid = std::any_of(all.cbegin(), all.cend(), [&](const Line& o) {
                return !o.offered && o.amount > 0 && o.code == l.code && o.amount == -l.amount;
            });
            // A partial void has a negative quantity and a positive line of the same code with a
            // larger quantity at the same unit price, checked by cross-multiplying within half a
            // cent: -1 at -300 against 3 at 900 gives |(-300)(3) - (900)(-1)| = 0.
            const bool voidsPart = !isVoid && l.quantity < 0 && std::any_of(all.cbegin(), all.cend(), [&](const Line& o) {
                return o.amount > 0 && o.code == l.code && o.quantity > -l.quantity &&
                       std::abs(l.amount * o.quantity - o.amount * l.quantity) < 0.005;
            });
            // A negative line that is neither kind of void is reported as an adjustment, with its
            // grouped amount.
            if (voidsPart)
                say(QStringLiteral("%1 of line %2 was voided by the cashier").arg(QString::number(-l.quantity), l.code));
            else if (!isVoid)
                say(QStringLiteral("%1 %2 is an adjustment of the receipt, not an exam")
                        .arg(l.code, money::grouped(l.amount)));
        } else if (l.quantity <= 0) {
            // A not-offered line with a non-negative amount but zero or negative quantity.
            say(QStringLiteral("line %1 has no quantity").arg(l.code));
        } else {
            // Every other not-offered line, including one with a positive quantity and an amount
            // of 0, is reported as voided.
            say(QStringLiteral("line %1 was voided by the cashier").arg(l.code));
        }
    }
    // Either every line was offered or only whole voids were found, so nothing is reported.
    if (said.isEmpty())
        return QString();
    return QStringLiteral("Receipt %1: %2. These lines are not requested.")
        .arg(number, said.join(QStringLiteral("; ")));
}

void sayLeftOut(db::Connection& c, const QString& receipt, const QString& hospNum, const QString& idNum) {
    const QString text = leftOut(c, receipt, hospNum, idNum);
    if (!text.isEmpty())
        forms::msgBox(text, forms::Buttons::Ok, forms::Icon::Information);
}

} // namespace charging::paidreceipt
