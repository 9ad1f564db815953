// The charge save of the in-patient and out-patient request windows: every record it writes, read back
// from every table, value by value; what stops it before it starts; and a failure at any statement, which
// leaves nothing and every counter where it was.

#include "chargefixture.h"

#include "charging/chargesave.h"
#include "common/sessionstate.h"
#include "platform/compat/vbdates.h"
#include "platform/compat/vbnumbers.h"
#include "platform/forms/clock.h"
#include "platform/forms/modaltest.h"
#include "support/fixture.h"
#include "support/statementfaults.h"

#include <QRegularExpression>
#include <QLineEdit>
#include <QTest>

using chargetest::payUnder;
using chargetest::Tables;
using charging::ChargeLine;
using charging::ChargeSaveInput;
using charging::ChargeSaveResult;
using charging::ChargeWindow;
using forms::test::ScriptedResponder;

// Registering the window type lets QtTest data rows hold it as a column and lets QFETCH read it
// back.
Q_DECLARE_METATYPE(charging::ChargeWindow)

Q_DECLARE_METATYPE(forms::Icon)

namespace {

// These are the four kinds of save that recordsOfEveryKind runs and expectedAfter models. They
// pass through QtTest as an int, since the enum has no metatype.
enum class Kind { Ordinary, CashBasis, TaxAuthority, Nurse };

// Every time column of the rows a save writes in these tests is expected to hold this text.
const QString kTime = QStringLiteral("2026-03-16 10:00:00");

// The department rows of the masters: name, location and inventory code.
struct Department {
    QString name, location, inventory;
};
// An unknown code gives a default Department with empty name, location and inventory. PA, MD, RU
// and RN have a name but no location or inventory, so their rows expect empty texts there.
Department departmentOf(const QString& code) {
    static const QMap<QString, Department> d{
        {QStringLiteral("PA"), {QStringLiteral("PULMONARY / RESPIRATORY CARE"), {}, {}}},
        {QStringLiteral("MD"), {QStringLiteral("DOCTOR'S / READER'S FEE"), {}, {}}},
        {QStringLiteral("OX"), {QStringLiteral("OXYGEN"), QStringLiteral("35"), QStringLiteral("OXY")}},
        {QStringLiteral("EQ"), {QStringLiteral("EQUIPMENT RENTAL"), QStringLiteral("35"), QStringLiteral("EQP")}},
        {QStringLiteral("RU"), {QStringLiteral("RADIOLOGY - ULTRASOUND"), {}, {}}},
        {QStringLiteral("RN"), {QStringLiteral("RADIOLOGY - X-RAY"), {}, {}}},
        {QStringLiteral("PH"), {QStringLiteral("PULMO MEDICINES"), QStringLiteral("20"), QStringLiteral("PHARMA")}},
        {QStringLiteral("CS"), {QStringLiteral("PULMO SUPPLIES"), QStringLiteral("21"), QStringLiteral("CSR")}}};
    return d.value(code);
}

// The masters give PA001 form type "A" and PA003 form type "B"; any other exam has none.
QString formtypeOf(const QString& exam) {
    return exam == u"PA001" ? QStringLiteral("A") : exam == u"PA003" ? QStringLiteral("B") : QString();
}

// Numbers are compared in the text form that chargetest::textOf gives them, the same form the
// tables are read back in.
QString num(double v) {
    return chargetest::textOf(v);
}

// The pending nurse request of the first five lines: communication-file and log-book rows N901 to N905.
void addNurseRequest(db::Connection& c, const ChargeSaveInput& in) {
    const QString type = in.window == ChargeWindow::InPatient ? QStringLiteral("I") : QStringLiteral("O");
    for (int i = 0; i < 5; ++i) {
        const ChargeLine& l = in.lines[i];
        const QString number = QStringLiteral("N90%1").arg(i + 1);
        c.execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (IdNum, HospNum, PatientType, "
                                 "DepartmentID, RevenueID, ItemID, RequestNum, referencenum) "
                                 "VALUES (?, ?, ?, 'PA', ?, ?, ?, 'NR-77')"),
                  {in.PatientNumber, in.header.txtHospNum, type, l.Dept, l.Code, number});
        c.execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (HospNum, IdNum, PatientType, DepartmentID, "
                                 "RevenueID, ItemID, Description, Quantity, Amount, RequestNum, RequestBy) "
                                 "VALUES (?, ?, ?, 'PA', ?, ?, ?, 1, 0, ?, 'NURSE')"),
                  {in.header.txtHospNum, in.header.txtIdNum, type, l.Dept, l.Code, l.Description, number});
    }
}

