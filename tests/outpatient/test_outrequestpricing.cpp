// The out-patient window's exam price, typed into its real grid: one table of cases through the whole
// cascade (site VUNK, the HMO and emergency-room settings, the charge plan, foundation, international,
// HMO socialized pricing with its setting read again from the database, the HMO price for all patients
// with the VA mark-up, and Hospital-A socialized pricing). The exam PA901 carries a different price in every
// column, so the price shown names the column the cascade chose.

#include "common/sessionstate.h"
#include "outpatientsupport.h"

using namespace chargingtest;
using namespace outpatienttest;

namespace {

// The exam's prices: RateA 100, RateF 600, RateH 800, RateI 900, HMORateA 1100, HMORateH 1800, HMORateI 1900.
void addExam(db::Connection& c) {
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoKLVExam (KLVExamID, KlvExam, RevenueID, RateA, RateB, "
                             "RateC, RateD, RateE, RateF, RateG, RateH, RateI, Outpatient, HMORateA, HMORateB, "
                             "HMORateC, HMORateD, HMORateE, HMORateF, HMORateG, HMORateH, HMORateI, HMORateJ, "
                             "FixRate, Unrestricted) VALUES ('PA901', 'PRICING PROBE', 'PA', 100, 200, 300, 400, "
                             "500, 600, 700, 800, 900, 50, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900, "
                             "2000, 'Y', '1')"));
    // An HMO account whose company adds a 10 % mark-up to its out-patients' HMO price.
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company, Class, InterNational, "
                             "MarkupIn, MarkupOut) VALUES ('VA', 'VETERANS ASSISTANCE PLAN', 'P', 'N', 5, 10)"));
}

// A visit of PASCUAL, TERESA charged to `account` ("100115" her own).
void addVisit(db::Connection& c, const QString& account, bool er, const QString& plan, bool foundation) {
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate, AccountNum, ERNum, "
                             "HosPlan, Velanto, DoctorID1, Class) VALUES ('390001B', '100115', '2026-03-16 08:00:00', "
                             "?, ?, ?, ?, 'D108', 'A')"),
              {account, er ? QVariant(QStringLiteral("ER-9001")) : QVariant(),
               plan.isEmpty() ? QVariant() : QVariant(plan), foundation ? 1 : 0});
}

} // namespace

class TestOutRequestPricing : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;

