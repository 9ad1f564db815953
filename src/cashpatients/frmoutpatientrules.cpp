/*
 * Holds the request grid's rules with no window: headers, widths and locked columns, checks that
 * find the first faulty line, and which lines become requests. It also matches a grid line to the
 * cashier's paid lines and builds the values of a request row. A line is the list of a grid row's
 * cell texts, read by column name; cells past its end read empty through value.
 */
#include "cashpatients/frmoutpatientrules.h"

#include "platform/compat/money.h"
#include "platform/compat/vbnumbers.h"

namespace cashrequest {

QStringList headers() {
    return {QString(),
            QStringLiteral("Department"),
            QStringLiteral("Code"),
            QStringLiteral("Exam"),
            QStringLiteral("Price"),
            QStringLiteral("Quantity"),
            QStringLiteral("Amount"),
            QStringLiteral("Classifiction"),
            QString()};
}

QVector<int> widthsTwips() {
    // The widths are in twips; Classification, the eighth column, gets zero width.
    return {200, 1000, 1000, 3000, 1000, 1000, 1000, 0, 600};
}

QVector<bool> lockedColumns() {
    QVector<bool> locked(kColumns, false);
    for (int c : {0, int(Exam), int(Amount), int(Classification)})
        locked[c] = true;
    return locked;
}

bool hasEntries(const QList<RequestLine>& lines) {
    for (const RequestLine& line : lines) {
        if (!line.value(Exam).isEmpty())
            return true;
    }
    return false;
}

// Lines without a code are passed over; the first coded line whose amount parses to zero is
// returned.
std::optional<int> zeroAmountLine(const QList<RequestLine>& lines) {
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].value(Code).trimmed().isEmpty() && money::parse(lines[i].value(Amount)) == 0)
            return i;
    }
    return std::nullopt;
}

QString quantityMessage(const RequestLine& line) {
    return QStringLiteral("Please indicate the quantity for the exam '") + line.value(Exam).trimmed() +
           QStringLiteral("'.");
}

std::optional<int> missingCodeLine(const QList<RequestLine>& lines) {
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].value(Exam).trimmed().isEmpty() && lines[i].value(Code).trimmed().isEmpty())
            return i;
    }
    return std::nullopt;
}

QString missingCodeMessage(const RequestLine& line) {
    return QStringLiteral("Item Code is Missing for the exam '") + line.value(Exam).trimmed() +
           QStringLiteral("'. Please check your entry.");
}

QList<int> requestedLines(const QList<RequestLine>& lines, bool officialReceipt) {
    QList<int> out;
    for (int i = 0; i < lines.size(); ++i) {
        const QString department = lines[i].value(Department);
        // Codes are checked untrimmed and departments exactly: "PA" always counts, "MD" only when
        // the reference is no official receipt, and any other department never does.
        if (!lines[i].value(Code).isEmpty() && (department == u"PA" || (department == u"MD" && !officialReceipt)))
            out << i;
    }
    return out;
}

Claim claimPaidLine(const RequestLine& line, const QList<PaidLine>& paid, const QString& reference,
                    const QString& hospNum) {
    // The message names the exam, or its code when the exam cell is blank.
    const QString exam = line.value(Exam).trimmed().isEmpty() ? line.value(Code).trimmed() : line.value(Exam).trimmed();
    const QString payment =
        reference.isEmpty() ? QStringLiteral("the payment") : QStringLiteral("the payment ") + reference;
    if (paid.isEmpty())
        return {std::nullopt, exam + QStringLiteral(" is not an item of ") + payment + u'.'};
    // Both sides are compared in whole cents after rounding, so 560.004 and 560.00 match.
    const auto cents = [](double v) { return qRound64(money::roundCent(v) * 100); };
    // A doctor's fee matches on amount alone; any other line must also match the paid quantity.
    const bool fee = line.value(Department).trimmed().compare(QStringLiteral("MD"), Qt::CaseInsensitive) == 0;
    bool otherwise = false, requested = false;
    for (int i = 0; i < paid.size(); ++i) {
        const PaidLine& p = paid[i];
        // A paid line with a blank hospital number counts for any patient; otherwise it must name
        // this patient, ignoring case and surrounding spaces.
        if (!p.hospNum.trimmed().isEmpty() && p.hospNum.trimmed().compare(hospNum.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        const bool asPaid = cents(money::parse(line.value(Amount))) == cents(p.amount) &&
                            (fee || cents(money::parse(line.value(Quantity))) == cents(p.quantity.toDouble()));
        if (!asPaid) {
            otherwise = true;
            continue;
        }
        if (p.requested) {
            requested = true;
            continue;
        }
        // The first matching paid line not yet requested wins, and its index into paid is
        // returned.
        return {i, QString()};
    }
    // The refusal follows a fixed order: already requested beats a mismatch, which beats another
    // patient. For example, one matching but requested line and one mismatched line give "already
    // requested".
    if (requested)
        return {std::nullopt, exam + QStringLiteral(" of ") + payment + QStringLiteral(" is already requested.")};
    if (otherwise)
        return {std::nullopt, exam + QStringLiteral(" is requested as it was paid under ") + reference +
                                  QStringLiteral(": its quantity and amount are the payment's.")};
    // Every paid line of the item is another patient's.
    return {std::nullopt, QStringLiteral("The payment ") + reference +
                              QStringLiteral(" was made for another patient: request it for the patient who paid.")};
}

int civilOption(const QString& code) {
    static const QStringList codes{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                   QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
    // An unknown code gives -1, which clears the civil status options.
    return int(codes.indexOf(code));
}

int sexOption(const QString& sex) {
    return sex == u"M" ? 0 : 1;
}

QVariantList requestValues(const SaveInput& in, const RequestLine& line, const QString& requestNumber,
                           const QString& slip) {
    // The fourteen values follow kAddRequest's order: patient type "O", the slip in eighth place,
    // the quantity in twelfth, and department "PA" last, whatever the line's own department.
    return {in.txtHospNo,
            in.txtOPDNo,
            requestNumber,
            line.value(Code),
            line.value(Amount),
            in.txtDoctorID,
            QStringLiteral("O"),
            slip,
            in.user,
            QStringLiteral(""),
            QStringLiteral(""),
            line.value(Quantity),
            QStringLiteral(""),
            QStringLiteral("PA")};
}

} // namespace cashrequest
