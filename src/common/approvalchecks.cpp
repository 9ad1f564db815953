#include "common/approvalchecks.h"

#include "platform/compat/ciphertext.h"

namespace approval {

namespace {

QString scrambled(const QString& password) {
    const auto& cs = modEncryption::cipherSettings();
    return modEncryption::CipherText(QStringLiteral("E"), cs.key, password.trimmed());
}

std::optional<QString> nameOf(const db::Recordset& rs) {
    if (rs.eof())
        return std::nullopt;
    return rs.text(QStringLiteral("LastName")) + QStringLiteral(", ") + rs.text(QStringLiteral("FirstName")) + u' ' +
           rs.text(QStringLiteral("MiddleName"));
}

// Compares without an early exit, so the time taken says nothing about how much of the password matched.
bool sameText(const QString& a, const QString& b) {
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    unsigned diff = unsigned(x.size() ^ y.size());
    for (qsizetype i = 0; i < x.size(); ++i)
        diff |= unsigned(uchar(x[i]) ^ uchar(y.isEmpty() ? 0 : y[i % y.size()]));
    return diff == 0;
}

} // namespace

std::optional<QString> checkUser(db::Connection& c, const QString& user, const QString& password) {
    return nameOf(c.call(QStringLiteral("Clinical_area..spPulmo_CheckUserAccess"),
                         {user.trimmed(), scrambled(password).trimmed()}));
}

std::optional<QString> checkDepartment(db::Connection& c, const QString& user, const QString& password) {
    return nameOf(c.call(QStringLiteral("Station..sp_Check_User_Department_Access"),
                         {user.trimmed(), scrambled(password).trimmed(), QStringLiteral("29")}));
}

std::optional<QString> checkCancel(db::Connection& c, const QString& department, const QString& user,
                                   const QString& password) {
    const db::Recordset rs = c.call(QStringLiteral("Clinical_Area..spPulmo_CheckIfCancel"),
                                    {department, user.trimmed(), scrambled(password)});
    if (rs.eof())
        return std::nullopt;
    return rs.text(QStringLiteral("VerifyName"));
}

GateAnswer checkGatePassword(db::Connection& c, const QString& typed) {
    const db::Recordset rs =
        c.open(QStringLiteral("SELECT CASE WHEN ClientName IS NOT NULL THEN CONCAT(ClientName, OPDPassword) END "
                              "AS OPDPassword, OPDPassword AS Own "
                              "FROM PATIENT_DATA..tbHospitalInfo"));
    if (rs.eof())
        return GateAnswer::NoHospitalRow;
    // Without an out-patient password of its own the site code alone would open the gate.
    if (rs.text(QStringLiteral("Own")).isEmpty() || rs.text(QStringLiteral("OPDPassword")).isEmpty())
        return GateAnswer::Refused;
    return sameText(typed, rs.text(QStringLiteral("OPDPassword"))) ? GateAnswer::Accepted : GateAnswer::Refused;
}

} // namespace approval
