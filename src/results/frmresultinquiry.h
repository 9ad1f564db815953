#pragma once

#include "patients/patientlist.h"

#include <memory>

namespace Ui {
class frmResultInquiry;
}

// "List of Patients" of the result inquiry: finds a patient with saved results among the regular or the
// cash patients and opens the patient's list of saved results. Its controls are built afresh at each
// opening; the cash flag (which kind of patient the grid lists) belongs to the window for the whole run.
class frmResultInquiry : public PatientListWindow {
    Q_OBJECT
public:
    static void showModal();
    ~frmResultInquiry() override;

    // True after a successful cash-patient search, False after a successful regular one.
    static bool CashFlag();
    // Back to a fresh run (tests).
    static void resetMembers();

    void tlbbtnSearch_Click();
    void cmdCashPatient_Click();
    void cmdProcess_Click();
    void cmdClose_Click();

protected:
    void searchBoxEnter() override { tlbbtnSearch_Click(); }
    void gridChosen() override { cmdProcess_Click(); }
    // The Down arrow stays in the search box here.
    void searchBoxDown() override {}
    void showEvent(QShowEvent* event) override;

private:
    frmResultInquiry();
    void Form_Load();
    void searchPatients(bool cash);

    std::unique_ptr<Ui::frmResultInquiry> ui;
};
