#include "patients/picklists.h"

#include "common/connections.h"
#include "patients/formparts.h"
#include "patients/frmaddwalkin.h"
#include "platform/compat/vbtext.h"
#include "suite/recordsetmodel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using formparts::button;

PatientPickList::PatientPickList() {
    setModal(true);
    m_lblTitle = new QLabel(this);
    m_lblTitle->setObjectName(QStringLiteral("lblLabel_0"));
    QFont f = m_lblTitle->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 3);
    m_lblTitle->setFont(f);
    auto* lblSearch = new QLabel(QStringLiteral("Search"), this);
    lblSearch->setObjectName(QStringLiteral("lblLabel_1"));
    m_txtSearch = new QLineEdit(this);
    m_txtSearch->setObjectName(QStringLiteral("txtSearch"));
    m_txtSearch->installEventFilter(this);
    m_cmbSearch = new QComboBox(this);
    m_cmbSearch->setObjectName(QStringLiteral("cmbSearch"));
    m_chkCurrent = new QCheckBox(QStringLiteral("Current Registration Only"), this);
    m_chkCurrent->setObjectName(QStringLiteral("chkCurrent"));
    connect(m_chkCurrent, &QCheckBox::toggled, this, [this] { loadList(); });

    auto* frame = new QGroupBox(QStringLiteral("Patient List"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    m_grdTable = new QTableView(frame);
    m_grdTable->setObjectName(QStringLiteral("grdTable"));
    m_model = new suite::RecordsetModel(m_grdTable);
    m_model->setColumnLimit(5);
    m_grdTable->setModel(m_model);
    suite::setUpListView(m_grdTable);
    m_grdTable->installEventFilter(this);
    connect(m_grdTable, &QTableView::doubleClicked, this, [this] {
        if (m_cmdSelect->isEnabled())
            cmdSelect_Click();
    });
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_grdTable);

    m_cmdSelect = button(QStringLiteral("cmdSelect"), QStringLiteral("&Select"), this);
    m_cmdClose = button(QStringLiteral("cmdClose"), QStringLiteral("&Close"), this);
    m_cmdAddWalkIn = button(QStringLiteral("cmdAddWalkIn"), QStringLiteral("&Add Cash Patient"), this);
    m_cmdAddWalkIn->hide();
    connect(m_cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(m_cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    auto* search = new QHBoxLayout;
    search->addWidget(lblSearch);
    search->addWidget(m_txtSearch, 1);
    search->addWidget(m_cmbSearch);
    search->addWidget(m_chkCurrent);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdAddWalkIn);
    buttons->addStretch();
    buttons->addWidget(m_cmdSelect);
    buttons->addWidget(m_cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lblTitle);
    layout->addLayout(search);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);
    resize(760, 460);
}

int PatientPickList::exec() {
    // What the window's load does: the answer is reset, the search starts from the caller's text.
    m_resultCode.clear();
    m_valid = false;
    {
        const QSignalBlocker block(m_cmbSearch);
        m_cmbSearch->clear();
        m_cmbSearch->addItems({QStringLiteral("Last Name"), QStringLiteral("Admission #")});
        m_cmbSearch->setCurrentIndex(0);
    }
    {
        const QSignalBlocker block(m_chkCurrent);
        m_chkCurrent->setChecked(true);
    }
    prepareOpening();
    m_txtSearch->setText(m_patientRecord);
    loadList();
    if (m_txtSearch->isVisibleTo(this))
        m_txtSearch->setFocus();
    return QDialog::exec();
}

void PatientPickList::layOutGrid() {
    m_model->setHeaders(headers());
    const int widths[] = {1000, 2000, 2000, 2000, 1500};
    m_grdTable->verticalHeader()->setFixedWidth(suite::twipsToPixels(this, 200) + 12);
    for (int c = 0; c < 5; ++c)
        m_grdTable->setColumnWidth(c, suite::twipsToPixels(this, widths[c]));
    m_cmdSelect->setEnabled(false);
}

void PatientPickList::loadList() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    const QString type = QString::number(qMax(0, m_cmbSearch->currentIndex()));
    const ProcedureCall call = listCall(currentFlag(), type, m_txtSearch->text().trimmed());
    const db::Recordset rs =
        call.procedure.isEmpty() ? db::Recordset() : common::userConnection().call(call.procedure, call.values);
    m_grdTable->setUpdatesEnabled(false);
    m_model->setRecordset(rs);
    layOutGrid();
    m_grdTable->setUpdatesEnabled(true);
    if (!rs.isEmpty()) {
        m_cmdSelect->setEnabled(true);
        m_grdTable->setCurrentIndex(m_model->index(0, 0));
    }
}

