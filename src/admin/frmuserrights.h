#pragma once

#include <QDialog>
#include <memory>
#include <optional>

namespace Ui {
class frmUserRights;
}
namespace suite {
class RecordsetModel;
}
namespace rights {
class Passage;
}

namespace userrights {

// Within the save's passage (common/actionrights.h), on its connection: a user's rights string stored, with
// the hospital's log row, only while the user's rights are stored as `read` (none: the user had no rights
// row); false, with nothing written, when another workstation changed them since. The rights table is held
// first, so two saves of one user's rights take turns and the second finds what the first saved. Throws
// db::DbError.
bool write(const rights::Passage& passage, const QString& codeBox, const QString& rights,
           const QString& administrator, const std::optional<QString>& read);

} // namespace userrights

// The user rights: a user of the section is found and chosen, the rights of the catalogue are ticked, and
// the save stores them as the user's rights string, which the access check reads at every guarded
// command. F12 leads to the catalogue's own window. Opened only behind the main window's password gate.
class frmUserRights : public QDialog {
    Q_OBJECT
public:
    static void showModal();
    ~frmUserRights() override;

    void cmdSearch_Click();
    void grdUsers_DblClick();
    void chkSelectAll_Click();
    void cmdSave_Click();
    void cmdClose_Click();
    void txtEmployeeID_Change();

    // The code of a rights list item.
    static constexpr int kIdRole = Qt::UserRole;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    frmUserRights();
    void Form_Load();
    void LoadRightsCatalogue();
    void SearchUsers();
    void LoadUserRights();
    void clearTicks();
    void OpenSettings();
    void setChoosing(bool userChosen);

    std::unique_ptr<Ui::frmUserRights> ui;
    suite::RecordsetModel* m_users = nullptr;
    // The chosen user's rights as the window read them (none: the user had no rights row): a save writes
    // the ticks only while the rights are stored so.
    std::optional<QString> m_rightsRead;
};
