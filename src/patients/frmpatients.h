#pragma once

#include "patients/walkinentry.h"

#include <memory>

namespace Ui {
class frmPatients;
}

// "Walk-In Patients", the older registration window: the same counter as frmAddWalkIn, the radiology
// unit's walk-in procedure, and the out-patient request window shown after the save. The zip code of the
// last town pick (kept in the hidden zip box of the address rows) and the civil-status code of the last
// pick live as long as the window: neither Ignore nor a new opening clears them.
class frmPatients : public WalkInEntry {
    Q_OBJECT
public:
    static frmPatients& instance();
    ~frmPatients() override;

    int exec() override;

    void cmdSave_Click();
    void cmdIgnore_Click();
    void cmdExit_Click();
    void cmdTown_Click();
    void cmdCivilStatus_Click();
    QString storedZipCode() const;
    QString storedCivilStatus() const { return m_civilStatus; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    frmPatients();
    bool queryUnload();

    std::unique_ptr<Ui::frmPatients> ui;
    QString m_civilStatus;
};
