#pragma once

#include <QString>

namespace reports {

class Report;

// Writes the report as a workbook that reads on its own: the report's heading as it prints (hospital,
// report name, period and the other parameters shown), a row of column captions (a column for each
// group that asks for one, then the detail's fields), one row per data row, and the report's closing
// totals under the columns they sum. Numbers and dates go in as values with the report's formats in the
// workbook's notation. The workbook is written beside the target and moved into place only when
// complete, so a failure never leaves a partial file under the chosen name. Throws ReportError when it
// fails.
void exportXlsx(Report& report, const QString& path);

// The spreadsheet library's file name as the dynamic loader knows it (its soname); it is loaded by the
// first export, not at start.
const char* xlsxLibraryName();

} // namespace reports
