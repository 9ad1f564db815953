// Payments at the cashier that come back to the section (patients and charging): the paid assessments of
// in-patients (cash-basis requests), the cash links of out-patients and walk-ins, and the paid items of
// an official receipt. A paid line waits until a request takes it: each request row of a paid receipt names
// the paid line it took (its AssessID), so a line is requested once, whatever order the lines are
// requested in, over as many saves as the clerk likes. A payment the older cash request window requested
// under a slip number of its own (no official receipt) is marked on its lines as well, and waits no more but
// for an exam whose request was revoked: the revocation unmarks its line.

#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/paidlinequeries.h"
#include "hospitaldb/procsupport.h"
#include "hospitaldb/registration.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <cmath>

namespace hospitaldb::detail {

namespace {

using db::Access;
using db::Connection;
using db::Recordset;

// How far back a payment still waits to be turned into a request.
constexpr int kWaitingPaymentDays = 30;

QString waitingSince() {
    return isoDay(serverToday().addDays(-kWaitingPaymentDays));
}

// A paid line of the period, not revoked. Paid is a receipt given: an older cashier's system dates a line
// it was never paid for as well, its receipt column blanks or empty.
const QString kPaidInPeriod = QStringLiteral("a.ORDate >= ? AND ") + receiptGiven(QStringLiteral("a.Ornumber")) +
                              QStringLiteral(" AND ") + notRevoked(QStringLiteral("a"));

// A line the older cash request window may still request: an exam of the section, or any line of a payment
// none of whose lines that window has requested (the payment's lines found by its number as the cashier's
// column holds it). The window requests a payment's exams in one save and nothing else of it; an exam a
// revoked request let go waits again on its own.
const QString kNotRequestedByOlderWindow =
    QStringLiteral("(") + held(QStringLiteral("a.RevenueID")) +
    QStringLiteral(" = 'PA' OR NOT EXISTS (SELECT 1 FROM BILLING..tbCashAssessment q WHERE %1 = %2 AND "
                   "q.RequestRef IS NOT NULL))")
        .arg(held(QStringLiteral("q.Ornumber")), held(QStringLiteral("a.Ornumber")));

// A paid line that no request holds (a cash-basis request may take a receipt's lines over more than one
// save, in any order; a request revoked lets its line go, to wait until a request takes it again).
const QString kLineWaiting = paidLineWaiting(QStringLiteral("a"));

// A paid line of the period that waits. Whether a request took the line is asked first: most lines of the
// period were requested, and the engine asks its conditions in the order written. A void, an adjustment and
// a line a void cancelled never wait (their receipt's lines are asked last, one receipt's few).
const QString kWaiting = kPaidInPeriod + QStringLiteral(" AND ") + kLineWaiting + QStringLiteral(" AND ") +
                         kNotRequestedByOlderWindow + QStringLiteral(" AND ") + paidLineOffered(QStringLiteral("a"));

// The masters of a paid line's code (the exams e, the medicines and supplies i, the other revenues r), sought
// by the code as the section reads it.
const QString kMasters =
    QStringLiteral("LEFT JOIN BUILD_FILE..tbCoKLVExam e ON e.KLVExamID = convert(citext, %1) "
                   "LEFT JOIN INVENTORY..tbInvMaster i ON i.ItemID = convert(citext, %1) "
                   "LEFT JOIN BUILD_FILE..tbCoOtherRevenue r ON r.OtherRevenueID = convert(citext, %1)")
        .arg(held(QStringLiteral("a.ItemID")));

// An admission number is digits only (the cashier's column may hold blanks or tabs before and after it). Digits
// have no case: the number is only trimmed, a trimming less for each paid line of the period, which the engine
// asks this of before the lines' requests.
const QString kInPatient =
    QStringLiteral("%1 <> '' AND TRIM(%1, '0123456789') = ''").arg(shown(QStringLiteral("a.IdNum")));

// In-patients whose assessment was paid and not all requested yet, five columns (1 the admission number),
// with the amount of the lines still waiting. A receipt stays until each of its paid lines is requested. The
// admission and the receipt are their numbers as the cashier's columns hold them (blanks and tabs at either end, case):
// a receipt whose lines hold them two ways is one row, showing them as one of its lines holds them.
Recordset sp_pulmoget_cashinpatient(Connection& c, const QVariantList&) {
    // Grouped by admission first: grouped by receipt, SQLite would walk the whole receipt index.
    return c.open(QStringLiteral("SELECT MAX(a.Ornumber) AS [OR Number], MAX(a.IdNum) AS [Adm. No.], "
                                 "MAX(a.PatientName) AS [Patient Name], SUM(") +
                      paidAmount(QStringLiteral("a")) +
                      QStringLiteral(") AS Amount, MAX(a.ORDate) AS [OR Date] FROM BILLING..tbCashAssessment a WHERE ") +
                      kWaiting + QStringLiteral(" AND ") + kInPatient +
                      QStringLiteral(" GROUP BY %1, %2 ORDER BY MAX(a.ORDate)")
                          .arg(held(QStringLiteral("a.IdNum")), held(QStringLiteral("a.Ornumber"))),
                  {waitingSince()});
}

// Paid lines of out-patients and walk-ins not yet requested, read by position after the list's fixed
// column: 0 receipt, 1 payer (surname first), 2 item code, 3 description, 4 amount, 5 assessment number,
// 6 hospital number, 7 IdNum.
Recordset spPulmo_CashLink(Connection& c, const QVariantList&) {
    return c.open(QStringLiteral("SELECT a.Ornumber AS [OR Number], a.PatientName AS [Patient Name], a.ItemID AS Code, "
                                 "COALESCE(e.KlvExam, i.ItemName, r.OtherRevenue, a.ItemID) AS Description, ") +
                      paidAmount(QStringLiteral("a")) +
                      QStringLiteral(" AS Amount, a.refnum AS [Assessment No.], a.HospNum, a.IdNum "
                                     "FROM BILLING..tbCashAssessment a ") +
                      kMasters + QStringLiteral(" WHERE ") + kWaiting + QStringLiteral(" AND NOT (") + kInPatient +
                      QStringLiteral(") ORDER BY a.ORDate, a.AssessID"),
                  {waitingSince()});
}

// The paid items of an official receipt that no request has taken yet, with the doctor who requested each and
// the paid line (AssessID) a request of the item takes: the receipt's number, then the patient's hospital
// number and admission number when given (a number given again in another year, to another patient, is that
// patient's receipt). Numbers, codes and departments are compared, and codes and departments answered, as the
// cashier's columns hold them, without the blanks and tabs at either end (departments and codes upper case,
// as the masters hold them, and the masters sought by the code so written); an item the master no longer
// holds has its code as its description. A doctor's fee is assessed with no quantity: it is one fee,
// requested as one, with the amount paid; the amount is the one paid, to the decimals stored. A number of
// blanks is no receipt: it holds nothing paid.
Recordset sp_pulmogetcashexam(Connection& c, const QVariantList& a) {
    QString patient;
    QVariantList values{trimmedArg(a, 0)};
    if (a.size() > 1 && !trimmedArg(a, 1).isEmpty()) {
        patient += QStringLiteral(" AND ") + asHeld(QStringLiteral("a.HospNum"));
        values << trimmedArg(a, 1);
    }
    if (a.size() > 2 && !trimmedArg(a, 2).isEmpty()) {
        patient += QStringLiteral(" AND ") + asHeld(QStringLiteral("a.IdNum"));
        values << trimmedArg(a, 2);
    }
    const QString item = held(QStringLiteral("a.ItemID"));
    return c.open(QStringLiteral("SELECT %1 AS ItemID, COALESCE(e.KlvExam, i.ItemName, r.OtherRevenue, %1) AS Exam, "
                                 "%3 AS Quantity, %4 AS Amount, %2 AS RevenueID, RTRIM(a.DoctorID) AS "
                                 "DoctorID, a.DoctorName, a.AssessID FROM BILLING..tbCashAssessment a ")
                          .arg(item, held(QStringLiteral("a.RevenueID")), paidQuantity(QStringLiteral("a")),
                               paidAmount(QStringLiteral("a"))) +
                      kMasters + QStringLiteral(" WHERE ") + asHeld(QStringLiteral("a.Ornumber")) +
                      QStringLiteral(" AND ") + receiptGiven(QStringLiteral("a.Ornumber")) + patient +
                      QStringLiteral(" AND ") + notRevoked(QStringLiteral("a")) + QStringLiteral(" AND ") +
                      kLineWaiting + QStringLiteral(" AND ") + paidLineOffered(QStringLiteral("a")) +
                      QStringLiteral(" ORDER BY a.AssessID"),
                  values);
}

} // namespace

// The cashier's side keeps a receipt's medicines and supplies (every paid line of a department other than
// the section's exams and the doctors' fees; the receipt of the number its newest payer's) issued from the
// stock card under the receipt, as much as is paid and not revoked: it issues them when the receipt is paid,
// takes back a line a revoked request let go, and issues it again when a request holds it again. What the
// card holds under the receipt already counts, whoever posted it, so nothing is issued or returned twice.
void settlePaidStock(Connection& c, const QString& receipt, const QString& item) {
    namespace q = paidlinequeries;
    const QString ref = receipt.trimmed();
    if (!ref.startsWith(QStringLiteral("OR"), Qt::CaseInsensitive))
        return;
    const bool oneItem = !item.trimmed().isEmpty();
    const Recordset paid = c.open(oneItem ? q::ItemPaid.sql : q::StockPaid.sql,
                                  oneItem ? QVariantList{ref, ref, item.trimmed()} : QVariantList{ref, ref});
    for (const QVariantList& row : paid.rows()) {
        const QString itemId = row[0].toString();
        const double quantity = row[4].toDouble();
        // What was revoked of the item and is back with the cashier: the paid lines a revoked request let go
        // that no request holds again, and the revoked requests that named no line.
        // Both counted of the payer alone: a number given again (another year, another patient) is another
        // payment, whose medicine stays with whom it was issued to.
        const QString payer = row[2].toString();
        const double revoked = c.scalar(q::ItemLetGo.sql, {ref, ref, itemId}).toDouble() +
                               c.scalar(q::ItemRevokedUnnamed.sql, {ref, itemId, payer}).toDouble();
        const double out = c.scalar(q::ItemOnCard.sql, {ref, itemId, payer}).toDouble();
        // Quantities are kept to the thousandth and less: what is left of their sums' rounding is no movement.
        const double move = std::round((std::max(quantity - revoked, 0.0) - out) * 1e6) / 1e6;
        if (move == 0 || !(quantity > 0))
            continue;
        const Recordset department = c.open(q::DepartmentStock.sql, {row[1]});
        const QString location = department.eof() ? QString() : department.text(QStringLiteral("LocationID"));
        const QString inventory = department.eof() ? QString() : department.text(QStringLiteral("InvCode"));
        const QString when = row[6].isNull() ? serverNow() : row[6].toString();
        const double amount = std::round(row[5].toDouble() / quantity * move * 100.0) / 100.0;
        c.call(QStringLiteral("INVENTORY..sp_AppendStockCard"),
               {row[2].toString(), row[3].toString(), itemId,
                QDateTime::fromString(when.left(19).replace(u' ', u'T'), Qt::ISODate)
                    .toString(QStringLiteral("MM/dd/yyyy HH:mm")), ref,
                move, 0, amount, QStringLiteral("CASHIER"), QString(), QString(), location, QString(), QString(), 0,
                inventory, inventory, QString(), QVariant(), QVariant(), QVariant(), QStringLiteral("O")});
    }
}

} // namespace hospitaldb::detail

