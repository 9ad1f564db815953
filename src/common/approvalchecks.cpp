#include "common/approvalchecks.h"

#include "common/actionrights.h"
#include "common/approvalqueries.h"
#include "common/sessiontrail.h"
#include "platform/compat/vbdates.h"
#include "platform/forms/clock.h"

#include <QElapsedTimer>
#include <QSysInfo>
#include <algorithm>

namespace approval {

namespace {

std::optional<QString> nameOf(const db::Recordset& rs) {
    if (rs.eof())
        return std::nullopt;
    return fullName(rs.text(QStringLiteral("LastName")), rs.text(QStringLiteral("FirstName")),
                    rs.text(QStringLiteral("MiddleName")));
}

} // namespace

std::optional<QString> checkUser(db::Connection& c, const QString& user, const QString& password) {
    return nameOf(c.call(queries::CheckUserAccess, {user.trimmed(), scrambled(password).trimmed()}));
}

std::optional<QString> checkDepartment(db::Connection& c, const QString& user, const QString& password) {
    return nameOf(c.call(queries::CheckDepartmentAccess,
                         {user.trimmed(), scrambled(password).trimmed(), queries::ClearanceDepartment}));
}

std::optional<QString> checkCancel(db::Connection& c, const QString& department, const QString& user,
                                   const QString& password) {
    const db::Recordset rs = c.call(queries::CheckIfCancel, {department, user.trimmed(), scrambled(password)});
    if (rs.eof())
        return std::nullopt;
    return rs.text(QStringLiteral("VerifyName"));
}

Refusal whyRefused(db::Connection& c, const QString& user, const QString& password) {
    const db::Recordset rs = c.call(queries::CheckUserPassword, {user.trimmed(), scrambled(password)});
    return rs.eof() ? Refusal::WrongPassword : Refusal::OutsideDepartment;
}

namespace {

// This workstation's last wrong try of the gate, on its own steady clock: the trail keeps whole seconds, so a
// wait counted from it alone could fall short by most of one.
struct OwnWrongTry {
    QString user;
    QElapsedTimer since;
};
OwnWrongTry& ownWrongTry() {
    static OwnWrongTry last;
    return last;
}

} // namespace

GateTry tryGatePassword(db::Connection& c, const QString& user, const QString& typed, int waitServedFor) {
    const QString section = QStringLiteral("PA");
    rights::Passage passage = rights::Gate(rights::Action::RightsGateTry, user).enter(c);
    c.open(queries::GateUserHeld.sql, {user});
    const QDateTime now = Clock::now();
    const db::Recordset tries =
        c.open(queries::GateWrongTries.sql,
               {compat::toIso(now.addSecs(-kGateTriesCountSecs)), section, user, kWrongGateTry + u'%'});
    const int wrong = tries.value(QStringLiteral("Tries")).toInt();
    if (const qint64 wait = gateWaitMs(wrong); wait > 0 && wrong != waitServedFor) {
        const auto last = compat::parseDateTime(tries.text(QStringLiteral("LastTry")));
        qint64 left = last ? wait - last->msecsTo(now) : wait;
        const OwnWrongTry& own = ownWrongTry();
        if (own.user == user && own.since.isValid())
            left = std::max(left, wait - own.since.elapsed());
        if (left > 0)
            return {GateAnswer::Refused, left, wrong};
    }
    const GateAnswer answer = checkGatePassword(c, typed);
    if (answer == GateAnswer::Refused) {
        AuditTrail().SaveAuditTrail_UserLogFile(passage, section, user,
                                                wrongGateTryText(QSysInfo::machineHostName()));
        passage.commit();
        ownWrongTry().user = user;
        ownWrongTry().since.start();
    }
    return {answer, 0, wrong};
}

GateAnswer checkGatePassword(db::Connection& c, const QString& typed) {
    const db::Recordset rs = c.open(queries::GatePassword.sql);
    if (rs.eof())
        return gateAnswer(nullptr, typed);
    const HospitalRow row{rs.text(QStringLiteral("ClientName")), rs.text(QStringLiteral("OPDPassword"))};
    return gateAnswer(&row, typed);
}

} // namespace approval
