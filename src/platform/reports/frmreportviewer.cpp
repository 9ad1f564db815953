/*
 * Shows CurrentReport in a maximized dialog, prints it and exports it. The first setCaption runs
 * Form_Load, which takes its own share of CurrentReport, hands it to the preview control, which
 * counts the pages, and prints at once when direct printing is set. Because Form_Load reads the
 * group-tree and direct-print flags, these must be set before the caption. The Print button asks
 * for a printer, refuses paper too small to read, and closes the viewer only after a finished
 * print. Each end that passes through done clears CurrentReport, provided it still holds this
 * viewer's report.
 */
#include "platform/reports/frmreportviewer.h"

#include "platform/forms/msgbox.h"
#include "platform/reports/context.h"
#include "platform/reports/exporting.h"
#include "platform/reports/jobprogress.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "ui_frmreportviewer.h"

#include <QPageLayout>
#include <QPrinter>

frmReportViewer::frmReportViewer(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::frmReportViewer>()) {
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setWindowState(Qt::WindowMaximized);
    // The More panel, holding the Excel button, stays hidden until cmdMore toggles it.
    ui->pctMore->setVisible(false);
    connect(ui->cmdPrint, &QPushButton::clicked, this, &frmReportViewer::cmdPrint_Click);
    connect(ui->cmdMore, &QPushButton::clicked, this, &frmReportViewer::cmdMore_Click);
    connect(ui->imgExcel, &QToolButton::clicked, this, &frmReportViewer::imgExcel_Click);
}

frmReportViewer::~frmReportViewer() = default;

reports::ReportPreview* frmReportViewer::viewer() const {
    return ui->CRViewer1;
}

void frmReportViewer::setCaption(const QString& caption) {
    setWindowTitle(caption);
    // Only the first caption loads; later ones only change the title.
    if (!m_loaded)
        Form_Load();
}

void frmReportViewer::display(int page) {
    // The preview counts pages from 0, so display(1) shows preview page 0.
    ui->CRViewer1->setCurrentPage(page - 1);
}

void frmReportViewer::Form_Load() {
    m_loaded = true;
    m_report = reports::CurrentReport();
    // A false answer means the user cancelled the counting of the pages: wasCancelled then says
    // so, and direct printing is skipped.
    m_cancelled = !ui->CRViewer1->setReportSource(m_report);
    display(1);
    ui->CRViewer1->setGroupTreeVisible(m_showGroupTree);
    // The keyboard starts on the page, never on Print: the page keys turn the pages, and a Space pressed at
    // once prints nothing.
    ui->CRViewer1->setFocus(Qt::OtherFocusReason);
    // Direct printing uses the default printer without a dialog or the paper check, and leaves the
    // viewer open.
    if (m_directPrint && m_report && !m_cancelled) {
        QPrinter printer(QPrinter::HighResolution);
        // The printer is set up from the report's pages first, so the dialog opens on what the
        // report is laid out for.
        reports::setUpPrinter(printer, *ui->CRViewer1->pages());
        if (reports::choosePrinter(printer, false))
            print(printer);
    }
}

bool frmReportViewer::print(QPrinter& printer) {
    // The bar appears only for a job of at least kPages pages.
    reports::JobProgress progress(this, tr("Printing the report..."), reports::JobProgress::kPages);
    return reports::printPages(*ui->CRViewer1->pages(), printer, progress.callback(), ui->CRViewer1->currentPage());
}

void frmReportViewer::cmdPrint_Click() {
    const reports::PagedReport* pages = ui->CRViewer1->pages();
    // Without a report or pages the button does nothing.
    if (!m_report || !pages)
        return;
    QPrinter printer(QPrinter::HighResolution);
    reports::setUpPrinter(printer, *pages);
    // A cancelled print dialog leaves the viewer open: nothing was printed.
    if (!reports::choosePrinter(printer, true, pages->pageCount()))
        return;
    // A paper the report would be too small to read on is refused before anything is printed; the viewer
    // stays open for another choice.
    const double scale = reports::paperScale(printer, pages->setup());
    // The message gives the scale in whole percent: a scale of 0.705 prints as 71%.
    if (scale < reports::kSmallestPaperScale) {
        forms::msgBox(tr("This report is laid out on %1 paper. On %2 paper it would print at %3% of its size, "
                         "too small to be read. Please choose %1 paper or a larger one.")
                          .arg(reports::pageLayout(pages->setup()).pageSize().name(),
                               printer.pageLayout().pageSize().name())
                          .arg(qRound(scale * 100)),
                      forms::Buttons::Ok, forms::Icon::Exclamation, windowTitle());
        return;
    }
    try {
        // A cancelled printing leaves the viewer open, as a cancelled dialog does.
        if (!print(printer))
            return;
    } catch (const reports::ReportError& e) {
        // A report error while printing is shown, and the viewer stays open.
        forms::msgBox(e.message(), forms::Buttons::Ok, forms::Icon::Critical, windowTitle());
        return;
    }
    // Closing after a finished print also releases CurrentReport through done.
    close();
}

void frmReportViewer::cmdMore_Click() {
    ui->pctMore->setVisible(!ui->pctMore->isVisible());
}

void frmReportViewer::imgExcel_Click() {
    if (m_report)
        reports::exportWithDialog(*m_report);
}

void frmReportViewer::done(int result) {
    // Releasing before the base class ends the dialog clears CurrentReport on accept and reject
    // alike.
    release();
    QDialog::done(result);
}

void frmReportViewer::release() {
    auto& current = reports::CurrentReport();
    // A report opened since then, and now held by CurrentReport, is left alone.
    if (current && current == m_report)
        current.reset();
}
