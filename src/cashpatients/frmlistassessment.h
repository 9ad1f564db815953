#pragma once

#include "patients/patientlist.h"

#include <memory>

namespace Ui {
class frmListAssessment;
}

// "List of Assessment Entries": the cash assessments of a name (or number) and a date range, whether each is
// paid, the revocation of one that is neither paid nor revoked, and the reprint of an assessment's slip
// marked "REPRINT COPY". Opened modally by the main window (right 18); its dates start at the server's day
// and its list empty at each opening.
class frmListAssessment : public PatientListWindow {
    Q_OBJECT
public:
    static frmListAssessment& instance();
    ~frmListAssessment() override;

    // Loads the window afresh and shows it modally.
    void open();

    void SearchAssessments();
    void cmdRevoke_Click();
    void cmdPrint_Click();
    void mfgrdPatient_DblClick();
    void cmdCancel_Click();

protected:
    void searchBoxEnter() override;
    bool gridKey(QKeyEvent* key) override;
    void gridChosen() override;

private:
    frmListAssessment();
    void Form_Load();

    std::unique_ptr<Ui::frmListAssessment> ui;
};
