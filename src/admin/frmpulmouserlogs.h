#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmPulmoUserLogs;
}
namespace suite {
class RecordsetModel;
}

// "User Logs": the log-in rows of a period, of one user ID or of every user.
class frmPulmoUserLogs : public QDialog {
    Q_OBJECT
public:
    static void showModal();
    ~frmPulmoUserLogs() override;

    void Form_Activate();
    void LoadLogs();
    void cmdNo_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmPulmoUserLogs();

    std::unique_ptr<Ui::frmPulmoUserLogs> ui;
    suite::RecordsetModel* m_list = nullptr;
};
