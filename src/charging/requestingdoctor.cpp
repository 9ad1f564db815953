/*
 * Checks a requesting doctor's code against the doctors' master before a save.
 * unknownDoctorProblem trims the code, passes an empty code or "0", and queries the master only
 * for plain codes; requireKnownDoctor throws its message as UnknownDoctor.
 */
#include "charging/requestingdoctor.h"

#include "charging/chargesavequeries.h"

#include <QRegularExpression>

namespace charging {

bool isPlainCode(const QString& code) {
    static const QRegularExpression plainCode(QStringLiteral("^[!-~]{1,20}$"));
    return plainCode.match(code).hasMatch();
}

std::optional<QString> unknownDoctorProblem(db::Connection& c, const QString& txtDoctorID) {
    const QString code = txtDoctorID.trimmed();
    if (code.isEmpty() || code == u"0")
        return std::nullopt;
    // A code outside the plain pattern skips the query and falls through to the refusal, since no
    // master key can hold it.
    if (isPlainCode(code)) {
        QStringList codes{code};
        const QString sql = savequeries::withCodeList(savequeries::DoctorsInMaster.sql, codes);
        // Any row back means the master holds the code.
        if (!c.open(sql, QVariantList(codes.begin(), codes.end())).eof())
            return std::nullopt;
    }
    return QStringLiteral("No doctor in the list answers to \"%1\". Choose the requesting doctor with the \"...\" "
                          "button; nothing was saved.")
        .arg(code);
}

void requireKnownDoctor(db::Connection& c, const QString& txtDoctorID) {
    if (const auto problem = unknownDoctorProblem(c, txtDoctorID))
        throw UnknownDoctor(*problem);
}

} // namespace charging
