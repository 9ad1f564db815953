#pragma once

#include "platform/db/query.h"

// The charge-slip and pricing routines of modStoredProcs (the print work table, the second charge-slip
// counter, the look-ups of the older entry windows) and the exam master record class.
namespace storedprocsqueries {

inline const QString kCurrentCharges = QStringLiteral("Reports..sp_Check_CurrentCharges");
inline const QString kLoadExamEntry = QStringLiteral("CLINICAL_AREA..spPulmo_LoadExamEntry");

inline const db::Query clearWorkTable{QStringLiteral("charge slips: empty the print work table"),
                                      QStringLiteral("DELETE FROM CLINICAL_AREA..tbPulmoChargeSlip"),
                                      {}};

// Advancing first holds the counter's row for the transaction, so the number read after it is this
// workstation's own.
inline const db::Query advanceSlipCounter{
    QStringLiteral("charge slips: advance the second counter"),
    QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoSlip SET ChargeSlip = ChargeSlip + 1"),
    {}};

inline const db::Query slipCounter{QStringLiteral("charge slips: the second counter"),
                                   QStringLiteral("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoSlip ORDER BY ID"),
                                   {}};

inline const db::Query otherRevenueFixRate{
    QStringLiteral("older entry: other revenue's rate lock"),
    QStringLiteral("SELECT FixRate FROM Build_File..tbcoOtherRevenue WHERE OtherRevenueID = ?"),
    {QStringLiteral("OX003")}};

inline const db::Query roomClass{
    QStringLiteral("older entry: room class"),
    QStringLiteral("SELECT RoomID, RoomClassID FROM Build_file..tbCoroom WHERE RoomID = ?"),
    {QStringLiteral("305")}};

inline const db::Query laserExam{
    QStringLiteral("older entry: laser exam fees"),
    QStringLiteral("SELECT ProfFeeA, ProfFeeB, ProfFeeC, ProfFeeD, ProfFeeE FROM BUILD_FILE..tbCoLaserExam "
                   "WHERE OLExamID = ?"),
    {QStringLiteral("LR001")}};

inline db::Queries all() {
    return {clearWorkTable, advanceSlipCounter, slipCounter, otherRevenueFixRate, roomClass, laserExam};
}

} // namespace storedprocsqueries
