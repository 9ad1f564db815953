/*
 * The Update Walk-In File window and its save routine. Form_Load resets the lists and fields on
 * each exec, and a search fills the grid. Edit, or a chosen grid row, loads one record by hospital
 * number onto the second page, and Save sends the fields through walkinupdate::update, which
 * writes only while the stored record still matches m_loadedRecord. A load keeps the record's
 * texts, sex and civil status as read until the next load. A successful save clears the fields and
 * runs the search again.
 */
#include "patients/frmwalkinupdate.h"

#include "common/actionrights.h"
#include "common/connections.h"
#include "common/modglobals.h"
#include "common/modmain.h"
#include "common/sessionstate.h"
#include "patients/formparts.h"
#include "patients/frmwalkinupdatequeries.h"
#include "patients/frmwalkinupdaterules.h"
#include "patients/walkinrows.h"
#include "patients/walkinrules.h"
#include "platform/compat/vbdates.h"
#include "platform/db/dberror.h"
#include "platform/db/unknownoutcome.h"
#include "platform/forms/boundary.h"
#include "platform/forms/datebox.h"
#include "platform/forms/msgbox.h"
#include "suite/recordsetmodel.h"

#include "ui_frmwalkinupdate.h"

#include <QKeyEvent>

using formparts::trail;

// The passage is entered first, then the row is held and read again, so the comparison and the
// write happen under the same hold; returning false skips tx.commit, so neither the update nor its
// log row is committed.
bool walkinupdate::update(db::Connection& c, const QVariantList& record, const QStringList& loaded,
                          const QString& user, const QString& department) {
    const QString hospNum = record.value(0).toString();
    // The record and its log row are one change, both or neither, in the update's passage.
    rights::Passage tx = rights::Gate(rights::Action::WalkInUpdate, user).enter(c);
    // The record is written only while it is stored as the window loaded it: the row is held first, so a
    // second workstation's update of it waits for this one and then finds it changed.
    c.open(queries::WalkInHeld.sql, {hospNum});
    // The texts must match column by column, nulls included; a record deleted since the load reads
    // back as an empty list and so also returns false.
    if (recordTexts(c.call(queries::spLoadWalkIn, {hospNum})) != loaded)
        return false;
    c.call(queries::spUpdateWalkIn, record);
    // The log row goes through the same passage as the update, so the two commit together.
    modGlobals::LogUserUpdate(tx, user, department, logAction(hospNum));
    tx.commit();
    return true;
}

frmWalkInUpdate& frmWalkInUpdate::instance() {
    // Created on the first call and never destroyed: every caller shares this one window and the
    // fields it keeps between openings.
    static frmWalkInUpdate* window = new frmWalkInUpdate;
    return *window;
}

frmWalkInUpdate::frmWalkInUpdate() : ui(std::make_unique<Ui::frmWalkInUpdate>()) {
    ui->setupUi(this);
    // bindList ties the grid, notice label and search box to the base list window; only the first
    // four columns of each row are shown, under the four headers below.
    bindList(ui->grdTable, ui->lblListNotice, ui->txtSearch);
    model()->setColumnLimit(4);
    model()->setHeaders({QStringLiteral("Hospital #"), QStringLiteral("Last Name"), QStringLiteral("First Name"),
                         QStringLiteral("Middle Name")});
    QList<QWidget*> order{ui->txtHospNum};
    for (QLineEdit* box : ui->names->boxes())
        order << box;
    order << ui->dtpBirthDate << ui->txtAge << ui->cmbSex << ui->cmbCivil << ui->txtAddress1 << ui->txtAddress2
          << ui->txtZipCode << ui->cmdZipCode << ui->txtAddress3 << ui->cmdSave;
    // Each widget is chained to the next, from hospital number through the names, birth date, age,
    // lists and address parts to Save.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    // These six fields are filtered so that watch sees their keys and focus changes: Enter moves
    // on, the zip code box looks its code up, and leaving the birth date checks the age.
    for (QWidget* w : {static_cast<QWidget*>(ui->dtpBirthDate), static_cast<QWidget*>(ui->cmbSex),
                       static_cast<QWidget*>(ui->cmbCivil), static_cast<QWidget*>(ui->txtAddress1),
                       static_cast<QWidget*>(ui->txtAddress2), static_cast<QWidget*>(ui->txtZipCode)})
        w->installEventFilter(this);
    forms::on(ui->cmdEdit, &QPushButton::clicked, this, &frmWalkInUpdate::cmdEdit_Click);
    forms::on(ui->cmdZipCode, &QPushButton::clicked, this, &frmWalkInUpdate::cmdZipCode_Click);
    forms::on(ui->cmdSave, &QPushButton::clicked, this, &frmWalkInUpdate::cmdSave_Click);
    forms::on(ui->cmdClose, &QPushButton::clicked, this, &frmWalkInUpdate::cmdClose_Click);
}

