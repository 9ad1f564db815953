#pragma once

#include "suite/radiopatient.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// The rules of the older patient ledger, without its window.
namespace olderledger {

// The report's parameter fields by name (upper case) and their values: the ledger header of the patient
// picked (ROOM is "OP" for an out-patient), the hospital's name and address, TIN, TITLE and USERID.
QList<QPair<QString, QString>> parameterValues(const suite::RadioPatientRecord& patient, bool inPatient,
                                               const QString& hospital, const QString& address,
                                               const QString& userId);

// The patient code of a key typed in its list: "Inpatient" for I, "Outpatient" for O (either case),
// nothing for any other key.
QString patientCodeOfKey(QChar key);

} // namespace olderledger
