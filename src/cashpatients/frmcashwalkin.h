#pragma once

#include "patients/patientlist.h"

#include <memory>

namespace Ui {
class frmCashWalkIn;
}

// The cash assessment's in-patient picker (its caption a single blank, its heading "PATIENT'S LIST"): lists
// the admitted and out-patients of the name the assessment window hands over, searches again for a name
// typed in its box, and on a pick makes sure the patient is under cash basis. An accepted patient goes
// straight into the assessment window and the picker closes; a refused one is told to use the charge
// windows and the picker stays open. It writes nothing to the database.
class frmCashWalkIn : public PatientListWindow {
    Q_OBJECT
public:
    static frmCashWalkIn& instance();
    ~frmCashWalkIn() override;

    // Loads (and searches for the assessment's name), then shows the picker modally.
    void open();

    void cmdSearch_Click();
    void pick();
    void cmdCancel_Click();

protected:
    bool searchBoxKey(QKeyEvent* key) override;
    void searchBoxEnter() override;
    bool gridKey(QKeyEvent* key) override;
    void gridChosen() override;

private:
    frmCashWalkIn();
    void Form_Load();
    // The chosen row's cell by the list's column (column 1 the hospital number ... 8 the doctor's name).
    QString listCell(int listColumn) const;

    std::unique_ptr<Ui::frmCashWalkIn> ui;
    QString m_chosenId;
    QString m_chosenRoom;
};
