#pragma once

#include <QDialog>
#include <memory>

class QAction;
class QKeyEvent;
class QLabel;

namespace Ui {
class frmListOfPackage;
}

namespace suite {
class RecordsetModel;
}

// "Package Charges": the section's package requests from the nursing stations. A chosen request shows its
// details; Print prints its package charge slip and marks the request printed, which takes it out of the
// main window's pending-package count. The main window's "Package Request" button shows it modally.
class frmListOfPackage : public QDialog {
    Q_OBJECT
public:
    static frmListOfPackage& instance();
    ~frmListOfPackage() override;

    int exec() override;

    // The detail label of an index 0 to 6.
    QLabel* lblDetails(int index) const;
    suite::RecordsetModel* model() const { return m_model; }

    void Form_Load();
    void LoadPackageList();
    void RefreshPackageList();
    void grdRequest_Click();
    // By the button's key, upper-cased: REFRESH, PRINT (then the window closes) and EXIT.
    void Toolbar1_ButtonClick(QAction* button);
    // Prints the chosen request's slip; false when no request is chosen (nothing printed).
    bool PrintPackageChargeSlip();

protected:
    // Esc asks as Close asks.
    void keyPressEvent(QKeyEvent* event) override;

private:
    frmListOfPackage();
    void resetDetails();
    void setColumnWidths();
    QString cell(int column) const;

    std::unique_ptr<Ui::frmListOfPackage> ui;
    suite::RecordsetModel* m_model = nullptr;
};
