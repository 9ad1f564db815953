/*
 * Logs a test user in the way start-up does. checkLogIn fills the shared session state
 * (department, log-in time and activity, a new current-user object) and checks the credentials.
 * logIn goes on to start the session. answerLogin registers a reply to the log-in dialog before
 * the code that shows it runs. Any refusal ends the test program through qFatal.
 */
#include "support/session.h"

#include "common/modglobals.h"
#include "common/sessionstate.h"
#include "platform/compat/vbdates.h"
#include "platform/forms/clock.h"
#include "platform/forms/modaltest.h"
#include "startup/modmain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

void testsupport::checkLogIn(const QString& user, const QString& password) {
    SessionState& s = session();
    modGlobals::SetDepartment(QStringLiteral("8"));
    // The log-in time is taken from Clock, so a test that sets the clock gets a matching log-in
    // time.
    s.LoginTime = compat::generalDate(Clock::now());
    s.LoginActivity = QStringLiteral("LogIn:");
    s.CurrentUser = std::make_shared<Tavrin_User::clsCurrentUser>();
    s.CurrentUser->setPasswordDeptcode(QStringLiteral("PA"));
    QString error;
    if (!s.CurrentUser->login(user, password, &error))
        qFatal("%s cannot log in: %s", qPrintable(user), qPrintable(error));
}

void testsupport::logIn(const QString& user, const QString& password) {
    checkLogIn(user, password);
    if (!modMain::StartSession())
        qFatal("the patient-search component refused the connection");
}

void testsupport::answerLogin(const QString& user, const QString& password, bool cancel) {
    // The handler is registered before the dialog opens and runs later, so it captures the user,
    // password and cancel flag by value.
    forms::test::whenModalShown([=](QWidget* w) {
        if (cancel) {
            // A cancel types nothing and only presses Cancel.
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
            return;
        }
        QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("txtUserID")), user);
        QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("txtPassword")), password);
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
}
