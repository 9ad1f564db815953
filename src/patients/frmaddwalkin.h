#pragma once

#include "patients/walkinentry.h"

#include <memory>

class QRadioButton;

namespace Ui {
class frmAddWalkIn;
}

// "Walk-In Patients": registers a walk-in (cash) patient under a new walk-in number and leaves the number,
// as a cash-basis patient, on the out-patient request window for a later charge. NewEntry, PatOrNum and
// PatAmount live as long as the window; the entry boxes start as designed at each opening.
class frmAddWalkIn : public WalkInEntry {
    Q_OBJECT
public:
    static frmAddWalkIn& instance();
    ~frmAddWalkIn() override;

    bool NewEntry() const { return m_newEntry; }

    int exec() override;

    void cmdSave_Click();
    void cmdIgnore_Click();
    void cmdExit_Click();
    void cmdTown_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    frmAddWalkIn();
    void Form_Load();
    void zipCodeLookUp();
    void ageFromBirthDate();
    bool onBirthDate(QObject* watched) const;
    bool queryUnload();

    std::unique_ptr<Ui::frmAddWalkIn> ui;
    QList<QRadioButton*> m_optCivil;
    QList<QRadioButton*> m_optSex;
    bool m_newEntry = false;
};
