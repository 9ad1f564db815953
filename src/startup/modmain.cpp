#include "startup/modmain.h"

#include "common/connections.h"
#include "common/hospitalsettings.h"
#include "common/loginrow.h"
#include "common/modglobals.h"
#include "common/modmain.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "common/userwindows.h"
#include "platform/compat/vbdates.h"
#include "platform/db/dbcause.h"
#include "platform/db/dberror.h"
#include "platform/db/registry.h"
#include "platform/forms/boundary.h"
#include "platform/forms/clock.h"
#include "platform/forms/heap.h"
#include "platform/forms/msgbox.h"
#include "platform/reports/context.h"
#include "platform/reports/firstuse.h"
#include "startup/frmmainmenu.h"
#include "startup/frmmainmenurules.h"
#include "startup/frmstandbyrules.h"
#include "startup/modmainqueries.h"

#include <QEvent>
#include <QTimer>

namespace modMain {

namespace {
void reportFailure(const QString& what) {
    forms::msgBox(QStringLiteral("The program cannot start:\n\n") + what, forms::Buttons::Ok, forms::Icon::Critical,
                  QStringLiteral("Critical Error"));
}
} // namespace

namespace {
// Opens a row and answers its sequence, the key of this program's own row: the procedure draws the number
// and reads it back while it holds the table, in its own transaction or as a step of the caller's.
QVariant openLoginRow(db::Connection& c, const QString& employee, const QString& activity, const QString& time) {
    // The row's number is drawn inside the insert: none is read beforehand (the procedure takes the
    // sequence first and draws its own).
    const db::Recordset row = c.call(queries::UserLogin, {QString(), employee, activity, time, QString()});
    return row.eof() ? QVariant() : row.value(QStringLiteral("logsequence"));
}
} // namespace

void OpenLoginRow() {
    const SessionState& s = session();
    // The procedure's own transaction is the row's: no other around it.
    const QVariant own = openLoginRow(common::loginConnection(), s.EmployeeCode, s.LoginActivity, s.LoginTime);
    loginrow::setOwn(own);
}

void TakeOverSession(const QString& newEmployeeCode) {
    SessionState& s = session();
    if (!standby::isTakeOver(s.EmployeeCode, newEmployeeCode))
        return;
    db::Connection& c = common::loginConnection();
    const QString loginTime = compat::generalDate(Clock::now());
    const QString activity = QStringLiteral("LogIn:");
    // Texts kept while another workstation held the database belong to the first user's row: written
    // before it closes. The first user's row closes and the new user's opens together, or neither does.
    SessionTrail().writeKeptTexts();
    // The first user's row, opened first if it still waits to be (never inside the take-over's transaction).
    const QVariant firstUsersRow = loginrow::own();
    db::Transaction tx(c);
    SessionTrail().appendToLogFile(s.EmployeeCode, standby::takeOverTrailText(newEmployeeCode));
    // This program's own row closes: the first user may be at work on another workstation too.
    c.call(queries::UserLoginUpdate, {s.EmployeeCode, firstUsersRow});
    const QVariant own = openLoginRow(c, newEmployeeCode, activity, loginTime);
    tx.commit();
    loginrow::setOwn(own);
    // What the first user left open beside the main window is theirs: it is not the new user's to save.
    userwindows::closeAll();
    s.EmployeeCode = newEmployeeCode;
    s.LoginTime = loginTime;
    s.LoginActivity = activity;
}

namespace {

// The session's log-in row, to be opened later as the user who logged in now, at the time of the log-in.
void pendLoginRow() {
    const SessionState& s = session();
    loginrow::setPending([connection = s.LoginConnection, employee = s.EmployeeCode, activity = s.LoginActivity,
                          time = s.LoginTime] { return openLoginRow(*connection, employee, activity, time); });
}

// Says why the program cannot start: a cause the database named (a full disk, a failing one) in plain words,
// its own words after them.
void reportDbFailure(const db::DbError& e) {
    const db::CauseWords words = db::wordsFor(db::causeOf(e.message()));
    reportFailure(words.what.isEmpty() ? e.message()
                                       : words.what + u' ' + words.advice + QStringLiteral("\n\n") + e.message());
}

// The heap made ready once the main window is drawn: about what the month's report of a large hospital takes at
// its first launch (its rows, the embedded engine's page cache for them, the pages' images), so that a session's
// first report does not wait for the system's first faults of its memory (forms/heap.h).
constexpr std::size_t kPreparedHeap = std::size_t(64) << 20;

// The reports the main window launches itself, as a section opens them first: the day's census by station and of
// all patients, the month's transaction report so far. Their statements (a census's refresh of its day, each
// data set) are planned on the session's connection one a turn, each report's definition read on the way; the
// values are today's, and a launch for another day or month runs the same statements.
QList<std::function<void()>> reportsPlannedAhead(const std::shared_ptr<db::Connection>& connection) {
    const QDate today = Clock::today();
    const HospitalSettings& hs = settings();
    const QList<mainmenu::ReportLaunch> launches{
        mainmenu::censusByStation(today), mainmenu::allPatientCensus(today),
        mainmenu::transactionReport({compat::shortDate(QDate(today.year(), today.month(), 1)), compat::shortDate(today),
                                     QStringLiteral("3"), QString(), QString()},
                                    hs.ClientName, hs.Company, hs.Address1)};
    const std::weak_ptr<db::Connection> weak = connection;
    QList<std::function<void()>> pieces;
    for (const mainmenu::ReportLaunch& launch : launches) {
        for (auto& [sql, values] :
             db::procedureStatements(*connection, launch.refreshProcedure, launch.refreshParameters)) {
            pieces << [weak, sql, values] {
                if (const auto c = weak.lock())
                    reports::planAhead(*c, sql, values);
            };
        }
        pieces << [weak, launch] {
            const auto c = weak.lock();
            if (!c)
                return;
            try {
                const auto [sql, values] = reports::dataSetStatement(
                    reports::resolvePath(reports::programFolder() + launch.reportFile), launch.database,
                    launch.parameters);
                reports::planAhead(*c, sql, values);
            } catch (const std::exception&) {
                // a report that cannot be opened: its launch says why
            }
        };
    }
    return pieces;
}

// Opens the pending log-in row once the main window's first drawing is on the screen: on the window's next
// turn after its first paint, after the heap's preparation is started beside it; then the reports' one-off work
// begins. A row that cannot be opened ends the program as a start that could not write it did, said in the same
// words: the window closes with no row of its own to close.
class LoginRowAfterFirstDrawing : public QObject {
public:
    explicit LoginRowAfterFirstDrawing(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this, window = static_cast<QWidget*>(watched)] {
                forms::guard([window] {
                    forms::prepareHeap(kPreparedHeap);
                    try {
                        loginrow::openPending();
                    } catch (const db::DbError& e) {
                        reportDbFailure(e);
                        window->close();
                        return;
                    }
                    // The reports' one-off work, a piece a turn, so that the first report opened waits
                    // no longer than a later one; keys and painting go between the pieces.
                    reports::prepareFirstUseOnIdle();
                    if (const std::shared_ptr<db::Connection>& c = session().SharedConnection)
                        reports::prepareSessionOnIdle(reportsPlannedAhead(c));
                });
                deleteLater();
            });
        }
        return false;
    }
};

