#pragma once

#include <QDialog>
#include <memory>
#include <optional>

namespace Ui {
class frmProgSettings;
}
namespace suite {
class RecordsetModel;
}
namespace db {
class Connection;
}

namespace progsettings {

struct SaveKey;

// An item of the catalogue as a window read it (from the list, or as its own save left it).
struct ItemRead {
    QString code, description, status;
};

// An item saved on `c` in one transaction (the save's passage, common/actionrights.h), added or changed as
// `key` says. A change of the item `read` names is written only while that item is stored as read: none, with
// nothing written, when another workstation changed it since. Otherwise the code of the item saved (empty when
// the save names none). Throws db::DbError.
std::optional<QString> save(db::Connection& c, const SaveKey& key, const QString& description, const QString& status,
                            const std::optional<ItemRead>& read);

} // namespace progsettings

// The rights catalogue: the numbered rights with their descriptions and status, which the user-rights
// window offers when active. One item is added or changed at a time.
class frmProgSettings : public QDialog {
    Q_OBJECT
public:
    static void showModal();
    ~frmProgSettings() override;

    void cmdSearch_Click();
    void grdAccess_Click();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdClose_Click();

    void done(int result) override;

private:
    frmProgSettings();
    void Form_Load();
    void LoadAccessItems();
    void ClearEntry();
    void setEntering(bool entering);

    std::unique_ptr<Ui::frmProgSettings> ui;
    suite::RecordsetModel* m_items = nullptr;
    // The item the boxes hold, as the window read it: a change of it is saved only while it is stored so.
    std::optional<progsettings::ItemRead> m_itemRead;
    bool m_leaving = false;
};
