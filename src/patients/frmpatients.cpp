#include "patients/frmpatients.h"

#include "common/connections.h"
#include "common/openers.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "patients/formparts.h"
#include "patients/walkin.h"
#include "patients/walkinform.h"
#include "platform/compat/vbtext.h"
#include "platform/db/dberror.h"
#include "platform/forms/msgbox.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using formparts::leftByUser;
using formparts::trail;

namespace {

const QString kEmptyDate = QStringLiteral("__/__/____");

} // namespace

frmPatients& frmPatients::instance() {
    static frmPatients* window = new frmPatients;
    return *window;
}

frmPatients::frmPatients() {
    setObjectName(QStringLiteral("frmPatients"));
    setWindowTitle(QStringLiteral("Walk-In Patients"));
    setModal(true);
    const auto box = [this](const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->installEventFilter(this);
        return e;
    };
    m_txtLastName = box(QStringLiteral("txtLastName"));
    m_txtFirstName = box(QStringLiteral("txtFirstName"));
    m_txtMiddleName = box(QStringLiteral("txtMiddleName"));
    m_mskBdate = box(QStringLiteral("mskBdate"));
    m_mskBdate->setInputMask(QStringLiteral("99/99/9999;_"));
    m_txtAge = box(QStringLiteral("txtAge"));
    m_txtHouse = box(QStringLiteral("txtHouse"));
    m_txtBarangay = box(QStringLiteral("txtBarangay"));
    m_txtTown = box(QStringLiteral("txtTown"));
    m_txtCivilStatus = box(QStringLiteral("txtCivilStatus"));
    m_cboSex = new QComboBox(this);
    m_cboSex->setObjectName(QStringLiteral("cboSex"));
    m_cboSex->setEditable(true);
    m_cboSex->installEventFilter(this);
    m_cboSex->lineEdit()->installEventFilter(this);
    const auto button = [this](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    m_cmdSave = button(QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    m_cmdIgnore = button(QStringLiteral("cmdIgnore"), QStringLiteral("&Ignore"));
    m_cmdExit = button(QStringLiteral("cmdExit"), QStringLiteral("&Exit"));
    m_cmdTown = button(QStringLiteral("cmdTown"), QStringLiteral("..."));
    m_cmdCivilStatus = button(QStringLiteral("cmdCivilStatus"), QStringLiteral("..."));
    m_cmdTown->setMaximumWidth(32);
    m_cmdCivilStatus->setMaximumWidth(32);
    connect(m_cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(m_cmdIgnore, &QPushButton::clicked, this, [this] { cmdIgnore_Click(); });
    connect(m_cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    connect(m_cmdTown, &QPushButton::clicked, this, [this] { cmdTown_Click(); });
    connect(m_cmdCivilStatus, &QPushButton::clicked, this, [this] { cmdCivilStatus_Click(); });

    auto* grid = new QGridLayout;
    int row = 0;
    const auto add = [&](const QString& label, QWidget* w, QWidget* extra = nullptr) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(w, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    };
    add(QStringLiteral("Last Name"), m_txtLastName);
    add(QStringLiteral("First Name"), m_txtFirstName);
    add(QStringLiteral("Middle Name"), m_txtMiddleName);
    add(QStringLiteral("Sex"), m_cboSex);
    add(QStringLiteral("Birth Date"), m_mskBdate);
    add(QStringLiteral("Age"), m_txtAge);
    add(QStringLiteral("St./House No."), m_txtHouse);
    add(QStringLiteral("Barangay"), m_txtBarangay);
    add(QStringLiteral("Town/Province"), m_txtTown, m_cmdTown);
    add(QStringLiteral("Civil Status"), m_txtCivilStatus, m_cmdCivilStatus);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdSave);
    buttons->addWidget(m_cmdIgnore);
    buttons->addWidget(m_cmdExit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    QWidget* order[] = {m_txtLastName, m_txtFirstName, m_txtMiddleName, m_mskBdate,       m_txtAge,
                        m_txtHouse,    m_txtBarangay,  m_txtTown,       m_txtCivilStatus, m_cmdSave,
                        m_cmdIgnore,   m_cmdExit,      m_cmdTown,       m_cmdCivilStatus, m_cboSex};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    for (QLineEdit* e : {m_txtAge, m_txtBarangay, m_txtCivilStatus, m_txtFirstName, m_txtHouse, m_txtLastName,
                         m_txtMiddleName, m_txtTown})
        connect(e, &QLineEdit::textChanged, this, [this](const QString& t) { changed(t); });
    connect(m_cboSex, &QComboBox::currentTextChanged, this, [this](const QString& t) { changed(t); });
    // A town typed over by hand is no longer the picked town: the stored zip code goes with it.
    connect(m_txtTown, &QLineEdit::textEdited, this, [this] { m_zipCode.clear(); });
    resize(460, 420);
}

int frmPatients::exec() {
    move(0, 0);
    for (QLineEdit* e : {m_txtLastName, m_txtFirstName, m_txtMiddleName, m_txtAge, m_txtHouse, m_txtBarangay, m_txtTown,
                         m_txtCivilStatus}) {
        const QSignalBlocker block(e);
        e->clear();
    }
    m_mskBdate->clear();
    {
        const QSignalBlocker block(m_cboSex);
        m_cboSex->clear();
        m_cboSex->addItems({QStringLiteral("MALE"), QStringLiteral("FEMALE")});
        m_cboSex->setCurrentIndex(0);
    }
    m_cmdSave->setEnabled(false);
    m_edited = false;
    trail(QStringLiteral("Open Walk-In Patient Form; "));
    return QDialog::exec();
}

void frmPatients::changed(const QString& text) {
    m_cmdSave->setEnabled(!text.isEmpty());
    m_edited = !text.isEmpty();
}

void frmPatients::cmdSave_Click() {
    walkin::Patient p;
    p.lastName = m_txtLastName->text();
    p.firstName = m_txtFirstName->text();
    p.middleName = m_txtMiddleName->text();
    p.houseStreet = m_txtHouse->text();
    p.barangay = m_txtBarangay->text();
    p.zipCode = m_zipCode;
    p.sex = m_cboSex->currentText() == u"MALE" ? QStringLiteral("M") : QStringLiteral("F");
    p.birthDate = m_mskBdate->displayText() == kEmptyDate ? QString() : m_mskBdate->displayText();
    p.civilStatus = m_civilStatus;
    p.age = m_txtAge->text();
    // The same loop as the newer window: a number the register holds is drawn past, never updated.
    if (!walkin::registerAndHandOver(QStringLiteral("radiology..sp_nucaddcashpatient"), p, m_patOrNum, m_patAmount))
        return;
    m_edited = false;
    openers::outRequest().show(openers::Showing::Modeless);
    trail(QStringLiteral("Click Save; "));
    reject();
}

void frmPatients::cmdIgnore_Click() {
    for (QLineEdit* e : {m_txtLastName, m_txtFirstName, m_txtMiddleName})
        e->clear();
    m_mskBdate->clear();
    for (QLineEdit* e : {m_txtAge, m_txtHouse, m_txtBarangay, m_txtTown, m_txtCivilStatus})
        e->clear();
    m_cboSex->setCurrentIndex(0);
    trail(QStringLiteral("Click Ignore; "));
}

void frmPatients::cmdExit_Click() {
    trail(QStringLiteral("Click Exit; "));
    reject();
}

void frmPatients::cmdTown_Click() {
    if (m_inLookUp)
        return;
    m_inLookUp = true;
    Lunadrel::clsCodeSearch& search = *session().CodeSearch;
    QString criteria = m_txtTown->text();
    if (search.SearchListing(criteria, suite::TownList)) {
        m_txtTown->setText(search.AddressRecord.Town + QStringLiteral(", ") + search.AddressRecord.Province +
                           QStringLiteral(" - ") + search.AddressRecord.ResultCode);
        m_zipCode = search.AddressRecord.ResultCode;
    }
    m_inLookUp = false;
}

void frmPatients::cmdCivilStatus_Click() {
    if (m_inLookUp)
        return;
    m_inLookUp = true;
    Lunadrel::clsCodeSearch& search = *session().CodeSearch;
    QString criteria = m_txtCivilStatus->text();
    if (search.SearchListing(criteria, suite::CivilStatusList)) {
        m_txtCivilStatus->setText(search.CivilStatusRecord.CivilStatus);
        m_civilStatus = search.CivilStatusRecord.ResultCode;
    }
    m_inLookUp = false;
}

void frmPatients::reject() {
    if (m_edited) {
        const bool leave = forms::msgBox(QStringLiteral("Are you sure you want to exit?"), forms::Buttons::YesNo,
                                         forms::Icon::Question, QStringLiteral("Message")) == forms::Answer::Yes;
        trail(QStringLiteral("Exit Walk-In Patient Form; "));
        if (!leave)
            return;
    }
    QDialog::reject();
}

bool frmPatients::eventFilter(QObject* watched, QEvent* event) {
    if (leftByUser(event) && !m_inLookUp) {
        if (watched == m_txtTown)
            cmdTown_Click();
        else if (watched == m_txtCivilStatus)
            cmdCivilStatus_Click();
        else if (watched == m_mskBdate) {
            if (m_mskBdate->displayText() != kEmptyDate) {
                m_txtAge->setText(QString::number(walkin::ageInYears(m_mskBdate->displayText())));
            } else {
                formparts::askForBirthDate(m_mskBdate);
            }
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        focusNextChild();
        return true;
    }
    if (watched == m_txtTown &&
        (!key->text().isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete))
        m_zipCode.clear();
    const QString typed = key->text();
    if (typed.size() == 1 && compat::upperKey(typed.at(0)) != typed.at(0)) {
        if (auto* e = qobject_cast<QLineEdit*>(watched)) {
            e->insert(QString(compat::upperKey(typed.at(0))));
            return true;
        }
        if (watched == m_cboSex && m_cboSex->lineEdit()) {
            m_cboSex->lineEdit()->insert(QString(compat::upperKey(typed.at(0))));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
