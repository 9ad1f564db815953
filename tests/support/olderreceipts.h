#pragma once

#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <cmath>

// Receipts as an older cashier's system stores them beside the demo section: codes, departments, hospital
// and admission numbers and receipt numbers in fixed-width columns (blanks at the end, on some lines of a
// receipt a blank or a tab before them) and in lower case, amounts to three and four decimals, a quantity
// left NULL, an exam since deleted from the master, two lines of one medicine, and each receipt's number given
// a year earlier to another walk-in. The cashier issued each receipt's medicines when it was paid (its issue
// run may run again). The cashier's own marks are among the lines: codes with a blank or a tab before or
// after them, a line revoked by a mark stored 'r' or 'R ', a medicine voided after payment by its negative
// twin, a line of no quantity, and adjustments (a discount 'DISC', and one under the exam's own code): none of
// these is an exam to request. An exam and a medicine voided in part after payment (a negative line of the
// item at the price paid for part of its quantity) are requested as what is left of them. Beside them, an assessment of the walk-in never paid, its receipt column
// filled with blanks as that system keeps "no receipt". Request tests of every window read them.
namespace olderreceipts {

// The in-patient VILLANUEVA's receipt (admission 250110, hospital number 100111) and the walk-in CORPUZ's
// (W1003), as a user reads and types them.
inline const QString kInPatientReceipt = QStringLiteral("OR-778850");
inline const QString kWalkInReceipt = QStringLiteral("OR-778855");
// A receipt the cashier stored under a number no walk-in holds ('W01003' for the walk-in W1003).
inline const QString kUnmatchedReceipt = QStringLiteral("OR-778856");
inline const QString kUnmatchedPayer = QStringLiteral("W01003");
// The walk-in's assessment that was never paid, and its receipt column.
inline const QString kUnpaidAssessment = QStringLiteral("pa3012 ");
inline const QString kNoReceipt = QStringLiteral("          ");

// One paid line: the department and code as the cashier stored them, the quantity (null: none stored), the
// amount and the cashier's mark ('R' revoked, however stored).
struct PaidLine {
    QString department;
    QString code;
    QVariant quantity;
    double amount;
    QString status = QString();
};

// The cashier's marks on a receipt's lines beside its exam `exam` (stored as the cashier stored it): the
// medicine 10001 paid 2 for 64.00 and voided by its twin of -2 for -64.00, a line of no quantity, a discount,
// an adjustment of the exam under its own code, two lines the cashier revoked, marked 'r' and 'R ', and two
// lines voided in part: the exam PA006 paid 3 for 1,350.00 of which the cashier voided 1 (-450.00), and the
// medicine 10002 paid 2 for 130.00 of which it voided 1 (-65.00).
inline QList<PaidLine> cashiersMarks(const QString& exam, double examAmount) {
    return {{QStringLiteral("ph "), QStringLiteral(" 10001"), 2, 64.0},
            {QStringLiteral("ph "), QStringLiteral("10001\t"), -2, -64.0},
            {QStringLiteral("ph "), QStringLiteral("10001 "), 0, 16.0},
            {QStringLiteral("pa "), QStringLiteral("DISC"), 1, -100.0},
            {QStringLiteral("pa "), u'\t' + exam.trimmed(), 1, -174.0},
            {QStringLiteral("pa "), exam, 1, examAmount, QStringLiteral("r")},
            {QStringLiteral("ph "), QStringLiteral("10001 "), 1, 32.0, QStringLiteral("R ")},
            {QStringLiteral("pa "), QStringLiteral("pa006 "), 3, 1350.0},
            {QStringLiteral("pa "), QStringLiteral(" pa006"), -1, -450.0},
            {QStringLiteral("ph "), QStringLiteral("10002 "), 2, 130.0},
            {QStringLiteral("ph "), QStringLiteral("10002\t"), -1, -65.0}};
}

inline QList<PaidLine> inPatientLines() {
    return QList<PaidLine>{{QStringLiteral("pa "), QStringLiteral("pa001 "), 1, 1740.125},
                           {QStringLiteral("ph "), QStringLiteral("10001 "), 2.5, 80.0},
                           {QStringLiteral("ph "), QStringLiteral(" 10001 "), 1, 32.0},
                           {QStringLiteral("ph "), QStringLiteral("10001 "), 0.333, 10.6667},
                           // An exam the master no longer holds, its quantity never stored.
                           {QStringLiteral("pa "), QStringLiteral("pa090 "), QVariant(), 450.0}} +
           cashiersMarks(QStringLiteral("pa001 "), 1740.125);
}

inline QList<PaidLine> walkInLines() {
    return QList<PaidLine>{{QStringLiteral("pa "), QStringLiteral(" pa005 "), 2, 560.0},
                           {QStringLiteral("ph "), QStringLiteral("10001 "), 2.5, 80.0},
                           {QStringLiteral("ph "), QStringLiteral("\t10001 "), 1, 32.0},
                           {QStringLiteral("pa "), QStringLiteral("pa004 "), QVariant(), 350.0}} +
           cashiersMarks(QStringLiteral("pa005 "), 280.0);
}

// The lines a year older under the same numbers: another walk-in's (BUENAVENTURA, W1002).
inline QList<PaidLine> lastYearsLines() {
    return {{QStringLiteral("PA"), QStringLiteral("PA003"), 1, 561.0},
            {QStringLiteral("PH"), QStringLiteral("10001"), 2, 65.0}};
}

// The code of a line as the section reads it: blanks and tabs at either end removed, upper case.
inline QString codeOf(const PaidLine& l) {
    return l.code.trimmed().toUpper();
}

// The lines of a receipt that are exams or items to request: not revoked, a quantity above 0 (none stored is
// 1) and an amount not below 0, and what a void leaves of it. A negative line of an item with the amount's
// sign reversed cancels the first line of that item and amount; any other negative line of an item with a
// negative quantity, at the price paid for a line of the item with more quantity, voids that much of the
// first such line (its quantity and amount less the void's); what is left of a line with no quantity is
// not requested.
inline QList<PaidLine> requestable(const QList<PaidLine>& lines) {
    QList<PaidLine> kept;
    QList<PaidLine> voids;
    const auto quantityOf = [](const PaidLine& l) { return l.quantity.isNull() ? 1.0 : l.quantity.toDouble(); };
    for (const PaidLine& l : lines) {
        if (l.status.trimmed().toUpper() == u"R")
            continue;
        if (l.amount < 0)
            voids << l;
        else if (quantityOf(l) > 0)
            kept << l;
    }
    const auto cancels = [&](const PaidLine& v, const PaidLine& l) {
        return l.amount > 0 && codeOf(l) == codeOf(v) && l.amount == -v.amount;
    };
    for (const PaidLine& v : voids) {
        const auto whole = std::find_if(kept.begin(), kept.end(), [&](const PaidLine& l) { return cancels(v, l); });
        if (whole != kept.end()) {
            kept.erase(whole);
            continue;
        }
        if (quantityOf(v) >= 0)
            continue; // an adjustment
        for (PaidLine& l : kept) {
            if (codeOf(l) == codeOf(v) && quantityOf(l) > -quantityOf(v) &&
                std::abs(v.amount * quantityOf(l) - l.amount * quantityOf(v)) < 0.005) {
                l.quantity = quantityOf(l) + quantityOf(v);
                l.amount += v.amount;
                break;
            }
        }
    }
    kept.removeIf([&](const PaidLine& l) { return quantityOf(l) <= 0; });
    return kept;
}

// What a window that takes the receipt `number` over says once of its lines not offered (a receipt of the
// fixture: its exam's adjustment is under `exam`).
inline QString leftOutNotice(const QString& number, const QString& exam) {
    return QStringLiteral("Receipt %1: line 10001 was voided by the cashier; line 10001 has no quantity; DISC "
                          "-100.00 is an adjustment of the receipt, not an exam; %2 -174.00 is an adjustment of the "
                          "receipt, not an exam; 1 of line PA006 was voided by the cashier; 1 of line 10002 was voided "
                          "by the cashier. These lines are not requested.")
        .arg(number, exam);
}

// What each requestable line of a receipt is requested as, "CODE|quantity|amount" (code trimmed, upper case;
// no quantity is 1), sorted.
inline QStringList requestedAs(const QList<PaidLine>& lines) {
    QStringList out;
    for (const PaidLine& l : requestable(lines))
        out << QStringLiteral("%1|%2|%3")
                   .arg(codeOf(l))
                   .arg(l.quantity.isNull() ? 1.0 : l.quantity.toDouble())
                   .arg(l.amount);
    out.sort();
    return out;
}

// The lines of an assessment made at `at`, paid then under `receipt` (unless it holds only blanks: no date
// of payment then).
inline void insertLines(db::Connection& c, const QString& assessment, const QString& name, const QString& idNum,
                        const QString& hospNum, const QString& receipt, const QString& at,
                        const QList<PaidLine>& lines) {
    const QVariant paidAt = receipt.trimmed().isEmpty() ? QVariant() : QVariant(at);
    for (const PaidLine& l : lines)
        c.execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, TransDate, RevenueID, "
                                 "ItemID, Quantity, Amount, UserID, IdNum, Stat, DoctorID, HospNum, DoctorName, "
                                 "Ornumber, ORDate, Status) VALUES (?, ?, ?, ?, ?, ?, ?, '1002 ', ?, 'n', 'd103 ', ?, "
                                 "'DR. ERNESTO MENDOZA', ?, ?, ?)"),
                  {assessment, name, at, l.department, l.code, l.quantity.isNull() ? QVariant() : l.quantity, l.amount,
                   idNum, hospNum, receipt, paidAt, l.status.isEmpty() ? QVariant() : QVariant(l.status)});
}

