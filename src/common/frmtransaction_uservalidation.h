#pragma once

#include "common/approvalprompt.h"

#include <memory>

namespace Ui {
class frmTransaction_UserValidation;
}

// The user validation prompt before a save: names the approving user in ValidatedUserID and
// ValidatedUserName, both empty when nobody was accepted. The window sees every key before its boxes do.
class frmTransaction_UserValidation : public ApprovalPrompt {
    Q_OBJECT
public:
    static frmTransaction_UserValidation& instance();
    ~frmTransaction_UserValidation() override;
    int exec() override;

protected:
    void checkCredentials() override;
    void userBoxEnter() override;
    void escape() override;

private:
    frmTransaction_UserValidation();

    std::unique_ptr<Ui::frmTransaction_UserValidation> ui;
};
