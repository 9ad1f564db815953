// The current-user component's log-in on the hospital of a configured folder: a new hospital there starts
// without users, and the log-in dialog says so and how to add the demo ones, instead of calling the
// password wrong.

#include "hospitaldb/demodata.h"
#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/logincheck.h"
#include "platform/db/dberror.h"
#include "platform/forms/boundary.h"
#include "platform/forms/modaltest.h"
#include "suite/currentuser.h"
#include "support/fixture.h"
#include "support/ownserver.h"
#include "support/upgrading.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <functional>

namespace {

// Notes, as the log-in dialog's first drawing begins, whether the connection's opening had begun by then.
class FirstDrawing : public QObject {
public:
    explicit FirstDrawing(std::function<bool()> openingBegun) : m_openingBegun(std::move(openingBegun)) {
        qApp->installEventFilter(this);
    }
    ~FirstDrawing() override { qApp->removeEventFilter(this); }
    bool seen() const { return m_seen; }
    bool openingBegunThen() const { return m_begunThen; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_seen && event->type() == QEvent::Paint && watched->inherits("Tavrin_User::frmLogin")) {
            m_seen = true;
            m_begunThen = m_openingBegun();
        }
        return false;
    }

private:
    std::function<bool()> m_openingBegun;
    bool m_seen = false;
    bool m_begunThen = false;
};

// The demo hospital made one schema version older, without two of the indexes that version added.
void makeDemoHospitalOlder(testsupport::Fixture::Database& hospital) {
    ClockPin pin(testsupport::Fixture::demoMoment());
    auto c = hospital.open();
    hospitaldb::loadDemoData(*c);
    testsupport::makeOlder(*c, hospitaldb::schemaVersion() - 1,
                           {QStringLiteral("ixPulmoMaster_RefNum"), QStringLiteral("ixStockCard_RefNum")});
}

// Calls `drawn` with the log-in dialog each time the dialog's message is drawn.
class DrawingWatch : public QObject {
public:
    explicit DrawingWatch(std::function<void(QWidget*)> drawn) : m_drawn(std::move(drawn)) {
        qApp->installEventFilter(this);
    }
    ~DrawingWatch() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->objectName() == QStringLiteral("lblMessage")) {
            if (auto* dialog = static_cast<QWidget*>(watched)->window(); dialog->inherits("Tavrin_User::frmLogin"))
                m_drawn(dialog);
        }
        return false;
    }

private:
    std::function<void(QWidget*)> m_drawn;
};

} // namespace

