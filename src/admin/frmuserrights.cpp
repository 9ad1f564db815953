/*
 * Lets an administrator choose a user of the section, tick rights from the active catalogue and
 * save them as that user's rights string. Form_Load fills the catalogue unticked and keeps the
 * rights frame and Save disabled. A search fills the user grid. A double click or Enter on a row
 * loads that user's stored rights into the ticks, keeps them in m_rightsRead and enables Save. The
 * save runs userrights::write in a passage on the shared connection, adds the audit row and
 * commits, all in one block.
 */
#include "admin/frmuserrights.h"

#include "admin/adminrules.h"
#include "admin/frmuserrightsqueries.h"
#include "common/actionrights.h"
#include "common/connections.h"
#include "common/modglobals.h"
#include "common/openers.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "patients/formparts.h"
#include "platform/db/connection.h"
#include "platform/forms/boundary.h"
#include "platform/forms/msgbox.h"
#include "suite/recordsetmodel.h"
#include "ui_frmuserrights.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidgetItem>

namespace q = userrights::queries;

namespace {

const QString kDepartment = QStringLiteral("PA");

// The administrator stamped on the saved rights and on both log rows is the logged-in employee's
// code.
QString administrator() {
    return currentEmployeeCode();
}

} // namespace

// The stored value is compared as an optional, so a missing row (nullopt) and an empty rights
// string differ. For example, if the window read "" and the row has since been deleted, nullopt !=
// "" and the write is refused. Nothing commits here; the caller's passage decides.
bool userrights::write(const rights::Passage& passage, const QString& codeBox, const QString& rights,
                       const QString& administrator, const std::optional<QString>& read) {
    db::Connection& c = passage.connection();
    const QString code = codeBox.trimmed();
    // The lock comes before the second read, so a save that waits on it reads what the earlier
    // save wrote.
    c.lockTable(q::RightsTable);
    const db::Recordset now = c.open(q::UserRights.sql, {code});
    if ((now.eof() ? std::nullopt : std::optional<QString>(now.text(0))) != read)
        return false;
    c.call(q::kSaveRights, {code, rights, administrator});
    // The log action is built from the untrimmed box text, while the rows are keyed by the trimmed
    // code.
    modGlobals::LogUserUpdate(passage, administrator, kLogArea, logAction(codeBox));
    return true;
}

void frmUserRights::showModal() {
    frmUserRights w;
    // If reading the catalogue fails, guard reports it and the dialog never opens.
    if (!forms::guard([&w] { w.Form_Load(); }))
        return;
    w.exec();
}

frmUserRights::frmUserRights() : ui(std::make_unique<Ui::frmUserRights>()) {
    ui->setupUi(this);
    m_users = new suite::RecordsetModel(ui->grdUsers);
    m_users->setHeaders({QStringLiteral("Employee Code"), QStringLiteral("Employee Name"), QStringLiteral("Position")});
    ui->grdUsers->setModel(m_users);
    suite::setUpListView(ui->grdUsers);
    // The user list stays hidden until the first search.
    ui->fmeUsers->setVisible(false);
    ui->txtEmployeeID->installEventFilter(this);
    ui->grdUsers->installEventFilter(this);
    forms::on(ui->cmdSearch, &QPushButton::clicked, this, &frmUserRights::cmdSearch_Click);
    forms::on(ui->grdUsers, &QTableView::doubleClicked, this, [this] { grdUsers_DblClick(); });
    forms::on(ui->chkSelectAll, &QCheckBox::clicked, this, &frmUserRights::chkSelectAll_Click);
    forms::on(ui->cmdSave, &QPushButton::clicked, this, &frmUserRights::cmdSave_Click);
    forms::on(ui->cmdClose, &QPushButton::clicked, this, &frmUserRights::cmdClose_Click);
    forms::on(ui->txtEmployeeID, &QLineEdit::textEdited, this, &frmUserRights::txtEmployeeID_Change);
}

frmUserRights::~frmUserRights() = default;

