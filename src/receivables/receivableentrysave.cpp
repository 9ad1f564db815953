/*
 * Posts the older receivable entry grid as late charges in one transaction. The grid is checked by
 * refusal before anything is opened, and the doctor is checked inside the transaction before any
 * counter is drawn. A single charge slip (or, for a cash-basis save, the receipt) then heads every
 * record. Each posted line draws its own request number and is written by the procedures its
 * department's posting kind selects. The save ends by calling the other-info procedure and
 * committing, and it returns what was drawn and posted.
 */
#include "receivables/receivableentrysave.h"

#include "charging/chargeline.h"
#include "charging/chargenumbering.h"
#include "charging/requestingdoctor.h"
#include "common/modmain.h"
#include "platform/compat/vbdates.h"
#include "platform/compat/vbnumbers.h"
#include "platform/db/dberror.h"
#include "receivables/frmreceivableentryqueries.h"
#include "receivables/frmreceivableentryrules.h"

namespace receivableentry {

namespace {

namespace q = queries;

// A quantity or amount of a line: a blank cell counts 0, any other text must be a number.
double numberOf(const QString& text, const QString& what, int row) {
    // Trimmed first, so a cell of spaces also counts as 0.
    if (text.trimmed().isEmpty())
        return 0;
    const auto n = compat::toDouble(text);
    if (!n)
        throw db::DbError(QStringLiteral("The %1 of line %2 is not a number: '%3'.").arg(what).arg(row).arg(text));
    return *n;
}

// Only the five cells the user types are checked; CommRequestNumber does not make a line
// non-blank.
bool isBlank(const EntryLine& line) {
    for (const QString* cell : {&line.DeptID, &line.Code, &line.Description, &line.Quantity, &line.Amount}) {
        if (!cell->trimmed().isEmpty())
            return false;
    }
    return true;
}

} // namespace

// Stops at the first line whose code is empty, so for codes "A", "B", "", "C" only A and B are
// posted. Lines after the gap are never posted, which is why refusal insists that they be blank.
QList<EntryLine> linesToPost(const QList<EntryLine>& lines) {
    QList<EntryLine> out;
    for (const EntryLine& line : lines) {
        if (line.Code.isEmpty())
            break;
        out << line;
    }
    return out;
}

// Walks the lines in grid order. Every coded line before the first codeless one needs a department
// that posts something. The first codeless line must be blank, and so must every line below it.
// The receipt is checked only once the lines pass.
std::optional<QString> refusal(const EntrySaveInput& in) {
    const QList<EntryLine>& lines = in.lines;
    int charged = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const EntryLine& line = lines[i];
        // The line numbers in messages are 1-based, matching the grid's rows.
        const QString row = QString::number(i + 1);
        if (line.Code.trimmed().isEmpty()) {
            if (!isBlank(line))
                return QStringLiteral("Line %1 has no code. Enter its code, or empty the line, then save.").arg(row);
            for (int j = i + 1; j < lines.size(); ++j) {
                if (!isBlank(lines[j]))
                    return QStringLiteral("Line %1 is empty, and the lines below it would not be saved. Remove the "
                                          "empty line, then save.")
                        .arg(row);
            }
            break;
        }
        if (postingOf(line.DeptID) == Posting::Nothing)
            return QStringLiteral("Line %1: charges of department \"%2\" cannot be posted from this window. Change "
                                  "the line's department or remove the line, then save.")
                .arg(row, line.DeptID);
        ++charged;
    }
    // No coded line before the first codeless one, as with an empty grid or a blank first line.
    if (charged == 0)
        return QStringLiteral("There is no line to save.");
    if (const auto p = charging::receiptProblem(in.CashBasis, in.CashOrNum))
        return p->text;
    return std::nullopt;
}

