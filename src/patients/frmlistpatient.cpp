/*
 * A single modal list window in which the user finds an in-patient or walk-in and passes it on to
 * a request window. The first touch of a control, or exec, runs Form_Load once per opening, and
 * done clears that flag, so the controls go back to their design while the members keep their
 * values. A search turns the type, the kind of search and the text into a procedure call through
 * the listpatient rules, fills the shared model and paints the cash-basis rows. Process, which
 * choosing in the grid also runs, checks the right and then runs the in-patient gates or the
 * walk-in lookup, filling the members of the chosen request window before showing it.
 */
#include "patients/frmlistpatient.h"

#include "common/commandrights.h"
#include "common/connections.h"
#include "common/openers.h"
#include "common/sessionstate.h"
#include "patients/chargegates.h"
#include "patients/formparts.h"
#include "patients/frmaddwalkin.h"
#include "patients/frmlistpatientqueries.h"
#include "patients/frmlistpatientrules.h"
#include "platform/forms/boundary.h"
#include "platform/forms/msgbox.h"
#include "suite/recordsetmodel.h"

#include "ui_frmlistpatient.h"

#include <QKeyEvent>
#include <QPainter>

using formparts::trail;

namespace {

// Every message of the list has only an OK button and the caption "Message"; the icon is none
// unless one is given.
void message(const QString& text, forms::Icon icon = forms::Icon::None) {
    forms::msgBox(text, forms::Buttons::Ok, icon, QStringLiteral("Message"));
}

// A magnifying glass for the search button.
QIcon searchIcon() {
    // Drawn at run time on a transparent 24-pixel square: a lens from 3,3 to 15,15 and a
    // round-capped handle from 14.5 to 20.5 on both axes.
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

// The headers of the empty list, which setListHeader puts back at each load; a search clears them
// before it shows its answer.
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

// Made on first use and held through a function-local pointer, so one window and its members serve
// every opening.
frmListPatient& frmListPatient::instance() {
    static frmListPatient* window = new frmListPatient;
    return *window;
}

// Touching cboPatientType first loads the form, so Form_Load's defaults (type enabled, no type
// chosen, cash labels filled) run before these overrides; exec then finds the window already
// loaded and does not reset them.
void frmListPatient::openForInPatients() {
    frmListPatient& w = instance();
    w.cboPatientType()->setEnabled(false);
    w.cmdAddCashPatient()->hide();
    w.cboPatientType()->setCurrentIndex(0);
    w.lblCashPatient(0)->setText(QString());
    w.lblCashPatient(1)->setText(QString());
    w.exec();
}

// bindList hands the grid, the notice label and the search box to the shared list base; the event
// filter on the type combo lets watch see the user leave it.
frmListPatient::frmListPatient() : ui(std::make_unique<Ui::frmListPatient>()) {
    ui->setupUi(this);
    bindList(ui->mfgrdPatient, ui->lblListNotice, ui->txtTextSearch);
    ui->tlbbtnSearch->setIcon(searchIcon());
    QPalette swatch = ui->Label2->palette();
    swatch.setColor(QPalette::Window, cashBasisColour());
    ui->Label2->setPalette(swatch);
    ui->cboPatientType->installEventFilter(this);
    // A kind of search chosen, the keyboard goes back to the search text, selected: the number typed next
    // replaces the name searched before instead of being added to it.
    forms::on(ui->cboSearchBy, &QComboBox::activated, this, [this] {
        if (ui->txtTextSearch->isVisible()) {
            ui->txtTextSearch->setFocus();
            ui->txtTextSearch->selectAll();
        }
    });
    forms::on(ui->tlbbtnSearch, &QToolButton::clicked, this, &frmListPatient::tlbbtnSearch_Click);
    forms::on(ui->cmdAddCashPatient, &QPushButton::clicked, this, &frmListPatient::cmdAddCashPatient_Click);
    forms::on(ui->cmdInPatientCash, &QPushButton::clicked, this, &frmListPatient::cmdInPatientCash_Click);
    forms::on(ui->cmdCashLink, &QPushButton::clicked, this, &frmListPatient::cmdCashLink_Click);
    forms::on(ui->cmdProcess, &QPushButton::clicked, this, &frmListPatient::cmdProcess_Click);
    forms::on(ui->cmdClose, &QPushButton::clicked, this, &frmListPatient::cmdClose_Click);
}

frmListPatient::~frmListPatient() = default;

// Runs Form_Load once per opening: done clears m_loaded, so the next touch of a control, or exec,
// loads the form again.
void frmListPatient::ensureLoaded() {
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
}

// The controls go back to the form's design at each opening; the members keep their values.
void frmListPatient::Form_Load() {
    move(0, 0);
    ui->txtTextSearch->clear();
    ui->txtTextSearch->setFocus();
    ui->cboPatientType->setEnabled(true);
    ui->cboPatientType->clear();
    ui->cboPatientType->addItems({QStringLiteral("In-Patient"), QStringLiteral("Walk-In")});
    // No type is chosen after a load, so the search gets an empty type text and Process only
    // writes a trail line until the user picks one.
    ui->cboPatientType->setCurrentIndex(-1);
    ui->cboSearchBy->clear();
    ui->cboSearchBy->addItems(
        {QStringLiteral("Last Name"), QStringLiteral("Admission No."), QStringLiteral("Hospital No.")});
    ui->cboSearchBy->setCurrentIndex(0);
    ui->cmdAddCashPatient->show();
    ui->lblCashPatient_0->setText(QStringLiteral("Cash Patient's Name"));
    ui->lblCashPatient_1->setText(QStringLiteral("OR Number"));
    setListHeader();
    // The two cash lists are offered only when the session is not in cancel mode, which is read
    // again at every load.
    ui->cmdCashLink->setEnabled(!session().CancelMode);
    ui->cmdInPatientCash->setEnabled(!session().CancelMode);
    trail(QStringLiteral("Open List of Patient Form; "));
}

void frmListPatient::setListHeader() {
    model()->setHeaders(kEmptyHeader);
    clearAnswer();
}

int frmListPatient::exec() {
    ensureLoaded();
    return QDialog::exec();
}

// The exit trail line is written only when the window was loaded, so a second done without a new
// opening writes none; clearing m_loaded makes the next opening run Form_Load again.
void frmListPatient::done(int r) {
    forms::guard([&] {
        if (m_loaded) {
            m_loaded = false;
            trail(QStringLiteral("Exit List of Patient Form; "));
        }
    });
    QDialog::done(r);
}

QComboBox* frmListPatient::cboPatientType() {
    ensureLoaded();
    return ui->cboPatientType;
}

QComboBox* frmListPatient::cboSearchBy() {
    ensureLoaded();
    return ui->cboSearchBy;
}

QLineEdit* frmListPatient::txtTextSearch() {
    ensureLoaded();
    return ui->txtTextSearch;
}

QTableView* frmListPatient::mfgrdPatient() {
    ensureLoaded();
    return ui->mfgrdPatient;
}

QPushButton* frmListPatient::cmdAddCashPatient() {
    ensureLoaded();
    return ui->cmdAddCashPatient;
}

QLabel* frmListPatient::lblCashPatient(int index) {
    ensureLoaded();
    return index == 0 ? ui->lblCashPatient_0 : ui->lblCashPatient_1;
}

// A row outside the model, including -1 when nothing is current, reads as empty, so Process on an
// empty list passes an empty id to the gates.
QString frmListPatient::cell(int row, int column) const {
    if (row < 0 || row >= model()->rowCount())
        return QString();
    return model()->text(row, column);
}

int frmListPatient::chosenRow() const {
    const QModelIndex current = ui->mfgrdPatient->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void frmListPatient::tlbbtnSearch_Click() {
    const QString type = ui->cboPatientType->currentText();
    const QString searchBy = ui->cboSearchBy->currentText();
    const QString text = ui->txtTextSearch->text();
    // With no call for this type, kind of search and text, nothing runs and the list stays as it
    // was.
    const auto call = listpatient::searchCall(type, searchBy, text);
    if (!call)
        return;
    db::Recordset rs;
    {
        const formparts::WaitCursor wait;
        rs = common::sharedConnection().call(call->procedure, call->values);
    }
    if (rs.isEmpty()) {
        message(QStringLiteral("No Existing Patient Found."));
        ui->txtTextSearch->clear();
        if (ui->txtTextSearch->isVisible())
            ui->txtTextSearch->setFocus();
        return;
    }
    const auto count = listpatient::countCall(type, searchBy, text);
    ui->cmdProcess->setEnabled(true);
    model()->setHeaders({});
    // The count is passed as a callback, so its statement runs only when showAnswer calls it; with
    // no count call for the search it gives none.
    showAnswer(rs, [&]() -> std::optional<int> {
        if (!count)
            return std::nullopt;
        return common::sharedConnection().scalar(count->query.sql, count->values).toInt();
    });
    // Rows whose sixth column (index 5) isNotOkey accepts are painted the cash-basis colour, the
    // same colour as the Label2 swatch.
    for (int row = 0; row < model()->rowCount(); ++row) {
        if (listpatient::isNotOkey(model()->text(row, 5)))
            model()->setRowBackground(row, cashBasisColour());
    }
    // The painting leaves the user's row current, so Process takes the patient the user sees.
    ui->mfgrdPatient->setCurrentIndex(model()->index(0, 0));
    ui->mfgrdPatient->selectRow(0);
}

void frmListPatient::cmdProcess_Click() {
    // The list stays open while one patient after another is charged: the right that opened it is asked
    // at every press, so a right removed meanwhile opens no request window.
    if (!commands::mayStill(commands::Command::InPatientRequest, QStringLiteral("open the patient's requests")))
        return;
    // The branch follows the type's text; with no type chosen, neither branch matches and only the
    // trail line is written.
    const QString type = ui->cboPatientType->currentText();
    const int row = chosenRow();
    if (type == u"In-Patient")
        processInPatient(row);
    else if (type == u"Walk-In")
        processWalkIn(row);
    else
        trail(QStringLiteral("Click Process; "));
}

bool frmListPatient::IsClearedInDepartment(const QString& idNum) {
    return chargegates::IsClearedInDepartment(idNum);
}

void frmListPatient::processInPatient(int row) {
    // The row names the admission; its tests are made on the admission as it stands now, since the list
    // stays open while one patient after another is charged.
    const QString idNum = cell(row, 1).trimmed();
    const chargegates::Refusal refused = chargegates::listedRefusal(idNum);
    if (refused == chargegates::Refusal::ClosedBill || refused == chargegates::Refusal::CashBasis) {
        chargegates::showRefusal(refused);
        backToSearch();
        // A closed bill is written to the trail; a cash-basis refusal ends without a line.
        if (refused == chargegates::Refusal::ClosedBill)
            trail(QStringLiteral("Click Process; "));
        return;
    }
    // An admission that is not listed, a missing admission object and an admission that fails to
    // open all end as not found, with a trail line.
    if (refused == chargegates::Refusal::NotListed || !session().AdmissionObj ||
        !session().AdmissionObj->OpenAdmission(idNum)) {
        message(QStringLiteral("No Existing Patient Found."));
        backToSearch();
        trail(QStringLiteral("Click Process; "));
        return;
    }
    // The request members are set before the clearance test, so a cleared admission leaves
    // PatIdNum and CashBasis written even though no request window opens.
    openers::RequestMembers& request = openers::request().members();
    request.PatIdNum = idNum;
    request.CashBasis = false;
    if (IsClearedInDepartment(idNum)) {
        chargegates::showRefusal(chargegates::Refusal::Cleared);
        backToSearch();
        return;
    }
    request.PatientType = QStringLiteral("I");
    request.NurseCommnunication = false;
    // The list is not closed here, unlike on the walk-in road, so the next patient can be charged
    // from it.
    openers::request().show();
    trail(QStringLiteral("Click Process; "));
}

void frmListPatient::processWalkIn(int row) {
    // Column 0 of the chosen row, trimmed, is the cash patient's key; the request takes HospNum
    // from this answer, not from the grid.
    const db::Recordset rs =
        common::sharedConnection().call(listpatient::queries::spSearchCashPatient, {cell(row, 0).trimmed()});
    if (rs.eof()) {
        message(QStringLiteral("No Existing Patient Found."));
        backToSearch();
        trail(QStringLiteral("Click Process; "));
        return;
    }
    openers::OutRequestMembers& out = openers::outRequest().members();
    out.IdNumber = rs.text(QStringLiteral("HospNum"));
    out.CashBasis = true;
    // The receipt number and price come from this window's members, which are an empty string and
    // 0 unless a setter has run.
    out.CashOrNum = m_cashOrNum;
    out.CashPrice = m_cashPrice;
    out.NurseCommnunication = false;
    openers::outRequest().show();
    // The list closes after the out-patient request is shown, so choosing a walk-in ends this
    // opening.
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
    // The procedure's answer only decides whether the cash-link list opens; it is not passed to
    // that list.
    const db::Recordset rs = common::sharedConnection().call(listpatient::queries::spCashLink);
    if (rs.eof())
        message(QStringLiteral("No data found."));
    else
        openers::cashLinkList().show();
}

void frmListPatient::cmdInPatientCash_Click() {
    const db::Recordset rs = common::sharedConnection().call(listpatient::queries::spCashInPatients);
    if (rs.eof()) {
        message(QStringLiteral("No data found."));
        return;
    }
    // The in-patient cash list gets the receipt number and price and is shown modeless, and this
    // window closes behind it.
    openers::cashInPatientList().members() = {m_cashOrNum, m_cashPrice};
    openers::cashInPatientList().show(openers::Showing::Modeless);
    reject();
}

// Enter runs the search, then paints the grid's current cell in the Enter colour; after a search
// that finds patients, that is the first row's first cell.
void frmListPatient::searchBoxEnter() {
    tlbbtnSearch_Click();
    const QModelIndex current = ui->mfgrdPatient->currentIndex();
    if (current.isValid())
        model()->setCellBackground(current.row(), current.column(), enterColour());
}

void frmListPatient::gridChosen() {
    // Choosing a row goes through cmdProcess_Click, so it meets the same rights check and gates as
    // the button.
    cmdProcess_Click();
}

bool frmListPatient::watch(QObject* watched, QEvent* event) {
    // Leaving the patient type (its validation) puts the focus in the search box.
    if (watched == ui->cboPatientType && formparts::leftByUser(event) && ui->txtTextSearch->isVisible())
        ui->txtTextSearch->setFocus();
    // Always false, so the combo still gets every event it is sent.
    return false;
}
