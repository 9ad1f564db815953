#include "suite/currentuser.h"

#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/logincheck.h"
#include "platform/compat/ciphertext.h"
#include "platform/db/boundaryhooks.h"
#include "platform/db/dberror.h"
#include "platform/db/wrongtries.h"
#include "platform/forms/ahead.h"
#include "platform/forms/status.h"
#include "platform/forms/waitdrawn.h"
#include "suite/frmlogin.h"
#include "suite/loginqueries.h"
#include "suite/trykept.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QScopeGuard>
#include <QSysInfo>
#include <chrono>
#include <mutex>
#include <optional>
#include <utility>

namespace Tavrin_User {

QString clsCurrentUser::databaseFolder() {
    return hospitaldb::configuredFolder();
}

QString clsCurrentUser::ServerName() const {
    if (!m_connection)
        return QString();
    // A server's address as it is (it holds no credential), a file by its full path.
    return db::Connection::isServerAddress(m_connection->file()) ? m_connection->file()
                                                                 : QFileInfo(m_connection->file()).absoluteFilePath();
}

namespace {

// Every workstation scrambles with the hospital's own key and seed; none when the hospital keeps none.
std::optional<modEncryption::CipherSettings> readCipherSettings(db::Connection& c) {
    const db::Recordset rs = c.call(QStringLiteral("PASSWORD..sp_GetCipherSettings"));
    if (rs.eof())
        return std::nullopt;
    modEncryption::CipherSettings cs;
    cs.key = rs.text(QStringLiteral("CipherKey"));
    cs.seed = rs.value(QStringLiteral("CipherSeed")).toInt();
    return cs;
}

} // namespace

// What the thread that opens the connection ahead leaves for the log-in: the open connection and the
// hospital's scrambling settings, or nothing when the opening failed.
struct clsCurrentUser::Opening {
    std::shared_ptr<db::Connection> connection;
    std::optional<modEncryption::CipherSettings> cipher;
};

// Hands what the opening ahead says over to the dialog's thread, for as long as the dialog listens: each
// call is queued to the dialog's window, and one that the window is gone before is dropped with it.
class clsCurrentUser::Relay {
public:
    void listen(QObject* window, DialogTold told) {
        const std::lock_guard<std::mutex> l(m_lock);
        m_window = window;
        m_told = std::move(told);
    }
    void stop() { listen(nullptr, {}); }

    void status(const QString& text) {
        post([text](const DialogTold& told) {
            if (told.status)
                told.status(text);
        });
    }
    void ended(const QString& blocked) {
        post([blocked](const DialogTold& told) {
            if (!blocked.isEmpty() && told.blocked)
                told.blocked(blocked);
            if (told.openingEnded)
                told.openingEnded();
        });
    }

private:
    void post(std::function<void(const DialogTold&)> said) {
        const std::lock_guard<std::mutex> l(m_lock);
        if (m_window)
            QMetaObject::invokeMethod(
                m_window, [told = m_told, said = std::move(said)] { said(told); }, Qt::QueuedConnection);
    }

