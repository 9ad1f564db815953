// One charge save in progress: what it reads before its transaction and the order of its writes inside it.

#include "charging/chargesaverun.h"

#include "charging/chargenumbering.h"
#include "charging/stockcard.h"
#include "common/modglobals.h"
#include "common/modmain.h"
#include "charging/chargesavequeries.h"
#include "platform/compat/vbdates.h"
#include "platform/db/numberedvalues.h"

#include <QHash>
#include <QUuid>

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
// one statement, and the stock is lowered last. A counter's row, like a stock item's, is held from its first
// write to the commit; the rows' writes are not waited for one by one (db::WritesSentAhead) but go out with
// the next statement that is. Where nothing after the draw needs an answer (runInOneExchange), every row is
// written before it, and the draw, the stock and the COMMIT go out in one exchange with them: the counters'
// row is held for no exchange with this workstation at all. A nurse request charged from the communications
// reads its rows after the draw: those rows are written under the numbers drawn, with the draw's exchange and
// the COMMIT's. A write of the embedded engine takes the whole file from the transaction's start to its
// commit, so nothing is gained there by drawing late: the numbers are drawn first and the rows written under
// them at once. The rows of one kind go in together, in the lines' order.
bool SaveRun::drawsWithCommit() const {
    return m_c.dialect().engine() != db::Engine::Sqlite && !(m_in.NurseCommnunication && !m_in.CashBasis);
}

void SaveRun::run(const QList<PreparedLine>& prepared, const rights::Passage& passage) {
    QList<PreparedLine> lines = prepared;
    const bool drawLast = m_c.dialect().engine() != db::Engine::Sqlite;
    const bool oneExchange = drawsWithCommit();
    // On the server the COMMIT lets go of the counters' row before its log is on the disk when another
    // workstation waits for it; the save is told saved only once the log is on the disk.
    m_c.commitLetsGoIfWaitedFor();
    if (oneExchange)
        m_c.executeUnawaited(savequeries::CounterRowMade.sql);
    refuseClosedAdmission();
    if (m_in.CashBasis)
        takePaidLines(lines);
    if (oneExchange) {
        runInOneExchange(lines, passage);
        return;
    }
    const int count = int(lines.size());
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
    modGlobals::LogUserUpdate(passage, m_in.User, kSection, m_policy.userUpdateAction + userUpdateKey());
    postStockCards(lines);
    writeMark(count);
}

QString newSaveMark() {
    return QUuid::createUuid().toString(QUuid::Id128);
}

// The save's mark, its last row: a save whose COMMIT goes unanswered is looked for by it (settled()). The
// marks older than the saves look back go a few at a time with each save.
void SaveRun::writeMark(int count) {
    const bool onServer = m_c.dialect().engine() != db::Engine::Sqlite;
    m_c.executeUnawaited(onServer ? savequeries::SaveMarksPrunedOnServer.sql : savequeries::SaveMarksPruned.sql,
                         {compat::toIso(m_now.addDays(-savequeries::kSaveMarksKeptDays))});
    m_c.executeUnawaited(savequeries::SaveMarked.sql, {m_mark, m_slip, m_in.header.txtIdNum.trimmed(),
                                                       m_requests.value(0), count, compat::toIso(m_now)});
}

QString SaveRun::userUpdateKey() const {
    return m_policy.userUpdateKeyIsChargeSlip ? m_slip : m_in.PatientNumber.trimmed();
}

// A cash-basis request, already paid, posts no stock card: the cashier's side issued its medicines and
// supplies under the receipt.
void SaveRun::postStockCards(const QList<PreparedLine>& lines) {
    QList<modMain::StockCardPost> posts;
    for (const PreparedLine& line : lines) {
        if (!m_in.CashBasis && isStockLine(line.department.RevenueID))
            posts.append(stockCardPost(line));
    }
    modMain::PostStockCards(m_drug, posts, m_now, m_in.EmployeeCode);
}

// On the server: the request rows, their log-book rows and the bill lines under the provisional numbers (a
// slip the save brings, a receipt or a tax-authority number drawn first, is its own from the start), the
// draw that numbers them, then the nurse files, the audit rows, the user-update row and the stock cards with
// the numbers the draw leaves on the server, and the stock lowered, all held for the COMMIT's exchange. The
// save's numbers are read from the draw's answer after the COMMIT (takeDrawnNumbers).
void SaveRun::runInOneExchange(const QList<PreparedLine>& lines, const rights::Passage& passage) {
    const bool taxSlip = !m_in.CashBasis && m_in.isForBIR && m_policy.taxAuthorityNumbering;
    const bool drawsSlip = !m_in.CashBasis && !taxSlip;
    m_slip = m_in.CashBasis ? m_in.CashOrNum : taxSlip ? drawTaxAuthoritySlip() : provisionalChargeSlip();
    m_requests = provisionalRequestNumbers(int(lines.size()));
    const int billed = writeRows(lines);
    drawAndCheck(m_slip, m_requests, drawsSlip, billed);
    const db::ValuesNumberedOnServer numbered(
        m_c, {drawsSlip ? m_slip : QString(), m_requests, QStringLiteral("pulmo.slip"), QStringLiteral("pulmo.shift")});
    writeNumbered(lines);
    modGlobals::LogUserUpdate(passage, m_in.User, kSection, m_policy.userUpdateAction + userUpdateKey());
    postStockCards(lines);
    writeMark(int(lines.size()));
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
UnconfirmedSave SaveRun::unconfirmed(const QList<PreparedLine>& lines) {
    takeDrawnNumbers();
    UnconfirmedSave u;
    u.ChargeSlipNumber = m_slip;
    u.IdNum = m_in.header.txtIdNum.trimmed();
    u.RequestNumbers = m_requests;
    for (const PreparedLine& line : lines)
        u.ItemIDs << m_in.lines[line.index].Code.trimmed();
    u.savedLines = m_lines;
    u.givenLines = m_in.lines;
    u.savedMessage = m_policy.savedMessage; // the slip found follows
    u.SaveMark = m_mark;
    u.MarkedAt = compat::toIso(m_now);
    if (!numbersKnown()) {
        // Only a slip the save brought is its own; the provisional numbers were never the rows' for good.
        const bool ownSlip = m_in.CashBasis || (m_in.isForBIR && m_policy.taxAuthorityNumbering);
        u.ChargeSlipNumber = ownSlip ? m_slip : QString();
        u.RequestNumbers.clear();
    }
    return u;
}

} // namespace charging::saving
