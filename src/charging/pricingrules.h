#pragma once

#include "charging/chargeline.h"
#include "common/sessionstate.h"
#include "suite/codesearch.h"

#include <QString>
#include <QTime>
#include <array>
#include <optional>

// The pricing rules of the charge windows as plain functions: the line amount, duplicates, surcharges,
// markup and holiday rate on grid lines, and the price cascades of an exam and of an other revenue.
// Every price a rule gives is rounded to the cent.
namespace charging {

// The two ways the charge windows price: the in-patient request window (also the receivable window) and
// the out-patient request window.
enum class PricingProfile { InPatient, OutPatient };

// ---- Lines ----

// What raises a line's amount above quantity x price: the percent of the ticked surcharge boxes, on every
// line, and the percent picked from the markup list, on the section's own lines ("PA"). Both apply
// together, one on top of the other, so a line comes to the same amount whatever order its cells, the
// boxes and the list were set in.
struct LineRaises {
    double surcharge = 0;
    double markup = 0;
    // The holiday rate of the day (0 on any other day): a line priced below the cent (see unitPrice) is
    // raised from its exact price when its Price is that price raised by this rate.
    double holidayRate = 0;
    // Whether the Stat box is ticked, where the surcharge boxes are in use (none elsewhere): it gives every
    // line that has an amount its type (typeUnderStatBox).
    std::optional<bool> statBox = std::nullopt;
    // (1 + surcharge / 100) x (1 + markup / 100), the markup on a "PA" line only: the boxes raise every
    // line, a doctor's fee as much as a medicine (the doctor is paid the raised fee).
    double factor(const ChargeLine& line) const;
};

// The quantity a line is charged for: its Quantity cell when that holds a number above 0, rounded to a
// whole number (halves to the even one: 2.5 is 2, 3.5 is 4); 1 otherwise (empty, 0, negative, letters).
double lineQuantity(const QString& quantityCell);
// The price a line's amount is worked out from: its Price, or, for a line whose base price is finer than
// the cent (a nurse's amount over a quantity it does not divide into whole cents), that exact base price
// while the Price shows it rounded (raised by the holiday rate of `raises` too), so that the quantity
// comes back to the amount that was priced.
double unitPrice(const ChargeLine& line, const LineRaises& raises = {});
// Quantity x the unit price of the line raised as `raises` says (a Price that is no number counts 0).
double ComputeLineAmount(const ChargeLine& line, const LineRaises& raises = {});
// The same as the surcharges and the markup read a line: its Quantity and unit price as they stand, a cell
// that is no number (an empty one included) reading 0.
double cellsAmount(const ChargeLine& line, const LineRaises& raises);
// The sum of the lines' amounts.
double grossTotal(const ChargeLines& lines);

// True when a line other than the one being edited (an index into lines; -1 for none) holds the
// department and the code (compared exactly). Every line is compared, so the last line of a grid without
// a blank line to type in (a cash-basis request) is compared too. An empty code is never a duplicate.
bool IsItemInGrid(const ChargeLines& lines, int editingLine, const QString& code, const QString& dept);
// The name the assessment-exam look-up asks by: the same question.
inline bool IsItemInOtherRow(const ChargeLines& lines, int editingLine, const QString& dept, const QString& code) {
    return IsItemInGrid(lines, editingLine, code, dept);
}

// The surcharge boxes: 30 percent for one ticked box, 50 for both, 0 for none.
double surchargePercent(bool stat, bool holiday);
// Where the surcharge boxes are in use, the Stat box gives a line its type, so that the type stored agrees
// with the amount: `statBox` is whether it is ticked (none where the boxes are not in use). A line that has
// an amount is STAT while the box is ticked (its amount carries the box's surcharge), and a STAT line is
// ROUTINE again while it is not; any other line keeps `type`.
QString typeUnderStatBox(std::optional<bool> statBox, const QString& type);
// Why a type chosen for a line is refused where the Stat box gives the lines their type and gives another;
// none where the type stands.
std::optional<QString> typeChoiceRefusal(std::optional<bool> statBox, const QString& chosen);
// Every line with an amount: amount = quantity x price x (1 + percent / 100) (the plain amount at 0), by
// cellsAmount, the section's lines raised by the markup on top.
void applySurcharge(ChargeLines& lines, double percent, double markup = 0, double holidayRate = 0);

// The percent of a markup-list row: a number of 0 or more; no value for an empty or malformed cell, and
// such a row changes nothing.
std::optional<double> markupPercent(const QString& cell);
// The section's own lines ("PA"): amount = quantity x price x (1 + percent / 100), by cellsAmount, raised
// by the surcharge on top.
void applyMarkup(ChargeLines& lines, double percent, double surcharge = 0, double holidayRate = 0);
// Undoes the markup: the section's own lines back to quantity x price.
void removeMarkup(ChargeLines& lines);

// The holiday rate of the day on a line: a "PA" line with a price and an amount gets the price raised by
// the percent, and the amount quantity x that price (the exact one for a line priced below the cent),
// raised as `raises` says. False (nothing changed) for
// any other line.
bool applyHolidayRate(ChargeLine& line, double holidayRate, const LineRaises& raises = {});

// The holiday price a line carries: its price when that is its base price raised by the holiday rate (a
// "PA" line looked up on a holiday and not repriced since); none for any other line.
std::optional<double> holidayPrice(const ChargeLine& line, double holidayRate);

// What a save says when the day, and with it the holiday rate, changed after its lines were priced: they
// are priced for today now, and nothing was saved.
QString dayChangedText();

// At or after 17:01:00, or at or before 06:00:00.
bool isAfter5pm(const QTime& serverTime);
// The intensive-care stations (compared exactly).
bool isIntensiveCareStation(const QString& stationId);

// ---- Prices ----

// An exam's prices: the class rates, HMORateA to HMORateJ, ICURate and HMOICURate.
struct ExamRates : suite::ClassRates {
    std::array<double, 10> HMORate{}; // A to J
    double ICURate = 0;
    double HMOICURate = 0;
};
// The international (HMO) price column an exam look-up asks by: "A" to "J" and, for the in-patient
// profile only, "HMOICURATE"; 0 for any other text.
double GetInterNationalRate(const ExamRates& rates, const QString& cls, PricingProfile profile);

// What the cascade knows of the patient, asked of the database only where a switched-on rule needs it.
struct PatientFacts {
    QString PatientType;     // "I" for in-patients (the in-patient profile)
    QString RoomClassLetter; // the admission room's class letter (in-patient), the visit's class
    QString RateClassLetter; // the nursing station's rate class (in-patient, site ZAQ)
    QString VisitNumber;     // the trimmed number of the window (out-patient: ends in "B" for a visit)
    QString WindowIsHmo;     // the out-patient window's IsHmo value ("Y")
    bool CheckIfHMO = false; // the in-patient window's Check_IfHMO (site VUNK)
    bool Foundation = false; // isVelantoPatient
    bool International = false;
    bool InICU = false;       // in an intensive-care station (in-patient)
    bool HMO = false;         // modGlobals::IsHMO
    bool ERVisit = false;     // the visit came through the emergency room (out-patient)
    bool ChargePlan = false;  // modGlobals::IsChargePlanOutPatient (out-patient)
    QString MarkupAccountNum; // modGlobals::GetCompanyMarkup
    double CompanyMarkup = 0;
    bool LateCharges = false; // the receivable window: a late charge to a billed admission or visit
};

// The price of an exam line, each rule that applies replacing the price of the rules before it.
double inPatientExamPrice(const ExamRates& rates, const PatientFacts& facts, const HospitalSettings& settings);
double outPatientExamPrice(const ExamRates& rates, const PatientFacts& facts, const HospitalSettings& settings);
// A late charge's exam: the base rate by patient type (an admission's class rate, at site VUNK RateH for an
// HMO; a visit's HMO or plain rates only under the two HMO settings, else nothing), then foundation, ICU,
// HMO socialized pricing and HMO price for all patients, each by the admission's class letter.
double lateChargeExamPrice(const ExamRates& rates, const PatientFacts& facts, const HospitalSettings& settings);
// The late-charge price when the facts say so, else the profile's.
double examPrice(PricingProfile profile, const ExamRates& rates, const PatientFacts& facts,
                 const HospitalSettings& settings);

// The price of an equipment or oxygen line: in-patients their class rate (0 for a letter outside A to I),
// other patient types Outpatient; the out-patient window RateA; a foundation patient RateF.
double otherRevenuePrice(PricingProfile profile, const suite::ClassRates& rates, const PatientFacts& facts);

// The price of an exam charged as an assessment (a doctor's fee line): in-patients RateA, special
// admissions RateF; the out-patient window RateC for class "I", else RateD.
double assessmentExamPrice(PricingProfile profile, const suite::ClassRates& rates, const QString& visitClass,
                           bool specialPatient);

} // namespace charging
