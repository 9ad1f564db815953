#pragma once

#include "charging/cdfrules.h"

#include <QString>

namespace modCDF {

// The dialysis fund figures of a visit (an admission number of digits reads billing's in-patient bill,
// any other number the consolidated one). Throws db::DbError when a statement fails.
charging::CdfFigures CdfFiguresOf(const QString& IdNum, const QString& HospNum);

// Puts the figures into the CDF viewer (frmCdfViewing) and answers whether the patient has a fund balance
// worth showing: allotments and a balance that is not zero.
bool ComputeCDFBalance(const QString& IdNum, const QString& HospNum);

} // namespace modCDF
