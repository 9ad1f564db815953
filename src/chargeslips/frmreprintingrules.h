#pragma once

#include "platform/db/recordset.h"

#include <QString>
#include <QVariantList>

// The rules of the charge-slip reprint, without its window.
namespace reprinting {

// The company label of an admission: the account number, " - " and the company ("SELF-PAY" for none).
QString companyText(const QString& accountNumber, const QString& company);

// The reprinted line's values from the current row of the slip's lines: code, examination (followed by a
// blank), quantity, amount, remarks.
QVariantList slipLine(const db::Recordset& lines);

// The report's values in order: hospital name and address, the user's name, the slip, the admission or
// visit number, the department, "REPRINT COPY" and the print job.
QVariantList reportValues(const QString& company, const QString& address, const QString& userName,
                          const QString& slip, const QString& idNum, const QString& job);

QString userUpdateText(const QString& slip);

} // namespace reprinting
