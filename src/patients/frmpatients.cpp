/*
 * Runs the older walk-in registration dialog, a single instance built on the shared walk-in entry
 * base. The constructor wires the name and address rows, the tab order, key filtering and change
 * watching, and exec resets the boxes at each opening. Save checks the birth date, gathers the
 * patient from the rows, registers it through the radiology procedure and opens the out-patient
 * request window. Save and Exit both close through reject, which asks before leaving when the
 * window was edited. The civil-status code and the hidden zip box keep their last picks across
 * openings.
 */
#include "patients/frmpatients.h"

#include "common/openers.h"
#include "common/sessionstate.h"
#include "patients/formparts.h"
#include "patients/frmpatientsqueries.h"
#include "patients/walkinrows.h"
#include "platform/forms/boundary.h"
#include "platform/forms/datebox.h"
#include "platform/forms/msgbox.h"

#include "ui_frmpatients.h"

#include <QKeyEvent>

using formparts::trail;

namespace {

// A birth date box holding a day to come, which gives no age (Save refuses it).
bool dayToCome(const QString& maskText) {
    // An unreadable or partial date gives false here, so the caller still fills the age from it.
    const QDate born = QDate::fromString(walkin::maskedBirthDate(maskText), QStringLiteral("MM/dd/yyyy"));
    return born.isValid() && !formparts::bornByToday(born);
}

} // namespace

frmPatients& frmPatients::instance() {
    // Built on first use and never deleted, so the boxes and picks outlive each closing.
    static frmPatients* window = new frmPatients;
    return *window;
}

frmPatients::frmPatients() : ui(std::make_unique<Ui::frmPatients>()) {
    ui->setupUi(this);
    bindRows(ui->names, ui->address, ui->txtAge, ui->cmdSave);
    // The zip code is the one of the last town pick, kept out of sight.
    ui->address->txtZipCode()->hide();
    // Tab order runs through the name boxes, birth date, age, address boxes and civil status, then
    // the buttons, the lookup buttons, and the sex box last.
    QList<QWidget*> order;
    for (QLineEdit* box : ui->names->boxes())
        order << box;
    order << ui->mskBdate << ui->txtAge << ui->address->txtHouse() << ui->address->txtBarangay()
          << ui->address->txtTown() << ui->txtCivilStatus << ui->cmdSave << ui->cmdIgnore << ui->cmdExit
          << ui->address->cmdTown() << ui->cmdCivilStatus << ui->cboSex;
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    // The window sees every key of its fields before they do.
    for (QWidget* w : order)
        if (!qobject_cast<QPushButton*>(w))
            w->installEventFilter(this);
    // The sex box's line edit is filtered too, so keys typed into it reach eventFilter.
    ui->cboSex->lineEdit()->installEventFilter(this);

    // These boxes, and the sex box just below, are watched for changes.
    watchChanges({ui->txtAge, ui->address->txtBarangay(), ui->txtCivilStatus, ui->names->txtFirstName(),
                  ui->address->txtHouse(), ui->names->txtLastName(), ui->names->txtMiddleName(),
                  ui->address->txtTown()});
    forms::on(ui->cboSex, &QComboBox::currentTextChanged, this, &frmPatients::changed);
    forms::on(ui->cmdSave, &QPushButton::clicked, this, &frmPatients::cmdSave_Click);
    forms::on(ui->cmdIgnore, &QPushButton::clicked, this, &frmPatients::cmdIgnore_Click);
    forms::on(ui->cmdExit, &QPushButton::clicked, this, &frmPatients::cmdExit_Click);
    forms::on(ui->address->cmdTown(), &QPushButton::clicked, this, &frmPatients::cmdTown_Click);
    forms::on(ui->cmdCivilStatus, &QPushButton::clicked, this, &frmPatients::cmdCivilStatus_Click);
}

frmPatients::~frmPatients() = default;

QString frmPatients::storedZipCode() const {
    return ui->address->zipCode();
}

int frmPatients::exec() {
    move(0, 0);
    // The boxes as designed; the zip and civil-status codes of earlier picks stay.
    const QString zip = ui->address->zipCode();
    // The zip is read before clearEntry and written back after it, so clearing the boxes does not
    // lose the last town pick.
    clearEntry(false);
    ui->address->txtZipCode()->setText(zip);
    {
        // Signals are blocked so that clearing the box does not reach the window's change
        // watchers.
        const QSignalBlocker block(ui->txtCivilStatus);
        ui->txtCivilStatus->clear();
    }
    ui->mskBdate->clear();
    {
        const QSignalBlocker block(ui->cboSex);
        ui->cboSex->clear();
        // The list is refilled at each opening so it holds exactly MALE and FEMALE, with MALE
        // chosen.
        ui->cboSex->addItems({QStringLiteral("MALE"), QStringLiteral("FEMALE")});
        ui->cboSex->setCurrentIndex(0);
    }
    ui->names->txtLastName()->setFocus();
    trail(QStringLiteral("Open Walk-In Patient Form; "));
    return QDialog::exec();
}

