/*
 * Reads a visit's bill lines, the hospital number's fund allotments and the fund used outside the
 * bill from the user connection, and hands them to charging::computeCdf. CdfFiguresOf does the
 * reading. ComputeCDFBalance copies the figures into the single CDF viewer and answers whether to
 * offer it.
 */
#include "charging/cdfbalance.h"

#include "charging/cdfqueries.h"
#include "charging/frmcdfviewing.h"
#include "common/connections.h"
#include "platform/compat/vbnumbers.h"

namespace modCDF {

charging::CdfFigures CdfFiguresOf(const QString& IdNum, const QString& HospNum) {
    db::Connection& c = common::userConnection();
    // compat::isNumeric decides the procedure. A numeric IdNum goes as the admission procedure's
    // first parameter and a visit number as the visit procedure's second; the other slot is an
    // empty string.
    const db::Recordset bill = compat::isNumeric(IdNum) ? c.call(cdfqueries::kAdmissionBill, {IdNum, QString()})
                                                        : c.call(cdfqueries::kVisitBill, {QString(), IdNum});
    QList<charging::BillLine> lines;
    for (const QVariantList& row : bill.rows()) {
        // Each cell is found by column name in every row; QList::value gives an empty QVariant for
        // an index outside the row.
        auto cell = [&](const char* name) { return row.value(bill.indexOf(QString::fromLatin1(name))); };
        lines.append({cell("RevenueID").toString(), cell("Amount").toDouble(), cell("ItemID").toString(),
                      cell("DrCr").toString(), cell("LGRP").toString()});
    }
    const db::Recordset allotments = c.open(cdfqueries::allotments.sql, {HospNum});
    std::optional<double> total;
    // COUNT(*) answers one row even with no match, so a count of 0 leaves `total` without a value
    // and HasCDF false.
    if (allotments.value(QStringLiteral("Allotments")).toLongLong() > 0)
        total = allotments.value(QStringLiteral("Amount")).toDouble();
    const db::Recordset used = c.call(cdfqueries::kUsedCdf, {HospNum});
    // No row from the used-fund procedure counts as nothing used outside the bill.
    const double usedOutside = used.eof() ? 0.0 : used.value(QStringLiteral("Amount")).toDouble();
    return charging::computeCdf(lines, total, usedOutside);
}

bool ComputeCDFBalance(const QString& IdNum, const QString& HospNum) {
    const charging::CdfFigures figures = CdfFiguresOf(IdNum, HospNum);
    frmCdfViewing& viewer = frmCdfViewing::instance();
    viewer.setHospBill(figures.HospBill);
    viewer.setTotalCDF(figures.TotalCDF);
    viewer.setPaidCDF(figures.PaidCDF);
    viewer.setCDFBalance(figures.CDFBalance);
    viewer.setNetHospBill(figures.NetHospBill);
    // The viewer is filled even when the answer is false.
    return figures.worthShowing();
}

} // namespace modCDF