// The reads between the log-in and the main window's first drawing, made ahead on the connection that a
// server's log-in dialog opens while it waits for the user: the hospital's settings, the first polls' counts
// and the day's holiday. None depends on who logs in, and their answers are dropped: the session reads each
// again after the log-in, as it always did, so the settings, the server's date, the counts and the holiday
// are those of the log-in. Each is read twice here, so that the server has it parsed, planned and prepared
// on the session and the session's own read goes out by its name, in one exchange.
void readSessionAhead(db::Connection& c) {
    for (int run = 0; run < 2; ++run) {
        (void)common::readHospitalSettings(c);
        (void)frmMainMenu::countNotices(c);
        (void)frmMainMenu::countPending(c);
        (void)HolidayToday(c);
    }
}

bool startSession(std::shared_ptr<Quorvex::clsPatientSearch> patientSearch, bool loginRowNow) {
    SessionState& s = session();
    auto connection = s.CurrentUser->sqlconnection();
    connection->setDefaultDatabase(QStringLiteral("CLINICAL_AREA"));
    s.LoginConnection = connection;
    s.EmployeeCode = s.CurrentUser->employeecode();
    settingsForWriting() = common::readHospitalSettings(*connection);

    s.KeyPressHelper = std::make_shared<Pexdral::KeyPress>();
    s.PatientObj = std::make_shared<Orbisa::clsPatient>();
    s.PatientSearch = patientSearch ? std::move(patientSearch) : std::make_shared<Quorvex::clsPatientSearch>();
    s.CodeSearch = std::make_shared<Lunadrel::clsCodeSearch>();
    s.RadioSearch = std::make_shared<Feyland::clsRadioSearch>();

    s.CodeSearch->MTS_Server = QString();
    s.CodeSearch->Initialize_Classes();
    s.CodeSearch->CompanyName = settings().Company;
    s.CodeSearch->SearchMode = true;
    s.CodeSearch->setConnection(connection);

    s.RadioSearch->Initialize_Classes();
    s.RadioSearch->setInitConnection(connection);
    s.RadioSearch->Hospital = settings().Company;
    s.RadioSearch->RevenueID = s.DeptRevenueID;

    if (!suite::connectPatientSearch(*s.PatientSearch, connection))
        return false;

    s.SharedConnection = connection;
    s.SharedConnection->setCursorLocation(3);
    suite::connectPatientComponent(*s.PatientObj, s.SharedConnection);
    s.AdmissionObj = s.PatientObj->clsAdmission();
    s.PatientMasterObj = s.PatientObj->clsPatientMaster();
    s.DrugObj = std::make_shared<Zembrak::clsDrug>();
    // Reports run their data sets on the program's own connection, headed with the hospital's name; a
    // report that names who printed it names the user at the keyboard when it is opened.
    reports::setContext({s.SharedConnection, settings().Company, settings().Address1, [] {
                             const SessionState& now = session();
                             return now.CurrentUser ? now.CurrentUser->employeename() : QString();
                         }});
    // The log-in is recorded once nothing of the start can end it any more: a start that stops before the
    // main window leaves no row behind, open for a session that never ran.
    if (loginRowNow)
        OpenLoginRow();
    else
        pendLoginRow();
    return true;
}

} // namespace

