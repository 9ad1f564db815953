/*
 * Runs the prepaid-request list. A search through the requests procedure fills the grid, and each
 * row gets a printed or unprinted picture from its printed flag. Printing the chosen row opens the
 * request-form report, saves an audit row, shows the report and then marks the request printed in
 * the cashier's or the section's table. m_noResultMark is set by each search and makes printing
 * refuse after a search that found nothing.
 */
#include "chargeslips/frmtransaction.h"

#include "chargeslips/frmtransactionqueries.h"
#include "charging/requestrules.h"
#include "common/actionrights.h"
#include "common/connections.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "platform/forms/boundary.h"
#include "platform/reports/context.h"
#include "platform/reports/modmain.h"
#include "results/resultparts.h"
#include "ui_frmtransaction.h"

#include <QKeyEvent>
#include <QStyle>

namespace q = prepaid::queries;
using chargeslips::Picture;

namespace {

// The audit text of a printed request form: the patient's hospital number and the form's reference.
QString printAuditText(const QString& hospNum, const QString& reference) {
    return QStringLiteral("Print Request Form for Patient: ") + hospNum + QStringLiteral(" ( ") + reference +
           QStringLiteral(" ) ");
}

} // namespace

void frmTransaction::showModal() {
    frmTransaction w;
    // The list is searched once, with the box's starting text, before the dialog runs.
    forms::guard([&w] { w.ShowList(); });
    w.exec();
}

frmTransaction::frmTransaction() : ui(std::make_unique<Ui::frmTransaction>()) {
    ui->setupUi(this);
    ui->tlbbtnSearch->setIcon(results::searchIcon());
    ui->ToolbarButton2->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    ui->picProcessed->setPixmap(chargeslips::picture(Picture::Printed).pixmap(16, 16));
    ui->picUnProcessed->setPixmap(chargeslips::picture(Picture::Unprinted).pixmap(16, 16));
    bindSlipList(ui->grdList, ui->lblListNotice, ui->txtTextSearch);
    setListNoun(QStringLiteral("requests"));
    // The link helper is parented to Label2 through its QObject base, so it is freed with the
    // label and needs no owner here.
    new chargeslips::ClickableLabel(ui->Label2, [this] { Label2_Click(); });
    forms::on(ui->tlbbtnSearch, &QToolButton::clicked, this, &frmTransaction::ShowList);
    forms::on(ui->ToolbarButton2, &QToolButton::clicked, this, &QDialog::reject);
}

frmTransaction::~frmTransaction() = default;

void frmTransaction::ShowList() {
    ui->txtTextSearch->update();
    if (!search(q::kRequests, ui->txtTextSearch->text(), kReferenceColumn, 1000)) {
        // search returns before touching the model when nothing is found, so the earlier rows stay
        // on screen; the mark is what keeps them from being printed.
        m_noResultMark = QStringLiteral("0");
        return;
    }
    m_noResultMark.clear();
    SlipListModel* m = slipModel();
    // Pictures are set after search because it clears every row look; only "Y" in the printed
    // column counts as printed, and a blank or any other value shows unprinted.
    for (int r = 0; r < m->rowCount(); ++r)
        m->setRowPicture(r, chargeslips::picture(m->text(r, kPrintedColumn) == u"Y" ? Picture::Printed
                                                                                     : Picture::Unprinted));
}

// Any character key, Enter or Esc in the list prints the current row's form.
bool frmTransaction::gridKey(QKeyEvent* key) {
    // Esc and Enter carry control characters, so they are tested by key code; returning true
    // consumes the key.
    const bool character = !key->text().isEmpty() && key->text().at(0).isPrint();
    if (!character && key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter && key->key() != Qt::Key_Escape)
        return false;
    Label2_Click();
    return true;
}

void frmTransaction::Label2_Click() {
    const QString hospNum = chosenCell(kHospNumColumn);
    const QString reference = chosenCell(kReferenceColumn);
    if (hospNum.isEmpty()) {
        forms::msgBox(QStringLiteral("No Patient Found."), forms::Buttons::Ok, forms::Icon::Information,
                      QStringLiteral("Message Alert"));
        return;
    }
    if (m_noResultMark == u"0") {
        chargeslips::message(QStringLiteral("Can't Print Request Form. Please Select Patient."),
                             forms::Icon::Information);
        return;
    }
    SessionState& s = session();
    // The report takes the department, the hospital number, the reference and the user's employee
    // name, in that order.
    modMain::OpenReport(reports::reportPath(QStringLiteral("RequestForm.rpt")), QStringLiteral("Clinical_Area"),
                        {s.DeptRevenueID, hospNum, reference, s.CurrentUser->employeename()});
    // A form whose report opened is kept in the audit trail, as the section's other prints are.
    const rights::Gate gate(rights::Action::PrepaidFormPrint);
    db::Connection& c = common::userConnection();
    {
        // The audit row goes in a passage of its own, committed before the viewer opens and before
        // the mark is written.
        rights::Passage printed = gate.enter(c);
        AuditTrail().SaveAuditTrail_UserLogFile(printed, s.DeptRevenueID, printed.user(),
                                                printAuditText(hospNum, reference));
        printed.commit();
    }
    modMain::ShowReport(false, QStringLiteral("Request Form"), false);
    // Marked whether or not the form was printed from the viewer; the picture follows at the next search.
    const db::Query& mark = charging::isOfficialReceipt(reference) ? q::CashFormPrinted : q::OutPatientFormPrinted;
    rights::Passage marked = gate.enter(c);
    c.execute(mark.sql, {hospNum, reference});
    marked.commit();
}
