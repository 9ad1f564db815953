/*
 * Holds the price arithmetic of the charge windows. A line's amount is quantity times unit price
 * times the surcharge-and-markup factor, and grid helpers use this to rewrite Amount cells. The
 * line helpers go through unitPrice and LineRaises::factor, so surcharge, markup and holiday rate
 * combine the same way whichever helper rewrote a cell. Each price cascade starts from a base
 * rate, and each switched-on rule that applies overwrites the price in a fixed order, so the last
 * applicable rule wins. examPrice tries the late-charge cascade before the profile's own.
 */
#include "charging/pricingrules.h"

#include "platform/compat/money.h"
#include "platform/compat/vbnumbers.h"

namespace charging {

namespace {

double cents(double value) {
    return money::roundCent(value);
}

QString amountText(double value) {
    return money::plain(value);
}

bool hasText(const QString& cell) {
    return !cell.trimmed().isEmpty();
}

// The class rate of a letter; the price as it was for a letter outside A to I.
double byLetter(const suite::ClassRates& rates, const QString& letter, double current) {
    // An empty result keeps current, so an unknown letter leaves the cascade's earlier price
    // standing.
    const auto rate = rates.byLetter(letter);
    return rate ? cents(*rate) : current;
}

// HMORateA to HMORateI by letter; the price as it was for any other letter.
double hmoByLetter(const ExamRates& rates, const QString& letter, double current) {
    if (letter.size() != 1 || letter.at(0) < u'A' || letter.at(0) > u'I')
        return current;
    // "A" maps to index 0 and "I" to index 8.
    return cents(rates.HMORate[std::size_t(letter.at(0).unicode() - u'A')]);
}

double vaMarkupPrice(const ExamRates& rates, double markup) {
    const double f = cents(rates.RateH);
    // RateH raised by the company's markup percent: RateH 1000 with a markup of 15 gives 1150.00.
    return cents(f + f * markup / 100.0);
}

bool isVaAccount(const PatientFacts& facts) {
    return facts.MarkupAccountNum == u"VA";
}

} // namespace

double LineRaises::factor(const ChargeLine& line) const {
    const double onLine = 1.0 + surcharge / 100.0;
    // Surcharge and markup multiply rather than add: 30 and 10 percent on a "PA" line give 1.3 x
    // 1.1 = 1.43.
    return line[Dept] == u"PA" ? onLine * (1.0 + markup / 100.0) : onLine;
}

double lineQuantity(const QString& quantityCell) {
    const auto value = compat::toDouble(quantityCell.trimmed());
    // A missing, non-positive or NaN value gives 1; the negated comparison is what catches NaN.
    if (!value || !(*value > 0))
        return 1;
    return compat::roundHalfEven(*value);
}

double unitPrice(const ChargeLine& line, const LineRaises& raises) {
    const double price = money::parse(line[Price]);
    const auto base = compat::toDouble(line[BasePrice]);
    // With no numeric base price, or a base already in whole cents, the Price cell is used as it
    // stands.
    if (!base || *base == cents(*base))
        return price;
    // A Price that shows the base rounded uses the exact base: base 33.3333 with Price 33.33
    // returns 33.3333, so 3 units come to 100.00.
    if (price == cents(*base))
        return *base;
    const double raised = *base * (raises.holidayRate / 100.0) + *base;
    // A Price that shows the holiday-raised base rounded returns that exact raised value; the
    // zero-rate test leaves the plain base to the case above.
    if (raises.holidayRate != 0 && price == cents(raised))
        return raised;
    return price;
}

double ComputeLineAmount(const ChargeLine& line, const LineRaises& raises) {
    // Unlike cellsAmount, the quantity goes through lineQuantity, so an empty quantity charges one
    // unit.
    return cents(lineQuantity(line[Quantity]) * unitPrice(line, raises) * raises.factor(line));
}

// The surcharges and the markup read the cells as they stand: a quantity or price that is no number
// reads 0, so the line's amount becomes 0 and the save's checks refuse it.
double cellsAmount(const ChargeLine& line, const LineRaises& raises) {
    // The raw Quantity cell is parsed with no rounding and no default of 1.
    return cents(money::parse(line[Quantity]) * unitPrice(line, raises) * raises.factor(line));
}

double grossTotal(const ChargeLines& lines) {
    double total = 0;
    for (const ChargeLine& line : lines)
        total += money::parse(line[Amount]);
    // The amounts are summed first and rounded only once at the end.
    return cents(total);
}

bool IsItemInGrid(const ChargeLines& lines, int editingLine, const QString& code, const QString& dept) {
    if (code.isEmpty())
        return false;
    for (int i = 0; i < lines.size(); ++i) {
        // An editingLine of -1 matches no index, so every line is compared.
        if (i != editingLine && lines[i][Code] == code && lines[i][Dept] == dept)
            return true;
    }
    return false;
}

double surchargePercent(bool stat, bool holiday) {
    if (stat && holiday)
        return 50;
    return stat || holiday ? 30 : 0;
}

QString typeUnderStatBox(std::optional<bool> statBox, const QString& type) {
    if (!statBox)
        return type;
    if (*statBox)
        return QStringLiteral("STAT");
    // An unticked box only demotes STAT; every other type passes through unchanged.
    return type == u"STAT" ? QStringLiteral("ROUTINE") : type;
}

std::optional<QString> typeChoiceRefusal(std::optional<bool> statBox, const QString& chosen) {
    // No refusal applies when the boxes are not in use, nothing was chosen, or the box keeps the
    // chosen type; with the box ticked, a chosen ROUTINE maps to STAT and is refused.
    if (!statBox || chosen.isEmpty() || typeUnderStatBox(statBox, chosen) == chosen)
        return std::nullopt;
    if (*statBox)
        return QStringLiteral("While Stat is ticked every line is STAT and carries its surcharge: untick Stat to make "
                              "the lines ROUTINE.");
    return QStringLiteral("A STAT line carries the Stat surcharge: tick Stat to make the lines STAT.");
}

void applySurcharge(ChargeLines& lines, double percent, double markup, double holidayRate) {
    for (ChargeLine& line : lines) {
        // Lines with a blank Amount are skipped, so an empty row stays empty.
        if (hasText(line[Amount]))
            line[Amount] = amountText(cellsAmount(line, {percent, markup, holidayRate, std::nullopt}));
    }
}

std::optional<double> markupPercent(const QString& cell) {
    const auto value = compat::toDouble(cell.trimmed());
    // Non-numbers, infinities, NaN and negatives are rejected; 0 is a valid percent.
    if (!value || !std::isfinite(*value) || *value < 0)
        return std::nullopt;
    return value;
}

void applyMarkup(ChargeLines& lines, double percent, double surcharge, double holidayRate) {
    for (ChargeLine& line : lines) {
        // Unlike applySurcharge, "PA" lines are rewritten even when their Amount is blank.
        if (line[Dept] == u"PA")
            line[Amount] = amountText(cellsAmount(line, {surcharge, percent, holidayRate, std::nullopt}));
    }
}

void removeMarkup(ChargeLines& lines) {
    // The defaults pass a surcharge and holiday rate of 0 as well, so "PA" lines come back to
    // quantity x unit price with any surcharge dropped too.
    applyMarkup(lines, 0);
}

bool applyHolidayRate(ChargeLine& line, double holidayRate, const LineRaises& raises) {
    if (line[Dept] != u"PA" || !hasText(line[Price]) || !hasText(line[Amount]))
        return false;
    // The unit price is taken with no raises, so a base finer than the cent is raised from its
    // exact value.
    const double price = unitPrice(line);
    // A price of 200 at a holiday rate of 25 becomes 250.00.
    line[Price] = amountText(cents(price * (holidayRate / 100.0) + price));
    LineRaises raised = raises;
    // The amount is worked with the new rate, so that unitPrice recognises the raised Price and
    // uses the exact raised base.
    raised.holidayRate = holidayRate;
    line[Amount] = amountText(ComputeLineAmount(line, raised));
    return true;
}

std::optional<double> holidayPrice(const ChargeLine& line, double holidayRate) {
    if (line[Dept] != u"PA" || !hasText(line[Price]) || !hasText(line[BasePrice]))
        return std::nullopt;
    const double base = money::parse(line[BasePrice]);
    const double price = money::parse(line[Price]);
    // Exact comparison with the rounded raised base, so a line repriced since, or priced at
    // another day's rate, gives none.
    if (price != cents(base * (holidayRate / 100.0) + base))
        return std::nullopt;
    return price;
}

QString dayChangedText() {
    return QStringLiteral("The day has changed since these lines were priced, and with it the holiday rate: the "
                          "section's lines are now priced for today. Please check them and save again.");
}

bool isAfter5pm(const QTime& serverTime) {
    // The window wraps midnight: 17:00:59 is false, while 17:01:00, 02:00 and 06:00:00 are true.
    return serverTime >= QTime(17, 1, 0) || serverTime <= QTime(6, 0, 0);
}

bool isIntensiveCareStation(const QString& stationId) {
    static const QStringList stations{QStringLiteral("ICU"),  QStringLiteral("NIC"), QStringLiteral("PICU"),
                                      QStringLiteral("NICU"), QStringLiteral("PIC"), QStringLiteral("CCU"),
                                      QStringLiteral("SIC"),  QStringLiteral("SICU")};
    return stations.contains(stationId, Qt::CaseSensitive);
}

double GetInterNationalRate(const ExamRates& rates, const QString& cls, PricingProfile profile) {
    // Single letters A to J index HMORate directly; the value is returned unrounded, and
    // inPatientExamPrice rounds it.
    if (cls.size() == 1 && cls.at(0) >= u'A' && cls.at(0) <= u'J')
        return rates.HMORate[std::size_t(cls.at(0).unicode() - u'A')];
    if (profile == PricingProfile::InPatient && cls == u"HMOICURATE")
        return rates.HMOICURate;
    return 0;
}

namespace {

// The ICU rate, then HMO socialized pricing, as both admission cascades apply them, by the room's class.
double icuAndSocialized(const ExamRates& r, const PatientFacts& f, const HospitalSettings& s, double price) {
    const QString& letter = f.RoomClassLetter;
    // The ICU rate is applied first, then socialized pricing may overwrite it; under socialized
    // pricing an ICU patient ends on ICURate or HMOICURate whatever came before.
    if (s.isAllowICURate && f.InICU)
        price = cents(r.ICURate);
    if (s.AllowHMOSocializedPricing) {
        if (f.HMO)
            price = f.InICU ? cents(r.HMOICURate) : hmoByLetter(r, letter, price);
        else
            price = f.InICU ? cents(r.ICURate) : byLetter(r, letter, price);
    }
    return price;
}

} // namespace

double inPatientExamPrice(const ExamRates& r, const PatientFacts& f, const HospitalSettings& s) {
    const QString& letter = f.RoomClassLetter;
    double price = 0;
    // The base rate, by patient type and site.
    if (f.PatientType != u"I")
        price = cents(r.Outpatient);
    else if (s.ClientName == u"ZAQ")
        price = byLetter(r, f.RateClassLetter, price);
    else if (s.ClientName == u"VUNK" && f.CheckIfHMO)
        price = cents(r.RateH);
    else
        price = byLetter(r, letter, price);
    // Foundation patients replace the base rate only under the IsVelanto setting.
    if (s.IsVelanto && f.Foundation)
        price = cents(r.RateF);
    // International companies have prices for the classes A to E only.
    if (s.IsInterNationalRate && f.International && letter.size() == 1 && letter.at(0) >= u'A' && letter.at(0) <= u'E')
        price = cents(GetInterNationalRate(r, letter, PricingProfile::InPatient));
    // The international step above applies only to class letters A to E; other letters keep the
    // earlier price.
    price = icuAndSocialized(r, f, s, price);
    // An HMO patient with the "VA" markup account gets RateH marked up, and other HMO patients
    // plain RateH; anyone else gets the ICU rate or the class rate.
    if (s.IsAllowHMOPriceToAllPatients) {
        if (f.HMO)
            price = isVaAccount(f) ? vaMarkupPrice(r, f.CompanyMarkup) : cents(r.RateH);
        else
            price = f.InICU ? cents(r.ICURate) : byLetter(r, letter, price);
    }
    // This setting is applied last, so it overrides everything with the HMO or plain class rate,
    // keeping the earlier price only for an unknown letter.
    if (s.AllowHospitalASocializedPricing)
        price = f.HMO ? hmoByLetter(r, letter, price) : byLetter(r, letter, price);
    return price;
}

double outPatientExamPrice(const ExamRates& r, const PatientFacts& f, const HospitalSettings& s) {
    // Only the first matching base branch applies: the VUNK site reads the window's IsHmo flag,
    // then the HMO setting, the ER setting and the charge plan choose among RateH, RateI and
    // RateA.
    double price = 0;
    // The base rate, by site and the HMO and emergency-room settings.
    if (s.ClientName == u"VUNK")
        price = cents(f.WindowIsHmo == u"Y" ? r.RateH : r.RateA);
    else if (s.isAllowHMORate)
        price = cents(f.HMO ? r.RateH : r.RateA);
    else if (s.isAllowERRate && f.ERVisit)
        price = cents(r.RateI);
    else
        price = cents(f.ChargePlan ? r.RateH : r.RateA);
    if (s.IsVelanto && f.Foundation)
        price = cents(r.RateF);
    // International out-patients take HMORateA, whatever their class.
    if (s.IsInterNationalRate && f.International)
        price = cents(r.HMORate[0]);
    // This applies only to a visit number ending in "B": HMO patients take HMORateI after the
    // emergency room and HMORateH otherwise (indices 8 and 7).
    if (s.AllowHMOSocializedPricing && f.VisitNumber.endsWith(u'B')) {
        if (f.HMO)
            price = cents(f.ERVisit ? r.HMORate[8] : r.HMORate[7]);
        else
            price = cents(r.RateA);
    }
    if (s.IsAllowHMOPriceToAllPatients) {
        if (f.HMO)
            price = isVaAccount(f) ? vaMarkupPrice(r, f.CompanyMarkup) : cents(r.RateH);
        else
            price = cents(f.ERVisit ? r.RateI : r.RateA);
    }
    // This setting is applied last and replaces the price with HMORateA for HMO patients and RateH
    // for everyone else.
    if (s.AllowHospitalASocializedPricing)
        price = cents(f.HMO ? r.HMORate[0] : r.RateH);
    return price;
}

double lateChargeExamPrice(const ExamRates& r, const PatientFacts& f, const HospitalSettings& s) {
    const QString& letter = f.RoomClassLetter;
    double price = 0;
    // An admission's late charge starts from the same base rates as the in-patient cascade.
    if (f.PatientType == u"I") {
        if (s.ClientName == u"ZAQ")
            price = byLetter(r, f.RateClassLetter, price);
        else if (s.ClientName == u"VUNK" && f.CheckIfHMO)
            price = cents(r.RateH);
        else
            price = byLetter(r, letter, price);
    } else {
        // A visit's late charge stays at 0 unless one of these two settings applies.
        if (s.AllowHMOSocializedPricing && f.VisitNumber.endsWith(u'B'))
            price =
                f.HMO ? hmoByLetter(r, f.ERVisit ? QStringLiteral("I") : QStringLiteral("H"), price) : cents(r.RateA);
        if (s.IsAllowHMOPriceToAllPatients)
            price = cents(f.HMO ? r.RateH : f.ERVisit ? r.RateI : r.RateA);
    }
    if (s.IsVelanto && f.Foundation)
        price = cents(r.RateF);
    price = icuAndSocialized(r, f, s, price);
    // Unlike the in-patient cascade, an HMO patient gets plain RateH here, with no "VA" markup.
    if (s.IsAllowHMOPriceToAllPatients) {
        if (f.HMO)
            price = cents(r.RateH);
        else
            price = f.InICU ? cents(r.ICURate) : byLetter(r, letter, price);
    }
    return price;
}

double examPrice(PricingProfile profile, const ExamRates& rates, const PatientFacts& facts,
                 const HospitalSettings& settings) {
    // Late charges take precedence over the profile.
    if (facts.LateCharges)
        return lateChargeExamPrice(rates, facts, settings);
    return profile == PricingProfile::InPatient ? inPatientExamPrice(rates, facts, settings)
                                                : outPatientExamPrice(rates, facts, settings);
}

double otherRevenuePrice(PricingProfile profile, const suite::ClassRates& rates, const PatientFacts& facts) {
    double price = 0;
    // The out-patient profile always starts at RateA; in the in-patient profile, a patient type
    // other than "I" gets Outpatient.
    if (profile == PricingProfile::OutPatient)
        price = cents(rates.RateA);
    else if (facts.PatientType != u"I")
        price = cents(rates.Outpatient);
    else
        price = byLetter(rates, facts.RoomClassLetter, price);
    // The foundation rate overrides with no site setting, unlike the exam cascades, which need
    // IsVelanto.
    if (facts.Foundation)
        price = cents(rates.RateF);
    return price;
}

double assessmentExamPrice(PricingProfile profile, const suite::ClassRates& rates, const QString& visitClass,
                           bool specialPatient) {
    if (profile == PricingProfile::OutPatient)
        return cents(visitClass == u"I" ? rates.RateC : rates.RateD);
    return cents(specialPatient ? rates.RateF : rates.RateA);
}

} // namespace charging
