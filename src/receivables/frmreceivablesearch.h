#pragma once

#include "patients/patientlist.h"

#include <memory>

namespace Ui {
class frmReceivableSearch;
}

// The billed-patient search, the one way to the receivable request window: a billed patient found by a
// search text, a row chosen, and the late-charge gate on the patient master deciding whether the account
// still takes late charges. The window is built afresh at each opening and writes nothing to the click
// trail.
class frmReceivableSearch : public PatientListWindow {
    Q_OBJECT
public:
    static void showModal();
    ~frmReceivableSearch() override;

    void SearchBilledPatients();
    // Hands the number of the row to the request window when the gate lets it through.
    void OpenReceivableRequest(int row);
    // True when the account of the number no longer takes late charges, or is not on the master at all.
    static bool IsAccountClosed(const QString& idNum);

    // Handlers.
    void cmdSelect_Click();
    void cmdClose_Click();

protected:
    void searchBoxEnter() override { SearchBilledPatients(); }
    void searchBoxDown() override;
    void gridChosen() override { cmdSelect_Click(); }
    void showEvent(QShowEvent* event) override;

private:
    frmReceivableSearch();
    void Form_Load();
    void SetupPatientGrid();

    std::unique_ptr<Ui::frmReceivableSearch> ui;
};
