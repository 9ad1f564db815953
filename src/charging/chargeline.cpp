/*
 * Gives the grid line its column access through a table of member pointers in ChargeColumn order.
 * It also holds the checks a request window runs before a save: an open patient, a receipt number
 * on cash-basis requests, and the entry checks of the doctor and the lines. Each check gives no
 * value when it passes and, when it fails, a message ready to show.
 */
#include "charging/chargeline.h"

#include "platform/compat/vbnumbers.h"

#include <array>

namespace charging {

namespace {

using CellMember = QString ChargeLine::*;

// Entry n must be the member of ChargeColumn n, so kCells[Code] is &ChargeLine::Code; a new column
// needs a field and an entry here in the same place.
constexpr std::array<CellMember, kChargeColumns> kCells{
    &ChargeLine::RateLock,   &ChargeLine::Dept,       &ChargeLine::Code,         &ChargeLine::Description,
    &ChargeLine::Type,       &ChargeLine::Price,      &ChargeLine::Quantity,     &ChargeLine::Amount,
    &ChargeLine::ReaderID,   &ChargeLine::ReaderName, &ChargeLine::ReaderFee,    &ChargeLine::WithItems,
    &ChargeLine::LocationID, &ChargeLine::BasePrice,  &ChargeLine::InventoryCode};

// The message carries the Information icon and no details; `line` is an index into the lines, or
// -1 for the doctor.
EntryProblem problem(const QString& text, const QString& title, int line) {
    return {{text, title, forms::Icon::Information, {}}, line};
}

} // namespace

QString& ChargeLine::operator[](int column) {
    // Callers must pass 0 to 14; cell() and setCell() are the forms that take any column.
    Q_ASSERT(column >= 0 && column < kChargeColumns);
    return this->*kCells[size_t(column)];
}

const QString& ChargeLine::operator[](int column) const {
    Q_ASSERT(column >= 0 && column < kChargeColumns);
    return this->*kCells[size_t(column)];
}

// Out of range reads as empty text instead of reaching the assert.
QString ChargeLine::cell(int column) const {
    if (column < 0 || column >= kChargeColumns)
        return QString();
    return (*this)[column];
}

void ChargeLine::setCell(int column, const QString& text) {
    if (column >= 0 && column < kChargeColumns)
        (*this)[column] = text;
}

// Texts past the fifteenth are ignored; a short list leaves the remaining cells empty.
ChargeLine ChargeLine::fromCells(const QStringList& texts) {
    ChargeLine line;
    for (int c = 0; c < kChargeColumns && c < texts.size(); ++c)
        line[c] = texts.at(c);
    return line;
}

QStringList ChargeLine::toCells() const {
    QStringList out;
    for (int c = 0; c < kChargeColumns; ++c)
        out << (*this)[c];
    return out;
}

QList<int> chargedLines(const QList<ChargeLine>& lines) {
    QList<int> out;
    for (int i = 0; i < lines.size(); ++i) {
        // Only the code decides. A line with a description and an amount but a blank code, spaces
        // included, is not posted.
        if (!lines[i].Code.trimmed().isEmpty())
            out.append(i);
    }
    return out;
}

std::optional<ChargeMessage> patientProblem(const QString& txtHospNum, const QString& txtIdNum) {
    // Both numbers must be non-blank after trimming; one blank number is enough to refuse.
    if (!txtHospNum.trimmed().isEmpty() && !txtIdNum.trimmed().isEmpty())
        return std::nullopt;
    return ChargeMessage{QStringLiteral("No admission or visit is open in this window, so there is no patient to "
                                        "charge. Nothing was saved: close the window and open the patient again."),
                         QStringLiteral("Message"),
                         forms::Icon::Exclamation,
                         {}};
}

std::optional<ChargeMessage> receiptProblem(bool cashBasis, const QString& cashOrNum) {
    // Requests that are not cash-basis always pass. A cash-basis request passes only with a
    // non-blank receipt number.
    if (!cashBasis || !cashOrNum.trimmed().isEmpty())
        return std::nullopt;
    return ChargeMessage{QStringLiteral("This cash-basis request has no official receipt number, so its lines can be "
                                        "neither billed nor tied to a payment. Nothing was saved: open the request "
                                        "again from its paid assessment."),
                         QStringLiteral("Message"),
                         forms::Icon::Exclamation,
                         {}};
}

std::optional<EntryProblem> firstEntryProblem(const QString& txtDoctorID, const QString& txtDoctor,
                                              const QList<ChargeLine>& lines) {
    // Either the doctor's ID or name is enough; unlike the line cells, these two are not trimmed.
    if (txtDoctor.isEmpty() && txtDoctorID.isEmpty())
        return problem(QStringLiteral("Incomplete Data. Enter requesting doctor."), QStringLiteral("Message"), -1);
    for (int i = 0; i < lines.size(); ++i) {
        const QString dept = lines[i].Dept.trimmed();
        const QString code = lines[i].Code.trimmed();
        const QString description = lines[i].Description.trimmed();
        const QString amount = lines[i].Amount.trimmed();
        // Lines are checked in order and the first failing check is returned. A line with only a
        // description fails here, a line with only a code fails at the next test, and a line with
        // only a department at the one after.
        if (!description.isEmpty() && code.isEmpty() && dept.isEmpty())
            return problem(QStringLiteral("Please check your entry for RevenueID and Code."), QString(), i);
        if (!code.isEmpty() && dept.isEmpty())
            return problem(QStringLiteral("RevenueID is Missing. Please check your entry."), QString(), i);
        if (!dept.isEmpty() && code.isEmpty())
            return problem(QStringLiteral("Code is Missing. Please check your entry."), QString(), i);
        // compat::val reads the text, so an amount such as "0.00" is refused while an empty amount
        // passes.
        if (!amount.isEmpty() && compat::val(amount) == 0)
            return problem(QStringLiteral("You cannot post zero amount. Please check your entry."),
                           QStringLiteral("Message"), i);
    }
    return std::nullopt;
}

} // namespace charging
