#pragma once

#include "common/openers.h"
#include "patients/patientlist.h"

#include <memory>

namespace Ui {
class frmListCashInPatient;
}

// "List of Patients": the in-patients under cash basis whose assessment was paid at the cashier and not yet
// requested. The chosen one's admission opens the in-patient request window in cash-basis mode with the
// receipt and amount paid, and this list closes when the request window has closed. Opened without blocking
// by the in-patient list's In-Patient Cash button; with nothing to list it says so and the user is back in
// the in-patient list.
class frmListCashInPatient : public PatientListWindow {
    Q_OBJECT
public:
    static frmListCashInPatient& instance();
    ~frmListCashInPatient() override;

    // Members set by the opener: the receipt number and the amount paid, handed on to the request window.
    // The opener has none to give (both empty): the chosen row's own receipt and amount go instead.
    void setPatOrNum(const QString& v) { m_patOrNum = v; }
    void setPatAmount(double v) { m_patAmount = v; }
    QString ChosenIdNum() const { return m_chosenIdNum; }

    // Loads the list and shows the window (modal or not); an empty list shows nothing.
    void open(openers::Showing showing);

    void cmdChoose_Click();
    void cmdCancel_Click();

protected:
    void gridChosen() override;

private:
    frmListCashInPatient();
    // True when there is something to list.
    bool Form_Load();

    std::unique_ptr<Ui::frmListCashInPatient> ui;
    QString m_patOrNum;
    double m_patAmount = 0.0;
    QString m_chosenIdNum;
};
