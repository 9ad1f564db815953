#pragma once

#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Receipts as an older cashier's system stores them beside the demo section: codes, departments, hospital
// and admission numbers and receipt numbers in fixed-width columns (blanks at the end) and in lower case,
// amounts to three and four decimals, a quantity left NULL, an exam since deleted from the master, two
// lines of one medicine, and each receipt's number given a year earlier to another walk-in. The cashier
// issued each receipt's medicines when it was paid. Beside them, an assessment of the walk-in never paid, its
// receipt column filled with blanks as that system keeps "no receipt". Request tests of every window read
// them.
namespace olderreceipts {

// The in-patient VILLANUEVA's receipt (admission 250110, hospital number 100111) and the walk-in CORPUZ's
// (W1003), as a user reads and types them.
inline const QString kInPatientReceipt = QStringLiteral("OR-778850");
inline const QString kWalkInReceipt = QStringLiteral("OR-778855");
// The walk-in's assessment that was never paid, and its receipt column.
inline const QString kUnpaidAssessment = QStringLiteral("pa3012 ");
inline const QString kNoReceipt = QStringLiteral("          ");

// One paid line: the department and code as the cashier stored them, the quantity (null: none stored) and
// the amount.
struct PaidLine {
    QString department;
    QString code;
    QVariant quantity;
    double amount;
};

inline QList<PaidLine> inPatientLines() {
    return {{QStringLiteral("pa "), QStringLiteral("pa001 "), 1, 1740.125},
            {QStringLiteral("ph "), QStringLiteral("10001 "), 2.5, 80.0},
            {QStringLiteral("ph "), QStringLiteral("10001 "), 1, 32.0},
            {QStringLiteral("ph "), QStringLiteral("10001 "), 0.333, 10.6667},
            // An exam the master no longer holds, its quantity never stored.
            {QStringLiteral("pa "), QStringLiteral("pa090 "), QVariant(), 450.0}};
}

inline QList<PaidLine> walkInLines() {
    return {{QStringLiteral("pa "), QStringLiteral("pa005 "), 2, 560.0},
            {QStringLiteral("ph "), QStringLiteral("10001 "), 2.5, 80.0},
            {QStringLiteral("ph "), QStringLiteral("10001 "), 1, 32.0},
            {QStringLiteral("pa "), QStringLiteral("pa004 "), QVariant(), 350.0}};
}

// The lines a year older under the same numbers: another walk-in's (BUENAVENTURA, W1002).
inline QList<PaidLine> lastYearsLines() {
    return {{QStringLiteral("PA"), QStringLiteral("PA003"), 1, 561.0}, {QStringLiteral("PH"), QStringLiteral("10001"), 2, 65.0}};
}

// What each paid line of a receipt is requested as, "CODE|quantity|amount" (code trimmed, upper case; no
// quantity is 1), sorted.
inline QStringList requestedAs(const QList<PaidLine>& lines) {
    QStringList out;
    for (const PaidLine& l : lines)
        out << QStringLiteral("%1|%2|%3")
                   .arg(l.code.trimmed().toUpper())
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
                                 "Ornumber, ORDate) VALUES (?, ?, ?, ?, ?, ?, ?, '1002 ', ?, 'n', 'd103 ', ?, "
                                 "'DR. ERNESTO MENDOZA', ?, ?)"),
                  {assessment, name, at, l.department, l.code, l.quantity.isNull() ? QVariant() : l.quantity,
                   l.amount, idNum, hospNum, receipt, paidAt});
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
    insertLines(c, QStringLiteral("pa3010 "), QStringLiteral("VILLANUEVA, GLORIA SANTOS "), QStringLiteral("250110 "),
                QStringLiteral("100111 "), QStringLiteral("or-778850 "), paidAt, inPatientLines());
    insertLines(c, QStringLiteral("pa3011 "), QStringLiteral("CORPUZ, MARK ANTHONY DE GUZMAN "), QStringLiteral("cash "),
                QStringLiteral("w1003 "), QStringLiteral("or-778855 "), paidAt, walkInLines());
    for (const QString& receipt : {QStringLiteral("or-778850 "), QStringLiteral("or-778855 ")})
        hospitaldb::cashierPaid(c, receipt);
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
