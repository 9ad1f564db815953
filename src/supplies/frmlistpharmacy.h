#pragma once

#include "patients/patientlist.h"

#include <memory>

namespace Ui {
class frmListPharmacy;
}

// The older pharmacy patient list: search the in-patients, pick one whose account is open and not under
// cash basis, and Process opens the older pharmacy send window for the admission. Modal.
class frmListPharmacy : public PatientListWindow {
    Q_OBJECT
public:
    static frmListPharmacy& instance();
    ~frmListPharmacy() override;

    // Loads the window and shows it modally.
    int exec() override;

    void tlbbtnSearch_Click();
    void cmdProcess_Click();

protected:
    void done(int result) override;
    void searchBoxEnter() override;
    void gridChosen() override;
    void showEvent(QShowEvent* event) override;

private:
    frmListPharmacy();
    void Form_Load();
    void focusSearch();
    QString cell(int row, int column) const;

    std::unique_ptr<Ui::frmListPharmacy> ui;
    bool m_loaded = false;
};
