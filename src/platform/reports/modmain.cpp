/*
 * Opens report files into the shared CurrentReport slot and shows or prints it. open builds the
 * report through openedUnfilled, fills it, and only then stores it in the slot. SetTableLocation
 * and ShowReport need a report already opened and throw ReportError without one. Direct printing
 * takes the report out of the slot.
 */
#include "platform/reports/modmain.h"

#include "platform/db/connection.h"
#include "platform/reports/firstuse.h"
#include "platform/reports/frmreportviewer.h"
#include "platform/reports/jobprogress.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QPrinter>

namespace reports {

std::shared_ptr<Report> openedUnfilled(const QString& path, const QString& database, const QVariantList& params,
                                       bool relocate) {
    const QString file = resolvePath(path);
    auto report = std::make_shared<Report>(loadDefinition(file), file);
    const Context& ctx = context();
    report->setHeadingTexts(ctx.company, ctx.address1);
    report->setConnection(ctx.connection);
    // userName is a callable that may be empty, so it is tested before it is called.
    if (ctx.userName)
        report->setUserName(ctx.userName());
    for (ReportTable& table : report->tables()) {
        // Only tables marked relocatable are moved, but every table is logged on to database.
        if (relocate && table.relocatable)
            Report::relocate(table, database);
        report->logOn(table, database);
    }
    // Values and fields are paired by position up to the shorter list: three values for two fields
    // set fields 0 and 1 and drop the third.
    const int n = qMin(int(params.size()), report->parameterCount());
    for (int i = 0; i < n; ++i)
        report->setParameterValue(i, params.at(i));
    return report;
}

} // namespace reports

namespace modMain {

namespace {

void open(const QString& path, const QString& database, const QVariantList& params, bool relocate) {
    auto& current = reports::CurrentReport();
    // Clearing first means a throw from openedUnfilled or fill leaves no report open rather than
    // the previous one.
    current.reset();
    std::shared_ptr<reports::Report> report = reports::openedUnfilled(path, database, params, relocate);
    const reports::Context& ctx = reports::context();
    // A long report says at once that it is reading, keeps the windows painting and can be stopped.
    if (ctx.connection) {
        reports::QueryProgress reading(nullptr, QStringLiteral("Reading the data of the report..."));
        ctx.connection->setWaiting(reading.waiting());
        // The guard clears the waiting hook even when fill throws, so the connection keeps nothing
        // from the progress window after it is destroyed.
        const auto stopWaiting = qScopeGuard([&ctx] { ctx.connection->setWaiting({}); });
        report->fill();
    } else {
        report->fill();
    }
    // The slot only receives a report whose fill returned.
    current = std::move(report);
}

} // namespace

void OpenReport(const QString& Path, const QString& Database, const QVariantList& Params) {
    open(Path, Database, Params, false);
}

void OpenReportAtDatabase(const QString& Path, const QString& Database, const QVariantList& Params) {
    open(Path, Database, Params, true);
}

void SetTableLocation(reports::ReportTable& Table, const QString& Database) {
    reports::Report::relocate(Table, Database);
    auto& current = reports::CurrentReport();
    if (!current)
        throw reports::ReportError(QStringLiteral("No report is open to log the table \"%1\" on.").arg(Table.name));
    current->logOn(Table, Database);
}

void ShowReport(bool ShowGroupTree, const QString& Caption, bool DirectPrint) {
    auto& current = reports::CurrentReport();
    if (!current)
        throw reports::ReportError(QStringLiteral("No report is open to show."));
    reports::prepareFirstUse();
    if (DirectPrint) {
        // Taking the report out of the slot means a later ShowReport throws until another report
        // is opened.
        std::shared_ptr<reports::Report> report = std::move(current);
        current.reset();
        reports::JobProgress counting(nullptr, QStringLiteral("Counting the pages of the report..."),
                                      reports::JobProgress::kRows);
        const reports::PagedReport pages(*report, counting.callback());
        // Cancelling the count returns without printing, and the report is already gone from the
        // slot.
        if (pages.cancelled())
            return;
        QPrinter printer(QPrinter::HighResolution);
        reports::setUpPrinter(printer, pages);
        // Printing happens only when choosePrinter returns true; otherwise the function returns
        // having printed nothing.
        if (reports::choosePrinter(printer, false)) {
            reports::JobProgress printing(nullptr, QStringLiteral("Printing the report..."),
                                          reports::JobProgress::kPages);
            reports::printPages(pages, printer, printing.callback());
        }
        return;
    }
    frmReportViewer viewer;
    viewer.setShowGroupTree(ShowGroupTree);
    viewer.setCaption(Caption);
    viewer.setDirectPrint(false);
    // A counting the user cancelled shows nothing.
    if (viewer.wasCancelled()) {
        viewer.reject();
        return;
    }
    viewer.display(1);
    viewer.exec();
}

bool FileExists(const QString& Path) {
    // isFile is false for a directory of that name as well as for a missing path.
    return QFileInfo(reports::resolvePath(Path)).isFile();
}

} // namespace modMain
