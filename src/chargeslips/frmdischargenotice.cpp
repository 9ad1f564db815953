/*
 * Lists the discharge notices and hands the chosen admission back to the opener through the
 * members it holds by reference. Form_Load silences the discharge announcer, resets Valid and
 * IDNum and fills the list. done resumes the announcer once, on any close. cmdSelect_Click sets
 * IDNum, and sets Valid to false when the section has requests pending for that admission.
 * cmdClose_Click and any rejected close clear both. For one client name, Select also primes the
 * clear-patient members and opens the access-code prompt.
 */
#include "chargeslips/frmdischargenotice.h"

#include "chargeslips/dischargequeries.h"
#include "chargeslips/dischargerules.h"
#include "chargeslips/slipparts.h"
#include "common/connections.h"
#include "common/frmpasscode.h"
#include "common/sessionstate.h"
#include "patients/formparts.h"
#include "platform/forms/boundary.h"
#include "suite/recordsetmodel.h"
#include "ui_frmdischargenotice.h"

#include <QHeaderView>
#include <QTreeWidgetItem>

namespace q = discharge::queries;

void frmDischargeNotice::showModal(openers::DischargeNoticeMembers& members) {
    // m_members is a reference, so what the dialog sets is what the caller reads once showModal
    // returns.
    frmDischargeNotice w(members);
    if (!forms::guard([&w] { w.Form_Load(); })) {
        // A list that could not be read is closed at once; the announcer polls again.
        w.reject();
        return;
    }
    w.exec();
}

frmDischargeNotice::frmDischargeNotice(openers::DischargeNoticeMembers& members)
    : ui(std::make_unique<Ui::frmDischargeNotice>()), m_members(members) {
    ui->setupUi(this);
    using chargeslips::Picture;
    // These keys are the same strings that Form_Load looks up. QMap::value returns an empty icon
    // for a key that is missing.
    imlStatus = {{QStringLiteral("clear"), chargeslips::picture(Picture::Clear)},
                 {QStringLiteral("open"), chargeslips::picture(Picture::Open)},
                 {QStringLiteral("Check"), chargeslips::picture(Picture::Check)},
                 {QStringLiteral("Uncheck"), chargeslips::picture(Picture::Uncheck)}};
    forms::on(ui->cmdSelect, &QPushButton::clicked, this, &frmDischargeNotice::cmdSelect_Click);
    forms::on(ui->cmdClose, &QPushButton::clicked, this, &frmDischargeNotice::cmdClose_Click);
}

frmDischargeNotice::~frmDischargeNotice() = default;

void frmDischargeNotice::Form_Load() {
    // The announcer's silence and resume are optional callbacks, so each one is called only when
    // it is set.
    if (const auto& silence = openers::dischargeAnnouncer().silence)
        silence();
    // Both are reset before the query, so a load that fails leaves no admission chosen.
    m_members.IDNum.clear();
    m_members.Valid = false;
    const formparts::WaitCursor busy;
    const db::Recordset notices = common::userConnection().call(q::kNotices);
    QTreeWidget* list = ui->lvwRequest;
    list->clear();
    // The columns are reset to zero before the headings, so the column count follows
    // noticeColumns.
    list->setColumnCount(0);
    list->setHeaderLabels(discharge::noticeColumns());
    // Columns 0 and 4 get their designed widths in twips (3000 and 2100), converted to pixels for
    // this list.
    list->setColumnWidth(0, suite::twipsToPixels(list, 3000));
    list->setColumnWidth(4, suite::twipsToPixels(list, 2100));
    db::Recordset rows = notices;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const discharge::NoticeRow row = discharge::noticeRow(rows);
        auto* item = new QTreeWidgetItem(list, row.columns);
        // Column 0 carries the mark: Check for a cleared notice and Uncheck for any other.
        item->setIcon(0, imlStatus.value(row.cleared ? QStringLiteral("Check") : QStringLiteral("Uncheck")));
    }
    // The designed widths are the least a column gets: a heading or a value wider than it shows whole.
    const QAbstractItemView* items = list; // sizeHintForColumn is public on the item view only
    for (int c = 0; c < list->columnCount(); ++c)
        list->setColumnWidth(
            c, qMax(list->columnWidth(c), qMax(items->sizeHintForColumn(c), list->header()->sectionSizeHint(c))));
    // The first notice stands chosen, so that Select (Alt+S) works from the keyboard alone.
    if (list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(0));
    list->setFocus(Qt::OtherFocusReason);
    // The legend uses the same two pictures as the rows, at 16 by 16.
    ui->picCleared->setPixmap(imlStatus.value(QStringLiteral("Check")).pixmap(16, 16));
    ui->picNotCleared->setPixmap(imlStatus.value(QStringLiteral("Uncheck")).pixmap(16, 16));
}

// Any row returned for the admission and the user's department counts as a pending request.
bool frmDischargeNotice::HasPendingRequests(const QString& idNum) {
    return !common::userConnection().call(q::kPendingRequests, {idNum, session().DeptRevenueID}).isEmpty();
}

void frmDischargeNotice::cmdSelect_Click() {
    const QTreeWidgetItem* chosen = ui->lvwRequest->currentItem();
    // Nothing happens without a selected row; a current item that is not selected does not count.
    if (!chosen || !chosen->isSelected())
        return;
    // Column 2 of a row holds the admission number.
    m_members.IDNum = chosen->text(2);
    if (HasPendingRequests(m_members.IDNum)) {
        forms::msgBox(discharge::pendingRequestsText(), forms::Buttons::Ok, forms::Icon::Information);
        // The dialog still closes through accept, but Valid stays false, so the opener reads no
        // usable choice.
        m_members.Valid = false;
        accept();
        return;
    }
    m_members.Valid = true;
    accept();
    // This runs after accept has hidden the dialog. The client name is compared trimmed and
    // upper-cased.
    if (settings().ClientName.trimmed().toUpper() == u"PXN") {
        // The clearance waits for a supervisor: the access-code prompt opens it for the accepted code.
        openers::clearPatient().members().UserID.clear();
        openers::clearPatient().members().IDNum = m_members.IDNum;
        frmPassCode::instance().open();
    }
}

void frmDischargeNotice::cmdClose_Click() {
    m_members.IDNum.clear();
    m_members.Valid = false;
    reject();
}

// m_unloaded limits both the clearing and the announcer's resume to the first close.
void frmDischargeNotice::done(int result) {
    if (result == QDialog::Rejected && !m_unloaded) {
        // Esc and the close box leave as Close does.
        m_members.IDNum.clear();
        m_members.Valid = false;
    }
    if (!m_unloaded) {
        m_unloaded = true;
        if (const auto& resume = openers::dischargeAnnouncer().resume)
            resume();
    }
    QDialog::done(result);
}