namespace hospitaldb {

void cashierPaid(db::Connection& connection, const QString& receipt) {
    detail::settlePaidStock(connection, receipt, QString());
}

namespace detail {

// The receipt's requests that name no paid line yet, each given the paid line the rule of waiting lines
// gave it before requests named their lines: of each item, the receipt's requests in the order they were
// made take its paid lines not revoked in the order they were paid; a request beyond the paid lines of its
// item stays without one. Codes are matched as the cashier's columns hold them (blanks and tabs at either end, case).
void namePaidLines(Connection& c, const QString& receipt) {
    const auto key = [](const QVariant& v) { return v.toString().trimmed().toUpper(); };
    QHash<QString, QList<qint64>> paid; // by item: the lines no request names, in the order paid
    const Recordset lines = c.open(paidlinequeries::LinesNamedByNone.sql, {receipt});
    for (const QVariantList& row : lines.rows())
        paid[key(row[1])].append(row[0].toLongLong());
    const Recordset requests = c.open(paidlinequeries::RequestsNamingNone.sql, {receipt});
    for (const QVariantList& row : requests.rows()) {
        QList<qint64>& left = paid[key(row[1])];
        if (left.isEmpty())
            continue;
        c.execute(paidlinequeries::RequestNamesLine.sql, {left.takeFirst(), row[0]});
    }
}

} // namespace detail

} // namespace hospitaldb

namespace hospitaldb::detail {

const QList<db::ProcedureRow>& cashProcedures() {
    static const QList<db::ProcedureRow> table{
        {"Clinical_Area..sp_pulmoget_cashinpatient", {0}, Access::Reads, sp_pulmoget_cashinpatient},
        {"Clinical_Area..get_cashinpatient", {0}, Access::Reads, sp_pulmoget_cashinpatient},
        {"Clinical_Area..sp_nucashlink", {0}, Access::Reads, spPulmo_CashLink},
        {"Clinical_Area..spPulmo_CashLink", {0}, Access::Reads, spPulmo_CashLink},
        {"Clinical_Area..sp_pulmogetcashexam", {1, 2, 3}, Access::Reads, sp_pulmogetcashexam},
    };
    return table;
}

} // namespace hospitaldb::detail
