#pragma once

#include <QString>

namespace reports {

class Report;

// Writes the report's detail as a workbook: a heading row of the detail's column captions, then one row
// per data row with the values the report prints (numbers stay numbers). The workbook is written beside
// the target and moved into place only when complete, so a failure never leaves a partial file under
// the chosen name. Throws ReportError when it fails.
void exportXlsx(Report& report, const QString& path);

} // namespace reports