void frmUserRights::Form_Load() {
    formparts::trail(QStringLiteral("Open User Rights Form; "));
    LoadRightsCatalogue();
    setChoosing(false);
}

// The rights frame and Save work only once a user is chosen.
void frmUserRights::setChoosing(bool userChosen) {
    ui->fraRights->setEnabled(userChosen);
    ui->cmdSave->setEnabled(userChosen);
}

void frmUserRights::LoadRightsCatalogue() {
    ui->lstRights->clear();
    db::Recordset rs = common::userConnection().open(q::Catalogue.sql);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        auto* item = new QListWidgetItem(rs.text(QStringLiteral("Description")), ui->lstRights);
        // The trimmed ItemID under kIdRole is what LoadUserRights matches stored IDs against and
        // what cmdSave_Click collects.
        item->setData(kIdRole, rs.text(QStringLiteral("ItemID")).trimmed());
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
}

void frmUserRights::cmdSearch_Click() {
    ui->fmeUsers->setVisible(true);
    SearchUsers();
    ui->fmeUsers->setEnabled(true);
    ui->grdUsers->setEnabled(true);
}

void frmUserRights::SearchUsers() {
    // The box text goes as typed, untrimmed. An empty result leaves the earlier list and notice in
    // place.
    const db::Recordset rs = common::userConnection().call(q::kSearchUsers, {kDepartment, ui->txtEmployeeID->text()});
    if (rs.isEmpty())
        return;
    m_users->setRecordset(rs);
    // A search that matches more users than the list holds says so under it.
    const QString notice = suite::listNotice(rs.recordCount(), rs.moreMatched(), std::nullopt, QStringLiteral("users"));
    ui->lblNotice->setText(notice);
    ui->lblNotice->setVisible(!notice.isEmpty());
    ui->grdUsers->setColumnWidth(0, suite::twipsToPixels(ui->grdUsers, 1100));
    ui->grdUsers->setColumnWidth(1, suite::twipsToPixels(ui->grdUsers, 3000));
    ui->grdUsers->setColumnWidth(2, suite::twipsToPixels(ui->grdUsers, 2000));
    // Standing on row 0 lets Enter choose the first user without a click.
    ui->grdUsers->selectRow(0);
}

void frmUserRights::grdUsers_DblClick() {
    // Nothing listed, nothing to choose.
    const int row = ui->grdUsers->currentIndex().row();
    if (row < 0 || row >= m_users->rowCount())
        return;
    // Column 0 is the employee code and column 1 the name, matching the headers set in the
    // constructor.
    ui->txtEmployeeID->setText(m_users->text(row, 0));
    ui->txtEmployee->setText(m_users->text(row, 1));
    LoadUserRights();
    ui->fmeUsers->setVisible(false);
    setChoosing(true);
}

// The rights shown are the chosen user's and nobody else's: the ticks of an earlier choice go first.
void frmUserRights::LoadUserRights() {
    clearTicks();
    const db::Recordset rs = common::userConnection().open(q::UserRights.sql, {ui->txtEmployeeID->text().trimmed()});
    const QString rights = rs.eof() ? QString() : rs.text(0);
    // Kept apart from the empty string so write can tell a missing rights row from an empty one.
    m_rightsRead = rs.eof() ? std::nullopt : std::optional<QString>(rs.text(0));
    // A stored ID with no catalogue item, such as an inactive right, ticks nothing. Each ID ticks
    // at most one item because of the break.
    for (const QString& id : userrights::storedIds(rights)) {
        for (int i = 0; i < ui->lstRights->count(); ++i) {
            QListWidgetItem* item = ui->lstRights->item(i);
            if (item->data(kIdRole).toString() == id) {
                item->setCheckState(Qt::Checked);
                break;
            }
        }
    }
}

void frmUserRights::clearTicks() {
    for (int i = 0; i < ui->lstRights->count(); ++i)
        ui->lstRights->item(i)->setCheckState(Qt::Unchecked);
    ui->chkSelectAll->setChecked(false);
}

