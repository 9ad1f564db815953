#pragma once

#include <QDialog>

class QDateEdit;
class QPushButton;

// The date-range prompt: leaves the chosen dates in ReportStartDate and ReportEndDate, or "CANCEL" in
// ReportStartDate when the user cancels (by the cancel button or Esc).
class frmDateEntry : public QDialog {
    Q_OBJECT
public:
    static frmDateEntry& instance();

    int exec() override;
    void cmdDate_Click(int index);

protected:
    void reject() override;

private:
    frmDateEntry();

    QDateEdit* m_dtStart = nullptr;
    QDateEdit* m_dtEnd = nullptr;
};
