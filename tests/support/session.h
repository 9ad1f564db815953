#pragma once

#include <QString>

namespace testsupport {

// Logs a user in on the database PULMO_DATABASE names, as start-up does after its log-in dialog: the
// department, the current-user component, the session with its components and the log-in row. Ends the
// test program when the user cannot log in.
void logIn(const QString& user, const QString& password = QStringLiteral("pulmo"));
// Its first part: the department, the current-user component and the log-in's check, no session yet.
void checkLogIn(const QString& user, const QString& password = QStringLiteral("pulmo"));

// Answers start-up's log-in dialog once it is shown: types the user and password and presses OK, or Cancel.
void answerLogin(const QString& user, const QString& password, bool cancel = false);

} // namespace testsupport
