// One charge save in progress: what it reads before its transaction and the order of its writes inside it.

#include "charging/chargesaverun.h"

#include "charging/chargenumbering.h"
#include "charging/stockcard.h"
#include "common/modglobals.h"
#include "common/modmain.h"

#include <QHash>

namespace charging::saving {

bool isStockLine(const QString& department) {
    return department != kSection && department != kFee;
}

// What the writes need that is read, not drawn: the server's moment and each line's form type (an
// exam's chooses its result window, any other line has none). Read before the transaction.
void SaveRun::readAhead(const QList<PreparedLine>& lines) {
    m_now = modMain::GetServerDate(m_c);
    // An exam charged on several lines is looked up once.
    QHash<QString, QString> formtypes;
    for (const PreparedLine& line : lines) {
        const QString code = m_in.lines[line.index].Code.trimmed();
        if (line.department.RevenueID == kSection && !formtypes.contains(code))
            formtypes.insert(code, lookUpFormtype(m_c, code));
        m_formtypes.append(line.department.RevenueID == kSection ? formtypes.value(code) : QString());
    }
}

// Inside the transaction. On the server, the rows are written first, under numbers of the save's own
// that no counter gives (see provisionalChargeSlip); then the numbers are drawn and set into those rows in
// one statement, what carries them in its text (the nurse files, the audit rows, the user-update row) is
// written with them, and the stock is lowered last. A counter's row, like a stock item's, is held from its
// first write to the commit; the rows' writes are not waited for one by one (db::WritesSentAhead) but go
// out with the next statement that is: those under the provisional numbers with the draw, the rest with the
// COMMIT. So the counters' row is held for the draw's exchange and the COMMIT's, a stock item's within the
// COMMIT's, and a second workstation saves while this one writes its rows. A write of the embedded engine takes
// the whole file from the transaction's start to its commit, so nothing is gained there by drawing late:
// the numbers are drawn first and the rows written under them at once. The rows of one kind go in together,
// in the lines' order.
void SaveRun::run(const QList<PreparedLine>& lines, const rights::Passage& passage) {
    refuseClosedAdmission();
    if (m_in.CashBasis)
        checkPaidLinesWaiting(lines);
    const int count = int(lines.size());
    const bool drawLast = m_c.dialect().engine() != db::Engine::Sqlite;
    QString provisionalSlip;
    QStringList provisionalRequests;
    if (drawLast) {
        provisionalSlip = m_in.CashBasis ? m_in.CashOrNum : provisionalChargeSlip();
        provisionalRequests = provisionalRequestNumbers(count);
        m_slip = provisionalSlip;
        m_requests = provisionalRequests;
    } else {
        drawNumbers(count);
    }
    const int billed = writeRows(lines);
    if (drawLast)
        drawAndNumber(provisionalSlip, provisionalRequests, billed);
    writeNumbered(lines);
    const QString key = m_policy.userUpdateKeyIsChargeSlip ? m_slip : m_in.PatientNumber.trimmed();
    modGlobals::LogUserUpdate(passage, m_in.User, kSection, m_policy.userUpdateAction + key);
    // A cash-basis request, already paid, posts no stock card: the cashier's side issued its medicines and
    // supplies under the receipt.
    QList<modMain::StockCardPost> posts;
    for (const PreparedLine& line : lines) {
        if (!m_in.CashBasis && isStockLine(line.department.RevenueID))
            posts.append(stockCardPost(line));
    }
    modMain::PostStockCards(m_drug, posts, m_now, m_in.EmployeeCode);
}

ChargeSaveResult SaveRun::result() const {
    ChargeSaveResult r;
    r.ChargesSaved = true;
    r.ChargeSlipNumber = m_slip;
    r.lines = m_lines;
    r.RequestNumbers = m_requests;
    r.message = {m_policy.savedMessage + m_slip, QStringLiteral("Message"), forms::Icon::None, {}};
    return r;
}

// What the window keeps of a save whose COMMIT went unanswered.
UnconfirmedSave SaveRun::unconfirmed(const QList<PreparedLine>& lines) const {
    UnconfirmedSave u;
    u.ChargeSlipNumber = m_slip;
    u.IdNum = m_in.header.txtIdNum.trimmed();
    u.RequestNumbers = m_requests;
    for (const PreparedLine& line : lines)
        u.ItemIDs << m_in.lines[line.index].Code.trimmed();
    u.savedLines = m_lines;
    u.givenLines = m_in.lines;
    u.savedMessage = m_policy.savedMessage + m_slip;
    return u;
}

} // namespace charging::saving
