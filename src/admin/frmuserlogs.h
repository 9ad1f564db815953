#pragma once

#include <QDialog>
#include <QVariantList>
#include <memory>

namespace Ui {
class frmUserLogs;
}
namespace db {
class Recordset;
}
namespace suite {
class RecordsetModel;
}

// "User Logs Viewer": the log-in rows (every one, or a user's), moved through as a user ID is typed, the
// details of one log-in with its click trail, and the log-in list printed for everyone, a user or one row.
class frmUserLogs : public QDialog {
    Q_OBJECT
public:
    static void showModal();
    ~frmUserLogs() override;

    void Form_Activate();
    void Search_Log();
    void Clear_Fields();
    void cmdDate_Click();
    void cmdNo_Click();
    void gridLog_Click();
    void cmdPrint_Click();
    void cmdCancel_Click();
    void cmdPrint1_Click();
    void cmdClose_Click();

    // Grid columns of the list: the log-in's key (hidden) and the user ID.
    static constexpr int kKeyColumn = 0;
    static constexpr int kUserColumn = 1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmUserLogs();
    void Form_Load();
    // Shows a list read with this procedure and these values; its later pages are read with them as it is
    // scrolled.
    void showList(const db::Recordset& rs, const QString& procedure, const QVariantList& values);
    void ShowLogDetails();
    bool txtSearch_KeyPress(int key);
    void txtSearch_GotFocus();
    void printReport(const QString& mode, const QString& key);
    QString keyOfCurrentRow() const;

    std::unique_ptr<Ui::frmUserLogs> ui;
    suite::RecordsetModel* m_list = nullptr;
};
