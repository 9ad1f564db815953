#pragma once

#include "common/openers.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmClearPatient;
}

// "Clear Patient": one admission's discharge notice and, while the section has not cleared it, the clearing
// with a remark, recorded with its user-update log row and audit row in one transaction. A cleared notice
// opens read-only. The clearing user is always the logged-in user (UserID), whoever approved it. Built
// afresh at each opening for the IDNum its opener set.
class frmClearPatient : public QDialog {
    Q_OBJECT
public:
    static void showModal(const openers::ClearPatientMembers& members);
    ~frmClearPatient() override;

    QString UserID() const;
    void cmdSave_Click();
    void cmdIgnore_Click();

protected:
    void done(int result) override;

private:
    explicit frmClearPatient(const openers::ClearPatientMembers& members);
    void Form_Load();

    std::unique_ptr<Ui::frmClearPatient> ui;
    openers::ClearPatientMembers m_members;
    bool m_unloaded = false;
};
