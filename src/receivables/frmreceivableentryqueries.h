/*
 * Gathers the receivable entry window's statements: two plain queries with their sample arguments,
 * and the names of the stored procedures that load the header and pre-filled exams and carry the
 * save. all() and procedures() list them, each with sample arguments, so that every statement can
 * be run by name. The procedures are held only as names; their arguments are given where they are
 * called.
 */
#pragma once

#include "charging/chargeslipqueries.h"
#include "platform/db/query.h"

// The older receivable entry window's statements. Example values come from the demo data set.
namespace receivableentry::queries {

// The departments a line may name (the cardiology unit's own "HS" is never typed).
inline const db::Query kDepartments{
    QStringLiteral("receivable entry: departments of a line"),
    QStringLiteral("SELECT RevenueID FROM BUILD_FILE..tbCoRevenueCode WHERE PAActive = 'Y' AND RevenueID <> 'HS' "),
    {}};
// The senior-citizen mark of a patient.
inline const db::Query kSeniorCitizen{QStringLiteral("receivable entry: senior citizen"),
                                      QStringLiteral("SELECT SeniorCitizen FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"),
                                      {QStringLiteral("100101")}};

// Header and pre-fill procedures: the billed admission, the cardiology unit's communicated exams,
// and the exams paid under a receipt. Their sample arguments are in procedures().
inline const QString kBilledPatients = QStringLiteral("RADIOLOGY..spGlobal_BilledPatients");
inline const QString kCommunicatedExams = QStringLiteral("Cardio..sp_hrtcommsearchexam");
inline const QString kCashExams = QStringLiteral("Cardio..sp_hrtgetcashexam");

// The save.
inline const QString kChargeSlipNumber = QStringLiteral("CLINICAL_AREA..sp_pulmogetrefnum");
// Request and bill procedures, first the section's pair, then the cardiology unit's pair.
inline const QString kAddRequest = QStringLiteral("CLINICAL_AREA..sp_pulmoaddrequest");
inline const QString kAddBill = QStringLiteral("Clinical_Area..sp_pulmoaddbill");
inline const QString kCardioAddRequest = QStringLiteral("Cardio..sp_hrtaddrequest");
inline const QString kCardioAddBill = QStringLiteral("Cardio..sp_addbill");
inline const QString kReceivableOtherInfo = QStringLiteral("Billing..sp_Pars_UpdateReceivableOtherInfo");

// Only the plain statements go here, with the charge slip's shared ones added. The stored
// procedures are listed apart in procedures().
inline db::Queries all() {
    return db::Queries{kDepartments, kSeniorCitizen} + chargeslipqueries::all();
}

// kCashExams appears twice: once with a receipt and a hospital number, and once with the receipt
// alone. Both argument counts are therefore covered.
inline db::Queries procedures() {
    return {{QStringLiteral("receivable entry: a billed admission"), kBilledPatients, {QStringLiteral("240877")}},
            {QStringLiteral("receivable entry: communicated cardiology exams"),
             kCommunicatedExams,
             {QStringLiteral("250101")}},
            {QStringLiteral("receivable entry: exams paid under a receipt"),
             kCashExams,
             {QStringLiteral("OR-778830"), QStringLiteral("100111")}},
            {QStringLiteral("receivable entry: exams paid under a receipt, by its number alone"),
             kCashExams,
             {QStringLiteral("OR-778830")}}};
}

} // namespace receivableentry::queries
