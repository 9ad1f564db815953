// The stand-in procedures of this part, called as the windows call them: the cashier's cash update, a
// slip's lines for its reprint, the pending requests of an admission, the discharge notices and their
// clearing (a cleared notice keeps its clearing), the laboratory's register, the two request searches and
// the ledger prepared for one user.

#include "slipsfixture.h"

using namespace slipstest;

class TestSlipProcedures : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    db::Connection& c() { return m_fx->db(); }
    QStringList call(const QString& procedure, const QVariantList& values, int columns = -1) {
        QStringList out;
        const db::Recordset rs = c().call(procedure, values);
        for (const QVariantList& r : rs.rows()) {
            QStringList v;
            for (int i = 0; i < (columns < 0 ? int(r.size()) : columns); ++i)
                v << (r[i].isNull() ? QStringLiteral("NULL") : r[i].toString());
            out << v.join(u'|');
        }
        return out;
    }

    // The prepaid requests a text lists: number, items, kind, receipt or slip, printed.
    QStringList prepaid(const QString& text) {
        QStringList out;
        const db::Recordset rs = c().call(QStringLiteral("Clinical_area..spPulmo_RequestTransaction"), {"PA", text});
        for (const QVariantList& r : rs.rows())
            out << QStringList{r[1].toString(), r[4].toString(), r[6].toString(), r[8].toString(), r[9].toString()}
                       .join(u'|');
        return out;
    }

