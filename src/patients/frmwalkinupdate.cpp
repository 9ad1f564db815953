#include "patients/frmwalkinupdate.h"

#include "common/connections.h"
#include "common/modglobals.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "patients/formparts.h"
#include "patients/walkin.h"
#include "patients/walkinform.h"
#include "platform/compat/vbdates.h"
#include "platform/compat/vbtext.h"
#include "platform/db/dberror.h"
#include "platform/forms/msgbox.h"
#include "suite/recordsetmodel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using formparts::box;
using formparts::button;
using formparts::trail;

frmWalkInUpdate& frmWalkInUpdate::instance() {
    static frmWalkInUpdate* window = new frmWalkInUpdate;
    return *window;
}

frmWalkInUpdate::frmWalkInUpdate() {
    setObjectName(QStringLiteral("frmWalkInUpdate"));
    setWindowTitle(QStringLiteral("Update Walk-In File"));
    setModal(true);
    auto* title = formparts::titleLabel(QStringLiteral("Walk In Update"), this);

    m_ssWalkIn = new QTabWidget(this);
    m_ssWalkIn->setObjectName(QStringLiteral("ssWalkIn"));
    auto* searchTab = new QWidget(m_ssWalkIn);
    m_cmbSearchBy = new QComboBox(searchTab);
    m_cmbSearchBy->setObjectName(QStringLiteral("cmbSearchBy"));
    m_txtSearch = box(QStringLiteral("txtSearch"), searchTab);
    m_txtSearch->installEventFilter(this);
    auto* list = new QGroupBox(QStringLiteral("Search List"), searchTab);
    m_grdTable = new QTableView(list);
    m_grdTable->setObjectName(QStringLiteral("grdTable"));
    m_model = new suite::RecordsetModel(m_grdTable);
    m_model->setColumnLimit(4);
    m_model->setHeaders({QStringLiteral("Hospital #"), QStringLiteral("Last Name"), QStringLiteral("First Name"),
                         QStringLiteral("Middle Name")});
    m_grdTable->setModel(m_model);
    suite::setUpListView(m_grdTable);
    m_grdTable->installEventFilter(this);
    connect(m_grdTable, &QTableView::doubleClicked, this, [this] {
        if (m_cmdEdit->isEnabled())
            cmdEdit_Click();
    });
    m_cmdEdit = button(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"), list);
    connect(m_cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    auto* listLayout = new QVBoxLayout(list);
    listLayout->addWidget(m_grdTable);
    auto* editRow = new QHBoxLayout;
    editRow->addStretch();
    editRow->addWidget(m_cmdEdit);
    listLayout->addLayout(editRow);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Search by"), searchTab));
    searchRow->addWidget(m_cmbSearchBy);
    searchRow->addWidget(m_txtSearch, 1);
    auto* searchLayout = new QVBoxLayout(searchTab);
    searchLayout->addLayout(searchRow);
    searchLayout->addWidget(list, 1);
    m_ssWalkIn->addTab(searchTab, QStringLiteral("&Search Entry     "));

    auto* editTab = new QWidget(m_ssWalkIn);
    m_txtHospNum = box(QStringLiteral("txtHospNum"), editTab);
    m_txtHospNum->setReadOnly(true);
    auto* name = new QGroupBox(QStringLiteral("Name"), editTab);
    m_txtLastName = box(QStringLiteral("txtLastName"), name);
    m_txtFirstName = box(QStringLiteral("txtFirstName"), name);
    m_txtMiddleName = box(QStringLiteral("txtMiddleName"), name);
    auto* nameLayout = new QFormLayout(name);
    nameLayout->addRow(QStringLiteral("Last Name"), m_txtLastName);
    nameLayout->addRow(QStringLiteral("First Name"), m_txtFirstName);
    nameLayout->addRow(QStringLiteral("Middle Name"), m_txtMiddleName);
    auto* personal = new QGroupBox(QStringLiteral("Personal Information"), editTab);
    m_dtpBirthDate = new OptionalDateEdit(personal);
    m_dtpBirthDate->setObjectName(QStringLiteral("dtpBirthDate"));
    m_txtAge = box(QStringLiteral("txtAge"), personal);
    m_cmbSex = new QComboBox(personal);
    m_cmbSex->setObjectName(QStringLiteral("cmbSex"));
    m_cmbCivil = new QComboBox(personal);
    m_cmbCivil->setObjectName(QStringLiteral("cmbCivil"));
    auto* personalLayout = new QFormLayout(personal);
    personalLayout->addRow(QStringLiteral("Birth Date:"), m_dtpBirthDate);
    personalLayout->addRow(QStringLiteral("Age"), m_txtAge);
    personalLayout->addRow(QStringLiteral("Sex:"), m_cmbSex);
    personalLayout->addRow(QStringLiteral("Civil Status"), m_cmbCivil);
    auto* address = new QGroupBox(QStringLiteral("Address"), editTab);
    m_txtAddress1 = box(QStringLiteral("txtAddress1"), address);
    m_txtAddress2 = box(QStringLiteral("txtAddress2"), address);
    m_txtZipCode = box(QStringLiteral("txtZipCode"), address);
    m_txtZipCode->setMaximumWidth(90);
    m_cmdZipCode = button(QStringLiteral("cmdZipCode"), QStringLiteral("..."), address);
    m_cmdZipCode->setMaximumWidth(32);
    m_txtAddress3 = box(QStringLiteral("txtAddress3"), address);
    m_txtAddress3->setReadOnly(true);
    connect(m_cmdZipCode, &QPushButton::clicked, this, [this] { cmdZipCode_Click(); });
    auto* addressLayout = new QGridLayout(address);
    addressLayout->addWidget(new QLabel(QStringLiteral("House # / Street"), address), 0, 0);
    addressLayout->addWidget(m_txtAddress1, 0, 1, 1, 3);
    addressLayout->addWidget(new QLabel(QStringLiteral("Barangay"), address), 1, 0);
    addressLayout->addWidget(m_txtAddress2, 1, 1, 1, 3);
    addressLayout->addWidget(new QLabel(QStringLiteral("Town /  Province"), address), 2, 0);
    addressLayout->addWidget(m_txtZipCode, 2, 1);
    addressLayout->addWidget(m_cmdZipCode, 2, 2);
    addressLayout->addWidget(m_txtAddress3, 2, 3);
    addressLayout->setColumnStretch(3, 1);
    m_cmdSave = button(QStringLiteral("cmdSave"), QStringLiteral("&Save"), editTab);
    connect(m_cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    auto* hosp = new QHBoxLayout;
    hosp->addWidget(new QLabel(QStringLiteral("Hospital #"), editTab));
    hosp->addWidget(m_txtHospNum);
    hosp->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addWidget(name);
    columns->addWidget(personal);
    auto* saveRow = new QHBoxLayout;
    saveRow->addStretch();
    saveRow->addWidget(m_cmdSave);
    auto* editLayout = new QVBoxLayout(editTab);
    editLayout->addLayout(hosp);
    editLayout->addLayout(columns);
    editLayout->addWidget(address);
    editLayout->addLayout(saveRow);
    m_ssWalkIn->addTab(editTab, QStringLiteral("&Edit Entry     "));

    m_cmdClose = button(QStringLiteral("cmdClose"), QStringLiteral("&Close"), this);
    connect(m_cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(m_cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_ssWalkIn, 1);
    layout->addLayout(closeRow);

    for (QWidget* w : std::initializer_list<QWidget*>{m_txtLastName, m_txtFirstName, m_txtMiddleName, m_dtpBirthDate,
                                                      m_cmbSex, m_cmbCivil, m_txtAddress1, m_txtAddress2, m_txtZipCode})
        w->installEventFilter(this);
    resize(760, 520);
}

int frmWalkInUpdate::exec() {
    Form_Load();
    return QDialog::exec();
}

void frmWalkInUpdate::Form_Load() {
    m_loaded = true;
    m_cmbSearchBy->clear();
    m_cmbSearchBy->addItems({QStringLiteral("Last Name"), QStringLiteral("Hospital #")});
    m_cmbSearchBy->setCurrentIndex(0);
    m_cmbSex->clear();
    m_cmbSex->addItems({QStringLiteral("MALE"), QStringLiteral("FEMALE")});
    m_cmbSex->setCurrentIndex(-1);
    m_cmbCivil->clear();
    m_cmbCivil->addItems({QStringLiteral("CHILD"), QStringLiteral("SINGLE"), QStringLiteral("MARRIED"),
                          QStringLiteral("WIDOW/ER"), QStringLiteral("SEPARATED"), QStringLiteral("DIVORCED")});
    m_cmbCivil->setCurrentIndex(-1);
    m_txtSearch->clear();
    m_model->clear();
    ClearWalkInFields();
    trail(QStringLiteral("Open Update WalkIn File Form; "));
    m_ssWalkIn->setCurrentIndex(0);
    // Nothing to edit or save until a search lists a patient and a record is loaded.
    m_cmdEdit->setEnabled(false);
    m_cmdSave->setEnabled(false);
    m_txtSearch->setFocus();
}

void frmWalkInUpdate::txtSearch_Enter() {
    const db::Recordset rs =
        common::userConnection().call(QStringLiteral("PATIENT_DATA..spGlobal_ListWalkIn"),
                                      {QString::number(qMax(0, m_cmbSearchBy->currentIndex())), m_txtSearch->text()});
    m_cmdEdit->setEnabled(!rs.isEmpty());
    m_grdTable->setUpdatesEnabled(false);
    m_model->setRecordset(rs);
    m_grdTable->setColumnWidth(0, suite::twipsToPixels(this, 1500));
    for (int c = 1; c < 4; ++c)
        m_grdTable->setColumnWidth(c, suite::twipsToPixels(this, 2250));
    if (!rs.isEmpty())
        m_grdTable->setCurrentIndex(m_model->index(0, 0));
    m_grdTable->setUpdatesEnabled(true);
    m_txtSearch->setFocus();
}

void frmWalkInUpdate::cmdEdit_Click() {
    const QModelIndex current = m_grdTable->currentIndex();
    LoadWalkInPatient(m_model->text(current.isValid() ? current.row() : 0, 0));
    m_ssWalkIn->setCurrentIndex(1);
    trail(QStringLiteral("Click Edit; "));
}

void frmWalkInUpdate::LoadWalkInPatient(const QString& hospNum) {
    const db::Recordset rs =
        common::userConnection().call(QStringLiteral("PATIENT_DATA..spGlobal_LoadWalkIn"), {hospNum});
    if (rs.eof())
        return;
    m_txtHospNum->setText(rs.text(QStringLiteral("HospNum")));
    m_txtLastName->setText(rs.text(QStringLiteral("LastName")));
    m_txtFirstName->setText(rs.text(QStringLiteral("FirstName")));
    m_txtMiddleName->setText(rs.text(QStringLiteral("MiddleName")));
    const auto birth = compat::parseDateTime(rs.text(QStringLiteral("BirthDate")));
    if (birth)
        m_dtpBirthDate->setDate(birth->date());
    else
        m_dtpBirthDate->clearDate();
    m_txtAge->setText(rs.text(QStringLiteral("Age")));
    m_loadedSex = rs.text(QStringLiteral("Sex"));
    // A sex the list does not know is shown without a choice rather than as a guess.
    const QString sex = m_loadedSex.trimmed().toUpper();
    m_cmbSex->setCurrentIndex(sex == u"M" ? 0 : sex == u"F" ? 1 : -1);
    m_loadedCivil = rs.text(QStringLiteral("CivilStatusID")).trimmed();
    bool ok = false;
    const int civil = m_loadedCivil.toInt(&ok);
    m_cmbCivil->setCurrentIndex(m_loadedCivil.isEmpty() ? 1 : (ok && civil >= 0 && civil < 6 ? civil : -1));
    m_txtAddress1->setText(rs.text(QStringLiteral("Address1")));
    m_txtAddress2->setText(rs.text(QStringLiteral("Address2")));
    m_txtAddress3->setText(rs.text(QStringLiteral("Address3")));
    m_txtZipCode->setText(rs.text(QStringLiteral("ZipCode")));
    m_cmdSave->setEnabled(true);
}

void frmWalkInUpdate::dtpBirthDate_LostFocus() {
    if (!m_dtpBirthDate->hasDate())
        return;
    const int years = walkin::ageInYears(m_dtpBirthDate->date());
    if (m_txtAge->text().trimmed() != QString::number(years)) {
        forms::msgBox(QStringLiteral("The patient's age will be updated to %1.").arg(years));
        m_txtAge->setText(QString::number(years));
    }
}

void frmWalkInUpdate::zipCodePicked(const QString& town, const QString& province, const QString& zip) {
    m_txtZipCode->setText(zip);
    m_txtAddress3->setText(town + QStringLiteral(", ") + province);
    if (m_cmdSave->isVisible())
        m_cmdSave->setFocus();
}

void frmWalkInUpdate::cmdZipCode_Click() {
    Feyland::clsRadioSearch& search = *session().RadioSearch;
    search.SearchMode = true;
    QString criteria;
    if (search.SearchListing(criteria, suite::TownList))
        zipCodePicked(search.AddressRecord.Town, search.AddressRecord.Province, search.AddressRecord.ResultCode);
}

void frmWalkInUpdate::cmdSave_Click() {
    if (!m_cmdSave->isEnabled())
        return;
    const QString hospNum = m_txtHospNum->text();
    const QString sex = m_cmbSex->currentIndex() < 0 ? m_loadedSex : m_cmbSex->currentText().left(1);
    const QString civil = m_cmbCivil->currentIndex() < 0 ? m_loadedCivil : QString::number(m_cmbCivil->currentIndex());
    try {
        db::Connection& c = common::userConnection();
        // The record and its log row are one change: both or neither.
        db::Transaction tx(c);
        c.call(QStringLiteral("PATIENT_DATA..spGlobal_UpdateWalkIn"),
               {hospNum, m_txtLastName->text(), m_txtFirstName->text(), m_txtMiddleName->text(),
                m_dtpBirthDate->hasDate() ? compat::formatDate(m_dtpBirthDate->date(), QStringLiteral("mm/dd/yyyy"))
                                          : QString(),
                m_txtAge->text(), sex, civil, m_txtAddress1->text(), m_txtAddress2->text(), m_txtZipCode->text()});
        modGlobals::LogUserUpdate(c, session().CurrentUser->employeecode(), session().DeptRevenueID,
                                  QStringLiteral("UPDATE WALK-IN FILE ") + hospNum.trimmed());
        tx.commit();
    } catch (const db::DbError& e) {
        forms::msgBox(QStringLiteral("The patient's information was not updated.\r\n\r\n") + e.message(),
                      forms::Buttons::Ok, forms::Icon::Critical, QStringLiteral("Warning"));
        return;
    }
    trail(QStringLiteral("Click Save; "));
    forms::msgBox(QStringLiteral("Patient's information has been updated."), forms::Buttons::Ok,
                  forms::Icon::Information);
    ClearWalkInFields();
    m_ssWalkIn->setCurrentIndex(0);
    txtSearch_Enter();
}

void frmWalkInUpdate::ClearWalkInFields() {
    for (QLineEdit* e : {m_txtAddress1, m_txtAddress2, m_txtAddress3, m_txtAge, m_txtFirstName, m_txtHospNum,
                         m_txtLastName, m_txtMiddleName, m_txtZipCode})
        e->clear();
    m_dtpBirthDate->clearDate();
    m_cmdSave->setEnabled(false);
}

void frmWalkInUpdate::cmdClose_Click() {
    trail(QStringLiteral("Click Exit; "));
    reject();
}

void frmWalkInUpdate::done(int r) {
    if (m_loaded) {
        m_loaded = false;
        trail(QStringLiteral("Exit Update WalkIn File Form; "));
    }
    QDialog::done(r);
}

bool frmWalkInUpdate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && watched == m_dtpBirthDate)
        dtpBirthDate_LostFocus();
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const auto upper = [key](QLineEdit* e) {
        const QString typed = key->text();
        if (typed.size() != 1 || compat::upperKey(typed.at(0)) == typed.at(0))
            return false;
        e->insert(QString(compat::upperKey(typed.at(0))));
        return true;
    };
    const auto moveTo = [](QWidget* w) {
        if (w->isVisible())
            w->setFocus();
        return true;
    };
    if (watched == m_txtSearch) {
        if (enter) {
            txtSearch_Enter();
            return true;
        }
        if (key->key() == Qt::Key_Down)
            return moveTo(m_grdTable);
        return upper(m_txtSearch);
    }
    if (watched == m_grdTable && enter) {
        if (m_cmdEdit->isEnabled())
            cmdEdit_Click();
        return true;
    }
    const std::pair<QWidget*, QWidget*> next[] = {{m_txtLastName, m_txtFirstName},
                                                  {m_txtFirstName, m_txtMiddleName},
                                                  {m_txtMiddleName, m_dtpBirthDate},
                                                  {m_dtpBirthDate, m_cmbSex},
                                                  {m_cmbSex, m_cmbCivil},
                                                  {m_cmbCivil, m_txtAddress1},
                                                  {m_txtAddress1, m_txtAddress2},
                                                  {m_txtAddress2, m_txtZipCode}};
    for (const auto& [from, to] : next) {
        if (watched != from)
            continue;
        if (enter)
            return moveTo(to);
        if (auto* e = qobject_cast<QLineEdit*>(from))
            return upper(e);
        return QDialog::eventFilter(watched, event);
    }
    if (watched == m_txtZipCode) {
        if (enter) {
            Lunadrel::clsCodeSearch& search = *session().CodeSearch;
            search.SearchMode = true;
            QString criteria = m_txtZipCode->text();
            if (search.SearchListing(criteria, suite::TownList))
                zipCodePicked(search.AddressRecord.Town, search.AddressRecord.Province,
                              search.AddressRecord.ResultCode);
            return true;
        }
        return upper(m_txtZipCode);
    }
    return QDialog::eventFilter(watched, event);
}
