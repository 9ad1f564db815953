/*
 * Helpers that run the main window against a testsupport::Fixture. quicken speeds up the splash
 * and the animations once per test case. newRun clears any main window and builds a fresh fixture,
 * and open logs a user in and shows the window. endRun clears the window again before it destroys
 * the fixture. The pendingwork functions insert the same station rows as SessionFixture, but into
 * any given connection, and count a user's open log-ins.
 */
#include "mainwindowrun.h"

#include "platform/agent/character.h"
#include "startup/frmmainmenu.h"
#include "startup/frmshow.h"

namespace mainwindowrun {

void quicken() {
    agent::Character::setPace(0.01);
    frmshow::setDuration(20);
}

std::unique_ptr<testsupport::Fixture> newRun(const QString& site, testsupport::Fixture::Data data) {
    // The main window left by an earlier run goes before the new database exists.
    frmMainMenu::resetInstance();
    frmMainMenu::setDrugListFactory({});
    return std::make_unique<testsupport::Fixture>(data, site);
}

// Takes the caller's pointer by reference, so it is null once the run has ended.
void endRun(std::unique_ptr<testsupport::Fixture>& fixture) {
    frmMainMenu::resetInstance();
    frmMainMenu::setDrugListFactory({});
    fixture.reset();
}

frmMainMenu& open(testsupport::Fixture& fixture, const QString& user) {
    // Log-in comes before the window is fetched and shown.
    fixture.logIn(user);
    frmMainMenu& w = frmMainMenu::instance();
    w.show();
    return w;
}

} // namespace mainwindowrun

namespace pendingwork {

void addPendingRequests(db::Connection& db, int count) {
    // For example, with 2 rows already there, count 1 inserts A2/NR2/REF2.
    const int first = db.scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile")).toInt();
    for (int i = first; i < first + count; ++i)
        db.execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (IdNum, DepartmentID, RevenueID, "
                                  "RequestNum, referencenum, RecordStatus) VALUES (?, 'PA', 'PA', ?, ?, NULL)"),
                   {QStringLiteral("A%1").arg(i), QStringLiteral("NR%1").arg(i), QStringLiteral("REF%1").arg(i)});
}

void addDischargeNotices(db::Connection& db, int count) {
    for (int i = 0; i < count; ++i)
        db.execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeNotice (IdNum, PAClearDate) VALUES (?, NULL)"),
                   {QStringLiteral("A%1").arg(i)});
}

// Every line gets package PKG1, revenue PA and status X, with a NULL RequestPrintDate.
void addPackageLines(db::Connection& db, int count) {
    for (int i = 0; i < count; ++i)
        db.execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (RequestNum, Packageid, RevenueID, "
                                  "RecordStatus, RequestPrintDate) VALUES (?, ?, ?, ?, NULL)"),
                   {QStringLiteral("PK%1").arg(i), QStringLiteral("PKG1"), QStringLiteral("PA"), QStringLiteral("X")});
}

// Only rows whose LogOutDate is NULL count.
int openLoginRows(db::Connection& db, const QString& user) {
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM Clinical_Area..tbKLV_UserLogin WHERE EmployeeID = ? AND "
                               "LogOutDate IS NULL"),
                {user})
        .toInt();
}

} // namespace pendingwork
