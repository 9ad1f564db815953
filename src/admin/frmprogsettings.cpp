/*
 * Keeps the rights catalogue. The window switches between browsing (Add, Edit) and entering
 * (Save). A list click fills the boxes and records m_itemRead. Add puts "(NEW)" in the code box.
 * Save sends the entry through save(), which runs in one transaction. For a change, save() first
 * locks the stored row with ItemHeld and compares it with m_itemRead; a mismatch returns nullopt
 * before the save procedure runs. After a save the window takes the returned code, refreshes
 * m_itemRead and reloads the list.
 */
#include "admin/frmprogsettings.h"

#include "admin/adminrules.h"
#include "admin/frmprogsettingsqueries.h"
#include "common/actionrights.h"
#include "common/connections.h"
#include "patients/formparts.h"
#include "platform/forms/boundary.h"
#include "platform/forms/msgbox.h"
#include "suite/listkeys.h"
#include "suite/recordsetmodel.h"
#include "ui_frmprogsettings.h"

namespace q = progsettings::queries;

std::optional<QString> progsettings::save(db::Connection& c, const SaveKey& key, const QString& description,
                                          const QString& status, const std::optional<ItemRead>& read) {
    rights::Passage tx = rights::Gate(rights::Action::ProgramAccessSave).enter(c);
    // A change of an item the window read is saved only while the item is stored as it was read: the item is
    // held first, so a second workstation's change of it waits for this one and then finds it changed.
    if (key.mode == u"B" && read && read->code == key.code) {
        // Only a change of the item last read is checked; an add, or a code typed over the one
        // read, goes straight to the save.
        const db::Recordset now = c.open(queries::ItemHeld.sql, {key.code});
        // No stored row skips the test; otherwise description and status must match what was read
        // character for character, and returning here skips commit().
        if (!now.isEmpty() && (now.text(0) != read->description || now.text(1) != read->status))
            return std::nullopt;
    }
    const db::Recordset saved = c.call(queries::kSave, {key.mode, key.code, description, status});
    tx.commit();
    // A result without rows gives an empty code; the ItemID is trimmed like the codes
    // grdAccess_Click puts in the box.
    return saved.eof() ? QString() : saved.text(QStringLiteral("ItemID")).trimmed();
}

void frmProgSettings::showModal() {
    frmProgSettings w;
    // A first load that fails leaves the window unopened.
    if (!forms::guard([&w] { w.Form_Load(); }))
        return;
    w.exec();
}