void PatientPickList::cmdSelect_Click() {
    if (!m_cmdSelect->isEnabled())
        return;
    const QModelIndex current = m_grdTable->currentIndex();
    m_valid = true;
    m_resultCode = m_model->text(current.isValid() ? current.row() : 0, 0);
    QDialog::accept();
}

void PatientPickList::cmdClose_Click() {
    m_valid = false;
    QDialog::reject();
}

void PatientPickList::reject() {
    cmdClose_Click();
}

bool PatientPickList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == m_txtSearch) {
        if (enter) {
            loadList();
            return true;
        }
        if (key->key() == Qt::Key_Down) {
            if (m_grdTable->isVisibleTo(this) && m_model->rowCount() > 0) {
                m_grdTable->setCurrentIndex(m_model->index(0, 0));
                m_grdTable->setFocus();
            }
            return true;
        }
        const QString typed = key->text();
        if (typed.size() == 1 && compat::upperKey(typed.at(0)) != typed.at(0)) {
            m_txtSearch->insert(QString(compat::upperKey(typed.at(0))));
            return true;
        }
    } else if (watched == m_grdTable && enter) {
        if (m_cmdSelect->isEnabled())
            cmdSelect_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Registered out-patients.

frmRegisteredOPD& frmRegisteredOPD::instance() {
    static frmRegisteredOPD* window = new frmRegisteredOPD;
    return *window;
}

frmRegisteredOPD::frmRegisteredOPD() {
    setObjectName(QStringLiteral("frmRegisteredOPD"));
    setWindowTitle(QStringLiteral("Registered Outpatients"));
    m_lblTitle->setText(QStringLiteral("Registered Outpatients    "));
    // The list shows the visit by name, whatever order the procedure gives its columns in.
    m_model->setColumnNames({QStringLiteral("IDNum"), QStringLiteral("LastName"), QStringLiteral("FirstName"),
                             QStringLiteral("MiddleName"), QStringLiteral("AdmDate")});
}

ProcedureCall frmRegisteredOPD::spOutpatient(const QString& current, const QString& type, const QString& criteria) {
    return {QStringLiteral("Clinical_Area..spGlobal_RegisteredOPD"), {current, type, criteria}};
}

QString frmRegisteredOPD::currentFlag() const {
    return m_chkCurrent->isChecked() ? QStringLiteral("0") : QStringLiteral("1");
}

QStringList frmRegisteredOPD::headers() const {
    return {QStringLiteral("Adm #"), QStringLiteral("Last Name"), QStringLiteral("First Name"),
            QStringLiteral("Middle Name"), QStringLiteral("Adm. Date")};
}

// The general patient list.

frmPatientList& frmPatientList::instance() {
    static frmPatientList* window = new frmPatientList;
    return *window;
}

frmPatientList::frmPatientList() {
    setObjectName(QStringLiteral("frmPatientList"));
    connect(m_cmdAddWalkIn, &QPushButton::clicked, this, [this] { cmdAddWalkIn_Click(); });
}

void frmPatientList::prepareOpening() {
    setWindowTitle(m_listCaption);
    m_lblTitle->setText(QStringLiteral("    ") + m_listCaption);
    m_chkCurrent->setVisible(!m_currentCaption.isEmpty());
    if (!m_currentCaption.isEmpty())
        m_chkCurrent->setText(m_currentCaption);
    m_cmdAddWalkIn->setVisible(m_enableAddPatient);
}

ProcedureCall frmPatientList::spPatientList(const QString& current, const QString& type,
                                            const QString& criteria) const {
    switch (m_query) {
    case Query::RegularPatients:
        return {QStringLiteral("Clinical_Area..spGlobal_RegularPatients"), {current, type, criteria}};
    case Query::CashPatients:
        return {QStringLiteral("RADIOLOGY..spGlobal_CashPatients"), {current, type, criteria}};
    case Query::None:
        break;
    }
    // Before any caller has named a query (the walk-in registration may have written the search text)
    // there is nothing to list.
    return {};
}

QString frmPatientList::currentFlag() const {
    return m_chkCurrent->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

void frmPatientList::cmdAddWalkIn_Click() {
    frmAddWalkIn& w = frmAddWalkIn::instance();
    w.exec();
    if (w.NewEntry())
        loadList();
}
