#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmExport;
}

// The monthly report's period prompt: both days start at today; "&Ok" refuses a period that ends after
// today or starts after its end, and otherwise closes and shows the monthly report for the period, after
// offering it for export. Esc and "&Cancel" close it without a report.
class frmExport : public QDialog {
    Q_OBJECT
public:
    frmExport();
    ~frmExport() override;

    void cmdOK_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();

    std::unique_ptr<Ui::frmExport> ui;
};