class TestCurrentUser : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void emptyHospitalSaysItHasNoUsers() {
        QTemporaryDir dir;
        qputenv("PULMO_DATABASE", dir.path().toUtf8());
        Tavrin_User::clsCurrentUser user;
        QString message;
        forms::test::whenModalShown([&message](QWidget* w) {
            QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("txtUserID")), QStringLiteral("1001"));
            QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("txtPassword")), QStringLiteral("pulmo"));
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
            message = w->findChild<QLabel*>(QStringLiteral("lblMessage"))->text();
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        });
        user.showmain();
        QVERIFY(!user.Connected());
        QVERIFY2(message.contains(QStringLiteral("has no users")), qPrintable(message));
        QVERIFY2(message.contains(hospitaldb::databaseFile(dir.path())), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("pulmo-db create --demo")), qPrintable(message));

        // Once the demo users are there, the same log-in goes through.
        hospitaldb::addDemoData(*user.sqlconnection());
        QVERIFY(user.login(QStringLiteral("1001"), QStringLiteral("pulmo")));
        QVERIFY(user.Connected());
        qunsetenv("PULMO_DATABASE");
    }

    // On a hospital file without users the dialog says so as it opens, before anything is typed: the command
    // that adds the demo users names the tool this build made, by its full path, and stands whole on one
    // line of the message (a folder broken over two lines is not copied whole).
    void emptyHospitalSaysSoAsTheDialogOpens() {
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/hospital/of/the/section/with/a/folder/of/many/levels");
        QVERIFY(QDir().mkpath(folder));
        qputenv("PULMO_DATABASE", folder.toUtf8());
        Tavrin_User::clsCurrentUser user;
        bool said = false;
        QString command;
        int lines = 0;
        forms::test::whenModalShown([&](QWidget* w) {
            auto* label = w->findChild<QLabel*>(QStringLiteral("lblMessage"));
            said = QTest::qWaitFor([label] { return !label->text().isEmpty(); }, 5000);
            // The message laid out as the label lays it out, at the label's width.
            QTextDocument doc;
            doc.setDefaultFont(label->font());
            doc.setDocumentMargin(0);
            if (Qt::mightBeRichText(label->text()))
                doc.setHtml(label->text());
            else
                doc.setPlainText(label->text());
            doc.setTextWidth(label->contentsRect().width() - 2 * label->margin());
            static_cast<void>(doc.documentLayout()->documentSize());
            for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
                if (b.text().contains(QStringLiteral(" create --demo "))) {
                    command = b.text();
                    lines = b.layout()->lineCount();
                }
            }
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        });
        user.showmain();
        qunsetenv("PULMO_DATABASE");
        QVERIFY2(said, "nothing said before OK");
        QCOMPARE(lines, 1);
        QString tool = command.section(QStringLiteral(" create --demo "), 0, 0).trimmed();
        if (tool.startsWith(u'"'))
            tool = tool.mid(1, tool.size() - 2);
        const QFileInfo toolFile(tool);
        QVERIFY2(toolFile.isAbsolute() && toolFile.isExecutable() && toolFile.fileName() == u"pulmo-db",
                 qPrintable(command));
        QCOMPARE(command.section(QStringLiteral(" create --demo "), 1).trimmed(), u'"' + folder + u'"');
    }

    // With users, a wrong password is only that.
    void wrongPasswordStaysWrongPassword() {
        QTemporaryDir dir;
        qputenv("PULMO_DATABASE", dir.path().toUtf8());
        hospitaldb::openHospital(dir.path(), hospitaldb::NewHospital::WithDemoData).reset();
        Tavrin_User::clsCurrentUser user;
        QString error;
        QVERIFY(!user.login(QStringLiteral("1001"), QStringLiteral("wrong"), &error));
        QCOMPARE(error, QStringLiteral("Invalid user ID or password."));
        qunsetenv("PULMO_DATABASE");
    }

    // The user table read for no one ahead of the log-in (as the dialog does on a server while it waits)
    // changes no row, and the check that follows on the same connection still refuses a wrong password in
    // the same words and lets the right one in.
    void readyingTheCheckChangesNothing() {
        testsupport::Fixture::Database hospital;
        const auto c = hospital.open();
        hospitaldb::addDemoData(*c);
        const auto users = [&c] {
            QStringList rows;
            for (db::Recordset rs = c->open(QStringLiteral("SELECT EmployeeID, PasswordSalt, PasswordHash, Active "
                                                           "FROM PASSWORD..tbPasswordMaster ORDER BY EmployeeID"));
                 !rs.eof(); rs.moveNext())
                rows << rs.text(0) + u'|' + rs.text(1) + u'|' + rs.text(2) + u'|' + rs.text(3);
            return rows;
        };
        const QStringList before = users();
        QVERIFY(!before.isEmpty());
        hospitaldb::readyLogInCheck(*c);
        QCOMPARE(users(), before);
        const db::Recordset refused =
            c->call(QStringLiteral("PASSWORD..sp_CheckUserLogin"), {QStringLiteral("1001"), QStringLiteral("wrong")});
        QVERIFY(refused.eof());
        const db::Recordset through =
            c->call(QStringLiteral("PASSWORD..sp_CheckUserLogin"), {QStringLiteral("1001"), QStringLiteral("pulmo")});
        QVERIFY(!through.eof());
        QCOMPARE(through.text(QStringLiteral("EmployeeID")), QStringLiteral("1001"));
    }

    void readiedAheadLogsInAsBefore_data() {
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("connects");
        QTest::newRow("the test engine's hospital") << QString() << true;
        QTest::newRow("a server that cannot be reached") << QStringLiteral("postgresql://pulmo@127.0.0.1:1/nowhere")
                                                         << false;
    }

    // The dialog readies the hospital's opening ahead while it is up; the log-in then goes as the plain
    // log-in does: through on a hospital with users, refused with the same words where it cannot connect.
    void readiedAheadLogsInAsBefore() {
        QFETCH(QString, place);
        QFETCH(bool, connects);
        // A folder's file, or a database of the test server when the test runs there.
        testsupport::Fixture::Database hospital;
        if (place.isEmpty()) {
            place = hospital.location();
            hospitaldb::addDemoData(*hospital.open());
        }
        qputenv("PULMO_DATABASE", place.toUtf8());
        QString plainError;
        {
            Tavrin_User::clsCurrentUser plain;
            QCOMPARE(plain.login(QStringLiteral("1001"), QStringLiteral("pulmo"), &plainError), connects);
        }
        Tavrin_User::clsCurrentUser user;
        QString message;
        forms::test::whenModalShown([&message, connects](QWidget* w) {
            QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("txtUserID")), QStringLiteral("1001"));
            QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("txtPassword")), QStringLiteral("pulmo"));
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
            if (!connects) {
                message = w->findChild<QLabel*>(QStringLiteral("lblMessage"))->text();
                QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
            }
        });
        user.showmain();
        QCOMPARE(user.Connected(), connects);
        if (connects) {
            QCOMPARE(user.employeecode(), QStringLiteral("1001"));
            // The log-in's connection is the program's from then on, wherever it was opened: a step that
            // fails rolls back what it began on it.
            db::Connection& c = *user.sqlconnection();
            const QString count = QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbMaster WHERE HospNum = 'X1'");
            forms::test::ScriptedResponder r;
            QVERIFY(!forms::guard([&c] {
                c.begin();
                c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName) VALUES ('X1', 'X')"));
                throw db::DbError(QStringLiteral("the step's next statement failed"));
            }));
            QCOMPARE(c.transactionDepth(), 0);
            QCOMPARE(c.scalar(count).toInt(), 0);
        } else {
            QVERIFY(!message.isEmpty());
            QCOMPARE(message, plainError);
        }
        qunsetenv("PULMO_DATABASE");
    }

    // The log-in takes only a user of the department it is given ("PA", as start-up and the lock window give
    // it): a user of the laboratory alone, or of the nursing station alone, is refused in the validating
    // prompt's words and stays out; a wrong password says only that, whatever the user's department; a
    // section user without any right still logs in. A component given no department takes any active user.
    void logInHeldToItsDepartment_data() {
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("says"); // empty: logged in
        const QString outside = QStringLiteral("Unauthorized User for this department");
        const QString wrong = QStringLiteral("Invalid user ID or password.");
        QTest::newRow("laboratory user") << "PA" << "1004" << "pulmo" << outside;
        QTest::newRow("station user") << "PA" << "1005" << "pulmo" << outside;
        QTest::newRow("laboratory user, wrong password") << "PA" << "1004" << "wrong" << wrong;
        QTest::newRow("section user without rights") << "PA" << "1003" << "pulmo" << QString();
        QTest::newRow("department in another case") << "pa" << "1003" << "pulmo" << QString();
        QTest::newRow("unknown user") << "PA" << "1099" << "pulmo" << wrong;
        QTest::newRow("no department given") << "" << "1004" << "pulmo" << QString();
    }
    void logInHeldToItsDepartment() {
        QFETCH(QString, department);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, says);
        testsupport::Fixture::Database hospital;
        {
            const auto c = hospital.open();
            hospitaldb::addDemoData(*c);
            hospitaldb::addUser(*c, QStringLiteral("1004"), QStringLiteral("RAMOS"), QStringLiteral("LIZA"),
                                QStringLiteral("CRUZ"), QStringLiteral("pulmo"), {QStringLiteral("LB")}, {});
            hospitaldb::addUser(*c, QStringLiteral("1005"), QStringLiteral("VILLA"), QStringLiteral("NOEL"),
                                QStringLiteral("RAMOS"), QStringLiteral("pulmo"), {QStringLiteral("29")}, {});
        }
        qputenv("PULMO_DATABASE", hospital.location().toUtf8());
        const auto restore = qScopeGuard([] { qunsetenv("PULMO_DATABASE"); });
        Tavrin_User::clsCurrentUser component;
        component.setPasswordDeptcode(department);
        QString message;
        forms::test::whenModalShown([&](QWidget* w) {
            QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("txtUserID")), user);
            QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("txtPassword")), password);
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
            if (w->isVisible()) {
                message = w->findChild<QLabel*>(QStringLiteral("lblMessage"))->text();
                QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
            }
        });
        component.showmain();
        QCOMPARE(message, says);
        QCOMPARE(component.Connected(), says.isEmpty());
        QCOMPARE(component.employeecode(), says.isEmpty() ? user : QString());
        // The same check without the dialog (the lock window's unlock and the tests use it).
        Tavrin_User::clsCurrentUser again;
        again.setPasswordDeptcode(department);
        QString error;
        QCOMPARE(again.login(user, password, &error), says.isEmpty());
        QCOMPARE(error, says);
    }

    // On a server the dialog opens the hospital's connection beside it once it is drawn, not before: the
    // dialog's making and first drawing, which the user waits for, are not slowed by it. The connection is
    // open by the time the user has typed, and the log-in takes it over. A hospital file is opened by the
    // dialog itself, nothing beside it.
    void connectionOpensBesideTheDrawnDialog() {
        testsupport::Fixture::Database hospital;
        hospitaldb::addDemoData(*hospital.open());
        qputenv("PULMO_DATABASE", hospital.location().toUtf8());
        const auto restore = qScopeGuard([] { qunsetenv("PULMO_DATABASE"); });
        const bool server = testsupport::Fixture::onServer();
        Tavrin_User::clsCurrentUser user;
        FirstDrawing drawing([&user] { return user.openingAhead() || user.openedAhead(); });
        bool openedBeside = false;
        forms::test::whenModalShown([&](QWidget* w) {
            (void)QTest::qWaitFor([&drawing] { return drawing.seen(); }, forms::test::windowWaitMs());
            openedBeside = server ? QTest::qWaitFor([&user] { return user.openedAhead(); }, forms::test::windowWaitMs())
                                  : user.openingAhead() || user.openedAhead();
            QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("txtUserID")), QStringLiteral("1001"));
            QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("txtPassword")), QStringLiteral("pulmo"));
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        user.showmain();
        QVERIFY(drawing.seen());
        QVERIFY(!drawing.openingBegunThen());
        QCOMPARE(openedBeside, server);
        QVERIFY(user.Connected());
        QCOMPARE(user.employeecode(), QStringLiteral("1001"));
        QVERIFY(!user.openingAhead() && !user.openedAhead()); // taken over
    }

    // Another program upgrades the hospital (stopped in the upgrade's second step, holding the hospital) as
    // this workstation starts: its dialog says so as it opens, before anything is typed, and again at OK, in
    // plain words, that the hospital is being upgraded, from which version, and which step of how many it
    // stands at, and keeps the user ID. Once the upgrade has finished, OK logs in.
    void logInDuringAnUpgradeSaysHowFarItIs() {
        testsupport::Fixture::Database hospital;
        makeDemoHospitalOlder(hospital);
        qputenv("PULMO_DATABASE", hospital.location().toUtf8());
        const auto restore = qScopeGuard([] { qunsetenv("PULMO_DATABASE"); });
        testsupport::PausedUpgrade upgrading(hospital.location(), 2);
        QVERIFY2(upgrading.atStep(), qPrintable(upgrading.output()));

        Tavrin_User::clsCurrentUser user;
        QString opening;
        QString message;
        QString userId;
        bool finished = false;
        forms::test::whenModalShown([&](QWidget* w) {
            auto* id = w->findChild<QLineEdit*>(QStringLiteral("txtUserID"));
            auto* password = w->findChild<QLineEdit*>(QStringLiteral("txtPassword"));
            const auto* label = w->findChild<QLabel*>(QStringLiteral("lblMessage"));
            (void)QTest::qWaitFor([label] { return label->text().contains(QStringLiteral("is being upgraded")); },
                                  forms::test::windowWaitMs());
            opening = label->text();
            QTest::keyClicks(id, QStringLiteral("1001"));
            QTest::keyClicks(password, QStringLiteral("pulmo"));
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
            message = w->findChild<QLabel*>(QStringLiteral("lblMessage"))->text();
            userId = id->text();
            finished = upgrading.goOn();
            QTest::keyClicks(password, QStringLiteral("pulmo"));
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
            if (w->isVisible())
                QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        });
        user.showmain();
        for (const QString& said : {QStringLiteral("is being upgraded from schema version %1 to %2")
                                        .arg(hospitaldb::schemaVersion() - 1)
                                        .arg(hospitaldb::schemaVersion()),
                                    QStringLiteral(": step 2 of "), QStringLiteral("making the index "),
                                    QStringLiteral("try again in a few minutes")}) {
            QVERIFY2(opening.contains(said),
                     qPrintable(QStringLiteral("%1\nnot in what the dialog said as it opened: %2").arg(said, opening)));
            QVERIFY2(message.contains(said), qPrintable(QStringLiteral("%1\nnot in: %2").arg(said, message)));
        }
        QCOMPARE(userId, QStringLiteral("1001"));
        QVERIFY2(finished, qPrintable(upgrading.output()));
        QVERIFY(user.Connected());
        QCOMPARE(user.employeecode(), QStringLiteral("1001"));
    }

    // This workstation finds the hospital older and upgrades it as its dialog opens (a file on the dialog's
    // thread, a server beside it). While it does, the dialog says which step of how many the upgrade stands
    // at, as a second workstation's dialog says it, and its boxes and buttons take nothing: a key typed
    // meanwhile is not taken, and the dialog says so. Then the log-in goes through.
    void upgradeAsTheDialogOpensSaysItsStepsAndTakesNoKeys() {
        testsupport::Fixture::Database hospital;
        makeDemoHospitalOlder(hospital);
        qputenv("PULMO_DATABASE", hospital.location().toUtf8());
        const auto restore = qScopeGuard([] { qunsetenv("PULMO_DATABASE"); });

        // What the dialog showed each time its message was drawn, and whether its boxes and buttons took
        // input then; at the first drawing that names a step, a key is typed into the user ID box.
        struct Drawn {
            QString message;
            bool takesInput;
        };
        QList<Drawn> drawn;
        bool typed = false;
        DrawingWatch watch([&](QWidget* dialog) {
            const auto* message = dialog->findChild<QLabel*>(QStringLiteral("lblMessage"));
            auto* id = dialog->findChild<QLineEdit*>(QStringLiteral("txtUserID"));
            bool takesInput = false;
            for (const char* name : {"txtUserID", "txtPassword", "cmdOK", "cmdCancel"})
                takesInput = takesInput || dialog->findChild<QWidget*>(QString::fromLatin1(name))->isEnabled();
            drawn.append({message->text(), takesInput});
            if (!typed && message->text().contains(QStringLiteral(": step "))) {
                typed = true;
                QCoreApplication::postEvent(id, new QKeyEvent(QEvent::KeyPress, Qt::Key_9, Qt::NoModifier,
                                                              QStringLiteral("9")));
                QCoreApplication::postEvent(id, new QKeyEvent(QEvent::KeyRelease, Qt::Key_9, Qt::NoModifier,
                                                              QStringLiteral("9")));
            }
        });

        Tavrin_User::clsCurrentUser user;
        QString idAfter;
        QString messageAfter;
        bool upgraded = false;
        forms::test::whenModalShown([&](QWidget* w) {
            auto* id = w->findChild<QLineEdit*>(QStringLiteral("txtUserID"));
            auto* ok = w->findChild<QPushButton*>(QStringLiteral("cmdOK"));
            // The hospital opened, so upgraded (on a server by the opening beside the dialog, which the
            // log-in takes over), then the dialog done with the upgrade's end and taking input again.
            upgraded = QTest::qWaitFor([&] { return user.sqlconnection() || user.openedAhead(); }, 120000);
            (void)QTest::qWaitFor(
                [&] {
                    return id->isEnabled() && ok->isEnabled() &&
                           std::any_of(drawn.cbegin(), drawn.cend(),
                                       [](const Drawn& d) { return d.message.contains(QStringLiteral("has been upgraded")); }) &&
                           (!typed || w->findChild<QLabel*>(QStringLiteral("lblMessage"))->text().contains(
                                          QStringLiteral("not taken")));
                },
                forms::test::windowWaitMs());
            idAfter = id->text();
            messageAfter = w->findChild<QLabel*>(QStringLiteral("lblMessage"))->text();
            id->clear();
            QTest::keyClicks(id, QStringLiteral("1001"));
            QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("txtPassword")), QStringLiteral("pulmo"));
            QTest::mouseClick(ok, Qt::LeftButton);
            if (w->isVisible())
                QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        });
        user.showmain();

        QString shown;
        for (const Drawn& d : std::as_const(drawn))
            shown += QStringLiteral("\n  %1 [%2]").arg(d.message, d.takesInput ? QStringLiteral("takes input") : QStringLiteral("takes none"));
        // Each step said as a second workstation's dialog says it, with the boxes held.
        const QString upgrading = QStringLiteral("is being upgraded from schema version %1 to %2")
                                     .arg(hospitaldb::schemaVersion() - 1)
                                     .arg(hospitaldb::schemaVersion());
        int steps = 0;
        for (const Drawn& d : std::as_const(drawn)) {
            if (!d.message.contains(QStringLiteral(": step ")))
                continue;
            ++steps;
            QVERIFY2(d.message.contains(upgrading), qPrintable(shown));
            QVERIFY2(!d.takesInput, qPrintable(shown));
        }
        QVERIFY2(upgraded, qPrintable(QStringLiteral("the hospital was not opened:") + shown));
        QVERIFY2(typed, qPrintable(QStringLiteral("no step was shown:") + shown));
        QVERIFY2(steps > 0, qPrintable(QStringLiteral("no step was shown:") + shown));
        // Its end said too.
        QVERIFY2(std::any_of(drawn.cbegin(), drawn.cend(),
                             [](const Drawn& d) { return d.message.contains(QStringLiteral("has been upgraded")); }),
                 qPrintable(shown));
        // The key typed meanwhile was not taken, and the dialog said so.
        QCOMPARE(idAfter, QString());
        QVERIFY2(messageAfter.contains(QStringLiteral("not taken")), qPrintable(messageAfter));
        QVERIFY(user.Connected());
        QCOMPARE(user.employeecode(), QStringLiteral("1001"));
        QCOMPARE(user.sqlconnection()
                     ->scalar(testsupport::Fixture::onServer() ? QStringLiteral("SELECT MAX(version) FROM public.pulmo_schema")
                                                                : QStringLiteral("PRAGMA user_version"))
                     .toInt(),
                 hospitaldb::schemaVersion());
    }

    // The server is down as the dialog opens and up again before the user presses OK: the log-in goes
    // through, as a log-in that opened the database at OK always did.
    void serverBackBeforeOkLogsIn() {
        if (!testsupport::Fixture::onServer())
            QSKIP("a server of the test's own, stopped and started");
        testsupport::OwnServer server;
        const QString place = server.address(QStringLiteral("hospital"));
        db::Connection::openPostgres(server.address())
            ->executeScript(QStringLiteral("CREATE DATABASE hospital"), db::Connection::Translation::None);
        hospitaldb::openHospital(place, hospitaldb::NewHospital::WithDemoData).reset();
        qputenv("PULMO_DATABASE", place.toUtf8());
        const auto restore = qScopeGuard([] { qunsetenv("PULMO_DATABASE"); });
        server.stop();

        Tavrin_User::clsCurrentUser user;
        QString message;
        bool triedWhileDown = false;
        forms::test::whenModalShown([&](QWidget* w) {
            // What the dialog opened once it was drawn has met the server down.
            triedWhileDown = QTest::qWaitFor([&user] { return user.openedAhead(); }, 20000);
            server.start();
            QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("txtUserID")), QStringLiteral("1001"));
            QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("txtPassword")), QStringLiteral("pulmo"));
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
            if (w->isVisible()) {
                message = w->findChild<QLabel*>(QStringLiteral("lblMessage"))->text();
                QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
            }
        });
        user.showmain();
        QVERIFY(triedWhileDown);
        QVERIFY2(user.Connected(), qPrintable(message));
        QCOMPARE(user.employeecode(), QStringLiteral("1001"));
    }
};

QTEST_MAIN(TestCurrentUser)
#include "test_currentuser.moc"
