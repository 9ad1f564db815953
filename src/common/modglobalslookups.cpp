/*
 * Answers the charge windows' look-ups with one statement each on the user's connection, reading
 * at most the first row. Most return their answer. GetOnHand, GetCompanyMarkup and
 * RefreshHMOSocializedPricing write theirs into the session or settings. GetOnHand and
 * GetCompanyMarkup reset their values first, so that a missing row leaves the default. Stored
 * values that may arrive as numbers or as number-like texts pass through numberOf before they are
 * compared.
 */
#include "common/connections.h"
#include "common/modglobals.h"
#include "common/modglobalsqueries.h"
#include "common/sessionstate.h"
#include "platform/compat/vbnumbers.h"
#include "platform/db/dberror.h"

namespace modGlobals {

namespace {

namespace q = modglobalsqueries;

// An existence check: any row at all means true, whatever it holds.
bool anyRow(const QString& procedure, const QString& value) {
    return !common::userConnection().call(procedure, {value}).eof();
}

// A value the old runtime compared with a number: a number, or a text that reads as one.
std::optional<double> numberOf(const QVariant& v) {
    if (v.isNull())
        return std::nullopt;
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double)
        return v.toDouble();
    return compat::toDouble(v.toString());
}

} // namespace

bool IsSpecialPatient(const QString& IdNum) {
    const db::Recordset rs = common::userConnection().open(q::admissionExtension.sql, {IdNum});
    return !rs.eof() && rs.text(QStringLiteral("AdmissionType")) == u"9";
}

QString GetPatientRateClass(const QString& IdNum, const QString& PatientType, const QString& RoomID) {
    // Both arguments are trimmed for the call. For isSpecial, 0 gives "A" for an out-patient and
    // the room's class otherwise; 1 or 9 gives "F". A null or a value that is no number falls to
    // the room's class.
    const db::Recordset rs = common::userConnection().call(q::kPatientType, {IdNum.trimmed(), PatientType.trimmed()});
    if (rs.eof())
        return QStringLiteral("A");
    const QVariant special = rs.value(QStringLiteral("isSpecial"));
    const auto number = numberOf(special);
    if (number && *number == 0)
        return PatientType == u"O" ? QStringLiteral("A") : GetRoomClassification(RoomID);
    if ((number && *number == 1) || (number && *number == 9))
        return QStringLiteral("F");
    return GetRoomClassification(RoomID);
}

QString GetRoomClassification(const QString& RoomID) {
    const db::Recordset rs = common::userConnection().call(q::kRoomClassification, {RoomID.trimmed()});
    // A missing room gives an empty result.
    return rs.eof() ? QString() : rs.text(QStringLiteral("RoomClassID"));
}

bool IsChargePlanOutPatient(const QString& IdNum) {
    const db::Recordset rs = common::userConnection().open(q::visit.sql, {IdNum});
    if (rs.eof())
        return false;
    const QString plan = rs.text(QStringLiteral("HosPlan"));
    return plan == u"C" || plan == u"I";
}

void GetOnHand(const QString& ItemID, const QString& LocationID) {
    // The reset comes first so that a missing stock row leaves 0 and not the previous item's
    // quantity.
    session().OnHandQty = 0;
    const db::Recordset rs = common::userConnection().open(q::onHand.sql, {ItemID, LocationID});
    if (!rs.eof())
        session().OnHandQty = rs.value(QStringLiteral("Onhand")).toDouble();
}

bool IsHMO(const QString& IdNum) {
    const db::Recordset rs = common::userConnection().open(q::isHMO.sql, {IdNum.trimmed()});
    return !rs.eof() && rs.text(QStringLiteral("IsHmo")) == u"Y";
}

void RefreshHMOSocializedPricing() {
    const db::Recordset rs = common::userConnection().open(q::hmoSocializedPricing.sql);
    // With no row the setting keeps its value; otherwise any non-zero value is true.
    if (!rs.eof())
        settingsForWriting().AllowHMOSocializedPricing =
            rs.value(QStringLiteral("AllowHMOSocializedPricing")).toDouble() != 0.0;
}

void GetCompanyMarkup(const QString& IdNum) {
    SessionState& s = session();
    // The reset comes first so that nothing open leaves "" and 0. The query orders an admission
    // before a visit, so the admission wins when both are open.
    s.MarkupAccountNum.clear();
    s.CompanyMarkup = 0;
    const db::Recordset rs = common::userConnection().open(q::companyMarkup.sql, {IdNum, IdNum});
    if (rs.eof())
        return;
    s.MarkupAccountNum = rs.text(QStringLiteral("AccountNum"));
    s.CompanyMarkup = rs.value(QStringLiteral("Mark")).toDouble();
}

bool IsHemodialysisClassified(const QString& DrugCode) {
    // Only the drug code is trimmed; the PHIC and PNF checks send their values as given.
    return anyRow(q::kHemodialysisClassified, DrugCode.trimmed());
}

bool IsValidPHICPatient(const QString& IdNum) {
    return anyRow(q::kValidPHICPatient, IdNum);
}

bool IsPNFItem(const QString& DrugCode) {
    return anyRow(q::kPNFListed, DrugCode);
}

bool GetSocializedPricingSwitch() {
    const db::Recordset rs = common::userConnection().open(q::socializedPricingSwitch.sql);
    if (rs.eof())
        return false;
    const QVariant v = rs.value(QStringLiteral("KeyValue"));
    // A numeric value decides by being non-zero. Otherwise "True" or "False" in any case decides,
    // after trimming. Any other text throws instead of guessing.
    if (const auto number = numberOf(v))
        return *number != 0;
    const QString text = v.toString().trimmed();
    if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    throw db::DbError(QStringLiteral("The socialized-pricing switch holds \"%1\", which is no number.").arg(text));
}

} // namespace modGlobals