frmWalkInUpdate::~frmWalkInUpdate() = default;

int frmWalkInUpdate::exec() {
    Form_Load();
    return QDialog::exec();
}

void frmWalkInUpdate::Form_Load() {
    // Marks an opening so that done writes its exit trail once.
    m_loaded = true;
    ui->cmbSearchBy->clear();
    ui->cmbSearchBy->addItems({QStringLiteral("Last Name"), QStringLiteral("Hospital #")});
    ui->cmbSearchBy->setCurrentIndex(0);
    ui->cmbSex->clear();
    ui->cmbSex->addItems({QStringLiteral("MALE"), QStringLiteral("FEMALE")});
    // Index -1 shows no choice; savedSex and savedCivilStatus then send back the record's own
    // value.
    ui->cmbSex->setCurrentIndex(-1);
    ui->cmbCivil->clear();
    ui->cmbCivil->addItems({QStringLiteral("CHILD"), QStringLiteral("SINGLE"), QStringLiteral("MARRIED"),
                            QStringLiteral("WIDOW/ER"), QStringLiteral("SEPARATED"), QStringLiteral("DIVORCED")});
    ui->cmbCivil->setCurrentIndex(-1);
    ui->txtSearch->clear();
    clearAnswer();
    ClearWalkInFields();
    trail(QStringLiteral("Open Update WalkIn File Form; "));
    ui->ssWalkIn->setCurrentIndex(0);
    // Nothing to edit or save until a search lists a patient and a record is loaded.
    ui->cmdEdit->setEnabled(false);
    ui->cmdSave->setEnabled(false);
    ui->txtSearch->setFocus();
}

void frmWalkInUpdate::txtSearch_Enter() {
    const db::Recordset rs = common::userConnection().call(
        walkinupdate::queries::spListWalkIn,
        {QString::number(qMax(0, ui->cmbSearchBy->currentIndex())), ui->txtSearch->text()});
    // Edit is enabled only when rows came back, which gridChosen relies on; the first row is made
    // current so that Edit without a click loads it.
    ui->cmdEdit->setEnabled(!rs.isEmpty());
    showAnswer(rs);
    if (!rs.isEmpty())
        ui->grdTable->setCurrentIndex(model()->index(0, 0));
    ui->txtSearch->setFocus();
}

void frmWalkInUpdate::cmdEdit_Click() {
    const QModelIndex current = ui->grdTable->currentIndex();
    // With no current index, row 0 is used; column 0 is the hospital number.
    LoadWalkInPatient(model()->text(current.isValid() ? current.row() : 0, 0));
    ui->ssWalkIn->setCurrentIndex(1);
    trail(QStringLiteral("Click Edit; "));
}

void frmWalkInUpdate::LoadWalkInPatient(const QString& hospNum) {
    const db::Recordset rs = common::userConnection().call(walkinupdate::queries::spLoadWalkIn, {hospNum});
    // With no record, the fields, m_loadedRecord and the Save button stay as they were.
    if (rs.eof())
        return;
    // Kept so that update can check nobody changed the record between this load and the save.
    m_loadedRecord = walkinupdate::recordTexts(rs);
    ui->txtHospNum->setText(rs.text(QStringLiteral("HospNum")));
    ui->names->txtLastName()->setText(rs.text(QStringLiteral("LastName")));
    ui->names->txtFirstName()->setText(rs.text(QStringLiteral("FirstName")));
    ui->names->txtMiddleName()->setText(rs.text(QStringLiteral("MiddleName")));
    // A birth date that does not parse leaves the date box blank, which Save stores as an empty
    // text.
    const auto birth = compat::parseDateTime(rs.text(QStringLiteral("BirthDate")));
    if (birth)
        ui->dtpBirthDate->setDate(birth->date());
    else
        ui->dtpBirthDate->clearDate();
    ui->txtAge->setText(rs.text(QStringLiteral("Age")));
    // The raw codes are kept: a code the lists do not know shows no choice but is saved back
    // unchanged.
    m_loadedSex = rs.text(QStringLiteral("Sex"));
    ui->cmbSex->setCurrentIndex(walkinupdate::sexIndex(m_loadedSex));
    m_loadedCivil = rs.text(QStringLiteral("CivilStatusID"));
    ui->cmbCivil->setCurrentIndex(walkinupdate::civilIndex(m_loadedCivil));
    ui->txtAddress1->setText(rs.text(QStringLiteral("Address1")));
    ui->txtAddress2->setText(rs.text(QStringLiteral("Address2")));
    ui->txtAddress3->setText(rs.text(QStringLiteral("Address3")));
    ui->txtZipCode->setText(rs.text(QStringLiteral("ZipCode")));
    ui->cmdSave->setEnabled(true);
}

