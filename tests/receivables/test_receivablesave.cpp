// The late-charge save: the records of an admission's and a visit's late charges (line flags and bill kinds
// of the patient's kind, the patient type, the user-update row by the patient's number, the thirteenth
// bill value), always the plain charge-slip counter, and a failure at any statement leaving nothing.

#include "../charging/chargefixture.h"
#include "charging/chargesave.h"
#include "receivables/frmreceivablesearchrules.h"
#include "support/fixture.h"
#include "support/interleaving.h"
#include "support/statementfaults.h"

#include <QTest>

using charging::ChargeLine;
using charging::ChargeSaveInput;
using charging::ChargeSaveResult;
using charging::ChargeWindow;

Q_DECLARE_METATYPE(charging::ChargeWindow)

namespace {

// Rows of a statement, values joined by "|".
QStringList rows(db::Connection& c, const QString& sql) {
    QStringList out;
    const db::Recordset rs = c.open(sql);
    for (const QVariantList& r : rs.rows()) {
        QStringList values;
        for (const QVariant& v : r)
            values << chargetest::textOf(v);
        out << values.join(u'|');
    }
    return out;
}

// Late charges of the patient of `window` (the in-patient or out-patient masters of the charge tests).
ChargeSaveInput lateCharges(ChargeWindow window, const QList<ChargeLine>& lines) {
    const bool in = window == ChargeWindow::ReceivableInPatient;
    ChargeSaveInput r = chargetest::request(in ? ChargeWindow::InPatient : ChargeWindow::OutPatient, lines);
    r.window = window;
    r.NurseRequestNumbers.clear();
    return r;
}

// Every table a late charge writes, and the late-charge flags of the masters.
chargetest::Tables stored(db::Connection& c) {
    chargetest::Tables t = chargetest::written(c);
    for (const char* master : {"PATIENT_DATA..tbPatient", "PATIENT_DATA..tbOutPatient"}) {
        QList<QStringList> flags;
        const db::Recordset rs =
            c.open(QStringLiteral("SELECT IdNum, LateCharges FROM %1 ORDER BY IdNum").arg(QLatin1String(master)));
        for (const QVariantList& r : rs.rows())
            flags << QStringList{chargetest::textOf(r.value(0)), chargetest::textOf(r.value(1))};
        t.insert(QString::fromLatin1(master), flags);
    }
    return t;
}

// The credit office closes the account of `window`'s patient to late charges (another department's
// program, on its own connection).
void closeToLateCharges(db::Connection& c, ChargeWindow window) {
    const bool admission = window == ChargeWindow::ReceivableInPatient;
    c.execute(admission ? QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET LateCharges = 0 WHERE IdNum = ?")
                        : QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET LateCharges = 0 WHERE IdNum = ?"),
              {QString::fromLatin1(admission ? chargetest::kAdmission : chargetest::kVisit)});
}

charging::ChargeSaveResult saveOn(db::Connection& c, const ChargeSaveInput& in) {
    auto drug = chargetest::drugOn(c);
    return charging::SaveCharges(chargetest::saveGate(in), c, *drug, in);
}

} // namespace

