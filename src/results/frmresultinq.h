#pragma once

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class frmResultInq;
}

// "List of Results": one patient's saved results. "Select Exam" (or a double-click, or Enter) chooses a result and
// views it through the result window switch; "View Exams" views the result last chosen; "Next Patient"
// goes back to the patient search. Opened only by the result inquiry's Process.
class frmResultInq : public QDialog {
    Q_OBJECT
public:
    // What the opener sets, kept for the whole run. Requestnum is the window's own: the request number of
    // the result chosen in the list, emptied whenever the list of a patient loads.
    struct Members {
        QString PatHospNum;
        QString CashPatient; // "Y" a cash patient, "N" a regular one
        QString Requestnum;
    };
    static Members& members();

    // Builds the window and loads the patient's saved results; shows it modally unless there are none.
    static void showModal();
    ~frmResultInq() override;

    void cmdProcess_Click();
    void tlbView_Click();
    void tlbNextPatient_Click();
    void cmdExit_Click();

private:
    frmResultInq();
    // False when the patient has no saved results: the window closes at once without showing.
    bool Form_Load();

    std::unique_ptr<Ui::frmResultInq> ui;
};