// What a save of `in` must leave in `before`, by the records' own rules: the request row, the log-book row or
// the nurse rows, the bill line or the stock card, the audit row per line, the user-update row, the counters.
Tables expectedAfter(Tables t, const ChargeSaveInput& in, const QString& slip, Kind kind) {
    // Records are expected only for lines with a code, and each takes the next request number in
    // grid order, starting from the counter's RequestNum.
    const bool inPatient = in.window == ChargeWindow::InPatient;
    const QString type = inPatient ? QStringLiteral("I") : QStringLiteral("O");
    // This mirrors each window's policy. PA takes flag "0" and kind "D"; the window's own
    // department takes an empty flag and kind "D"; every other department takes "1" and "P".
    const auto flagKind = [&](const QString& dept) -> std::pair<QString, QString> {
        if (dept == u"PA")
            return {QStringLiteral("0"), QStringLiteral("D")};
        const bool own = inPatient ? dept == u"OX" : (dept == u"RU" || dept == u"RN");
        return own ? std::pair{QString(), QStringLiteral("D")} : std::pair{QStringLiteral("1"), QStringLiteral("P")};
    };
    const bool cash = kind == Kind::CashBasis;
    const bool nurse = kind == Kind::Nurse;
    // Column 1 of the counter row is RequestNum, the first number this save hands out.
    qint64 request = t[QStringLiteral("CLINICAL_AREA..tbPulmoCounter")][0][1].toLongLong();
    auto& master = t[QStringLiteral("CLINICAL_AREA..tbPulmoMaster")];
    auto& book = t[QStringLiteral("CLINICAL_AREA..tbPulmoLogBook")];
    auto& bills = t[QStringLiteral("BILLING..tbBillTransaction")];
    auto& cards = t[QStringLiteral("INVENTORY..tbStockCard")];
    auto& stock = t[QStringLiteral("INVENTORY..tbinvent")];
    auto& nurseBook = t[QStringLiteral("STATION..tbNurseLogBook")];
    auto& comm = t[QStringLiteral("STATION..tbNurseCommunicationFile")];
    auto& audit = t[QStringLiteral("CLINICAL_AREA..tbPulmoUserLogs")];
    // The grid row is counted from 1 and before the blank check. It therefore stays the line's
    // true row past emptied lines and indexes NurseRequestNumbers, whose element 0 is empty.
    int gridRow = 0;
    for (const ChargeLine& l : in.lines) {
        ++gridRow;
        if (l.Code.trimmed().isEmpty())
            continue;
        const QString dept = l.Dept.toUpper();
        const Department d = departmentOf(dept);
        // The post-increment leaves request one past the last number used, which is what the
        // counter must hold after the save.
        const QString r = QString::number(request++);
        const QString amount = num(*compat::toDouble(l.Amount));
        const QString quantity = num(*compat::toDouble(l.Quantity));
        // A line's form type is its own: an exam's, none for any other line.
        const QString formtype = dept == u"PA" ? formtypeOf(l.Code) : QString();
        // An ordinary or tax-authority line carries its own request number here, and a cash-basis
        // line carries none. A nurse line carries the nurse's number for its grid row; the sixth
        // row of a six-entry list falls past the end and gets none.
        QString nurseNumber = r;
        if (cash)
            nurseNumber.clear();
        else if (nurse)
            nurseNumber = gridRow < in.NurseRequestNumbers.size() ? in.NurseRequestNumbers[gridRow] : QString();
        const auto [flag, billKind] = flagKind(dept);
        // The master row takes the doctor's code trimmed and "Y" only for a STAT line.
        master << QStringList{r,
                              in.header.txtHospNum,
                              in.header.txtIdNum,
                              l.Code,
                              amount,
                              in.header.txtDoctorID.trimmed(), // the doctor the window shows, with the name
                              type,
                              slip,
                              in.User,
                              nurseNumber,
                              formtype,
                              quantity,
                              flag,
                              dept,
                              l.Type == u"STAT" ? "Y" : "N",
                              "",
                              "0",
                              in.header.txtDoctor,
                              kTime,
                              "X"};
        book << QStringList{r, in.header.txtHospNum, in.header.txtIdNum, l.Code, slip, type, kTime};
        // Every line of a nurse's request, a doctor's fee and oxygen too, leaves the pending communications.
        if (nurse) {
            for (auto* rows : {&comm, &nurseBook}) {
                for (QStringList& row : *rows) {
                    const bool isComm = rows == &comm;
                    // The checks find the request by its patient, item and number.
                    if (row[isComm ? 2 : 13] != nurseNumber || row[isComm ? 1 : 2] != l.Code ||
                        row[isComm ? 0 : 1] != (isComm ? in.PatientNumber : in.header.txtIdNum))
                        continue;
                    row[isComm ? 3 : 9] = slip;
                    row[isComm ? 4 : 16] = QStringLiteral("X");
                    if (!isComm) {
                        row[7] = in.User;
                        row[8] = kTime;
                    }
                }
            }
        } else if (dept == u"PA" && !nurse && (!cash || inPatient)) {
            nurseBook << QStringList{in.header.txtHospNum,
                                     in.PatientNumber,
                                     l.Code,
                                     l.Description.trimmed(), // the line's own, not its department's
                                     amount,
                                     in.User,
                                     in.User,
                                     in.User,
                                     kTime,
                                     slip,
                                     "PA",
                                     "PA",
                                     type,
                                     r,
                                     quantity,
                                     "",
                                     "X"};
        }
        // Only non-cash saves bill. A PA line carries the room, the markup and the doctor, while
        // an MD line writes "NULL" in those last three places.
        if (!cash && dept == u"PA")
            bills << QStringList{type,
                                 in.header.txtIdNum,
                                 kTime,
                                 slip,
                                 l.Code,
                                 amount,
                                 "PA",
                                 in.User,
                                 quantity,
                                 "",
                                 billKind,
                                 in.header.txtRoom,
                                 num(in.MarkupPercent),
                                 in.header.txtDoctorID,
                                 in.header.txtDoctor};
        else if (!cash && dept == u"MD")
            bills << QStringList{
                type,     in.header.txtIdNum, kTime,  slip,   l.Code, amount, "MD", in.User, quantity, "",
                billKind, in.header.txtRoom,  "NULL", "NULL", "NULL"};
        else if (!cash && dept != u"PA" && dept != u"MD") {
            // A medicine or supply paid under a receipt left the stock on the cashier's side.
            cards << QStringList{in.header.txtHospNum,
                                 in.header.txtIdNum,
                                 l.Code,
                                 kTime,
                                 slip,
                                 quantity,
                                 "0",
                                 amount,
                                 in.EmployeeCode,
                                 "PRN",
                                 "",
                                 d.location,
                                 "",
                                 in.header.txtRoom,
                                 "0",
                                 d.inventory,
                                 d.inventory,
                                 "",
                                 "NULL",
                                 "NULL",
                                 "NULL",
                                 "O"};
            // The inventory row for this code at the department's location drops by the line's
            // quantity. With 100 on hand, a quantity of 2 leaves 98.
            for (QStringList& s : stock)
                if (s[0] == l.Code && s[1] == d.location)
                    s[2] = num(s[2].toDouble() - *compat::toDouble(l.Quantity));
        }
        // One audit row is written per charged line, naming the patient, the slip and the line's
        // code.
        audit << QStringList{"PA", in.User,
                             QStringLiteral("Save Charges for Patient: %1,%2 ( %3 - %4 ) ")
                                 .arg(in.header.txtLname, in.header.txtFname, slip, l.Code)};
    }
    // One user-update row is written per save. It names the patient number for in-patients and the
    // slip for out-patients.
    t[QStringLiteral("BUILD_FILE..tbLogUserUpdate")]
        << QStringList{in.User, "PA",
                       inPatient ? QStringLiteral("IPD SAVE REQUEST ") + in.PatientNumber
                                 : QStringLiteral("SAVE OPD CHARGES ") + slip};
    QStringList& counters = t[QStringLiteral("CLINICAL_AREA..tbPulmoCounter")][0];
    counters[1] = QString::number(request);
    // A drawn slip advances the slip counter. A cash-basis save uses its receipt instead, and a
    // tax-authority save advances the set-up's in-patient or out-patient column.
    if (kind != Kind::CashBasis && kind != Kind::TaxAuthority)
        counters[0] = QString::number(counters[0].toLongLong() + 1);
    if (kind == Kind::TaxAuthority) {
        QString& slipCounter = t[QStringLiteral("CLINICAL_AREA..tbChargeSlipSetUp")][0][inPatient ? 1 : 2];
        slipCounter = QString::number(slipCounter.toLongLong() + 1);
    }
    return t;
}

// Only the tables named in expected are checked, first by row count and then row by row in order.
// A table that actual lacks reads as empty.
void compareTables(const Tables& actual, const Tables& expected) {
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        const QList<QStringList> rows = actual.value(it.key());
        QVERIFY2(rows.size() == it.value().size(),
                 qPrintable(
                     QStringLiteral("%1: %2 rows, expected %3").arg(it.key()).arg(rows.size()).arg(it.value().size())));
        for (int i = 0; i < rows.size(); ++i)
            QVERIFY2(rows[i] == it.value()[i], qPrintable(QStringLiteral("%1, row %2:\n  got      %3\n  expected %4")
                                                              .arg(it.key())
                                                              .arg(i)
                                                              .arg(rows[i].join(u'|'), it.value()[i].join(u'|'))));
    }
}

// Every insert and update of the tables a save writes counts; the one numbered failAt fails.
void installFaults(db::Connection& c) {
    // The counted statements are those writing these eleven tables. The test sets zzFault.failAt
    // to pick which one fails.
    testsupport::installFaults(
        c, {QStringLiteral("CLINICAL_AREA..tbPulmoMaster"), QStringLiteral("CLINICAL_AREA..tbPulmoLogBook"),
            QStringLiteral("BILLING..tbBillTransaction"), QStringLiteral("INVENTORY..tbStockCard"),
            QStringLiteral("INVENTORY..tbinvent"), QStringLiteral("STATION..tbNurseLogBook"),
            QStringLiteral("STATION..tbNurseCommunicationFile"), QStringLiteral("CLINICAL_AREA..tbPulmoUserLogs"),
            QStringLiteral("BUILD_FILE..tbLogUserUpdate"), QStringLiteral("CLINICAL_AREA..tbPulmoCounter"),
            QStringLiteral("CLINICAL_AREA..tbChargeSlipSetUp")});
}

} // namespace

// QtTest runs init before and cleanup after every test function and data row, so each starts from
// fresh masters, counters and a drug component.
class TestChargeSave : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<testsupport::Fixture>();
        chargetest::addMasters(m_f->db());
        // The drug component is made on the fixture's connection, which lets its stock cards join
        // the save's transaction.
        m_drug = chargetest::drugOn(m_f->db());
    }
    void cleanup() {
        // The drug component is released before the fixture whose connection it uses.
        m_drug.reset();
        m_f.reset();
    }

    void recordsOfEveryKind_data();
    void recordsOfEveryKind();
    void emptiedLineDoesNotEndTheWalk();
    void stopsBeforeTheTransaction_data();
    void stopsBeforeTheTransaction();
    void noTaxAuthorityNumberAbortsTheSave();
    void drugComponentOnAnotherConnectionStopsTheSave();
    void cashBasisTakesOnlyWhatWasPaid_data();
    void cashBasisTakesOnlyWhatWasPaid();
    void failureAtAnyStatementLeavesNothing_data();
    void failureAtAnyStatementLeavesNothing();
    void validatedUserSavesEveryRecord();
    void refusedValidationWritesNothing();
    void stockCardCarriesTheTimeOfTheSave();
    void stampsAreTheServersDayWhateverTheWorkstationsClock();
    void columnAddedBetweenTwoSavesChangesNothing();
    void failureIsShownWithTheEngineWords();
    void rowsFoundTwiceByTheDrawFailTheSave();
    void twentyLinesRunFewStatements();
    void codesAreFoundWhateverTheirCase();
    void earlierSaveIsToldApart_data();
    void earlierSaveIsToldApart();

