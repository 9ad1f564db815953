#include "cashpatients/assessmentsave.h"

#include "cashpatients/frmassessmentqueries.h"
#include "charging/chargenumbering.h"
#include "charging/chargeslipprint.h"
#include "charging/requestingdoctor.h"
#include "common/connections.h"
#include "common/modglobals.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "platform/db/dberror.h"
#include "platform/reports/context.h"
#include "platform/reports/modmain.h"

namespace assessment {

namespace {

// A number already stored (the counter set back by hand, a number given by the tax-authority set-up
// before) would join two patients' assessments: such a number is passed over, this many times at most.
constexpr int kNumberAttempts = 1000;

QString drawCounterNumber(db::Connection& c) {
    if (c.execute(queries::advanceCounter.sql) == 0)
        throw db::DbError(QStringLiteral("The assessment counter (BILLING..tbAssessmentNum) has no row, so no "
                                         "assessment number can be drawn."));
    const QVariant drawn = c.scalar(queries::drawnCounter.sql);
    if (drawn.isNull())
        throw db::DbError(QStringLiteral("The assessment counter (BILLING..tbAssessmentNum) holds no number."));
    return assessmentNumber(drawn.toLongLong());
}

QString drawTaxNumber(db::Connection& c, const QString& idNum) {
    const auto number = modGlobals::GenerateChargeSlipNo(c, QStringLiteral("PA"), charging::chargeSlipKind(idNum));
    if (!number)
        throw db::DbError(QStringLiteral("No assessment number could be drawn: the charge-slip set-up has no row "
                                         "for the department PA."));
    return *number;
}

QString GetAssessmentNumber(db::Connection& c, const SaveInput& in) {
    for (int attempt = 0; attempt < kNumberAttempts; ++attempt) {
        const QString number = in.isForBIR ? drawTaxNumber(c, in.header.txtIdNum) : drawCounterNumber(c);
        if (c.scalar(queries::numberInUse.sql, {number}).toInt() == 0)
            return number;
    }
    throw db::DbError(QStringLiteral("Every assessment number drawn is already used by another assessment."));
}

} // namespace

QString SaveAssessment(const rights::Gate& gate, db::Connection& c, const SaveInput& in) {
    rights::Passage tx = gate.enter(c);
    // The doctor is asked for inside the transaction, before any number is drawn.
    charging::requireKnownDoctor(c, in.header.txtDoctorID);
    const QString number = GetAssessmentNumber(c, in);
    for (int i : savedLines(in.lines)) {
        const AssessmentLine& line = in.lines[i];
        c.call(queries::kAssessmentEntry, recordValues(in.header, line, in.date, in.user, number));
        AuditTrail().SaveAuditTrail_UserLogFile(tx, QStringLiteral("PA"), in.user,
                                                saveAuditText(in.header.txtSname, number, line[Code]));
    }
    modGlobals::LogUserUpdate(tx, in.user, QStringLiteral("PA"), QStringLiteral("SAVE ASSESSMENT ") + number);
    tx.commit();
    return number;
}

void PrintAssessment(const rights::Gate& gate, const Slip& slip) {
    db::Connection& c = common::sharedConnection();
    charging::ChargeSlipJob job(c);
    job.writeRows(queries::kDumpChargeSlip, slip.lines);
    const HospitalSettings& s = settings();
    modMain::OpenReport(reports::reportPath(QStringLiteral("ChargeSlipNew.rpt")), QStringLiteral("CLINICAL_AREA"),
                        {s.Company, s.Address1, slip.userName, slip.number, slip.idNum, session().DeptRevenueID,
                         slip.copy, job.key()});
    // Only a slip whose report opened is recorded as printed.
    {
        rights::Passage printed = gate.enter(c);
        if (slip.record)
            slip.record(printed);
        printed.commit();
    }
    // The report holds its rows once it is open; the job's lines go before the viewer waits for the user.
    job.remove();
    modMain::ShowReport(false, slip.caption, false);
}

} // namespace assessment
