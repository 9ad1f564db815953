#pragma once

#include "common/approvalprompt.h"

#include <memory>

namespace Ui {
class frmDeletePassword;
}

// The password verification before a result is processed at the one site that asks it: OKProceed tells
// the caller whether the pair was accepted.
class frmDeletePassword : public ApprovalPrompt {
    Q_OBJECT
public:
    static frmDeletePassword& instance();
    ~frmDeletePassword() override;
    int exec() override;

    qint16 GetForm() const { return m_getForm; }
    void setGetForm(qint16 value) { m_getForm = value; }
    bool OKProceed() const { return m_okProceed; }
    void setOKProceed(bool value) { m_okProceed = value; }
    QString VerifyID() const { return m_verifyID; }
    void setVerifyID(const QString& value) { m_verifyID = value; }
    QString VerifyName() const { return m_verifyName; }
    void setVerifyName(const QString& value) { m_verifyName = value; }
    // True when the pair is accepted; VerifyName then holds the user's name. Throws db::DbError.
    bool GetPassword(const QString& EmployeeID, const QString& Password);

    void cmdEnter_Click();

protected:
    void checkCredentials() override;

private:
    frmDeletePassword();

    std::unique_ptr<Ui::frmDeletePassword> ui;
    qint16 m_getForm = 0;
    bool m_okProceed = false;
    QString m_verifyID;
    QString m_verifyName;
};