private:
    // This calls the save core directly, with the request's gate, the fixture's connection and the
    // test's drug component. The message comes back in the result instead of being shown.
    ChargeSaveResult save(const ChargeSaveInput& in) { return charging::SaveCharges(chargetest::saveGate(in), m_f->db(), *m_drug, in); }

    std::unique_ptr<testsupport::Fixture> m_f;
    std::shared_ptr<Zembrak::clsDrug> m_drug;
};

// A cash-basis save reports its receipt as the slip. A tax-authority save reports the set-up's
// number, and the other kinds report the drawn C1234PA. The two windows word the success message
// differently.
void TestChargeSave::recordsOfEveryKind_data() {
    QTest::addColumn<ChargeWindow>("window");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("slip");
    QTest::addColumn<QString>("message");
    const QString in = QStringLiteral("Data Successfully Saved! ChargesLip No.:  ");
    const QString out = QStringLiteral("Data Successfully Saved! ChargeSlip No. : ");
    QTest::newRow("in-patient") << ChargeWindow::InPatient << int(Kind::Ordinary) << "C1234PA" << in + "C1234PA";
    QTest::newRow("out-patient") << ChargeWindow::OutPatient << int(Kind::Ordinary) << "C1234PA" << out + "C1234PA";
    QTest::newRow("in-patient, cash basis")
        << ChargeWindow::InPatient << int(Kind::CashBasis) << "OR-5521" << in + "OR-5521";
    QTest::newRow("out-patient, cash basis")
        << ChargeWindow::OutPatient << int(Kind::CashBasis) << "OR-5521" << out + "OR-5521";
    QTest::newRow("in-patient, tax authority")
        << ChargeWindow::InPatient << int(Kind::TaxAuthority) << "PAI0001001" << in + "PAI0001001";
    QTest::newRow("out-patient, tax authority")
        << ChargeWindow::OutPatient << int(Kind::TaxAuthority) << "PAO0000501" << out + "PAO0000501";
    QTest::newRow("in-patient, nurse request")
        << ChargeWindow::InPatient << int(Kind::Nurse) << "C1234PA" << in + "C1234PA";
    QTest::newRow("out-patient, nurse request")
        << ChargeWindow::OutPatient << int(Kind::Nurse) << "C1234PA" << out + "C1234PA";
}

// Twenty lines of every department: each table holds exactly the rows the records' rules give, and the
// window learns the number, the last exam's form type and the departments as the save re-checked them.
void TestChargeSave::recordsOfEveryKind() {
    QFETCH(ChargeWindow, window);
    QFETCH(int, kind);
    QFETCH(QString, slip);
    QFETCH(QString, message);
    // The twenty lines plus the blank entry row give 21 grid rows, which result.lines must return
    // unchanged in count.
    ChargeSaveInput in = chargetest::request(window, chargetest::twentyLines(window));
    in.lines.append(ChargeLine()); // the blank entry row
    switch (Kind(kind)) {
    case Kind::CashBasis:
        in.CashBasis = true;
        in.CashOrNum = QStringLiteral("OR-5521");
        // The payment of these exact lines is recorded under the receipt, so the cash-basis check
        // lets them all through.
        payUnder(m_f->db(), in, in.CashOrNum);
        break;
    case Kind::TaxAuthority:
        in.isForBIR = true;
        break;
    case Kind::Nurse:
        in.NurseCommnunication = true;
        // Element 0 stays empty because grid rows count from 1: the first five lines take N901 to
        // N905.
        in.NurseRequestNumbers = {QString(), "N901", "N902", "N903", "N904", "N905"};
        addNurseRequest(m_f->db(), in);
        break;
    case Kind::Ordinary:
        break;
    }
    const Tables before = chargetest::written(m_f->db());
    // The responder catches any prompt. None is expected, since this save core only returns its
    // message.
    ScriptedResponder r;

    const ChargeSaveResult result = save(in);

    QVERIFY2(result.ChargesSaved, qPrintable(result.message.text + u' ' + result.message.details));
    compareTables(chargetest::written(m_f->db()), expectedAfter(before, in, slip, Kind(kind)));
    QCOMPARE(result.ChargeSlipNumber, slip);
    QCOMPARE(result.RequestNumbers.size(), 20);
    QCOMPARE(result.RequestNumbers.first(), QStringLiteral("56"));
    QCOMPARE(result.message.text, message);
    QCOMPARE(result.message.title, QStringLiteral("Message"));
    QCOMPARE(result.lines.size(), 21);
    QCOMPARE(result.lines[6].Dept, QStringLiteral("PA")); // typed "pa"
    QCOMPARE(result.lines[3].Description, QStringLiteral("ITEM 10001")); // the line's own description
    // The save fills the location and inventory code from the department it re-checked, here those
    // of PH for the fourth line.
    QCOMPARE(result.lines[3].LocationID, QStringLiteral("20"));
    QCOMPARE(result.lines[3].InventoryCode, QStringLiteral("PHARMA"));
    QCOMPARE(result.lines[20], ChargeLine());
    QVERIFY(r.prompts().isEmpty()); // the window shows the message, not the save
}

