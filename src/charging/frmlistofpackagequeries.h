#pragma once

#include "platform/db/query.h"

// The package list's statements: the section's package requests and the printed mark of one request.
namespace frmlistofpackagequeries {

inline const QString kPackageList = QStringLiteral("Clinical_Area..sp_Get_Package_List");

// The printed mark that takes a request out of the main window's pending-package count.
inline const db::Query markPrinted{
    QStringLiteral("package list: request printed"),
    QStringLiteral(
        "UPDATE STATION..tbNurseLogBook SET RequestPrintedBy = ?, RequestPrintDate = ? WHERE RequestNum = ?"),
    {QStringLiteral("1001"), QStringLiteral("2026-03-16 10:00:00"), QStringLiteral("88090")}};

inline db::Queries all() {
    return {markPrinted};
}

inline db::Queries procedures() {
    return {{QStringLiteral("package list: the section's requests"), kPackageList, {QStringLiteral("PA")}}};
}

} // namespace frmlistofpackagequeries
