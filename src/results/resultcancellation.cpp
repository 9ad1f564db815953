#include "results/resultcancellation.h"

#include "common/actionrights.h"
#include "common/sessiontrail.h"
#include "platform/db/connection.h"
#include "results/frmcancelresultqueries.h"
#include "results/frmresultver3queries.h"

namespace cancelresult {

bool cancelResult(const rights::Gate& gate, db::Connection& c, const Retrieval& r, const QString& user,
                  const QString& reason) {
    namespace q = cancelresult::queries;
    rights::Passage tx = gate.enter(c);
    // The request's row is held first, as a result window's save holds it first: on the server a save under
    // way is committed before this reads (and is cancelled with the rest), or waits and finds the result gone.
    if (c.scalar(resultver3::queries::RequestStatus.sql, {r.RequestNum}).toString().trimmed() != u"W")
        return false;
    c.execute(q::CancellationRecorded.sql,
              {r.HospNum, r.Idnum, r.PatientName, r.RequestNum, r.RevenueID, r.ItemID, r.Exam, user, reason});
    // Every table a result window writes its result to: the header, the values, a peak flow's readings.
    c.execute(q::HeaderDeleted.sql, {r.RequestNum});
    c.execute(q::ValuesDeleted.sql, {r.RequestNum});
    c.execute(q::PeakReadingsDeleted.sql, {r.RequestNum});
    if (c.execute(q::RequestAwaitsAgain.sql, {QStringLiteral("X"), r.RequestNum, QStringLiteral("W")}) == 0)
        return false;
    // The nurse's view of the request follows it: its rows marked resulted are processed again.
    const db::Recordset request = c.open(q::NurseKeys.sql, {r.RequestNum});
    if (!request.eof()) {
        // A request charged under a receipt has no nurse request number: its log-book row is filed under the
        // request's own number.
        const QString nurse = request.text(QStringLiteral("NurseRequestNum")).trimmed();
        const QVariantList keys{
            request.text(QStringLiteral("IDNum")).trimmed(), nurse.isEmpty() ? r.RequestNum.trimmed() : nurse,
            request.text(QStringLiteral("ItemID")).trimmed(), request.text(QStringLiteral("PatientType")).trimmed()};
        c.execute(q::CommunicationAwaitsAgain.sql, keys);
        c.execute(q::LogBookAwaitsAgain.sql, keys);
    }
    AuditTrail().SaveAuditTrail_UserLogFile(tx, QStringLiteral("PA"), user, auditText(r.PatientName, r.Exam, r.RequestNum));
    tx.commit();
    return true;
}

} // namespace cancelresult
