/*
 * Lists the in-patients whose cash assessment waits to be requested and opens the in-patient
 * request window for the chosen one. open either brings forward the window already showing or runs
 * Form_Load. An empty result from Form_Load sends the user back to the in-patient list instead of
 * showing an empty window. A choice checks the request right, opens the patient's admission
 * through the session's patient search, and fills the request window's members with cash-basis
 * values. It then shows that window modally, and this list closes afterwards.
 */
#include "cashpatients/frmlistcashinpatient.h"

#include "cashpatients/frmlistcashinpatientqueries.h"
#include "common/commandrights.h"
#include "common/connections.h"
#include "common/sessionstate.h"
#include "common/userwindows.h"
#include "patients/formparts.h"
#include "platform/forms/boundary.h"
#include "platform/forms/msgbox.h"
#include "suite/recordsetmodel.h"

#include "ui_frmlistcashinpatient.h"

#include <QItemSelectionModel>
#include <QTimer>

namespace {

void message(const QString& text) {
    forms::msgBox(text, forms::Buttons::Ok, forms::Icon::None, QStringLiteral("Message"));
}

} // namespace

frmListCashInPatient& frmListCashInPatient::instance() {
    static frmListCashInPatient* window = new frmListCashInPatient;
    return *window;
}

frmListCashInPatient::frmListCashInPatient() : ui(std::make_unique<Ui::frmListCashInPatient>()) {
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("List of Patients"));
    resize(840, 460);
    userwindows::add(this);
    bindList(ui->mfgrdPatient, ui->lblListNotice);
    forms::on(ui->cmdChoose, &QPushButton::clicked, this, &frmListCashInPatient::cmdChoose_Click);
    forms::on(ui->cmdCancel, &QPushButton::clicked, this, &frmListCashInPatient::cmdCancel_Click);
    // Keeps the whole row selected as the current cell moves, and enables Choose only while a row
    // is current.
    forms::on(ui->mfgrdPatient->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
              [this](const QModelIndex& current, const QModelIndex&) {
                  if (current.isValid())
                      ui->mfgrdPatient->selectRow(current.row());
                  ui->cmdChoose->setEnabled(current.isValid());
              });
}

frmListCashInPatient::~frmListCashInPatient() = default;

void frmListCashInPatient::open(openers::Showing showing) {
    // Opening again while visible neither reloads the list nor changes its modality.
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    if (!Form_Load()) {
        // Back to the in-patient list, once the window that asked for this one has closed.
        QTimer::singleShot(0, qApp, [] { forms::guard([] { openers::inPatientList().show(); }); });
        return;
    }
    if (showing == openers::Showing::Modal) {
        setModal(true);
        exec();
    } else {
        setModal(false);
        show();
    }
}

bool frmListCashInPatient::Form_Load() {
    move(0, 0);
    // Cleared at each load, so ChosenIdNum stays empty until a choice is made.
    m_chosenIdNum.clear();
    db::Recordset rs;
    {
        const formparts::WaitCursor wait;
        rs = common::sharedConnection().call(cashinpatient::queries::kCashInPatients);
    }
    if (rs.isEmpty()) {
        clearAnswer();
        message(QStringLiteral("No data to process."));
        return false;
    }
    showAnswer(rs);
    const int widths[] = {1000, 1000, 2500, 2500, 2500};
    for (int c = 0; c < 5; ++c)
        suite::setMinimumColumnWidth(ui->mfgrdPatient, c, suite::twipsToPixels(this, widths[c]));
    selectFirstRow();
    return true;
}

void frmListCashInPatient::cmdChoose_Click() {
    if (!ui->mfgrdPatient->currentIndex().isValid())
        return;
    // The list stays open between choices: In-Patient Request Entry's right is asked at every one.
    if (!commands::mayStill(commands::Command::InPatientRequest, QStringLiteral("open the patient's requests")))
        return;
    m_chosenIdNum = chosenCell(1).trimmed();
    const auto& search = session().PatientSearch;
    // A missing patient search and a failed OpenAdmission are treated alike: the message shows,
    // the list stays open and m_chosenIdNum keeps the chosen number.
    if (!search || !search->Admission().OpenAdmission(m_chosenIdNum)) {
        message(QStringLiteral("No Patient Found."));
        return;
    }
    // An empty receipt from the opener means the row's own receipt (cell 0) and amount (recordset
    // column 3) go to the request. Otherwise the opener's receipt and amount go, whichever row was
    // chosen.
    const bool ownReceipt = m_patOrNum.isEmpty();
    openers::RequestMembers& request = openers::request().members();
    request.PatIdNum = m_chosenIdNum;
    request.CashBasis = true;
    request.CashOrNum = ownReceipt ? chosenCell(0).trimmed() : m_patOrNum;
    request.CashPrice =
        ownReceipt ? model()->recordset().at(ui->mfgrdPatient->currentIndex().row(), 3).toDouble() : m_patAmount;
    request.NurseCommnunication = false;
    request.PatientType = QStringLiteral("I");
    // This list is rejected only after the modal request window returns, so every successful
    // choice closes it.
    openers::request().show(openers::Showing::Modal);
    reject();
}

// Cancel leaves the list.
void frmListCashInPatient::cmdCancel_Click() {
    reject();
}

void frmListCashInPatient::gridChosen() {
    cmdChoose_Click();
}
