#include "common/approvalchecks.h"

#include "common/approvalqueries.h"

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

GateAnswer checkGatePassword(db::Connection& c, const QString& typed) {
    const db::Recordset rs = c.open(queries::GatePassword.sql);
    if (rs.eof())
        return gateAnswer(nullptr, typed);
    const HospitalRow row{rs.text(QStringLiteral("ClientName")), rs.text(QStringLiteral("OPDPassword"))};
    return gateAnswer(&row, typed);
}

} // namespace approval
