/*
 * Turns the lines of the older cash request window into request rows under a payment's paid lines.
 * paidLinesOf reads the paid lines of one window line, along with their row ids and doctors. claim
 * marks one of them requested. SaveRequests runs claim on each line inside one passage, then
 * writes the request or the doctor's charge. checkReceipt only reads, using the same claimPaidLine
 * rule, and receiptRequest only builds the cash-basis input.
 */
#include "cashpatients/cashrequestsave.h"

#include "cashpatients/frmoutpatientqueries.h"
#include "charging/chargenumbering.h"
#include "charging/modstoredprocs.h"
#include "charging/requestrules.h"

namespace cashrequest {

namespace {

// The payment's paid lines of a request line's item, and their row ids.
QList<PaidLine> paidLinesOf(db::Connection& c, const QString& reference, const RequestLine& line,
                            QList<qint64>* ids = nullptr, QList<QStringList>* doctors = nullptr) {
    // Paid lines are found by the trimmed reference, the line's department and its trimmed code;
    // ids and doctors are filled in the order of the returned list, so one index names the same
    // row in all three.
    const db::Recordset rs =
        c.open(queries::paidLines.sql, {reference, line.value(Department), line.value(Code).trimmed()});
    QList<PaidLine> paid;
    for (const QVariantList& r : rs.rows()) {
        // The last field is true only when column 4 holds a value that is neither null nor empty;
        // columns 5 and 6, trimmed, are the doctor's id and name that checkReceipt reads.
        paid << PaidLine{r.value(1).toString(), r.value(2), r.value(3).toDouble(),
                         !r.value(4).isNull() && !r.value(4).toString().isEmpty()};
        if (ids)
            *ids << r.value(0).toLongLong();
        if (doctors)
            *doctors << QStringList{r.value(5).toString().trimmed(), r.value(6).toString().trimmed()};
    }
    return paid;
}

// The paid line a request line took (its AssessID), or the refusal when there is none to take.
struct Taken {
    qint64 paidLine = 0;
    QString refusal;
};

// Marks the payment's paid line of a request line requested under the slip.
Taken claim(db::Connection& c, const SaveInput& in, const RequestLine& line, const QString& slip) {
    const QString reference = in.txtOrNo.trimmed();
    QList<qint64> ids;
    const QList<PaidLine> paid = paidLinesOf(c, reference, line, &ids);
    const Claim found = claimPaidLine(line, paid, reference, in.txtHospNo);
    if (!found.line)
        return {0, found.refusal};
    // Another workstation may have requested the line since it was read: then no row is marked here (on a
    // server this statement waits for that save to end and sees what it did).
    if (c.execute(queries::markRequested.sql, {slip, ids[*found.line]}) == 0) {
        // When the mark touched no row, the line is checked again as already requested, so the
        // refusal is the one claimPaidLine gives for a requested line.
        PaidLine requested = paid[*found.line];
        requested.requested = true;
        return {0, claimPaidLine(line, {requested}, reference, in.txtHospNo).refusal};
    }
    return {ids[*found.line], QString()};
}

} // namespace

ReceiptCheck checkReceipt(db::Connection& c, const SaveInput& in) {
    const QString reference = in.txtOrNo.trimmed();
    ReceiptCheck out;
    for (const RequestLine& line : in.lines) {
        if (line.value(Code).isEmpty())
            continue;
        QList<QStringList> doctors;
        const Claim found = claimPaidLine(line, paidLinesOf(c, reference, line, nullptr, &doctors), reference,
                                          in.txtHospNo);
        if (!found.line)
            return {found.refusal, {}, {}};
        // The doctor comes from the first coded line whose paid line names one; a later refusal
        // returns without any doctor.
        if (out.doctorId.isEmpty())
            std::tie(out.doctorId, out.doctorName) = std::pair(doctors[*found.line][0], doctors[*found.line][1]);
    }
    return out;
}

charging::ChargeSaveInput receiptRequest(const SaveInput& in, const charging::ChargeHeader& header) {
    charging::ChargeSaveInput out;
    out.window = charging::ChargeWindow::OutPatient;
    out.header = header;
    out.PatientNumber = in.txtHospNo;
    out.CashBasis = true;
    out.CashOrNum = in.txtOrNo.trimmed();
    for (int i = 0; i < in.lines.size(); ++i) {
        const RequestLine& line = in.lines[i];
        if (line.value(Code).isEmpty())
            continue;
        // value(i) gives a default PaidLine when fewer paid lines were passed than lines;
        // appending only for coded lines keeps PaidLines in step with out.lines.
        out.PaidLines << in.paidLines.value(i);
        charging::ChargeLine charged;
        charged.Dept = line.value(Department);
        charged.Code = line.value(Code);
        charged.Description = line.value(Exam);
        charged.Price = line.value(Price);
        charged.Quantity = line.value(Quantity);
        charged.Amount = line.value(Amount);
        out.lines << charged;
    }
    return out;
}

SaveOutcome SaveRequests(const rights::Gate& gate, db::Connection& c, const SaveInput& in) {
    const bool receipt = charging::isOfficialReceipt(in.txtOrNo);
    rights::Passage tx = gate.enter(c);
    // The older slip number is drawn only once the gate's passage is open, so a refused right
    // draws no number.
    const QString slip = receipt ? in.txtOrNo.trimmed() : modStoredProcs::NextOutPatientChargeSlip(c);
    for (int i : requestedLines(in.lines, receipt)) {
        const RequestLine& line = in.lines[i];
        const Taken taken = claim(c, in, line, slip);
        // The refusal returns before tx.commit(), so nothing of this save is committed.
        if (!taken.refusal.isEmpty())
            return {false, QString(), taken.refusal};
        const QString code = line.value(Code);
        // A doctor's fee (department MD) becomes a doctor's charge under the OPD number; it draws
        // no request number and makes no receipt item update.
        if (line.value(Department) == u"MD") {
            c.call(queries::kDoctorCharge, {QStringLiteral("O"), slip, in.txtOPDNo, code, line.value(Amount), in.user});
            continue;
        }
        if (receipt)
            c.call(queries::kUpdateCash, {in.txtOrNo, code, QStringLiteral("PA")});
        const QString request = charging::drawRequestNumber(c);
        c.call(queries::kAddRequest, requestValues(in, line, request, slip));
        // The new request number is stored, as an integer, on the paid line that claim marked.
        c.execute(queries::requestNamesLine.sql, {taken.paidLine, request.toLongLong()});
    }
    tx.commit();
    return {true, slip, QString()};
}

} // namespace cashrequest
