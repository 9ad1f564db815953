#include "platform/reports/frmviewreport.h"

#include "platform/reports/reportpreview.h"

#include <QVBoxLayout>

frmViewReport::frmViewReport(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmViewReport"));
    setWindowTitle(QStringLiteral("View Report"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setWindowState(Qt::WindowMaximized);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_viewer = new reports::ReportPreview(this);
    m_viewer->setObjectName(QStringLiteral("CRViewer1"));
    layout->addWidget(m_viewer);
}