// A line emptied between others is passed over; every complete line below it is saved.
void TestChargeSave::emptiedLineDoesNotEndTheWalk() {
    // Three charged lines sit among emptied ones. They take 56, 57 and 58 with no numbers spent on
    // the empties, and the third, PA003, gets 58 and form type B.
    QList<ChargeLine> lines{chargetest::line("PA", "PA001", "1", "1450.00"), ChargeLine(),
                            chargetest::line("PH", "10001", "1", "32.00"),   ChargeLine(),
                            chargetest::line("PA", "PA003", "1", "800.00"),  ChargeLine()};
    const ChargeSaveResult result = save(chargetest::request(ChargeWindow::InPatient, lines));
    QVERIFY(result.ChargesSaved);
    QCOMPARE(result.RequestNumbers, (QStringList{"56", "57", "58"}));
    QCOMPARE(m_f->db().scalar(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster")).toInt(), 3);
    QCOMPARE(m_f->db().scalar(QStringLiteral("SELECT ItemID FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = 58")),
             QVariant(QStringLiteral("PA003")));
    QCOMPARE(m_f->db()
                 .open(QStringLiteral("SELECT ItemID, COALESCE(Formtype, '') FROM CLINICAL_AREA..tbPulmoMaster "
                                      "ORDER BY RequestNum"))
                 .rows(),
             (QList<QVariantList>{{"PA001", "A"}, {"10001", ""}, {"PA003", "B"}}));
}

void TestChargeSave::stopsBeforeTheTransaction_data() {
    QTest::addColumn<QList<ChargeLine>>("lines");
    QTest::addColumn<QString>("doctor");
    QTest::addColumn<QString>("text");
    QTest::addColumn<ChargeWindow>("window");
    // A null receipt means the save is not cash basis, while "" and "  " are cash basis with no
    // usable receipt.
    QTest::addColumn<QString>("receipt"); // a cash-basis request's receipt; null: not cash basis
    const ChargeLine exam = chargetest::line("PA", "PA001", "1", "1450.00");
    // A department matching only in part is refused by its 1-based grid line rather than opening
    // the picker, as the window's own check would.
    ChargeLine partial = chargetest::line("PULMO", "PA003", "1", "800.00");
    ChargeLine unknown = chargetest::line("ZZ", "PA003", "1", "800.00");
    ChargeLine noQuantity = chargetest::line("MD", "D201", "", "500.00");
    ChargeLine noAmount = chargetest::line("MD", "D201", "1", "");
    ChargeLine badAmount = chargetest::line("MD", "D201", "1", "5OO.00");
    ChargeLine zero = chargetest::line("PA", "PA002", "1", "0.00");
    ChargeLine codeOnly = chargetest::line("", "PA002", "1", "10.00");
    QTest::newRow("a department in part") << QList<ChargeLine>{exam, partial} << "DR. LUIS AQUINO"
                                          << "Line 2: \"PULMO\" is not a department code. Enter the line's "
                                             "department again, then save."
                                          << ChargeWindow::InPatient << QString();
    QTest::newRow("no such department") << QList<ChargeLine>{unknown, exam} << "DR. LUIS AQUINO"
                                        << "Line 1: \"ZZ\" is not a department code. Enter the line's department "
                                           "again, then save."
                                        << ChargeWindow::InPatient << QString();
    QTest::newRow("no quantity") << QList<ChargeLine>{exam, noQuantity} << "DR. LUIS AQUINO"
                                 << "Line 2: the quantity \"\" is not a number. Please check your entry."
                                 << ChargeWindow::InPatient << QString();
    QTest::newRow("no amount") << QList<ChargeLine>{noAmount} << "DR. LUIS AQUINO"
                               << "Line 1: the amount \"\" is not a number. Please check your entry."
                               << ChargeWindow::InPatient << QString();
    QTest::newRow("amount no number") << QList<ChargeLine>{exam, badAmount} << "DR. LUIS AQUINO"
                                      << "Line 2: the amount \"5OO.00\" is not a number. Please check your entry."
                                      << ChargeWindow::InPatient << QString();
    // What the windows refuse at entry, the save refuses too, with the windows' words.
    const QString quantityWords = QStringLiteral("Please enter the quantity as a whole number from 1 to 32767.");
    // The amount must run from 0 to 9,999,999.99; the quantity must be a whole number from 1 to
    // 32767. The range rows test the edges past both.
    const QString amountWords = QStringLiteral("Please enter the amount as a number from 0 to 9,999,999.99.");
    const QString codeWords = QStringLiteral("Item Code does not exist.");
    const struct {
        const char* name;
        ChargeLine line;
        QString words;
    } refused[] = {
        {"quantity zero with an amount", chargetest::line("PA", "PA001", "0", "1450.00"), quantityWords},
        {"negative quantity", chargetest::line("PA", "PA001", "-5", "1450.00"), quantityWords},
        {"a half quantity", chargetest::line("PH", "10001", "2.5", "80.00"), quantityWords},
        {"quantity past the range", chargetest::line("PA", "PA001", "99999999999", "1450.00"), quantityWords},
        {"negative amount", chargetest::line("MD", "D201", "1", "-5"), amountWords},
        {"amount past the range", chargetest::line("MD", "D201", "1", "99999999999"), amountWords},
        {"amount past the cent", chargetest::line("MD", "D201", "1", "500.555"),
         QStringLiteral("Please enter the amount with no more than two decimals.")},
        {"exam not in the master", chargetest::line("PA", "PA999", "1", "800.00"), codeWords},
        {"a code of ten thousand characters", chargetest::line("PA", QString(10000, u'A'), "1", "800.00"), codeWords},
        {"an emoji for a medicine", chargetest::line("PH", QStringLiteral("\U0001F48A"), "1", "32.00"), codeWords},
        {"doctor not in the master", chargetest::line("MD", "DZZZ", "1", "500.00"), codeWords},
        {"other revenue not in the master", chargetest::line("OX", "OX99", "1", "60.00"), codeWords},
        {"supply not in the master", chargetest::line("CS", "29999", "1", "15.00"), codeWords},
    };
    for (const auto& r : refused)
        QTest::addRow("%s", r.name) << QList<ChargeLine>{exam, r.line} << "DR. LUIS AQUINO" << "Line 2: " + r.words
                                    << ChargeWindow::InPatient << QString();
    // The codes of many lines are looked up together: the first line refused is still the one named.
    const auto amongTwenty = [](std::initializer_list<std::pair<int, ChargeLine>> changed) {
        QList<ChargeLine> lines = chargetest::twentyLines(ChargeWindow::InPatient);
        for (const auto& [row, line] : changed)
            lines[row - 1] = line;
        return lines;
    };
    QTest::newRow("a supply not in the master, seventeenth of twenty lines")
        << amongTwenty({{17, chargetest::line("CS", "29999", "1", "15.00")}}) << "DR. LUIS AQUINO"
        << "Line 17: " + codeWords << ChargeWindow::InPatient << QString();
    QTest::newRow("an exam's code on a medicine line, fourteenth of twenty lines")
        << amongTwenty({{14, chargetest::line("PH", "PA001", "1", "32.00")}}) << "DR. LUIS AQUINO"
        << "Line 14: " + codeWords << ChargeWindow::InPatient << QString();
    // With two faulty lines, the earlier one is reported whatever its fault: a code at row 9 comes
    // before a quantity at 12, and a quantity at 3 before a code at 6.
    QTest::newRow("a doctor not in the master before a quantity refused")
        << amongTwenty({{9, chargetest::line("MD", "DZZZ", "1", "500.00")},
                        {12, chargetest::line("OX", "OX02", "0", "60.00")}})
        << "DR. LUIS AQUINO" << "Line 9: " + codeWords << ChargeWindow::InPatient << QString();
    QTest::newRow("a quantity refused before an exam not in the master")
        << amongTwenty({{3, chargetest::line("OX", "OX01", "-2", "120.00")}, {6, chargetest::line("PA", "PA999", "1", "800.00")}})
        << "DR. LUIS AQUINO" << "Line 3: " + quantityWords << ChargeWindow::InPatient << QString();
    // A department no master of the program holds still takes only a code, not a text.
    QTest::newRow("an emoji for another department's code")
        << QList<ChargeLine>{exam, chargetest::line("RU", QStringLiteral("\U0001F48A"), "1", "60.00")}
        << "DR. LUIS AQUINO" << "Line 2: " + codeWords << ChargeWindow::OutPatient << QString();
    // The entry checks' words name no line; these are the same words firstEntryProblem gives.
    QTest::newRow("zero amount") << QList<ChargeLine>{exam, zero} << "DR. LUIS AQUINO"
                                 << "You cannot post zero amount. Please check your entry." << ChargeWindow::InPatient
                                 << QString();
    QTest::newRow("code without department")
        << QList<ChargeLine>{codeOnly} << "DR. LUIS AQUINO"
        << "RevenueID is Missing. Please check your entry." << ChargeWindow::InPatient << QString();
    QTest::newRow("no doctor") << QList<ChargeLine>{exam} << ""
                               << "Incomplete Data. Enter requesting doctor." << ChargeWindow::InPatient << QString();
    QTest::newRow("no line") << QList<ChargeLine>{ChargeLine()} << "DR. LUIS AQUINO"
                             << "There is no line to save." << ChargeWindow::InPatient << QString();
    // A walk-in handed over without its receipt: the lines would be neither billed nor tied to a payment.
    const QString noReceipt = QStringLiteral("This cash-basis request has no official receipt number, so its lines "
                                             "can be neither billed nor tied to a payment. Nothing was saved: open "
                                             "the request again from its paid assessment.");
    // QString("") is empty but not null, so the request counts as cash basis with an empty
    // receipt.
    QTest::newRow("cash basis without a receipt, out-patient")
        << QList<ChargeLine>{exam} << "DR. LUIS AQUINO" << noReceipt << ChargeWindow::OutPatient << QString("");
    QTest::newRow("cash basis with a blank receipt, in-patient")
        << QList<ChargeLine>{exam} << "DR. LUIS AQUINO" << noReceipt << ChargeWindow::InPatient << QString("  ");
}

// Nothing is drawn or written, no window opens, and the window keeps its lines and numbers.
void TestChargeSave::stopsBeforeTheTransaction() {
    QFETCH(QList<ChargeLine>, lines);
    QFETCH(QString, doctor);
    QFETCH(QString, text);
    QFETCH(ChargeWindow, window);
    QFETCH(QString, receipt);
    ChargeSaveInput in = chargetest::request(window, lines);
    in.header.txtDoctor = doctor;
    // Only a null receipt leaves CashBasis off; any other string turns it on.
    in.CashBasis = !receipt.isNull();
    in.CashOrNum = receipt;
    // Without a doctor, the code is cleared along with the name, since a code alone passes the
    // doctor check.
    if (doctor.isEmpty())
        in.header.txtDoctorID.clear();
    const Tables before = chargetest::written(m_f->db());
    ScriptedResponder r;
    // The spy counts modal windows shown during the save.
    const forms::test::ModalSpy spy;

    const ChargeSaveResult result = save(in);

    QCOMPARE(result.message.text, text);
    QVERIFY(!result.ChargesSaved);
    QCOMPARE(result.lines, lines);
    // No number is drawn: the request's own slip number comes back unchanged.
    QCOMPARE(result.ChargeSlipNumber, QStringLiteral("C1000PA"));
    QCOMPARE(chargetest::written(m_f->db()), before);
    // The short wait lets any window queued by the save show before the spy is read.
    QTest::qWait(50);
    QCOMPARE(spy.seen(), 0);
    QVERIFY(r.prompts().isEmpty());
}

// With no set-up row the tax-authority number cannot be drawn: the save stops and takes no older number.
void TestChargeSave::noTaxAuthorityNumberAbortsTheSave() {
    // With the set-up row gone, a tax-authority number cannot be drawn for any department.
    m_f->db().execute(QStringLiteral("DELETE FROM CLINICAL_AREA..tbChargeSlipSetUp"));
    ChargeSaveInput in = chargetest::request(ChargeWindow::InPatient, chargetest::twentyLines(ChargeWindow::InPatient));
    in.isForBIR = true;
    const Tables before = chargetest::written(m_f->db());
    const ChargeSaveResult result = save(in);
    QVERIFY(!result.ChargesSaved);
    QCOMPARE(result.message.text, QStringLiteral("No charge-slip number could be drawn: the charge-slip set-up has no "
                                                 "row for the department. Nothing was saved."));
    QCOMPARE(result.message.icon, forms::Icon::Critical);
    QCOMPARE(result.ChargeSlipNumber, QStringLiteral("C1000PA"));
    QCOMPARE(chargetest::written(m_f->db()), before);
}

// The stock card must be written inside the save's transaction; a drug component on another connection
// would post outside it, so the save does not start. A cash-basis save posts nothing and needs none, and
// neither does a request with no medicine or supply.
void TestChargeSave::drugComponentOnAnotherConnectionStopsTheSave() {
    // The drug component here uses a second connection, which is outside the save's transaction.
    auto other = m_f->openAnother();
    auto elsewhere = std::make_shared<Zembrak::clsDrug>();
    elsewhere->connection = other;
    ChargeSaveInput in =
        chargetest::request(ChargeWindow::OutPatient, chargetest::twentyLines(ChargeWindow::OutPatient));
    // The payment is recorded under OR-1 here so that the cash-basis save at the end finds it.
    payUnder(m_f->db(), in, QStringLiteral("OR-1"));
    const Tables before = chargetest::written(m_f->db());
    ChargeSaveResult result = charging::SaveCharges(chargetest::saveGate(in), m_f->db(), *elsewhere, in);
    QVERIFY(!result.ChargesSaved);
    QVERIFY(result.message.text.startsWith(QStringLiteral("The medicines and supplies cannot be posted")));
    QCOMPARE(chargetest::written(m_f->db()), before);
    // Only PA and MD lines are kept. With no medicine or supply, no stock card is posted, so the
    // drug component's connection does not matter.
    in.lines.erase(std::remove_if(in.lines.begin(), in.lines.end(),
                                  [](const ChargeLine& l) { return l.Dept != u"PA" && l.Dept != u"MD"; }),
                   in.lines.end());
    QVERIFY(!in.lines.isEmpty());
    result = charging::SaveCharges(chargetest::saveGate(in), m_f->db(), *elsewhere, in);
    QVERIFY2(result.ChargesSaved, qPrintable(result.message.text));
    in = chargetest::request(ChargeWindow::OutPatient, chargetest::twentyLines(ChargeWindow::OutPatient));
    in.CashBasis = true;
    in.CashOrNum = QStringLiteral("OR-1");
    result = charging::SaveCharges(chargetest::saveGate(in), m_f->db(), *elsewhere, in);
    QVERIFY2(result.ChargesSaved, qPrintable(result.message.text));
    other->close();
}

void TestChargeSave::cashBasisTakesOnlyWhatWasPaid_data() {
    QTest::addColumn<ChargeWindow>("window");
    QTest::addColumn<QList<ChargeLine>>("lines"); // saved under a receipt that paid for one exam PA001 at 1,450.00
    QTest::addColumn<QString>("text");
    const ChargeLine paid = chargetest::line("PA", "PA001", "1", "1450.00");
    const QString words =
        QStringLiteral(". A cash-basis request takes only the lines its receipt paid for. Nothing was saved.");
    // Both windows get the same four rows, refused in the same words.
    for (ChargeWindow window : {ChargeWindow::InPatient, ChargeWindow::OutPatient}) {
        const char* name = window == ChargeWindow::InPatient ? "in-patient" : "out-patient";
        QTest::addRow("%s, more quantity than paid", name)
            << window << QList<ChargeLine>{chargetest::line("PA", "PA001", "2", "1450.00")}
            << "Line 1: receipt OR-7001 did not pay for PA001 with quantity 2 and amount 1,450.00" + words;
        QTest::addRow("%s, more amount than paid", name)
            << window << QList<ChargeLine>{chargetest::line("PA", "PA001", "1", "1450.01")}
            << "Line 1: receipt OR-7001 did not pay for PA001 with quantity 1 and amount 1,450.01" + words;
        // The receipt paid for one PA001, so the second copy of the paid line is the one refused.
        QTest::addRow("%s, the paid exam twice", name)
            << window << QList<ChargeLine>{paid, paid}
            << "Line 2: receipt OR-7001 did not pay for PA001 with quantity 1 and amount 1,450.00" + words;
        QTest::addRow("%s, an exam not paid after the paid one", name)
            << window << QList<ChargeLine>{paid, chargetest::line("PA", "PA003", "1", "800.00")}
            << "Line 2: receipt OR-7001 did not pay for PA003 with quantity 1 and amount 800.00" + words;
    }
}

// Nothing is written, no number drawn, and the window keeps its lines; the paid line alone goes through.
void TestChargeSave::cashBasisTakesOnlyWhatWasPaid() {
    QFETCH(ChargeWindow, window);
    QFETCH(QList<ChargeLine>, lines);
    QFETCH(QString, text);
    // The request is first built with the paid line alone, so payUnder records exactly that
    // payment. The lines are then replaced by the row's.
    ChargeSaveInput in = chargetest::request(window, {chargetest::line("PA", "PA001", "1", "1450.00")});
    in.CashBasis = true;
    in.CashOrNum = QStringLiteral("OR-7001");
    payUnder(m_f->db(), in, in.CashOrNum);
    in.lines = lines;
    const Tables before = chargetest::written(m_f->db());
    ScriptedResponder r;

    const ChargeSaveResult result = save(in);

    QCOMPARE(result.message.text, text);
    QVERIFY(!result.ChargesSaved);
    QCOMPARE(result.lines, lines);
    QCOMPARE(chargetest::written(m_f->db()), before);
    in.lines = {chargetest::line("PA", "PA001", "1", "1450.00")};
    // The paid line alone saves under the receipt. A cash-basis save writes a master row but no
    // bill line.
    QVERIFY(save(in).ChargesSaved);
    QCOMPARE(m_f->db()
                 .open(QStringLiteral("SELECT ItemID, Quantity, Amount, RefNum FROM CLINICAL_AREA..tbPulmoMaster WHERE "
                                      "RefNum = 'OR-7001'"))
                 .rows(),
             (QList<QVariantList>{{"PA001", 1, 1450, "OR-7001"}}));
    QCOMPARE(
        m_f->db().scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillTransaction WHERE RefNum = 'OR-7001'")),
        QVariant(0));
}

void TestChargeSave::failureAtAnyStatementLeavesNothing_data() {
    QTest::addColumn<ChargeWindow>("window");
    QTest::addColumn<bool>("nurse");
    QTest::addColumn<bool>("tax");
    // The rows cover both windows, with and without a nurse request, and with and without a
    // tax-authority number.
    QTest::newRow("in-patient, twenty lines") << ChargeWindow::InPatient << false << true;
    QTest::newRow("out-patient, twenty lines") << ChargeWindow::OutPatient << false << false;
    QTest::newRow("in-patient nurse request") << ChargeWindow::InPatient << true << false;
    QTest::newRow("out-patient nurse request") << ChargeWindow::OutPatient << true << true;
}

// The n-th insert or update of the save fails, for every n: nothing of the save stays, every counter is
// where it was, and the window gets its lines and numbers back untouched, with the engine's words. The
// save after the last statement goes through.
void TestChargeSave::failureAtAnyStatementLeavesNothing() {
    QFETCH(ChargeWindow, window);
    QFETCH(bool, nurse);
    QFETCH(bool, tax);
    ChargeSaveInput in = chargetest::request(window, chargetest::twentyLines(window));
    in.isForBIR = tax;
    if (nurse) {
        // The first six lines keep the five nurse requests plus a sixth line, whose grid row falls
        // past the nurse numbers.
        in.lines = in.lines.mid(0, 6);
        in.NurseCommnunication = true;
        in.NurseRequestNumbers = {QString(), "N901", "N902", "N903", "N904", "N905"};
        addNurseRequest(m_f->db(), in);
    }
    // Faults are installed before the snapshot, so the snapshot is taken after installing them.
    installFaults(m_f->db());
    const Tables before = chargetest::written(m_f->db());
    // Each pass fails a later counted statement. The loop ends at the first save that succeeds,
    // which is the first failAt past the last counted statement; 1000 bounds it.
    int failAt = 1;
    for (;; ++failAt) {
        QVERIFY(failAt < 1000);
        // The count of statements seen is reset, so each save counts from its own first write.
        m_f->db().execute(QStringLiteral("UPDATE zzFault SET seen = 0, failAt = ?"), {failAt});
        const ChargeSaveResult result = save(in);
        if (result.ChargesSaved)
            break;
        QVERIFY2(result.message.details.contains(QStringLiteral("injected failure")),
                 qPrintable(QString::number(failAt) + u' ' + result.message.details));
        QCOMPARE(result.message.icon, forms::Icon::Critical);
        QCOMPARE(result.lines, in.lines);
        QCOMPARE(result.ChargeSlipNumber, in.ChargeSlipNumber);
        QVERIFY(result.RequestNumbers.isEmpty());
        const Tables after = chargetest::written(m_f->db());
        QVERIFY2(after == before, qPrintable(QStringLiteral("failure at statement %1 left rows").arg(failAt)));
        // No transaction is left open after a failed save.
        QCOMPARE(m_f->db().transactionDepth(), 0);
    }
    // Every statement of the save was reached: a request row, a log-book or nurse row and a bill line or a
    // stock card (with its stock) per line at the least.
    QVERIFY2(failAt > 3 * (nurse ? 5 : 20), qPrintable(QString::number(failAt)));
}

// With the validation asked for, the validated user is the user of every record; the stock card keeps the
// logged-in user, as the current-user component reports it.
void TestChargeSave::validatedUserSavesEveryRecord() {
    m_f->logIn(QStringLiteral("1001"));
    // With validation allowed, the save asks for a user in a modal window before it writes.
    settingsForWriting().IsAllowValidate = true;
    // The session's drug component is put on the shared connection, so its stock cards go into the
    // save's transaction.
    session().DrugObj->InitConnect(session().SharedConnection);
    session().StockCardRevenueCS = QStringLiteral("CS");
    session().StockCardRevenuePH = QStringLiteral("PH");
    ScriptedResponder r;
    // The callback fills in user 1002 and its access code, pressing Enter after each field.
    forms::test::whenModalShown([](QWidget* w) {
        testsupport::typeInto(w, QStringLiteral("txtUserID"), QStringLiteral("1002"));
        QTest::keyClick(w->findChild<QLineEdit*>(QStringLiteral("txtUserID")), Qt::Key_Return);
        testsupport::typeInto(w, QStringLiteral("txtAccessCode"), QStringLiteral("pulmo"));
        QTest::keyClick(w->findChild<QLineEdit*>(QStringLiteral("txtAccessCode")), Qt::Key_Return);
    });
    // This entry shows the success message itself, unlike the save core, so the responder collects
    // it.
    const ChargeSaveResult result = charging::saveCharges(rights::Gate(charging::saveAction(ChargeWindow::InPatient, false)), 
        chargetest::request(ChargeWindow::InPatient, chargetest::twentyLines(ChargeWindow::InPatient)));
    QVERIFY2(result.ChargesSaved, qPrintable(result.message.details));
    QCOMPARE(r.texts(), QStringList{QStringLiteral("Data Successfully Saved! ChargesLip No.:  C1234PA")});
    db::Connection& c = m_f->db();
    // Each table's user column must hold a single distinct value, the validated 1002.
    for (const char* sql : {"SELECT DISTINCT UserID FROM CLINICAL_AREA..tbPulmoMaster",
                            "SELECT DISTINCT UserID FROM BILLING..tbBillTransaction",
                            "SELECT DISTINCT processby FROM STATION..tbNurseLogBook",
                            "SELECT DISTINCT EmployeeID FROM CLINICAL_AREA..tbPulmoUserLogs",
                            "SELECT DISTINCT UserID FROM BUILD_FILE..tbLogUserUpdate"}) {
        const db::Recordset rs = c.open(QString::fromLatin1(sql));
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.text(0), QStringLiteral("1002"));
    }
    QCOMPARE(c.scalar(QStringLiteral("SELECT DISTINCT UserID FROM INVENTORY..tbStockCard")),
             QVariant(QStringLiteral("1001")));
}

// A refused validation writes nothing, shows nothing, and leaves the window as it was.
void TestChargeSave::refusedValidationWritesNothing() {
    m_f->logIn(QStringLiteral("1001"));
    settingsForWriting().IsAllowValidate = true;
    session().DrugObj->InitConnect(session().SharedConnection);
    const Tables before = chargetest::written(m_f->db());
    ScriptedResponder r;
    // Closing the validation window without entering anything refuses the validation.
    forms::test::whenModalShown([](QWidget* w) { w->close(); });
    const ChargeSaveInput in =
        chargetest::request(ChargeWindow::OutPatient, chargetest::twentyLines(ChargeWindow::OutPatient));
    const ChargeSaveResult result = charging::saveCharges(chargetest::saveGate(in), in);
    QVERIFY(!result.ChargesSaved);
    QVERIFY(r.prompts().isEmpty());
    QCOMPARE(result.lines, in.lines);
    QCOMPARE(result.ChargeSlipNumber, in.ChargeSlipNumber);
    QCOMPARE(chargetest::written(m_f->db()), before);
}

// The stock card is stamped with the server's time of the save, not the time the program started.
void TestChargeSave::stockCardCarriesTheTimeOfTheSave() {
    m_f->logIn(QStringLiteral("1001"));
    session().DrugObj->InitConnect(session().SharedConnection);
    session().StockCardRevenueCS = QStringLiteral("CS");
    session().StockCardRevenuePH = QStringLiteral("PH");
    // The time is pinned after login. settings().ServerDate keeps the demo moment from start-up,
    // while the records take the pinned time.
    const QDateTime later(QDate(2026, 3, 16), QTime(14, 5, 0));
    Clock::pin(later);
    ScriptedResponder r;
    const ChargeSaveResult result = charging::saveCharges(rights::Gate(charging::saveAction(ChargeWindow::InPatient, false)), 
        chargetest::request(ChargeWindow::InPatient, {chargetest::line("PH", "10001", "2", "64.00")}));
    QVERIFY2(result.ChargesSaved, qPrintable(result.message.details));
    QCOMPARE(settings().ServerDate, compat::generalDate(testsupport::Fixture::demoMoment()));
    QCOMPARE(m_f->db().scalar(QStringLiteral("SELECT TransDate FROM INVENTORY..tbStockCard")),
             QVariant(QStringLiteral("2026-03-16 14:05:00")));
    QCOMPARE(m_f->db().scalar(QStringLiteral("SELECT transdate FROM CLINICAL_AREA..tbPulmoMaster")),
             QVariant(QStringLiteral("2026-03-16 14:05:00")));
}

// A workstation whose own clock is a day ahead saves a charge on the server: every row the save stamps
// carries the database server's day (the server runs on the test's machine, whose clock is right), as
// every other workstation's save of that moment does. No test clock is pinned here.
void TestChargeSave::stampsAreTheServersDayWhateverTheWorkstationsClock() {
    // The embedded engine keeps no clock of its own, so the test skips there.
    if (!testsupport::Fixture::onServer())
        QSKIP("the embedded file keeps no clock of its own: its stamps are the workstation's");
    // Unpinning lets the save read the real clocks.
    Clock::unpin();
    // The day is read before and after the save, so a save that crosses midnight is still
    // accepted.
    const QDate trueDayBefore = QDate::currentDate();
    // The workstation's clock runs one day (24 × 3600 seconds) ahead for as long as this object
    // lives.
    const WorkstationClockOff dayAhead(24 * 3600);
    const ChargeSaveResult result = save(chargetest::request(
        ChargeWindow::InPatient, {chargetest::line("PA", "PA001", "1", "1450.00"),
                                  chargetest::line("MD", "D201", "1", "500.00"),
                                  chargetest::line("PH", "10001", "2", "64.00")}));
    QVERIFY2(result.ChargesSaved, qPrintable(result.message.text + u' ' + result.message.details));
    const QDate trueDayAfter = QDate::currentDate();
    const QStringList stamps{
        QStringLiteral("SELECT transdate FROM CLINICAL_AREA..tbPulmoMaster"),
        QStringLiteral("SELECT transdate FROM CLINICAL_AREA..tbPulmoLogBook"),
        QStringLiteral("SELECT TransDate FROM BILLING..tbBillTransaction"),
        QStringLiteral("SELECT TransDate FROM INVENTORY..tbStockCard"),
        QStringLiteral("SELECT PostDate FROM INVENTORY..tbStockCard"),
        QStringLiteral("SELECT RequestDate FROM STATION..tbNurseLogBook"),
        QStringLiteral("SELECT LogDate FROM CLINICAL_AREA..tbPulmoUserLogs"),
        QStringLiteral("SELECT LogDate FROM BUILD_FILE..tbLogUserUpdate")};
    for (const QString& sql : stamps) {
        const db::Recordset rs = m_f->db().open(sql);
        QVERIFY2(!rs.eof(), qPrintable(sql));
        for (const QVariantList& row : rs.rows()) {
            // A stamp that cannot be parsed gives no value and fails the check.
            const auto stamp = compat::parseDateTime(row.value(0).toString());
            QVERIFY2(stamp && (stamp->date() == trueDayBefore || stamp->date() == trueDayAfter),
                     qPrintable(sql + QStringLiteral(": ") + row.value(0).toString()));
        }
    }
}

// An administrator adds a column to every table a save reads or writes, between two saves on the same
// connection (whose statements the server keeps prepared by then): the second save is made as the first,
// every record as its rules give it.
void TestChargeSave::columnAddedBetweenTwoSavesChangesNothing() {
    const auto nurseRequest = [](ChargeWindow window) {
        ChargeSaveInput in = chargetest::request(window, chargetest::twentyLines(window));
        in.NurseCommnunication = true;
        in.NurseRequestNumbers = {QString(), "N901", "N902", "N903", "N904", "N905"};
        return in;
    };
    const ChargeSaveInput first = nurseRequest(ChargeWindow::InPatient);
    // The first save runs on the same connection, so its statements are already prepared when the
    // second save comes.
    addNurseRequest(m_f->db(), first);
    const ChargeSaveResult firstSaved = save(first);
    QVERIFY2(firstSaved.ChargesSaved, qPrintable(firstSaved.message.text + u' ' + firstSaved.message.details));

    // The columns are added from a second connection, so the save's connection gets no notice of
    // the change.
    const auto administrator = m_f->openAnother();
    for (const char* table :
         {"STATION..tbNurseCommunicationFile", "STATION..tbNurseLogBook", "CLINICAL_AREA..tbPulmoMaster",
          "CLINICAL_AREA..tbPulmoLogBook", "BILLING..tbBillTransaction", "INVENTORY..tbStockCard",
          "INVENTORY..tbinvent", "INVENTORY..tbInvMaster", "CLINICAL_AREA..tbPulmoUserLogs",
          "BUILD_FILE..tbLogUserUpdate", "CLINICAL_AREA..tbPulmoCounter", "CLINICAL_AREA..tbChargeSlipSetUp",
          "PATIENT_DATA..tbPatient", "PATIENT_DATA..tbPatient2", "PATIENT_DATA..tbOutPatient",
          "PATIENT_DATA..tbMaster", "BUILD_FILE..tbCoKLVExam", "BUILD_FILE..tbCoRevenueCode",
          "BUILD_FILE..tbCoDoctor", "BUILD_FILE..tbCoOtherRevenue"})
        administrator->execute(QStringLiteral("ALTER TABLE %1 ADD AddedByAdministrator TEXT").arg(QLatin1String(table)));

    const ChargeSaveInput second = nurseRequest(ChargeWindow::OutPatient);
    addNurseRequest(m_f->db(), second);
    const Tables before = chargetest::written(m_f->db());
    ScriptedResponder r;
    const ChargeSaveResult secondSaved = save(second);
    QVERIFY2(secondSaved.ChargesSaved, qPrintable(secondSaved.message.text + u' ' + secondSaved.message.details));
    // The first save drew C1234PA, so the second draws C1235PA.
    compareTables(chargetest::written(m_f->db()), expectedAfter(before, second, QStringLiteral("C1235PA"), Kind::Nurse));
    QVERIFY(r.prompts().isEmpty());
}

// The window's save shows a failure once, with the engine's words folded under it, and keeps the lines.
void TestChargeSave::failureIsShownWithTheEngineWords() {
    m_f->logIn(QStringLiteral("1001"));
    session().DrugObj->InitConnect(session().SharedConnection);
    installFaults(m_f->db());
    // The fourth counted insert or update fails.
    m_f->db().execute(QStringLiteral("UPDATE zzFault SET failAt = 4"));
    ScriptedResponder r;
    const ChargeSaveInput in =
        chargetest::request(ChargeWindow::OutPatient, chargetest::twentyLines(ChargeWindow::OutPatient));
    const ChargeSaveResult result = charging::saveCharges(chargetest::saveGate(in), in);
    QVERIFY(!result.ChargesSaved);
    // Exactly one prompt is shown: the failure, with the engine's words under it.
    QCOMPARE(r.prompts().size(), 1);
    QVERIFY(
        r.last().text.startsWith(QStringLiteral("The charges could not be saved, and nothing of this save was kept.")));
    QVERIFY(r.last().details.contains(QStringLiteral("injected failure")));
    QCOMPARE(r.last().icon, forms::Icon::Critical);
    QCOMPARE(r.last().title, QStringLiteral("Message"));
    QCOMPARE(result.lines, in.lines);
    QCOMPARE(m_f->db().scalar(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster")).toInt(), 0);
}

// On the server a save's rows are written under provisional numbers and given the numbers drawn by one
// statement, which goes with the COMMIT and checks the rows it numbered itself: a bill line found twice
// (the database copies each as it is written) fails the save in that check's words, and nothing of the
// save is kept, no number used.
void TestChargeSave::rowsFoundTwiceByTheDrawFailTheSave() {
    if (!testsupport::Fixture::onServer())
        QSKIP("the embedded engine draws its numbers first and numbers no row afterwards");
    // The trigger copies each new bill row once; the depth test stops the copy's insert from being
    // copied in turn. The script runs untranslated.
    m_f->db().executeScript(
        QStringLiteral("CREATE FUNCTION public.bill_copied() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                       "IF pg_trigger_depth() = 1 THEN INSERT INTO billing.tbbilltransaction (idnum, refnum, itemid) "
                       "VALUES (NEW.idnum, NEW.refnum, NEW.itemid); END IF; RETURN NULL; END $$; "
                       "CREATE TRIGGER bill_copied AFTER INSERT ON billing.tbbilltransaction FOR EACH ROW "
                       "EXECUTE FUNCTION public.bill_copied()"),
        db::Connection::Translation::None);
    const ChargeSaveInput in =
        chargetest::request(ChargeWindow::InPatient, chargetest::twentyLines(ChargeWindow::InPatient));
    const Tables before = chargetest::written(m_f->db());
    const ChargeSaveResult result = save(in);
    QVERIFY(!result.ChargesSaved);
    QVERIFY(result.message.text.startsWith(
        QStringLiteral("The charges could not be saved, and nothing of this save was kept.")));
    // The message gives the rows found and the rows written. The copies make the first exactly
    // twice the second.
    const QRegularExpressionMatch words =
        QRegularExpression(QStringLiteral("^The save's charge save: bill lines numbered found (\\d+) rows, not the "
                                          "(\\d+) it wrote\\.$"))
            .match(result.message.details);
    QVERIFY2(words.hasMatch(), qPrintable(result.message.details));
    QVERIFY(words.captured(2).toInt() > 0);
    QCOMPARE(words.captured(1).toInt(), 2 * words.captured(2).toInt());
    QCOMPARE(result.message.icon, forms::Icon::Critical);
    QCOMPARE(result.lines, in.lines);
    // The failed check leaves every table as before, counters included.
    compareTables(chargetest::written(m_f->db()), before);
}

// What a save of twenty lines costs: one statement per row it writes (86) and per stock it lowers (12),
// one look-up of all the lines' codes in their masters, the server's clock, one statement drawing the
// charge slip and every request number, on the server the five that give the rows written the numbers
// drawn, and one look-up per department and per exam charged (an exam on two lines is looked up once). A
// save that checked each line's code on its own would run some twenty more, and one that drew a number or
// looked a department up line by line again some forty to eighty more.
void TestChargeSave::twentyLinesRunFewStatements() {
    const ChargeSaveInput in =
        chargetest::request(ChargeWindow::InPatient, chargetest::twentyLines(ChargeWindow::InPatient));
    int statements = 0;
    // The trace counts every statement the connection runs during the save.
    m_f->db().setTrace([&statements](const QString&, const QVariantList&) { ++statements; });
    const ChargeSaveResult result = save(in);
    m_f->db().setTrace({});
    QVERIFY(result.ChargesSaved);
    QVERIFY2(statements <= 116, qPrintable(QStringLiteral("%1 statements").arg(statements)));
}

// The masters' codes compare without regard to case, on both engines: every line's code is found when the
// line gives it in small letters, and the save writes the code as the line gives it.
void TestChargeSave::codesAreFoundWhateverTheirCase() {
    // Every code is lowered. The masters must still find each one, and the save must write it in
    // lower case.
    QList<ChargeLine> lines = chargetest::twentyLines(ChargeWindow::InPatient);
    for (ChargeLine& line : lines)
        line.Code = line.Code.toLower();
    const ChargeSaveResult result = save(chargetest::request(ChargeWindow::InPatient, lines));
    QVERIFY2(result.ChargesSaved, qPrintable(result.message.text + u'\n' + result.message.details));
    const db::Recordset rs = m_f->db().open(
        QStringLiteral("SELECT ItemID FROM CLINICAL_AREA..tbPulmoMaster ORDER BY RequestNum"));
    QStringList written;
    for (const QVariantList& row : rs.rows())
        written << row.value(0).toString();
    QStringList given;
    for (const ChargeLine& line : std::as_const(lines))
        given << line.Code;
    // The codes are written in the lines' order and as the lines give them.
    QCOMPARE(written, given);
}

// A save left unknown at an earlier request, looked up when the window goes on to another: every line
// kept, none, or only some; each is told by its request and charge slip, and nothing is written.
void TestChargeSave::earlierSaveIsToldApart_data() {
    QTest::addColumn<QString>("slip");
    QTest::addColumn<int>("linesLost");
    QTest::addColumn<QString>("told");
    QTest::addColumn<forms::Icon>("icon");
    const QString earlier = QStringLiteral("The save of the lines of admission 250101 under charge slip %1, whose "
                                           "outcome could not be told when the connection to the hospital database "
                                           "was lost, ");
    // An empty slip means the earlier save is checked under the number the save really drew, with
    // its own mark.
    QTest::newRow("kept") << "" << 0 << earlier + "was kept: the database holds every line of it."
                          << forms::Icon::Information;
    // A slip no save drew, paired with a mark no save wrote, stands for a save that was never
    // kept.
    QTest::newRow("not kept") << "C9999PA" << 0
                              << earlier + "was not kept: nothing of it was saved and no number was used. Enter those "
                                           "lines again in a new request for admission 250101."
                              << forms::Icon::Critical;
    // The first item is replaced by a code that was never saved, so only one of the two lines is
    // found.
    QTest::newRow("one line of two") << "" << 1
                                     << "The hospital database holds only 1 of the 2 lines of admission 250101 saved "
                                        "under charge slip %1 when the connection was lost. Call the system "
                                        "administrator before saving those lines again."
                                     << forms::Icon::Critical;
}

void TestChargeSave::earlierSaveIsToldApart() {
    QFETCH(QString, slip);
    QFETCH(int, linesLost);
    QFETCH(QString, told);
    QFETCH(forms::Icon, icon);
    const ChargeSaveInput in =
        chargetest::request(ChargeWindow::InPatient, {chargetest::line("PA", "PA001", "1", "1450.00"),
                                                      chargetest::line("PH", "10001", "2", "64.00")});
    const ChargeSaveResult saved = save(in);
    QVERIFY2(saved.ChargesSaved, qPrintable(saved.message.text));
    charging::UnconfirmedSave earlier;
    earlier.ChargeSlipNumber = slip.isEmpty() ? saved.ChargeSlipNumber : slip;
    earlier.IdNum = in.header.txtIdNum.trimmed();
    earlier.RequestNumbers = saved.RequestNumbers;
    earlier.ItemIDs = {QStringLiteral("PA001"), QStringLiteral("10001")};
    // The save's own mark, or, for a save that was not kept, a mark no save wrote.
    const db::Recordset mark = m_f->db().open(
        QStringLiteral("SELECT SaveMark, MarkedAt FROM CLINICAL_AREA..tbPulmoSaveMark WHERE RefNum = ?"),
        {saved.ChargeSlipNumber});
    QCOMPARE(mark.rows().size(), 1);
    earlier.SaveMark = slip.isEmpty() ? mark.rows().first().value(0).toString()
                                      : QStringLiteral("0123456789abcdef0123456789abcdef");
    earlier.MarkedAt = mark.rows().first().value(1).toString();
    // The first linesLost items are replaced by PA999, a code that no saved line has.
    for (int i = 0; i < linesLost; ++i)
        earlier.ItemIDs[i] = QStringLiteral("PA999");
    // The settling must write nothing, so the master and bill rows are counted before and after.
    const auto written = [this] {
        return m_f->db()
            .scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster) + (SELECT COUNT(*) "
                                   "FROM BILLING..tbBillTransaction)"))
            .toInt();
    };
    const int before = written();
    const charging::EarlierSaveOutcome outcome =
        charging::settleEarlierSave(m_f->db(), earlier, QStringLiteral("admission 250101"));
    QVERIFY(outcome.settled);
    // The expected text is completed with whichever slip the earlier save was given.
    QCOMPARE(outcome.message.text, told.arg(earlier.ChargeSlipNumber));
    QCOMPARE(outcome.message.icon, icon);
    QCOMPARE(written(), before);
}

QTEST_MAIN(TestChargeSave)
#include "test_chargesave.moc"
