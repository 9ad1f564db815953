#include "fixture.h"
#include "platform/reports/context.h"

#include "hospitaldb/demodata.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/db/registry.h"
#include "startup/frmmainmenu.h"
#include "startup/hospitalsettings.h"
#include "startup/modmain.h"
#include "startup/sessionstate.h"
#include "startup/sessiontrail.h"

#include <QLineEdit>
#include <QTest>

namespace {

// The nursing station's tables as far as the main window's polls read them, and stand-in procedures
// over them.
void addNursingStation(db::Connection& c) {
    c.executeScript(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS STATION__tbNurseCommunicationFile (RequestNum TEXT, RevenueID TEXT, "
        "RecordStatus TEXT);"
        "CREATE TABLE IF NOT EXISTS STATION__tbNurseLogBook (RequestNum TEXT, PackageID TEXT, RevenueID TEXT, "
        "RecordStatus TEXT, RequestPrintDate TEXT);"
        "CREATE INDEX IF NOT EXISTS ixNurseLogBook_Package ON STATION__tbNurseLogBook (RevenueID, RecordStatus, "
        "RequestPrintDate);"
        "CREATE TABLE IF NOT EXISTS STATION__tbDischargeNotice (IDNum TEXT, Cleared INTEGER);"));
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    db::registerProcedure(
        QStringLiteral("Clinical_area..sp_PulmoCheckPending"), [](db::Connection& c, const QVariantList&) {
            return c.open(QStringLiteral("SELECT COUNT(*) AS TotalPending FROM STATION..tbNurseCommunicationFile "
                                         "WHERE RevenueID = ? AND COALESCE(RecordStatus, '') = ''"),
                          {QStringLiteral("PA")});
        });
    db::registerProcedure(QStringLiteral("Clinical_Area..sp_PulmoCommunication"),
                          [](db::Connection& c, const QVariantList&) {
                              return c.open(QStringLiteral("SELECT RequestNum FROM STATION..tbNurseCommunicationFile "
                                                           "WHERE RevenueID = ? AND COALESCE(RecordStatus, '') = ''"),
                                            {QStringLiteral("PA")});
                          });
    db::registerProcedure(QStringLiteral("Clinical_Area..sp_Pulmo_LoadDischargeNoticeCount"),
                          [](db::Connection& c, const QVariantList&) {
                              return c.open(QStringLiteral("SELECT COUNT(*) AS recCount FROM "
                                                           "STATION..tbDischargeNotice WHERE Cleared = 0"));
                          });
}

} // namespace

SessionFixture::SessionFixture(const QString& site) {
    frmMainMenu::resetInstance();
    frmMainMenu::setDrugListFactory({});
    resetSession();
    resetSessionObjects();
    qputenv("PULMO_DATABASE", m_dir.path().toUtf8());
    m_db = hospitaldb::createEmpty(hospitaldb::databaseFile(m_dir.path()));
    hospitaldb::addHospitalRows(*m_db, site);
    QStringList every;
    for (int i = 1; i <= 20; ++i)
        every << QString::number(i);
    hospitaldb::addUser(*m_db, QStringLiteral("1001"), QStringLiteral("DELA CRUZ"), QStringLiteral("MARIA"),
                        QStringLiteral("SANTOS"), QStringLiteral("pulmo"), {QStringLiteral("PA"), QStringLiteral("29")},
                        every);
    hospitaldb::addUser(*m_db, QStringLiteral("1002"), QStringLiteral("REYES"), QStringLiteral("JOSE"),
                        QStringLiteral("BAUTISTA"), QStringLiteral("pulmo"), {QStringLiteral("PA")},
                        {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("6")});
    hospitaldb::addUser(*m_db, QStringLiteral("1003"), QStringLiteral("LIM"), QStringLiteral("ANA"),
                        QStringLiteral("GO"), QStringLiteral("pulmo"), {QStringLiteral("PA")}, {});
    addNursingStation(*m_db);
}

SessionFixture::~SessionFixture() {
    frmMainMenu::resetInstance();
    resetSessionObjects();
    resetSession();
}

void SessionFixture::login(const QString& user) {
    SessionState& s = session();
    auto component = std::make_shared<Tavrin_User::clsCurrentUser>();
    QString error;
    if (!component->login(user, QStringLiteral("pulmo"), &error))
        qFatal("log-in failed: %s", qPrintable(error));
    s.CurrentUser = component;
    s.DeptRevenueID = QStringLiteral("PA");
    s.DeptCode = QStringLiteral("PA");
    s.EmployeeCode = component->employeecode();
    s.LoginConnection = component->sqlconnection();
    s.SharedConnection = component->sqlconnection();
    s.LoginActivity = QStringLiteral("LogIn:");
    settingsForWriting() = startup::readHospitalSettings(*component->sqlconnection());
    reports::setContext({s.SharedConnection, settings().Company, settings().Address1});
    modMain::OpenLoginRow();
}

void SessionFixture::addPendingRequests(int count) {
    for (int i = 0; i < count; ++i)
        m_db->execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, RevenueID, "
                                     "RecordStatus) VALUES (?, ?, NULL)"),
                      {QStringLiteral("NR%1").arg(i), QStringLiteral("PA")});
}

void SessionFixture::addDischargeNotices(int count) {
    for (int i = 0; i < count; ++i)
        m_db->execute(QStringLiteral("INSERT INTO STATION..tbDischargeNotice (IDNum, Cleared) VALUES (?, 0)"),
                      {QStringLiteral("A%1").arg(i)});
}

void SessionFixture::addPackageLines(int count) {
    for (int i = 0; i < count; ++i)
        m_db->execute(
            QStringLiteral("INSERT INTO STATION..tbNurseLogBook (RequestNum, PackageID, RevenueID, "
                           "RecordStatus, RequestPrintDate) VALUES (?, ?, ?, ?, NULL)"),
            {QStringLiteral("PK%1").arg(i), QStringLiteral("PKG1"), QStringLiteral("PA"), QStringLiteral("X")});
}

int SessionFixture::openLoginRows(const QString& user) {
    return m_db
        ->scalar(QStringLiteral("SELECT COUNT(*) FROM Clinical_Area..tbKLV_UserLogin WHERE EmployeeID = ? AND "
                                "LogOutDate IS NULL"),
                 {user})
        .toInt();
}

void typeInto(QWidget* window, const QString& objectName, const QString& text) {
    auto* box = window->findChild<QLineEdit*>(objectName);
    if (!box)
        qFatal("no box %s", qPrintable(objectName));
    box->setFocus();
    QTest::keyClicks(box, text);
}
