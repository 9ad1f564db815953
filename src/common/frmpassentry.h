#pragma once

#include <QDialog>

class QLineEdit;

// The one-try password gate in front of the user-rights window and the user-log viewer.
class frmPassEntry : public QDialog {
    Q_OBJECT
public:
    static frmPassEntry& instance();
    int exec() override;
    bool CanAccess() const { return m_canAccess; }

    void cmdOk_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmPassEntry();
    QLineEdit* m_txtPassword = nullptr;
    bool m_canAccess = false;
};
