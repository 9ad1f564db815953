#pragma once

#include "platform/db/connection.h"
#include "platform/db/wrongtries.h"

#include <QString>
#include <functional>
#include <future>
#include <memory>

namespace Tavrin_User {

// The suite's current-user component: its own log-in dialog and credential check, the database
// connection and the identity of the user at the keyboard. The connection goes to the database folder
// named by PULMO_DATABASE (a new hospital there starts empty), else to the embedded demo database
// (created with the demo data set on first start).
class clsCurrentUser {
public:
    clsCurrentUser() = default;

    // The department the log-in is held to: a user who does not work for it is refused ("PA", as start-up
    // and the lock window give it; none given: any active user).
    QString PasswordDeptcode() const { return m_deptCode; }
    void setPasswordDeptcode(const QString& code) { m_deptCode = code; }

    // Runs the log-in dialog; returns when the user has logged in or given up. On a server, the hospital's
    // connection is opened on a thread of its own once the dialog is drawn (see dialogWaits()).
    void showmain();
    // Work of the program's own for the time the dialog waits for the user: done on the dialog's thread
    // once the dialog is drawn (not at all when the dialog is answered before that). None by default.
    void setWhileWaiting(std::function<void()> work) { m_whileWaiting = std::move(work); }
    // Reads of the program's own to make ahead on a server's connection that the dialog opens while it
    // waits: done on the opening's thread once the connection is open and the log-in's check readied, before
    // the log-in takes the connection over. What they throw is dropped. None by default.
    void setReadyAhead(std::function<void(db::Connection&)> reads) { m_readyAhead = std::move(reads); }
    // What the log-in dialog is told while it waits for the user, each on the dialog's thread.
    struct DialogTold {
        // What stands in the way of a log-in: said as the dialog waits, and on a server once the opening
        // beside it has met it (another program's upgrade under way).
        std::function<void(const QString& blocked)> blocked;
        // What the opening beside the dialog says on the status line as it goes (an upgrade's steps).
        std::function<void(const QString& text)> status;
        // The opening beside the dialog has ended, whatever it met.
        std::function<void()> openingEnded;
    };
    // The dialog's turn once it is drawn: a server's connection begins to open beside it, what stands in the
    // way of a log-in is said, then the program's own work is done. What the opening says later reaches the
    // dialog (`window`, on its thread) for as long as it is there and the log-in has not taken the
    // connection over.
    void dialogWaits(QObject* window, const DialogTold& told);
    // Logs in without the dialog (the lock window's unlock and tests use the same check), waiting as a try
    // after wrong ones waits (see tryLogIn()).
    bool login(const QString& userId, const QString& password, QString* error = nullptr);
    // One try of the log-in, slowed after wrong ones as every password gate is (db::wrongtries): while the
    // wait that the wrong tries of the user ID's last hour call for is not over (on any workstation),
    // nothing is compared and waitMs says how much of it is left; the try waits it, then comes again and is
    // asked the same. Otherwise the password is checked: accepted, or
    // refused with the reason in `error`. A wrong password is kept in the log-in log (the user ID as typed,
    // "Wrong Password:", the database's time, this workstation), and so is a right one after wrong ones
    // ("Right Password:"), each as a row closed at its own time.
    struct LogInTry {
        bool accepted = false;
        qint64 waitMs = 0;
        int wrongBefore = 0;
    };
    LogInTry tryLogIn(const QString& userId, const QString& password, QString* error = nullptr);
    // What stands in the way of any log-in on a hospital file, said as the dialog opens: a hospital without
    // users (and how to add the demo ones), or a file that cannot be opened. Empty when nothing does, and
    // for a server, whose opening (begun once the dialog is drawn) says what it meets at the log-in.
    QString logInBlocked();

    bool Connected() const { return m_connection && m_connection->isOpen() && !m_employeeCode.isEmpty(); }
    std::shared_ptr<db::Connection> sqlconnection() const { return m_connection; }
    QString employeecode() const { return m_employeeCode; }
    QString employeename() const { return m_employeeName; }
    // The server's name for the status bar; the embedded database names its file.
    QString ServerName() const;
    QString UserID() const { return m_employeeCode; }

    // Whether the server connection the log-in dialog opens while it waits for the user (from its first
    // drawing on) is still being opened; whether that opening has come to its end, whatever it met, and
    // waits for the log-in to take it over.
    bool openingAhead() const;
    bool openedAhead() const;

    // The database folder this component connects to (PULMO_DATABASE or the demo folder).
    static QString databaseFolder();

private:
    struct Opening;
    class Relay;

    bool ensureConnection(QString* error);
    // On a server, opens the connection on a thread of its own while the log-in dialog waits for the user;
    // the log-in takes it over. What fails there is not said: the log-in opens again and says what it meets.
    void openAhead();
    bool takeOverOpenedAhead();

    QString m_deptCode;
    std::function<void()> m_whileWaiting;
    std::function<void(db::Connection&)> m_readyAhead;
    std::shared_ptr<Relay> m_relay;
    std::shared_ptr<Opening> m_opening;
    std::shared_future<void> m_openingDone;
    std::shared_ptr<db::Connection> m_connection;
    QString m_employeeCode;
    QString m_employeeName;
};

// The log-in's password gate for a user ID as typed (trimmed): its tries held and counted under that ID, and
// under this workstation, whoever they were for.
db::wrongtries::Gate logInGate(const QString& user);
// A try of the log-in kept in the log-in log: a wrong one, or a right one after wrong ones.
void keepLogInTry(db::Connection& c, const QString& user, const db::wrongtries::Try& kept);

} // namespace Tavrin_User
