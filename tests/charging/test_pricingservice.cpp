// The pricing service's look-ups against the stand-in database, in the in-patient and out-patient
// profiles, and the prices it asks its rules for on real patients.

#include "charging/pricingservice.h"
#include "chargingsupport.h"

using namespace chargingtest;
using charging::PricingProfile;
using charging::PricingService;

namespace {

// Each helper builds a fresh service per call, so no test shares service state between the
// in-patient and out-patient look-ups it compares.
PricingService inPatient() {
    return PricingService(PricingProfile::InPatient);
}
PricingService outPatient() {
    return PricingService(PricingProfile::OutPatient);
}

// Looks up an exam code in the PA section through the session's code search and returns the record
// the search fills in; a code that isn't found stops the whole run with a fatal message rather
// than pricing an empty record.
suite::KLVExamRecord exam(const QString& code) {
    Lunadrel::clsCodeSearch& search = *session().CodeSearch;
    search.SearchMode = true;
    search.OtherSectionID = QStringLiteral("PA");
    QString text = code;
    if (!search.SearchListing(text, suite::ExamList))
        qFatal("no exam %s", qPrintable(code));
    return search.KLVExamRecord;
}

// Builds a request context holding only the patient number, room and room-class letter that the
// in-patient price rows vary; every other field keeps its default.
charging::RequestContext admitted(const QString& idNum, const QString& room, const QString& letter) {
    charging::RequestContext c;
    c.IdNum = idNum;
    c.Room = room;
    c.RoomClassLetter = letter;
    return c;
}

} // namespace

// Checks the pricing service's yes/no look-ups, its rate look-ups and its full exam prices against
// the demo database, changing single rows or settings to reach each case.
class TestPricingService : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;
    db::Connection& db() { return m_fixture->db(); }

