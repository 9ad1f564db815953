/*
 * Supplies the rules behind the pharmacy and central-supply request windows as plain functions, so
 * nothing here reads a widget or the database. twin() hands back one of two fixed tables of texts,
 * and every other rule takes the Kind or Twin it should follow. The line rules treat a grid line
 * as a list of cell texts indexed by Column, with rows counted from 1 while the list is indexed
 * from 0. The refusal rules take values the caller has already read from the account or visit
 * rows. SupplyRequestLine turns one complete line into the positional value list the save sends.
 */
#include "supplies/supplyrequestrules.h"

#include "platform/compat/vbnumbers.h"
#include "platform/compat/vbtext.h"

#include <QRegularExpression>

namespace supplyrequest {

// Both tables are function-local statics, built on the first call and alive for the whole program,
// so callers may keep the returned reference. Any Kind other than Pharmacy gets the central-supply
// table.
const Twin& twin(Kind kind) {
    static const Twin pharmacy{Kind::Pharmacy,
                               QStringLiteral("Pharmacy Request Entry"),
                               QStringLiteral("PH"),
                               QStringLiteral("20"),
                               compat::properCase(QStringLiteral("List of Medicines")),
                               QStringLiteral("Can't Request the Same Medicine!"),
                               QStringLiteral("Request Medicine : ")};
    static const Twin centralSupply{Kind::CentralSupply,
                                    QStringLiteral("CSS Request Entry"),
                                    QStringLiteral("CS"),
                                    QStringLiteral("21"),
                                    compat::properCase(QStringLiteral("List of Supplies")),
                                    QStringLiteral("Can't Request the Same Supply!"),
                                    QStringLiteral("Request Supply : ")};
    return kind == Kind::Pharmacy ? pharmacy : centralSupply;
}

namespace {

// QList::value gives an empty string for a column the line does not have, so a short line reads as
// empty cells rather than failing.
QString cell(const Line& line, int col) {
    return line.value(col);
}

// A setting or flag column compared with a number as the server's value reads: empty and null are no number.
std::optional<double> numberOf(const QVariant& value) {
    // The refusal rules rely on how std::optional compares: an absent number is never == 1.0 or ==
    // 0.0, but it is != 0.0.
    if (value.isNull())
        return std::nullopt;
    return compat::toDouble(value.toString());
}

} // namespace

// Starts at Code, so the row-number column never makes a line qualified, and a cell holding only
// blanks does not count.
bool isQualified(const Line& line) {
    for (int c = Code; c < ColumnCount; ++c)
        if (!cell(line, c).trimmed().isEmpty())
            return true;
    return false;
}

// Cells are tested for emptiness without trimming here. In the central-supply window Freq. is not
// needed, so a line with code, quantity and amount is complete.
bool isComplete(const Line& line, Kind kind) {
    if (cell(line, Code).isEmpty() || cell(line, Quantity).isEmpty() || cell(line, Amount).isEmpty())
        return false;
    return kind == Kind::CentralSupply || !cell(line, Freq).isEmpty();
}

bool mayAppend(const QList<Line>& lines, int row, Kind kind) {
    if (row < 1 || row > lines.size() || !isComplete(lines[row - 1], kind))
        return false;
    return lines.size() < 2 || isComplete(lines.last(), kind);
}

// Row r is lines[r - 1], and the loop stops before r == lines.size(), so only indexes 0 to size-2
// are compared.
bool isDuplicate(const QList<Line>& lines, const QString& code, int currentRow) {
    const QString wanted = code.trimmed();
    for (int r = 1; r < lines.size(); ++r)
        if (r != currentRow && cell(lines[r - 1], Code).trimmed() == wanted)
            return true;
    return false;
}

// Each list is padded with zeros to six entries, and 0 is RowNumber, so the row-number column is
// skipped in every case.
QVector<int> exemptColumns(Kind kind, bool codeEntered) {
    if (!codeEntered)
        return {0, 0, Amount, 0, 0, 0};
    if (kind == Kind::Pharmacy)
        return {0, Description, Amount, 0, 0, 0};
    return {0, Description, Freq, Amount, 0, 0};
}

// Steps left at least once, then keeps stepping while the column is exempt. Column 1 is never
// tested. For example, in the pharmacy window with a code entered (Description exempt), starting
// from Freq. (3) goes to 2, which is exempt, so it ends at 1.
int homeColumn(int col, const QVector<int>& exempt) {
    do {
        if (col > 1)
            --col;
    } while (col > 1 && exempt.contains(col));
    return col;
}

// In the central-supply window with a code entered (Description, Freq. and Amount exempt),
// starting from Code (1) passes 2 and 3 and stops at Quantity (4). Starting from 4, it passes 5
// and stops at Remarks (6).
int endColumn(int col, const QVector<int>& exempt) {
    do {
        if (col < Remarks)
            ++col;
    } while (col < Remarks && exempt.contains(col));
    return col;
}

// Unlike endColumn, this does not stop at Remarks: from Remarks (6) it gives GenericFlag (7).
// Exempt columns are skipped only while the column is below LinePrice (8).
int nextColumn(int col, const QVector<int>& exempt) {
    do
        ++col;
    while (col < ColumnCount - 1 && exempt.contains(col));
    return col;
}

// These are limits in characters. Quantity and Amount take at most three characters each.
int editorMaxLength(int col) {
    switch (col) {
    case Code:
        return 5;
    case Description:
        return 35;
    case Freq:
        return 8;
    case Quantity:
    case Amount:
        return 3;
    case Remarks:
        return 30;
    default:
        return 0;
    }
}

QString hintFor(int col) {
    switch (col) {
    case Code:
        return QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>....");
    case Freq:
        return QStringLiteral("Type Dosage Code or first letters of Dosage Name then Press <Enter>....");
    case Quantity:
        return QStringLiteral("Type Quantity to request then Press <Enter>....");
    case Remarks:
        return QStringLiteral("Type Addition Remarks and then Press <Enter>....");
    default:
        return QString();
    }
}

// Quantity is always read whole. Code is read whole only when its text reads as a code, so "12AB"
// is read whole while a typed name is not.
bool readWhole(int col, const QString& held) {
    return col == Quantity || (col == Code && isTypedCode(held));
}

// The first arg call fills %1 and %2 with the caption and the kept text, and the second fills %3
// with the length.
QString keptOnlyText(const QString& box, const QString& kept, int maxLength) {
    return QStringLiteral("The box \"%1\" kept only \"%2\" of what you typed (it takes up to %3 characters), so "
                          "nothing was entered. Type it again.")
        .arg(box, kept)
        .arg(maxLength);
}

// Text of blanks only counts as nothing, so it is accepted.
bool isPlainQuantity(const QString& typed) {
    return typed.trimmed().isEmpty() || compat::typedNumber(typed).has_value();
}

// A text with no leading number, or a leading number of 0, is treated as a name.
bool isTypedCode(const QString& text) {
    return compat::val(text) > 0;
}

// The 'g' format with 15 significant digits hides binary noise. For example, 0.1 × 3 is
// 0.30000000000000004 as a double and is shown as "0.3", while 12.5 × 2 is shown as "25".
QString amountText(double price, double quantity) {
    return QString::number(price * quantity, 'g', 15);
}

QString confinedName(const QString& last, const QString& first, const QString& middle) {
    return last + QStringLiteral(", ") + first + middle;
}

QString outPatientName(const QString& last, const QString& first, const QString& middle) {
    return last + QStringLiteral(" , ") + first + u' ' + middle;
}

// The tests run in order. No row means accepted. A cash basis of exactly 1 refuses in both
// windows. The central supply stops there. The pharmacy then refuses okeyklv 0 as closed and 1 as
// red tag. A null flag matches none of these, so it is accepted.
QString confinedRefusal(bool hasRow, const QVariant& askCashBasis, const QVariant& okeyklv, Kind kind) {
    if (!hasRow)
        return QString();
    if (numberOf(askCashBasis) == 1.0)
        return QStringLiteral("Patient's account has been placed under cash basis.");
    if (kind == Kind::CentralSupply)
        return QString();
    const std::optional<double> account = numberOf(okeyklv);
    if (account == 0.0)
        return QStringLiteral("Patient's account has already been closed.");
    if (account == 1.0)
        return QStringLiteral("This patient is under red tag.");
    return QString();
}

// A null AskCashbasis on an existing row is absent, and absent != 0.0 is true, so it counts as
// cash basis.
bool outPatientUnderCashBasis(bool hasRow, const QVariant& askCashBasis) {
    return hasRow && numberOf(askCashBasis) != 0.0;
}

// The compare is case-sensitive after trimming. A null status reads as an empty text, so the
// registration stands.
bool registrationActive(bool hasRow, const QVariant& opdStatus) {
    return hasRow && opdStatus.toString().trimmed() != u"R";
}

// Only the closed bill carries its own title and the exclamation flag. The other refusals keep the
// default "Message" title and information style, and the empty result accepts. Any non-empty
// billing date text counts as closed.
AccountRefusal outPatientRefusal(const QString& billingDate, bool hasAccountRow, const QVariant& askCashBasis,
                                 bool registrationStands, Kind kind) {
    if (!billingDate.isEmpty())
        return {QStringLiteral("Cannot post charges because the patient's account has already been closed. ") + u'\n' +
                    QStringLiteral("Please contact BILLING DEPARTMENT for further instructions."),
                QStringLiteral("Closed Bill"), true};
    if (outPatientUnderCashBasis(hasAccountRow, askCashBasis))
        return {QStringLiteral("Cannot post charges because the patient's account has been made under cash basis. ")};
    if (kind == Kind::CentralSupply && !registrationStands)
        return {QStringLiteral("Patient's Registration is Revoked.")};
    return {};
}

// The values are positional: 22 for both windows. The pharmacy differs in the 8th value (" "
// instead of "CS"), the 12th (" " instead of a null string) and the 17th ("Y" instead of "N"), and
// it takes three more values at the end.
QVariantList SupplyRequestLine(const Twin& twin, const Header& header, const Line& line, const QString& requestTime,
                        const QString& user, const QString& clientName) {
    const bool pharmacy = twin.kind == Kind::Pharmacy;
    QVariantList values{header.hospNum.trimmed(),
                        header.idNum.trimmed(),
                        header.outPatient ? QStringLiteral("O") : QStringLiteral("I"),
                        cell(line, Code),
                        cell(line, Amount),
                        cell(line, Quantity),
                        cell(line, Freq),
                        pharmacy ? QStringLiteral(" ") : QStringLiteral("CS"),
                        requestTime,
                        twin.requestType,
                        header.doctorCode,
                        pharmacy ? QStringLiteral(" ") : QString(),
                        user,
                        cell(line, Remarks),
                        cell(line, Description),
                        QStringLiteral("PA"),
                        pharmacy ? QStringLiteral("Y") : QStringLiteral("N"),
                        cell(line, GenericFlag).trimmed(),
                        QStringLiteral("0"),
                        QStringLiteral("0"),
                        QStringLiteral("0"),
                        0};
    // Two empty strings and the site code bring the pharmacy list to 25 values.
    if (pharmacy)
        values << QString() << QString() << pharmacySiteCode(clientName);
    return values;
}

// The client name is trimmed and uppercased first, so " pxn " also matches.
QString pharmacySiteCode(const QString& clientName) {
    return clientName.trimmed().toUpper() == u"PXN" ? QStringLiteral("196") : QString();
}

// The code is not trimmed. The result reads as prefix, name, "( ", code, " ); ", for example
// "Request Medicine : NAME( 00123 ); ".
QString auditText(const Twin& twin, const QString& patientName, const QString& code) {
    return twin.auditPrefix + patientName + QStringLiteral("( ") + code + QStringLiteral(" ); ");
}

QString saveAction(const QString& idNum) {
    return QStringLiteral("SAVE PHARMACY REQUEST ") + idNum.trimmed();
}

// Returns an index from 0, while incompleteLineText numbers lines from 1. A line with an empty
// code is passed over even if its other cells are filled.
std::optional<int> firstIncompleteLine(const QList<Line>& lines, Kind kind) {
    for (int i = 0; i < lines.size(); ++i) {
        if (!cell(lines[i], Code).isEmpty() && !isComplete(lines[i], kind))
            return i;
    }
    return std::nullopt;
}

QString incompleteLineText(Kind kind, int row, const QString& description) {
    return QStringLiteral("Request line %1 (%2) is not complete: enter its %3, or delete the line with F3, then save.")
        .arg(QString::number(row), description.trimmed(),
             kind == Kind::Pharmacy ? QStringLiteral("frequency and quantity") : QStringLiteral("quantity"));
}

QString noCompleteLineText(Kind kind) {
    return kind == Kind::Pharmacy
               ? QStringLiteral("There is nothing to save: no request line has its code, frequency and quantity.")
               : QStringLiteral("There is nothing to save: no request line has its code and quantity.");
}

} // namespace supplyrequest
