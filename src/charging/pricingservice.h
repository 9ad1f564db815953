#pragma once

#include "charging/pricingrules.h"
#include "platform/db/recordset.h"

#include <QString>

namespace charging {

// What a charge window holds that its look-ups and prices read.
struct RequestContext {
    PricingProfile Profile = PricingProfile::InPatient;
    QString PatientType = QStringLiteral("I"); // "I" in-patient; the receivable window passes "O"
    QString IdNum;                             // the admission or visit number as the window shows it
    QString HospNum;
    QString Room;
    QString RoomClassLetter;        // the admission room's class (in-patient), the visit's Class
    QString IsHmo;                  // the out-patient window's IsHmo value, read with the visit
    bool SocializedPricing = false; // the inventory switch as the window read it when it loaded
    bool LateCharges = false;       // the receivable window prices late charges its own way
};

// The rate and patient-class look-ups of the charge windows, for the in-patient or the out-patient
// profile, so every window asks the same questions. Each member answers from one statement on the
// current user's connection (first row only, a default answer when there is none) and throws
// db::DbError when it fails; only GetPrecaution shows its failure itself.
class PricingService {
public:
    explicit PricingService(PricingProfile profile) : m_profile(profile) {}
    PricingProfile profile() const { return m_profile; }

    // The exam's prices from the master file; all 0 for an unknown exam.
    ExamRates examRates(const QString& examCode) const;
    // True when the exam's FixRate is exactly "Y".
    bool IsFixrateComm(const QString& examCode) const;
    // True when the exam's Unrestricted is exactly "0" (refused in the request windows).
    bool IsRestrictedExam(const QString& examCode) const;
    // The international (HMO) price of a class ("A" to "J"; "HMOICURATE" in-patient only), else 0.
    double GetInterNationalRate(const QString& examCode, const QString& cls) const;
    double GetICURate(const QString& examCode) const;
    double GetERRate(const QString& examCode) const;  // RateI
    double GetHMORate(const QString& examCode) const; // RateH

    // In-patient: the admission's company class is "P"; out-patient: the visit's account is no number.
    // False when there is no admission or visit.
    bool Check_IfHMO(const QString& idNum) const;
    // True when the account charged is not the patient's own (a company account).
    bool GetCompanyPrice(const QString& idNum) const;
    // In-patient: admission type "JC"; out-patient: the visit's foundation flag.
    bool isVelantoPatient(const QString& idNum) const;
    // The admission's (out-patient: the visit's) company is charged international rates.
    bool Check_IfInterNationalRate(const QString& idNum) const;
    // The admission's room is in an intensive-care station.
    bool Check_IfICURate(const QString& idNum) const;
    // The visit came through the emergency room.
    bool Check_IfERRate(const QString& idNum) const;
    // False only for an admission placed under cash basis.
    bool IsNotAskCashBasis(const QString& idNum) const;
    // The server's clock at or after 17:01 or at or before 06:00.
    bool After5pm() const;
    // The age in years of a birth date (an empty one: today's), as text; "0" when it is no date.
    QString ComputeAge(const QString& birthDate) const;
    // The visit's precautions, "" when none; a failure is shown ("Warning") and answers "".
    QString GetPrecaution(const QString& idNum) const;
    // The markup list: MarkupID, Markup (the percent), Description.
    db::Recordset Get_Markup() const;
    bool GetSettingSocializedPricing() const;
    // OnHandQty for the item at the location.
    void Check_OnHand(const QString& itemCode, const QString& locationCode) const;
    // Names no setting: False.
    bool isAllowPDAF() const { return false; }
    // Shows the remark of an item already charged to the patient today (the line is not refused).
    void CheckDailyCharges(const QString& hospNum, const QString& itemCode) const;

    // The inventory's company price of an item at a location (column CompanyPrice; no row, or a null, when
    // there is none).
    static db::Recordset companyItemPrice(const QString& itemCode, const QString& location);

    // What the switched-on pricing rules need to know of the patient (and only that).
    PatientFacts facts(const RequestContext& context) const;
    // The price of an exam line: its class rates from the code search's record, the other prices from the
    // master file where a rule needs them.
    double ExamPrice(const suite::KLVExamRecord& exam, const RequestContext& context) const;
    double OtherRevenuePrice(const suite::OtherRevenueRecord& item, const RequestContext& context) const;

private:
    PricingProfile m_profile;
};

} // namespace charging
