/*
 * Lists the cashier's payments that wait to be requested, narrows them by a name prefix and hands
 * the chosen row to the cash patient listing. open clears the search box, resets the grid and runs
 * the search before blocking in exec, so each opening starts from the full list. The search
 * fetches every link over the shared connection and filters the rows locally. A choice rechecks
 * the request right before passing the row on.
 */
#include "cashpatients/frmlistcashcomm.h"

#include "cashpatients/frmcashpatient.h"
#include "cashpatients/frmcashpatientqueries.h"
#include "common/commandrights.h"
#include "common/connections.h"
#include "patients/formparts.h"
#include "platform/forms/boundary.h"
#include "platform/forms/readablecolours.h"
#include "suite/recordsetmodel.h"

#include "ui_frmlistcashcomm.h"

frmListCashComm& frmListCashComm::instance() {
    // Built on the first call and never deleted, so every caller gets the same window.
    static frmListCashComm* window = new frmListCashComm;
    return *window;
}

frmListCashComm::frmListCashComm() : ui(std::make_unique<Ui::frmListCashComm>()) {
    ui->setupUi(this);
    forms::designedText(ui->Label1, QColor(0, 0, 128));
    setWindowTitle(QStringLiteral("List of Cash Patients"));
    resize(960, 500);
    bindList(ui->grdPatient, ui->lblListNotice, ui->txtTextSearch);
    forms::on(ui->cmdSearch, &QPushButton::clicked, this, &frmListCashComm::cmdSearch_Click);
    forms::on(ui->cmdChoose, &QPushButton::clicked, this, &frmListCashComm::cmdChoose_Click);
    forms::on(ui->cmdCancel, &QPushButton::clicked, this, &frmListCashComm::cmdCancel_Click);
}

frmListCashComm::~frmListCashComm() = default;

void frmListCashComm::open() {
    ui->txtTextSearch->clear();
    FormatPatientGrid();
    cmdSearch_Click();
    exec();
}

void frmListCashComm::FormatPatientGrid() {
    clearAnswer();
}

void frmListCashComm::cmdSearch_Click() {
    db::Recordset rs;
    {
        const formparts::WaitCursor wait;
        rs = common::sharedConnection().call(cashpatient::queries::kCashLink);
    }
    const QString name = ui->txtTextSearch->text().trimmed();
    // An empty box keeps every row; otherwise only rows whose column 1 begins with the typed text,
    // ignoring case, remain. For example, "san" keeps "SANTOS, ANA" but not "DE SAN JOSE".
    if (!name.isEmpty()) {
        QList<QVariantList> rows;
        for (const QVariantList& r : rs.rows()) {
            if (r.value(1).toString().startsWith(name, Qt::CaseInsensitive))
                rows << r;
        }
        rs = db::Recordset(rs.columns(), rows);
    }
    showAnswer(rs);
    const int widths[] = {800, 3000, 800, 3000, 1000, 800, 2000};
    // The widths are in twips for the first seven columns; the columnCount bound drops widths for
    // columns the procedure did not return.
    for (int c = 0; c < 7 && c < model()->columnCount(); ++c)
        suite::setMinimumColumnWidth(ui->grdPatient, c, suite::twipsToPixels(this, widths[c]));
    selectFirstRow();
}

void frmListCashComm::cmdChoose_Click() {
    if (!ui->grdPatient->currentIndex().isValid())
        return;
    // A road of In-Patient Request Entry (through the in-patient list): its right is asked at every choice.
    if (!commands::mayStill(commands::Command::InPatientRequest, QStringLiteral("open the payment's requests")))
        return;
    frmCashPatient& listing = frmCashPatient::instance();
    listing.setPatientName(chosenCell(1));
    // The listing gets cells 0 to 4 of the current row, with cell 1 also set as the patient name
    // before open runs.
    listing.open({chosenCell(0), chosenCell(1), chosenCell(2), chosenCell(3), chosenCell(4)});
}

void frmListCashComm::cmdCancel_Click() {
    reject();
}

void frmListCashComm::searchBoxEnter() {
    cmdSearch_Click();
}

void frmListCashComm::gridChosen() {
    cmdChoose_Click();
}
