/*
 * Registers a walk-in patient: the window checks the birth date, gathers names, sex, civil status
 * and address into a walkin::Patient and hands it to the base class's registerPatient with the
 * cash-patient procedure. Event filters on the options, the birth date, the zip code and the town
 * box give Enter and focus-out their own steps: filling the age, running a town lookup and moving
 * on. Each opening goes through exec, which resets the entry before the dialog shows. Closing by
 * any route passes through reject, which asks before leaving edited entry, and NewEntry tells the
 * caller whether the last opening saved a patient.
 */
#include "patients/frmaddwalkin.h"

#include "common/sessionstate.h"
#include "patients/formparts.h"
#include "patients/frmaddwalkinqueries.h"
#include "patients/picklists.h"
#include "patients/walkinrows.h"
#include "platform/compat/vbdates.h"
#include "platform/forms/boundary.h"
#include "platform/forms/datebox.h"
#include "platform/forms/msgbox.h"

#include "ui_frmaddwalkin.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>

using formparts::trail;

frmAddWalkIn& frmAddWalkIn::instance() {
    // One window for the life of the program; it is never deleted, so m_newEntry outlives each
    // opening.
    static frmAddWalkIn* window = new frmAddWalkIn;
    return *window;
}

frmAddWalkIn::frmAddWalkIn() : ui(std::make_unique<Ui::frmAddWalkIn>()) {
    ui->setupUi(this);
    bindRows(ui->names, ui->address, ui->txtAge, ui->cmdSave);
    m_optCivil = {ui->optCivil_0, ui->optCivil_1, ui->optCivil_2, ui->optCivil_3, ui->optCivil_4, ui->optCivil_5};
    m_optSex = {ui->optSex_0, ui->optSex_1};
    ui->cmdSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    ui->cmdIgnore->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    ui->cmdExit->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));

    QList<QWidget*> order;
    for (QLineEdit* box : ui->names->boxes())
        order << box;
    for (QRadioButton* o : m_optCivil + m_optSex)
        order << o;
    order << ui->mskBdate << ui->txtAge << ui->address->txtHouse() << ui->address->txtBarangay()
          << ui->address->txtZipCode() << ui->address->cmdTown() << ui->address->txtTown() << ui->cmdSave
          << ui->cmdIgnore << ui->cmdExit;
    // Chains the list into one Tab path, from the last-name box through the options and address to
    // Exit.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    // The options are filtered so that a typed key moves on; the birth date, zip code and town
    // boxes for Enter and focus-out.
    for (QWidget* w : m_optCivil + m_optSex)
        w->installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(ui->mskBdate), static_cast<QWidget*>(ui->address->txtZipCode()),
                       static_cast<QWidget*>(ui->address->txtTown())})
        w->installEventFilter(this);

    watchChanges(ui->names->boxes() << ui->txtAge << ui->address->txtHouse() << ui->address->txtBarangay()
                                    << ui->address->txtTown());
    forms::on(ui->cmdSave, &QPushButton::clicked, this, &frmAddWalkIn::cmdSave_Click);
    forms::on(ui->cmdIgnore, &QPushButton::clicked, this, &frmAddWalkIn::cmdIgnore_Click);
    forms::on(ui->cmdExit, &QPushButton::clicked, this, &frmAddWalkIn::cmdExit_Click);
    forms::on(ui->address->cmdTown(), &QPushButton::clicked, this, &frmAddWalkIn::cmdTown_Click);
}

frmAddWalkIn::~frmAddWalkIn() = default;

int frmAddWalkIn::exec() {
    // The reset runs before every showing, so each opening starts with empty boxes and the default
    // options.
    Form_Load();
    return QDialog::exec();
}

void frmAddWalkIn::Form_Load() {
    clearEntry(true);
    ui->optCivil_1->setChecked(true);
    ui->optSex_0->setChecked(true);
    // The picker opens empty: a birth date is the user's to give, never one the window supplies.
    ui->mskBdate->clearDate();
    trail(QStringLiteral("Open Walk-In Patient Form; "));
    ui->names->txtLastName()->setFocus();
}

void frmAddWalkIn::cmdSave_Click() {
    // A blank birth date is asked for before any other test, since the later tests need a date.
    if (ui->mskBdate->isBlank()) {
        formparts::askForBirthDate(ui->mskBdate);
        return;
    }
    // A date that does not exist is refused as typed, never turned into another one; so is a day to come.
    if (!forms::datesHeld({{ui->mskBdate, formparts::birthDateWords()}}, windowTitle()) ||
        !formparts::birthDateNotAfterToday(ui->mskBdate, ui->mskBdate->date(), windowTitle()))
        return;
    walkin::Patient p = patientInRows();
    p.sex = walkin::sexCode(ui->optSex_0->isChecked());
    p.birthDate = compat::shortDate(ui->mskBdate->date());
    // Takes the last checked option's index, or -1 when none is checked.
    int civil = -1;
    for (int i = 0; i < m_optCivil.size(); ++i)
        if (m_optCivil[i]->isChecked())
            civil = i;
    p.civilStatus = walkin::civilStatusCode(civil);
    // On a failed registration the window stays open with the entry as typed.
    if (!registerPatient(addwalkin::queries::spAddCashPatient, p))
        return;
    // The new patient's last name goes into the patient list's search box.
    frmPatientList::instance().txtSearch()->setText(p.lastName);
    // The flag is set before reject, which still passes through queryUnload.
    m_newEntry = true;
    trail(QStringLiteral("Click Save; "));
    reject();
}