// The code box names the user whose rights are shown: typing another code there takes the choice back,
// so the ticks can never be saved under a user they were not loaded for.
void frmUserRights::txtEmployeeID_Change() {
    // An enabled Save marks a chosen user. With none chosen, typing only edits the search text and
    // nothing is cleared.
    if (!ui->cmdSave->isEnabled())
        return;
    clearTicks();
    ui->txtEmployee->clear();
    setChoosing(false);
}

void frmUserRights::chkSelectAll_Click() {
    // Every item follows the box. Unticking one item afterwards leaves the box checked.
    const Qt::CheckState state = ui->chkSelectAll->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < ui->lstRights->count(); ++i)
        ui->lstRights->item(i)->setCheckState(state);
}

void frmUserRights::cmdSave_Click() {
    QStringList ticked;
    for (int i = 0; i < ui->lstRights->count(); ++i) {
        if (ui->lstRights->item(i)->checkState() == Qt::Checked)
            ticked << ui->lstRights->item(i)->data(kIdRole).toString();
    }
    // The IDs go in list order, which is the catalogue's order by ID length and then ID.
    const QString rights = userrights::rightsString(ticked);
    const QString codeBox = ui->txtEmployeeID->text();
    const QString code = codeBox.trimmed();
    const QString admin = administrator();
    bool changedElsewhere = false;
    {
        // The rights, the hospital's log row and the audit row stand or fall together.
        db::Connection& c = common::sharedConnection();
        // The passage lives only inside these braces. A refused write leaves the block without
        // commit.
        rights::Passage tx = rights::Gate(rights::Action::UserRightsSave).enter(c);
        changedElsewhere = !userrights::write(tx, codeBox, rights, admin, m_rightsRead);
        if (!changedElsewhere) {
            AuditTrail().SaveAuditTrail_UserLogFile(tx, kDepartment, admin, userrights::auditText(code, rights));
            tx.commit();
        }
    }
    // On refusal the chosen user and the ticks stay as they are, and Save stays enabled.
    if (changedElsewhere) {
        forms::msgBox(userrights::rightsChangedElsewhereText(), forms::Buttons::Ok, forms::Icon::Exclamation,
                      QStringLiteral("Message"));
        return;
    }
    forms::msgBox(QStringLiteral("User Rights Updated"), forms::Buttons::Ok, forms::Icon::Information,
                  QStringLiteral("Message"));
    formparts::trail(QStringLiteral("Click Save; "));
    // A fresh catalogue drops every tick, and the cleared boxes mean the next save needs a new
    // choice.
    LoadRightsCatalogue();
    ui->chkSelectAll->setChecked(false);
    ui->txtEmployeeID->clear();
    ui->txtEmployee->clear();
    setChoosing(false);
}

void frmUserRights::cmdClose_Click() {
    formparts::trail(QStringLiteral("Click Close; "));
    close();
}

// F12: this window gives way to the catalogue's, and closes when that one closes.
void frmUserRights::OpenSettings() {
    // Hidden first so the settings window stands alone. reject then ends this dialog's exec, so
    // showModal returns.
    hide();
    openers::programSettings().show();
    reject();
}

void frmUserRights::keyPressEvent(QKeyEvent* event) {
    // The event filter catches F12 typed in the code box. This handler covers the rest of the
    // dialog.
    if (event->key() == Qt::Key_F12) {
        forms::guard([this] { OpenSettings(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmUserRights::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == ui->txtEmployeeID && key->key() == Qt::Key_F12)
        return forms::guardFilter([this] {
            OpenSettings();
            return true;
        });
    // Returning true keeps Enter from the box and the dialog, so it runs the search instead of a
    // default button.
    if (watched == ui->txtEmployeeID && formparts::isEnter(key))
        return forms::guardFilter([this] {
            cmdSearch_Click();
            return true;
        });
    // Enter on the grid chooses the current row, the same as a double click.
    if (watched == ui->grdUsers && formparts::isEnter(key))
        return forms::guardFilter([this] {
            grdUsers_DblClick();
            return true;
        });
    return QDialog::eventFilter(watched, event);
}