// When the demo's walk-in receipt was paid, as stored.
inline QString demoPaidAt(db::Connection& c) {
    return c.scalar(QStringLiteral("SELECT MAX(ORDate) FROM BILLING..tbCashAssessment WHERE Ornumber = 'OR-778845'"))
        .toString();
}

// Stores the receipts, paid when the demo's walk-in receipt was, and the older ones a year before (the
// cashier issued their medicine then, under the same numbers).
inline void store(db::Connection& c) {
    const QString paidAt = demoPaidAt(c);
    QDateTime at = QDateTime::fromString(paidAt.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString yearBefore = at.addYears(-1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (const QString& receipt : {kInPatientReceipt, kWalkInReceipt}) {
        insertLines(c, QStringLiteral("PA2090"), QStringLiteral("BUENAVENTURA, SUSAN LORENZO"), QStringLiteral("CASH"),
                    QStringLiteral("W1002"), receipt, yearBefore, lastYearsLines());
        hospitaldb::cashierPaid(c, receipt);
    }
    // Every other line of a receipt holds its numbers led by a blank or a tab, as that system stored them
    // on some lines: one receipt of one patient all the same, its lines in the order listed.
    const auto storeReceipt = [&](const QString& assessment, const QString& name, const QStringList& plain,
                                  const QStringList& led, const QList<PaidLine>& lines) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QStringList& numbers = i % 2 == 0 ? plain : led;
            insertLines(c, assessment, name, numbers[0], numbers[1], numbers[2], paidAt, {lines[i]});
        }
    };
    storeReceipt(QStringLiteral("pa3010 "), QStringLiteral("VILLANUEVA, GLORIA SANTOS "),
                 {QStringLiteral("250110 "), QStringLiteral("100111 "), QStringLiteral("or-778850 ")},
                 {QStringLiteral(" 250110"), QStringLiteral("\t100111 "), QStringLiteral(" \tOR-778850")},
                 inPatientLines());
    storeReceipt(QStringLiteral("pa3011 "), QStringLiteral("CORPUZ, MARK ANTHONY DE GUZMAN "),
                 {QStringLiteral("cash "), QStringLiteral("w1003 "), QStringLiteral("or-778855 ")},
                 {QStringLiteral(" cash"), QStringLiteral(" W1003"), QStringLiteral("\tor-778855\t")}, walkInLines());
    insertLines(c, QStringLiteral("pa3015 "), QStringLiteral("CORPUZ, MARK ANTHONY DE GUZMAN "),
                QStringLiteral("cash "), kUnmatchedPayer, kUnmatchedReceipt, paidAt,
                {{QStringLiteral("pa "), QStringLiteral("pa005 "), 1, 280.0}});
    // The cashier's issue run, run twice: what the card holds counts.
    for (int run = 0; run < 2; ++run) {
        for (const QString& receipt : {QStringLiteral("or-778850 "), QStringLiteral("\tor-778855\t")})
            hospitaldb::cashierPaid(c, receipt);
    }
    insertLines(c, kUnpaidAssessment, QStringLiteral("CORPUZ, MARK ANTHONY DE GUZMAN "), QStringLiteral("cash "),
                QStringLiteral("w1003 "), kNoReceipt, paidAt,
                {{QStringLiteral("pa "), QStringLiteral("pa003 "), 1, 2200.0}});
}

