#include "patients/frmprecautionsrules.h"

#include "patients/frmprecautionsqueries.h"

namespace precautions {

namespace {
bool outPatientVisit(const QString& idNum) {
    return idNum.endsWith(u'B');
}
} // namespace

const db::Query& readStatement(const QString& idNum) {
    return outPatientVisit(idNum) ? queries::readOutPatient : queries::readInPatient;
}

const db::Query& writeStatement(const QString& idNum) {
    return outPatientVisit(idNum) ? queries::writeOutPatient : queries::writeInPatient;
}

QString trailText(const QString& text, const QString& idNum, const QString& validatedUser) {
    return QStringLiteral("UPDATE PRECAUTIONS: ") + text + QStringLiteral(" for ID Number ") + idNum +
           QStringLiteral(" by ") + validatedUser + u';';
}

QString failureText(const QString& description) {
    return description + QStringLiteral("\r\n\r\nPlease notify the IT department.");
}

} // namespace precautions
