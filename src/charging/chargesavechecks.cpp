// The charge save's checks before its transaction.

#include "charging/chargesaverun.h"

#include "charging/chargesavequeries.h"
#include "charging/requestingdoctor.h"
#include "charging/requestrules.h"
#include "platform/compat/vbnumbers.h"

#include <QHash>

namespace charging::saving {

namespace {

// A requesting doctor's code the doctors' master holds, or "0" for a name typed by hand (requestingdoctor.h).
std::optional<ChargeMessage> requestingDoctorProblem(db::Connection& c, const QString& txtDoctorID) {
    if (const auto problem = unknownDoctorProblem(c, txtDoctorID))
        return stopMessage(*problem);
    return std::nullopt;
}

} // namespace

// The checks that need no transaction: an opened patient, the entry checks, the requesting doctor, something
// to save, a cash-basis request's receipt, each line's department named exactly (a partial code would need
// the picker, which no save opens), and quantities and amounts that are numbers. The lines to charge, or the
// message that stops the save.
std::variant<QList<PreparedLine>, ChargeMessage> prepare(db::Connection& c, const ChargeSaveInput& in) {
    if (const auto p = patientProblem(in.header.txtHospNum, in.header.txtIdNum))
        return *p;
    if (const auto p = firstEntryProblem(in.header.txtDoctorID, in.header.txtDoctor, in.lines))
        return p->message;
    if (const auto p = requestingDoctorProblem(c, in.header.txtDoctorID))
        return *p;
    const QList<int> charged = chargedLines(in.lines);
    if (charged.isEmpty())
        return stopMessage(QStringLiteral("There is no line to save."), forms::Icon::Information);
    if (const auto p = receiptProblem(in.CashBasis, in.CashOrNum))
        return *p;
    QList<PreparedLine> out;
    // Each department is looked up once: twenty lines name a handful. The lines' codes are then looked
    // up in their masters together, and the lines checked in order with the answers.
    QStringList named;
    for (int i : charged)
        named << in.lines[i].Dept;
    const QHash<QString, std::optional<RevenueCodeRow>> departments = exactRevenueCodes(c, named);
    MasterCodes codes(in.CashBasis);
    for (int i : charged) {
        const ChargeLine& line = in.lines[i];
        if (const std::optional<RevenueCodeRow>& department = departments.value(line.Dept))
            codes.ask(*department, line.Code.trimmed());
    }
    codes.lookUp(c);
    for (int i : charged) {
        const ChargeLine& line = in.lines[i];
        const QString row = QString::number(i + 1);
        const std::optional<RevenueCodeRow>& department = departments.value(line.Dept);
        if (!department)
            return stopMessage(QStringLiteral("Line %1: \"%2\" is not a department code. Enter the line's "
                                              "department again, then save.")
                                   .arg(row, line.Dept));
        const auto quantity = compat::toDouble(line.Quantity);
        if (!quantity)
            return stopMessage(QStringLiteral("Line %1: the quantity \"%2\" is not a number. Please check your "
                                              "entry.")
                                   .arg(row, line.Quantity));
        const auto amount = compat::toDouble(line.Amount);
        if (!amount)
            return stopMessage(QStringLiteral("Line %1: the amount \"%2\" is not a number. Please check your entry.")
                                   .arg(row, line.Amount));
        // What the windows refuse at entry is refused here too, in their words: a save never stores a line
        // that no window could have made. A cash-basis request's lines are its receipt's paid lines, requested
        // as the cashier was paid for them, a fraction of a medicine too: inside the transaction each is
        // checked against what the receipt holds.
        // A line filled from a paid line is requested as the receipt holds it: its amount to the decimals the
        // cashier stored, its item under the code the receipt holds, in the master or no longer.
        const bool paidLine = in.CashBasis && in.PaidLines.value(i) != 0;
        std::optional<QString> refused =
            in.CashBasis ? paidQuantityProblem(line.Quantity) : quantityProblem(line.Quantity);
        if (!refused && !paidLine)
            refused = amountProblem(line.Amount);
        if (!refused && !paidLine && !codes.found(*department, line.Code.trimmed()))
            refused = QStringLiteral("Item Code does not exist.");
        if (refused)
            return stopMessage(QStringLiteral("Line %1: ").arg(row) + *refused);
        out.append({i, *department, *quantity, *amount});
    }
    return out;
}

} // namespace charging::saving
