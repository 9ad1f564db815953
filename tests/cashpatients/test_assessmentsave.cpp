// The assessment save on its own, on a small database: every line with its audit row and the user-update
// row under one number, all or nothing; the number from the counter (or the tax authority's), a number
// already used passed over, and two workstations saving at once never sharing a number.

#include "cashpatients/assessmentsave.h"
#include "charging/chargingsupport.h"
#include "platform/db/dberror.h"
#include "support/fixture.h"

#include <QSet>
#include <QTest>
#include <mutex>
#include <thread>

using namespace assessment;

namespace {

AssessmentLine line(const QString& dept, const QString& code, const QString& quantity, const QString& amount) {
    AssessmentLine l;
    l[Department] = dept;
    l[Code] = code;
    l[Particular] = code + QStringLiteral(" NAME");
    l[Quantity] = quantity;
    l[Amount] = amount;
    return l;
}

SaveInput walkIn(const AssessmentLines& lines) {
    SaveInput in;
    in.header = {QStringLiteral("CORPUZ"), QStringLiteral("MARK ANTHONY"), QStringLiteral("DE GUZMAN"),
                 QStringLiteral("CASH"),   QStringLiteral("W1003"),        QStringLiteral("D101"),
                 QStringLiteral("DR. RAMON SANTIAGO")};
    in.lines = lines;
    in.user = QStringLiteral("1001");
    in.date = QStringLiteral("03/16/2026");
    return in;
}

// The save's gate, for the user the fixture gives every right.
rights::Gate saving() {
    return rights::Gate(rights::Action::AssessmentSave, QStringLiteral("1001"));
}

int count(db::Connection& c, const QString& sql) {
    return c.scalar(sql).toInt();
}

} // namespace

class TestAssessmentSave : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    db::Connection& db() { return m_fx->db(); }

