#pragma once

#include "common/approvalprompt.h"

#include <memory>

namespace Ui {
class frmPassEntry;
}

// The one-try password gate in front of the user-rights window and the user-log viewer.
class frmPassEntry : public ApprovalPrompt {
    Q_OBJECT
public:
    static frmPassEntry& instance();
    ~frmPassEntry() override;
    int exec() override;
    bool CanAccess() const { return m_canAccess; }

    void cmdOk_Click();
    void cmdCancel_Click();

protected:
    void checkCredentials() override;

private:
    frmPassEntry();

    std::unique_ptr<Ui::frmPassEntry> ui;
    bool m_canAccess = false;
};
