#pragma once

#include "patients/patientlist.h"

#include <memory>

namespace Ui {
class frmListCashComm;
}

// "List of Cash Patients": the payments made at the cashier that wait to be requested (the cash links). The
// chosen link goes to the cash patient listing, which finds the patient it belongs to and fills the older
// cash request window. Opened modally by the in-patient list's Cash Link button; it stays open, unchanged,
// behind the listing and the request window.
class frmListCashComm : public PatientListWindow {
    Q_OBJECT
public:
    static frmListCashComm& instance();
    ~frmListCashComm() override;

    // Loads the links and shows the list modally.
    void open();

    void cmdSearch_Click();
    void cmdChoose_Click();
    void cmdCancel_Click();

protected:
    // Enter in the name box narrows the links to the payers whose name begins with it.
    void searchBoxEnter() override;
    void gridChosen() override;

private:
    frmListCashComm();
    void FormatPatientGrid();

    std::unique_ptr<Ui::frmListCashComm> ui;
};