private Q_SLOTS:
    void init() {
        m_fx = std::make_unique<testsupport::Fixture>();
        db().execute(QStringLiteral("INSERT INTO BILLING..tbAssessmentNum (ID, AssessmentNum) VALUES (1, 57)"));
        db().execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbChargeSlipSetUp (DepartmentCode, IPDSlip, OPDSlip) "
                                    "VALUES ('PA', 1001, 501)"));
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName) VALUES "
                                    "('D101', 'SANTIAGO', 'RAMON')"));
    }
    void cleanup() { m_fx.reset(); }

    // A counter of 57 gives PA57 and leaves 58; the lines with a code are stored with the day, the rows of
    // the audit trail and the user-update log beside them; a line without a code is not stored.
    void savedUnderTheCounter() {
        AssessmentLines lines{line("PA", "PA001", "1", "1450.00"), line("MD", "D102", "", "500.00"), AssessmentLine{}};
        QCOMPARE(SaveAssessment(saving(), db(), walkIn(lines)), QStringLiteral("PA57"));
        QCOMPARE(count(db(), "SELECT AssessmentNum FROM BILLING..tbAssessmentNum"), 58);
        const db::Recordset rs = db().open(QStringLiteral(
            "SELECT ItemID, Quantity, Amount, TransDate FROM BILLING..tbCashAssessment WHERE refnum = 'PA57' "
            "ORDER BY AssessID"));
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(rs.text(QStringLiteral("ItemID")), QStringLiteral("PA001"));
        QVERIFY(rs.text(QStringLiteral("TransDate")).startsWith(QStringLiteral("2026-03-16")));
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks LIKE "
                             "'Save Assessment for Patient: CORPUZ( PA57 - %'"),
                 2);
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM BUILD_FILE..tbLogUserUpdate WHERE Action = 'SAVE ASSESSMENT PA57'"),
                 1);
    }

    // The requesting doctor's code is one the doctors' master holds, "0" (a name typed by hand) or none;
    // any other code is refused inside the save with the message that names it, and nothing is written,
    // the number not drawn either (by the counter or by the tax authority's set-up).
    void requestingDoctorCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("taxNumber");
        QTest::addColumn<bool>("saved");
        QTest::newRow("in the list") << "D101" << false << true;
        QTest::newRow("in the list, typed in small letters") << "d101" << false << true;
        QTest::newRow("a name typed by hand") << "0" << false << true;
        QTest::newRow("no code, a name only") << "" << false << true;
        QTest::newRow("not in the list") << "D999" << false << false;
        QTest::newRow("not in the list, tax-authority number") << "D999" << true << false;
        QTest::newRow("longer than any code") << QString(21, u'9') << false << false;
        QTest::newRow("with a blank") << "D1 01" << false << false;
    }
    void requestingDoctorCode() {
        QFETCH(QString, code);
        QFETCH(bool, taxNumber);
        QFETCH(bool, saved);
        SaveInput in = walkIn({line("PA", "PA001", "1", "1450.00")});
        in.header.txtDoctorID = code;
        in.isForBIR = taxNumber;
        QString number, said;
        try {
            number = SaveAssessment(saving(), db(), in);
        } catch (const std::exception& e) {
            said = QString::fromUtf8(e.what());
        }
        if (saved) {
            QVERIFY2(said.isEmpty(), qPrintable(said));
            QCOMPARE(db().scalar(QStringLiteral("SELECT DoctorID FROM BILLING..tbCashAssessment WHERE refnum = ?"),
                                 {number})
                         .toString(),
                     code);
            return;
        }
        QCOMPARE(said, chargingtest::unknownDoctorText(code));
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM BILLING..tbCashAssessment"), 0);
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs"), 0);
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM BUILD_FILE..tbLogUserUpdate"), 0);
        QCOMPARE(count(db(), "SELECT AssessmentNum FROM BILLING..tbAssessmentNum"), 57);
        QCOMPARE(count(db(), "SELECT OPDSlip FROM CLINICAL_AREA..tbChargeSlipSetUp"), 501);
    }

    // A line the database refuses part-way leaves nothing of the save: no line, no audit row, and the
    // number is not used up.
    void failurePartWayKeepsNothing() {
        AssessmentLines lines{line("PA", "PA001", "1", "1450.00"), line("PA", "PA003", "1", "2,200.00x")};
        QVERIFY_THROWS_EXCEPTION(db::DbError, SaveAssessment(saving(), db(), walkIn(lines)));
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM BILLING..tbCashAssessment"), 0);
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs"), 0);
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM BUILD_FILE..tbLogUserUpdate"), 0);
        QCOMPARE(count(db(), "SELECT AssessmentNum FROM BILLING..tbAssessmentNum"), 57);
    }

    // A number the counter gives again (the counter set back) is passed over: two assessments never share
    // a number.
    void usedNumberPassedOver() {
        db().execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, ItemID, Amount) VALUES "
                                    "('PA57', 'PA004', 350), ('PA58', 'PA004', 350)"));
        QCOMPARE(SaveAssessment(saving(), db(), walkIn({line("PA", "PA001", "1", "1450.00")})), QStringLiteral("PA59"));
        QCOMPARE(count(db(), "SELECT AssessmentNum FROM BILLING..tbAssessmentNum"), 60);
    }

    // With the tax-authority numbering the number is the charge-slip set-up's: a walk-in counts as an
    // out-patient, an admission as an in-patient; the set-up's counter moves once per assessment.
    void taxAuthorityNumber_data() {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("ipd");
        QTest::addColumn<int>("opd");
        QTest::newRow("walk-in") << "CASH"
                                 << "PAO0000501" << 1001 << 502;
        QTest::newRow("visit") << "310207B"
                               << "PAO0000501" << 1001 << 502;
        QTest::newRow("admission") << " 250110 "
                                   << "PAI0001001" << 1002 << 501;
    }
    void taxAuthorityNumber() {
        QFETCH(QString, idNum);
        QFETCH(QString, number);
        QFETCH(int, ipd);
        QFETCH(int, opd);
        SaveInput in = walkIn({line("PA", "PA001", "1", "1450.00")});
        in.header.txtIdNum = idNum;
        in.isForBIR = true;
        QCOMPARE(SaveAssessment(saving(), db(), in), number);
        QCOMPARE(count(db(), "SELECT IPDSlip FROM CLINICAL_AREA..tbChargeSlipSetUp"), ipd);
        QCOMPARE(count(db(), "SELECT OPDSlip FROM CLINICAL_AREA..tbChargeSlipSetUp"), opd);
        QCOMPARE(count(db(), "SELECT AssessmentNum FROM BILLING..tbAssessmentNum"), 57);
    }

    // Without its counter row no number can be drawn: the save says so and keeps nothing.
    void noCounterRow() {
        db().execute(QStringLiteral("DELETE FROM BILLING..tbAssessmentNum"));
        try {
            SaveAssessment(saving(), db(), walkIn({line("PA", "PA001", "1", "1450.00")}));
            QFAIL("saved without a counter");
        } catch (const db::DbError& e) {
            QVERIFY(e.message().contains(QStringLiteral("BILLING..tbAssessmentNum")));
        }
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM BILLING..tbCashAssessment"), 0);
    }

    // Two workstations, each with a connection of its own, saving at the same moment: every assessment gets
    // a number of its own and the counter moves by exactly the numbers drawn.
    void twoWorkstationsNeverShareANumber() {
        constexpr int kSaves = 60;
        std::mutex lock;
        QStringList numbers[2];
        QStringList failures;
        const auto workstation = [&](int id) {
            std::shared_ptr<db::Connection> c;
            try {
                {
                    const std::lock_guard<std::mutex> guard(lock);
                    c = m_fx->openAnother();
                }
                for (int i = 0; i < kSaves; ++i)
                    numbers[id] << SaveAssessment(saving(), *c, walkIn({line("PA", "PA001", "1", "1450.00"),
                                                              line("PA", "PA004", "2", "700.00")}));
            } catch (const std::exception& e) {
                const std::lock_guard<std::mutex> guard(lock);
                failures << QString::fromLocal8Bit(e.what());
            }
            const std::lock_guard<std::mutex> guard(lock);
            c.reset();
        };
        std::thread first(workstation, 0);
        std::thread second(workstation, 1);
        first.join();
        second.join();
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        QSet<QString> distinct;
        for (const QStringList& list : numbers) {
            QCOMPARE(list.size(), kSaves);
            for (const QString& n : list)
                distinct.insert(n);
        }
        QCOMPARE(distinct.size(), 2 * kSaves);
        QCOMPARE(count(db(), "SELECT AssessmentNum FROM BILLING..tbAssessmentNum"), 57 + 2 * kSaves);
        QCOMPARE(count(db(), "SELECT COUNT(DISTINCT refnum) FROM BILLING..tbCashAssessment"), 2 * kSaves);
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM BILLING..tbCashAssessment"), 4 * kSaves);
    }
};

QTEST_GUILESS_MAIN(TestAssessmentSave)
#include "test_assessmentsave.moc"
