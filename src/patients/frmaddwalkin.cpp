#include "patients/frmaddwalkin.h"

#include "common/connections.h"
#include "common/openers.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "patients/formparts.h"
#include "patients/picklists.h"
#include "patients/walkin.h"
#include "patients/walkinform.h"
#include "platform/compat/vbdates.h"
#include "platform/compat/vbtext.h"
#include "platform/db/dberror.h"
#include "platform/forms/msgbox.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

using formparts::box;
using formparts::isEnter;
using formparts::leftByUser;
using formparts::trail;
using formparts::upperCaseTyped;

frmAddWalkIn& frmAddWalkIn::instance() {
    static frmAddWalkIn* window = new frmAddWalkIn;
    return *window;
}

frmAddWalkIn::frmAddWalkIn() {
    setObjectName(QStringLiteral("frmAddWalkIn"));
    setWindowTitle(QStringLiteral("Walk-In Patients"));
    setModal(true);
    auto* title = formparts::titleLabel(QStringLiteral("Add Walk-In Patients"), this);

    auto* names = new QGroupBox(QStringLiteral("Patient's Name"), this);
    m_txtLastName = box(QStringLiteral("txtLastName"), names);
    m_txtFirstName = box(QStringLiteral("txtFirstName"), names);
    m_txtMiddleName = box(QStringLiteral("txtMiddleName"), names);
    auto* ng = new QGridLayout(names);
    ng->addWidget(new QLabel(QStringLiteral("Last Name"), names), 0, 0);
    ng->addWidget(new QLabel(QStringLiteral("First Name"), names), 0, 1);
    ng->addWidget(new QLabel(QStringLiteral("Middle Name"), names), 0, 2);
    ng->addWidget(m_txtLastName, 1, 0);
    ng->addWidget(m_txtFirstName, 1, 1);
    ng->addWidget(m_txtMiddleName, 1, 2);

    auto* civil = new QGroupBox(QStringLiteral("Civil Status"), this);
    auto* cg = new QGridLayout(civil);
    const QStringList civilCaptions = {QStringLiteral("Child"),     QStringLiteral("Single"),
                                       QStringLiteral("Married"),   QStringLiteral("Widow/er"),
                                       QStringLiteral("Separated"), QStringLiteral("Divorced")};
    for (int i = 0; i < 6; ++i) {
        m_optCivil[i] = new QRadioButton(civilCaptions[i], civil);
        m_optCivil[i]->setObjectName(QStringLiteral("optCivil_%1").arg(i));
        cg->addWidget(m_optCivil[i], i / 3, i % 3);
    }
    auto* sex = new QGroupBox(QStringLiteral("Sex"), this);
    auto* sg = new QHBoxLayout(sex);
    const QStringList sexCaptions = {QStringLiteral("Male"), QStringLiteral("Female")};
    for (int i = 0; i < 2; ++i) {
        m_optSex[i] = new QRadioButton(sexCaptions[i], sex);
        m_optSex[i]->setObjectName(QStringLiteral("optSex_%1").arg(i));
        sg->addWidget(m_optSex[i]);
    }

    m_mskBdate = new OptionalDateEdit(this);
    m_mskBdate->setObjectName(QStringLiteral("mskBdate"));
    m_txtAge = box(QStringLiteral("txtAge"), this);
    auto* birth = new QHBoxLayout;
    birth->addWidget(new QLabel(QStringLiteral("Birth Date"), this));
    birth->addWidget(m_mskBdate);
    birth->addSpacing(16);
    birth->addWidget(new QLabel(QStringLiteral("Age"), this));
    birth->addWidget(m_txtAge);

    auto* address = new QGroupBox(QStringLiteral("Address"), this);
    m_txtHouse = box(QStringLiteral("txtHouse"), address);
    m_txtBarangay = box(QStringLiteral("txtBarangay"), address);
    m_txtZipCode = box(QStringLiteral("txtZipCode"), address);
    m_txtZipCode->setMaximumWidth(90);
    m_cmdTown = new QPushButton(QStringLiteral("..."), address);
    m_cmdTown->setObjectName(QStringLiteral("cmdTown"));
    m_cmdTown->setAutoDefault(false);
    m_cmdTown->setMaximumWidth(32);
    m_txtTown = box(QStringLiteral("txtTown"), address);
    auto* ag = new QGridLayout(address);
    ag->addWidget(new QLabel(QStringLiteral("St./House No."), address), 0, 0);
    ag->addWidget(m_txtHouse, 0, 1, 1, 3);
    ag->addWidget(new QLabel(QStringLiteral("Barangay"), address), 1, 0);
    ag->addWidget(m_txtBarangay, 1, 1, 1, 3);
    ag->addWidget(new QLabel(QStringLiteral("Town/Province"), address), 2, 0);
    ag->addWidget(m_txtZipCode, 2, 1);
    ag->addWidget(m_cmdTown, 2, 2);
    ag->addWidget(m_txtTown, 2, 3);
    ag->setColumnStretch(3, 1);

    m_cmdSave = new QPushButton(QStringLiteral("&Save Entry"), this);
    m_cmdSave->setObjectName(QStringLiteral("cmdSave"));
    m_cmdIgnore = new QPushButton(QStringLiteral("&Clear Entry"), this);
    m_cmdIgnore->setObjectName(QStringLiteral("cmdIgnore"));
    m_cmdExit = new QPushButton(QStringLiteral("&Exit w/o Saving"), this);
    m_cmdExit->setObjectName(QStringLiteral("cmdExit"));
    const QStyle::StandardPixmap pictures[] = {QStyle::SP_DialogSaveButton, QStyle::SP_DialogResetButton,
                                               QStyle::SP_DialogCancelButton};
    QPushButton* buttons[] = {m_cmdSave, m_cmdIgnore, m_cmdExit};
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (int i = 0; i < 3; ++i) {
        buttons[i]->setFlat(true);
        buttons[i]->setAutoDefault(false);
        buttons[i]->setIcon(style()->standardIcon(pictures[i]));
        row->addWidget(buttons[i]);
    }
    connect(m_cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(m_cmdIgnore, &QPushButton::clicked, this, [this] { cmdIgnore_Click(); });
    connect(m_cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    connect(m_cmdTown, &QPushButton::clicked, this, [this] { cmdTown_Click(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(names);
    auto* middle = new QHBoxLayout;
    middle->addWidget(civil, 2);
    middle->addWidget(sex, 1);
    layout->addLayout(middle);
    layout->addLayout(birth);
    layout->addWidget(address);
    layout->addLayout(row);

    QWidget* order[] = {m_txtLastName, m_txtFirstName, m_txtMiddleName, m_optCivil[0], m_optCivil[1], m_optCivil[2],
                        m_optCivil[3], m_optCivil[4],  m_optCivil[5],   m_optSex[0],   m_optSex[1],   m_mskBdate,
                        m_txtAge,      m_txtHouse,     m_txtBarangay,   m_txtZipCode,  m_cmdTown,     m_txtTown,
                        m_cmdSave,     m_cmdIgnore,    m_cmdExit};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    for (QWidget* w : order)
        w->installEventFilter(this);
    m_mskBdate->findChild<QLineEdit*>()->installEventFilter(this);

    for (QLineEdit* e :
         {m_txtLastName, m_txtFirstName, m_txtMiddleName, m_txtAge, m_txtHouse, m_txtBarangay, m_txtTown})
        connect(e, &QLineEdit::textChanged, this, [this](const QString& text) { textChanged(text); });
    // A town typed over by hand is no longer the picked town: its zip code goes with it.
    connect(m_txtTown, &QLineEdit::textEdited, m_txtZipCode, &QLineEdit::clear);
}

int frmAddWalkIn::exec() {
    Form_Load();
    return QDialog::exec();
}

void frmAddWalkIn::Form_Load() {
    // The controls start as laid out; the members keep what earlier openings and openers left.
    for (QLineEdit* e : {m_txtLastName, m_txtFirstName, m_txtMiddleName, m_txtAge, m_txtHouse, m_txtBarangay,
                         m_txtZipCode, m_txtTown}) {
        const QSignalBlocker block(e);
        e->clear();
    }
    m_optCivil[1]->setChecked(true);
    m_optSex[0]->setChecked(true);
    m_mskBdate->setDate(QDate(2001, 9, 24));
    m_cmdSave->setEnabled(true);
    m_edited = false;
    trail(QStringLiteral("Open Walk-In Patient Form; "));
    m_txtLastName->setFocus();
}

void frmAddWalkIn::textChanged(const QString& text) {
    const bool filled = !text.isEmpty();
    m_cmdSave->setEnabled(filled);
    m_edited = filled;
}

void frmAddWalkIn::focusNextField(int steps) {
    for (int i = 0; i < steps; ++i)
        focusNextChild();
}

void frmAddWalkIn::cmdSave_Click() {
    walkin::Patient p;
    p.lastName = m_txtLastName->text();
    p.firstName = m_txtFirstName->text();
    p.middleName = m_txtMiddleName->text();
    p.houseStreet = m_txtHouse->text();
    p.barangay = m_txtBarangay->text();
    p.zipCode = m_txtZipCode->text();
    p.sex = m_optSex[0]->isChecked() ? QStringLiteral("M") : QStringLiteral("F");
    p.birthDate = m_mskBdate->hasDate() ? compat::shortDate(m_mskBdate->date()) : QString();
    p.civilStatus = QStringLiteral("1");
    for (int i = 0; i < 6; ++i)
        if (m_optCivil[i]->isChecked())
            p.civilStatus = QString::number(i);
    p.age = m_txtAge->text();

    if (!walkin::registerAndHandOver(QStringLiteral("CLINICAL_AREA..sp_Pulmoaddcashpatient"), p, m_patOrNum,
                                     m_patAmount))
        return;
    m_edited = false;
    frmPatientList::instance().txtSearch()->setText(p.lastName);
    m_newEntry = true;
    trail(QStringLiteral("Click Save; "));
    reject();
}

void frmAddWalkIn::cmdIgnore_Click() {
    for (QLineEdit* e : {m_txtLastName, m_txtFirstName, m_txtMiddleName})
        e->clear();
    m_mskBdate->clearDate();
    for (QLineEdit* e : {m_txtAge, m_txtHouse, m_txtBarangay, m_txtTown})
        e->clear();
    m_optCivil[1]->setChecked(true);
    m_optSex[0]->setChecked(true);
    trail(QStringLiteral("Click Clear; "));
}

void frmAddWalkIn::cmdExit_Click() {
    m_newEntry = false;
    trail(QStringLiteral("Exit Walk-In Patient Form; "));
    reject();
}

void frmAddWalkIn::cmdTown_Click() {
    if (m_inLookUp)
        return;
    m_inLookUp = true;
    Lunadrel::clsCodeSearch& search = *session().CodeSearch;
    QString criteria;
    if (search.SearchListing(criteria, suite::TownList)) {
        m_txtTown->setText(search.AddressRecord.Town + QStringLiteral(", ") + search.AddressRecord.Province);
        m_txtZipCode->setText(search.AddressRecord.ResultCode);
    }
    m_inLookUp = false;
    focusNextField();
}

void frmAddWalkIn::zipCodeLookUp() {
    if (m_inLookUp)
        return;
    m_inLookUp = true;
    Lunadrel::clsCodeSearch& search = *session().CodeSearch;
    QString criteria = m_txtZipCode->text();
    const bool picked = search.SearchListing(criteria, suite::TownList);
    m_inLookUp = false;
    if (picked) {
        m_txtTown->setText(search.AddressRecord.Town + QStringLiteral(", ") + search.AddressRecord.Province);
        m_txtZipCode->setText(search.AddressRecord.ResultCode);
        focusNextField();
    } else if (search.Cancelled) {
        m_txtZipCode->setFocus();
    }
}

void frmAddWalkIn::ageFromBirthDate() {
    m_txtAge->setText(QString::number(walkin::ageInYears(m_mskBdate->date())));
}

bool frmAddWalkIn::queryUnload() {
    if (m_edited) {
        return forms::msgBox(QStringLiteral("Are you sure you want to exit?"), forms::Buttons::YesNo, forms::Icon::None,
                             QStringLiteral("Message")) == forms::Answer::Yes;
    }
    trail(QStringLiteral("Exit Walk-In Patient Form; "));
    return true;
}

void frmAddWalkIn::reject() {
    if (queryUnload())
        QDialog::reject();
}

bool frmAddWalkIn::eventFilter(QObject* watched, QEvent* event) {
    const bool onDate = watched == m_mskBdate || watched == m_mskBdate->findChild<QLineEdit*>();
    if (leftByUser(event) && !m_inLookUp) {
        if (watched == m_txtTown) {
            cmdTown_Click();
            return false;
        }
        if (onDate && !m_mskBdate->hasFocus()) {
            if (m_mskBdate->hasDate()) {
                ageFromBirthDate();
            } else {
                formparts::askForBirthDate(m_mskBdate);
            }
            return false;
        }
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    for (QLineEdit* e : {m_txtLastName, m_txtFirstName, m_txtMiddleName, m_txtHouse, m_txtBarangay}) {
        if (watched != e)
            continue;
        if (isEnter(key)) {
            focusNextField();
            return true;
        }
        return upperCaseTyped(e, key);
    }
    if (watched == m_txtTown) {
        if (!key->text().isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
            m_txtZipCode->clear();
        return upperCaseTyped(m_txtTown, key);
    }
    if (watched == m_txtZipCode && isEnter(key)) {
        zipCodeLookUp();
        return true;
    }
    if (onDate && isEnter(key)) {
        if (m_mskBdate->hasDate())
            ageFromBirthDate();
        focusNextField();
        return true;
    }
    for (QRadioButton* o : m_optCivil) {
        if (watched == o && !key->text().isEmpty()) {
            focusNextField();
            return true;
        }
    }
    for (QRadioButton* o : m_optSex) {
        if (watched == o && !key->text().isEmpty()) {
            focusNextField();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