frmProgSettings::frmProgSettings() : ui(std::make_unique<Ui::frmProgSettings>()) {
    ui->setupUi(this);
    m_items = new suite::RecordsetModel(ui->grdAccess);
    m_items->setHeaders({QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Status")});
    ui->grdAccess->setModel(m_items);
    suite::setUpListView(ui->grdAccess);
    forms::on(ui->cmdSearch, &QPushButton::clicked, this, &frmProgSettings::cmdSearch_Click);
    forms::on(ui->grdAccess, &QTableView::clicked, this, [this] { grdAccess_Click(); });
    suite::chooseOnEnter(ui->grdAccess, [this] { grdAccess_Click(); });
    forms::on(ui->cmdAdd, &QPushButton::clicked, this, &frmProgSettings::cmdAdd_Click);
    forms::on(ui->cmdEdit, &QPushButton::clicked, this, &frmProgSettings::cmdEdit_Click);
    forms::on(ui->cmdSave, &QPushButton::clicked, this, &frmProgSettings::cmdSave_Click);
    forms::on(ui->cmdClose, &QPushButton::clicked, this, &frmProgSettings::cmdClose_Click);
}

frmProgSettings::~frmProgSettings() = default;

void frmProgSettings::Form_Load() {
    LoadAccessItems();
    setEntering(false);
    ui->fmeProperties->setEnabled(false);
    formparts::trail(QStringLiteral("Open Program Access Settings Form; "));
}

// Browsing: Add and Edit; entering: the entry and Save.
void frmProgSettings::setEntering(bool entering) {
    if (entering)
        ui->fmeProperties->setEnabled(true);
    ui->cmdSave->setEnabled(entering);
    ui->cmdAdd->setEnabled(!entering);
    ui->cmdEdit->setEnabled(!entering);
}

void frmProgSettings::LoadAccessItems() {
    const db::Recordset rs = common::userConnection().call(q::kSearch, {ui->txtSearchText->text().trimmed()});
    // An empty search result leaves the grid showing the previous list.
    if (rs.isEmpty())
        return;
    m_items->setRecordset(rs);
    ui->grdAccess->setColumnWidth(0, suite::twipsToPixels(ui->grdAccess, 1000));
    ui->grdAccess->setColumnWidth(1, suite::twipsToPixels(ui->grdAccess, 2800));
    ui->grdAccess->setColumnWidth(2, suite::twipsToPixels(ui->grdAccess, 1000));
    suite::standOnFirstRow(ui->grdAccess);
}

void frmProgSettings::cmdSearch_Click() {
    LoadAccessItems();
}

void frmProgSettings::grdAccess_Click() {
    const int row = ui->grdAccess->currentIndex().row();
    // A click with no current row or outside the model leaves the boxes as they are.
    if (row < 0 || row >= m_items->rowCount())
        return;
    ui->txtCode->setText(m_items->text(row, 0).trimmed());
    ui->txtDescription->setText(m_items->text(row, 1));
    // Only a status of exactly "A", blanks aside, ticks the box; any other letter shows as
    // inactive.
    ui->chkStatus->setChecked(progsettings::isActive(m_items->text(row, 2)));
    // Description and status are kept as listed, untrimmed, because save() compares them with the
    // stored values.
    m_itemRead = progsettings::ItemRead{ui->txtCode->text(), m_items->text(row, 1), m_items->text(row, 2)};
}

void frmProgSettings::ClearEntry() {
    ui->txtCode->clear();
    ui->txtDescription->clear();
    // A cleared entry defaults to active, so an Add saves status "A" unless the box is unticked.
    ui->chkStatus->setChecked(true);
}

void frmProgSettings::cmdAdd_Click() {
    ClearEntry();
    setEntering(true);
    // saveKey does not read "(NEW)" as a number, so Save adds with code "0".
    ui->txtCode->setText(progsettings::kNewCode);
    ui->txtDescription->setFocus();
    formparts::trail(QStringLiteral("Click Add; "));
}

void frmProgSettings::cmdEdit_Click() {
    // Edit keeps what the boxes hold from the last list click or save, and m_itemRead still names
    // that item, so the save is checked against it.
    setEntering(true);
    ui->txtDescription->setFocus();
    formparts::trail(QStringLiteral("Click Edit; "));
}

void frmProgSettings::cmdSave_Click() {
    const progsettings::SaveKey key = progsettings::saveKey(ui->txtCode->text());
    const QString status = progsettings::statusOf(ui->chkStatus->isChecked());
    const std::optional<QString> saved =
        progsettings::save(common::userConnection(), key, ui->txtDescription->text(), status, m_itemRead);
    // A refused change saves nothing and leaves the entry, Save still enabled, as typed.
    if (!saved) {
        forms::msgBox(progsettings::itemChangedElsewhereText(), forms::Buttons::Ok, forms::Icon::Exclamation);
        return;
    }
    // The box names the item saved, so an Edit and Save that follow change that item and add no other.
    if (!saved->isEmpty())
        ui->txtCode->setText(*saved);
    // The item as just saved becomes the one read, so a later Edit and Save compares against these
    // values.
    m_itemRead = progsettings::ItemRead{ui->txtCode->text(), ui->txtDescription->text(), status};
    forms::msgBox(QStringLiteral("Record Successfully Added"), forms::Buttons::Ok, forms::Icon::Information);
    formparts::trail(QStringLiteral("Click Save; "));
    LoadAccessItems();
    setEntering(false);
}

void frmProgSettings::cmdClose_Click() {
    formparts::trail(QStringLiteral("Click Close; "));
    close();
}

// However the window closes, the trail says so once.
void frmProgSettings::done(int result) {
    // Close, Esc and the close box all pass through here, so m_leaving keeps a second call from
    // writing the exit trail again.
    if (!m_leaving) {
        m_leaving = true;
        formparts::trail(QStringLiteral("Exit Program Access Settings Form; "));
    }
    QDialog::done(result);
}
