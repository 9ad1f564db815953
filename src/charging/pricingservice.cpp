/*
 * Answers rate and patient-class questions for one profile, in-patient or out-patient, fixed at
 * construction. Each answer runs one statement on the user connection and reads only the first
 * row; an empty result gives a default such as 0, false or "0". examRates reads an exam's whole
 * master row and the per-rate getters use it, so every call queries again and nothing is cached.
 * facts collects only the patient facts whose hospital settings are on. ExamPrice and
 * OtherRevenuePrice pass those facts to the free pricing functions examPrice and
 * otherRevenuePrice.
 */
#include "charging/pricingservice.h"

#include "charging/pricingqueries.h"
#include "common/connections.h"
#include "common/modglobals.h"
#include "common/modglobalsqueries.h"
#include "common/modmain.h"
#include "patients/frmprecautions.h"
#include "platform/compat/vbdates.h"
#include "platform/compat/vbnumbers.h"
#include "platform/forms/clock.h"
#include "platform/forms/msgbox.h"

namespace charging {

namespace {

namespace q = pricingqueries;

db::Recordset examRow(const QString& code) {
    return common::userConnection().open(q::exam.sql, {code});
}

db::Recordset admissionRow(const QString& idNum) {
    return common::userConnection().open(q::admission.sql, {idNum});
}

db::Recordset visitRow(const QString& idNum) {
    return common::userConnection().open(modglobalsqueries::visit.sql, {idNum});
}

db::Recordset admissionExtension(const QString& idNum) {
    return common::userConnection().open(modglobalsqueries::admissionExtension.sql, {idNum});
}

// An empty result reads as 0.0, so a missing exam prices at zero rather than reading past the end.
double number(const db::Recordset& rs, const QString& column) {
    return rs.eof() ? 0.0 : rs.value(column).toDouble();
}

// facts uses this to decide whether IsHMO is queried: any one of the three settings being on is
// enough.
bool anyHmoRule(const HospitalSettings& s) {
    return s.AllowHMOSocializedPricing || s.IsAllowHMOPriceToAllPatients || s.AllowHospitalASocializedPricing;
}

} // namespace

ExamRates PricingService::examRates(const QString& examCode) const {
    const db::Recordset rs = examRow(examCode);
    ExamRates r;
    if (rs.eof())
        return r;
    // The two arrays pair by index, so column i fills field i; both must list the nine classes in
    // the same order.
    const char* classColumns[] = {"RateA", "RateB", "RateC", "RateD", "RateE", "RateF", "RateG", "RateH", "RateI"};
    double* classRates[] = {&r.RateA, &r.RateB, &r.RateC, &r.RateD, &r.RateE, &r.RateF, &r.RateG, &r.RateH, &r.RateI};
    for (std::size_t i = 0; i < 9; ++i)
        *classRates[i] = number(rs, QString::fromLatin1(classColumns[i]));
    r.Outpatient = number(rs, QStringLiteral("Outpatient"));
    // Columns are named by letter from the index: 0 reads "HMORateA", 1 reads "HMORateB", and so
    // on up to the size of HMORate.
    for (std::size_t i = 0; i < r.HMORate.size(); ++i)
        r.HMORate[i] = number(rs, QStringLiteral("HMORate") + QChar(u'A' + int(i)));
    r.ICURate = number(rs, QStringLiteral("ICURate"));
    r.HMOICURate = number(rs, QStringLiteral("HMOICURate"));
    return r;
}

bool PricingService::IsFixrateComm(const QString& examCode) const {
    const db::Recordset rs = examRow(examCode);
    return !rs.eof() && rs.text(QStringLiteral("FixRate")) == u"Y";
}

bool PricingService::IsRestrictedExam(const QString& examCode) const {
    const db::Recordset rs = examRow(examCode);
    return !rs.eof() && rs.text(QStringLiteral("Unrestricted")) == u"0";
}

double PricingService::GetInterNationalRate(const QString& examCode, const QString& cls) const {
    return charging::GetInterNationalRate(examRates(examCode), cls, m_profile);
}

double PricingService::GetICURate(const QString& examCode) const {
    return examRates(examCode).ICURate;
}

double PricingService::GetERRate(const QString& examCode) const {
    return examRates(examCode).RateI;
}

double PricingService::GetHMORate(const QString& examCode) const {
    return examRates(examCode).RateH;
}

bool PricingService::Check_IfHMO(const QString& idNum) const {
    if (m_profile == PricingProfile::InPatient) {
        const db::Recordset rs = common::userConnection().call(q::kCheckIfHMO, {idNum.trimmed()});
        // In-patients are checked through a stored call with the trimmed id; only company class
        // "P" counts.
        return !rs.eof() && rs.text(QStringLiteral("Class")) == u"P";
    }
    const db::Recordset rs = visitRow(idNum);
    // An AccountNum of "12345" answers false; one such as "ABC" answers true.
    return !rs.eof() && !compat::isNumeric(rs.text(QStringLiteral("AccountNum")));
}

bool PricingService::GetCompanyPrice(const QString& idNum) const {
    const db::Recordset rs = m_profile == PricingProfile::InPatient ? admissionRow(idNum) : visitRow(idNum);
    // Compares the two columns as text, so an account equal to the hospital number means the
    // patient pays their own account.
    return !rs.eof() && rs.text(QStringLiteral("AccountNum")) != rs.text(QStringLiteral("HospNum"));
}

bool PricingService::isVelantoPatient(const QString& idNum) const {
    if (m_profile == PricingProfile::InPatient) {
        const db::Recordset rs = admissionExtension(idNum);
        return !rs.eof() && rs.text(QStringLiteral("AdmissionType")) == u"JC";
    }
    const db::Recordset rs = visitRow(idNum);
    // Any non-zero Velanto value marks the visit, not only 1.
    return !rs.eof() && rs.value(QStringLiteral("Velanto")).toDouble() != 0.0;
}

// An out-patient's company is the visit's: a visit number never names an admission.
bool PricingService::Check_IfInterNationalRate(const QString& idNum) const {
    const db::Recordset rs = m_profile == PricingProfile::InPatient
                                 ? admissionRow(idNum)
                                 : common::userConnection().open(q::visitCompany.sql, {idNum});
    return !rs.eof() && rs.text(QStringLiteral("InterNational")) == u"Y";
}

bool PricingService::Check_IfICURate(const QString& idNum) const {
    const db::Recordset rs = admissionRow(idNum);
    return !rs.eof() && isIntensiveCareStation(rs.text(QStringLiteral("StationID")));
}

bool PricingService::Check_IfERRate(const QString& idNum) const {
    const db::Recordset rs = visitRow(idNum);
    return !rs.eof() && !rs.text(QStringLiteral("ERNum")).isEmpty();
}

bool PricingService::IsNotAskCashBasis(const QString& idNum) const {
    const db::Recordset rs = admissionExtension(idNum.trimmed());
    // A missing extension row or a null flag both answer true; only a stored value equal to 1
    // answers false.
    return rs.eof() || rs.isNull(QStringLiteral("Askcashbasis")) ||
           rs.value(QStringLiteral("Askcashbasis")).toDouble() != 1.0;
}

bool PricingService::After5pm() const {
    return isAfter5pm(modMain::ServerNow().time());
}

QString PricingService::ComputeAge(const QString& birthDate) const {
    // An empty birth date uses the current time, while text that fails to parse returns "0"
    // without running the age query.
    const auto birth =
        birthDate.trimmed().isEmpty() ? std::optional<QDateTime>(Clock::now()) : compat::parseDateTime(birthDate);
    if (!birth)
        return QStringLiteral("0");
    const db::Recordset rs = common::userConnection().open(
        q::age.sql, {compat::shortDate(birth->date()), compat::generalDate(Clock::now())});
    return rs.eof() ? QStringLiteral("0") : rs.text(QStringLiteral("Age"));
}

QString PricingService::GetPrecaution(const QString& idNum) const {
    return precautions::readOrWarn(idNum);
}

db::Recordset PricingService::Get_Markup() const {
    return common::userConnection().open(q::markupList.sql);
}

bool PricingService::GetSettingSocializedPricing() const {
    return modGlobals::GetSocializedPricingSwitch();
}

void PricingService::Check_OnHand(const QString& itemCode, const QString& locationCode) const {
    modGlobals::GetOnHand(itemCode, locationCode);
}

void PricingService::CheckDailyCharges(const QString& hospNum, const QString& itemCode) const {
    // The hospital number is trimmed but the item code is passed as given.
    const db::Recordset rs = common::userConnection().call(q::kDailyCharges, {hospNum.trimmed(), itemCode});
    if (rs.eof())
        return;
    const QString remark = rs.text(QStringLiteral("Remarks"));
    // Only a non-blank remark is shown, and nothing is refused either way.
    if (!remark.trimmed().isEmpty())
        forms::msgBox(remark, forms::Buttons::Ok, forms::Icon::Information, QStringLiteral("Message"));
}

db::Recordset PricingService::companyItemPrice(const QString& itemCode, const QString& location) {
    return common::userConnection().call(q::kCompanyPrice, {itemCode, location});
}

PatientFacts PricingService::facts(const RequestContext& c) const {
    const HospitalSettings& s = settings();
    const QString id = c.IdNum.trimmed();
    PatientFacts f;
    f.PatientType = c.PatientType;
    f.RoomClassLetter = c.RoomClassLetter;
    f.VisitNumber = id;
    f.WindowIsHmo = c.IsHmo;
    f.LateCharges = c.LateCharges;
    // Each look-up below runs only when its setting is on, so any fact not looked up keeps the
    // PatientFacts default.
    if (s.IsVelanto)
        f.Foundation = isVelantoPatient(id);
    if (s.IsInterNationalRate)
        f.International = Check_IfInterNationalRate(id);
    if (m_profile == PricingProfile::InPatient) {
        if (c.PatientType == u"I" && s.ClientName == u"ZAQ")
            f.RateClassLetter = modGlobals::GetPatientRateClass(c.IdNum, c.PatientType, c.Room);
        if (c.PatientType == u"I" && s.ClientName == u"VUNK")
            f.CheckIfHMO = Check_IfHMO(id);
        // The ICU check also runs under either HMO pricing setting, not only isAllowICURate.
        if (s.isAllowICURate || s.AllowHMOSocializedPricing || s.IsAllowHMOPriceToAllPatients)
            f.InICU = Check_IfICURate(id);
        if (anyHmoRule(s))
            f.HMO = modGlobals::IsHMO(id);
        // A visit's late charges take the emergency-room rates under the two HMO settings.
        if (c.LateCharges && c.PatientType != u"I" && (s.AllowHMOSocializedPricing || s.IsAllowHMOPriceToAllPatients))
            f.ERVisit = Check_IfERRate(id);
    } else {
        const bool vunk = s.ClientName == u"VUNK";
        // Out-patient HMO status is looked up under any HMO rule. With none of them on, it is also
        // looked up when HMO rates are allowed and the client is not VUNK.
        if (anyHmoRule(s) || (!vunk && s.isAllowHMORate))
            f.HMO = modGlobals::IsHMO(id);
        if (s.isAllowERRate || s.AllowHMOSocializedPricing || s.IsAllowHMOPriceToAllPatients)
            f.ERVisit = Check_IfERRate(id);
        // The charge plan is asked only when the client is not VUNK and HMO rates are off.
        if (!vunk && !s.isAllowHMORate)
            f.ChargePlan = modGlobals::IsChargePlanOutPatient(c.IdNum);
    }
    // GetCompanyMarkup stores its result in the session, and the next two lines read it from
    // there, so they must follow the call.
    if (s.IsAllowHMOPriceToAllPatients && f.HMO) {
        modGlobals::GetCompanyMarkup(id);
        f.MarkupAccountNum = session().MarkupAccountNum;
        f.CompanyMarkup = session().CompanyMarkup;
    }
    return f;
}

double PricingService::ExamPrice(const suite::KLVExamRecord& exam, const RequestContext& context) const {
    // The out-patient window and a visit's late charges take a changed HMO socialized-pricing setting at once.
    if (m_profile == PricingProfile::OutPatient || (context.LateCharges && context.PatientType != u"I"))
        modGlobals::RefreshHMOSocializedPricing();
    const HospitalSettings& s = settings();
    // The master row is read first; assigning the exam record to the ClassRates base then replaces
    // only the class rates. Outpatient, HMO and ICU prices keep their master-file values.
    ExamRates rates = examRates(exam.ResultCode);
    static_cast<suite::ClassRates&>(rates) = exam;
    // The refresh above runs before settings and facts are read, so both are taken after it.
    return examPrice(m_profile, rates, facts(context), s);
}

double PricingService::OtherRevenuePrice(const suite::OtherRevenueRecord& item, const RequestContext& context) const {
    // Only patient type, room class and the foundation flag are filled; every other fact stays at
    // its default.
    PatientFacts f;
    f.PatientType = context.PatientType;
    f.RoomClassLetter = context.RoomClassLetter;
    // The foundation flag is looked up whatever the IsVelanto setting says, unlike in facts.
    f.Foundation = isVelantoPatient(context.IdNum.trimmed());
    return otherRevenuePrice(m_profile, item, f);
}

} // namespace charging
