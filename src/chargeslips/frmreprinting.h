#pragma once

#include "patients/patientlist.h"

#include <memory>

namespace Ui {
class frmRePrinting;
}

// "Re-Printing of ChargeSlip": finds an admission (or, through the out-patient display list, a visit),
// lists its charge slips and prints the chosen one again as a "REPRINT COPY". The slip's lines go into the
// charge-slip print table under a print job of their own, so a reprint never meets another workstation's
// print. Built afresh at each opening: the patient type, once chosen, holds until the window closes.
class frmRePrinting : public PatientListWindow {
    Q_OBJECT
public:
    static void showModal();
    ~frmRePrinting() override;

    void LoadPatientChargeSlips(const QString& text);
    bool Search_RegisteredOPD();
    void cmdRePrint_Click();

protected:
    void searchBoxEnter() override;
    bool watch(QObject* watched, QEvent* event) override;

private:
    frmRePrinting();
    void Form_Load();
    void ResetRequestEntry();
    // The patient was found: the slips are listed, or "No Charges." empties the patient and the list.
    void listSlips(const QString& procedure, const QString& idNum);

    std::unique_ptr<Ui::frmRePrinting> ui;
    bool m_loading = false;
    // The admission or visit whose slips the grid lists: a reprint goes out under it, whatever the entry
    // box holds since.
    QString m_listedIdNum;
};
