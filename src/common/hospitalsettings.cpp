/*
 * Reads the start-up settings from two queries, the hospital row and then the section's settings
 * row, into one HospitalSettings value. Only the first row of each result is read. Each required
 * column must exist and be non-null, or a StartupError names it and its table. The failure ends
 * the read at the first bad column, so later columns are not checked. TinNo is read without
 * checks, ByGeneric is optional, and ServerDate is reformatted when it parses.
 */
#include "common/hospitalsettings.h"

#include "common/sessionqueries.h"

#include "platform/compat/vbdates.h"

namespace common {

namespace {

QVariant required(const db::Recordset& rs, const QString& table, const QString& column) {
    // Presence is checked before the value, so the message tells a missing column from a null one,
    // e.g. "Company has no value in the hospital information."
    if (!rs.hasField(column))
        throw StartupError(QStringLiteral("The column %1 is missing from %2.").arg(column, table));
    const QVariant v = rs.value(column);
    if (v.isNull())
        throw StartupError(QStringLiteral("%1 has no value in %2.").arg(column, table));
    return v;
}

bool flag(const db::Recordset& rs, const QString& column) {
    // Any non-zero number is true: 1 and -1 both give true, 0 gives false. A text that does not
    // read as a number converts to 0 and so gives false.
    return required(rs, QStringLiteral("the section's settings"), column).toDouble() != 0.0;
}

} // namespace

HospitalSettings readHospitalSettings(db::Connection& c) {
    HospitalSettings s;
    const QString hospitalTable = QStringLiteral("the hospital information");
    const db::Recordset h = c.open(sessionqueries::HospitalRow.sql);
    // The no-row check comes first, because reading columns from an empty result has no row to
    // read.
    if (h.eof())
        throw StartupError(QStringLiteral("The hospital information has no row."));
    s.Company = required(h, hospitalTable, QStringLiteral("Company")).toString();
    s.Address1 = required(h, hospitalTable, QStringLiteral("Address1")).toString();
    s.Title = required(h, hospitalTable, QStringLiteral("Title")).toString();
    s.TinNo = h.text(QStringLiteral("TinNo"));
    s.MtsServerName = required(h, hospitalTable, QStringLiteral("MtsServerName")).toString();
    s.ClientName = required(h, hospitalTable, QStringLiteral("ClientName")).toString();
    s.IsAllowWalkInEntry = required(h, hospitalTable, QStringLiteral("IsAllowWalkInEntry")).toDouble() != 0.0;
    // Optional: a row without it (or with none) lists drugs by brand.
    s.ByGeneric = h.hasField(QStringLiteral("ByGeneric")) && h.value(QStringLiteral("ByGeneric")).toDouble() != 0.0;
    // A server date that parses is rewritten through generalDate; one that does not is kept as the
    // text that was read.
    const auto server = compat::parseDateTime(h.text(QStringLiteral("ServerDate")));
    s.ServerDate = server ? compat::generalDate(*server) : h.text(QStringLiteral("ServerDate"));

    const db::Recordset r = c.open(sessionqueries::SectionSettings.sql);
    if (r.eof())
        throw StartupError(QStringLiteral("The section's settings have no row."));
    s.IsMarkup = flag(r, QStringLiteral("IsMarkup"));
    s.IsVelanto = flag(r, QStringLiteral("IsVelanto"));
    s.IsAllowValidate = flag(r, QStringLiteral("IsAllowValidate"));
    s.IsAllowBonzi = flag(r, QStringLiteral("IsAllowBonzi"));
    s.IsAllowMarkup = flag(r, QStringLiteral("IsAllowMarkup"));
    // HolidayRate is kept as a number, not reduced to a flag, but a null is still refused.
    s.HolidayRate = required(r, QStringLiteral("the section's settings"), QStringLiteral("HolidayRate")).toDouble();
    s.IsHolidayRate = flag(r, QStringLiteral("IsHolidayRate"));
    s.IsInterNationalRate = flag(r, QStringLiteral("IsInterNationalRate"));
    s.IsAllowChargeCashBasis = flag(r, QStringLiteral("IsAllowChargeCashBasis"));
    s.isAllowERRate = flag(r, QStringLiteral("isAllowERRate"));
    s.isAllowICURate = flag(r, QStringLiteral("isAllowICURate"));
    s.isAllowHMORate = flag(r, QStringLiteral("isAllowHMORate"));
    s.AllowZeroOnHand = flag(r, QStringLiteral("AllowZeroOnHand"));
    s.IsAllowAssessmentRateG = flag(r, QStringLiteral("IsAllowAssessmentRateG"));
    s.AllowHMOSocializedPricing = flag(r, QStringLiteral("AllowHMOSocializedPricing"));
    s.IsAllowHMOPriceToAllPatients = flag(r, QStringLiteral("IsAllowHMOPriceToAllPatients"));
    s.IsCommunicationButtonEnable = flag(r, QStringLiteral("IsCommunicationButtonEnable"));
    s.IsAllowPostToCash = flag(r, QStringLiteral("IsAllowPostToCash"));
    s.ActivatePNF = flag(r, QStringLiteral("ActivatePNF"));
    s.isForBIR = flag(r, QStringLiteral("isForBIR"));
    s.AllowHospitalASocializedPricing = flag(r, QStringLiteral("AllowHospitalASocializedPricing"));
    s.AllowUnrestrictedValidation = flag(r, QStringLiteral("AllowUnrestrictedValidation"));
    return s;
}

} // namespace common
