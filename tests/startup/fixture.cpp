/*
 * SessionFixture gives each test its own hospital database and a cleared session. The constructor
 * drops any main window left by an earlier test and clears the session state. It then points
 * PULMO_DATABASE at the test's database and opens it. Last, it adds the site's hospital rows and
 * three users with different rights. The add methods insert rows into the nursing-station tables,
 * and openLoginRows counts a user's open log-ins. The destructor clears the window and session
 * again, so the next test starts from nothing.
 */
#include "fixture.h"

#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "hospitaldb/demodata.h"
#include "hospitaldb/hospitaldb.h"
#include "startup/frmmainmenu.h"
#include "support/session.h"

#include <QLineEdit>
#include <QTest>

SessionFixture::SessionFixture(const QString& site) {
    // The main window goes before the session state is cleared, both here and in the destructor.
    frmMainMenu::resetInstance();
    frmMainMenu::setDrugListFactory({});
    resetSession();
    resetSessionObjects();
    // The variable is set before the database is opened, so code that finds the database through
    // PULMO_DATABASE reaches this test's copy.
    qputenv("PULMO_DATABASE", m_database.location().toUtf8());
    m_db = m_database.open();
    hospitaldb::addHospitalRows(*m_db, site);
    // Rights "1" through "20", all of them given to user 1001.
    QStringList every;
    for (int i = 1; i <= 20; ++i)
        every << QString::number(i);
    hospitaldb::addUser(*m_db, QStringLiteral("1001"), QStringLiteral("DELA CRUZ"), QStringLiteral("MARIA"),
                        QStringLiteral("SANTOS"), QStringLiteral("pulmo"), {QStringLiteral("PA"), QStringLiteral("29")},
                        every);
    hospitaldb::addUser(*m_db, QStringLiteral("1002"), QStringLiteral("REYES"), QStringLiteral("JOSE"),
                        QStringLiteral("BAUTISTA"), QStringLiteral("pulmo"), {QStringLiteral("PA")},
                        {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("6")});
    // User 1003 gets an empty rights list.
    hospitaldb::addUser(*m_db, QStringLiteral("1003"), QStringLiteral("LIM"), QStringLiteral("ANA"),
                        QStringLiteral("GO"), QStringLiteral("pulmo"), {QStringLiteral("PA")}, {});
}

SessionFixture::~SessionFixture() {
    frmMainMenu::resetInstance();
    resetSessionObjects();
    resetSession();
}

void SessionFixture::login(const QString& user) {
    testsupport::logIn(user);
}

void SessionFixture::addPendingRequests(int count) {
    // Each one is a request of its own: numbered on from the rows already there.
    const int first = m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile")).toInt();
    for (int i = first; i < first + count; ++i)
        m_db->execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (IdNum, DepartmentID, RevenueID, "
                                     "RequestNum, referencenum, RecordStatus) VALUES (?, 'PA', 'PA', ?, ?, NULL)"),
                      {QStringLiteral("A%1").arg(i), QStringLiteral("NR%1").arg(i), QStringLiteral("REF%1").arg(i)});
}

void SessionFixture::addDischargeNotices(int count) {
    // Numbering starts at 0 on each call, so a second call inserts the IdNums A0, A1 and so on
    // again.
    for (int i = 0; i < count; ++i)
        m_db->execute(
            QStringLiteral("INSERT INTO STATION..tbNurseDischargeNotice (IdNum, PAClearDate) VALUES (?, NULL)"),
            {QStringLiteral("A%1").arg(i)});
}

void SessionFixture::addPackageLines(int count) {
    // Every line gets package PKG1, revenue PA and status X, with a NULL RequestPrintDate.
    for (int i = 0; i < count; ++i)
        m_db->execute(
            QStringLiteral("INSERT INTO STATION..tbNurseLogBook (RequestNum, Packageid, RevenueID, "
                           "RecordStatus, RequestPrintDate) VALUES (?, ?, ?, ?, NULL)"),
            {QStringLiteral("PK%1").arg(i), QStringLiteral("PKG1"), QStringLiteral("PA"), QStringLiteral("X")});
}

int SessionFixture::openLoginRows(const QString& user) {
    // Only rows whose LogOutDate is NULL count.
    return m_db
        ->scalar(QStringLiteral("SELECT COUNT(*) FROM Clinical_Area..tbKLV_UserLogin WHERE EmployeeID = ? AND "
                                "LogOutDate IS NULL"),
                 {user})
        .toInt();
}

void typeInto(QWidget* window, const QString& objectName, const QString& text) {
    auto* box = window->findChild<QLineEdit*>(objectName);
    // A missing line edit aborts the whole test run rather than failing a single check.
    if (!box)
        qFatal("no box %s", qPrintable(objectName));
    box->setFocus();
    // Each character of `text` is sent as its own key click to the focused box.
    QTest::keyClicks(box, text);
}
