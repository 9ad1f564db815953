#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmStandBy;
}

// The lock screen: only a fresh log-in closes it. An unlock by another user hands the session over to
// that user, wholly or not at all.
class frmStandBy : public QDialog {
    Q_OBJECT
public:
    static frmStandBy& instance();
    ~frmStandBy() override;

    void cmdOK_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    frmStandBy();

    std::unique_ptr<Ui::frmStandBy> ui;
    bool m_unlocking = false;
};
