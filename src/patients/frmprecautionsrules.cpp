/*
 * Chooses between the out-patient and in-patient statements by the visit number, and builds the
 * precautions window's message texts.
 */
#include "patients/frmprecautionsrules.h"

#include "patients/frmprecautionsqueries.h"

namespace precautions {

namespace {
bool outPatientVisit(const QString& idNum) {
    // Only an upper-case B as the last character counts: "310202B" is out-patient, while
    // "310202b", "250101" and an empty number are in-patient.
    return idNum.endsWith(u'B');
}
} // namespace

const db::Query& readStatement(const QString& idNum) {
    return outPatientVisit(idNum) ? queries::readOutPatient : queries::readInPatient;
}

const db::Query& writeStatement(const QString& idNum) {
    return outPatientVisit(idNum) ? queries::writeOutPatient : queries::writeInPatient;
}

const db::Query& holdStatement(const QString& idNum) {
    return outPatientVisit(idNum) ? queries::holdOutPatient : queries::holdInPatient;
}

QString changedElsewhereText() {
    return QStringLiteral("Another workstation changed these precautions after this window read them. Nothing was "
                          "saved, and what you typed is still on the screen: close the window and open it again to "
                          "see them as they are stored now.");
}

QString trailText(const QString& text, const QString& idNum, const QString& validatedUser) {
    // Example: "CONTACT PRECAUTIONS", "310202B" and "1001" give "UPDATE PRECAUTIONS: CONTACT
    // PRECAUTIONS for ID Number 310202B by 1001;", with the text neither trimmed nor shortened.
    return QStringLiteral("UPDATE PRECAUTIONS: ") + text + QStringLiteral(" for ID Number ") + idNum +
           QStringLiteral(" by ") + validatedUser + u';';
}

QString failureText(const QString& description) {
    // The description is followed by a blank line, written as two CR LF pairs, before the support
    // line.
    return description + QStringLiteral("\r\n\r\nPlease notify the IT department.");
}

} // namespace precautions