bool StartSession(std::shared_ptr<Quorvex::clsPatientSearch> patientSearch) {
    return startSession(std::move(patientSearch), true);
}

bool Main(const StartupComponents& components) {
    SessionState& s = session();
    modGlobals::SetDepartment(QStringLiteral("8"));
    s.LoginTime = compat::generalDate(Clock::now());
    s.LoginActivity = QStringLiteral("LogIn:");
    s.CurrentUser = components.currentUser ? components.currentUser() : std::make_shared<Tavrin_User::clsCurrentUser>();
    s.DeptRevenueID = QStringLiteral("PA");
    s.CurrentUser->setPasswordDeptcode(QStringLiteral("PA"));
    s.CurrentUser->setReadyAhead(readSessionAhead);
    // The main window's form is made while the log-in dialog waits for the user, and readied as far as it
    // can be without the session; its load, which needs the session, runs as it shows.
    if (!components.showMainWindow)
        s.CurrentUser->setWhileWaiting([] { frmMainMenu::instance().readyWhileWaiting(); });
    s.CurrentUser->showmain();
    if (!s.CurrentUser->Connected())
        return false;

    // With the program's own window the log-in row waits for its first drawing, which does not need it; a
    // window of the caller's is shown once the row is written.
    const bool ownWindow = !components.showMainWindow;
    try {
        if (!startSession(components.patientSearch ? components.patientSearch() : nullptr, !ownWindow))
            return false;
    } catch (const StartupError& e) {
        reportFailure(e.message());
        return false;
    } catch (const db::DbError& e) {
        reportDbFailure(e);
        return false;
    }

    if (!ownWindow) {
        components.showMainWindow();
        return true;
    }
    // The window's load closes it again when the drug components cannot connect (its closing opens the row
    // first, and closes it).
    frmMainMenu& window = frmMainMenu::instance();
    new LoginRowAfterFirstDrawing(&window);
    try {
        window.show();
    } catch (...) {
        loginrow::own(); // a load that fails otherwise leaves the user's row open, as a start that ends there
        throw;
    }
    return window.isVisible();
}

} // namespace modMain
