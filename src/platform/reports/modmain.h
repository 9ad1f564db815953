#pragma once

#include "platform/reports/context.h"
#include "platform/reports/reportdefinition.h"

#include <QString>
#include <QVariantList>
#include <memory>

// The program's report routines. Every printing window calls them in this order: FileExists (optional),
// build the values, OpenReport or OpenReportAtDatabase, an optional export, ShowReport. The routines trap
// no error: a missing file, a failed log-on, a location without a "." or a value of the wrong type throws
// reports::ReportError (or db::DbError from the data set) to the calling window.
namespace modMain {

// Opens the report file at Path (the file itself is only read), makes it CurrentReport, prints Company and
// Address1 in its heading, logs every table on to Database and gives the parameter fields the values in
// order: surplus values are ignored, surplus fields keep no value. The data set is filled at once.
void OpenReport(const QString& Path, const QString& Database, const QVariantList& Params);

// The same, first pointing every table of the report at Database (X.dbo.T becomes Database.dbo.T); a
// master the report marks as living in its own database stays there.
void OpenReportAtDatabase(const QString& Path, const QString& Database, const QVariantList& Params);

// Points one table at Database and logs it on.
void SetTableLocation(reports::ReportTable& Table, const QString& Database);

// Shows CurrentReport in a new viewer titled Caption, modally, and returns when it is closed. With
// DirectPrint it prints at once on the default printer, without a viewer or dialog, and releases it.
void ShowReport(bool ShowGroupTree, const QString& Caption, bool DirectPrint);

// Whether the file exists (the case of the file's name does not matter).
bool FileExists(const QString& Path);

} // namespace modMain

namespace reports {

class Report;

// The report as OpenReport (or, relocated, OpenReportAtDatabase) opens it, before its data set is filled: its
// definition read from the file, its heading, its tables logged on to Database and its parameters given.
std::shared_ptr<Report> openedUnfilled(const QString& path, const QString& database, const QVariantList& params,
                                       bool relocate);

} // namespace reports
