#pragma once

#include <QDialog>

namespace reports {
class ReportPreview;
}

// The second viewer window, for the patient ledger: a viewer control over the whole window whose report
// the opening window sets.
class frmViewReport : public QDialog {
    Q_OBJECT
public:
    explicit frmViewReport(QWidget* parent = nullptr);
    reports::ReportPreview* CRViewer1() const { return m_viewer; }

private:
    reports::ReportPreview* m_viewer;
};
