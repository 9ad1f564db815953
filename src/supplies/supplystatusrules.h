#pragma once

#include <QString>
#include <QVariant>

// The rules of the pharmacy and central-supply status lists, without their window.
namespace supplystatus {

// What a twin list shows and prints: the pharmacy list and the central-supply list differ only here.
struct Twin {
    QString caption;       // the window's caption
    QString title;         // the title label
    QString procedure;     // the list procedure
    QString reportFile;    // the patient's requests, under Reports/
    QString viewerCaption; // the report viewer's caption
    QString requestWord;   // the requests' word in the revocation's audit row: "Pharmacy", "CSR"
};
const Twin& pharmacy();
const Twin& centralSupply();

// What a request window says after a send whose outcome cannot be told yet: the lines it keeps, and the
// list of the patient's requests to look in before sending them again.
QString lookBeforeSendingAgain(const Twin& twin);

// The small image of a line by its status, compared exactly: "R" and "C" revoked, "1" and "X" paid (or
// processed), anything else pending.
QString iconOf(const QString& status);

// Why a line of this status may not be revoked; empty when it may.
QString revokeRefusal(const QString& status);

// The quantity as listed: 1 when the line holds none.
QString quantityShown(const QVariant& quantity);

// The user-update action of a print by patient (both twins log the pharmacy text).
QString printAction(const QString& idNum);

// The audit row of a revocation ("Revoke Pharmacy Request : 250101( 88101 ) "), and its user-update
// action (both twins log the pharmacy text, as the print does).
QString revokeAuditText(const Twin& twin, const QString& idNum, const QString& requestNum);
QString revokeAction(const QString& requestNum);

} // namespace supplystatus
