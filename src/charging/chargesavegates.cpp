// The charge save's gates asked again inside its transaction: the admission or visit still open to
// charges, a cash-basis request's paid lines still waiting.

#include "charging/chargesaverun.h"

#include "charging/chargesavequeries.h"
#include "charging/requestwindowqueries.h"
#include "patients/chargegates.h"
#include "platform/compat/money.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace charging::saving {

// The in-patient window was opened past the gate of the in-patient list (or of a nurse request), the
// out-patient window past Charge Entry's, the receivable window past the late-charge gate, but each may
// stay open while billing closes the bill (or, for an admission, credit places the account under cash
// basis or the section clears the patient for discharge; for late charges, credit closes the account to
// them): the admission or visit is tested again as it stands now, before anything is drawn or written,
// and refused in the gate's words. A request paid by receipt passes no gate, on a patient held under
// cash basis too.
void SaveRun::refuseClosedAdmission() {
    if (m_in.CashBasis)
        return;
    const QString idNum = m_in.header.txtIdNum.trimmed();
    chargegates::Refusal refused = chargegates::Refusal::None;
    // The rows are held before the gate is read: a clearing, a bill closed, a cash-basis hold or an account
    // closed to late charges at another workstation either waits for this save's commit or is committed,
    // and read, before the gate. The hold is shared with other saves of the patient.
    switch (m_in.window) {
    case ChargeWindow::InPatient:
        chargegates::holdAdmissionForCharges(m_c, idNum);
        refused = chargegates::check(m_c, idNum);
        break;
    case ChargeWindow::OutPatient:
        chargegates::holdVisitForCharges(m_c, idNum);
        refused = chargegates::visitRefusal(m_c, idNum);
        break;
    case ChargeWindow::ReceivableInPatient:
    case ChargeWindow::ReceivableOutPatient:
        // The flag's row, by the form of the number as the gate reads it.
        if (chargegates::flagWithAdmissions(idNum))
            chargegates::holdAdmissionForCharges(m_c, idNum);
        else
            chargegates::holdVisitForCharges(m_c, idNum);
        refused = chargegates::lateChargeRefusal(m_c, idNum);
        break;
    }
    if (refused == chargegates::Refusal::None)
        return;
    const chargegates::RefusalMessage m = chargegates::refusalMessage(refused);
    throw SaveStopped{{m.text, m.title, m.icon, {}}};
}

// A cash-basis save requests the paid lines of its receipt that were waiting when its window read them,
// and only those: the receipt paid for them, so they are billed nowhere. With the receipt's lines locked,
// each line must be one of its waiting paid lines, of the same item, with no more quantity and no more
// amount than was paid (a quantity with a fraction only as it was paid), each paid line taken once. A line
// of an item the receipt holds whose paid lines are all requested since (at another workstation, or by an
// earlier save of this window) or revoked since stops the save with that said; any other line the receipt
// did not pay for (typed into the window) stops it too. Either way the save rolls back.
void SaveRun::checkPaidLinesWaiting(const QList<PreparedLine>& lines) {
    struct Paid {
        double quantity;
        double amount;
    };
    const QString receipt = m_in.CashOrNum.trimmed();
    QHash<QString, bool> held; // by item: whether a line of it is paid and not revoked
    const db::Recordset locked = m_c.open(savequeries::ReceiptLinesLocked.sql, {receipt});
    for (const QVariantList& row : locked.rows()) {
        bool& paid = held[row.value(0).toString().trimmed().toUpper()];
        paid = paid || row.value(1).toString().trimmed() != u"R";
    }
    QHash<QString, QList<Paid>> waiting;
    const db::Recordset left = m_c.call(requestwindowqueries::kGetCashExam, {receipt});
    for (const QVariantList& row : left.rows())
        waiting[row.value(0).toString().trimmed().toUpper()].append(
            {row.value(2).toDouble(), money::roundCent(row.value(3).toDouble())});
    for (const PreparedLine& p : lines) {
        const QString itemId = m_in.lines[p.index].Code.trimmed();
        const QString item = itemId.toUpper();
        if (held.contains(item) && !waiting.contains(item))
            throw SaveStopped{stopMessage(
                QStringLiteral("Line %1: the paid line %2 of receipt %3 was %4 after this "
                               "window was opened. Nothing was saved.")
                    .arg(p.index + 1)
                    .arg(itemId, receipt, held.value(item) ? QStringLiteral("requested") : QStringLiteral("revoked")))};
        QList<Paid>& paid = waiting[item];
        const bool whole = p.quantity == std::floor(p.quantity);
        const auto covering = std::find_if(paid.begin(), paid.end(), [&](const Paid& l) {
            return p.quantity <= l.quantity && (whole || p.quantity == l.quantity) &&
                   money::roundCent(p.amount) <= l.amount;
        });
        if (covering == paid.end())
            throw SaveStopped{
                stopMessage(QStringLiteral("Line %1: receipt %2 did not pay for %3 with quantity %4 "
                                           "and amount %5. A cash-basis request takes only the "
                                           "lines its receipt paid for. Nothing was saved.")
                                .arg(p.index + 1)
                                .arg(receipt, itemId, QString::number(p.quantity), money::grouped(p.amount)))};
        paid.erase(covering);
    }
}

} // namespace charging::saving
