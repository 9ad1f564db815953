// The exam master record class and the charge-slip and pricing routines of the older entry windows.

#include "charging/clsloadexam.h"
#include "charging/modstoredprocs.h"
#include "chargingsupport.h"

using namespace chargingtest;

// Each slot runs between init and cleanup, so every test starts from a new demo session and none
// sees the exam, counter callback or rows left by another.
class TestOlderRoutines : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;
    db::Connection& db() { return m_fixture->db(); }

private Q_SLOTS:
    void init() { m_fixture = demoSession(); }
    void cleanup() {
        // The exam object and the display callback outlive a single test, so both are reset here;
        // secondChargeSlipCounter's callback captures a local by reference, and leaving it set
        // would keep that reference after the test returns.
        charging::releaseLoadExamObj();
        modStoredProcs::setNextChargeSlipDisplay({});
        m_fixture.reset();
    }

    void loadsAnExam() {
        charging::clsLoadExam& exam = charging::LoadExamObj();
        // The values checked below are the demo row for PA003: rates come back as doubles, while
        // the professional fees come back as text ("500", "600").
        exam.LoadExam(QStringLiteral("PA003"));
        QVERIFY(exam.Found());
        QCOMPARE(exam.ExamID(), QStringLiteral("PA003"));
        QCOMPARE(exam.Exam(), QStringLiteral("PULMONARY FUNCTION TEST (SPIROMETRY)"));
        QCOMPARE(exam.RateA(), 2200.0);
        QCOMPARE(exam.RateE(), 3190.0);
        QCOMPARE(exam.Status(), QStringLiteral("A"));
        QCOMPARE(exam.Classification(), QStringLiteral("A"));
        QVERIFY(exam.WithPF());
        QCOMPARE(exam.ProfFeeA(), QStringLiteral("500"));
        QCOMPARE(exam.ProfFeeB(), QStringLiteral("600"));
        QCOMPARE(exam.SectionID(), QString());
        QCOMPARE(exam.Section(), QString());
        // The same instance serves every caller until it is released.
        QCOMPARE(&charging::LoadExamObj(), &exam);
    }

    // An exam that is not found leaves the last one readable.
    void unknownExamKeepsTheLastOne() {
        charging::clsLoadExam& exam = charging::LoadExamObj();
        // Loading PA001 and then the unknown ZZ9 turns Found false, but the fields still hold
        // PA001's values, RateA 1450.
        exam.LoadExam(QStringLiteral("PA001"));
        exam.LoadExam(QStringLiteral("ZZ9"));
        QVERIFY(!exam.Found());
        QCOMPARE(exam.ExamID(), QStringLiteral("PA001"));
        QCOMPARE(exam.RateA(), 1450.0);
    }

    void emptyColumns() {
        // Clearing columns shows how nulls are read: RateB gives 0.0, ProfFeeD gives "0",
        // Classification falls back to "A", WithPF gives false and Status gives an empty string;
        // ProfFeeC 87.5 comes back as "87.5" with no trailing zero.
        db().execute(QStringLiteral("UPDATE BUILD_FILE..tbCoKLVExam SET RateB = NULL, Classification = NULL, WithPF = "
                                    "NULL, Status = NULL, ProfFeeC = 87.5, ProfFeeD = NULL WHERE KLVExamID = 'PA002'"));
        charging::clsLoadExam& exam = charging::LoadExamObj();
        exam.LoadExam(QStringLiteral("PA002"));
        QCOMPARE(exam.RateB(), 0.0);
        QCOMPARE(exam.Classification(), QStringLiteral("A"));
        QVERIFY(!exam.WithPF());
        QCOMPARE(exam.Status(), QString());
        QCOMPARE(exam.ProfFeeC(), QStringLiteral("87.5"));
        QCOMPARE(exam.ProfFeeD(), QStringLiteral("0"));
    }

    // The counter at 1221 gives C1221R and leaves 1222, which the main window's label then shows.
    void secondChargeSlipCounter() {
        QString shown;
        // The callback records the number that RefreshNextChargeSlipLabel passes to it.
        modStoredProcs::setNextChargeSlipDisplay([&shown](const QString& number) { shown = number; });
        // Worked: the stored counter 1221 becomes "C" + "1221" + "R", and the stored counter moves
        // on to 1222, which the next call uses for C1222R.
        QCOMPARE(modStoredProcs::NextOutPatientChargeSlip(), QStringLiteral("C1221R"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoSlip")).toInt(), 1222);
        modStoredProcs::RefreshNextChargeSlipLabel();
        QCOMPARE(shown, QStringLiteral("1222"));
        QCOMPARE(modStoredProcs::NextOutPatientChargeSlip(), QStringLiteral("C1222R"));
    }

    // Drawn inside a save that rolls back, the number is given back.
    void counterFollowsTheCallersTransaction() {
        {
            // The transaction is destroyed at the end of the block without a commit, so the
            // increment made inside it is undone and the counter reads 1221 again.
            db::Transaction save(db());
            QCOMPARE(modStoredProcs::NextOutPatientChargeSlip(), QStringLiteral("C1221R"));
        }
        QCOMPARE(db().scalar(QStringLiteral("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoSlip")).toInt(), 1221);
    }

    void laserFee_data() {
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<double>("fee");
        // Each row gives a revenue code, an exam code, a room-class letter and the fee
        // GetLaserProfFee must return.
        const auto row = [](const char* rowName, const char* revenue, const char* code, const char* letter,
                            double fee) {
            QTest::newRow(rowName) << QString::fromUtf8(revenue) << QString::fromUtf8(code) << QString::fromUtf8(letter)
                                   << fee;
        };
        row("class B", "LR", "LR001", "B", 3500.0);
        row("class C without a fee", "LR", "LR001", "C", 0.0);
        // A class letter Z falls back to the class A fee, 3000; an unknown exam or a revenue other
        // than LR gives 0.
        row("class Z takes A", "LR", "LR001", "Z", 3000.0);
        row("unknown exam", "LR", "LR999", "B", 0.0);
        row("not laser", "PA", "LR001", "B", 0.0);
    }
    void laserFee() {
        QFETCH(QString, revenue);
        QFETCH(QString, code);
        QFETCH(QString, letter);
        QFETCH(double, fee);
        QCOMPARE(modStoredProcs::GetLaserProfFee(revenue, code, letter), fee);
    }

    void lookUps() {
        // Only OX001 is a fixed-rate revenue; OX003 and an unknown code both give false.
        QVERIFY(modStoredProcs::IsFixRateRevenue(QStringLiteral("OX001")));
        QVERIFY(!modStoredProcs::IsFixRateRevenue(QStringLiteral("OX003")));
        QVERIFY(!modStoredProcs::IsFixRateRevenue(QStringLiteral("ZZ")));
        // Room 401 is class D; an unknown room gives a null QString rather than a letter.
        QCOMPARE(modStoredProcs::GetRoomClass(QStringLiteral("401")), QStringLiteral("D"));
        QCOMPARE(modStoredProcs::GetRoomClass(QStringLiteral("999")), QString());
    }

    void alreadyChargedWarning() {
        // Two earlier charges at the same time: PA004 for 350 and PA005 for 0.
        db().execute(QStringLiteral("INSERT INTO BILLING..tbBillTransaction (IdNum, RevenueID, ItemID, Amount, "
                                    "TransDate) VALUES ('250112', 'PA', 'PA004', 350, '2026-03-15 09:00:00'), "
                                    "('250112', 'PA', 'PA005', 0, '2026-03-15 09:00:00')"));
        forms::test::ScriptedResponder answers;
        // The warning shows the code in brackets, the name, and the charge time as MM/dd/yyyy
        // h:mm:ss AM/PM.
        modStoredProcs::WarnIfAlreadyCharged(QStringLiteral("250112"), QStringLiteral("PA"), QStringLiteral("PA004"),
                                             QStringLiteral("PEAK FLOW MEASUREMENT"));
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("Patient was already charged with (PA004) PEAK FLOW "
                                                             "MEASUREMENT at 03/15/2026 9:00:00 AM")});
        QCOMPARE(answers.last().title, QStringLiteral("WARNING!"));
        answers.clear();
        // PA005, charged at 0, and PA006, never charged, both raise no prompt, so only a charge
        // with a nonzero amount counts.
        modStoredProcs::WarnIfAlreadyCharged(QStringLiteral("250112"), QStringLiteral("PA"), QStringLiteral("PA005"),
                                             QStringLiteral("NEBULIZATION"));
        modStoredProcs::WarnIfAlreadyCharged(QStringLiteral("250112"), QStringLiteral("PA"), QStringLiteral("PA006"),
                                             QStringLiteral("CHEST PHYSIOTHERAPY"));
        QVERIFY(answers.prompts().isEmpty());
    }

    void workTableEmptied() {
        db().execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoChargeSlip (ItemID) VALUES ('PA001')"));
        modStoredProcs::ClearChargeSlipWorkTable();
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoChargeSlip")).toInt(), 0);
    }
};

QTEST_MAIN(TestOlderRoutines)
#include "test_olderroutines.moc"
