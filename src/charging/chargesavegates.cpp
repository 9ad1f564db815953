// The charge save's gates asked again inside its transaction: the admission or visit still open to
// charges, a cash-basis request's paid lines still waiting.

#include "charging/chargesaverun.h"

#include "charging/chargesavequeries.h"
#include "charging/requestwindowqueries.h"
#include "patients/chargegates.h"
#include "platform/compat/money.h"

#include <QHash>
#include <QSet>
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
// each line filled from a paid line requests that paid line, as the receipt holds it, while it still waits;
// a line typed into the window must be one of the receipt's waiting paid lines of its item, with no more
// quantity and no more amount than was paid (a quantity with a fraction only as it was paid), and takes the
// first such line. Each paid line is taken once, and each request row names the line it took. A line whose
// paid line was requested since (at another workstation, or by an earlier save of this window) or revoked
// since stops the save with that said; any other line the receipt did not pay for stops it too. Either way
// the save rolls back.
void SaveRun::takePaidLines(QList<PreparedLine>& lines) {
    struct Paid {
        qint64 id;
        double quantity;
        double amount;
    };
    const QString receipt = m_in.CashOrNum.trimmed();
    const auto itemKey = [](const QVariant& v) { return v.toString().trimmed().toUpper(); };
    QHash<QString, bool> held;        // by item: whether a line of it is paid and not revoked
    QHash<qint64, QString> heldLines; // the receipt's paid lines: their items
    QSet<qint64> revoked;             // and those revoked
    const db::Recordset locked = m_c.open(savequeries::ReceiptLinesLocked.sql, {receipt});
    for (const QVariantList& row : locked.rows()) {
        const bool isRevoked = row.value(2).toString().trimmed().toUpper() == u"R";
        bool& paid = held[itemKey(row.value(1))];
        paid = paid || !isRevoked;
        heldLines.insert(row.value(0).toLongLong(), itemKey(row.value(1)));
        if (isRevoked)
            revoked.insert(row.value(0).toLongLong());
    }
    QHash<QString, QList<Paid>> waiting;
    // This patient's receipt of the number (and, for an admission, this admission's).
    const db::Recordset left =
        m_c.call(requestwindowqueries::kGetCashExam,
                 {receipt, m_in.header.txtHospNum.trimmed(),
                  m_in.window == ChargeWindow::InPatient ? m_in.header.txtIdNum.trimmed() : QString()});
    for (const QVariantList& row : left.rows())
        waiting[itemKey(row.value(0))].append(
            {row.value(7).toLongLong(), row.value(2).toDouble(), row.value(3).toDouble()});
    const QList<QString> waitingItems = waiting.keys();
    const auto stopTaken = [&](const PreparedLine& p, const QString& itemId, bool requested) {
        return SaveStopped{stopMessage(QStringLiteral("Line %1: the paid line %2 of receipt %3 was %4 after this "
                                                      "window was opened. Nothing was saved.")
                                           .arg(p.index + 1)
                                           .arg(itemId, receipt,
                                                requested ? QStringLiteral("requested") : QStringLiteral("revoked")))};
    };
    // The lines filled from a paid line first: a typed line of the same item takes what they leave.
    QList<int> order;
    for (const bool filled : {true, false}) {
        for (int i = 0; i < lines.size(); ++i) {
            if ((m_in.PaidLines.value(lines[i].index) != 0) == filled)
                order.append(i);
        }
    }
    for (int i : order) {
        PreparedLine& p = lines[i];
        const QString itemId = m_in.lines[p.index].Code.trimmed();
        const QString item = itemId.toUpper();
        QList<Paid>& paid = waiting[item];
        const qint64 filledFrom = m_in.PaidLines.value(p.index);
        if (filledFrom != 0 && heldLines.value(filledFrom) == item) {
            const auto line = std::find_if(paid.begin(), paid.end(), [&](const Paid& l) { return l.id == filledFrom; });
            if (line == paid.end())
                throw stopTaken(p, itemId, !revoked.contains(filledFrom));
            // Requested as the receipt holds it.
            p.quantity = line->quantity;
            p.amount = line->amount;
            p.paidLine = line->id;
            paid.erase(line);
            continue;
        }
        if (held.contains(item) && !waitingItems.contains(item))
            throw stopTaken(p, itemId, held.value(item));
        const bool whole = p.quantity == std::floor(p.quantity);
        const auto covering = std::find_if(paid.begin(), paid.end(), [&](const Paid& l) {
            return p.quantity <= l.quantity && (whole || p.quantity == l.quantity) &&
                   money::roundCent(p.amount) <= money::roundCent(l.amount);
        });
        if (covering == paid.end())
            throw SaveStopped{
                stopMessage(QStringLiteral("Line %1: receipt %2 did not pay for %3 with quantity %4 "
                                           "and amount %5. A cash-basis request takes only the "
                                           "lines its receipt paid for. Nothing was saved.")
                                .arg(p.index + 1)
                                .arg(receipt, itemId, QString::number(p.quantity), money::grouped(p.amount)))};
        p.paidLine = covering->id;
        paid.erase(covering);
    }
}

} // namespace charging::saving