void frmWalkInUpdate::dtpBirthDate_LostFocus() {
    // A day to come gives no age; Save refuses it.
    if (!formparts::bornByToday(ui->dtpBirthDate->date()))
        return;
    const int years =
        modMain::GetAgeInYears(compat::formatDate(ui->dtpBirthDate->date(), QStringLiteral("mm/dd/yyyy")));
    // Example: a date that gives 34 years while the age box holds 33 shows the message and sets
    // the box to 34; a box holding " 34 " stays as it is.
    if (const auto message = walkinupdate::ageUpdateMessage(years, ui->txtAge->text())) {
        forms::msgBox(*message);
        ui->txtAge->setText(QString::number(years));
    }
}

void frmWalkInUpdate::zipCodePicked(const QString& town, const QString& province, const QString& zip) {
    ui->txtZipCode->setText(zip);
    ui->txtAddress3->setText(walkin::townText(town, province));
    // Focus moves to Save only while Save is visible.
    if (ui->cmdSave->isVisible())
        ui->cmdSave->setFocus();
}

void frmWalkInUpdate::cmdZipCode_Click() {
    Feyland::clsRadioSearch& search = *session().RadioSearch;
    // Search mode is set before each listing; a picked town fills the zip code and town text the
    // same way the zip-code box's lookup does.
    search.SearchMode = true;
    QString criteria;
    if (search.SearchListing(criteria, suite::TownList))
        zipCodePicked(search.AddressRecord.Town, search.AddressRecord.Province, search.AddressRecord.ResultCode);
}

void frmWalkInUpdate::zipCodeLookUp() {
    Lunadrel::clsCodeSearch& search = *session().CodeSearch;
    search.SearchMode = true;
    // The typed zip code is the listing's starting criteria; when SearchListing returns false, the
    // fields stay unchanged.
    QString criteria = ui->txtZipCode->text();
    if (search.SearchListing(criteria, suite::TownList))
        zipCodePicked(search.AddressRecord.Town, search.AddressRecord.Province, search.AddressRecord.ResultCode);
}

