#pragma once

#include <QString>

namespace reports {

class Report;

// The viewer's spreadsheet export: asks for the file (a cancelled dialog cancels the export), asks before
// replacing an existing file, writes the workbook and says "Export successful" only once it is written;
// a failure says so. True when the file was written.
bool exportWithDialog(Report& report, const QString& proposedFolder = {});

// The launchers' export file: the documents folder, the report file's base name, the time stamp
// "yyyy.MM.dd.hh.mm.ss" and ".xlsx".
QString launcherExportPath(const QString& reportPath);

// The launchers' export offer for the open report: asks "Do you wish to export the report?"; on Yes
// writes the workbook to launcherExportPath (asking before replacing a file that is there) and reports
// where it went, or that it failed. True when the file was written.
bool offerExport(Report& report, const QString& reportPath);

} // namespace reports