    std::mutex m_lock;
    QObject* m_window = nullptr;
    DialogTold m_told;
};

void clsCurrentUser::openAhead() {
    auto opening = std::make_shared<Opening>();
    m_opening = opening;
    m_openingDone = forms::ahead([opening, readyAhead = m_readyAhead, relay = m_relay] {
        // What the opening says on the status line (an upgrade's steps) is the dialog's to say; so is its end,
        // with another program's upgrade that it met, which the log-in would meet again.
        QString blocked;
        {
            const forms::StatusListener before = forms::setThreadStatusListener([relay](const QString& text, int) {
                if (relay && !text.isEmpty())
                    relay->status(text);
            });
            const auto ended = qScopeGuard([&] {
                forms::setThreadStatusListener(before);
                if (relay)
                    relay->ended(blocked);
            });
            try {
                auto c = hospitaldb::openConfiguredHospital();
                opening->cipher = readCipherSettings(*c);
                opening->connection = std::move(c);
            } catch (const db::DbError& e) {
                opening->connection.reset(); // the log-in opens again and says why it cannot
                if (hospitaldb::upgradeUnderWay(e))
                    blocked = e.message();
            }
        }
        if (!opening->connection)
            return;
        // Only readyings: the check itself, and the program's reads, meet whatever these met, and say it.
        try {
            hospitaldb::readyLogInCheck(*opening->connection);
        } catch (const db::DbError&) {
        }
        if (readyAhead) {
            try {
                readyAhead(*opening->connection);
            } catch (const std::exception&) {
            }
        }
    });
}

bool clsCurrentUser::openingAhead() const {
    return m_opening && m_openingDone.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

bool clsCurrentUser::openedAhead() const {
    return m_opening && m_openingDone.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Waits for the opening ahead, if one was started, and takes its connection over; false when there was
// none or it failed.
bool clsCurrentUser::takeOverOpenedAhead() {
    if (!m_opening)
        return false;
    if (m_relay)
        m_relay->stop();
    const std::shared_ptr<Opening> opening = std::exchange(m_opening, nullptr);
    const std::shared_future<void> done = std::exchange(m_openingDone, {});
    done.wait();
    if (!opening->connection)
        return false;
    m_connection = std::move(opening->connection);
    // Its transactions are this thread's from now on: a failed step here rolls them back.
    db::joinBoundary(m_connection.get());
    if (opening->cipher)
        modEncryption::setCipherSettings(*opening->cipher);
    return true;
}

bool clsCurrentUser::ensureConnection(QString* error) {
    if (m_connection && m_connection->isOpen())
        return true;
    if (takeOverOpenedAhead())
        return true;
    try {
        m_connection = hospitaldb::openConfiguredHospital();
        if (const auto cipher = readCipherSettings(*m_connection))
            modEncryption::setCipherSettings(*cipher);
        return true;
    } catch (const db::DbError& e) {
        m_connection.reset();
        if (error)
            *error = e.message();
        return false;
    }
}

bool clsCurrentUser::login(const QString& userId, const QString& password, QString* error) {
    const std::optional<LogInTry> tried =
        db::wrongtries::tryWaiting([&] { return tryLogIn(userId, password, error); },
                                   [](qint64 ms) { return forms::waitDrawn(nullptr, ms, {}); });
    return tried && tried->accepted;
}

db::wrongtries::Gate logInGate(const QString& user) {
    const QString station = QSysInfo::machineHostName();
    return {QStringLiteral("log-in ") + user.toUpper(),
            loginqueries::WrongTries.sql,
            {user, loginqueries::kWrongTry},
            db::wrongtries::Count{QStringLiteral("workstation ") + station.toUpper(), loginqueries::StationWrongTries.sql,
                                  {station, loginqueries::kWrongTry}}};
}

// Closed at its own time, so that no click trail or log-out ever lands on it.
void keepLogInTry(db::Connection& c, const QString& user, const db::wrongtries::Try& kept) {
    keepTryAtDoor(c, user, kept, QString());
}

void keepTryAtDoor(db::Connection& c, const QString& user, const db::wrongtries::Try& kept, const QString& door) {
    const bool wrong = kept.compared == db::wrongtries::Compared::Wrong;
    const QString at = door.isEmpty() ? QString() : QStringLiteral(" at ") + door;
    c.lockTable(QStringLiteral("Clinical_Area..tbKLV_UserLogin"));
    c.execute(loginqueries::TryKept.sql,
              {user, wrong ? loginqueries::kWrongTry : loginqueries::kRightTry, kept.stamp, kept.stamp,
               wrong ? QStringLiteral("Wrong password%1; ").arg(at)
                     : QStringLiteral("Right password%1 after %2 wrong; ").arg(at).arg(kept.wrongBefore),
               QSysInfo::machineHostName()});
}

db::wrongtries::Try tryPasswordAtDoor(db::Connection& c, const QString& user, const QString& door,
                                      const std::function<db::wrongtries::Compared()>& compare) {
    db::Transaction transaction(c);
    const db::wrongtries::Try tried = db::wrongtries::tryOnce(
        c, logInGate(user), compare, [&](const db::wrongtries::Try& kept) { keepTryAtDoor(c, user, kept, door); });
    transaction.commit();
    return tried;
}

clsCurrentUser::LogInTry clsCurrentUser::tryLogIn(const QString& userId, const QString& password, QString* error) {
    using db::wrongtries::Compared;
    LogInTry result;
    if (!ensureConnection(error))
        return result;
    const QString user = userId.trimmed();
    db::Connection& c = *m_connection;
    try {
        QString refusal;
        db::Recordset accepted;
        db::Transaction transaction(c);
        const db::wrongtries::Try tried = db::wrongtries::tryOnce(
            c, logInGate(user),
            [&] {
                // The password goes as typed to the stand-in's check, which runs in this program: the log-in
                // needs no scramble, so any character serves. The check is held to the department the
                // component was given.
                const db::Recordset rs =
                    c.call(QStringLiteral("PASSWORD..sp_CheckUserLogin"), {user, password, m_deptCode});
                if (rs.eof()) {
                    // A new hospital of a configured folder has nobody to log in yet: say so, and how to add
                    // some; no password was wrong.
                    refusal = hospitaldb::noUsersMessage(c);
                    if (!refusal.isEmpty())
                        return Compared::Neither;
                    refusal = QStringLiteral("Invalid user ID or password.");
                    return Compared::Wrong;
                }
                if (rs.value(QStringLiteral("InDepartment")).toInt() == 0) {
                    // The password was the user's, but the user does not work for the department: the
                    // validating prompt's words.
                    refusal = QStringLiteral("Unauthorized User for this department");
                    return Compared::Neither;
                }
                accepted = rs;
                return Compared::Accepted;
            },
            [&](const db::wrongtries::Try& kept) { keepLogInTry(c, user, kept); });
        transaction.commit();
        result.waitMs = tried.waitMs;
        result.wrongBefore = tried.wrongBefore;
        if (tried.waitMs > 0)
            return result;
        if (tried.compared != Compared::Accepted) {
            if (error)
                *error = refusal;
            return result;
        }
        m_employeeCode = accepted.text(QStringLiteral("EmployeeID"));
        // The family name, a comma and the given names; only the names the user has (no lone comma).
        const QString family = accepted.text(QStringLiteral("LastName")).trimmed();
        const QString given = (accepted.text(QStringLiteral("FirstName")).trimmed() + u' ' +
                               accepted.text(QStringLiteral("MiddleName")).trimmed())
                                  .trimmed();
        m_employeeName = family.isEmpty() || given.isEmpty() ? family + given : family + QStringLiteral(", ") + given;
        result.accepted = true;
    } catch (const db::DbError& e) {
        if (error)
            *error = e.message();
    }
    return result;
}

QString clsCurrentUser::logInBlocked() {
    if (db::Connection::isServerAddress(databaseFolder()))
        return QString();
    QString error;
    if (!ensureConnection(&error))
        return error;
    try {
        return hospitaldb::noUsersMessage(*m_connection);
    } catch (const db::DbError& e) {
        return e.message();
    }
}

void clsCurrentUser::dialogWaits(QObject* window, const DialogTold& told) {
    // A server's connection is opened beside the dialog from its first drawing on: begun before the dialog
    // was made, the client library's loading and the opening slowed the dialog's own making and drawing,
    // which the user waits for; the user's reading and typing leaves them time enough.
    if (!m_connection && !m_opening && db::Connection::isServerAddress(databaseFolder())) {
        m_relay = std::make_shared<Relay>();
        m_relay->listen(window, told);
        hospitaldb::readyConfiguredHospitalAhead();
        openAhead();
    }
    if (const QString blocked = logInBlocked(); !blocked.isEmpty() && told.blocked)
        told.blocked(blocked);
    if (const std::function<void()> work = std::exchange(m_whileWaiting, {}))
        work();
}

void clsCurrentUser::showmain() {
    frmLogin dialog(this);
    // Nothing of the opening ahead is said to a dialog that has been answered.
    const auto answered = qScopeGuard([this] {
        if (m_relay)
            m_relay->stop();
    });
    dialog.exec();
}

} // namespace Tavrin_User
