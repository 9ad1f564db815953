/*
 * Runs the credential checks of the approval prompts and the rights gate. Each check procedure
 * gets the trimmed user code and the scrambled password, and answers with a row when it accepts.
 * tryAtDoor and tryGatePassword put a check under the shared wrong-try rule, which may report a
 * wait instead of comparing. The gate's try runs inside its action's passage, so the right is
 * asked again before the password is compared.
 */
#include "common/approvalchecks.h"

#include "common/actionrights.h"
#include "common/approvalqueries.h"
#include "platform/db/wrongtries.h"
#include "suite/currentuser.h"
#include "suite/trykept.h"

namespace approval {

namespace {

// An empty recordset is a refusal; otherwise the first row's three name columns are joined as
// "Last, First Middle".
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
    // Here the scramble goes untrimmed, after the department, and the name is taken from the
    // procedure's VerifyName column.
    const db::Recordset rs = c.call(queries::CheckIfCancel, {department, user.trimmed(), scrambled(password)});
    if (rs.eof())
        return std::nullopt;
    return rs.text(QStringLiteral("VerifyName"));
}

DoorTry tryAtDoor(db::Connection& c, const QString& door, const QString& user,
                  const std::function<std::optional<QString>()>& check) {
    using db::wrongtries::Compared;
    const QString id = user.trimmed();
    std::optional<QString> name;
    // The check runs only when the wrong-try rule lets it, and name is set only inside that
    // callback, so name stays empty when nothing was compared.
    const db::wrongtries::Try tried = Tavrin_User::tryPasswordAtDoor(c, id, door, [&] {
        name = check();
        return name ? Compared::Accepted : Compared::Wrong;
    });
    if (tried.waitMs > 0)
        return {std::nullopt, tried.waitMs};
    return {name, 0};
}

GateTry tryGatePassword(db::Connection& c, const QString& user, const QString& typed) {
    using db::wrongtries::Compared;
    // Entering asks the right inside a new transaction and throws Refused when it is gone, before
    // any password is compared.
    rights::Passage passage = rights::Gate(rights::Action::RightsGateTry, user).enter(c);
    GateAnswer answer = GateAnswer::NoHospitalRow;
    const db::wrongtries::Try tried = Tavrin_User::tryPasswordAtDoor(c, user.trimmed(), kGateDoor, [&] {
        answer = checkGatePassword(c, typed);
        // A missing hospital row maps to Neither, so the try counts as neither an acceptance nor a
        // wrong try.
        return answer == GateAnswer::Accepted  ? Compared::Accepted
               : answer == GateAnswer::Refused ? Compared::Wrong
                                               : Compared::Neither;
    });
    // A wait returns without commit, so the passage's transaction is undone; the answer reads as
    // Refused although nothing was compared.
    if (tried.waitMs > 0)
        return {GateAnswer::Refused, tried.waitMs, tried.wrongBefore};
    passage.commit();
    return {answer, 0, tried.wrongBefore};
}

GateAnswer checkGatePassword(db::Connection& c, const QString& typed) {
    const db::Recordset rs = c.open(queries::GatePassword.sql);
    if (rs.eof())
        return gateAnswer(nullptr, typed);
    const HospitalRow row{rs.text(QStringLiteral("ClientName")), rs.text(QStringLiteral("OPDPassword"))};
    return gateAnswer(&row, typed);
}

} // namespace approval
