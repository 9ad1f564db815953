#pragma once

#include <QDialog>

class QLineEdit;

// The user validation prompt before a save: names the approving user in ValidatedUserID and
// ValidatedUserName, both empty when nobody was accepted.
class frmTransaction_UserValidation : public QDialog {
    Q_OBJECT
public:
    static frmTransaction_UserValidation& instance();
    int exec() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    frmTransaction_UserValidation();
    void checkUser();

    QLineEdit* m_txtUserID = nullptr;
    QLineEdit* m_txtAccessCode = nullptr;
};