// Assessments of the in-patient and of the walk-in that were never paid, though that system dated their
// lines as it dates a payment: the receipt column holds blanks (the in-patient's) or nothing (the walk-in's).
inline const QStringList kDatedUnpaidAssessments{QStringLiteral("pa3013 "), QStringLiteral("pa3014 ")};
inline void storeDatedUnpaid(db::Connection& c) {
    const QString at = demoPaidAt(c);
    insertLines(c, kDatedUnpaidAssessments[0], QStringLiteral("VILLANUEVA, GLORIA SANTOS "), QStringLiteral("250110 "),
                QStringLiteral("100111 "), kNoReceipt, at,
                {{QStringLiteral("pa "), QStringLiteral("pa003 "), 1, 2200.0}});
    insertLines(c, kDatedUnpaidAssessments[1], QStringLiteral("CORPUZ, MARK ANTHONY DE GUZMAN "),
                QStringLiteral("cash "), QStringLiteral("w1003 "), QStringLiteral(""), at,
                {{QStringLiteral("pa "), QStringLiteral("pa004 "), 1, 350.0}});
    c.execute(QStringLiteral("UPDATE BILLING..tbCashAssessment SET ORDate = ? WHERE refnum IN (?, ?)"),
              {at, kDatedUnpaidAssessments[0], kDatedUnpaidAssessments[1]});
}

} // namespace olderreceipts
