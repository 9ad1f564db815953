// The charge save's numbers: the charge slip and the request numbers drawn, and set into the rows
// written under provisional ones.

#include "charging/chargesaverun.h"

#include "charging/chargenumbering.h"
#include "charging/chargesavequeries.h"
#include "platform/db/dberror.h"

namespace charging::saving {

// The save's numbers. The tax-authority number has a counter of its own; the plain charge slip and
// the request numbers (one per line, those one draw per line would give) are drawn from theirs in one
// statement. A cash-basis request keeps its receipt.
void SaveRun::drawNumbers(int count) {
    const bool taxSlip = !m_in.CashBasis && m_in.isForBIR && m_policy.taxAuthorityNumbering;
    if (taxSlip)
        m_slip = drawTaxAuthoritySlip();
    const SaveNumbers drawn = drawSaveNumbers(m_c, !m_in.CashBasis && !taxSlip, count);
    m_slip = m_in.CashBasis ? m_in.CashOrNum : taxSlip ? m_slip : drawn.chargeSlip;
    m_requests = drawn.requests;
}

QString SaveRun::drawTaxAuthoritySlip() {
    const auto n = modGlobals::GenerateChargeSlipNo(m_c, kSection, chargeSlipKind(m_in.header.txtIdNum));
    if (!n)
        throw SaveStopped{stopMessage(QStringLiteral("No charge-slip number could be drawn: the charge-slip "
                                                     "set-up has no row for the department. Nothing was saved."),
                                      forms::Icon::Critical)};
    return *n;
}

// The rows written under the provisional numbers take the numbers drawn. Each statement must find
// exactly the rows this save wrote, or the save fails and rolls back.
void SaveRun::renumber(const QString& provisionalSlip, const QStringList& provisionalRequests, int billed) {
    const qint64 provisionalFirst = provisionalRequests.first().toLongLong();
    const qint64 provisionalLast = provisionalRequests.last().toLongLong();
    const qint64 first = m_requests.first().toLongLong();
    const qint64 last = m_requests.last().toLongLong();
    const qint64 by = provisionalFirst - first;
    const int count = int(m_requests.size());
    // Without a nurse request or a receipt, a request row's nurse request number is its own number.
    const bool ownNurseNumbers = !m_in.CashBasis && !m_in.NurseCommnunication;
    expectRows(savequeries::RequestsNumbered.name, count,
               ownNurseNumbers
                   ? m_c.execute(savequeries::RequestsAndNurseNumbersNumbered.sql,
                                 {by, m_slip, by, provisionalFirst, provisionalLast})
                   : m_c.execute(savequeries::RequestsNumbered.sql, {by, m_slip, provisionalFirst, provisionalLast}));
    // The log book keeps one row per request number: a number drawn again replaces the row it left.
    m_c.execute(savequeries::LogBookCleared.sql, {first, last});
    expectRows(savequeries::LogBookNumbered.name, count,
               m_c.execute(savequeries::LogBookNumbered.sql, {by, m_slip, provisionalFirst, provisionalLast}));
    if (m_slip == provisionalSlip)
        return;
    if (billed > 0)
        expectRows(savequeries::BillLinesNumbered.name, billed,
                   m_c.execute(savequeries::BillLinesNumbered.sql, {m_slip, provisionalSlip}));
}

// On the server: the numbers drawn and set into the rows written under the provisional ones in one
// statement, which holds the counters' row; the rest of the save's exchanges up to its commit are the
// few rows that carry the numbers and the stock. Without a counter row yet, the counter procedures make
// it and the rows are numbered one kind at a time.
void SaveRun::drawAndNumber(const QString& provisionalSlip, const QStringList& provisionalRequests, int billed) {
    const int count = int(provisionalRequests.size());
    const bool taxSlip = !m_in.CashBasis && m_in.isForBIR && m_policy.taxAuthorityNumbering;
    if (taxSlip)
        m_slip = drawTaxAuthoritySlip();
    const QVariant givenSlip = m_in.CashBasis ? QVariant(m_in.CashOrNum) : taxSlip ? QVariant(m_slip) : QVariant();
    const qint64 provisionalFirst = provisionalRequests.first().toLongLong();
    const qint64 provisionalLast = provisionalRequests.last().toLongLong();
    const bool ownNurseNumbers = !m_in.CashBasis && !m_in.NurseCommnunication;
    const db::Recordset rs = m_c.open(savequeries::NumbersDrawnAndSet.sql,
                                      {givenSlip.isValid() ? 0 : 1, count, count, givenSlip, provisionalFirst,
                                       ownNurseNumbers ? 1 : 0, provisionalFirst, provisionalLast, count - 1,
                                       provisionalFirst, provisionalLast, provisionalSlip, provisionalSlip});
    if (rs.eof()) {
        const SaveNumbers drawn = drawSaveNumbers(m_c, !givenSlip.isValid(), count);
        if (!givenSlip.isValid())
            m_slip = drawn.chargeSlip;
        m_requests = drawn.requests;
        renumber(provisionalSlip, provisionalRequests, billed);
        return;
    }
    const QVariantList& row = rs.rows().first();
    bool ok = false;
    const qint64 first = row.value(1).toLongLong(&ok);
    if (!ok)
        throw db::DbError(QStringLiteral("The charge-slip and request counters gave no number."),
                          savequeries::NumbersDrawnAndSet.sql);
    m_slip = row.value(0).toString();
    m_requests.clear();
    for (int i = 0; i < count; ++i)
        m_requests << QString::number(first + i);
    expectRows(savequeries::RequestsNumbered.name, count, row.value(2).toLongLong());
    expectRows(savequeries::LogBookNumbered.name, count, row.value(3).toLongLong());
    expectRows(savequeries::BillLinesNumbered.name, m_slip == provisionalSlip ? 0 : billed, row.value(4).toLongLong());
}

// On the server, with the rows before it written under the provisional numbers: the draw that numbers
// them, held with the COMMIT (see NumbersDrawnAndChecked). Each kind of row must be found exactly as many
// times as the save wrote it, or the statement fails with the words expectRows() would give.
void SaveRun::drawAndCheck(const QString& provisionalSlip, const QStringList& provisionalRequests, bool drawsSlip,
                           int billed) {
    const int count = int(provisionalRequests.size());
    const bool ownNurseNumbers = !m_in.CashBasis && !m_in.NurseCommnunication;
    const auto found = [](const QString& what) { return QStringLiteral("The save's %1 found ").arg(what); };
    const auto wrote = [](int expected) { return QStringLiteral(" rows, not the %1 it wrote.").arg(expected); };
    const int numberedBills = drawsSlip ? billed : 0;
    const qint64 first = provisionalRequests.first().toLongLong();
    const qint64 last = provisionalRequests.last().toLongLong();
    m_drawnCount = count;
    m_drawn = m_c.openUnawaited(
        savequeries::NumbersDrawnAndChecked.sql,
        {drawsSlip ? 1 : 0, count, count, drawsSlip ? QVariant() : QVariant(provisionalSlip), first,
         ownNurseNumbers ? 1 : 0, first, last, count - 1, first, last, provisionalSlip, provisionalSlip,
         QStringLiteral("The charge-slip and request counters gave no number."), count,
         found(savequeries::RequestsNumbered.name), wrote(count), count, found(savequeries::LogBookNumbered.name),
         wrote(count), numberedBills, found(savequeries::BillLinesNumbered.name), wrote(numberedBills)});
}

void SaveRun::takeDrawnNumbers() {
    if (!m_drawn || !m_drawn->answered() || m_drawn->rows().eof())
        return;
    const QVariantList& row = m_drawn->rows().rows().first();
    m_slip = row.value(0).toString();
    const qint64 first = row.value(1).toLongLong();
    m_requests.clear();
    for (int i = 0; i < m_drawnCount; ++i)
        m_requests << QString::number(first + i);
}

db::DbError SaveRun::inOwnWords(const db::DbError& e) {
    // The check's words are the text the server could not read as a number, in quotes; any other failure
    // of the statement (a wait for the counters that gave up) keeps its own.
    const QString marker = QStringLiteral("invalid input syntax for type integer: \"");
    const QString text = e.message();
    const qsizetype open = text.indexOf(marker);
    const qsizetype close = open < 0 ? -1 : text.indexOf(u'"', open + marker.size());
    if (e.statement() != savequeries::NumbersDrawnAndChecked.sql || close < 0)
        return e;
    return db::DbError(text.mid(open + marker.size(), close - open - marker.size()), e.statement(), e.kind());
}

void SaveRun::expectRows(const QString& what, int expected, qint64 found) {
    if (found != expected)
        throw db::DbError(
            QStringLiteral("The save's %1 found %2 rows, not the %3 it wrote.").arg(what).arg(found).arg(expected));
}

} // namespace charging::saving