void frmPatients::cmdSave_Click() {
    // A birth date that does not exist is refused as typed, never registered as something else.
    const QString typedBirth = walkin::maskedBirthDate(ui->mskBdate->displayText());
    const QDate born = QDate::fromString(typedBirth, QStringLiteral("MM/dd/yyyy"));
    // An empty masked text skips this check; a typed date such as "02/30/2020" fails to parse and
    // is refused here.
    if (!typedBirth.isEmpty() && !born.isValid()) {
        forms::msgBox(forms::notADateText(typedBirth, formparts::birthDateWords()), forms::Buttons::Ok,
                      forms::Icon::Exclamation, windowTitle());
        ui->mskBdate->setFocus();
        return;
    }
    // A false result stops the save; the shared check shows its own message.
    if (!formparts::birthDateNotAfterToday(ui->mskBdate, born, windowTitle()))
        return;
    walkin::Patient p = patientInRows();
    p.sex = walkin::sexCodeOfText(ui->cboSex->currentText());
    // The birth date is stored as the masked text, not as the parsed date.
    p.birthDate = walkin::maskedBirthDate(ui->mskBdate->displayText());
    p.civilStatus = m_civilStatus;
    // The same draw as the newer window: a number the register holds is drawn past, never updated.
    if (!registerPatient(olderwalkin::queries::spAddCashPatient, p))
        return;
    // After a successful save the request window opens modeless, and the window then closes
    // through reject, which still asks first when edits are pending.
    openers::outRequest().show(openers::Showing::Modeless);
    trail(QStringLiteral("Click Save; "));
    reject();
}

void frmPatients::cmdIgnore_Click() {
    for (QLineEdit* e : ui->names->boxes())
        e->clear();
    ui->mskBdate->clear();
    for (QLineEdit* e :
         {ui->txtAge, ui->address->txtHouse(), ui->address->txtBarangay(), ui->address->txtTown(), ui->txtCivilStatus})
        e->clear();
    // Ignore leaves the zip and civil-status codes alone; sex goes back to the first item.
    ui->cboSex->setCurrentIndex(0);
    trail(QStringLiteral("Click Ignore; "));
}

void frmPatients::cmdExit_Click() {
    trail(QStringLiteral("Click Exit; "));
    reject();
}

void frmPatients::cmdTown_Click() {
    lookUpTown(ui->address->txtTown()->text(),
               [](const suite::AddressRecord& r) { return walkin::townTextWithZip(r.Town, r.Province, r.ResultCode); });
}

void frmPatients::cmdCivilStatus_Click() {
    // The lookup gives false when no civil status was picked, which leaves the box and the stored
    // code as they were.
    runLookUp([this](Lunadrel::clsCodeSearch& search) {
        QString criteria = ui->txtCivilStatus->text();
        if (!search.SearchListing(criteria, suite::CivilStatusList))
            return false;
        ui->txtCivilStatus->setText(search.CivilStatusRecord.CivilStatus);
        m_civilStatus = search.CivilStatusRecord.ResultCode;
        return true;
    });
}

bool frmPatients::queryUnload() {
    if (!m_edited)
        return true;
    // Any answer other than Yes keeps the window open; the trail line is written whatever the
    // answer.
    const bool leave = forms::msgBox(QStringLiteral("Are you sure you want to exit?"), forms::Buttons::YesNo,
                                     forms::Icon::Question, QStringLiteral("Message")) == forms::Answer::Yes;
    trail(QStringLiteral("Exit Walk-In Patient Form; "));
    return leave;
}

void frmPatients::reject() {
    bool close = false;
    // close stays false unless queryUnload returns true, so the dialog stays open otherwise.
    forms::guard([&] { close = queryUnload(); });
    if (close)
        QDialog::reject();
}

bool frmPatients::eventFilter(QObject* watched, QEvent* event) {
    return forms::guardFilter([&] {
        // Leaving a box opens the town or civil-status lookup, asks for a birth date when the mask
        // is blank, or fills the age from a date that is not in the future; nothing is done while
        // a lookup is already open.
        if (formparts::leftByUser(event) && !inLookUp()) {
            if (watched == ui->address->txtTown())
                cmdTown_Click();
            else if (watched == ui->txtCivilStatus)
                cmdCivilStatus_Click();
            else if (watched == ui->mskBdate && ui->mskBdate->displayText() == u"__/__/____")
                formparts::askForBirthDate(ui->mskBdate);
            else if (watched == ui->mskBdate && !dayToCome(ui->mskBdate->displayText()))
                ui->txtAge->setText(walkin::ageText(ui->mskBdate->displayText()));
            // The leave event always goes on to its box.
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter moves focus to the next field and is swallowed.
        if (formparts::isEnter(key)) {
            focusNextChild();
            return true;
        }
        // The shared rows upper-case their own boxes.
        if (watched == ui->txtAge || watched == ui->txtCivilStatus || watched == ui->mskBdate)
            return formparts::upperCaseTyped(static_cast<QLineEdit*>(watched), key);
        if (watched == ui->cboSex || watched == ui->cboSex->lineEdit())
            return formparts::upperCaseTyped(ui->cboSex->lineEdit(), key);
        return false;
    });
}
