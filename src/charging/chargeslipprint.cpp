/*
 * Prints a request's charge slip. The charged lines are written into the charge-slip work table
 * under a fresh UUID job key, and ChargeSlipNew.rpt is opened with that key as its last value. An
 * audit row is then written, and the job's lines are removed before the viewer is shown.
 * ChargeSlipJob holds the key and a written flag: writeLine sets the flag and remove clears it.
 * The destructor removes any lines still flagged, so an exception thrown anywhere in
 * PrintChargeSlip still triggers the removal. printingUser picks the validated user or the
 * logged-in user in the same order that saves use.
 */
#include "charging/chargeslipprint.h"

#include "charging/chargeslipqueries.h"
#include "common/connections.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "platform/compat/money.h"
#include "platform/reports/context.h"
#include "platform/reports/modmain.h"

#include <QUuid>
#include <exception>

namespace charging {

namespace q = chargeslipqueries;

ChargeSlipJob::ChargeSlipJob(db::Connection& connection)
    : m_connection(connection), m_key(QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

// The flag spares a second DELETE after an explicit remove. The catch keeps a database error from
// escaping a destructor that may be running during stack unwinding.
ChargeSlipJob::~ChargeSlipJob() {
    if (!m_written)
        return;
    try {
        remove();
    } catch (const std::exception& e) {
        qWarning("The lines of charge-slip print %s stay in the work table: %s", qPrintable(m_key), e.what());
    }
}

// The transaction commits only after every charged line is written. A DbError from any line
// destroys tx uncommitted. The answer is grid indexes: with codes on rows 0 and 2 of three lines,
// it returns {0, 2}.
QList<int> ChargeSlipJob::write(const QList<ChargeLine>& lines, const QString& userCode) {
    const QList<int> charged = chargedLines(lines);
    db::Transaction tx(m_connection);
    for (int i : charged) {
        const ChargeLine& line = lines[i];
        // Remarks go as an empty string. writeLine appends the job key, which makes the seven
        // values the procedure takes.
        writeLine(q::kSaveChargeSlip2, {line.Code, line.Description, money::parse(line.Quantity),
                                        money::parse(line.Amount), userCode, QStringLiteral("")});
    }
    tx.commit();
    return charged;
}

void ChargeSlipJob::writeRows(const QString& procedure, const QList<QVariantList>& rows) {
    db::Transaction tx(m_connection);
    for (const QVariantList& row : rows)
        writeLine(procedure, row);
    tx.commit();
}

void ChargeSlipJob::writeLine(const QString& procedure, const QVariantList& values) {
    // Set before the call, so even a line whose call throws leaves the destructor attempting a
    // removal.
    m_written = true;
    m_connection.call(procedure, values + QVariantList{m_key});
}

void ChargeSlipJob::remove() {
    m_connection.execute(q::removeJob.sql, {m_key});
    // Cleared only after the DELETE succeeds; if it throws, the destructor tries again.
    m_written = false;
}

QString chargeSlipAuditText(const QString& lastName, const QString& firstName, const QString& chargeSlipNumber,
                            const QString& lastCode) {
    // For example, "Last", "First", "CS-1", "PA001 " gives "Save / Print Charges for Patient:
    // Last,First ( CS-1 - PA001 ) ". Only the code is trimmed.
    return QStringLiteral("Save / Print Charges for Patient: ") + lastName + u',' + firstName + QStringLiteral(" ( ") +
           chargeSlipNumber + QStringLiteral(" - ") + lastCode.trimmed() + QStringLiteral(" ) ");
}

QVariantList chargeSlipReportValues(const ChargeSlip& slip, const QString& job) {
    const HospitalSettings& s = settings();
    return {s.Company,
            s.Address1,
            slip.userName,
            slip.chargeSlipNumber,
            slip.idNum,
            session().DeptRevenueID,
            QStringLiteral("ORIGINAL COPY"),
            job};
}

// With validation on, the validated pair is returned even when it is empty. Without a current
// user, the name comes back empty.
QPair<QString, QString> printingUser() {
    const SessionState& s = session();
    if (settings().IsAllowValidate)
        return {s.ValidatedUserID, s.ValidatedUserName};
    if (s.CurrentUser)
        return {s.CurrentUser->employeecode(), s.CurrentUser->employeename()};
    return {s.EmployeeCode, QString()};
}

void PrintChargeSlip(const rights::Gate& gate, const ChargeSlip& slip) {
    db::Connection& c = common::sharedConnection();
    ChargeSlipJob job(c);
    const QList<int> printed = job.write(slip.lines, slip.userCode);
    // The indexes point into slip.lines, so the last one names the last charged line's code. No
    // charged line gives an empty code in the audit text.
    const QString lastCode = printed.isEmpty() ? QString() : slip.lines[printed.last()].Code;
    modMain::OpenReport(reports::reportPath(QStringLiteral("ChargeSlipNew.rpt")), QStringLiteral("CLINICAL_AREA"),
                        chargeSlipReportValues(slip, job.key()));
    // Only a slip whose report opened is recorded as printed.
    {
        // The gate is entered only after OpenReport returns, so a report that fails to open throws
        // before any audit row exists.
        rights::Passage printed = gate.enter(c);
        AuditTrail().SaveAuditTrail_UserLogFile(
            printed, session().DeptRevenueID, slip.userCode,
            chargeSlipAuditText(slip.lastName, slip.firstName, slip.chargeSlipNumber, lastCode));
        printed.commit();
    }
    // The report holds its rows once it is open; the job's lines go before the viewer waits for the user.
    job.remove();
    modMain::ShowReport(false, QStringLiteral("Charge Slip Printing"), false);
}

} // namespace charging