void frmWalkInUpdate::cmdSave_Click() {
    // Save stays disabled until a record is loaded, and this check stops a save without one.
    if (!ui->cmdSave->isEnabled())
        return;
    // A birth date that does not exist is refused as typed, and so is a day to come; a blank one stores none.
    if (!ui->dtpBirthDate->isBlank() &&
        (!forms::datesHeld({{ui->dtpBirthDate, formparts::birthDateWords()}}, windowTitle()) ||
         !formparts::birthDateNotAfterToday(ui->dtpBirthDate, ui->dtpBirthDate->date(), windowTitle())))
        return;
    const QString hospNum = ui->txtHospNum->text();
    // A blank birth date is sent as an empty text, a filled one as month/day/year.
    const QString birth = ui->dtpBirthDate->hasDate()
                              ? compat::formatDate(ui->dtpBirthDate->date(), QStringLiteral("mm/dd/yyyy"))
                              : QString();
    bool changedElsewhere = false;
    try {
        // The values follow spUpdateWalkIn's order with the hospital number first, which update
        // also uses as the row's key; update returns false when the record changed after it was
        // loaded.
        changedElsewhere = !walkinupdate::update(
            common::userConnection(),
            {hospNum, ui->names->txtLastName()->text(), ui->names->txtFirstName()->text(),
             ui->names->txtMiddleName()->text(), birth, ui->txtAge->text(),
             walkinupdate::savedSex(ui->cmbSex->currentIndex(), ui->cmbSex->currentText(), m_loadedSex),
             walkinupdate::savedCivilStatus(ui->cmbCivil->currentIndex(), m_loadedCivil), ui->txtAddress1->text(),
             ui->txtAddress2->text(), ui->txtZipCode->text()},
            m_loadedRecord, session().CurrentUser->employeecode(), session().DeptRevenueID);
    } catch (const db::DbError& e) {
        // When it cannot be known whether the commit happened, the typed values stay, and the
        // message says to reload the record before saving again.
        if (db::outcomeUnknown(e)) {
            forms::msgBoxWithDetails(
                db::outcomeUnknownText(e, QStringLiteral("the information of walk-in %1 was updated").arg(hospNum),
                                       QStringLiteral("What you typed is still in the window. Before saving it again, "
                                                      "search for the patient and open the record again: it shows "
                                                      "what is stored.")),
                e.message(), forms::Icon::Critical, QStringLiteral("Warning"));
            return;
        }
        forms::msgBox(QStringLiteral("The patient's information was not updated.\r\n\r\n") + e.message(),
                      forms::Buttons::Ok, forms::Icon::Critical, QStringLiteral("Warning"));
        return;
    }
    // Nothing was written here: the typed values stay on screen for the user to compare after
    // searching again.
    if (changedElsewhere) {
        forms::msgBox(walkinupdate::changedElsewhereText(), forms::Buttons::Ok, forms::Icon::Exclamation,
                      QStringLiteral("Warning"));
        return;
    }
    trail(QStringLiteral("Click Save; "));
    forms::msgBox(QStringLiteral("Patient's information has been updated."), forms::Buttons::Ok,
                  forms::Icon::Information);
    // After a save the fields clear, and the search is run again with the same text so the list
    // shows the stored names.
    ClearWalkInFields();
    ui->ssWalkIn->setCurrentIndex(0);
    txtSearch_Enter();
}

void frmWalkInUpdate::ClearWalkInFields() {
    QList<QLineEdit*> boxes = ui->names->boxes();
    boxes << ui->txtAddress1 << ui->txtAddress2 << ui->txtAddress3 << ui->txtAge << ui->txtHospNum << ui->txtZipCode;
    for (QLineEdit* e : boxes)
        e->clear();
    ui->dtpBirthDate->clearDate();
    ui->cmdSave->setEnabled(false);
}

void frmWalkInUpdate::cmdClose_Click() {
    trail(QStringLiteral("Click Exit; "));
    reject();
}

void frmWalkInUpdate::done(int r) {
    // The exit trail is written once per opening, and only after Form_Load has set m_loaded,
    // however the dialog closes.
    forms::guard([this] {
        if (m_loaded) {
            m_loaded = false;
            trail(QStringLiteral("Exit Update WalkIn File Form; "));
        }
    });
    QDialog::done(r);
}

void frmWalkInUpdate::searchBoxEnter() {
    txtSearch_Enter();
}

void frmWalkInUpdate::gridChosen() {
    // A chosen grid row loads only when the last search listed rows, since Edit is enabled only
    // then.
    if (ui->cmdEdit->isEnabled())
        cmdEdit_Click();
}

bool frmWalkInUpdate::watch(QObject* watched, QEvent* event) {
    // Leaving the birth date runs the age check without consuming the event, so the focus change
    // still goes ahead.
    if (event->type() == QEvent::FocusOut && watched == ui->dtpBirthDate)
        dtpBirthDate_LostFocus();
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter in the zip code box runs the lookup and is consumed, so it does not move on.
    if (watched == ui->txtZipCode && formparts::isEnter(key)) {
        zipCodeLookUp();
        return true;
    }
    // Enter moves on to the next field of the record, when that one is visible.
    const std::pair<QObject*, QWidget*> next[] = {{ui->dtpBirthDate, ui->cmbSex},
                                                  {ui->cmbSex, ui->cmbCivil},
                                                  {ui->cmbCivil, ui->txtAddress1},
                                                  {ui->txtAddress1, ui->txtAddress2},
                                                  {ui->txtAddress2, ui->txtZipCode}};
    for (const auto& [from, to] : next) {
        if (watched != from)
            continue;
        // Enter is consumed even when the next field is hidden, so focus then stays put; other
        // keys fall through.
        if (formparts::isEnter(key)) {
            if (to->isVisible())
                to->setFocus();
            return true;
        }
        break;
    }
    // Any remaining key in a line edit goes to upperCaseTyped, whose result decides whether the
    // key is consumed.
    if (auto* box = qobject_cast<QLineEdit*>(watched))
        return formparts::upperCaseTyped(box, key);
    return false;
}