class TestReceivableSave : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_f;
    std::shared_ptr<Zembrak::clsDrug> m_drug;

    ChargeSaveResult save(const ChargeSaveInput& in) { return charging::SaveCharges(chargetest::saveGate(in), m_f->db(), *m_drug, in); }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<testsupport::Fixture>();
        chargetest::addMasters(m_f->db());
        m_drug = chargetest::drugOn(m_f->db());
    }
    void cleanup() {
        m_drug.reset();
        m_f.reset();
    }

    // Each line's request flag, bill kind and whether it is billed or goes to the stock card, by the
    // patient's kind; the patient type of every record; the plain counter even when the tax-authority
    // format is set; one user-update row "IPD SAVE REQUEST " and the number for both kinds; the thirteenth
    // value of a section's bill line as handed over (the holiday price of a visit, 0 for an admission).
    void recordsOfLateCharges_data() {
        QTest::addColumn<ChargeWindow>("window");
        QTest::addColumn<double>("thirteenth");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<QStringList>("bills");
        QTest::addColumn<QString>("log");
        QTest::newRow("admission") << ChargeWindow::ReceivableInPatient << 0.0
                                   << QStringList{"PA001|PA|0|I|C1234PA", "D201|MD|1|I|C1234PA", "OX01|OX||I|C1234PA",
                                                  "RU01|RU|1|I|C1234PA",  "EQ01|EQ|1|I|C1234PA", "10001|PH|1|I|C1234PA"}
                                   << QStringList{"PA001|PA|D|I|250101|0", "D201|MD|P|I|250101|NULL"}
                                   << "IPD SAVE REQUEST 250101";
        QTest::newRow("visit") << ChargeWindow::ReceivableOutPatient << 115.0
                               << QStringList{"PA001|PA|0|O|C1234PA", "D201|MD|1|O|C1234PA", "OX01|OX|1|O|C1234PA",
                                              "RU01|RU||O|C1234PA",   "EQ01|EQ|1|O|C1234PA", "10001|PH|1|O|C1234PA"}
                               << QStringList{"PA001|PA|D|O|5000010B|115", "D201|MD|P|O|5000010B|NULL"}
                               << "IPD SAVE REQUEST 5000010B";
    }
    void recordsOfLateCharges() {
        QFETCH(ChargeWindow, window);
        QFETCH(double, thirteenth);
        QFETCH(QStringList, requests);
        QFETCH(QStringList, bills);
        QFETCH(QString, log);
        ChargeSaveInput in = lateCharges(
            window, {chargetest::line("PA", "PA001", "1", "1450.00"), chargetest::line("MD", "D201", "1", "500.00"),
                     chargetest::line("OX", "OX01", "2", "120.00"), chargetest::line("RU", "RU01", "1", "900.00"),
                     chargetest::line("EQ", "EQ01", "1", "300.00"), chargetest::line("PH", "10001", "3", "96.00")});
        in.isForBIR = true;
        in.MarkupPercent = thirteenth;
        const ChargeSaveResult r = save(in);
        QVERIFY2(r.ChargesSaved, qPrintable(r.message.text + u' ' + r.message.details));
        QCOMPARE(r.ChargeSlipNumber, QStringLiteral("C1234PA"));
        QCOMPARE(r.message.text, QStringLiteral("Data Successfully Saved! ChargesLip No.:  C1234PA"));
        db::Connection& c = m_f->db();
        QCOMPARE(rows(c, "SELECT ItemID, RevenueID, COALESCE(RequestFlag, ''), PatientType, RefNum "
                         "FROM CLINICAL_AREA..tbPulmoMaster ORDER BY RequestNum"),
                 requests);
        QCOMPARE(rows(c, "SELECT ItemID, RevenueID, BillKind, PatientType, IdNum, Markup "
                         "FROM BILLING..tbBillTransaction ORDER BY BillID"),
                 bills);
        QCOMPARE(rows(c, "SELECT Action FROM BUILD_FILE..tbLogUserUpdate"), QStringList{log});
        // Every line has its audit row, the admission's late charges too.
        QCOMPARE(rows(c, "SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks LIKE 'Save Charges%'"),
                 QStringList{"6"});
        // Only the section's own line gets a nurse log-book row.
        QCOMPARE(rows(c, "SELECT ItemID FROM STATION..tbNurseLogBook"), QStringList{"PA001"});
    }

    // A failure at any statement of the save leaves nothing, counters included, and hands the lines back.
    void failureLeavesNothing_data() {
        QTest::addColumn<ChargeWindow>("window");
        QTest::newRow("admission") << ChargeWindow::ReceivableInPatient;
        QTest::newRow("visit") << ChargeWindow::ReceivableOutPatient;
    }
    void failureLeavesNothing() {
        QFETCH(ChargeWindow, window);
        const ChargeSaveInput in = lateCharges(window, {chargetest::line("PA", "PA001", "1", "1450.00"),
                                                        chargetest::line("MD", "D201", "1", "500.00"),
                                                        chargetest::line("CS", "20001", "5", "75.50")});
        testsupport::installFaults(
            m_f->db(), {QStringLiteral("CLINICAL_AREA..tbPulmoMaster"), QStringLiteral("CLINICAL_AREA..tbPulmoLogBook"),
                        QStringLiteral("BILLING..tbBillTransaction"), QStringLiteral("INVENTORY..tbStockCard"),
                        QStringLiteral("INVENTORY..tbinvent"), QStringLiteral("STATION..tbNurseLogBook"),
                        QStringLiteral("CLINICAL_AREA..tbPulmoUserLogs"), QStringLiteral("BUILD_FILE..tbLogUserUpdate"),
                        QStringLiteral("CLINICAL_AREA..tbPulmoCounter")});
        const chargetest::Tables before = chargetest::written(m_f->db());
        int failAt = 1;
        for (;; ++failAt) {
            QVERIFY(failAt < 200);
            testsupport::failAt(m_f->db(), failAt);
            const ChargeSaveResult r = save(in);
            if (r.ChargesSaved)
                break;
            QVERIFY2(r.message.details.contains(QStringLiteral("injected failure")), qPrintable(r.message.details));
            QCOMPARE(r.lines, in.lines);
            QVERIFY2(chargetest::written(m_f->db()) == before, qPrintable(QString::number(failAt)));
            QCOMPARE(m_f->db().transactionDepth(), 0);
        }
        QVERIFY(failAt > 6);
    }

    // The credit office closes the account to late charges while a late charge is saved, its step set going
    // at every statement of the save: the charge either lands before the account is closed (the closing waits
    // for it, and sees it), or finds the account closed and is refused in the late-charge gate's words,
    // keeping nothing. Never a late charge committed on an account closed before it.
    void closedWhileSaving_data() {
        QTest::addColumn<ChargeWindow>("window");
        QTest::newRow("admission") << ChargeWindow::ReceivableInPatient;
        QTest::newRow("visit") << ChargeWindow::ReceivableOutPatient;
    }
    void closedWhileSaving() {
        QFETCH(ChargeWindow, window);
        const ChargeSaveInput in = lateCharges(window, {chargetest::line("PA", "PA001", "1", "1450.00"),
                                                        chargetest::line("PH", "10001", "3", "96.00")});
        chargetest::Tables savedThenClosed, closed;
        {
            testsupport::Fixture one;
            chargetest::addMasters(one.db());
            const ChargeSaveResult r = saveOn(one.db(), in);
            QVERIFY2(r.ChargesSaved, qPrintable(r.message.text + u' ' + r.message.details));
            closeToLateCharges(one.db(), window);
            savedThenClosed = stored(one.db());
        }
        {
            testsupport::Fixture one;
            chargetest::addMasters(one.db());
            closeToLateCharges(one.db(), window);
            QVERIFY(!saveOn(one.db(), in).ChargesSaved);
            closed = stored(one.db());
        }
        QVERIFY(savedThenClosed != closed);

        testsupport::atEveryStatement([&](int at, int& statements) {
            testsupport::Fixture f;
            chargetest::addMasters(f.db());
            auto first = f.openAnother();
            // The closing looks, before its commit, whether the late charge is there already: a charge not
            // committed then must not be kept.
            bool savedBefore = false;
            testsupport::OtherWorkstation credit([&f] { return f.openAnother(); }, [&](db::Connection& c) {
                db::Transaction tx(c);
                closeToLateCharges(c, window);
                savedBefore =
                    c.scalar(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster")).toInt() > 0;
                tx.commit();
            });
            testsupport::StatementMeeting meeting(*first, credit, at);
            const ChargeSaveResult r = saveOn(*first, in);
            const QString creditFailure = meeting.end();
            statements = meeting.statements();
            QVERIFY2(creditFailure.isEmpty(), qPrintable(creditFailure));
            QVERIFY2(r.ChargesSaved == savedBefore,
                     qPrintable(QStringLiteral("saved: %1, seen by the closing before its commit: %2")
                                    .arg(r.ChargesSaved)
                                    .arg(savedBefore)));
            if (!r.ChargesSaved) {
                QCOMPARE(r.message.text, receivablesearch::closedAccountMessage());
                QVERIFY(r.RequestNumbers.isEmpty());
                QCOMPARE(r.lines, in.lines);
            }
            QCOMPARE(stored(f.db()), r.ChargesSaved ? savedThenClosed : closed);
        });
    }
};

QTEST_GUILESS_MAIN(TestReceivableSave)
#include "test_receivablesave.moc"
