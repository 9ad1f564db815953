/*
 * A maximized, resizable dialog holding only a viewer control; CRViewer1 hands that control to the
 * caller, which gives it its report.
 */
#include "platform/reports/frmviewreport.h"

#include "platform/reports/reportpreview.h"
#include "ui_frmviewreport.h"

frmViewReport::frmViewReport(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::frmViewReport>()) {
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setWindowState(Qt::WindowMaximized);
}

frmViewReport::~frmViewReport() = default;

reports::ReportPreview* frmViewReport::CRViewer1() const {
    return ui->CRViewer1;
}
