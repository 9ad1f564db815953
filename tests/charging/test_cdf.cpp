// The dialysis fund (CDF) balance: how billing's lines count, the five figures and the answer, read from
// the stand-in's billing procedures, and the viewer that shows them.

#include "charging/cdfbalance.h"
#include "charging/frmcdfviewing.h"
#include "chargingsupport.h"

#include <QLineEdit>
#include <algorithm>
#include <cmath>

using namespace chargingtest;
using namespace charging;

// Registers BillLineKind with Qt's meta-type system so it can be a QTest data column and a QFETCH
// type in lineKinds.
Q_DECLARE_METATYPE(charging::BillLineKind)

namespace {

// Item, DrCr and LGRP default to empty strings, so most rows give only a revenue code and an
// amount; the order of fields follows BillLine's brace initialisation below.
BillLine billLine(const QString& revenue, double amount, const QString& item = QString(),
                  const QString& drCr = QString(), const QString& lgrp = QString()) {
    return BillLine{revenue, amount, item, drCr, lgrp};
}

// Looks the box up by its object name among the viewer's children and returns the text the viewer
// put in it.
QString shownIn(QWidget* viewer, const char* box) {
    return viewer->findChild<QLineEdit*>(QString::fromLatin1(box))->text();
}

} // namespace

class TestCdf : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;
    // Valid only after the running test has set m_fixture, so each test that touches the database
    // starts by calling demoSession().
    db::Connection& db() { return m_fixture->db(); }

