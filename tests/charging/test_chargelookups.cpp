// The charging look-ups of modGlobals against the stand-in database: each answers from the current state
// of the database, with its default when there is no row.

#include "chargingsupport.h"
#include "common/modglobals.h"

using namespace chargingtest;

// Each test starts from its own fixture made by demoSession in init and released in cleanup, so
// the rows a test updates or deletes are gone before the next one; db() dereferences that fixture
// and is only usable between those two slots.
class TestChargeLookups : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;
    db::Connection& db() { return m_fixture->db(); }

private Q_SLOTS:
    void init() { m_fixture = demoSession(); }
    void cleanup() { m_fixture.reset(); }

    void patientRateClass_data() {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("letter");
        // Each row is fed to GetPatientRateClass as id, patient type and room, with the letter
        // expected back.
        const auto row = [](const char* rowName, const char* idNum, const char* type, const char* room,
                            const char* letter) {
            QTest::newRow(rowName) << QString::fromUtf8(idNum) << QString::fromUtf8(type) << QString::fromUtf8(room)
                                   << QString::fromUtf8(letter);
        };
        row("in-patient: the room's class", "250102", "I", "210", "B");
        // Blanks around the id and the room are trimmed before the lookup: " 250103 " and " 305 "
        // find the same rows as their trimmed values, and room 305's class is C.
        row("in-patient, room given with blanks", " 250103 ", "I", " 305 ", "C");
        // An out-patient who is not special gets A without the room being consulted, which is why
        // room 305's C does not appear here.
        row("out-patient not special: A, room not asked", "310201B", "O", "305", "A");
        row("special admission: F whatever the room", "250109", "I", "305", "F");
        // Room 999 has no class row, so the answer is an empty string, not a default letter.
        row("room without a class", "250101", "I", "999", "");
        // "O " with its trailing blank does not match the out-patient type, so the room's class C
        // comes back instead of A.
        row("type compared as given", "310201B", "O ", "305", "C");
    }
    void patientRateClass() {
        QFETCH(QString, idNum);
        QFETCH(QString, type);
        QFETCH(QString, room);
        QFETCH(QString, letter);
        QCOMPARE(modGlobals::GetPatientRateClass(idNum, type, room), letter);
    }

    // What the nursing station answers decides: no row "A", 1 or "9" special, any other value the room.
    void nursingStationAnswers_data() {
        QTest::addColumn<QVariantList>("rows");
        QTest::addColumn<QString>("letter");
        QTest::newRow("no row") << QVariantList{} << "A";
        QTest::newRow("text 9") << QVariantList{QStringLiteral("9")} << "F";
        QTest::newRow("number 1") << QVariantList{1} << "F";
        QTest::newRow("number 2") << QVariantList{2} << "D";
        QTest::newRow("null") << QVariantList{QVariant()} << "D";
        QTest::newRow("text 0") << QVariantList{QStringLiteral("0")} << "D";
    }
    void nursingStationAnswers() {
        QFETCH(QVariantList, rows);
        QFETCH(QString, letter);
        // Each listed value becomes a one-column isSpecial row; the empty list gives the station
        // no row at all, which yields A.
        QList<QVariantList> answer;
        for (const QVariant& v : rows)
            answer << QVariantList{v};
        // The override answers in place of the station's procedure, so only its rows decide: 1 and
        // "9" give F, and any other value, null and "0" included, falls back to room 401's class
        // D.
        ProcedureOverride station("STATION..sp_Nurse_Get_PatientType", [answer](db::Connection&, const QVariantList&) {
            return db::Recordset({QStringLiteral("isSpecial")}, answer);
        });
        QCOMPARE(modGlobals::GetPatientRateClass(QStringLiteral("250105"), QStringLiteral("I"), QStringLiteral("401")),
                 letter);
    }

    void specialPatient_data() {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<bool>("special");
        QTest::newRow("type 9") << "250109" << true;
        QTest::newRow("regular") << "250101" << false;
        QTest::newRow("no extension row") << "240877" << false;
    }
    void specialPatient() {
        QFETCH(QString, idNum);
        QFETCH(bool, special);
        QCOMPARE(modGlobals::IsSpecialPatient(idNum), special);
    }

    void chargePlan_data() {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QVariant>("plan");
        QTest::addColumn<bool>("onPlan");
        const auto row = [](const char* rowName, const char* idNum, QVariant plan, bool onPlan) {
            QTest::newRow(rowName) << QString::fromUtf8(idNum) << plan << onPlan;
        };
        row("C", "310203B", QVariant(QStringLiteral("C")), true);
        row("I", "310203B", QVariant(QStringLiteral("I")), true);
        // The plan letter is compared case-sensitively: only "C" and "I" count, so "c" is off the
        // plan.
        row("small c", "310203B", QVariant(QStringLiteral("c")), false);
        row("none", "310203B", QVariant(), false);
        row("no visit", "999999B", QVariant(), false);
    }
    void chargePlan() {
        QFETCH(QString, idNum);
        QFETCH(QVariant, plan);
        QFETCH(bool, onPlan);
        // The plan is written onto the visit first, so the lookup reads this row's value; for
        // "999999B" the update matches no row and the answer is false.
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET HosPlan = ? WHERE IdNum = ?"),
                     {plan, idNum});
        QCOMPARE(modGlobals::IsChargePlanOutPatient(idNum), onPlan);
    }

    // The stock of the last item asked for, never the one before.
    void onHandOfTheLastItem() {
        db().execute(QStringLiteral("UPDATE INVENTORY..tbinvent SET OnHand = 75 WHERE ItemID = '10004' AND "
                                    "LocationID = '20'"));
        // GetOnHand returns nothing the test reads; its result lands in session().OnHandQty.
        modGlobals::GetOnHand(QStringLiteral("10004"), QStringLiteral("20"));
        QCOMPARE(session().OnHandQty, 75.0);
        // The second call, for location 21, leaves 0 rather than keeping the 75 from location 20.
        modGlobals::GetOnHand(QStringLiteral("10004"), QStringLiteral("21"));
        QCOMPARE(session().OnHandQty, 0.0);
    }

    void hmo_data() {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<bool>("hmo");
        // The leading blank in " 250103" does not stop the admission from being found.
        QTest::newRow("admission on an HMO plan") << " 250103" << true;
        QTest::newRow("visit on an HMO plan") << "310203B" << true;
        QTest::newRow("corporate account") << "250105" << false;
        QTest::newRow("personal account") << "250101" << false;
    }
    void hmo() {
        QFETCH(QString, idNum);
        QFETCH(bool, hmo);
        QCOMPARE(modGlobals::IsHMO(idNum), hmo);
    }

    void companyMarkup_data() {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("account");
        QTest::addColumn<double>("markup");
        const auto row = [](const char* rowName, const char* idNum, const char* account, double markup) {
            QTest::newRow(rowName) << QString::fromUtf8(idNum) << QString::fromUtf8(account) << markup;
        };
        row("admission: in-patient markup", "250104", "C0201", 15.0);
        row("company without markup", "250103", "C0101", 0.0);
        row("account without a company row", "250101", "100101", 0.0);
        // Discharged patients, closed visits and unknown numbers all end with an empty account and
        // no markup.
        row("discharged patient", "240877", "", 0.0);
        row("closed visit", "309950B", "", 0.0);
        row("unknown", "999999", "", 0.0);
    }
    void companyMarkup() {
        QFETCH(QString, idNum);
        QFETCH(QString, account);
        QFETCH(double, markup);
        // Both session values are set to leftovers first, so each row proves GetCompanyMarkup
        // overwrites them even when it finds no company.
        session().MarkupAccountNum = QStringLiteral("LEFT OVER");
        session().CompanyMarkup = 99;
        modGlobals::GetCompanyMarkup(idNum);
        QCOMPARE(session().MarkupAccountNum, account);
        QCOMPARE(session().CompanyMarkup, markup);
    }

    // A visit takes the company's out-patient markup; an admission of the same number comes first.
    void companyMarkupOfAVisit() {
        // Pointing the visit at account C0202 gives that company's out-patient markup of 5.
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET AccountNum = 'C0202' WHERE IdNum = "
                                    "'310201B'"));
        modGlobals::GetCompanyMarkup(QStringLiteral("310201B"));
        QCOMPARE(session().MarkupAccountNum, QStringLiteral("C0202"));
        QCOMPARE(session().CompanyMarkup, 5.0);
        // An admission with the same number, on C0201, now takes precedence: its in-patient markup
        // of 15 replaces the visit's 5.
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AccountNum) VALUES "
                                    "('310201B', '100115', 'C0201')"));
        modGlobals::GetCompanyMarkup(QStringLiteral("310201B"));
        QCOMPARE(session().MarkupAccountNum, QStringLiteral("C0201"));
        QCOMPARE(session().CompanyMarkup, 15.0);
    }

    void hmoSocializedPricingIsReadAgain() {
        // Starting from false shows the refresh reads the table rather than keeping the cached
        // value.
        settingsForWriting().AllowHMOSocializedPricing = false;
        db().execute(QStringLiteral("UPDATE Clinical_area..tbHospitalInfo SET AllowHMOSocializedPricing = 1"));
        modGlobals::RefreshHMOSocializedPricing();
        QVERIFY(settings().AllowHMOSocializedPricing);
        // With the hospital row deleted, the refresh leaves the last value read (true) instead of
        // resetting it.
        db().execute(QStringLiteral("DELETE FROM Clinical_area..tbHospitalInfo"));
        modGlobals::RefreshHMOSocializedPricing();
        QVERIFY(settings().AllowHMOSocializedPricing);
    }

    void formulary() {
        // The padded " 10007 " is still found as hemodialysis-classified, so the item id is
        // trimmed before the check.
        QVERIFY(modGlobals::IsHemodialysisClassified(QStringLiteral(" 10007 ")));
        QVERIFY(!modGlobals::IsHemodialysisClassified(QStringLiteral("10001")));
        QVERIFY(!modGlobals::IsPNFItem(QStringLiteral("10007")));
        QVERIFY(modGlobals::IsPNFPatient(QStringLiteral("10001")));
        QVERIFY(modGlobals::IsValidPHICPatient(QStringLiteral("250101")));
        QVERIFY(!modGlobals::IsValidPHICPatient(QStringLiteral("250102")));
    }

    void socializedPricingSwitch_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("on");
        QTest::newRow("0") << QVariant(0) << false;
        QTest::newRow("1") << QVariant(1) << true;
        // A null KeyValue counts as off, the same as 0.
        QTest::newRow("null") << QVariant() << false;
    }
    void socializedPricingSwitch() {
        QFETCH(QVariant, value);
        QFETCH(bool, on);
        db().execute(QStringLiteral("UPDATE INVENTORY..tbInvSwitch SET KeyValue = ? WHERE IDKey = '89'"), {value});
        QCOMPARE(modGlobals::GetSocializedPricingSwitch(), on);
    }

    void socializedPricingSwitchWithoutItsKey() {
        // With every switch row deleted, key 89 is missing and the switch reads as off.
        db().execute(QStringLiteral("DELETE FROM INVENTORY..tbInvSwitch"));
        QVERIFY(!modGlobals::GetSocializedPricingSwitch());
    }
};

QTEST_MAIN(TestChargeLookups)
#include "test_chargelookups.moc"
