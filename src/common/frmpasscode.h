#pragma once

#include <QDialog>

class QLineEdit;

// The department access prompt before a patient is cleared for discharge (shown without waiting); an
// accepted user opens the clearance window.
class frmPassCode : public QDialog {
    Q_OBJECT
public:
    static frmPassCode& instance();
    void open() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmPassCode();
    void checkDepartment();

    QLineEdit* m_txtUserID = nullptr;
    QLineEdit* m_txtAccessCode = nullptr;
};

class frmDeletePassword : public QDialog {
    Q_OBJECT
public:
    static frmDeletePassword& instance();
    int exec() override;

    qint16 GetForm() const { return m_getForm; }
    void setGetForm(qint16 value) { m_getForm = value; }
    bool OKProceed() const { return m_okProceed; }
    void setOKProceed(bool value) { m_okProceed = value; }
    QString VerifyID() const { return m_verifyID; }
    void setVerifyID(const QString& value) { m_verifyID = value; }
    QString VerifyName() const { return m_verifyName; }
    void setVerifyName(const QString& value) { m_verifyName = value; }
    bool GetPassword(const QString& EmployeeID, const QString& Password);

    void cmdEnter_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmDeletePassword();

    QLineEdit* m_txtUserID = nullptr;
    QLineEdit* m_txtPassword = nullptr;
    qint16 m_getForm = 0;
    bool m_okProceed = false;
    QString m_verifyID;
    QString m_verifyName;
};
