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
    // Waits before a try, the window drawn and saying how long, its password box and Ok closed meanwhile;
    // false when the window was closed while it waited (the try given up).
    bool waitDrawn(qint64 ms);
    // Shows what the wait says, whole.
    void sayWait(const QString& words);

    std::unique_ptr<Ui::frmPassEntry> ui;
    bool m_canAccess = false;
};
