#include "patients/frmlistpatient.h"

#include "common/connections.h"
#include "common/openers.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "patients/formparts.h"
#include "patients/frmaddwalkin.h"
#include "patients/listpatientrules.h"
#include "platform/compat/vbtext.h"
#include "platform/forms/msgbox.h"
#include "suite/recordsetmodel.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using formparts::button;
using formparts::trail;

namespace {

void message(const QString& text, forms::Icon icon = forms::Icon::None) {
    forms::msgBox(text, forms::Buttons::Ok, icon, QStringLiteral("Message"));
}

// A magnifying glass for the search button.
QIcon searchIcon() {
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 70, 120), 2.5));
    p.setBrush(QColor(210, 230, 250));
    p.drawEllipse(QRectF(3, 3, 12, 12));
    p.setPen(QPen(QColor(40, 70, 120), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14.5, 14.5), QPointF(20.5, 20.5));
    return QIcon(pm);
}

const QStringList kEmptyHeader = {QStringLiteral("Hosp. No."), QStringLiteral("Adm. No."),
                                  QStringLiteral("Patient Name"), QStringLiteral("Billed Date"),
                                  QStringLiteral("Discharge Date")};

} // namespace

QColor frmListPatient::cashBasisColour() {
    return QColor(255, 192, 192);
}

QColor frmListPatient::enterColour() {
    return QColor(255, 192, 255);
}

frmListPatient& frmListPatient::instance() {
    static frmListPatient* window = new frmListPatient;
    return *window;
}

void frmListPatient::openForInPatients() {
    frmListPatient& w = instance();
    w.cboPatientType()->setEnabled(false);
    w.cmdAddCashPatient()->hide();
    w.cboPatientType()->setCurrentIndex(0);
    w.lblCashPatient(0)->setText(QString());
    w.lblCashPatient(1)->setText(QString());
    w.exec();
}

