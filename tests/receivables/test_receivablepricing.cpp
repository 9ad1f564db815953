// The late-charge exam price, rule by rule: the base rate by patient type and site, then foundation, ICU,
// HMO socialized pricing and HMO price for all patients, the last rule that applies winning.

#include "charging/pricingrules.h"
#include "common/sessionstate.h"

#include <QTest>

using charging::ExamRates;
using charging::PatientFacts;

namespace {

// Each rate gets its own value, so an expected price in the table points back to the one field the
// pricing chose: 300 is RateC, 800 RateH, 1900 HMORate[8], 5500 HMOICURate.
ExamRates rates() {
    ExamRates r;
    r.RateA = 100, r.RateB = 200, r.RateC = 300, r.RateF = 600, r.RateH = 800, r.RateI = 900;
    r.Outpatient = 50;
    // Only slots 0, 2, 7 and 8 of HMORate are set; the rows below reach no other slot.
    r.HMORate[0] = 1100, r.HMORate[2] = 1300, r.HMORate[7] = 1800, r.HMORate[8] = 1900;
    r.ICURate = 5000, r.HMOICURate = 5500;
    return r;
}

} // namespace

class TestReceivablePricing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row lists the patient type, the site stored as ClientName, the room class letter, the
    // settings and facts letters decoded in examPrice, and the expected price.
    void examPrice_data() {
        // settings: V IsVelanto, U isAllowICURate, S AllowHMOSocializedPricing, P IsAllowHMOPriceToAllPatients;
        // facts: F foundation, C in an ICU station, H HMO, E emergency-room visit, K Check_IfHMO.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("facts");
        QTest::addColumn<double>("price");
        // With nothing switched on, the room class letter picks the base rate: C gives RateC, 300.
        QTest::newRow("admission, class C") << "I"
                                            << "DEMO"
                                            << "C"
                                            << ""
                                            << "" << 300.0;
        // A letter that matches no rate leaves the price at 0.
        QTest::newRow("admission, letter J") << "I"
                                             << "DEMO"
                                             << "J"
                                             << ""
                                             << "" << 0.0;
        // At this site Check_IfHMO lifts class C from RateC (300) to RateH (800); the next row
        // shows the same class without it.
        QTest::newRow("VUNK, HMO") << "I"
                                   << "VUNK"
                                   << "C"
                                   << ""
                                   << "K" << 800.0;
        QTest::newRow("VUNK, not HMO") << "I"
                                       << "VUNK"
                                       << "C"
                                       << ""
                                       << "" << 300.0;
        // At this site the price follows the fixed rate class letter "B" (RateB, 200) and not the
        // room letter "C".
        QTest::newRow("ZAQ, the station's class") << "I"
                                                  << "ZAQ"
                                                  << "C"
                                                  << ""
                                                  << "" << 200.0;
        // A visit with neither HMO setting on and no facts comes to 0; the Outpatient rate of 50
        // is not taken.
        QTest::newRow("visit, both HMO settings off") << "O"
                                                      << "DEMO"
                                                      << ""
                                                      << ""
                                                      << "" << 0.0;
        // Under IsVelanto a foundation visit takes RateF, 600.
        QTest::newRow("visit, foundation") << "O"
                                           << "DEMO"
                                           << ""
                                           << "V"
                                           << "F" << 600.0;
        // Under socialized pricing an HMO visit takes HMORate[7] (1800), or HMORate[8] (1900) by
        // the emergency room; a visit that is not HMO falls back to RateA, 100.
        QTest::newRow("visit, HMO by the ER") << "O"
                                              << "DEMO"
                                              << ""
                                              << "S"
                                              << "HE" << 1900.0;
        QTest::newRow("visit, HMO") << "O"
                                    << "DEMO"
                                    << ""
                                    << "S"
                                    << "H" << 1800.0;
        QTest::newRow("visit, not HMO, socialized") << "O"
                                                    << "DEMO"
                                                    << ""
                                                    << "S"
                                                    << "" << 100.0;
        // With price-to-all also on, the HMO visit ends at RateH (800), so that rule overrides
        // socialized pricing.
        QTest::newRow("visit, HMO, both settings") << "O"
                                                   << "DEMO"
                                                   << ""
                                                   << "SP"
                                                   << "H" << 800.0;
        // Price-to-all gives an emergency-room visit RateI (900) and any other visit RateA (100).
        QTest::newRow("visit, ER, price to all") << "O"
                                                 << "DEMO"
                                                 << ""
                                                 << "P"
                                                 << "E" << 900.0;
        QTest::newRow("visit, price to all") << "O"
                                             << "DEMO"
                                             << ""
                                             << "P"
                                             << "" << 100.0;
        // The ICU rate needs both the setting U and the fact C; socialized HMO turns it into
        // HMOICURate (5500), and price-to-all then overrides it with RateH (800).
        QTest::newRow("ICU") << "I"
                             << "DEMO"
                             << "C"
                             << "U"
                             << "C" << 5000.0;
        QTest::newRow("ICU, HMO socialized") << "I"
                                             << "DEMO"
                                             << "C"
                                             << "US"
                                             << "CH" << 5500.0;
        QTest::newRow("ICU, HMO, price to all") << "I"
                                                << "DEMO"
                                                << "C"
                                                << "USP"
                                                << "CH" << 800.0;
        // A foundation patient in the ICU pays the ICU rate, not RateF, so the ICU rule wins over
        // the foundation rule.
        QTest::newRow("foundation in the ICU") << "I"
                                               << "DEMO"
                                               << "C"
                                               << "VU"
                                               << "FC" << 5000.0;
        // An admitted HMO patient in class C under socialized pricing takes HMORate[2], 1300.
        QTest::newRow("HMO socialized by class") << "I"
                                                 << "DEMO"
                                                 << "C"
                                                 << "S"
                                                 << "H" << 1300.0;
    }
    void examPrice() {
        QFETCH(QString, type);
        QFETCH(QString, site);
        QFETCH(QString, letter);
        QFETCH(QString, settings);
        QFETCH(QString, facts);
        QFETCH(double, price);
        HospitalSettings s;
        s.ClientName = site;
        s.IsVelanto = settings.contains(u'V');
        s.isAllowICURate = settings.contains(u'U');
        s.AllowHMOSocializedPricing = settings.contains(u'S');
        s.IsAllowHMOPriceToAllPatients = settings.contains(u'P');
        PatientFacts f;
        f.LateCharges = true;
        f.PatientType = type;
        // The visit number ends in "B" only for the "O" rows, so it agrees with the patient type.
        f.VisitNumber = type == u"O" ? QStringLiteral("309950B") : QStringLiteral("250101");
        f.RoomClassLetter = letter;
        // Fixed at "B" in every row, so a price of 200 shows that the rate class letter was used
        // and not the room letter.
        f.RateClassLetter = QStringLiteral("B");
        f.Foundation = facts.contains(u'F');
        f.InICU = facts.contains(u'C');
        f.HMO = facts.contains(u'H');
        f.ERVisit = facts.contains(u'E');
        f.CheckIfHMO = facts.contains(u'K');
        // Every row goes through the InPatient profile, visits included; only the facts and
        // settings tell them apart.
        QCOMPARE(charging::examPrice(charging::PricingProfile::InPatient, rates(), f, s), price);
    }

    // Every rate is taken to the cent.
    void ratesToTheCent() {
        ExamRates r;
        // 12.3456 rounds to 12.35. No other rate is set, so class C picks this one.
        r.RateC = 12.3456;
        PatientFacts f;
        f.LateCharges = true;
        f.PatientType = QStringLiteral("I");
        f.RoomClassLetter = QStringLiteral("C");
        // Default settings switch off every site rule, leaving only the base rate chosen by the
        // room letter.
        QCOMPARE(charging::lateChargeExamPrice(r, f, HospitalSettings()), 12.35);
    }
};

QTEST_GUILESS_MAIN(TestReceivablePricing)
#include "test_receivablepricing.moc"
