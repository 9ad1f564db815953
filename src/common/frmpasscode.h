#pragma once

#include "common/approvalprompt.h"

#include <memory>

namespace Ui {
class frmPassCode;
}

// The department access prompt before a patient is cleared for discharge (shown without waiting); an
// accepted user opens the clearance window.
class frmPassCode : public ApprovalPrompt {
    Q_OBJECT
public:
    static frmPassCode& instance();
    ~frmPassCode() override;
    void open() override;

protected:
    void checkCredentials() override;
    void escape() override;

private:
    frmPassCode();

    std::unique_ptr<Ui::frmPassCode> ui;
};