private Q_SLOTS:
    // QtTest calls this after every test function and every data row, so each one gets its own
    // database.
    void cleanup() { m_fixture.reset(); }

    void lineKinds_data() {
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("drCr");
        QTest::addColumn<QString>("lgrp");
        QTest::addColumn<BillLineKind>("kind");
        const auto row = [](const char* rowName, const char* revenue, const char* item, const char* drCr,
                            const char* lgrp, BillLineKind kind) {
            QTest::newRow(rowName) << QString::fromUtf8(revenue) << QString::fromUtf8(item) << QString::fromUtf8(drCr)
                                   << QString::fromUtf8(lgrp) << kind;
        };
        // Each row's amount is 1, so only the code, item, DrCr and LGRP decide the kind.
        row("CDF payment", "CP", "", "", "", BillLineKind::CdfPayment);
        row("deduction code", "Z3", "", "P", "", BillLineKind::Deduction);
        // The code is matched without regard to case or surrounding blanks, so " ph " counts like
        // PH.
        row("charge code, small letters and blanks", " ph ", "", "", "D", BillLineKind::Charge);
        row("doctor's fee", "MD", "", "", "", BillLineKind::Charge);
        // For SS the item decides: SS2 makes it a deduction, while SS5 is left out of every
        // figure.
        row("SS with a CDF item", "SS", "SS2", "", "", BillLineKind::Deduction);
        row("SS with another item", "SS", "SS5", "", "", BillLineKind::NotCounted);
        // For an unlisted code the CDF item is checked before DrCr, so ss2 wins over DrCr P.
        row("unlisted, CDF item before DrCr", "ZZ", "ss2", "P", "", BillLineKind::Deduction);
        // DrCr is checked before LGRP, so " p" makes a charge even though LGRP D alone would make
        // a deduction.
        row("unlisted, professional", "ZZ", "", " p", "D", BillLineKind::Charge);
        row("unlisted, deduction group", "ZZ", "", "", "d", BillLineKind::Deduction);
        row("unlisted, nothing known", "ZZ", "", "", "", BillLineKind::Charge);
        row("empty code", "", "", "", "", BillLineKind::Charge);
    }
    void lineKinds() {
        QFETCH(QString, revenue);
        QFETCH(QString, item);
        QFETCH(QString, drCr);
        QFETCH(QString, lgrp);
        QFETCH(BillLineKind, kind);
        QCOMPARE(classifyBillLine(billLine(revenue, 1, item, drCr, lgrp)), kind);
    }

    void figures_data() {
        QTest::addColumn<QList<BillLine>>("lines");
        // A null value becomes std::nullopt at the call, which is kept apart from 0.0, an
        // allotment total of zero.
        QTest::addColumn<QVariant>("allotments"); // null: no allotment rows
        QTest::addColumn<double>("usedOutside");
        QTest::addColumn<QList<double>>("expected"); // bill, total, paid, balance, net
        QTest::addColumn<bool>("worthShowing");
        const auto row = [](const char* rowName, QList<BillLine> lines, QVariant allotments, double usedOutside,
                            QList<double> expected, bool worthShowing) {
            QTest::newRow(rowName) << lines << allotments << usedOutside << expected << worthShowing;
        };
        // With no bill and 1000 allotted, balance = 1000 - 0 = 1000 and net = 0 - max(1000, 0) =
        // -1000.
        row("no bill lines", QList<BillLine>{}, QVariant(1000.0), 0.0, QList<double>{0, 1000, 0, 1000, -1000}, true);
        // With no allotments, the 300 used outside still counts as paid, so the balance is 0 - 300
        // = -300; the net clamps a negative balance to zero, leaving the bill of 500.
        row("no allotments", QList<BillLine>{billLine(QStringLiteral("PA"), 500)}, QVariant(), 300.0,
            QList<double>{500, 0, 300, -300, 500}, false);
        row("allotments all used", QList<BillLine>{}, QVariant(500.0), 500.0, QList<double>{0, 500, 500, 0, 0}, false);
        // The bill is 2000 - 300 = 1700; the use outside is added in the payment's own sign, -300
        // - 100 = -400; balance = 1000 - |-400| = 600; net = 1700 - 600 = 1100.
        row("use outside widens negative payments",
            QList<BillLine>{billLine(QStringLiteral("PA"), 2000), billLine(QStringLiteral("CP"), -300)},
            QVariant(1000.0), 100.0, QList<double>{1700, 1000, -400, 600, 1100}, true);
        // A negative use outside adds nothing, so paid stays at the payment's 250, the bill is 0 -
        // 250 = -250, the balance is 1000 - 250 = 750 and the net is -250 - 750 = -1000.
        row("no use outside", QList<BillLine>{billLine(QStringLiteral("CP"), 250)}, QVariant(1000.0), -50.0,
            QList<double>{-250, 1000, 250, 750, -1000}, true);
        // A deduction lowers the bill by its size whatever its sign: 2000 - 500 = 1500 here and in
        // the next row.
        row("negative deductions lower the bill",
            QList<BillLine>{billLine(QStringLiteral("PA"), 2000), billLine(QStringLiteral("Z1"), -500)}, QVariant(0.0),
            0.0, QList<double>{1500, 0, 0, 0, 1500}, false);
        row("positive deductions lower the bill",
            QList<BillLine>{billLine(QStringLiteral("PA"), 2000), billLine(QStringLiteral("Z1"), 500)}, QVariant(100.0),
            0.0, QList<double>{1500, 100, 0, 100, 1400}, true);
    }
    void figures() {
        QFETCH(QList<BillLine>, lines);
        QFETCH(QVariant, allotments);
        QFETCH(double, usedOutside);
        QFETCH(QList<double>, expected);
        QFETCH(bool, worthShowing);
        const CdfFigures f = computeCdf(
            lines, allotments.isNull() ? std::nullopt : std::optional<double>(allotments.toDouble()), usedOutside);
        // The list is built in the same order as the expected column: bill, total, paid, balance,
        // net.
        QCOMPARE((QList<double>{f.HospBill, f.TotalCDF, f.PaidCDF, f.CDFBalance, f.NetHospBill}), expected);
        QCOMPARE(f.worthShowing(), worthShowing);
    }

    // The demo's dialysis patient: two allotments (7,500), 1,200 used outside the bill, a bill of 3,950
    // with a CDF payment of -1,000, so 5,300 of the fund is left; the viewer shows the figures with
    // grouping, negatives in parentheses.
    void severalAllotmentsShownInTheViewer() {
        m_fixture = demoSession();
        // True here because the fund has 5,300 left.
        QVERIFY(modCDF::ComputeCDFBalance(QStringLiteral("310205B"), QStringLiteral("100119")));
        QStringList shown;
        // The first callback opens the viewer modally; the second reads its five boxes while it is
        // open.
        QVERIFY(opensModal(
            [] { frmCdfViewing::instance().exec(); },
            [&](QWidget* viewer) {
                for (const char* box : {"txtHospBill", "txtTotalCDF", "txtPaidCDF", "txtCDFBalance", "txtNetHospBill"})
                    shown << shownIn(viewer, box);
            }));
        // 3,950 less the 1,000 payment gives 2,950; paid is -1,000 - 1,200 = -2,200; the net is
        // 2,950 - 5,300 = -2,350, shown in parentheses.
        QCOMPARE(shown,
                 (QStringList{QStringLiteral("2,950.00"), QStringLiteral("7,500.00"), QStringLiteral("(2,200.00)"),
                              QStringLiteral("5,300.00"), QStringLiteral("(2,350.00)")}));
    }

    // One allotment; an admission number of digits reads the admission's bill.
    void oneAllotmentOfAnAdmission() {
        m_fixture = demoSession();
        // Clears the admission's demo bill rows so that the bill holds only the two lines inserted
        // next.
        db().execute(QStringLiteral("DELETE FROM BILLING..tbBillTransaction WHERE IdNum = '250101'"));
        db().execute(QStringLiteral("INSERT INTO BILLING..tbBillTransaction (IdNum, RevenueID, ItemID, Amount, "
                                    "BillKind, LGRP) VALUES ('250101', 'PA', 'PA001', 1450, 'D', 'C'), "
                                    "('250101', 'PY', 'PAY', -450, 'C', 'D')"));
        db().execute(
            QStringLiteral("INSERT INTO BILLING..tbParsCDFTransaction (hospnum, Amount) VALUES ('100101', 800)"));
        // The bill is 1450 - 450 = 1000. One allotment of 800 with nothing used leaves 800, so the
        // net is 1000 - 800 = 200.
        const CdfFigures f = modCDF::CdfFiguresOf(QStringLiteral("250101"), QStringLiteral("100101"));
        QCOMPARE(f.HospBill, 1000.0);
        QCOMPARE(f.TotalCDF, 800.0);
        QCOMPARE(f.PaidCDF, 0.0);
        QCOMPARE(f.NetHospBill, 200.0);
        QVERIFY(f.worthShowing());
        // A patient without allotments gets no viewer.
        QVERIFY(!modCDF::ComputeCDFBalance(QStringLiteral("250102"), QStringLiteral("100102")));
    }

    // The demo's dialysis patient (visit 310205B, hospital number 100119) with the fund's payment on the
    // bill written either sign and the use outside the bill changed: what is left of the fund is the
    // allotments less what was used of them, never more than was allotted, and the bill after the fund is
    // the bill less what is left; each figure read back from billing's rows.
    void fundLeftIsTheAllotmentsLessTheUse_data() {
        QTest::addColumn<double>("payment");
        QTest::addColumn<double>("usedOutside");
        QTest::newRow("payment as billing signs it") << -1000.0 << 1200.0;
        QTest::newRow("payment written positive") << 1000.0 << 1200.0;
        // 1,000 paid on the bill plus 6,500 used outside equals the 7,500 allotted, so the balance
        // is 0 and ComputeCDFBalance must answer false.
        QTest::newRow("fund used up") << -1000.0 << 6500.0;
    }
    void fundLeftIsTheAllotmentsLessTheUse() {
        QFETCH(double, payment);
        QFETCH(double, usedOutside);
        m_fixture = demoSession();
        db().execute(QStringLiteral("UPDATE BILLING..tbBillTransaction SET Amount = ? WHERE IdNum = '310205B' AND "
                                    "RevenueID = 'CP'"),
                     {payment});
        db().execute(QStringLiteral("UPDATE BILLING..tbParsCDFUtilization SET Amount = ? WHERE hospnum = '100119'"),
                     {usedOutside});
        const double allotted =
            db().scalar(
                    QStringLiteral("SELECT SUM(Amount) FROM BILLING..tbParsCDFTransaction WHERE hospnum = '100119'"))
                .toDouble();
        // Taken as a size, because the rows give the payment either sign.
        const double paidOnBill = std::abs(
            db().scalar(QStringLiteral("SELECT SUM(Amount) FROM BILLING..tbBillTransaction WHERE IdNum = '310205B' "
                                       "AND RevenueID = 'CP'"))
                .toDouble());
        const double charged =
            db().scalar(QStringLiteral("SELECT SUM(Amount) FROM BILLING..tbBillTransaction WHERE IdNum = '310205B' "
                                       "AND RevenueID <> 'CP'"))
                .toDouble();
        const double used =
            paidOnBill +
            db().scalar(
                    QStringLiteral("SELECT SUM(Amount) FROM BILLING..tbParsCDFUtilization WHERE hospnum = '100119'"))
                .toDouble();
        // For the first row this is 7,500 - (1,000 + 1,200) = 5,300.
        const double left = allotted - used;

        const CdfFigures f = modCDF::CdfFiguresOf(QStringLiteral("310205B"), QStringLiteral("100119"));
        QCOMPARE(f.HospBill, charged - paidOnBill);
        QCOMPARE(f.TotalCDF, allotted);
        QCOMPARE(std::abs(f.PaidCDF), used);
        QCOMPARE(f.CDFBalance, left);
        QVERIFY(f.CDFBalance <= f.TotalCDF);
        // The net takes off only a positive balance, so a spent fund leaves the bill whole.
        QCOMPARE(f.NetHospBill, f.HospBill - std::max(left, 0.0));
        // The viewer is wanted exactly when some of the fund is left, or is overdrawn.
        QCOMPARE(modCDF::ComputeCDFBalance(QStringLiteral("310205B"), QStringLiteral("100119")), left != 0);
    }

    void billProcedureByTheNumber_data() {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<bool>("consolidated");
        // A number of digits is read as an admission and goes to the admission procedure; a number
        // ending in a letter goes to the consolidated one.
        QTest::newRow("admission number") << "12345" << false;
        QTest::newRow("visit number") << "12345B" << true;
    }
    void billProcedureByTheNumber() {
        QFETCH(QString, idNum);
        QFETCH(bool, consolidated);
        m_fixture = demoSession();
        QStringList calls;
        auto record = [&calls](const QString& name) {
            // The recorder keeps the procedure's name and its first two arguments, then answers
            // with the five expected columns and no rows, so the figures come from an empty bill.
            return [&calls, name](db::Connection&, const QVariantList& a) {
                calls << name + u':' + a.value(0).toString() + u'|' + a.value(1).toString();
                return db::Recordset({QStringLiteral("RevenueID"), QStringLiteral("Amount"), QStringLiteral("ItemID"),
                                      QStringLiteral("DrCr"), QStringLiteral("LGRP")},
                                     {});
            };
        };
        ProcedureOverride admission("billing..sp_billing_search_for_patient_transactions_Kidney",
                                    record(QStringLiteral("admission")));
        ProcedureOverride visit("billing..sp_billing_search_for_patient_transactions_Kidney_Consolidated",
                                record(QStringLiteral("visit")));
        modCDF::CdfFiguresOf(idNum, QStringLiteral("100101"));
        // The admission number is passed as the first argument with the second empty; a visit
        // number is passed as the second with the first empty.
        QCOMPARE(calls, QStringList{consolidated ? QStringLiteral("visit:|") + idNum
                                                 : QStringLiteral("admission:") + idNum + u'|'});
    }

    void viewerFormat_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("grouped") << 12345.5 << "12,345.50";
        // Negatives lose their sign and are put in parentheses; every value shows two decimals.
        QTest::newRow("negative") << -250.0 << "(250.00)";
        QTest::newRow("zero") << 0.0 << "0.00";
        QTest::newRow("under one") << 0.5 << "0.50";
    }
    void viewerFormat() {
        QFETCH(double, value);
        QFETCH(QString, shown);
        QCOMPARE(frmCdfViewing::shown(value), shown);
    }
};

// QTEST_MAIN builds a full application object, which the modal viewer needs.
QTEST_MAIN(TestCdf)
#include "test_cdf.moc"
