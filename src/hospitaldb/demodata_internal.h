#pragma once

#include "platform/db/connection.h"

#include <QDateTime>
#include <QStringList>
#include <QVariantList>

// The parts of the demo data set (demodata_*.cpp), loaded in this order by loadDemoData.
namespace hospitaldb::demo {

// Inserts rows into a table, the values of each row in the order of `columns`.
void insertRows(db::Connection& c, const QString& table, const QStringList& columns, const QList<QVariantList>& rows);

// Master files: revenue codes, exams, other revenues, rooms, companies, doctors, mark-ups, holidays,
// towns, civil status, dosages, packages, medicines and supplies with stock, switches, interpretations,
// rights catalogue, counters.
void loadMasters(db::Connection& c, const QDate& today);

// Patients: the master file, admissions in every rate class, out-patient visits, walk-ins, histories.
void loadPatients(db::Connection& c, const QDateTime& now);

// The day's work: requests awaiting results, saved results, nurse requests pending, discharge notices,
// a package request, cash assessments, dialysis-fund rows.
void loadActivity(db::Connection& c, const QDateTime& now);

} // namespace hospitaldb::demo
