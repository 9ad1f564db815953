#pragma once

#include <QDialog>
#include <memory>

namespace reports {
class ReportPreview;
}
namespace Ui {
class frmViewReport;
}

// The second viewer window, for the patient ledger: a viewer control over the whole window whose report
// the opening window sets.
class frmViewReport : public QDialog {
    Q_OBJECT
public:
    explicit frmViewReport(QWidget* parent = nullptr);
    ~frmViewReport() override;
    reports::ReportPreview* CRViewer1() const;

private:
    std::unique_ptr<Ui::frmViewReport> ui;
};
