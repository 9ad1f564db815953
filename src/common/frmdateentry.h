#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmDateEntry;
}

// The date-range prompt: leaves the chosen dates in ReportStartDate and ReportEndDate, or "CANCEL" in
// ReportStartDate when the user cancels (by the cancel button or Esc).
class frmDateEntry : public QDialog {
    Q_OBJECT
public:
    static frmDateEntry& instance();
    ~frmDateEntry() override;

    int exec() override;
    void cmdDate_Click(int index);

protected:
    void reject() override;

private:
    frmDateEntry();

    std::unique_ptr<Ui::frmDateEntry> ui;
};
