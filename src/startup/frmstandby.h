#pragma once

#include <QDialog>

// The lock screen: only a fresh log-in closes it. An unlock by another user hands the session over to
// that user.
class frmStandBy : public QDialog {
    Q_OBJECT
public:
    static frmStandBy& instance();

    void cmdOK_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    frmStandBy();
    bool m_unlocking = false;
};
