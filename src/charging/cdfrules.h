#pragma once

#include <QList>
#include <QString>
#include <optional>

// The dialysis fund (CDF) balance of a patient visit from billing's lines, the fund's allotments and the
// fund used outside the bill.
namespace charging {

// One line of billing's bill, as the balance reads it.
struct BillLine {
    QString RevenueID;
    double Amount = 0;
    QString ItemID;
    QString DrCr;
    QString LGRP;
};

enum class BillLineKind { Charge, Deduction, CdfPayment, NotCounted };

// How a line counts, by its revenue code (and, for codes billing does not list, its item, debit or credit
// and ledger group), each compared trimmed and in capitals.
BillLineKind classifyBillLine(const BillLine& line);

struct CdfFigures {
    double HospBill = 0;    // charges less deductions (taken without their sign)
    double TotalCDF = 0;    // the allotments
    double PaidCDF = 0;     // the fund used: the CDF payments of the bill, widened by the use outside it
    double CDFBalance = 0;  // TotalCDF less the size of PaidCDF
    double NetHospBill = 0; // HospBill less the balance (none when the fund is overdrawn)
    bool HasCDF = false;    // the patient has allotments
    // Whether the request windows offer the viewer: allotments and a balance that is not zero.
    bool worthShowing() const { return HasCDF && CDFBalance != 0; }
};

// The figures of the lines; `allotments` is the sum of the allotment rows (no value when there are
// none), `usedOutside` the fund billing records as used outside the bill.
CdfFigures computeCdf(const QList<BillLine>& lines, std::optional<double> allotments, double usedOutside);

} // namespace charging