private Q_SLOTS:
    void init() { m_fixture = outPatientSession(); }
    void cleanup() { m_fixture.reset(); }

    void examPrice_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("switches"); // hmorate errate velanto international social hmoall hospitala
        QTest::addColumn<QString>("account");  // 100115 personal, C0101 HMO, C0201 international, VA
        QTest::addColumn<bool>("er");
        QTest::addColumn<QString>("plan");
        QTest::addColumn<bool>("foundation");
        QTest::addColumn<QString>("price");
        const auto row = [](const char* name, const char* site, const char* switches, const char* account, bool er,
                            const char* plan, bool foundation, const char* price) {
            QTest::newRow(name) << QString::fromLatin1(site) << QString::fromLatin1(switches)
                                << QString::fromLatin1(account) << er << QString::fromLatin1(plan) << foundation
                                << QString::fromLatin1(price);
        };
        // A. The base rate.
        row("VUNK, HMO visit: RateH whatever the settings", "VUNK", "errate", "C0101", true, "", false, "800.00");
        row("VUNK, own account: RateA, no ER rate", "VUNK", "errate", "100115", true, "", false, "100.00");
        row("HMO rate, HMO patient", "DEMO", "hmorate errate", "C0101", true, "", false, "800.00");
        row("HMO rate, own account", "DEMO", "hmorate", "100115", false, "C", false, "100.00");
        row("ER rate, ER visit", "DEMO", "errate", "100115", true, "C", false, "900.00");
        row("ER rate, no ER number, charge plan", "DEMO", "errate", "100115", false, "C", false, "800.00");
        row("no rate setting, charge plan I", "DEMO", "", "100115", false, "I", false, "800.00");
        row("no rate setting, own account", "DEMO", "", "100115", true, "", false, "100.00");
        // B to F replace what came before when they apply.
        row("foundation", "DEMO", "velanto", "100115", false, "C", true, "600.00");
        row("foundation setting off", "DEMO", "", "100115", false, "", true, "100.00");
        row("international company", "DEMO", "international", "C0201", false, "", false, "1100.00");
        row("HMO socialized, HMO ER visit", "DEMO", "social", "C0101", true, "", false, "1900.00");
        row("HMO socialized, HMO visit", "DEMO", "social", "C0101", false, "", false, "1800.00");
        row("HMO socialized, own account", "DEMO", "social", "100115", false, "C", false, "100.00");
        row("HMO socialized off in the database", "DEMO", "", "C0101", false, "C", false, "800.00");
        row("HMO price to all, VA account with its mark-up", "DEMO", "hmoall", "VA", false, "", false, "880.00");
        row("HMO price to all, HMO account", "DEMO", "hmoall velanto", "C0101", false, "", true, "800.00");
        row("HMO price to all, not HMO, ER visit", "DEMO", "hmoall", "100115", true, "C", false, "900.00");
        row("HMO price to all, not HMO", "DEMO", "hmoall", "100115", false, "C", false, "100.00");
        row("Hospital-A socialized, HMO", "DEMO", "hospitala hmoall", "C0101", false, "", false, "1100.00");
        row("Hospital-A socialized, not HMO", "DEMO", "hospitala", "100115", false, "", false, "800.00");
    }

    // The setting of HMO socialized pricing is read again from the database before every exam: the row
    // says what the program started with is no longer so (or is now so).
    void examPrice() {
        QFETCH(QString, site);
        QFETCH(QString, switches);
        QFETCH(QString, account);
        QFETCH(bool, er);
        QFETCH(QString, plan);
        QFETCH(bool, foundation);
        QFETCH(QString, price);
        db::Connection& c = m_fixture->db();
        addExam(c);
        addVisit(c, account, er, plan, foundation);
        const bool social = switches.contains(u"social");
        c.execute(QStringLiteral("UPDATE Clinical_area..tbHospitalInfo SET AllowHMOSocializedPricing = ?"),
                  {social ? 1 : 0});
        HospitalSettings& s = settingsForWriting();
        s.ClientName = site;
        s.isAllowHMORate = switches.contains(u"hmorate");
        s.isAllowERRate = switches.contains(u"errate");
        s.IsVelanto = switches.contains(u"velanto");
        s.IsInterNationalRate = switches.contains(u"international");
        s.AllowHMOSocializedPricing = !social;
        s.IsAllowHMOPriceToAllPatients = switches.contains(u"hmoall");
        s.AllowHospitalASocializedPricing = switches.contains(u"hospitala");
        forms::test::ScriptedResponder answers;
        charging::ChargeLine line;
        withOutRequest(visit(QStringLiteral("390001B")), [&](frmOutRequest& w) {
            Tessellon::ctlGrid* g = grid(&w);
            requesttest::typeCell(g, QStringLiteral("PA"));
            requesttest::typeCell(g, QStringLiteral("PA901"));
            line = lineAt(&w, 1);
            QCOMPARE(g->Col(), int(charging::Type));
        });
        QVERIFY2(answers.prompts().isEmpty(), qPrintable(answers.texts().join(u'|')));
        QCOMPARE(line.Code, QStringLiteral("PA901"));
        QCOMPARE(line.Description, QStringLiteral("PRICING PROBE"));
        QCOMPARE(line.Quantity, QStringLiteral("1"));
        QCOMPARE(line.Price, price);
        QCOMPARE(line.Amount, price);
        QCOMPARE(line.BasePrice, price);
        QCOMPARE(line.RateLock, QStringLiteral("Y"));
        QCOMPARE(settings().AllowHMOSocializedPricing, social);
    }
};

QTEST_MAIN(TestOutRequestPricing)
#include "test_outrequestpricing.moc"
