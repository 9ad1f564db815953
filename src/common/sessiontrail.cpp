#include "common/sessiontrail.h"

#include "common/actionrights.h"
#include "common/connections.h"
#include "common/loginrow.h"
#include "common/sessionqueries.h"
#include "common/sessionstate.h"
#include "platform/db/dberror.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <utility>

namespace {
QVariant gOwnLoginRow;
std::function<QVariant()> gPendingLoginRow;
std::unique_ptr<SessionTrailLog> gTrail;
std::unique_ptr<clsGlobal> gAudit;

// Click-trail texts not written yet, in the order they were clicked: another workstation held the database
// (or a row of the log-in table) at that moment. Texts of one log-in row in a row are kept as one, joined as
// the row joins them.
struct KeptText {
    QString employee;
    QVariant row;
    QString text;
};
QList<KeptText> gKept;
QPointer<QTimer> gTryAgain;

// How long a click-trail text waits for a database another workstation holds before it is kept for later:
// a blink, so that a window is held no longer than its own save waits. Kept texts are tried again every
// second, each try waiting next to nothing (it holds the windows while it waits), and never inside a
// transaction of the connection (which the texts would then stand or fall with).
constexpr int kTrailWait = 200;
constexpr int kTryAgainEvery = 1000;
constexpr int kTryAgainWait = 1;
constexpr int kUsualWait = -1;

void keep(const QString& employee, const QString& text) {
    const QVariant row = loginrow::own();
    if (!gKept.isEmpty() && gKept.last().employee == employee && gKept.last().row == row)
        gKept.last().text += text;
    else
        gKept.append({employee, row, text});
}

bool writeKept(int wait);

void tryAgainSoon() {
    if (!gTryAgain) {
        if (!QCoreApplication::instance())
            return;
        gTryAgain = new QTimer(QCoreApplication::instance());
        gTryAgain->setSingleShot(true);
        QObject::connect(gTryAgain, &QTimer::timeout, [] {
            const auto& c = session().LoginConnection;
            if (c && c->transactionDepth() > 0)
                tryAgainSoon();
            else
                writeKept(kTryAgainWait);
        });
    }
    gTryAgain->start(kTryAgainEvery);
}

// Writes the kept texts in their order, each waiting `wait` milliseconds for the database (kUsualWait: as
// a save waits). False while some are still kept, or when one could not be written at all (it is then
// dropped, and said in the log, as the trail never stops a window's work).
bool writeKept(int wait) {
    bool written = true;
    while (!gKept.isEmpty()) {
        const KeptText k = gKept.first();
        try {
            const auto& c = session().LoginConnection;
            if (!c)
                throw db::DbError(QStringLiteral("The connection is closed."));
            const auto append = [&] { c->execute(sessionqueries::TrailAppend.sql, {k.text, k.row, k.employee}); };
            if (wait == kUsualWait)
                append();
            else if (wait == kTryAgainWait)
                c->asPoll([&] { c->withShortWait(wait, append); }); // a timer's: opens a lost connection briefly
            else
                c->withShortWait(wait, append);
            gKept.removeFirst();
        } catch (const db::DbError& e) {
            if (db::Connection::isBusyFailure(e.message())) {
                tryAgainSoon();
                return false;
            }
            qWarning("click trail not written: %s", qPrintable(e.message()));
            gKept.removeFirst();
            written = false;
        }
    }
    return written;
}

} // namespace

SessionTrailLog::SessionTrailLog() {
    if (session().CurrentUser)
        m_connection = session().CurrentUser->sqlconnection();
}

QVariant loginrow::own() {
    if (pending()) {
        try {
            openPending();
        } catch (const db::DbError& e) {
            qWarning("log-in row not opened: %s", qPrintable(e.message()));
        }
    }
    return gOwnLoginRow;
}

void loginrow::setOwn(const QVariant& sequence) {
    gOwnLoginRow = sequence;
}

void loginrow::setPending(std::function<QVariant()> open) {
    gPendingLoginRow = std::move(open);
}

bool loginrow::pending() {
    return bool(gPendingLoginRow);
}

void loginrow::openPending() {
    // No longer pending whatever the opening meets: the row is opened once or not at all.
    if (const std::function<QVariant()> open = std::exchange(gPendingLoginRow, {}))
        gOwnLoginRow = open();
}

void SessionTrailLog::appendToLogFile(const QString& EmployeeID, const QString& Remarks) {
    const auto& c = session().LoginConnection;
    if (!c)
        throw db::DbError(QStringLiteral("The connection is closed."));
    c->execute(sessionqueries::TrailAppend.sql, {Remarks, loginrow::own(), EmployeeID});
}

bool SessionTrailLog::Update_LogFile(const QString& EmployeeID, const QString& Remarks) {
    keep(EmployeeID, Remarks);
    return writeKept(kTrailWait);
}

bool SessionTrailLog::writeKeptTexts() {
    return writeKept(kUsualWait);
}

SessionTrailLog& SessionTrail() {
    if (!gTrail) {
        static const bool registered = [] {
            // Its connection must close while the database drivers still exist.
            qAddPostRoutine(resetSessionObjects);
            return true;
        }();
        Q_UNUSED(registered);
        gTrail = std::make_unique<SessionTrailLog>();
    }
    return *gTrail;
}

void clsGlobal::SaveAuditTrail_UserLogFile(const rights::Passage& passage, const QString& DeptID,
                                           const QString& EmployeeCode, const QString& Remarks) {
    passage.connection().call(sessionqueries::kSaveUserLogs, {DeptID, EmployeeCode, Remarks});
}

clsGlobal& AuditTrail() {
    if (!gAudit)
        gAudit = std::make_unique<clsGlobal>();
    return *gAudit;
}

bool clsCheckAccess::WithRights(const QString& UserID, const QString& RightsID) {
    db::Connection& c = common::userConnection();
    c.call(sessionqueries::kSavedUserRights, {UserID});
    const db::Recordset rs = c.open(sessionqueries::RightGranted.sql, {RightsID.trimmed(), UserID});
    return !rs.eof();
}

void resetSessionObjects() {
    if (!gKept.isEmpty())
        qWarning("click trail: %lld texts never written, the database was held to the end", qlonglong(gKept.size()));
    gKept.clear();
    delete gTryAgain;
    gTrail.reset();
    gAudit.reset();
    gOwnLoginRow = QVariant();
    gPendingLoginRow = {};
}
