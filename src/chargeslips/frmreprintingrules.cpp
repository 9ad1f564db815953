/*
 * Builds the values and texts a charge-slip reprint writes and prints, from plain strings and the
 * current row of a slip's lines; nothing here touches the database or the window.
 */
#include "chargeslips/frmreprintingrules.h"

namespace reprinting {

QString companyText(const QString& accountNumber, const QString& company) {
    // Account 1001 with an empty company gives "1001 - SELF-PAY".
    return accountNumber + QStringLiteral(" - ") + (company.isEmpty() ? QStringLiteral("SELF-PAY") : company);
}

QVariantList slipLine(const db::Recordset& lines) {
    return {lines.text(QStringLiteral("code")), lines.text(QStringLiteral("Examination")) + u' ',
            lines.value(QStringLiteral("Quantity")), lines.value(QStringLiteral("Amount")),
            lines.text(QStringLiteral("Remarks"))};
}

QVariantList reportValues(const QString& company, const QString& address, const QString& userName,
                          const QString& slip, const QString& idNum, const QString& job) {
    return {company, address, userName, slip, idNum, QStringLiteral("PA"), QStringLiteral("REPRINT COPY"), job};
}

QString userUpdateText(const QString& slip) {
    // The slip is trimmed, so " C1250PA " logs as "REPRINT CHARGESLIP C1250PA".
    return QStringLiteral("REPRINT CHARGESLIP ") + slip.trimmed();
}

} // namespace reprinting
