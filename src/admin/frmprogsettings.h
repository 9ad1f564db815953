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
    // The item the boxes hold, as the window read it (from the list, or as its own save left it): a change
    // of it is saved only while it is stored so.
    struct ItemRead {
        QString code, description, status;
    };
    std::optional<ItemRead> m_itemRead;
    bool m_leaving = false;
};
