#pragma once

#include <QDialog>
#include <QVariantList>
#include <memory>

namespace Ui {
class frmPulmoUserLogs;
}
namespace db {
class Recordset;
}
namespace suite {
class RecordsetModel;
}

// "User Logs": the log-in rows of a period, of one user ID or of every user, read a page at a time as the
// grid is scrolled.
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
    // Shows a period's log-ins read with these values (first day, last day, user ID), a page at a time.
    void showList(const db::Recordset& rs, const QVariantList& values);

    std::unique_ptr<Ui::frmPulmoUserLogs> ui;
    suite::RecordsetModel* m_list = nullptr;
};
