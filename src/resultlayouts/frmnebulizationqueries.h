#pragma once

#include "platform/db/query.h"

// The nebulization sheet's statements and procedures: the patient's names, the entries of an admission or
// visit, the next entry number, the shift therapists, and the saves of an entry and of the therapists.
// Example values come from the demo data set.
namespace nebulization::queries {

inline const QString RegisteredOutPatients = QStringLiteral("Clinical_area..sp_Search_SubRegisteredOPD");
// IdNum, order date, date given, time given, medicine, user, counter, remarks.
inline const QString SaveEntry = QStringLiteral("Clinical_Area..spPulmo_GetNebulization");
// IdNum and the "7-3", "3-11" and "11-7" therapists.
inline const QString SaveTherapists = QStringLiteral("Clinical_Area..spPulmo_SavePulmoTherapist");

inline const db::Query PatientNames{QStringLiteral("nebulization: the patient's names"),
                                    QStringLiteral("Select HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, "
                                                   "CivilStatus, HouseStreet, Barangay, ZipCode, Town, Province, "
                                                   "BloodType, SeniorCitizen, ContactNo, RegDate from "
                                                   "Patient_Data..tbMaster where hospnum = ?"),
                                    {QStringLiteral("100101")}};

// Read by position: IdNum, dateorder, (unused), date given, time given, medicine, remarks, (unused),
// Counter.
inline const db::Query Entries{
    QStringLiteral("nebulization: the sheet"),
    QStringLiteral("Select IdNum, dateorder, DoctorsOrder, DateGiven, TimeGiven, Medicine, Remarks, HospNum, "
                   "Counter, EnteredBy, EntryDate, UpdatedBy from Clinical_Area..tbPulmoNebulization Where IdNum = ? "
                   "order by dateorder"),
    {QStringLiteral("250101")}};

// The sheet's table, held while a new entry's number is drawn.
inline const QString SheetTable = QStringLiteral("Clinical_Area..tbPulmoNebulization");

// The next entry number is drawn inside the save's transaction, with the table held.
inline const db::Query HighestCounter{
    QStringLiteral("nebulization: the highest entry number"),
    QStringLiteral("Select max(Counter) as Counter from Clinical_Area..tbPulmoNebulization Where IdNum = ?"),
    {QStringLiteral("250101")}};

// An edited entry's row, held to the end of the save's transaction before it is compared with the row the
// sheet read (its columns in the sheet's order).
inline const db::Query EntryHeld{
    QStringLiteral("nebulization: an edited entry held"),
    QStringLiteral("Select IdNum, dateorder, DoctorsOrder, DateGiven, TimeGiven, Medicine, Remarks, HospNum, "
                   "Counter, EnteredBy, EntryDate, UpdatedBy from Clinical_Area..tbPulmoNebulization Where IdNum = ? "
                   "and Counter = ? FOR UPDATE"),
    {QStringLiteral("250101"), 1}};

// The therapists' table, held while a sheet's changed therapists are written over those stored.
inline const QString TherapistTable = QStringLiteral("Clinical_Area..tbPulmoTherapist");

// Named without a database: the shared connection's default database is CLINICAL_AREA.
inline const db::Query Therapists{QStringLiteral("nebulization: the shift therapists"),
                                  QStringLiteral("SELECT Idnum, PulmoTherapist1, PulmoTherapist2, PulmoTherapist3 "
                                                 "FROM tbPulmoTherapist WHERE Idnum = ?"),
                                  {QStringLiteral("250101")}};

inline db::Queries all() {
    return {PatientNames, Entries, EntryHeld, HighestCounter, Therapists};
}

inline db::Queries procedures() {
    return {
        {QStringLiteral("nebulization: registered out-patients"), RegisteredOutPatients, {QStringLiteral("SORIANO")}},
        {QStringLiteral("nebulization: an entry"),
         SaveEntry,
         {"250101", "03/16/2026 08:00:00 AM", "03/16/2026", "08:15:00 AM", "VENTOLIN 1 NEB", "1001", 1, ""}},
        {QStringLiteral("nebulization: the therapists"), SaveTherapists, {"250101", "A", "B", "C"}},
    };
}

} // namespace nebulization::queries
