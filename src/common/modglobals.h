#pragma once

#include "platform/db/connection.h"

#include <QString>

namespace rights {
class Passage;
}

namespace modGlobals {

// Code "8" makes the section's department codes "PA"; any other code changes nothing.
void SetDepartment(const QString& code);

// One row of the hospital-wide user-update log: the user, the department (or area) and the action text in
// capitals directly followed by the record's key, written inside the action's passage
// (common/actionrights.h), on its connection. Throws db::DbError when the statement fails.
void LogUserUpdate(const rights::Passage& passage, const QString& user, const QString& department,
                   const QString& actionWithKey);

} // namespace modGlobals

// The charging look-ups that every charge window shares. Each answers one question from one statement on
// the current user's connection (so inside a save's transaction when one is open), reads the first row
// only and keeps nothing between calls; a missing row gives the default answer named. Texts compare
// exactly ("y" is not "Y"). Each throws db::DbError when its statement fails.
namespace modGlobals {

// True when the admission's type is "9" (a special admission, priced at rate F).
bool IsSpecialPatient(const QString& IdNum);
// The rate-class letter: "A" when the nursing station has no answer or for an out-patient ("O") who is
// not special, "F" for a special admission, otherwise the room's classification.
QString GetPatientRateClass(const QString& IdNum, const QString& PatientType, const QString& RoomID);
// The room's classification code, "" when none.
QString GetRoomClassification(const QString& RoomID);
// True when the visit's plan is "C" or "I".
bool IsChargePlanOutPatient(const QString& IdNum);
// OnHandQty: the stock of the item at the location, 0 when there is no stock row.
void GetOnHand(const QString& ItemID, const QString& LocationID);
// True for a patient charged to an HMO plan.
bool IsHMO(const QString& IdNum);
// Re-reads the HMO socialized-pricing setting; an empty settings table leaves it as it was.
void RefreshHMOSocializedPricing();
// MarkupAccountNum and CompanyMarkup: the account of the patient's open admission (else open visit) and
// its company's in-patient (out-patient) markup percent; "" and 0 when neither is open.
void GetCompanyMarkup(const QString& IdNum);
// The formulary checks of a medicine line.
bool IsHemodialysisClassified(const QString& DrugCode);
bool IsValidPHICPatient(const QString& IdNum);
bool IsPNFItem(const QString& DrugCode);
// The same question under the name some windows ask it by.
inline bool IsPNFPatient(const QString& DrugCode) {
    return IsPNFItem(DrugCode);
}
// The inventory's socialized-pricing switch (key '89'); False without the key.
bool GetSocializedPricingSwitch();

} // namespace modGlobals
