/*
 * Turns the notice procedure's rows and the clearing's context into the texts and flags the
 * discharge windows show and log. The user-update and audit texts feed clearForDischarge's log
 * rows.
 */
#include "chargeslips/dischargerules.h"

#include "results/resultparts.h"

namespace discharge {

namespace {

// A date of the notice in the general date form; empty when it has none.
QString dateText(const db::Recordset& rs, const QString& column) {
    return rs.isNull(column) ? QString() : results::shownDate(rs.value(column));
}

} // namespace

NoticeRow noticeRow(const db::Recordset& notices) {
    // The text order must match noticeColumns. A notice counts as cleared whenever ClearDate is
    // non-null, whatever its value.
    return {{notices.text(QStringLiteral("PatientName")), notices.text(QStringLiteral("RoomID")),
             notices.text(QStringLiteral("IDNum")), notices.text(QStringLiteral("DischargeNurse")),
             dateText(notices, QStringLiteral("NoticeDate"))},
            !notices.isNull(QStringLiteral("ClearDate"))};
}

QStringList noticeColumns() {
    return {QStringLiteral("Patient"), QStringLiteral("Room"), QStringLiteral("Adm. #"),
            QStringLiteral("Discharge Nurse"), QStringLiteral("Notice Time")};
}

QString pendingRequestsText() {
    return QStringLiteral("The patient still have pending requests. Please process the requests before clearing "
                          "the patient for discharge.");
}

bool clearanceMayOpen(const QString& site, const QString& acceptedUser) {
    // The site is trimmed and upper-cased first, so " pxn " with an empty user stays closed, while
    // any other site opens even with no user.
    return site.trimmed().toUpper() != u"PXN" || !acceptedUser.trimmed().isEmpty();
}

QString clearedByText(const db::Recordset& notice, const QString& employeeCode, const QString& employeeName) {
    // A null UserID means not cleared yet, so code "1001" and name "NAME" show as "(1001) NAME".
    if (notice.isNull(QStringLiteral("UserID")))
        return u'(' + employeeCode + QStringLiteral(") ") + employeeName;
    return notice.text(QStringLiteral("UserID"));
}

QString userUpdateText(const QString& idNum) {
    // Admission 250111 gives "DISCHARGE NOTICE(CLEAR PATIENT) 250111".
    return QStringLiteral("DISCHARGE NOTICE(CLEAR PATIENT) ") + idNum;
}

QString auditText(const QString& lastName, const QString& firstName) {
    return QStringLiteral("Clear Patient for Discharge : ") + lastName + QStringLiteral(", ") + firstName;
}

QString clearedMeanwhileText() {
    return QStringLiteral("This patient was cleared for discharge at another workstation while this window was "
                          "open. Nothing was changed.");
}

} // namespace discharge
