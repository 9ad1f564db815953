#pragma once

#include "cashpatients/frmoutpatientrules.h"
#include "suite/codesearch.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// The rules of the cash link list and the cash patient listing, without their windows.
namespace cashpatient {

// The surname part of a payer's name as the listing searches for it (untrimmed): the text before the first
// comma, else before the first blank, else the whole name.
QString surnamePart(const QString& payerName);

// The request window's patient from a walk-in row of the listing (its twelve cells in order: hospital
// number, visit number, last, first, middle name, house and street, barangay, town, birth date, age,
// civil-status code, sex), with the birth date as mm/dd/yyyy.
cashrequest::RequestPatient fromWalkInRow(const QStringList& cells);
// The request window's patient from the radiology-style list's pick: an out-patient's visit in "OPD", an
// in-patient in the admission's room with the attending doctor.
cashrequest::RequestPatient fromRadioPatient(const suite::RadioPatientRecord& p, bool inPatient);

// One paid exam as the request window's grid takes it (columns 1 to 7): the section's department, the
// code, the description, the price and amount as "0.00", the quantity unchanged, the classification.
QStringList paidExamRow(const QString& department, const QString& code, const QString& description,
                        const QVariant& price, const QVariant& quantity, const QVariant& amount,
                        const QString& classification);

} // namespace cashpatient
