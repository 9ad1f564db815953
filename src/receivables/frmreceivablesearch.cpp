#include "receivables/frmreceivablesearch.h"

#include "common/commandrights.h"
#include "common/connections.h"
#include "common/openers.h"
#include "patients/chargegates.h"
#include "patients/formparts.h"
#include "platform/forms/boundary.h"
#include "receivables/frmreceivablesearchqueries.h"
#include "receivables/frmreceivablesearchrules.h"
#include "suite/recordsetmodel.h"

#include "ui_frmreceivablesearch.h"

#include <QHeaderView>

void frmReceivableSearch::showModal() {
    frmReceivableSearch w;
    w.exec();
}

frmReceivableSearch::frmReceivableSearch() : ui(std::make_unique<Ui::frmReceivableSearch>()) {
    ui->setupUi(this);
    bindList(ui->grdTable, ui->lblListNotice, ui->txtSearch);
    ui->grdTable->verticalHeader()->hide();
    forms::on(ui->cmdSelect, &QPushButton::clicked, this, &frmReceivableSearch::cmdSelect_Click);
    forms::on(ui->cmdClose, &QPushButton::clicked, this, &frmReceivableSearch::cmdClose_Click);
    Form_Load();
}

frmReceivableSearch::~frmReceivableSearch() = default;

void frmReceivableSearch::Form_Load() {
    ui->cmbSearch->clear();
    ui->cmbSearch->addItems({QStringLiteral("Last Name"), QStringLiteral("Admission #")});
    ui->cmbSearch->setCurrentIndex(0);
    // The form's own caption is blank, and a blank title shows as the program's name: the window is
    // named for what it finds.
    setWindowTitle(QStringLiteral("Billed Patient Search"));
    ui->lblLabel_0->setText(QStringLiteral("    "));
    ui->chkCurrent->hide();
    ui->txtSearch->clear();
}

void frmReceivableSearch::showEvent(QShowEvent* event) {
    PatientListWindow::showEvent(event);
    forms::guard([this] {
        if (ui->txtSearch->isVisible())
            ui->txtSearch->setFocus();
    });
}

void frmReceivableSearch::SearchBilledPatients() {
    // The search-by list only tells the user how to search: the procedure reads names and numbers alike.
    db::Recordset rows;
    {
        const formparts::WaitCursor busy;
        rows = common::sharedConnection().call(receivablesearch::queries::kBilledPatients, {ui->txtSearch->text()});
    }
    const int columns = int(receivablesearch::gridLayout().size());
    QStringList names{QString()};
    names << rows.columns();
    while (names.size() < columns)
        names << QString();
    names = names.mid(0, columns);
    model()->setColumnNames(names);
    if (rows.isEmpty()) {
        // An empty line under the headings, as an empty list shows.
        showAnswer(db::Recordset(rows.columns(), {QVariantList(rows.columns().size())}));
        SetupPatientGrid();
        return;
    }
    showAnswer(rows);
    SetupPatientGrid();
    ui->cmdSelect->setEnabled(true);
}

void frmReceivableSearch::SetupPatientGrid() {
    const QList<receivablesearch::GridColumn> layout = receivablesearch::gridLayout();
    QStringList headings;
    for (const receivablesearch::GridColumn& column : layout)
        headings << column.heading;
    model()->setHeaders(headings);
    for (int c = 0; c < layout.size(); ++c) {
        grid()->setColumnHidden(c, layout[c].twips == 0);
        if (layout[c].twips > 0)
            setColumnTwips(c, layout[c].twips);
    }
    ui->cmdSelect->setEnabled(false);
}

void frmReceivableSearch::searchBoxDown() {
    if (model()->rowCount() > 0)
        grid()->setCurrentIndex(model()->index(0, receivablesearch::kIdNumColumn));
    PatientListWindow::searchBoxDown();
}

void frmReceivableSearch::cmdSelect_Click() {
    const QModelIndex current = grid()->currentIndex();
    OpenReceivableRequest(current.isValid() ? current.row() : -1);
}

void frmReceivableSearch::OpenReceivableRequest(int row) {
    const QString idNum = row < 0 ? QString() : model()->text(row, receivablesearch::kIdNumColumn).trimmed();
    // The empty line of a search that found nobody (or no search yet) names no account to charge.
    if (idNum.isEmpty())
        return;
    // The list stays open between accounts: the right that opened it is asked at every one.
    if (!commands::mayStill(commands::Command::ReceivableEntry, QStringLiteral("enter late charges for the account")))
        return;
    if (const chargegates::Refusal refused = chargegates::lateChargeRefusal(common::sharedConnection(), idNum);
        refused != chargegates::Refusal::None) {
        chargegates::showRefusal(refused);
        return;
    }
    openers::ReceivableRequestMembers& members = openers::receivableRequest().members();
    members.IdNumber = idNum;
    members.PType = receivablesearch::patientType(idNum);
    openers::receivableRequest().show(openers::Showing::Modal);
}

// The receivable save reads the same gate again inside its transaction: the window may stay open while the
// credit office closes the account.
bool frmReceivableSearch::IsAccountClosed(const QString& idNum) {
    return chargegates::lateChargeRefusal(common::sharedConnection(), idNum) != chargegates::Refusal::None;
}

void frmReceivableSearch::cmdClose_Click() {
    close();
}
