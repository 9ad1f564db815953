/*
 * Holds the two fixed tables of the status lists and small rules that turn a request's status or
 * values into texts. pharmacy() and centralSupply() return function-local statics, built once. The
 * other functions keep no state. Status codes are compared exactly, with no trimming or case
 * folding.
 */
#include "supplies/supplystatusrules.h"

namespace supplystatus {

// The caller may keep the reference. The table lives until the program ends.
const Twin& pharmacy() {
    static const Twin twin{QStringLiteral("Pharmacy Requests"), QStringLiteral("Pharmacy Request Status"),
                           QStringLiteral("CLINICAL_AREA..spPulmo_PHStatus"),
                           QStringLiteral("PharmacyRequestByPatient.RPT"), QStringLiteral("Pharmacy Request"),
                           QStringLiteral("Pharmacy")};
    return twin;
}

const Twin& centralSupply() {
    static const Twin twin{QStringLiteral("CSR Requests"), QStringLiteral("CSR Request Status"),
                           QStringLiteral("CLINICAL_AREA..spPulmo_CSStatus"), QStringLiteral("CSRRequestByPatient.RPT"),
                           QStringLiteral("CSR Request"), QStringLiteral("CSR")};
    return twin;
}

QString lookBeforeSendingAgain(const Twin& twin) {
    return QStringLiteral("The lines are still in the window. Before sending them again, look for this patient's "
                          "request in %1: send the lines again only if it is not there.")
        .arg(twin.caption);
}

// "R" and "C" both show the revoke image, and "1" and "X" the paid image.
QString iconOf(const QString& status) {
    if (status == u"R" || status == u"C")
        return QStringLiteral("revoke");
    if (status == u"1" || status == u"X")
        return QStringLiteral("paid");
    return QStringLiteral("pending");
}

// Only "R" counts as already revoked. Every status other than "R", "1" and "X", including "C",
// gives an empty text and so may be revoked.
QString revokeRefusal(const QString& status) {
    if (status == u"R")
        return QStringLiteral("Request was already revoked.");
    if (status == u"1" || status == u"X")
        return QStringLiteral("Cannot revoked processed or paid requests.");
    return QString();
}

// A null value or an empty text lists as "1". Any other text, "0" included, is shown as it stands.
QString quantityShown(const QVariant& quantity) {
    const QString text = quantity.isNull() ? QString() : quantity.toString();
    return text.isEmpty() ? QStringLiteral("1") : text;
}

QString printAction(const QString& idNum) {
    return QStringLiteral("PRINT PHARMACY REQUEST ") + idNum.trimmed();
}

// Both the admission number and the request number are trimmed before they are placed in the text.
QString revokeAuditText(const Twin& twin, const QString& idNum, const QString& requestNum) {
    return QStringLiteral("Revoke %1 Request : %2( %3 ) ").arg(twin.requestWord, idNum.trimmed(), requestNum.trimmed());
}

QString revokeAction(const QString& requestNum) {
    return QStringLiteral("REVOKE PHARMACY REQUEST ") + requestNum.trimmed();
}

} // namespace supplystatus
