/*
 * Runs the interpretation picker. showModal resets the caller's members, and Form_Load fills the
 * grid from the list procedure and highlights its first row. OK, a double-click or Enter on the
 * grid looks up the highlighted code with the ByCode procedure and writes its full text into the
 * members before closing. Cancel closes with the members still reset, so Chosen stays false.
 */
#include "results/frmlistinterpretations.h"

#include "common/connections.h"
#include "platform/forms/boundary.h"
#include "results/frmlistinterpretationsqueries.h"
#include "suite/listkeys.h"
#include "suite/recordsetmodel.h"
#include "ui_frmlistinterpretations.h"

void frmListInterpretations::showModal(openers::InterpretationMembers& members) {
    // The reset comes first, so a picker closed without a choice never leaves an earlier choice in
    // members.
    members = openers::InterpretationMembers{};
    frmListInterpretations w(members);
    w.Form_Load();
    w.exec();
}

frmListInterpretations::frmListInterpretations(openers::InterpretationMembers& members)
    : ui(std::make_unique<Ui::frmListInterpretations>()), m_members(members) {
    ui->setupUi(this);
    m_model = new suite::RecordsetModel(ui->mshflxgrdInterpretation);
    ui->mshflxgrdInterpretation->setModel(m_model);
    suite::setUpListView(ui->mshflxgrdInterpretation);
    forms::on(ui->cmdOK, &QPushButton::clicked, this, &frmListInterpretations::cmdOK_Click);
    forms::on(ui->mshflxgrdInterpretation, &QTableView::doubleClicked, this, &frmListInterpretations::cmdOK_Click);
    suite::chooseOnEnter(ui->mshflxgrdInterpretation, [this] { cmdOK_Click(); });
    forms::on(ui->cmdCancel, &QPushButton::clicked, this, &frmListInterpretations::cmdCancel_Click);
}

frmListInterpretations::~frmListInterpretations() = default;

void frmListInterpretations::Form_Load() {
    const db::Recordset rows = common::sharedConnection().call(interpretations::queries::List);
    // With no rows, the grid stays empty and unsized and has no current row.
    if (rows.isEmpty())
        return;
    m_model->setRecordset(rows);
    ui->mshflxgrdInterpretation->setColumnWidth(0, suite::twipsToPixels(this, 1500));
    ui->mshflxgrdInterpretation->setColumnWidth(1, suite::twipsToPixels(this, 5000));
    ui->mshflxgrdInterpretation->setCurrentIndex(m_model->index(0, 0));
}

void frmListInterpretations::cmdOK_Click() {
    const QModelIndex current = ui->mshflxgrdInterpretation->currentIndex();
    // With no current row, the code sent is empty. If the search returns nothing, Chosen stays
    // false, yet the dialog still closes with accept.
    const QString code = current.isValid() ? m_model->text(current.row(), 0).trimmed() : QString();
    const db::Recordset rs = common::sharedConnection().call(interpretations::queries::ByCode, {code});
    if (!rs.isEmpty()) {
        // The full text of the code, not the list's column; a null text arrives as an empty one.
        m_members.Chosen = true;
        m_members.Interpretation = rs.text(QStringLiteral("Interpretation"));
    }
    accept();
}

void frmListInterpretations::cmdCancel_Click() {
    reject();
}
