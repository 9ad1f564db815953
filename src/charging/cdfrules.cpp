/*
 * Sorts billing lines into charges, deductions, fund payments and lines not counted, then totals
 * them into the fund figures. classifyBillLine is where the codes are read. computeCdf sums the
 * amounts by kind and derives the bill, the fund used, the balance and the net bill from those
 * sums.
 */
#include "charging/cdfrules.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace charging {

namespace {

// Every code is compared through this, so " cp " matches "CP".
QString clean(const QString& text) {
    return text.trimmed().toUpper();
}

bool isCdfItem(const QString& item) {
    return item == u"SS1" || item == u"SS2" || item == u"SS3" || item == u"SS4";
}

} // namespace

BillLineKind classifyBillLine(const BillLine& line) {
    static const QStringList deductions{QStringLiteral("Z1"), QStringLiteral("Z2"), QStringLiteral("Z3"),
                                        QStringLiteral("Z4"), QStringLiteral("Z5"), QStringLiteral("Z6"),
                                        QStringLiteral("Z7"), QStringLiteral("Z8"), QStringLiteral("PY"),
                                        QStringLiteral("CD"), QStringLiteral("PP"), QStringLiteral("QF")};
    static const QStringList charges{
        QStringLiteral("X1"), QStringLiteral("X2"), QStringLiteral("X3"), QStringLiteral("X4"), QStringLiteral("X5"),
        QStringLiteral("X6"), QStringLiteral("X7"), QStringLiteral("X8"), QStringLiteral("X9"), QStringLiteral("Y1"),
        QStringLiteral("Y2"), QStringLiteral("Y3"), QStringLiteral("Y4"), QStringLiteral("Y5"), QStringLiteral("Y6"),
        QStringLiteral("RA"), QStringLiteral("PH"), QStringLiteral("PC"), QStringLiteral("CS"), QStringLiteral("CC"),
        QStringLiteral("NS"), QStringLiteral("OR"), QStringLiteral("OS"), QStringLiteral("RM"), QStringLiteral("DI"),
        QStringLiteral("KS"), QStringLiteral("XR"), QStringLiteral("US"), QStringLiteral("CT"), QStringLiteral("NU"),
        QStringLiteral("LB"), QStringLiteral("PT"), QStringLiteral("NE"), QStringLiteral("EL"), QStringLiteral("HS"),
        QStringLiteral("PA"), QStringLiteral("PN"), QStringLiteral("MD")};
    const QString revenue = clean(line.RevenueID);
    const QString item = clean(line.ItemID);
    // The order of the tests decides the kind. CP comes first, then the deduction list, then SS,
    // then the charge list. An unlisted revenue code falls to its item, then DrCr, then LGRP.
    // Example: revenue "AB" with item "SS2" is a Deduction, with DrCr "p" a Charge, and with an
    // empty LGRP a Charge.
    if (revenue == u"CP")
        return BillLineKind::CdfPayment;
    if (deductions.contains(revenue))
        return BillLineKind::Deduction;
    // Under revenue SS only items SS1 to SS4 count, as deductions; any other SS line stays out of
    // every sum.
    if (revenue == u"SS")
        return isCdfItem(item) ? BillLineKind::Deduction : BillLineKind::NotCounted;
    if (charges.contains(revenue))
        return BillLineKind::Charge;
    if (isCdfItem(item))
        return BillLineKind::Deduction;
    if (clean(line.DrCr) == u"P")
        return BillLineKind::Charge;
    return clean(line.LGRP) == u"D" ? BillLineKind::Deduction : BillLineKind::Charge;
}

CdfFigures computeCdf(const QList<BillLine>& lines, std::optional<double> allotments, double usedOutside) {
    double charges = 0;
    double deductions = 0;
    double payments = 0;
    for (const BillLine& line : lines) {
        switch (classifyBillLine(line)) {
        // A fund payment adds to both payments and deductions, so it lowers HospBill as well as
        // feeding PaidCDF.
        case BillLineKind::CdfPayment:
            payments += line.Amount;
            deductions += line.Amount;
            break;
        case BillLineKind::Deduction:
            deductions += line.Amount;
            break;
        case BillLineKind::Charge:
            charges += line.Amount;
            break;
        case BillLineKind::NotCounted:
            break;
        }
    }
    CdfFigures f;
    // Deductions are taken by size. Charges 1000 with deductions -300 or +300 give HospBill 700.
    f.HospBill = charges - std::abs(deductions);
    f.HasCDF = allotments.has_value();
    // With no allotments TotalCDF is 0, so the balance is minus the size of the fund used.
    f.TotalCDF = allotments.value_or(0);
    // The use outside the bill widens the payments away from zero.
    f.PaidCDF = usedOutside > 0 ? (payments >= 0 ? payments + usedOutside : payments - usedOutside) : payments;
    // Billing writes the fund's payments as credits: what was used is their size, whichever sign they carry,
    // so what is left is never more than was allotted.
    f.CDFBalance = f.TotalCDF - std::abs(f.PaidCDF);
    // The payments are already off the bill; what is left of the fund comes off it, an overdrawn fund nothing.
    f.NetHospBill = f.HospBill - std::max(f.CDFBalance, 0.0);
    // Worked example: allotments 5000, payments -1200 and usedOutside 300 give PaidCDF -1500,
    // CDFBalance 3500 and, with HospBill 700, a NetHospBill of -2800.
    return f;
}

} // namespace charging
