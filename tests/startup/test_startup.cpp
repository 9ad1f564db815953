#include "common/approvalqueries.h"
#include "common/artwork.h"
#include "common/frmsearchqueries.h"
#include "common/hospitalsettings.h"
#include "common/actionrights.h"
#include "common/modglobals.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "hospitaldb/demodata.h"
#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/passwordhash.h"
#include "platform/compat/ciphertext.h"
#include "platform/db/dberror.h"
#include "platform/forms/clock.h"
#include "platform/forms/modaltest.h"
#include "startup/frmmainmenu.h"
#include "startup/frmmainmenuqueries.h"
#include "startup/frmshow.h"
#include "startup/modmain.h"
#include "startup/modmainqueries.h"
#include "support/fixture.h"
#include "support/session.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {

// A patient-search component that refuses every connection.
class RefusingPatientSearch : public Quorvex::clsPatientSearch {
public:
    bool InitConnection(const QString&, const QString&) override { return false; }
};

using testsupport::answerLogin;

// Watches for the splash and, as its time ends, notes whether the main window's face was made by then: the
// button bar's groups and the logo.
class SplashWatch : public QObject {
public:
    bool closed = false;
    bool faceMade = false;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->inherits("frmshow")) {
            connect(static_cast<frmshow*>(watched), &frmshow::closing, this, [this] {
                closed = true;
                const frmMainMenu& w = frmMainMenu::instance();
                const auto* logo = w.findChild<QLabel*>(QStringLiteral("picLogo"));
                faceMade = w.findChild<QPushButton*>(QStringLiteral("cmdMainMenu_1")) && logo &&
                           !logo->picture().isNull();
            });
        }
        return false;
    }
};

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<testsupport::Fixture> m_fx;

    db::Connection& db() { return m_fx->db(); }
    int loginRows(const QString& where = QStringLiteral("1 = 1")) {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Clinical_Area..tbKLV_UserLogin WHERE ") + where).toInt();
    }

