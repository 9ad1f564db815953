/*
 * Holds the approval prompts' rules without widgets: joining a name, scrambling a password, the
 * rights gate's comparison, and a byte comparison without an early exit.
 */
#include "common/approvalrules.h"

#include "platform/compat/ciphertext.h"

#include <QByteArray>
#include <algorithm>

namespace approval {

QString fullName(const QString& last, const QString& first, const QString& middle) {
    return last + QStringLiteral(", ") + first + u' ' + middle;
}

QString scrambled(const QString& password) {
    const auto& cs = modEncryption::cipherSettings();
    return modEncryption::CipherText(QStringLiteral("E"), cs.key, password);
}

GateAnswer gateAnswer(const HospitalRow* row, const QString& typed) {
    if (!row)
        return GateAnswer::NoHospitalRow;
    if (row->opdPassword.isEmpty())
        return GateAnswer::Refused;
    // The typed text must equal the site code and the password joined with nothing between them.
    return sameText(typed, row->clientName + row->opdPassword) ? GateAnswer::Accepted : GateAnswer::Refused;
}

bool sameText(const QString& a, const QString& b) {
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    // Differing lengths set diff at once, but the loop still runs over every byte of a and takes
    // b's bytes cyclically, so b's content never shortens the loop. Two empty strings compare
    // equal.
    unsigned diff = unsigned(x.size() ^ y.size());
    for (qsizetype i = 0; i < x.size(); ++i)
        diff |= unsigned(uchar(x[i]) ^ uchar(y.isEmpty() ? 0 : y[i % y.size()]));
    return diff == 0;
}

} // namespace approval
