#pragma once

#include "platform/db/query.h"

// The user-rights window's statements. Example values come from the demo data set.
namespace userrights::queries {

inline const QString kSearchUsers = QStringLiteral("CLINICAL_AREA..spPulmo_SearchPulmoUsers");
inline const QString kSaveRights = QStringLiteral("CLINICAL_AREA..spPulmo_SaveUserRights");

inline const db::Query Catalogue{
    QStringLiteral("user rights: the active rights"),
    QStringLiteral("Select ItemID, Description From  CLINICAL_AREA..tbPulmoUserSettings Where Status = 'A' "
                   "ORDER BY LENGTH(ItemID), ItemID"),
    {}};

inline const db::Query UserRights{
    QStringLiteral("user rights: a user's rights string"),
    QStringLiteral("SELECT EmployeeRights FROM CLINICAL_AREA..tbPulmoUserRights WHERE EmployeeID = ?"),
    {QStringLiteral("1002")}};

// The rights table, held while a user's rights are read again and saved.
inline const QString RightsTable = QStringLiteral("CLINICAL_AREA..tbPulmoUserRights");

inline db::Queries all() {
    return {Catalogue, UserRights};
}

inline db::Queries procedures() {
    return {{QStringLiteral("section users by code"), kSearchUsers, {QStringLiteral("PA"), QStringLiteral("100")}},
            {QStringLiteral("section users by name"), kSearchUsers, {QStringLiteral("PA"), QStringLiteral("REYES")}},
            {QStringLiteral("every section user"), kSearchUsers, {QStringLiteral("PA"), QStringLiteral("")}},
            // A user without a rights row: the plan test runs each statement of the save alone, so the
            // insert must not meet the row that the save's own delete would have removed.
            {QStringLiteral("rights saved"), kSaveRights,
             {QStringLiteral("1999"), QStringLiteral("|1|3|6"), QStringLiteral("1001")}}};
}

} // namespace userrights::queries
