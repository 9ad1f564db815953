#pragma once

#include "platform/db/connection.h"

#include <QString>

// The long names a hospital's master tables hold, written by SQL as other systems of the hospital write
// them: a patient's, a walk-in's, a doctor's and a user's family, given and middle names, a company and an
// exam as long as the hospital spells them out. Each name keeps its first letters (a search by them finds
// it still) and gains the rest after them. The name columns take text of any length; these are as long as
// the hospital's longest, and the longest of them (the patient's full name) is longer than a 1366-pixel
// screen lets a box show whole.
namespace longnames {

inline const QString kFamily = QStringLiteral("-VILLAVICENCIO Y MONTEMAYOR DE LOS SANTOS");
inline const QString kGiven = QStringLiteral(" FERDINAND MARIA CONCEPCION BARTOLOME");
inline const QString kMiddle = QStringLiteral(" MAGBANUA-CONCEPCION Y BUENAVENTURA");
inline const QString kCompany = QStringLiteral(" MULTI-PURPOSE COOPERATIVE OF THE PROVINCE OF NUEVA VIZCAYA INC.");
inline const QString kExam = QStringLiteral(" WITH CO-OXIMETRY (STAT), BEDSIDE, INCLUDING SAMPLING SUPPLIES");

inline void write(db::Connection& db) {
    for (const char* table : {"PATIENT_DATA..tbMaster", "PATIENT_DATA..tbCashPatient", "BUILD_FILE..tbCoDoctor",
                              "PASSWORD..tbPasswordMaster"})
        db.execute(QStringLiteral("UPDATE %1 SET LastName = LastName || ?, FirstName = FirstName || ?, "
                                  "MiddleName = MiddleName || ?")
                       .arg(QString::fromLatin1(table)),
                   {kFamily, kGiven, kMiddle});
    db.execute(QStringLiteral("UPDATE BUILD_FILE..tbCoCompany SET Company = Company || ?"), {kCompany});
    db.execute(QStringLiteral("UPDATE BUILD_FILE..tbCoKLVExam SET KlvExam = KlvExam || ?"), {kExam});
}

} // namespace longnames