// The refusal throws before the gate is entered, so a rejected grid opens no transaction and draws
// nothing.
EntrySaveResult saveEntries(const rights::Gate& gate, db::Connection& c, const EntrySaveInput& in) {
    if (const auto refused = refusal(in))
        throw db::DbError(*refused);
    EntrySaveResult r;
    // Taken from the untrimmed number; it is used only by the cardiology unit's records.
    const QString patientType = patientTypeCode(in.txtIdNum);
    rights::Passage tx = gate.enter(c);
    // The doctor is asked for inside the transaction, before any number is drawn.
    charging::requireKnownDoctor(c, in.txtDoctorID);
    r.DoctorCode = in.txtDoctorID.trimmed();
    const QString otherDoctor = otherDoctorName(in.txtDoctorID, in.txtDoctor);
    // The server's clock, not the workstation's, stamps the save, and the single text form in when
    // is shared by every bill line.
    r.SaveServerTime = modMain::GetServerDate(c);
    const QString when = compat::toHospitalText(r.SaveServerTime);
    // A cash-basis save draws no number: every record of it, bills included, goes under the receipt.
    r.NewChargeSlip = in.CashBasis ? in.CashOrNum.trimmed() : charging::drawChargeSlipNumber(c);
    const QString hospNum = in.txtHospNum.trimmed();
    const QString idNum = in.txtIdNum.trimmed();
    const QString room = in.txtRoom.trimmed();
    // Only these lines are written; r.posted is also what the caller gets back as printed.
    r.posted = linesToPost(in.lines);
    for (int i = 0; i < r.posted.size(); ++i) {
        const EntryLine& line = r.posted[i];
        const QString dept = line.DeptID;
        const QString code = line.Code.trimmed();
        // A non-numeric quantity or amount throws here, partway through the loop, before commit;
        // earlier lines' writes stay uncommitted.
        const double quantity = numberOf(line.Quantity, QStringLiteral("quantity"), i + 1);
        const double amount = numberOf(line.Amount, QStringLiteral("amount"), i + 1);
        const QString flag = requestLineFlag(dept);
        const QString kind = billLineKind(dept);
        // Drawn for every posted line, including doctor fees and lines that write nothing, so
        // RequestNumbers keeps one entry per posted line.
        const QString request = charging::drawRequestNumber(c);
        r.RequestNumbers << request;
        switch (postingOf(dept)) {
        case Posting::Section: {
            // A cash-basis save leaves the nurse request blank, a nurse-communication save takes
            // the row's own nurse request, and any other save reuses the request number just
            // drawn.
            const QString nurseRequest =
                in.CashBasis ? QString() : in.NurseCommnunication ? line.CommRequestNumber : request;
            c.call(q::kAddRequest, {hospNum, idNum, request, code, amount, r.DoctorCode, QStringLiteral("O"),
                                    r.NewChargeSlip, in.EmployeeCode, nurseRequest, QString(), quantity, flag, dept,
                                    QString(), QString(), 0, in.txtDoctor});
            // Under cash basis the section's lines write only the request row, no bill line.
            if (!in.CashBasis)
                c.call(q::kAddBill, {QStringLiteral("O"), in.txtIdNum, when, r.NewChargeSlip, code, amount,
                                     in.DeptRevenueID, in.EmployeeCode, quantity, QString(), kind, room,
                                     in.txtDoctorID, in.txtDoctor});
            break;
        }
        case Posting::DoctorFee:
            // A doctor's fee writes a bill line only, and does so on a cash-basis save too.
            c.call(q::kAddBill, {QStringLiteral("O"), in.txtIdNum, when, r.NewChargeSlip, code, amount,
                                 QStringLiteral("MD"), in.EmployeeCode, quantity, QStringLiteral("PA"), kind, room});
            break;
        case Posting::CardioWithBill:
        case Posting::CardioRequest:
            // Unlike the section's rows, these pass the patient's type, and the drawn request
            // number fills both request positions.
            c.call(q::kCardioAddRequest,
                   {hospNum, idNum, request, code, amount, r.DoctorCode, patientType, r.NewChargeSlip,
                    in.EmployeeCode, request, QString(), quantity, flag, QString(), 0, otherDoctor, QString(),
                    QString(), QString(), dept, QStringLiteral("N")});
            // Only CardioWithBill adds the unit's bill line; CardioRequest stops at the request.
            if (postingOf(dept) == Posting::CardioWithBill)
                c.call(q::kCardioAddBill,
                       {patientType, in.txtIdNum, when, r.NewChargeSlip, code, amount, QStringLiteral("HK"),
                        in.EmployeeCode, quantity, QStringLiteral("HS"), kind, r.DoctorCode, otherDoctor, room});
            break;
        // Writes nothing, though the request number drawn for the line stays in RequestNumbers.
        case Posting::Nothing:
            break;
        }
    }
    // Called once, after every line, with the trimmed number.
    c.call(q::kReceivableOtherInfo, {idNum, 0});
    // Nothing is committed until every line and the final call have succeeded.
    tx.commit();
    return r;
}

} // namespace receivableentry