private Q_SLOTS:
    void init() {
        // Every case starts a new run on a new demo database, with nobody logged in yet.
        m_fx = std::make_unique<testsupport::Fixture>(testsupport::Fixture::Data::Demo);
    }
    void cleanup() {
        frmMainMenu::resetInstance();
        m_fx.reset();
    }

    void setDepartment() {
        modGlobals::SetDepartment(QStringLiteral("3"));
        QCOMPARE(session().DeptRevenueID, QString());
        modGlobals::SetDepartment(QStringLiteral("8"));
        QCOMPARE(session().DeptRevenueID, QStringLiteral("PA"));
        QCOMPARE(session().DeptCode, QStringLiteral("PA"));
    }

    void cancelledLoginEndsSilently() {
        forms::test::ScriptedResponder messages;
        bool shown = false;
        answerLogin({}, {}, true);
        QVERIFY(!modMain::Main({{}, {}, [&] { shown = true; }}));
        QVERIFY(!shown);
        QVERIFY(messages.prompts().isEmpty());
        QCOMPARE(loginRows(), 0);
    }

    void wrongPasswordKeepsTheDialogOpen() {
        forms::test::ScriptedResponder messages;
        bool shown = false;
        forms::test::whenModalShown([](QWidget* w) {
            auto* user = w->findChild<QLineEdit*>(QStringLiteral("txtUserID"));
            auto* password = w->findChild<QLineEdit*>(QStringLiteral("txtPassword"));
            QTest::keyClicks(user, QStringLiteral("1001"));
            QTest::keyClicks(password, QStringLiteral("wrong"));
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
            QVERIFY(w->isVisible());
            QCOMPARE(password->text(), QString());
            QTest::keyClicks(password, QStringLiteral("pulmo"));
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        QVERIFY(modMain::Main({{}, {}, [&] { shown = true; }}));
        QVERIFY(shown);
    }

    // A user active in another department only (the laboratory) is refused at the start-up's log-in in the
    // validating prompt's words, the dialog staying for another try; given up, the program ends with no
    // main window and no log-in row.
    void userOfAnotherDepartmentStaysOut() {
        hospitaldb::addUser(db(), QStringLiteral("1004"), QStringLiteral("RAMOS"), QStringLiteral("LIZA"),
                            QStringLiteral("CRUZ"), QStringLiteral("pulmo"), {QStringLiteral("LB")}, {});
        forms::test::ScriptedResponder messages;
        bool shown = false;
        QString said;
        bool stayed = false;
        forms::test::whenModalShown([&](QWidget* w) {
            QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("txtUserID")), QStringLiteral("1004"));
            QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("txtPassword")), QStringLiteral("pulmo"));
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
            stayed = w->isVisible();
            said = w->findChild<QLabel*>(QStringLiteral("lblMessage"))->text();
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        });
        QVERIFY(!modMain::Main({{}, {}, [&] { shown = true; }}));
        QVERIFY(stayed);
        QCOMPARE(said, QStringLiteral("Unauthorized User for this department"));
        QVERIFY(!shown);
        QCOMPARE(loginRows(), 0);
    }

    // A user row of the older form (a salt and a SHA-256 over it and the scramble) is checked once in that
    // form at the log-in and written again as an Argon2id value in the same log-in.
    void loginMakesAnOlderValueAgain() {
        const QString salt = QStringLiteral("5e1f0c2a9b3d4e71");
        const QString scramble = modEncryption::CipherText(QStringLiteral("E"), QStringLiteral("QUILLMANDERTY"),
                                                           QStringLiteral("pulmo"), 0x57);
        db().execute(
            QStringLiteral("UPDATE PASSWORD..tbPasswordMaster SET PasswordSalt = ?, PasswordHash = ? "
                           "WHERE EmployeeID = '1002'"),
            {salt, QString::fromLatin1(
                       QCryptographicHash::hash((salt + scramble).toUtf8(), QCryptographicHash::Sha256).toHex())});
        forms::test::ScriptedResponder messages;
        answerLogin(QStringLiteral("1002"), QStringLiteral("pulmo"));
        QVERIFY(modMain::Main({{}, {}, [] {}}));
        QCOMPARE(session().EmployeeCode, QStringLiteral("1002"));
        const db::Recordset row = db().open(QStringLiteral(
            "SELECT PasswordSalt, PasswordHash FROM PASSWORD..tbPasswordMaster WHERE EmployeeID = '1002'"));
        QVERIFY(row.value(0).isNull());
        QVERIFY2(hospitaldb::passwords::isStandardForm(row.text(1)), qPrintable(row.text(1)));
        QVERIFY(hospitaldb::passwords::verify(row.text(1), QStringLiteral("pulmo")));
    }

    // A password outside Windows-1252 (stored by the hospital's own tools) opens the log-in only as typed:
    // its "?" form no longer does.
    void nonLatinPasswordAcceptsOnlyItself() {
        const QString cyrillic = QString::fromUtf8("пароль");
        db().execute(QStringLiteral("UPDATE PASSWORD..tbPasswordMaster SET PasswordSalt = NULL, PasswordHash = ? "
                                     "WHERE EmployeeID = '1003'"),
                      {hospitaldb::passwords::hash(cyrillic)});
        forms::test::ScriptedResponder messages;
        bool refused = false;
        forms::test::whenModalShown([&](QWidget* w) {
            auto* password = w->findChild<QLineEdit*>(QStringLiteral("txtPassword"));
            QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("txtUserID")), QStringLiteral("1003"));
            QTest::keyClicks(password, QStringLiteral("??????"));
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
            refused = w->isVisible() && !w->findChild<QLabel*>(QStringLiteral("lblMessage"))->text().isEmpty();
            forms::test::typeText(password, cyrillic);
            QCOMPARE(password->text(), cyrillic);
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        QVERIFY(modMain::Main({{}, {}, [] {}}));
        QVERIFY(refused);
        QCOMPARE(session().EmployeeCode, QStringLiteral("1003"));
    }

    // A database that cannot be reached is said once in the log-in dialog, which stays for another try;
    // the next try, with the database back, logs in.
    void unreachableDatabaseKeepsTheLogInOpen() {
        const QString blocker = m_fx->folder() + QStringLiteral("/not-a-folder");
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        qputenv("PULMO_DATABASE", (blocker + QStringLiteral("/hospital")).toUtf8());
        forms::test::ScriptedResponder messages;
        bool stayed = false;
        QString said;
        const QString folder = m_fx->folder();
        forms::test::whenModalShown([&](QWidget* w) {
            QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("txtUserID")), QStringLiteral("1001"));
            QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("txtPassword")), QStringLiteral("pulmo"));
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
            stayed = w->isVisible();
            said = w->findChild<QLabel*>(QStringLiteral("lblMessage"))->text();
            qputenv("PULMO_DATABASE", folder.toUtf8());
            QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("txtPassword")), QStringLiteral("pulmo"));
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        QVERIFY(modMain::Main({{}, {}, [] {}}));
        QVERIFY(stayed);
        QVERIFY2(said.contains(QStringLiteral("database folder")), qPrintable(said));
        QVERIFY(messages.prompts().isEmpty());
        QCOMPARE(session().EmployeeCode, QStringLiteral("1001"));
    }

    void loginOpensRowAndSession() {
        forms::test::ScriptedResponder messages;
        ClockPin pin(QDateTime(QDate(2026, 12, 12), QTime(13, 45, 10)));
        bool shown = false;
        answerLogin(QStringLiteral("1001"), QStringLiteral("pulmo"));
        QVERIFY(modMain::Main({{}, {}, [&] { shown = true; }}));
        QVERIFY(shown);
        QCOMPARE(session().EmployeeCode, QStringLiteral("1001"));
        QCOMPARE(session().DeptRevenueID, QStringLiteral("PA"));
        QCOMPARE(session().LoginActivity, QStringLiteral("LogIn:"));
        QCOMPARE(session().LoginTime, QStringLiteral("12/12/2026 1:45:10 PM"));
        QVERIFY(session().SharedConnection);
        QCOMPARE(session().SharedConnection.get(), session().LoginConnection.get());
        QCOMPARE(session().SharedConnection.get(), session().CurrentUser->sqlconnection().get());
        QCOMPARE(session().SharedConnection->defaultDatabase(), QStringLiteral("CLINICAL_AREA"));
        QCOMPARE(settings().ClientName, QStringLiteral("DEMO"));
        QCOMPARE(settings().HolidayRate, 25.0);
        QVERIFY(session().AdmissionObj && session().PatientMasterObj && session().DrugObj);
        QCOMPARE(session().CodeSearch->CompanyName, settings().Company);
        QCOMPARE(session().RadioSearch->RevenueID, QStringLiteral("PA"));

        const db::Recordset row = db().open(QStringLiteral("SELECT logsequence, EmployeeID, Activity, LogInDate, "
                                                            "LogOutDate, Remarks FROM Clinical_Area..tbKLV_UserLogin"));
        QCOMPARE(row.recordCount(), 1);
        QCOMPARE(row.value(0).toInt(), 1); // an empty table starts at 1
        QCOMPARE(row.text(1), QStringLiteral("1001"));
        QCOMPARE(row.text(2), QStringLiteral("LogIn:"));
        QCOMPARE(row.text(3), QStringLiteral("2026-12-12 13:45:10"));
        QVERIFY(row.value(4).isNull());
        QCOMPARE(row.text(5), QString());
        QVERIFY(messages.prompts().isEmpty());
    }

    // A start that ends before the program runs records no log-in: no row is left open for a session that
    // never was (a later start's trail and log-out would land on it too).
    void refusedPatientSearchWritesNoLogInRow() {
        forms::test::ScriptedResponder messages;
        bool shown = false;
        answerLogin(QStringLiteral("1002"), QStringLiteral("pulmo"));
        QVERIFY(!modMain::Main({{}, [] { return std::make_shared<RefusingPatientSearch>(); }, [&] { shown = true; }}));
        QVERIFY(!shown);
        QVERIFY(messages.prompts().isEmpty());
        QCOMPARE(loginRows(), 0);
    }

    void missingSettingStopsStartup_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("starts");
        QTest::newRow("null TinNo is accepted") << "UPDATE PATIENT_DATA..tbHospitalInfo SET TinNo = NULL" << true;
        QTest::newRow("null Company") << "UPDATE PATIENT_DATA..tbHospitalInfo SET Company = NULL" << false;
        QTest::newRow("null Title") << "UPDATE PATIENT_DATA..tbHospitalInfo SET Title = NULL" << false;
        QTest::newRow("null ClientName") << "UPDATE PATIENT_DATA..tbHospitalInfo SET ClientName = NULL" << false;
        QTest::newRow("null walk-in flag")
            << "UPDATE PATIENT_DATA..tbHospitalInfo SET IsAllowWalkInEntry = NULL" << false;
        QTest::newRow("null HolidayRate") << "UPDATE Clinical_area..tbHospitalInfo SET HolidayRate = NULL" << false;
        QTest::newRow("null last flag") << "UPDATE Clinical_area..tbHospitalInfo SET AllowUnrestrictedValidation = NULL"
                                        << false;
        QTest::newRow("no hospital row") << "DELETE FROM PATIENT_DATA..tbHospitalInfo" << false;
        QTest::newRow("no settings row") << "DELETE FROM Clinical_area..tbHospitalInfo" << false;
    }
    void missingSettingStopsStartup() {
        QFETCH(QString, statement);
        QFETCH(bool, starts);
        db().execute(statement);
        forms::test::ScriptedResponder messages;
        bool shown = false;
        answerLogin(QStringLiteral("1001"), QStringLiteral("pulmo"));
        QCOMPARE(modMain::Main({{}, {}, [&] { shown = true; }}), starts);
        QCOMPARE(shown, starts);
        if (starts) {
            QCOMPARE(settings().TinNo, QString());
            QVERIFY(messages.prompts().isEmpty());
        } else {
            QCOMPARE(messages.prompts().size(), 1);
            QCOMPARE(messages.last().title, QStringLiteral("Critical Error"));
            QCOMPARE(loginRows(), 0); // the settings are read before the log-in row is written
        }
    }

    void settingsFlags() {
        db::Connection& c = db();
        c.execute(QStringLiteral("UPDATE Clinical_area..tbHospitalInfo SET IsCommunicationButtonEnable = 0, "
                                  "isForBIR = -1, HolidayRate = 12.5"));
        const HospitalSettings s = common::readHospitalSettings(c);
        QVERIFY(!s.IsCommunicationButtonEnable);
        QVERIFY(s.isForBIR); // any number but zero is true
        QCOMPARE(s.HolidayRate, 12.5);
        QCOMPARE(s.Company, QStringLiteral("SAN LORENZO MEDICAL CENTER"));
    }

    void clickTrailAppends() {
        answerLogin(QStringLiteral("1001"), QStringLiteral("pulmo"));
        QVERIFY(modMain::Main({{}, {}, [] {}}));
        QVERIFY(SessionTrail().Update_LogFile(QStringLiteral("1001"), QStringLiteral("Open Request Entry Form; ")));
        QVERIFY(SessionTrail().Update_LogFile(QStringLiteral("1001"), QStringLiteral("Click Save; ")));
        QCOMPARE(db().scalar(QStringLiteral("SELECT Remarks FROM Clinical_Area..tbKLV_UserLogin")).toString(),
                 QStringLiteral("Open Request Entry Form; Click Save; "));
        // No open row for that employee: nothing changes, no error.
        QVERIFY(SessionTrail().Update_LogFile(QStringLiteral("9999"), QStringLiteral("Click Exit; ")));
        QCOMPARE(loginRows(QStringLiteral("Remarks LIKE '%Click Exit%'")), 0);
        // A quote in a text is kept as typed.
        QVERIFY(SessionTrail().Update_LogFile(QStringLiteral("1001"), QStringLiteral("Precautions O'NEIL; ")));
        QVERIFY(db().scalar(QStringLiteral("SELECT Remarks FROM Clinical_Area..tbKLV_UserLogin"))
                    .toString()
                    .endsWith(QStringLiteral("O'NEIL; ")));
    }

    void closingMainWindowClosesRow() {
        forms::test::ScriptedResponder messages;
        answerLogin(QStringLiteral("1001"), QStringLiteral("pulmo"));
        QVERIFY(modMain::Main());
        QVERIFY(frmMainMenu::instance().isVisible());
        frmMainMenu::instance().close();
        const db::Recordset row =
            db().open(QStringLiteral("SELECT LogOutDate, Remarks FROM Clinical_Area..tbKLV_UserLogin"));
        QVERIFY(!row.value(0).isNull());
        QVERIFY(row.text(1).endsWith(QStringLiteral("Exit program;")));
    }

    // The splash ends however late it comes to show: under load its time may already have run out when it shows,
    // and a splash that hid before it waited for its end left start-up waiting for good.
    void splashEndsWhenItsTimeRanOutBeforeItShowed() {
        frmshow::setDuration(1);
        frmshow splash(QStringLiteral("SAN LORENZO MEDICAL CENTER"), QStringLiteral(PULMO_VERSION));
        int closings = 0;
        connect(&splash, &frmshow::closing, this, [&closings] { ++closings; });
        QThread::msleep(30); // the time runs out before the splash is shown, as on a busy machine
        bool stuck = false;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, &splash, [&] {
            stuck = true;
            splash.done(QDialog::Rejected);
        });
        watchdog.start(3000);
        splash.run();
        QVERIFY(!stuck);
        QCOMPARE(closings, 1);
        QVERIFY(!splash.isVisible());
    }

    // The splash draws its picture as it shows, within its own time, not before that time starts: made and not
    // yet shown it holds none; shown, it holds the picture, pixel for pixel, and shows it over its whole face.
    void splashDrawsItsPictureAsItShows() {
        const QString hospital = QStringLiteral("SAN LORENZO MEDICAL CENTER");
        frmshow splash(hospital, QStringLiteral(PULMO_VERSION));
        auto* image = splash.findChild<QLabel*>(QStringLiteral("Image1"));
        QVERIFY(image);
        QVERIFY(image->pixmap().isNull());
        splash.show();
        const QImage expected = artwork::splash(hospital, QStringLiteral(PULMO_VERSION)).toImage();
        QCOMPARE(image->pixmap().toImage(), expected);
        QCOMPARE(splash.size(), expected.size());
        QCOMPARE(splash.grab().toImage().convertToFormat(expected.format()), expected);
        splash.hide();
    }

    // The main window's face (its logo and button bar, which need no database) is made while the splash is up,
    // within the splash's time, not after it: as the splash's time ends, it is there.
    void mainWindowFaceIsMadeWhileTheSplashIsUp() {
        const int before = frmshow::duration();
        frmshow::setDuration(400);
        forms::test::ScriptedResponder messages;
        answerLogin(QStringLiteral("1001"), QStringLiteral("pulmo"));
        SplashWatch watch;
        qApp->installEventFilter(&watch);
        const bool started = modMain::Main();
        qApp->removeEventFilter(&watch);
        frmshow::setDuration(before);
        QVERIFY(started);
        QVERIFY(frmMainMenu::instance().isVisible());
        QVERIFY(watch.closed);
        QVERIFY(watch.faceMade);
        QVERIFY(messages.prompts().isEmpty());
    }

    void accessRights_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("granted");
        QTest::newRow("granted") << "1002"
                                 << "3" << true;
        QTest::newRow("not granted") << "1002"
                                     << "4" << false;
        QTest::newRow("right is trimmed") << "1002"
                                          << " 6 " << true;
        QTest::newRow("user is not trimmed") << " 1002"
                                             << "3" << false;
        QTest::newRow("no rights at all") << "1003"
                                          << "1" << false;
        QTest::newRow("every right") << "1001"
                                     << "20" << true;
    }
    void accessRights() {
        QFETCH(QString, user);
        QFETCH(QString, right);
        QFETCH(bool, granted);
        answerLogin(QStringLiteral("1001"), QStringLiteral("pulmo"));
        QVERIFY(modMain::Main({{}, {}, [] {}}));
        forms::test::ScriptedResponder messages;
        QCOMPARE(clsCheckAccess().WithRights(user, right), granted);
        QVERIFY(messages.prompts().isEmpty());
    }

    // A check whose statement fails is neither a grant nor a refusal: the failure goes to the caller,
    // whose handler shows it once.
    void failingRightsCheckIsAFailure() {
        answerLogin(QStringLiteral("1001"), QStringLiteral("pulmo"));
        QVERIFY(modMain::Main({{}, {}, [] {}}));
        session().CurrentUser->sqlconnection()->close();
        forms::test::ScriptedResponder messages;
        QVERIFY_THROWS_EXCEPTION(db::DbError, clsCheckAccess().WithRights(QStringLiteral("1001"), QStringLiteral("1")));
        QVERIFY(messages.prompts().isEmpty());
    }

    // The statements of the start-up windows and their prompts run on the demo data with their example
    // values, as the query-plan check will run them: a read finds rows, a write writes its row.
    void statementsRun_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("example");
        for (const db::Queries& list : {approval::queries::all(), mainmenu::queries::all(), modMain::queries::all(),
                                        search::queries::all()}) {
            for (const db::Query& q : list)
                QTest::newRow(qPrintable(q.name)) << q.sql << q.example;
        }
    }
    void statementsRun() {
        QFETCH(QString, sql);
        QFETCH(QVariantList, example);
        if (sql.startsWith(QStringLiteral("INSERT "))) {
            QCOMPARE(db().execute(sql, example), 1);
            return;
        }
        const db::Recordset rs = db().open(sql, example);
        QVERIFY(!rs.eof());
    }

    // The procedures these windows call run on the demo data with the values their lists give.
    void proceduresRun_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("example");
        for (const db::Queries& list :
             {mainmenu::queries::procedures(), modMain::queries::procedures(), search::queries::procedures()}) {
            for (const db::Query& q : list)
                QTest::newRow(qPrintable(q.name)) << q.sql << q.example;
        }
    }
    void proceduresRun() {
        QFETCH(QString, procedure);
        QFETCH(QVariantList, example);
        db::Transaction tx(db());
        try {
            db().call(procedure, example);
        } catch (const db::DbError& e) {
            QFAIL(qPrintable(e.message()));
        }
    }

    void auditAndUserUpdateLog() {
        answerLogin(QStringLiteral("1001"), QStringLiteral("pulmo"));
        QVERIFY(modMain::Main({{}, {}, [] {}}));
        {
            // Both rows are written inside an action's passage, on its connection.
            rights::Passage passage = rights::Gate(rights::Action::UserRightsSave).enter(*session().SharedConnection);
            AuditTrail().SaveAuditTrail_UserLogFile(passage, QStringLiteral("PA"), QStringLiteral("1001"),
                                                    QStringLiteral("Save Charges for Patient: O'NEIL, ANN"));
            modGlobals::LogUserUpdate(passage, QStringLiteral("1001"), QStringLiteral("User Rights"),
                                      QStringLiteral("SAVE/EDIT USER RIGHTS; EmployeeCode:1002"));
            passage.commit();
        }
        const db::Recordset audit =
            db().open(QStringLiteral("SELECT DeptID, EmployeeID, Remarks, LogDate FROM Clinical_Area..tbPulmoUserLogs "
                                      "ORDER BY LogID DESC"));
        QCOMPARE(audit.text(2), QStringLiteral("Save Charges for Patient: O'NEIL, ANN"));
        QVERIFY(!audit.text(3).isEmpty());
        const db::Recordset log =
            db().open(QStringLiteral("SELECT UserID, DepartmentID, Action FROM BUILD_FILE..tbLogUserUpdate "
                                      "ORDER BY LogID DESC"));
        QCOMPARE(log.text(1), QStringLiteral("User Rights"));
        QCOMPARE(log.text(2), QStringLiteral("SAVE/EDIT USER RIGHTS; EmployeeCode:1002"));
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
