#include "cashpatients/cashrequestsave.h"

#include "cashpatients/frmoutpatientqueries.h"
#include "charging/chargenumbering.h"
#include "charging/modstoredprocs.h"

namespace cashrequest {

namespace {

// Marks the payment's paid line of a request line requested under the slip; the refusal when there is none
// to mark.
QString claim(db::Connection& c, const SaveInput& in, const RequestLine& line, const QString& slip) {
    const QString reference = in.txtOrNo.trimmed();
    const db::Recordset rs =
        c.open(queries::paidLines.sql, {reference, line.value(Department), line.value(Code).trimmed()});
    QList<PaidLine> paid;
    QList<qint64> ids;
    for (const QVariantList& r : rs.rows()) {
        paid << PaidLine{r.value(1).toString(), r.value(2), r.value(3).toDouble(),
                         !r.value(4).isNull() && !r.value(4).toString().isEmpty()};
        ids << r.value(0).toLongLong();
    }
    const Claim found = claimPaidLine(line, paid, reference, in.txtHospNo);
    if (!found.line)
        return found.refusal;
    // Another workstation may have requested the line since it was read: then no row is marked here (on a
    // server this statement waits for that save to end and sees what it did).
    if (c.execute(queries::markRequested.sql, {slip, ids[*found.line]}) == 0) {
        PaidLine requested = paid[*found.line];
        requested.requested = true;
        return claimPaidLine(line, {requested}, reference, in.txtHospNo).refusal;
    }
    return QString();
}

} // namespace

SaveOutcome SaveRequests(db::Connection& c, const SaveInput& in) {
    const bool receipt = isOfficialReceipt(in.txtOrNo);
    db::Transaction tx(c);
    const QString slip = receipt ? in.txtOrNo.trimmed() : modStoredProcs::NextOutPatientChargeSlip(c);
    for (int i : requestedLines(in.lines, receipt)) {
        const RequestLine& line = in.lines[i];
        const QString refusal = claim(c, in, line, slip);
        if (!refusal.isEmpty())
            return {false, QString(), refusal};
        const QString code = line.value(Code);
        if (line.value(Department) == u"MD") {
            c.call(queries::kDoctorCharge, {QStringLiteral("O"), slip, in.txtOPDNo, code, line.value(Amount), in.user});
            continue;
        }
        if (receipt)
            c.call(queries::kUpdateCash, {in.txtOrNo, code, QStringLiteral("PA")});
        const QString request = charging::drawRequestNumber(c);
        c.call(queries::kAddRequest, requestValues(in, line, request, slip));
        if (in.NursingRequest)
            c.call(queries::kInNurseUpdate, {in.txtHospNo, in.txtOPDNo, code, QStringLiteral("PA")});
    }
    tx.commit();
    return {true, slip, QString()};
}

} // namespace cashrequest
