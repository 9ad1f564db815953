/*
 * Shows the trail rows of a date range for a user ID in two columns, date and remarks. The rows
 * are read when Print is clicked, after both dates pass the check. The list's own sorting is off.
 * Header clicks sort through ListView1_ColumnClick, which keeps the column and order so every
 * later search is shown the same way.
 */
#include "admin/frmtrails.h"

#include "admin/frmtrailsqueries.h"
#include "admin/logviews.h"
#include "common/connections.h"
#include "common/frmdateentryrules.h"
#include "platform/forms/datebox.h"
#include "platform/forms/boundary.h"
#include "platform/forms/clock.h"
#include "suite/recordsetmodel.h"
#include "ui_frmtrails.h"

#include <QHeaderView>

namespace {

// Sent as the third parameter of every trail search.
const QString kDepartment = QStringLiteral("PA");

} // namespace

void frmTrails::showModal() {
    frmTrails w;
    w.exec();
}

frmTrails::frmTrails() : ui(std::make_unique<Ui::frmTrails>()) {
    ui->setupUi(this);
    ui->dptStart->setDate(Clock::today());
    ui->dptEnd->setDate(Clock::today());
    // Off so that a header click sorts only through ListView1_ColumnClick, which flips the order
    // itself.
    ui->ListView1->setSortingEnabled(false);
    ui->ListView1->header()->setSectionsClickable(true);
    forms::on(ui->cmdPrint, &QPushButton::clicked, this, &frmTrails::cmdPrint_Click);
    forms::on(ui->ListView1->header(), &QHeaderView::sectionClicked, this, &frmTrails::ListView1_ColumnClick);
}

frmTrails::~frmTrails() = default;

void frmTrails::cmdPrint_Click() {
    if (!forms::datesHeld({{ui->dptStart, QStringLiteral("the start date")}, {ui->dptEnd, QStringLiteral("the end date")}},
                          windowTitle()))
        return;
    QTreeWidget* list = ui->ListView1;
    // Each search empties the list and sets its columns and headings again before the rows are
    // added.
    list->clear();
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("Trans. Date #"), QStringLiteral("Remarks #")});
    list->setColumnWidth(0, suite::twipsToPixels(list, 3000));
    list->setColumnWidth(1, suite::twipsToPixels(list, 10000));
    LoadTrail();
}

void frmTrails::LoadTrail() {
    const dateentry::Range range = dateentry::accepted(ui->dptStart->date(), ui->dptEnd->date());
    const db::Recordset rs = common::userConnection().call(
        trails::queries::kLoadUserLogs, {range.start, range.end, kDepartment, ui->txtUserID->text().trimmed()});
    // Columns are looked up by name; the date text goes through logviews::shownTime before it is
    // shown.
    const int date = rs.indexOf(QStringLiteral("transdate"));
    const int remarks = rs.indexOf(QStringLiteral("Remarks"));
    QList<QTreeWidgetItem*> items;
    for (const QVariantList& row : rs.rows())
        items << new QTreeWidgetItem(QStringList{logviews::shownTime(row.value(date).toString()), row.value(remarks).toString()});
    ui->ListView1->addTopLevelItems(items);
    // A search after a sort shows its rows in the chosen order.
    if (m_sortColumn >= 0)
        ui->ListView1->sortItems(m_sortColumn, m_order);
}

// One order for both headings: every click flips it, so the first click of an opening sorts descending.
void frmTrails::ListView1_ColumnClick(int column) {
    m_sortColumn = column;
    // Changing column keeps flipping the same order: date sorted ascending, then a click on
    // Remarks, sorts Remarks descending.
    m_order = m_order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    ui->ListView1->sortItems(column, m_order);
}
