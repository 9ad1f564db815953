#include "receivables/receivableentrysave.h"

#include "charging/chargenumbering.h"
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
    if (text.trimmed().isEmpty())
        return 0;
    const auto n = compat::toDouble(text);
    if (!n)
        throw db::DbError(QStringLiteral("The %1 of line %2 is not a number: '%3'.").arg(what).arg(row).arg(text));
    return *n;
}

} // namespace

QList<EntryLine> linesToPost(const QList<EntryLine>& lines) {
    QList<EntryLine> out;
    for (const EntryLine& line : lines) {
        if (line.Code.isEmpty())
            break;
        out << line;
    }
    return out;
}

EntrySaveResult saveEntries(db::Connection& c, const EntrySaveInput& in) {
    EntrySaveResult r;
    const QString patientType = patientTypeCode(in.txtIdNum);
    db::Transaction tx(c);
    r.DoctorCode = in.txtDoctorID.trimmed();
    const QString otherDoctor = otherDoctorName(in.txtDoctorID, in.txtDoctor);
    r.SaveServerTime = modMain::GetServerDate(c);
    const QString when = compat::toHospitalText(r.SaveServerTime);
    if (!in.CashBasis)
        r.NewChargeSlip = charging::drawChargeSlipNumber(c);
    const QString hospNum = in.txtHospNum.trimmed();
    const QString idNum = in.txtIdNum.trimmed();
    const QString room = in.txtRoom.trimmed();
    r.posted = linesToPost(in.lines);
    for (int i = 0; i < r.posted.size(); ++i) {
        const EntryLine& line = r.posted[i];
        const QString dept = line.DeptID;
        const QString code = line.Code.trimmed();
        const double quantity = numberOf(line.Quantity, QStringLiteral("quantity"), i + 1);
        const double amount = numberOf(line.Amount, QStringLiteral("amount"), i + 1);
        const QString flag = requestLineFlag(dept);
        const QString kind = billLineKind(dept);
        const QString request = charging::drawRequestNumber(c);
        r.RequestNumbers << request;
        switch (postingOf(dept)) {
        case Posting::Section: {
            const QString nurseRequest =
                in.CashBasis ? QString() : in.NurseCommnunication ? line.CommRequestNumber : request;
            c.call(q::kAddRequest, {hospNum, idNum, request, code, amount, r.DoctorCode, QStringLiteral("O"),
                                    in.CashBasis ? in.CashOrNum : r.NewChargeSlip, in.EmployeeCode, nurseRequest,
                                    QString(), quantity, flag, dept, QString(), QString(), 0, in.txtDoctor});
            if (!in.CashBasis)
                c.call(q::kAddBill, {QStringLiteral("O"), in.txtIdNum, when, r.NewChargeSlip, code, amount,
                                     in.DeptRevenueID, in.EmployeeCode, quantity, QString(), kind, room,
                                     in.txtDoctorID, in.txtDoctor});
            break;
        }
        case Posting::DoctorFee:
            c.call(q::kAddBill, {QStringLiteral("O"), in.txtIdNum, when, r.NewChargeSlip, code, amount,
                                 QStringLiteral("MD"), in.EmployeeCode, quantity, QStringLiteral("PA"), kind, room});
            break;
        case Posting::CardioWithBill:
        case Posting::CardioRequest:
            c.call(q::kCardioAddRequest,
                   {hospNum, idNum, request, code, amount, r.DoctorCode, patientType, r.NewChargeSlip,
                    in.EmployeeCode, request, QString(), quantity, flag, QString(), 0, otherDoctor, QString(),
                    QString(), QString(), dept, QStringLiteral("N")});
            if (postingOf(dept) == Posting::CardioWithBill)
                c.call(q::kCardioAddBill,
                       {patientType, in.txtIdNum, when, r.NewChargeSlip, code, amount, QStringLiteral("HK"),
                        in.EmployeeCode, quantity, QStringLiteral("HS"), kind, r.DoctorCode, otherDoctor});
            break;
        case Posting::Nothing:
            break;
        }
    }
    c.call(q::kReceivableOtherInfo, {idNum, 0});
    tx.commit();
    return r;
}

} // namespace receivableentry