private Q_SLOTS:
    void init() {
        m_fx = slipsSession();
        addLine(c(), {.number = 9001, .hospNum = "H1", .idNum = "4001", .refNum = "C100PA"});
        addLine(c(), {.number = 9002, .hospNum = "H1", .idNum = "4001", .item = "D1", .revenue = "MD", .amount = 500,
                      .refNum = "C100PA", .status = "R"});
        addLine(c(), {.number = 9003, .hospNum = "H1", .idNum = "4001", .item = "20005", .revenue = "CS",
                      .amount = 240, .quantity = 2, .refNum = "C100PA"});
        addLine(c(), {.number = 9004, .hospNum = "H2", .idNum = "7001B", .item = "PA003", .amount = 2200,
                      .refNum = "C101PA", .patientType = "O", .status = "W"});
        addLine(c(), {.number = 9005, .hospNum = "H2", .idNum = "7001B", .item = "PA001", .amount = 1450,
                      .refNum = "C101PA", .patientType = "O", .transdate = "2026-03-16 09:00:00"});
        addLine(c(), {.number = 9006, .hospNum = "W1", .idNum = "CASH", .item = "PA003", .amount = 2200,
                      .refNum = "OR-5551", .patientType = "O"});
        addLine(c(), {.number = 9007, .hospNum = "H3", .idNum = "4003", .refNum = "C102PA", .status = "W",
                      .transdate = "2026-02-01 08:00:00"});
    }
    void cleanup() { m_fx.reset(); }

    void cashUpdate() {
        c().call(QStringLiteral("BILLING..spGlobal_CashUpdate"), {"OR-5551", "PA", "PA003", ""});
        QCOMPARE(rows(c(), "SELECT RefNum, RevenueID, ItemID, Remarks, PostDate FROM BILLING..tbCashUpdate"),
                 QStringList{"OR-5551|PA|PA003||2026-03-16 10:00:00"});
    }

    // A slip's lines in the order charged, with their names; a line revoked since says so.
    void slipLines() {
        QCOMPARE(call(QStringLiteral("CLINICAL_AREA..sp_pulmo_getchargeslipbyrefnum"), {"C100PA"}),
                 (QStringList{"C100PA|2026-03-16 08:30:00|PA001|ARTERIAL BLOOD GAS (ABG)|1|1450||",
                              "C100PA|2026-03-16 08:30:00|D1|SANTIAGO, RAMON|1|500||REVOKED",
                              "C100PA|2026-03-16 08:30:00|20005|ABG SYRINGE, HEPARINIZED 3ML|2|240||"}));
        QVERIFY(call(QStringLiteral("CLINICAL_AREA..sp_pulmo_getchargeslipbyrefnum"), {"C999PA"}).isEmpty());
    }

    // An admission's pending requests of the department: exams charged and awaiting a result, nurse
    // requests not processed.
    void pendingRequests_data() {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<bool>("pending");
        QTest::newRow("an exam awaiting its result") << "4001" << true;
        QTest::newRow("results saved") << "4003" << false;
        QTest::newRow("a nurse request") << "4005" << true;
        QTest::newRow("nothing") << "4999" << false;
    }
    void pendingRequests() {
        QFETCH(QString, idNum);
        QFETCH(bool, pending);
        c().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (IdNum, DepartmentID, RevenueID, "
                                   "ItemID, RequestNum) VALUES ('4005', 'PA', 'PA', 'PA001', 'N1')"));
        QCOMPARE(!call(QStringLiteral("RADIOLOGY..spRadio_PendingRequestPatient"), {idNum, "PA"}).isEmpty(), pending);
    }

    // The notices: the waiting ones, and those the section cleared in the last three days.
    void notices() {
        addNotice(c(), "4001", "H1", "301");
        addNotice(c(), "4003", "H3", "305", "1002");
        c().execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeNotice (IdNum, HospNum, PAClearDate, "
                                   "PAClearedBy) VALUES ('4010', 'H1', '2026-03-01 10:00:00', '1001')"));
        QCOMPARE(call(QStringLiteral("CLINICAL_AREA..sp_Pulmo_LoadDischargeNotice"), {}),
                 (QStringList{"DELA CRUZ, JUAN SANTOS|301|4001|C. DIAZ, RN|2026-03-16 07:30:00|NULL",
                              "SANTOS, PEDRO REYES|305|4003|C. DIAZ, RN|2026-03-16 07:30:00|2026-03-15 16:00:00"}));
        QCOMPARE(call(QStringLiteral("CLINICAL_AREA..sp_Pulmo_LoadDischargeNoticePatient"), {"4001"}, 7),
                 QStringList{"DELA CRUZ|JUAN|SANTOS|H1|4001|2026-03-14 09:00:00|DR. RAMON SANTIAGO"});
    }

    // The clearing records the section's clear date, user and remarks once: a second clearing changes
    // nothing and says so.
    void clearing() {
        addNotice(c(), "4001", "H1", "301");
        const QString clear = QStringLiteral("Clinical_Area..sp_Pulmo_ClearPatientForDischarge");
        QCOMPARE(call(clear, {"4001", "1001", "FIRST"}), QStringList{"1"});
        QCOMPARE(call(clear, {"4001", "1002", "SECOND"}), QStringList{"0"});
        QCOMPARE(rows(c(), "SELECT PAClearDate, PAClearedBy, PAClearRemarks FROM STATION..tbNurseDischargeNotice"),
                 QStringList{"2026-03-16 10:00:00|1001|FIRST"});
    }

    void laboratoryRegister() {
        c().execute(QStringLiteral("INSERT INTO LABORATORY..tbLabMaster (RequestNum, RefNum) VALUES (1, 'C1300W')"));
        QCOMPARE(call(QStringLiteral("Laboratory..Verifiy_Chargeslip"), {"C1300W"}), QStringList{"C1300W"});
        QVERIFY(call(QStringLiteral("Laboratory..Verifiy_Chargeslip"), {"C1301W"}).isEmpty());
    }

    // The charge-slip search: a slip or receipt, an admission or visit, a hospital number, a last name
    // (the master file's or the walk-ins'), or, with no text, the lines of the last days; the slip in
    // column 7.
    void chargeSlipSearch_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("slip") << "C101PA" << QStringList{"9005|C101PA", "9004|C101PA"};
        QTest::newRow("receipt") << "OR-5551" << QStringList{"9006|OR-5551"};
        QTest::newRow("admission") << "4003" << QStringList{"9007|C102PA"};
        QTest::newRow("hospital number") << "H2" << QStringList{"9005|C101PA", "9004|C101PA"};
        QTest::newRow("last name") << "SANTOS" << QStringList{"9007|C102PA"};
        QTest::newRow("walk-in") << "BUENA" << QStringList{"9006|OR-5551"};
        QTest::newRow("the last days")
            << "" << QStringList{"9005|C101PA", "9006|OR-5551", "9004|C101PA", "9003|C100PA", "9002|C100PA",
                                 "9001|C100PA"};
        QTest::newRow("nobody") << "ZZZ" << QStringList{};
    }
    void chargeSlipSearch() {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        const db::Recordset rs =
            c().call(QStringLiteral("Clinical_area..spPulmo_RequestTransaction_chargeslip"), {"PA", text});
        QStringList got;
        for (const QVariantList& r : rs.rows())
            got << r[0].toString() + u'|' + r[7].toString();
        QCOMPARE(got, found);
        if (!rs.isEmpty())
            QCOMPARE(rs.fieldName(7), QStringLiteral("Charge Slip"));
    }

    // The charge-slip search asks which key its text is in one statement and reads the lines of that key
    // alone, a slip before an admission before a hospital number; a family name then costs the key
    // look-up and the two files' statements, never a lines' statement for a key the text is not.
    void chargeSlipSearchAsksTheKeyOnce() {
        addLine(c(), {.number = 9020, .hospNum = "C100PA", .idNum = "H2", .refNum = "C120PA"});
        QStringList statements;
        c().setTrace([&](const QString& sql, const QVariantList&) { statements << sql; });
        const auto search = [&](const char* text) {
            statements.clear();
            const db::Recordset rs =
                c().call(QStringLiteral("Clinical_area..spPulmo_RequestTransaction_chargeslip"), {"PA", text});
            QStringList got;
            for (const QVariantList& r : rs.rows())
                got << r[0].toString();
            return got;
        };
        QCOMPARE(search("C100PA"), (QStringList{"9001", "9002", "9003"}));
        QCOMPARE(search("H2"), QStringList{"9020"});
        QCOMPARE(search("SANTOS"), QStringList{"9007"});
        QCOMPARE(statements.size(), 3);
        QCOMPARE(search("ZZZ"), QStringList{});
        QCOMPARE(statements.size(), 3);
        c().setTrace({});
    }

    // The charge-slip search by a family name names each line by its patient: the patients of the name, of
    // the master file and the walk-in register together, in the name's order, each patient's newest line
    // first; the name is a prefix, compared without case.
    void chargeSlipSearchByName() {
        c().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbCashPatient (HospNum, LastName, FirstName, MiddleName) "
                                   "VALUES ('W2', 'DELA CRUZ', 'ANA', '')"));
        addLine(c(), {.number = 9008, .hospNum = "W2", .idNum = "CASH", .refNum = "OR-5560", .patientType = "O"});
        QCOMPARE(call(QStringLiteral("Clinical_area..spPulmo_RequestTransaction_chargeslip"), {"PA", "dela"}, 4),
                 (QStringList{"9008|W2|CASH|DELA CRUZ, ANA", "9001|H1|4001|DELA CRUZ, JUAN SANTOS",
                              "9002|H1|4001|DELA CRUZ, JUAN SANTOS", "9003|H1|4001|DELA CRUZ, JUAN SANTOS",
                              "9005|H2|7001B|DELA CRUZ, MARIA LUZ", "9004|H2|7001B|DELA CRUZ, MARIA LUZ"}));
    }

    // The charge-slip search names each line's examination from its department's master: the section's
    // exams for its own lines, the stock items for the other departments' lines, then the other revenues,
    // else the code; a code held by another department's master is not named from it. Found by the hospital
    // number and by the family name alike.
    void chargeSlipSearchNamesTheExamination() {
        c().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID) "
                                   "VALUES ('OX001', 'OXYGEN PER HOUR', 'OX')"));
        addLine(c(), {.number = 9010, .hospNum = "H1", .idNum = "4001", .item = "20005", .refNum = "C103PA"});
        addLine(c(), {.number = 9011, .hospNum = "H1", .idNum = "4001", .item = "PA001", .revenue = "CS",
                      .refNum = "C103PA"});
        addLine(c(), {.number = 9012, .hospNum = "H1", .idNum = "4001", .item = "OX001", .revenue = "OX",
                      .refNum = "C103PA"});
        const QStringList named{"9001|ARTERIAL BLOOD GAS (ABG)",     "9002|D1",    "9003|ABG SYRINGE, HEPARINIZED 3ML",
                                "9010|20005",                        "9011|PA001", "9012|OXYGEN PER HOUR"};
        for (const QString& text : {QStringLiteral("H1"), QStringLiteral("DELA CRUZ")}) {
            QStringList got;
            const db::Recordset rs =
                c().call(QStringLiteral("Clinical_area..spPulmo_RequestTransaction_chargeslip"), {"PA", text});
            for (const QVariantList& r : rs.rows()) {
                if (r[1].toString() == u"H1")
                    got << r[0].toString() + u'|' + r[5].toString();
            }
            QCOMPARE(got, named);
        }
    }

    // The prepaid requests: one row per patient and reference, a paid assessment's receipt or an
    // out-patient's slip (never a receipt twice, never a revoked line); printed only when every line is.
    void prepaidRequests() {
        c().execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, RevenueID, ItemID, "
                                   "Quantity, Amount, IdNum, HospNum, Ornumber, ORDate, Printed, Status) VALUES "
                                   "('PA3001', 'BUENAVENTURA, SUSAN CRUZ', 'PA', 'PA003', 1, 2200, 'CASH', 'W1', "
                                   "'OR-5551', '2026-03-16 07:30:00', 'Y', NULL), "
                                   "('PA3001', 'BUENAVENTURA, SUSAN CRUZ', 'PA', 'PA001', 1, 1450, 'CASH', 'W1', "
                                   "'OR-5551', '2026-03-16 07:30:00', NULL, NULL), "
                                   "('PA3002', 'BUENAVENTURA, SUSAN CRUZ', 'PA', 'PA001', 1, 1450, 'CASH', 'W1', "
                                   "'OR-5552', '2026-03-16 07:40:00', NULL, 'R')"));
        c().execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET Printed = 'Y' WHERE RefNum = 'C101PA'"));
        const auto listed = [&](const QString& text) { return prepaid(text); };
        QCOMPARE(listed(QString()), (QStringList{"W1|2|CASH|OR-5551|", "H2|2|OPD|C101PA|Y"}));
        QCOMPARE(listed("OR-5551"), QStringList{"W1|2|CASH|OR-5551|"});
        QCOMPARE(listed("H2"), QStringList{"H2|2|OPD|C101PA|Y"});
        QCOMPARE(listed("DELA CRUZ"), QStringList{"H2|2|OPD|C101PA|Y"});
        QCOMPARE(listed("BUENAVENTURA"), QStringList{"W1|2|CASH|OR-5551|"});
    }

    // A receipt or a hospital number without a digit is listed as the key it is, never as the family
    // name it begins; the next search lists its own text's requests.
    void prepaidRequestsByAKeyWithoutADigit() {
        c().execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, RevenueID, ItemID, "
                                   "Quantity, Amount, IdNum, HospNum, Ornumber, ORDate, Printed, Status) VALUES "
                                   "('PA3001', 'BUENAVENTURA, SUSAN CRUZ', 'PA', 'PA003', 1, 2200, 'CASH', 'W1', "
                                   "'OR-5551', '2026-03-16 07:30:00', NULL, NULL), "
                                   "('PA3003', 'SANTOS, RITA', 'PA', 'PA001', 1, 1450, 'CASH', 'W2', "
                                   "'BUENA', '2026-03-16 07:40:00', NULL, NULL)"));
        addLine(c(), {.number = 9008, .hospNum = "DELA", .idNum = "7002B", .item = "PA001", .amount = 1450,
                      .refNum = "C103PA", .patientType = "O", .status = "W"});
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(prepaid("BUENA"), QStringList{"W2|1|CASH|BUENA|"});
            QCOMPARE(prepaid("BUENAV"), QStringList{"W1|1|CASH|OR-5551|"});
            QCOMPARE(prepaid("DELA"), QStringList{"DELA|1|OPD|C103PA|"});
            QCOMPARE(prepaid("DELA C"), QStringList{"H2|2|OPD|C101PA|"});
        }
    }

    // The prepaid requests of a family name: the patients of the name in the name's order, each patient's
    // out-patient slips of the section newest first, named after the patient (whose number the lines may
    // spell in other letters); lines of the wards, of other departments, under a receipt or revoked are not
    // theirs, nor are another name's patients.
    void prepaidRequestsByName_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("listed");
        const QStringList quiambao{
            "P1|C201PA|P1|6001|QUIAMBAO, ANA B|2|ARTERIAL BLOOD GAS (ABG)|OPD|2026-03-12 09:00:00|C201PA|",
            "P2|C205PA|P2|6002|QUIAMBAO, BEN|1|ARTERIAL BLOOD GAS (ABG)|OPD|2026-03-14 08:00:00|C205PA|",
            "P3|C206PA|P3|6003|QUIAMBAOS, CARLO|1|SPIROMETRY|OPD|2026-03-10 08:00:00|C206PA|Y"};
        QTest::newRow("a family name") << "QUIAMBAO" << quiambao;
        QTest::newRow("typed in small letters") << "quiambao" << quiambao;
        QTest::newRow("a longer name") << "QUIAMBAOS" << QStringList{quiambao.last()};
        QTest::newRow("another name") << "REYESA"
                                      << QStringList{"P4|C207PA|P4|6004|REYESA, DINA|1|ARTERIAL BLOOD GAS (ABG)|OPD|"
                                                     "2026-03-09 08:00:00|C207PA|"};
        QTest::newRow("nobody of the name") << "QUIAMBAX" << QStringList{};
    }
    void prepaidRequestsByName() {
        QFETCH(QString, text);
        QFETCH(QStringList, listed);
        // The second patient's number is kept in small letters in the master file.
        c().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) "
                                   "VALUES ('P1', 'QUIAMBAO', 'ANA', 'B'), ('p2', 'QUIAMBAO', 'BEN', ''), "
                                   "('P3', 'QUIAMBAOS', 'CARLO', ''), ('P4', 'REYESA', 'DINA', '')"));
        // Number, patient, slip, date, item, department, patient type, status.
        const QList<QStringList> lines{
            {"9101", "P1", "C201PA", "2026-03-12 08:00:00", "PA001", "PA", "O", "W"},
            {"9102", "P1", "C201PA", "2026-03-12 09:00:00", "PA003", "PA", "O", "W"},
            {"9103", "P1", "C202PA", "2026-03-15 08:00:00", "PA001", "PA", "O", "R"},
            {"9104", "P1", "C203PA", "2026-03-15 08:00:00", "PA001", "PA", "I", "W"},
            {"9105", "P1", "C204PA", "2026-03-15 08:00:00", "D1", "MD", "O", "W"},
            {"9106", "P1", "OR-7701", "2026-03-15 08:00:00", "PA001", "PA", "O", "W"},
            {"9107", "P2", "C205PA", "2026-03-14 08:00:00", "PA001", "PA", "o", "W"},
            {"9108", "P3", "C206PA", "2026-03-10 08:00:00", "PA003", "PA", "O", "W"},
            {"9109", "P4", "C207PA", "2026-03-09 08:00:00", "PA001", "PA", "O", "W"}};
        for (const QStringList& l : lines)
            addLine(c(), {.number = l[0].toLongLong(),
                          .hospNum = l[1],
                          .idNum = QStringLiteral("600") + l[1].right(1),
                          .item = l[4],
                          .revenue = l[5],
                          .refNum = l[2],
                          .patientType = l[6],
                          .status = l[7],
                          .transdate = l[3]});
        c().execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET Printed = 'Y' "
                                   "WHERE RequestNum IN (9101, 9108)"));
        QCOMPARE(call(QStringLiteral("Clinical_area..spPulmo_RequestTransaction"), {"PA", text}), listed);
    }

    // The ledger of one admission for one user: the bill lines and stock card of the section's slips,
    // charges and credits apart; another user's ledger and another department's lines are left alone, and
    // a second preparation replaces the first.
    void ledger() {
        c().execute(QStringLiteral("INSERT INTO BILLING..tbBillTransaction (IdNum, TransDate, RefNum, ItemID, Amount, "
                                   "RevenueID, Quantity) VALUES ('4001', '2026-03-16 08:30:00', 'C100PA', 'PA001', "
                                   "1450, 'PA', 1), ('4001', '2026-03-16 09:00:00', 'C100PA', 'PA001', -1450, 'PA', "
                                   "1), ('4001', '2026-03-16 08:00:00', 'LAB-1', 'LAB001', 300, 'LB', 1)"));
        c().execute(QStringLiteral("INSERT INTO INVENTORY..tbStockCard (IdNum, ItemID, RefNum, Quantity, Amount, "
                                   "PostDate) VALUES ('4001', '20005', 'C100PA', 2, 240, '2026-03-16 08:30:00')"));
        c().execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoLedger (UserID, IdNum, Description) VALUES "
                                   "('1002', '4001', 'ANOTHER USER')"));
        const QString ledger = QStringLiteral("Clinical_Area..spPulmo_Ledger");
        c().call(ledger, {"Inpatient", "4001", "PA", "1001"});
        c().call(ledger, {"Inpatient", "4001", "PA", "1001"});
        QCOMPARE(rows(c(), "SELECT UserID, PatientType, RefNum, ItemID, Description, Quantity, Charges, Credits FROM "
                           "CLINICAL_AREA..tbPulmoLedger ORDER BY UserID, TransDate, LedgerID"),
                 (QStringList{"1001|I|C100PA|PA001|ARTERIAL BLOOD GAS (ABG)|1|1450|0",
                              "1001|I|C100PA|20005|ABG SYRINGE, HEPARINIZED 3ML|2|240|0",
                              "1001|I|C100PA|PA001|ARTERIAL BLOOD GAS (ABG)|1|0|1450",
                              "1002|NULL|NULL|NULL|ANOTHER USER|NULL|NULL|NULL"}));
    }
};

QTEST_MAIN(TestSlipProcedures)
#include "test_slipprocedures.moc"
