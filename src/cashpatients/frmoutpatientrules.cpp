#include "cashpatients/frmoutpatientrules.h"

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
    return {200, 1000, 1000, 3000, 1000, 1000, 1000, 0, 600};
}

QVector<bool> lockedColumns() {
    QVector<bool> locked(kColumns, false);
    for (int c : {0, int(Exam), int(Amount), int(Classification)})
        locked[c] = true;
    return locked;
}

bool isOfficialReceipt(const QString& orNo) {
    return orNo.startsWith(QStringLiteral("OR"), Qt::CaseSensitive);
}

bool hasEntries(const QList<RequestLine>& lines) {
    for (const RequestLine& line : lines) {
        if (!line.value(Exam).isEmpty())
            return true;
    }
    return false;
}

std::optional<int> zeroAmountLine(const QList<RequestLine>& lines) {
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].value(Code).trimmed().isEmpty() && compat::val(lines[i].value(Amount)) == 0)
            return i;
    }
    return std::nullopt;
}

QString quantityMessage(const RequestLine& line) {
    return QStringLiteral("Please indicate the quantity for the exam '") + line.value(Exam).trimmed() +
           QStringLiteral("'.");
}

int civilOption(const QString& code) {
    static const QStringList codes{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                   QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
    return int(codes.indexOf(code));
}

int sexOption(const QString& sex) {
    return sex == u"M" ? 0 : 1;
}

QVariantList requestValues(const SaveInput& in, const RequestLine& line, const QString& requestNumber,
                           const QString& slip) {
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
