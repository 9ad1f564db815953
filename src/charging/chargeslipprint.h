#pragma once

#include "charging/chargeline.h"
#include "common/actionrights.h"
#include "platform/db/connection.h"

#include <QString>
#include <QVariantList>

// The charge slip of a request just saved, as the request windows print it: the slip's lines go into the
// charge-slip print work table under a print job of their own, the report ChargeSlipNew.rpt selects that
// job, and the job's lines are removed once the report is done. Two workstations printing at once each
// see only their own slip.
namespace charging {

// One print job's lines in the work table, on one connection.
class ChargeSlipJob {
public:
    // A new job: a key no other print shares.
    explicit ChargeSlipJob(db::Connection& connection);
    // Removes the job's lines when they were not removed yet; a failure then is only logged.
    ~ChargeSlipJob();
    ChargeSlipJob(const ChargeSlipJob&) = delete;
    ChargeSlipJob& operator=(const ChargeSlipJob&) = delete;

    const QString& key() const { return m_key; }

    // Writes the lines that are charged (chargedLines: every line with a code, in grid order, the same
    // lines a save posts) under the job, all or none, and answers their indexes into `lines`.
    // Throws db::DbError.
    QList<int> write(const QList<ChargeLine>& lines, const QString& userCode);
    // Writes rows through another of the work table's writers (spPulmo_DumpChargeSlip and the like, which
    // take the job as their last value), all or none: each row holds the writer's values before the job.
    // Throws db::DbError.
    void writeRows(const QString& procedure, const QList<QVariantList>& rows);

    // Writes one line through a writer procedure of the work table, its values followed by the job's key,
    // inside whatever transaction the caller holds (the reprint writes a slip's lines). Throws db::DbError.
    void writeLine(const QString& procedure, const QVariantList& values);

    // Removes the job's lines. Throws db::DbError.
    void remove();

private:
    db::Connection& m_connection;
    QString m_key;
    bool m_written = false;
};

// What a request window prints.
struct ChargeSlip {
    QString userCode; // the printing user: the validated user when the settings ask for one
    QString userName;
    QString chargeSlipNumber; // the slip of the save (the receipt of a cash-basis request)
    QString idNum;            // as the window shows it
    QString lastName;
    QString firstName;
    QList<ChargeLine> lines; // the grid's lines, rows 1 and up
};

// The audit text of a print: the patient and the slip, and the code of the slip's last line (empty when no
// line was printed).
QString chargeSlipAuditText(const QString& lastName, const QString& firstName, const QString& chargeSlipNumber,
                            const QString& lastCode);

// The report's values in order: hospital name and address, the printing user's name, the slip, the
// admission number, the department, "ORIGINAL COPY" and the print job.
QVariantList chargeSlipReportValues(const ChargeSlip& slip, const QString& job);

// Prints the slip: its lines under a new job on the shared connection, the report opened, the audit row
// through the action's gate (its right asked again), the report in the viewer ("Charge Slip Printing",
// modal), then the job's lines removed. Throws db::DbError, reports::ReportError (a report that cannot be
// opened writes no audit row) or rights::Refused (no audit row, no viewer); the job's lines are removed in
// every case.
void PrintChargeSlip(const rights::Gate& gate, const ChargeSlip& slip);

// The printing user of this run: the validated user when IsAllowValidate is set, else the logged-in one.
// Code first, name second.
QPair<QString, QString> printingUser();

} // namespace charging