private Q_SLOTS:
    // init and cleanup run around every test function and every data row, so each row starts from
    // a new demo session and the UPDATEs and INSERTs below never leak into the next row.
    void init() { m_fixture = demoSession(); }
    void cleanup() { m_fixture.reset(); }

    void hmo_data() {
        QTest::addColumn<bool>("in");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<bool>("hmo");
        const auto row = [](const char* rowName, bool in, const char* idNum, bool hmo) {
            QTest::newRow(rowName) << in << QString::fromUtf8(idNum) << hmo;
        };
        // The spaces around the number show that the in-patient look-up trims the number before it
        // matches; an untrimmed match would find no admission and return false.
        row("admission on an HMO plan", true, " 250103 ", true);
        row("admission, corporate", true, "250105", false);
        // A number with no admission or visit row answers false rather than failing, in both
        // profiles.
        row("no admission", true, "999999", false);
        row("visit, account with letters", false, "310203B", true);
        row("visit, account of digits", false, "310201B", false);
        row("no visit", false, "999999B", false);
    }
    void hmo() {
        QFETCH(bool, in);
        QFETCH(QString, idNum);
        QFETCH(bool, hmo);
        QCOMPARE((in ? inPatient() : outPatient()).Check_IfHMO(idNum), hmo);
    }

    void visitAccountWithoutANumberIsHmo_data() {
        QTest::addColumn<QVariant>("account");
        QTest::newRow("null") << QVariant();
        QTest::newRow("empty") << QVariant(QString());
    }
    // Only this one visit's account is changed; an account left null or set to an empty string
    // both count as HMO, unlike the same visit's digit account, which counts as not HMO in the hmo
    // rows.
    void visitAccountWithoutANumberIsHmo() {
        QFETCH(QVariant, account);
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET AccountNum = ? WHERE IdNum = '310201B'"),
                     {account});
        QVERIFY(outPatient().Check_IfHMO(QStringLiteral("310201B")));
    }

    void companyAccount_data() {
        QTest::addColumn<bool>("in");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<bool>("company");
        const auto row = [](const char* rowName, bool in, const char* idNum, bool company) {
            QTest::newRow(rowName) << in << QString::fromUtf8(idNum) << company;
        };
        row("admission, company", true, "250103", true);
        row("admission, personal", true, "250101", false);
        row("no admission", true, "999999", false);
        row("visit, company", false, "310203B", true);
        row("visit, personal", false, "310201B", false);
    }
    void companyAccount() {
        QFETCH(bool, in);
        QFETCH(QString, idNum);
        QFETCH(bool, company);
        // GetCompanyPrice answers true only for a company account; a personal account or an
        // unknown number gives false.
        QCOMPARE((in ? inPatient() : outPatient()).GetCompanyPrice(idNum), company);
    }

    void foundation_data() {
        QTest::addColumn<bool>("in");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<bool>("foundation");
        const auto row = [](const char* rowName, bool in, const char* idNum, bool foundation) {
            QTest::newRow(rowName) << in << QString::fromUtf8(idNum) << foundation;
        };
        // The in-patient side decides by admission type and the out-patient side by a flag on the
        // visit, so each profile gets one row that matches and one that doesn't.
        row("admission type JC", true, "250108", true);
        row("admission type R", true, "250101", false);
        row("visit flagged", false, "310206B", true);
        row("visit not flagged", false, "310201B", false);
    }
    void foundation() {
        QFETCH(bool, in);
        QFETCH(QString, idNum);
        QFETCH(bool, foundation);
        QCOMPARE((in ? inPatient() : outPatient()).isVelantoPatient(idNum), foundation);
    }

    void admissionQuestions() {
        // The international and ICU questions read the admission, so the out-patient profile
        // answers false even for a visit number.
        QVERIFY(inPatient().Check_IfInterNationalRate(QStringLiteral("250104")));
        QVERIFY(!inPatient().Check_IfInterNationalRate(QStringLiteral("250103")));
        QVERIFY(!outPatient().Check_IfInterNationalRate(QStringLiteral("310203B")));
        QVERIFY(inPatient().Check_IfICURate(QStringLiteral("250106")));
        QVERIFY(inPatient().Check_IfICURate(QStringLiteral("250107")));
        QVERIFY(!inPatient().Check_IfICURate(QStringLiteral("250101")));
        // The station compares exactly.
        db().execute(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET StationID = 'ICU ' WHERE RoomID = 'ICU-1'"));
        QVERIFY(!inPatient().Check_IfICURate(QStringLiteral("250106")));
        // Admission 250110 is the only one here for which the service still asks about cash basis.
        QVERIFY(!inPatient().IsNotAskCashBasis(QStringLiteral("250110")));
        QVERIFY(inPatient().IsNotAskCashBasis(QStringLiteral("250101")));
        QVERIFY(inPatient().IsNotAskCashBasis(QStringLiteral("240877")));
    }

    void emergencyRoom_data() {
        QTest::addColumn<QVariant>("erNum");
        QTest::addColumn<bool>("er");
        // Any non-empty ER number marks the visit as an emergency-room visit; both an empty string
        // and a null give false.
        QTest::newRow("number") << QVariant(QStringLiteral("ER-1")) << true;
        QTest::newRow("empty") << QVariant(QString()) << false;
        QTest::newRow("null") << QVariant() << false;
    }
    void emergencyRoom() {
        QFETCH(QVariant, erNum);
        QFETCH(bool, er);
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET ERNum = ? WHERE IdNum = '310202B'"),
                     {erNum});
        QCOMPARE(outPatient().Check_IfERRate(QStringLiteral("310202B")), er);
        // A visit that doesn't exist is never priced at the ER rate, whatever ERNum was set to.
        QVERIFY(!outPatient().Check_IfERRate(QStringLiteral("999999B")));
    }

    void examQuestions() {
        // PA001: base 1450; HMOICURate 1.95 x base, ICURate 1.60 x base.
        QCOMPARE(inPatient().GetInterNationalRate(QStringLiteral("PA001"), QStringLiteral("HMOICURATE")), 2828.0);
        // The out-patient profile gives 0 for the international rate even for a code with a rate,
        // and an unknown code gives 0 in the in-patient profile too.
        QCOMPARE(outPatient().GetInterNationalRate(QStringLiteral("PA001"), QStringLiteral("HMOICURATE")), 0.0);
        QCOMPARE(inPatient().GetInterNationalRate(QStringLiteral("PA001"), QStringLiteral("C")), 2175.0);
        QCOMPARE(inPatient().GetInterNationalRate(QStringLiteral("ZZ"), QStringLiteral("C")), 0.0);
        // 1.60 x 1450 = 2320, exactly as in the comment above; the HMOICURate case gives 1.95 x
        // 1450 = 2827.5, expected as 2828.
        QCOMPARE(inPatient().GetICURate(QStringLiteral("PA001")), 2320.0);
        QCOMPARE(outPatient().GetERRate(QStringLiteral("PA001")), 1667.0);
        QCOMPARE(outPatient().GetHMORate(QStringLiteral("PA001")), 1813.0);
        // Once the column is null the look-up falls back to 0 instead of failing or reusing the
        // base price.
        db().execute(QStringLiteral("UPDATE BUILD_FILE..tbCoKLVExam SET ICURate = NULL WHERE KLVExamID = 'PA001'"));
        QCOMPARE(inPatient().GetICURate(QStringLiteral("PA001")), 0.0);
    }

    void fixedAndRestricted_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QVariant>("fixRate");
        QTest::addColumn<QVariant>("unrestricted");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<bool>("restricted");
        const auto row = [](const char* rowName, const char* code, QVariant fixRate, QVariant unrestricted, bool fixed,
                            bool restricted) {
            QTest::newRow(rowName) << QString::fromUtf8(code) << fixRate << unrestricted << fixed << restricted;
        };
        // FixRate is compared case-sensitively: "Y" marks a fixed rate but "y" in the next row
        // does not; an Unrestricted of "0" makes the exam restricted and "1" does not.
        row("Y and 0", "PA001", QVariant(QStringLiteral("Y")), QVariant(QStringLiteral("0")), true, true);
        row("y and 1", "PA001", QVariant(QStringLiteral("y")), QVariant(QStringLiteral("1")), false, false);
        row("nulls", "PA001", QVariant(), QVariant(), false, false);
        // No exam ZZ1 exists, so the UPDATE changes no row and both questions answer false for a
        // missing exam.
        row("no exam", "ZZ1", QVariant(), QVariant(), false, false);
    }
    void fixedAndRestricted() {
        QFETCH(QString, code);
        QFETCH(QVariant, fixRate);
        QFETCH(QVariant, unrestricted);
        QFETCH(bool, fixed);
        QFETCH(bool, restricted);
        db().execute(
            QStringLiteral("UPDATE BUILD_FILE..tbCoKLVExam SET FixRate = ?, Unrestricted = ? WHERE KLVExamID = ?"),
            {fixRate, unrestricted, code});
        QCOMPARE(inPatient().IsFixrateComm(code), fixed);
        QCOMPARE(outPatient().IsRestrictedExam(code), restricted);
    }

    void after5pm_data() {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("after");
        // 17:01 counts as after five but 17:00:59 does not, so the seconds within the 17:00 minute
        // never tip the answer.
        QTest::newRow("17:01") << QTime(17, 1) << true;
        QTest::newRow("17:00:59") << QTime(17, 0, 59) << false;
        // Early morning also counts as after office hours, so the check is not a simple "later
        // than 17:00 on the same day".
        QTest::newRow("06:00") << QTime(6, 0) << true;
    }
    void after5pm() {
        QFETCH(QTime, time);
        QFETCH(bool, after);
        ClockPin pin(QDateTime(QDate(2026, 3, 16), time));
        QCOMPARE(inPatient().After5pm(), after);
    }

    void age() {
        // The birthdays lie three days apart and give ages one year apart, so these expectations
        // hold only while the current date falls between them; an empty or unparseable date gives
        // "0" instead of an error.
        QCOMPARE(inPatient().ComputeAge(QStringLiteral("03/14/1958")), QStringLiteral("68"));
        QCOMPARE(outPatient().ComputeAge(QStringLiteral("03/17/1958")), QStringLiteral("67"));
        QCOMPARE(inPatient().ComputeAge(QString()), QStringLiteral("0"));
        QCOMPARE(inPatient().ComputeAge(QStringLiteral("not a date")), QStringLiteral("0"));
    }

    void precautionsAndMarkupList() {
        // The patient number is trimmed before the look-up, and a visit with no precautions gives
        // an empty string.
        QCOMPARE(inPatient().GetPrecaution(QStringLiteral(" 250101 ")), QStringLiteral("ON HOME OXYGEN; NO SEDATIVES"));
        QCOMPARE(outPatient().GetPrecaution(QStringLiteral("310202B")), QStringLiteral("CONTACT PRECAUTIONS"));
        QCOMPARE(outPatient().GetPrecaution(QStringLiteral("310207B")), QString());
        const db::Recordset markups = inPatient().Get_Markup();
        // The demo markup table has three rows; the first row's percent is 10, and the text check
        // reads the description column.
        QCOMPARE(markups.recordCount(), 3);
        QCOMPARE(markups.value(1).toDouble(), 10.0); // the second column is the percent
        QCOMPARE(markups.text(2), QStringLiteral("10% - AFTER OFFICE HOURS"));
        // The PDAF switch is off in the demo settings.
        QVERIFY(!inPatient().isAllowPDAF());
    }

    void dailyCharges() {
        // A request for item PA004 on hospital number 100101 already exists, so asking for PA004
        // again counts as a second daily charge.
        db().execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoMaster (RequestNum, HospNum, IdNum, ItemID, "
                                    "RefNum, transdate, RequestStatus) VALUES ('999001', '100101', '250101', 'PA004', "
                                    "'C9001PA', '2026-03-16 08:00:00', 'X')"));
        // The responder must exist before CheckDailyCharges runs, because it records every message
        // box shown while it lives; its prompts are what the test checks.
        forms::test::ScriptedResponder answers;
        // The spaces around the hospital number still find the request, so the number is trimmed
        // before the search.
        inPatient().CheckDailyCharges(QStringLiteral(" 100101 "), QStringLiteral("PA004"));
        QCOMPARE(answers.prompts().size(), 1);
        QVERIFY2(answers.last().text.contains(QStringLiteral("PA004")), qPrintable(answers.last().text));
        QCOMPARE(answers.last().title, QStringLiteral("Message"));
        QCOMPARE(answers.last().icon, forms::Icon::Information);
        answers.clear();
        // No PA003 request exists for this patient, so no message is raised.
        inPatient().CheckDailyCharges(QStringLiteral("100101"), QStringLiteral("PA003"));
        QVERIFY(answers.prompts().isEmpty());
    }

    // The prices the service asks for on real patients (PA001: base 1450).
    void examPrices_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("switches");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<double>("price");
        const auto row = [](const char* rowName, const char* site, const char* switches, const char* idNum,
                            const char* room, const char* letter, double price) {
            QTest::newRow(rowName) << QString::fromUtf8(site) << QString::fromUtf8(switches) << QString::fromUtf8(idNum)
                                   << QString::fromUtf8(room) << QString::fromUtf8(letter) << price;
        };
        row("class C", "DEMO", "", "250103", "305", "C", 1740.0);
        row("class outside A to I", "DEMO", "", "250103", "305", "Z", 0.0);
        // At the ZAQ site the price comes from the letter the station gives, not the E passed in
        // the context.
        row("ZAQ asks the station for the letter", "ZAQ", "", "250102", "210", "E", 1595.0);
        row("ZAQ special admission", "ZAQ", "", "250109", "306", "C", 1160.0);
        row("international class D", "DEMO", "international", "250104", "401", "D", 2320.0);
        // With the HMO-social and ICU switches on, an HMO patient in CCU pays HMOICURate (2828)
        // while a non-HMO patient in NICU pays ICURate (1450 x 1.60 = 2320).
        row("HMO in CCU", "DEMO", "hmosocial icu", "250114", "CCU-1", "D", 2828.0);
        row("non-HMO in NICU", "DEMO", "hmosocial icu", "250107", "NICU-1", "C", 2320.0);
        // With the HMO price given to all patients, a plain corporate account pays the same 1813
        // that GetHMORate returns for PA001.
        row("HMO price to all, plain account", "DEMO", "hmoall", "250103", "305", "C", 1813.0);
        row("foundation", "DEMO", "velanto", "250108", "202", "A", 1160.0);
    }
    void examPrices() {
        QFETCH(QString, site);
        QFETCH(QString, switches);
        QFETCH(QString, idNum);
        QFETCH(QString, room);
        QFETCH(QString, letter);
        QFETCH(double, price);
        // Every row sets all five switches, so a switch set by an earlier row can't reach this one
        // even if the settings outlived the fixture.
        HospitalSettings& s = settingsForWriting();
        s.ClientName = site;
        s.IsInterNationalRate = switches.contains(u"international");
        s.AllowHMOSocializedPricing = switches.contains(u"hmosocial");
        s.isAllowICURate = switches.contains(u"icu");
        s.IsAllowHMOPriceToAllPatients = switches.contains(u"hmoall");
        s.IsVelanto = switches.contains(u"velanto");
        QCOMPARE(inPatient().ExamPrice(exam(QStringLiteral("PA001")), admitted(idNum, room, letter)), price);
    }

    // An HMO patient on the account "VA" pays RateH and the company's markup.
    void vaAccountPaysTheMarkup() {
        // The new company charges a 10 percent markup on in-patient prices; 250102 then carries it
        // as both its accounts.
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company, Class, InterNational, "
                                    "MarkupIn, MarkupOut) VALUES ('VA', 'VETERANS AFFAIRS OFFICE', 'P', 'N', 10, 10)"));
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AccountNum = 'VA', AccountNum1 = 'VA' WHERE "
                                    "IdNum = '250102'"));
        // RateH 100 plus the 10 percent markup gives 100 + 10 = 110.
        db().execute(QStringLiteral("UPDATE BUILD_FILE..tbCoKLVExam SET RateH = 100 WHERE KLVExamID = 'PA001'"));
        settingsForWriting().IsAllowHMOPriceToAllPatients = true;
        QCOMPARE(inPatient().ExamPrice(exam(QStringLiteral("PA001")),
                                       admitted(QStringLiteral("250102"), QStringLiteral("210"), QStringLiteral("B"))),
                 110.0);
    }

    // The out-patient window reads the HMO socialized-pricing setting again before it prices.
    void outPatientTakesAChangedSettingAtOnce() {
        // The in-memory setting says off while the database says on, so the price shows which one
        // the out-patient window used.
        settingsForWriting().AllowHMOSocializedPricing = false;
        db().execute(QStringLiteral("UPDATE Clinical_area..tbHospitalInfo SET AllowHMOSocializedPricing = 1"));
        charging::RequestContext visit;
        visit.Profile = PricingProfile::OutPatient;
        visit.PatientType = QStringLiteral("O");
        visit.IdNum = QStringLiteral("310203B");
        visit.RoomClassLetter = QStringLiteral("A");
        // An HMO visit not from the emergency room: HMORateH (1.40 x 1450).
        QCOMPARE(outPatient().ExamPrice(exam(QStringLiteral("PA001")), visit), 2030.0);
        // The in-patient window uses the value as last read.
        settingsForWriting().AllowHMOSocializedPricing = false;
        // 1740 is the class C price with no switch on, as in the examPrices row for the same
        // admission and room.
        QCOMPARE(inPatient().ExamPrice(exam(QStringLiteral("PA001")),
                                       admitted(QStringLiteral("250103"), QStringLiteral("305"), QStringLiteral("C"))),
                 1740.0);
    }
};

// QTEST_MAIN supplies main and runs each private slot; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPricingService)
#include "test_pricingservice.moc"
