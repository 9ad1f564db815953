#pragma once

#include "suite/radiopatient.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmLedger;
}

// "Patient's Ledger", the earlier form of the patient ledger: a patient picked from the radiology-style
// patient list, the ledger the database prepares for that admission and user, shown in a report window of
// its own (KLVLedger.rpt) that stays open after this window closes. No menu opens it.
class frmLedger : public QDialog {
    Q_OBJECT
public:
    static frmLedger& instance();
    ~frmLedger() override;

    void cmdView_Click();
    void PrintLedger();
    // Enter in the admission-number box.
    void searchPatient();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    frmLedger();

    std::unique_ptr<Ui::frmLedger> ui;
    // The ledger header of the patient last found, and whether that was an in-patient.
    suite::RadioPatientRecord m_patient;
    bool m_inPatient = true;
};