void frmAddWalkIn::cmdIgnore_Click() {
    for (QLineEdit* e : ui->names->boxes())
        e->clear();
    ui->mskBdate->clearDate();
    for (QLineEdit* e : {ui->txtAge, ui->address->txtHouse(), ui->address->txtBarangay(), ui->address->txtTown()})
        e->clear();
    ui->optCivil_1->setChecked(true);
    ui->optSex_0->setChecked(true);
    trail(QStringLiteral("Click Clear; "));
}

void frmAddWalkIn::cmdExit_Click() {
    // Leaving by Exit reports no new patient, whatever an earlier opening saved.
    m_newEntry = false;
    trail(QStringLiteral("Exit Walk-In Patient Form; "));
    reject();
}

void frmAddWalkIn::cmdTown_Click() {
    // A focus-out from the town box also calls this, so the guard keeps a lookup from starting
    // while one is already open.
    if (inLookUp())
        return;
    lookUpTown(QString(), [](const suite::AddressRecord& r) { return walkin::townText(r.Town, r.Province); });
    // Picked or not, the focus moves on.
    focusNextChild();
}

void frmAddWalkIn::zipCodeLookUp() {
    bool cancelled = false;
    // A town found moves the focus on; a cancelled lookup puts it back on the zip code; otherwise
    // the focus stays where it is.
    if (lookUpTown(
            ui->address->txtZipCode()->text(),
            [](const suite::AddressRecord& r) { return walkin::townText(r.Town, r.Province); }, &cancelled))
        focusNextChild();
    else if (cancelled)
        ui->address->txtZipCode()->setFocus();
}

void frmAddWalkIn::ageFromBirthDate() {
    // The age is worked out from the date as "mm/dd/yyyy" text.
    ui->txtAge->setText(walkin::ageText(compat::formatDate(ui->mskBdate->date(), QStringLiteral("mm/dd/yyyy"))));
}

bool frmAddWalkIn::onBirthDate(QObject* watched) const {
    return watched == ui->mskBdate;
}

bool frmAddWalkIn::queryUnload() {
    // Only edited entry asks first; the exit line goes to the trail only when no question is
    // asked.
    if (m_edited) {
        return forms::msgBox(QStringLiteral("Are you sure you want to exit?"), forms::Buttons::YesNo, forms::Icon::None,
                             QStringLiteral("Message")) == forms::Answer::Yes;
    }
    trail(QStringLiteral("Exit Walk-In Patient Form; "));
    return true;
}

void frmAddWalkIn::reject() {
    bool close = false;
    // A failure inside queryUnload is caught by the guard and leaves close false, so the window
    // stays open.
    forms::guard([&] { close = queryUnload(); });
    if (close)
        QDialog::reject();
}

bool frmAddWalkIn::eventFilter(QObject* watched, QEvent* event) {
    return forms::guardFilter([&] {
        // Only a focus change the user made counts, and none while a lookup is open, since the
        // lookup's own window takes the focus.
        if (formparts::leftByUser(event) && !inLookUp()) {
            if (watched == ui->address->txtTown()) {
                cmdTown_Click();
                // False lets the focus change go on as the user asked.
                return false;
            }
            if (onBirthDate(watched)) {
                if (ui->mskBdate->isBlank()) {
                    formparts::askForBirthDate(ui->mskBdate);
                    return false;
                }
                // A date that does not exist, or a day to come, gives no age; Save refuses it.
                if (!formparts::bornByToday(ui->mskBdate->date()))
                    return false;
                ageFromBirthDate();
                // Leaving with the keyboard moves one field further on, past the age just filled.
                const auto reason = static_cast<QFocusEvent*>(event)->reason();
                // For example, Tab from the birth date already heads for the age; moving one step
                // further lands on the house box. Shift+Tab moves one step back, and the mouse's
                // target is left as it is.
                if (reason != Qt::MouseFocusReason)
                    focusNextPrevChild(reason == Qt::TabFocusReason);
                return false;
            }
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter in the zip code runs the lookup and is consumed, so it presses no default button.
        if (watched == ui->address->txtZipCode() && formparts::isEnter(key)) {
            zipCodeLookUp();
            return true;
        }
        if (onBirthDate(watched) && formparts::isEnter(key)) {
            // Enter always moves on, but fills the age only from a real date not after today.
            if (formparts::bornByToday(ui->mskBdate->date()))
                ageFromBirthDate();
            focusNextChild();
            return true;
        }
        // Any typed key on an option moves on.
        if (qobject_cast<QRadioButton*>(watched) && !key->text().isEmpty()) {
            focusNextChild();
            return true;
        }
        return false;
    });
}
