/*
 * Exports a report's rows to an .xlsx workbook in one of two ways. exportWithDialog proposes a
 * file named after the report and lets the user pick another; offerExport asks first and then
 * writes to a time-stamped file in the documents folder. Both go through confirmReplace and then
 * write, and each stops quietly at the first refusal. write turns any exception from exportXlsx
 * into a message box and a false answer, so neither caller ever sees an exception from the export.
 */
#include "platform/reports/exporting.h"

#include "platform/compat/vbdates.h"
#include "platform/forms/clock.h"
#include "platform/forms/msgbox.h"
#include "platform/reports/report.h"
#include "platform/reports/xlsxexport.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace reports {

namespace {

const QString kExportTitle = QStringLiteral("Export Report to Microsoft Excel Document");

// A file that is not there answers true without asking; an existing one answers true only on Yes.
bool confirmReplace(const QString& path) {
    if (!QFileInfo::exists(path))
        return true;
    return forms::msgBox(QStringLiteral("The file %1 already exists.\nDo you want to replace it?")
                             .arg(QDir::toNativeSeparators(path)),
                         forms::Buttons::YesNo, forms::Icon::Exclamation, kExportTitle) == forms::Answer::Yes;
}

// Writes the workbook; a failure is shown and answers false.
bool write(Report& report, const QString& path) {
    // A ReportError's own message is shown as it stands; any other std::exception's text is shown
    // after a lead-in sentence.
    try {
        exportXlsx(report, path);
    } catch (const ReportError& e) {
        forms::msgBox(e.message(), forms::Buttons::Ok, forms::Icon::Critical, kExportTitle);
        return false;
    } catch (const std::exception& e) {
        forms::msgBox(QStringLiteral("The report could not be exported: %1").arg(QString::fromUtf8(e.what())),
                      forms::Buttons::Ok, forms::Icon::Critical, kExportTitle);
        return false;
    }
    return true;
}

QString documentsFolder() {
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt answers an empty string when it knows no documents location; the home folder is then used
    // instead.
    return docs.isEmpty() ? QDir::homePath() : docs;
}

} // namespace

bool exportWithDialog(Report& report, const QString& proposedFolder) {
    const QString base = QFileInfo(report.path()).completeBaseName();
    const QString folder = proposedFolder.isEmpty() ? documentsFolder() : proposedFolder;
    // completeBaseName keeps all but the last suffix: "ChargeSlipNew.rpt" proposes
    // "ChargeSlipNew.xlsx", and a report without a path proposes "Report.xlsx".
    const QString proposed = QDir(folder).filePath((base.isEmpty() ? QStringLiteral("Report") : base) + ".xlsx");
    const auto chosen = forms::saveFileName(kExportTitle, proposed, QStringLiteral("Microsoft Excel (*.xlsx)"));
    if (!chosen)
        return false;
    QString path = *chosen;
    // The check ignores case, so "Data.XLSX" is kept and "Data" becomes "Data.xlsx".
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    if (!confirmReplace(path))
        return false;
    if (!write(report, path))
        return false;
    forms::msgBox(QStringLiteral("Export successful"), forms::Buttons::Ok, forms::Icon::Information, kExportTitle);
    return true;
}

QString launcherExportPath(const QString& reportPath) {
    // Backslashes become slashes first, so a windows-style "\Reports\ChargeSlipNew.rpt" gives the
    // base "ChargeSlipNew" here too, and the file becomes "ChargeSlipNew.<stamp>.xlsx".
    const QString base = QFileInfo(QString(reportPath).replace(u'\\', u'/')).completeBaseName();
    const QString stamp = compat::formatDate(Clock::now(), QStringLiteral("yyyy.MM.dd.hh.mm.ss"));
    return QDir(documentsFolder()).filePath(base + u'.' + stamp + QStringLiteral(".xlsx"));
}

bool offerExport(Report& report, const QString& reportPath) {
    if (forms::msgBox(QStringLiteral("Do you wish to export the report?"), forms::Buttons::YesNo, forms::Icon::None,
                      QStringLiteral("Export Report to Disk")) != forms::Answer::Yes)
        return false;
    const QString path = launcherExportPath(reportPath);
    // The folder is made if it is missing; the result is not checked, so a folder that cannot be
    // made shows up as a failure of write.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Declining the replacement skips the write altogether.
    if (!confirmReplace(path) || !write(report, path))
        return false;
    forms::msgBox(QStringLiteral("Report was successfully exported to ") + QDir::toNativeSeparators(path),
                  forms::Buttons::Ok, forms::Icon::Information, QStringLiteral("Information"));
    return true;
}

} // namespace reports
