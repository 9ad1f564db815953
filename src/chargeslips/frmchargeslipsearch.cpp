/*
 * Opens a modal list of the section's request lines, found by the text in the search box. Enter in
 * the box and ShowList both run one stored procedure with that text.
 */
#include "chargeslips/frmchargeslipsearch.h"

#include "chargeslips/frmchargeslipsearchqueries.h"
#include "results/resultparts.h"
#include "ui_frmchargeslipsearch.h"

void frmChargeSlipSearch::showModal() {
    // Built on the stack at each opening, so every opening starts with an empty list.
    frmChargeSlipSearch w;
    w.exec();
}

frmChargeSlipSearch::frmChargeSlipSearch() : ui(std::make_unique<Ui::frmChargeSlipSearch>()) {
    ui->setupUi(this);
    ui->picSearch->setPixmap(results::searchIcon().pixmap(24, 24));
    bindSlipList(ui->grdList, ui->lblListNotice, ui->txtTextSearch);
    setListNoun(QStringLiteral("lines"));
    ui->txtTextSearch->setFocus();
}

frmChargeSlipSearch::~frmChargeSlipSearch() = default;

void frmChargeSlipSearch::ShowList() {
    ui->txtTextSearch->update();
    // The search text goes to kRequests, with the slip or receipt column passed as the reference
    // column.
    search(chargeslipsearch::queries::kRequests, ui->txtTextSearch->text(), kReferenceColumn, 0);
}
