#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <optional>

// The rules of the older cash request window ("Out-Patient Request Entry"), without its window.
namespace cashrequest {

// The grid's columns; column 0 is the fixed column, column 8 an empty one.
enum RequestColumn : int { Department = 1, Code = 2, Exam = 3, Price = 4, Quantity = 5, Amount = 6, Classification = 7 };
inline constexpr int kColumns = 9;
QStringList headers();
QVector<int> widthsTwips();
// Columns without an editor.
QVector<bool> lockedColumns();

// One line of the grid (rows 1 and up): the texts of columns 0 to 8.
using RequestLine = QStringList;

// The patient as the cash patient listing fills the window's boxes (the sex and civil status as codes).
struct RequestPatient {
    QString txtHospNo, txtOPDNo, txtRoomNo, txtSname, txtFname, txtMname, txtBirth, txtAge;
    QString sex, civilStatus;
    QString txtHouse, txtBarangay, txtTown;
    bool withDoctor = false;
    QString txtDoctor, txtDoctorID;
};

// True when some line names an exam.
bool hasEntries(const QList<RequestLine>& lines);
// The first line with a code (trimmed) whose amount reads 0 (its leading number; none reads 0).
std::optional<int> zeroAmountLine(const QList<RequestLine>& lines);
// The message that asks for a line's quantity.
QString quantityMessage(const RequestLine& line);
// The first line that names an exam but has lost its code, and the message that names it.
std::optional<int> missingCodeLine(const QList<RequestLine>& lines);
QString missingCodeMessage(const RequestLine& line);
// The lines a save requests: each line with a code of the section ("PA") and, for a payment that is no
// official receipt, each doctor's fee ("MD"); lines of other departments write nothing.
QList<int> requestedLines(const QList<RequestLine>& lines, bool officialReceipt);

// A paid line of the payment as the hospital holds it.
struct PaidLine {
    QString hospNum;
    QVariant quantity; // null for a doctor's fee
    double amount = 0;
    bool requested = false;
};
// Why a request line cannot be requested from the payment's paid lines of its item (none: the first line
// that can be), and the message that says it: no such paid item, paid by another patient, not as it was
// paid (quantity and amount, to the cent), already requested.
struct Claim {
    std::optional<int> line; // index into the paid lines
    QString refusal;
};
Claim claimPaidLine(const RequestLine& line, const QList<PaidLine>& paid, const QString& reference,
                    const QString& hospNum);

// The option of the civil-status code "0" to "5" (-1: none), and of the sex ("M" male, 0; anything else 1).
int civilOption(const QString& code);
int sexOption(const QString& sex);

// What a save writes: the patient's numbers and doctor, the payment (its reference as the box shows it), the
// lines and the user.
struct SaveInput {
    QString txtHospNo, txtOPDNo, txtDoctorID, txtOrNo;
    QList<RequestLine> lines;
    QString user;
    // Entry i: the cashier's paid line (AssessID) lines[i] was filled from (an official receipt's).
    QList<qint64> paidLines = {};
};
// The fourteen values of a request row.
QVariantList requestValues(const SaveInput& in, const RequestLine& line, const QString& requestNumber,
                           const QString& slip);

} // namespace cashrequest
