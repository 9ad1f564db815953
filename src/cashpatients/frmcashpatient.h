#pragma once

#include "patients/patientlist.h"

#include <memory>

namespace Ui {
class frmCashPatient;
}

// "Cash Patient Listing": finds the patient of a cash link among the walk-ins (listed here), the
// out-patients or the in-patients (the radiology-style patient list), fills the older cash request window
// with the patient and the payment's paid exams, closes itself and shows the request window. It writes
// nothing to the database but its click trail.
class frmCashPatient : public PatientListWindow {
    Q_OBJECT
public:
    static frmCashPatient& instance();
    ~frmCashPatient() override;

    // The chosen cash link: the payment reference, the payer's name (surname first), the item, its
    // description and the amount.
    struct CashLink {
        QString reference;
        QString payer;
        QString itemId;
        QString description;
        QString amount;
    };
    // Loads the listing for the link (the payer's name first, then the four hidden boxes) and shows it
    // modally.
    void open(const CashLink& link);
    void setPatientName(const QString& v) { m_patientName = v; }

    void cmdSearch_Click();
    void cboSearchBy_Click();
    void cmdAddNew_Click();
    void cmdDisplay_Click();
    void cmdClose_Click();

protected:
    void searchBoxEnter() override;
    void gridChosen() override;
    void done(int r) override;

private:
    frmCashPatient();
    void Form_Load();
    void DisplayRadioPatient(bool inPatient);
    // The paid exams of the link's payment into the loaded request window.
    void fillPaidExams();
    void trail(const QString& text) const;

    std::unique_ptr<Ui::frmCashPatient> ui;
    QString m_patientName;
    bool m_loaded = false;
};