frmListPatient::frmListPatient() {
    setObjectName(QStringLiteral("frmListPatient"));
    setWindowTitle(QStringLiteral("List of Patients"));
    setModal(true);

    m_txtTextSearch = new QLineEdit(this);
    m_txtTextSearch->setObjectName(QStringLiteral("txtTextSearch"));
    m_txtTextSearch->installEventFilter(this);
    m_cboPatientType = new QComboBox(this);
    m_cboPatientType->setObjectName(QStringLiteral("cboPatientType"));
    m_cboPatientType->setEditable(true);
    m_cboSearchBy = new QComboBox(this);
    m_cboSearchBy->setObjectName(QStringLiteral("cboSearchBy"));
    m_cboSearchBy->setEditable(true);
    connect(m_cboSearchBy, &QComboBox::activated, this, [this] {
        if (m_txtTextSearch->isVisible())
            m_txtTextSearch->setFocus();
    });
    m_tlbbtnSearch = new QToolButton(this);
    m_tlbbtnSearch->setObjectName(QStringLiteral("tlbbtnSearch"));
    m_tlbbtnSearch->setIcon(searchIcon());
    m_tlbbtnSearch->setIconSize(QSize(24, 24));
    m_tlbbtnSearch->setToolTip(QStringLiteral("Search Patient"));
    m_tlbbtnSearch->setAutoRaise(true);
    connect(m_tlbbtnSearch, &QToolButton::clicked, this, [this] { tlbbtnSearch_Click(); });

    auto* criteria = new QGroupBox(this);
    auto* grid = new QGridLayout(criteria);
    grid->addWidget(new QLabel(QStringLiteral("Patient Type"), criteria), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Search By"), criteria), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Search Text"), criteria), 0, 2);
    grid->addWidget(m_cboPatientType, 1, 0);
    grid->addWidget(m_cboSearchBy, 1, 1);
    grid->addWidget(m_txtTextSearch, 1, 2);
    grid->addWidget(m_tlbbtnSearch, 1, 3);
    grid->setColumnStretch(2, 1);
    grid->setColumnMinimumWidth(0, 150);
    grid->setColumnMinimumWidth(1, 150);

    m_mfgrdPatient = new QTableView(this);
    m_mfgrdPatient->setObjectName(QStringLiteral("mfgrdPatient"));
    m_model = new suite::RecordsetModel(m_mfgrdPatient);
    m_mfgrdPatient->setModel(m_model);
    suite::setUpListView(m_mfgrdPatient);
    m_mfgrdPatient->installEventFilter(this);
    connect(m_mfgrdPatient, &QTableView::doubleClicked, this, [this] { cmdProcess_Click(); });

    auto* lblListPatient = new QLabel(QStringLiteral("Double click the patient's name or click Process button."), this);
    lblListPatient->setObjectName(QStringLiteral("lblListPatient"));
    auto* label1 = new QLabel(QStringLiteral("LEGEND"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    auto* label2 = new QLabel(this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setFixedSize(28, 14);
    label2->setAutoFillBackground(true);
    label2->setFrameShape(QFrame::Box);
    QPalette swatch = label2->palette();
    swatch.setColor(QPalette::Window, cashBasisColour());
    label2->setPalette(swatch);
    auto* label3 = new QLabel(QStringLiteral("CASH BASIS"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    for (int i = 0; i < 2; ++i) {
        m_lblCashPatient[i] = new QLabel(this);
        m_lblCashPatient[i]->setObjectName(QStringLiteral("lblCashPatient_%1").arg(i));
    }
    m_lblCashPatient[0]->setText(QStringLiteral("Cash Patient's Name"));
    m_lblCashPatient[1]->setText(QStringLiteral("OR Number"));

    m_cmdAddCashPatient = button(QStringLiteral("cmdAddCashPatient"), QStringLiteral("&Add Cash Patient"), this);
    m_cmdInPatientCash = button(QStringLiteral("cmdInPatientCash"), QStringLiteral("&In-Patient Cash "), this);
    m_cmdCashLink = button(QStringLiteral("cmdCashLink"), QStringLiteral("C&ash Link"), this);
    m_cmdInPatientCash->hide();
    m_cmdCashLink->hide();
    m_cmdProcess = button(QStringLiteral("cmdProcess"), QStringLiteral("&Process"), this);
    m_cmdClose = button(QStringLiteral("cmdClose"), QStringLiteral("&Close"), this);
    for (QPushButton* b : {m_cmdAddCashPatient, m_cmdInPatientCash, m_cmdCashLink, m_cmdProcess, m_cmdClose})
        b->setMinimumWidth(110);
    connect(m_cmdAddCashPatient, &QPushButton::clicked, this, [this] { cmdAddCashPatient_Click(); });
    connect(m_cmdInPatientCash, &QPushButton::clicked, this, [this] { cmdInPatientCash_Click(); });
    connect(m_cmdCashLink, &QPushButton::clicked, this, [this] { cmdCashLink_Click(); });
    connect(m_cmdProcess, &QPushButton::clicked, this, [this] { cmdProcess_Click(); });
    connect(m_cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    auto* legend = new QHBoxLayout;
    legend->addWidget(label1);
    legend->addWidget(label2);
    legend->addWidget(label3);
    legend->addSpacing(24);
    legend->addWidget(lblListPatient);
    legend->addStretch();
    legend->addWidget(m_lblCashPatient[0]);
    legend->addSpacing(12);
    legend->addWidget(m_lblCashPatient[1]);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdAddCashPatient);
    buttons->addWidget(m_cmdInPatientCash);
    buttons->addWidget(m_cmdCashLink);
    buttons->addStretch();
    buttons->addWidget(m_cmdProcess);
    buttons->addWidget(m_cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(criteria);
    layout->addWidget(m_mfgrdPatient, 1);
    layout->addLayout(legend);
    layout->addLayout(buttons);
    setTabOrder(m_txtTextSearch, m_cboPatientType);
    setTabOrder(m_cboPatientType, m_cboSearchBy);
    resize(1000, 560);
}

void frmListPatient::ensureLoaded() {
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
}

void frmListPatient::Form_Load() {
    move(0, 0);
    m_txtTextSearch->clear();
    m_txtTextSearch->setFocus();
    m_cboPatientType->setEnabled(true);
    m_cboPatientType->clear();
    m_cboPatientType->addItems({QStringLiteral("In-Patient"), QStringLiteral("Walk-In")});
    m_cboPatientType->setCurrentIndex(-1);
    m_cboSearchBy->clear();
    m_cboSearchBy->addItems(
        {QStringLiteral("Last Name"), QStringLiteral("Admission No."), QStringLiteral("Hospital No.")});
    m_cboSearchBy->setCurrentIndex(0);
    m_cmdAddCashPatient->show();
    setListHeader();
    m_cmdCashLink->setEnabled(!session().CancelMode);
    m_cmdInPatientCash->setEnabled(!session().CancelMode);
    trail(QStringLiteral("Open List of Patient Form; "));
}

void frmListPatient::setListHeader() {
    m_model->setHeaders(kEmptyHeader);
    m_model->clear();
    const int widths[] = {1200, 1200, 3000, 2000, 1500};
    for (int c = 0; c < 5; ++c)
        m_mfgrdPatient->setColumnWidth(c, suite::twipsToPixels(this, widths[c]));
}

int frmListPatient::exec() {
    ensureLoaded();
    return QDialog::exec();
}

void frmListPatient::done(int r) {
    if (m_loaded) {
        m_loaded = false;
        trail(QStringLiteral("Exit List of Patient Form; "));
    }
    QDialog::done(r);
}

QComboBox* frmListPatient::cboPatientType() {
    ensureLoaded();
    return m_cboPatientType;
}

QComboBox* frmListPatient::cboSearchBy() {
    ensureLoaded();
    return m_cboSearchBy;
}

QLineEdit* frmListPatient::txtTextSearch() {
    ensureLoaded();
    return m_txtTextSearch;
}

QTableView* frmListPatient::mfgrdPatient() {
    ensureLoaded();
    return m_mfgrdPatient;
}

QPushButton* frmListPatient::cmdAddCashPatient() {
    ensureLoaded();
    return m_cmdAddCashPatient;
}

QLabel* frmListPatient::lblCashPatient(int index) {
    ensureLoaded();
    return m_lblCashPatient[index == 0 ? 0 : 1];
}

QString frmListPatient::cell(int row, int column) const {
    if (row < 0 || row >= m_model->rowCount())
        return QString();
    return m_model->text(row, column);
}

int frmListPatient::chosenRow() const {
    const QModelIndex current = m_mfgrdPatient->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void frmListPatient::tlbbtnSearch_Click() {
    const QString text = m_txtTextSearch->text();
    const auto call = listpatient::searchCall(m_cboPatientType->currentText(), m_cboSearchBy->currentText(), text);
    if (!call)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    db::Recordset rs;
    try {
        rs = common::sharedConnection().call(call->procedure, call->values);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    if (rs.isEmpty()) {
        message(QStringLiteral("No Existing Patient Found."));
        m_txtTextSearch->clear();
        if (m_txtTextSearch->isVisible())
            m_txtTextSearch->setFocus();
        return;
    }
    m_cmdProcess->setEnabled(true);
    m_mfgrdPatient->setUpdatesEnabled(false);
    m_model->setHeaders({});
    m_model->setRecordset(rs);
    const int widths[] = {1200, 1200, 3000, 2000, 1500, 1500, 2000};
    for (int c = 0; c < 7 && c < m_model->columnCount(); ++c)
        m_mfgrdPatient->setColumnWidth(c, suite::twipsToPixels(this, widths[c]));
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (listpatient::isNotOkey(m_model->text(row, 5)))
            m_model->setRowBackground(row, cashBasisColour());
    }
    // The painting leaves the user's row current, so Process takes the patient the user sees.
    m_mfgrdPatient->setCurrentIndex(m_model->index(0, 0));
    m_mfgrdPatient->selectRow(0);
    m_mfgrdPatient->setUpdatesEnabled(true);
}

void frmListPatient::cmdProcess_Click() {
    const QString type = m_cboPatientType->currentText();
    const int row = chosenRow();
    if (type == u"In-Patient")
        processInPatient(row);
    else if (type == u"Walk-In")
        processWalkIn(row);
    else
        trail(QStringLiteral("Click Process; "));
}

void frmListPatient::processInPatient(int row) {
    if (!cell(row, 3).isEmpty()) {
        message(QStringLiteral("Patient`s account has already been closed.\r\n"
                               "If you have charges to make, pls. notify the billing for further instructions."));
        trail(QStringLiteral("Click Process; "));
        return;
    }
    if (listpatient::cashBasisRefused(settings().IsAllowChargeCashBasis, settings().AllowUnrestrictedValidation,
                                      cell(0, 1), cell(row, 4), cell(row, 5))) {
        message(QStringLiteral("Patient`s account has been placed under cash basis.\r\n"
                               "Pls. refer to Credit and Collection Dept. for further instructions."));
        return;
    }
    const QString idNum = cell(row, 1).trimmed();
    if (!session().AdmissionObj || !session().AdmissionObj->OpenAdmission(idNum)) {
        message(QStringLiteral("No Existing Patient Found."));
        trail(QStringLiteral("Click Process; "));
        return;
    }
    openers::RequestMembers& request = openers::request().members();
    request.PatIdNum = idNum;
    request.CashBasis = false;
    if (listpatient::IsClearedInDepartment(idNum)) {
        message(QStringLiteral("Patient is already cleared in your department. \r\n"
                               "Please refer to Billing department for further instructions"),
                forms::Icon::Exclamation);
        return;
    }
    request.PatientType = QStringLiteral("I");
    request.NurseCommnunication = false;
    openers::request().show();
    trail(QStringLiteral("Click Process; "));
}

void frmListPatient::processWalkIn(int row) {
    const db::Recordset rs = common::sharedConnection().call(QStringLiteral("Clinical_Area..sp_searchcashpatient"),
                                                             {cell(row, 0).trimmed()});
    if (rs.eof()) {
        message(QStringLiteral("No Existing Patient Found."));
        trail(QStringLiteral("Click Process; "));
        return;
    }
    openers::OutRequestMembers& out = openers::outRequest().members();
    out.IdNumber = rs.text(QStringLiteral("HospNum"));
    out.CashBasis = true;
    out.CashOrNum = m_cashOrNum;
    out.CashPrice = m_cashPrice;
    out.NurseCommnunication = false;
    openers::outRequest().show();
    reject();
    trail(QStringLiteral("Click Process; "));
}

void frmListPatient::cmdClose_Click() {
    trail(QStringLiteral("Click Close; "));
    reject();
}

void frmListPatient::cmdAddCashPatient_Click() {
    frmAddWalkIn& w = frmAddWalkIn::instance();
    w.setPatOrNum(m_cashOrNum);
    w.setPatAmount(m_cashPrice);
    w.exec();
}

void frmListPatient::cmdCashLink_Click() {
    const db::Recordset rs = common::sharedConnection().call(QStringLiteral("Clinical_Area..sp_nucashlink"));
    if (rs.eof())
        message(QStringLiteral("No data found."));
    else
        openers::cashLinkList().show();
}

void frmListPatient::cmdInPatientCash_Click() {
    const db::Recordset rs = common::sharedConnection().call(QStringLiteral("Clinical_Area..get_cashinpatient"));
    if (rs.eof()) {
        message(QStringLiteral("No data found."));
        return;
    }
    openers::cashInPatientList().members() = {m_cashOrNum, m_cashPrice};
    openers::cashInPatientList().show(openers::Showing::Modeless);
    reject();
}

bool frmListPatient::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == m_txtTextSearch) {
        if (enter) {
            tlbbtnSearch_Click();
            const QModelIndex current = m_mfgrdPatient->currentIndex();
            if (current.isValid())
                m_model->setCellBackground(current.row(), current.column(), enterColour());
            return true;
        }
        if (key->key() == Qt::Key_Down) {
            if (m_mfgrdPatient->isVisible())
                m_mfgrdPatient->setFocus();
            return true;
        }
        const QString typed = key->text();
        if (typed.size() == 1 && compat::upperKey(typed.at(0)) != typed.at(0)) {
            m_txtTextSearch->insert(QString(compat::upperKey(typed.at(0))));
            return true;
        }
    } else if (watched == m_mfgrdPatient && enter) {
        cmdProcess_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
