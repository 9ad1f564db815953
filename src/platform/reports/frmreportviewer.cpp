#include "platform/reports/frmreportviewer.h"

#include "platform/forms/msgbox.h"
#include "platform/reports/context.h"
#include "platform/reports/exporting.h"
#include "platform/reports/jobprogress.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "ui_frmreportviewer.h"

#include <QPrinter>

frmReportViewer::frmReportViewer(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::frmReportViewer>()) {
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setWindowState(Qt::WindowMaximized);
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
    if (!m_loaded)
        Form_Load();
}

void frmReportViewer::display(int page) {
    ui->CRViewer1->setCurrentPage(page - 1);
}

void frmReportViewer::Form_Load() {
    m_loaded = true;
    m_report = reports::CurrentReport();
    m_cancelled = !ui->CRViewer1->setReportSource(m_report);
    display(1);
    ui->CRViewer1->setGroupTreeVisible(m_showGroupTree);
    // The keyboard starts on the page, never on Print: the page keys turn the pages, and a Space pressed at
    // once prints nothing.
    ui->CRViewer1->setFocus(Qt::OtherFocusReason);
    if (m_directPrint && m_report && !m_cancelled) {
        QPrinter printer(QPrinter::HighResolution);
        if (reports::choosePrinter(printer, false))
            print(printer);
    }
}

bool frmReportViewer::print(QPrinter& printer) {
    reports::JobProgress progress(this, tr("Printing the report..."), reports::JobProgress::kPages);
    return reports::printPages(*ui->CRViewer1->pages(), printer, progress.callback());
}

void frmReportViewer::cmdPrint_Click() {
    if (!m_report || !ui->CRViewer1->pages())
        return;
    QPrinter printer(QPrinter::HighResolution);
    // A cancelled print dialog leaves the viewer open: nothing was printed.
    if (!reports::choosePrinter(printer, true))
        return;
    try {
        // A cancelled printing leaves the viewer open, as a cancelled dialog does.
        if (!print(printer))
            return;
    } catch (const reports::ReportError& e) {
        forms::msgBox(e.message(), forms::Buttons::Ok, forms::Icon::Critical, windowTitle());
        return;
    }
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
    release();
    QDialog::done(result);
}

void frmReportViewer::release() {
    auto& current = reports::CurrentReport();
    if (current && current == m_report)
        current.reset();
}
