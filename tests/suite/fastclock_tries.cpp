// Tries a user's password at the log-in as the program does (Tavrin_User::clsCurrentUser::login, with its
// waits drawn), three wrong ones and then the right one, on the hospital PULMO_DATABASE names, and reads
// back the rows the log-in log kept of them: each try is stamped by the database's clock when its password
// was compared, so the gap between two stamps is what the database's clock says was waited. Run under a
// fast workstation clock (scripts/fastclock.sh runs it under faketime), it shows that the waits due by the
// database's clock hold whatever the workstation's timer counts. Prints each try and exits 1 when a gap is
// shorter than the wait due.
//
//   pulmo_fastclock_tries <user> <wrong password> <right password>

#include "platform/db/connection.h"
#include "platform/db/wrongtries.h"
#include "suite/currentuser.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: pulmo_fastclock_tries <user> <wrong password> <right password>\n");
        return 2;
    }
    const QString user = args[0];
    Tavrin_User::clsCurrentUser ws;
    ws.setPasswordDeptcode(QStringLiteral("PA"));
    QElapsedTimer all;
    all.start();
    const QStringList passwords{args[1], args[1], args[1], args[2]};
    for (int i = 0; i < passwords.size(); ++i) {
        QElapsedTimer took;
        took.start();
        QString error;
        const bool in = ws.login(user, passwords[i], &error);
        std::printf("try %d (%s password): %s; the workstation's timer counted %lld ms\n", i + 1,
                    i + 1 < passwords.size() ? "wrong" : "right", in ? "accepted" : qPrintable(error),
                    static_cast<long long>(took.elapsed()));
        if (in != (i + 1 == passwords.size()))
            return 1;
    }
    const auto c = ws.sqlconnection();
    QList<QDateTime> stamps;
    for (db::Recordset rs = c->open(QStringLiteral("SELECT LogInDate FROM Clinical_Area..tbKLV_UserLogin WHERE "
                                                   "EmployeeID = ? AND Activity IN (?, ?) ORDER BY logsequence"),
                                    {user, QStringLiteral("Wrong Password:"), QStringLiteral("Right Password:")});
         !rs.eof(); rs.moveNext())
        stamps << QDateTime::fromString(rs.text(0), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (stamps.size() != passwords.size()) {
        std::printf("the log-in log kept %lld tries of %lld\n", static_cast<long long>(stamps.size()),
                    static_cast<long long>(passwords.size()));
        return 1;
    }
    bool held = true;
    qint64 dueAll = 0;
    for (int i = 1; i < stamps.size(); ++i) {
        const qint64 gap = stamps[i - 1].msecsTo(stamps[i]);
        const qint64 due = db::wrongtries::waitMs(i);
        dueAll += due;
        std::printf("try %d compared %lld ms after try %d by the database's clock, %lld due: %s\n", i + 1,
                    static_cast<long long>(gap), i, static_cast<long long>(due), gap >= due ? "held" : "SHORT");
        held = held && gap >= due;
    }
    std::printf("in all the workstation's timer counted %lld ms where the database's clock says %lld were due\n",
                static_cast<long long>(all.elapsed()), static_cast<long long>(dueAll));
    return held ? 0 : 1;
}
