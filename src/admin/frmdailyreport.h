#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmDailyReport;
}

// The transaction report's options: the period, one exam or procedure or all, and the patients covered.
// It answers through the session's five report values (ReportStartDate … ReportPerExam), which the main
// window reads when it closes; it opens no report and writes nothing.
class frmDailyReport : public QDialog {
    Q_OBJECT
public:
    static void showModal();
    ~frmDailyReport() override;

    void Show_PulmoExam();
    void chkOption_Click();
    void cmdOptions_Click(int index);

protected:
    // Esc and the close box: the answer is a cancellation, so no report runs on an earlier answer.
    void reject() override;

private:
    frmDailyReport();
    void Form_Load();

    std::unique_ptr<Ui::frmDailyReport> ui;
};
