#pragma once

#include "platform/db/cashiercolumns.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "suite/components.h"

#include <QString>
#include <QStringList>

// The statements and procedures of the charge save, its numbering, the department check and the stock
// card. Example values come from the demo data set (admission 4000010, visit 5000010B).
namespace charging::savequeries {

// The server's clock: the moment of a save, stamped on every row it writes and on the stock card.

// Counters and numbering.
inline const QString kGetChargeSlip = QStringLiteral("CLINICAL_AREA..sp_pulmogetrefnum");
inline const QString kIncChargeSlip = QStringLiteral("CLINICAL_AREA..sp_pulmoincrefnum");
inline const QString kGetRequestNum = QStringLiteral("CLINICAL_AREA..sp_pulmogetrequestnum");
inline const QString kIncRequestNum = QStringLiteral("CLINICAL_AREA..sp_pulmoincrequestnum");
inline const QString kTaxChargeSlip = QStringLiteral("Clinical_Area..spGenerateChargeSlipFormat");
inline const QString kFormtype = QStringLiteral("Clinical_area..sp_getPulmoFormtype");
// Departments: '1' the code exactly, '2' how many match it in part, '0' the picker's rows.
inline const QString kSearchRevenue = QStringLiteral("CLINICAL_AREA..spPulmo_SearchRevenue");

// The records of a save.
inline const QString kAddRequest = QStringLiteral("CLINICAL_AREA..sp_pulmoaddrequest");
inline const QString kAddBill = QStringLiteral("Clinical_Area..sp_pulmoaddbill");
inline const QString kCheckCommunicationFile = QStringLiteral("CLINICAL_AREA..sp_pulmochecknursecommunicationfile");
inline const QString kCheckLogBook = QStringLiteral("CLINICAL_AREA..sp_pulmochecknurselogbook");
inline const QString kAddLogBook = QStringLiteral("CLINICAL_AREA..sp_pulmoaddnurselogbook");
inline const QString kAudit = QStringLiteral("Clinical_Area..spSaveUserLogs");
inline const QString kUserUpdate = QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate");

// A nurse request's rows marked processed, as the checks' updatable row sets write them back.
inline const db::Query CommunicationFileProcessed{
    QStringLiteral("communication-file row processed"),
    QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET referencenum = ?, RecordStatus = ? WHERE CommID = ?"),
    {QStringLiteral("C1250PA"), QStringLiteral("X"), 1}};
inline const db::Query LogBookProcessed{
    QStringLiteral("log-book row processed"),
    QStringLiteral("UPDATE STATION..tbNurseLogBook SET referencenum = ?, RecordStatus = ?, processby = ?, "
                   "processdate = ? WHERE LogBookID = ?"),
    {QStringLiteral("C1250PA"), QStringLiteral("X"), QStringLiteral("1001"), QStringLiteral("2026-03-16 10:00:00"), 1}};

// A nurse request's row that is no longer pending (charged or revoked): a line of it is not charged again.
inline const db::Query NurseRequestTaken{
    QStringLiteral("nurse request no longer pending"),
    QStringLiteral("SELECT RecordStatus FROM STATION..tbNurseCommunicationFile WHERE IdNum = ? AND RequestNum = ? "
                   "AND COALESCE(RecordStatus, '') <> ''"),
    {QStringLiteral("4000010"), QStringLiteral("100200")}};

// The paid lines of a cash-basis save's receipt, locked until the save ends: a second workstation saving
// the same receipt waits for this save, and then finds the lines it requested.
inline const db::Query ReceiptLinesLocked{
    QStringLiteral("cash-basis save: the receipt's paid lines locked"),
    QStringLiteral("SELECT AssessID, ItemID, Status FROM BILLING..tbCashAssessment WHERE %1 FOR UPDATE")
        .arg(db::cashier::sameHeld(QStringLiteral("Ornumber"))),
    {QStringLiteral("OR-778830")}};

// The lines' codes found in the masters of their departments: the section's exams, the doctors (a
// doctor's fee, or an assessment exam under the fee department), the other revenues, the medicines and
// supplies. Each answers the codes of its master among those given (one value here; a save gives all its
// lines' codes at once, the list grown to as many values), with the master's number first; a save reads
// the four in one statement, joined by UNION ALL.
inline const db::Query ExamsInMaster{
    QStringLiteral("line codes: exams of the master"),
    QStringLiteral("SELECT 1, KLVExamID FROM BUILD_FILE..tbCoKLVExam WHERE KLVExamID IN (?)"),
    {QStringLiteral("PA001")}};
inline const db::Query DoctorsInMaster{
    QStringLiteral("line codes: doctors of the master"),
    QStringLiteral("SELECT 2, DoctorID FROM BUILD_FILE..tbCoDoctor WHERE DoctorID IN (?)"),
    {QStringLiteral("D101")}};
inline const db::Query OtherRevenuesInMaster{
    QStringLiteral("line codes: other revenues of the master"),
    QStringLiteral("SELECT 3, OtherRevenueID FROM BUILD_FILE..tbCoOtherRevenue WHERE OtherRevenueID IN (?)"),
    {QStringLiteral("OX001")}};
inline const db::Query StockItemsInMaster{
    QStringLiteral("line codes: medicines and supplies of the master"),
    QStringLiteral("SELECT 4, ItemID FROM INVENTORY..tbInvMaster WHERE ItemID IN (?)"),
    {QStringLiteral("10001")}};

// A statement of a list of codes ("IN (?)") given the codes: the list filled up to a multiple of eight
// codes with its last one again, so that saves of different lines run the same few statement texts. The
// codes are the statement's values in order; `codes` holds at least one.
inline QString withCodeList(const QString& sql, QStringList& codes) {
    constexpr qsizetype kListStep = 8;
    while (codes.size() % kListStep != 0)
        codes.append(codes.last());
    return QString(sql).replace(QStringLiteral("IN (?)"),
                                QStringLiteral("IN (%1)").arg(QStringList(codes.size(), QStringLiteral("?")).join(u',')));
}

// The departments of a save's lines at once, as the department check reads one ('1' of kSearchRevenue),
// in a list of codes (withCodeList).
inline const db::Query DepartmentsOfLines{
    QStringLiteral("line departments: the departments the lines name"),
    QStringLiteral("SELECT RevenueID, Revenue, WithItems, SearchInventory, LocationID, InvCode "
                   "FROM BUILD_FILE..tbCoRevenueCode WHERE RevenueID IN (?) AND paactive = 'Y'"),
    {QStringLiteral("PA")}};

// A save's charge slip (advanced by 1, or 0 when it draws none) and its request numbers (by the count of its
// lines) in one statement: the counters as advanced, the numbers drawn just below them.
inline const db::Query CountersAdvanced{
    QStringLiteral("charge save: charge-slip and request counters advanced"),
    QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoCounter SET ChargeSlip = COALESCE(ChargeSlip, 1) + ?, "
                   "RequestNum = COALESCE(RequestNum, 1) + ? "
                   "WHERE CounterID = (SELECT MIN(CounterID) FROM CLINICAL_AREA..tbPulmoCounter) "
                   "RETURNING ChargeSlip, RequestNum"),
    {1, 2}};

// A save writes its rows under provisional numbers and gives them the numbers it draws just before its
// commit (example: provisional request numbers 1500000000 and 1500000001 become 56 and 57, the slip
// C1250PA). Each statement finds the save's rows by an index: the request numbers, the provisional slip.
inline const db::Query RequestsNumbered{
    QStringLiteral("charge save: request rows numbered"),
    QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestNum = RequestNum - ?, RefNum = ? "
                   "WHERE RequestNum BETWEEN ? AND ?"),
    {1499999944LL, QStringLiteral("C1250PA"), 1500000000LL, 1500000001LL}};
inline const db::Query RequestsAndNurseNumbersNumbered{
    QStringLiteral("charge save: request rows and their own nurse request numbers numbered"),
    QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestNum = RequestNum - ?, RefNum = ?, "
                   "NurseRequestNum = CAST(RequestNum - ? AS TEXT) WHERE RequestNum BETWEEN ? AND ?"),
    {1499999944LL, QStringLiteral("C1250PA"), 1499999944LL, 1500000000LL, 1500000001LL}};
inline const db::Query LogBookCleared{
    QStringLiteral("charge save: log-book rows of the numbers drawn cleared"),
    QStringLiteral("DELETE FROM CLINICAL_AREA..tbPulmoLogBook WHERE Requestnum BETWEEN ? AND ?"),
    {56, 57}};
inline const db::Query LogBookNumbered{
    QStringLiteral("charge save: log-book rows numbered"),
    QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoLogBook SET Requestnum = Requestnum - ?, RefNum = ? "
                   "WHERE Requestnum BETWEEN ? AND ?"),
    {1499999944LL, QStringLiteral("C1250PA"), 1500000000LL, 1500000001LL}};
inline const db::Query BillLinesNumbered{
    QStringLiteral("charge save: bill lines numbered"),
    QStringLiteral("UPDATE BILLING..tbBillTransaction SET RefNum = ? WHERE RefNum = ?"),
    {QStringLiteral("C1250PA"), QStringLiteral("~0123456789abcdef0123456789abcdef")}};

// On the server, the draw and the numbering above in one statement, so that the counters' row is held from
// it to the commit for as few exchanges as can be: the counters advanced (the charge slip by 1, or 0 when the
// save brings its own slip: a receipt, a tax-authority number), the request rows, the log-book rows (a row
// left under a number drawn again cleared first) and the bill lines given the numbers drawn. Each part finds
// the save's rows by an index, as above.
inline const QString kNumbersDrawnHead = QStringLiteral(
    "WITH drawn AS (UPDATE CLINICAL_AREA..tbPulmoCounter SET ChargeSlip = COALESCE(ChargeSlip, 1) + ?, "
    "RequestNum = COALESCE(RequestNum, 1) + ? "
    "WHERE CounterID = (SELECT MIN(CounterID) FROM CLINICAL_AREA..tbPulmoCounter) "
    "RETURNING ChargeSlip - 1 AS slipnumber, RequestNum - ? AS firstnumber), "
    "numbers AS (SELECT COALESCE(CAST(? AS TEXT), CONCAT('C', CAST(slipnumber AS TEXT), 'PA')) AS slip, "
    "firstnumber, ? - firstnumber AS shift FROM drawn), "
    "requests AS (UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestNum = RequestNum - n.shift, RefNum = n.slip, "
    "NurseRequestNum = CASE WHEN ? = 1 THEN CAST(RequestNum - n.shift AS TEXT) ELSE NurseRequestNum END "
    "FROM numbers n WHERE RequestNum BETWEEN ? AND ? RETURNING 1), "
    "cleared AS (DELETE FROM CLINICAL_AREA..tbPulmoLogBook USING numbers n "
    "WHERE Requestnum BETWEEN n.firstnumber AND n.firstnumber + ? RETURNING 1), "
    "book AS (UPDATE CLINICAL_AREA..tbPulmoLogBook SET Requestnum = Requestnum - n.shift, RefNum = n.slip "
    "FROM numbers n WHERE Requestnum BETWEEN ? AND ? AND (SELECT COUNT(*) FROM cleared) >= 0 RETURNING 1), "
    "bills AS (UPDATE BILLING..tbBillTransaction SET RefNum = n.slip FROM numbers n "
    "WHERE RefNum = ? AND n.slip <> ? RETURNING 1)");

// Answers the slip, the first request number and how many rows of each kind took them; no row when there is
// no counter row yet (the counter procedures make it).
inline const db::Query NumbersDrawnAndSet{
    QStringLiteral("charge save: counters advanced and the save's rows numbered at once"),
    kNumbersDrawnHead + QStringLiteral(" SELECT slip, firstnumber, (SELECT COUNT(*) FROM requests), "
                                       "(SELECT COUNT(*) FROM book), (SELECT COUNT(*) FROM bills) FROM numbers"),
    {1, 2, 2, QVariant(), 1500000000LL, 1, 1500000000LL, 1500000001LL, 1, 1500000000LL, 1500000001LL,
     QStringLiteral("~0123456789abcdef0123456789abcdef"), QStringLiteral("~0123456789abcdef0123456789abcdef")}};

// The same, checking the rows it numbered itself: it fails in the words of the check that failed (the last
// value, cast to a number, fails with the words as its text), so that the COMMIT can go out with it in one
// exchange: the save learns its numbers from its answer once the COMMIT's has come. It leaves the slip and
// the request numbers' shift to the transaction's later statements as the settings "pulmo.slip" and
// "pulmo.shift" (the nurse log-book rows, the audit rows, the user-update row and the stock cards written
// after it, db::ValuesNumberedOnServer). The counter row must be there (CounterRowMade).
inline const db::Query NumbersDrawnAndChecked{
    QStringLiteral("charge save: counters advanced, the save's rows numbered and checked at once"),
    kNumbersDrawnHead +
        QStringLiteral(
            ", counted AS (SELECT (SELECT COUNT(*) FROM requests) AS requests, (SELECT COUNT(*) FROM book) AS book, "
            "(SELECT COUNT(*) FROM bills) AS bills) "
            "SELECT n.slip, n.firstnumber, set_config('pulmo.slip', n.slip, true), "
            "set_config('pulmo.shift', CAST(n.shift AS TEXT), true), CAST(CASE "
            "WHEN n.slip IS NULL THEN CAST(? AS TEXT) "
            "WHEN c.requests <> ? THEN CONCAT(CAST(? AS TEXT), c.requests, CAST(? AS TEXT)) "
            "WHEN c.book <> ? THEN CONCAT(CAST(? AS TEXT), c.book, CAST(? AS TEXT)) "
            "WHEN c.bills <> ? THEN CONCAT(CAST(? AS TEXT), c.bills, CAST(? AS TEXT)) "
            "ELSE '0' END AS INTEGER) FROM counted c LEFT JOIN numbers n ON TRUE"),
    {1, 2, 2, QVariant(), 1500000000LL, 1, 1500000000LL, 1500000001LL, 1, 1500000000LL, 1500000001LL,
     QStringLiteral("~0123456789abcdef0123456789abcdef"), QStringLiteral("~0123456789abcdef0123456789abcdef"),
     QStringLiteral("no number"), 0, QStringLiteral("found "), QStringLiteral(" rows"), 0, QStringLiteral("found "),
     QStringLiteral(" rows"), 0, QStringLiteral("found "), QStringLiteral(" rows")}};

// The counter row the draw above advances, made as the counter procedures make it when the database has
// none yet (a new hospital's first save).
inline const db::Query CounterRowMade{
    QStringLiteral("charge save: the counter row made when there is none"),
    QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoCounter (CounterID, ChargeSlip, RequestNum, PHChargeSlip) "
                   "SELECT 1, 1, 1, 1 WHERE NOT EXISTS (SELECT 1 FROM CLINICAL_AREA..tbPulmoCounter)"),
    {}};

// A save whose COMMIT went unanswered is looked for by its charge slip (or receipt).
inline const db::Query SavedUnderSlip{
    QStringLiteral("charge save looked for after a lost connection"),
    QStringLiteral("SELECT RequestNum, IDNum, ItemID FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ?"),
    {QStringLiteral("C1250PA")}};

// A save's own mark (CLINICAL_AREA..tbPulmoSaveMark), written inside its transaction as its last row, with
// its slip, patient, first request number and count of lines: a save whose COMMIT went unanswered is looked
// for by it alone. On the server a save whose numbers are drawn with its COMMIT writes the mark under its
// provisional slip and number, which the draw's settings replace (db::ValuesNumberedOnServer).
inline const db::Query SaveMarked{
    QStringLiteral("charge save: its own mark written"),
    QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoSaveMark (SaveMark, Kept, RefNum, IDNum, FirstRequestNum, Lines, "
                   "MarkedAt) VALUES (?, 1, ?, ?, ?, ?, ?)"),
    {QStringLiteral("0123456789abcdef0123456789abcdef"), QStringLiteral("C1250PA"), QStringLiteral("4000010"),
     QStringLiteral("56"), 2, QStringLiteral("2026-03-16 10:00:00")}};

// The look-up of a save by its mark writes the mark itself, as not kept, when the save's is not there: a save
// still under way on the server then waits for it, and fails at its own mark; one the server still holds is
// waited for (as long as a lock is). What is there after it answers whether the save was kept.
inline const db::Query SaveMarkLookedFor{
    QStringLiteral("charge save: its mark written as not kept when the save's is not there"),
    QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoSaveMark (SaveMark, Kept, MarkedAt) VALUES (?, 0, ?) "
                   "ON CONFLICT (SaveMark) DO NOTHING"),
    {QStringLiteral("0123456789abcdef0123456789abcdef"), QStringLiteral("2026-03-16 10:00:00")}};
inline const db::Query SaveMarkFound{
    QStringLiteral("charge save looked for by its mark"),
    QStringLiteral("SELECT Kept, RefNum, FirstRequestNum, Lines FROM CLINICAL_AREA..tbPulmoSaveMark WHERE SaveMark = ?"),
    {QStringLiteral("0123456789abcdef0123456789abcdef")}};

// The marks older than a save looks back (kSaveMarksKeptDays), a few at a time with each save. On the server
// marks another save is pruning are left to it: two saves never wait for each other here.
inline constexpr int kSaveMarksKeptDays = 90;
inline const db::Query SaveMarksPruned{
    QStringLiteral("charge save: old marks pruned"),
    QStringLiteral("DELETE FROM CLINICAL_AREA..tbPulmoSaveMark WHERE SaveMark IN (SELECT TOP 8 SaveMark FROM "
                   "CLINICAL_AREA..tbPulmoSaveMark WHERE MarkedAt < ? ORDER BY MarkedAt)"),
    {QStringLiteral("2025-12-16 10:00:00")}};
inline const db::Query SaveMarksPrunedOnServer{
    QStringLiteral("charge save: old marks pruned, those another save prunes left to it"),
    QStringLiteral("DELETE FROM CLINICAL_AREA..tbPulmoSaveMark WHERE SaveMark IN (SELECT TOP 8 SaveMark FROM "
                   "CLINICAL_AREA..tbPulmoSaveMark WHERE MarkedAt < ? ORDER BY MarkedAt FOR UPDATE SKIP LOCKED)"),
    {QStringLiteral("2025-12-16 10:00:00")}};

// On the server the save's COMMIT lets go of the counters' row and a medicine's stock row before its log is on
// the disk when another workstation waits for one of them (or a standby is to confirm every COMMIT), and the save
// is told saved once a mark sent after the COMMIT in the same exchange is answered, its log on the disk with the
// COMMIT's before it; with nobody waiting the COMMIT waits for the disk itself and the mark writes nothing
// (db::Connection::commitLetsGoIfWaitedFor()). Whether anybody waits is asked of the server's whole lock table
// only while another save is under way, as each save says at its start. A save found kept after its answers were lost is told saved once
// the log is on the disk as far as a mark written then.
inline const db::Query SaveUnderWay{
    QStringLiteral("charge save: says it is under way, so that another save's COMMIT looks for waits"),
    db::Connection::underWayStatement(),
    {}};
inline const db::Query CommitLetsGoIfWaitedFor{
    QStringLiteral("charge save: its COMMIT lets its rows go at once when another workstation waits for them"),
    db::Connection::letGoIfWaitedForStatement(),
    {}};
inline const db::Query MarkIfLetGo{QStringLiteral("charge save: the mark behind a COMMIT that let its rows go"),
                                   db::Connection::markIfLetGoStatement(),
                                   {}};
inline const db::Query OnTheDisk{QStringLiteral("charge save: told saved once the log is on the disk"),
                                 db::Connection::onTheDiskStatement(),
                                 {}};

inline db::Queries all() {
    return {CommunicationFileProcessed,
            LogBookProcessed,
            NurseRequestTaken,
            ReceiptLinesLocked,
            ExamsInMaster,
            DoctorsInMaster,
            OtherRevenuesInMaster,
            StockItemsInMaster,
            DepartmentsOfLines,
            CountersAdvanced,
            RequestsNumbered,
            RequestsAndNurseNumbersNumbered,
            LogBookCleared,
            LogBookNumbered,
            BillLinesNumbered,
            SavedUnderSlip,
            SaveMarked,
            SaveMarkLookedFor,
            SaveMarkFound,
            SaveMarksPruned};
}

// The statements only the server runs (the embedded engine draws its numbers first and numbers nothing).
inline db::Queries serverOnly() {
    return {NumbersDrawnAndSet, NumbersDrawnAndChecked, CounterRowMade, SaveMarksPrunedOnServer,
            SaveUnderWay, CommitLetsGoIfWaitedFor, MarkIfLetGo, OnTheDisk};
}

// The procedures, each with the values a save sends (the hospital name in place of a statement).
inline db::Queries procedures() {
    const QString slip = QStringLiteral("C1250PA");
    return {
        {QStringLiteral("charge-slip counter"), kGetChargeSlip, {}},
        {QStringLiteral("charge-slip counter advance"), kIncChargeSlip, {}},
        {QStringLiteral("request counter"), kGetRequestNum, {}},
        {QStringLiteral("request counter advance"), kIncRequestNum, {}},
        {QStringLiteral("tax-authority number"), kTaxChargeSlip, {QStringLiteral("PA"), QStringLiteral("I")}},
        {QStringLiteral("form type"), kFormtype, {QStringLiteral("PA001")}},
        {QStringLiteral("department exactly"), kSearchRevenue, {QStringLiteral("1"), QStringLiteral("PA")}},
        {QStringLiteral("departments in part"), kSearchRevenue, {QStringLiteral("2"), QStringLiteral("P")}},
        {QStringLiteral("request row"),
         kAddRequest,
         {"2000010", "4000010", "9999999", "PA001", 1450.0, "D101", "I", slip, "1001", "9999999", "A", 1.0, "0", "PA",
          "N", "", 0, "DR. ERNESTO MENDOZA"}},
        {QStringLiteral("bill line of the section"),
         kAddBill,
         {"I", "4000010", "03/16/2026 10:00:00 AM", slip, "PA001", 1450.0, "PA", "1001", 1.0, "", "D", "305", 0.0,
          "D101", "DR. ERNESTO MENDOZA"}},
        {QStringLiteral("bill line of a fee"),
         kAddBill,
         {"I", "4000010", "03/16/2026 10:00:00 AM", slip, "D101", 500.0, "MD", "1001", 1.0, "", "P", "305"}},
        {QStringLiteral("communication file check"),
         kCheckCommunicationFile,
         {"0", "I", "PA", "PA001", "4000010", "100200"}},
        {QStringLiteral("log book check"), kCheckLogBook, {"0", "I", "4000010", "PA", "PA001", "100200"}},
        {QStringLiteral("new log-book row"),
         kAddLogBook,
         {"2000010", "4000010", "PA001", "PULMONARY / RESPIRATORY CARE", 1450.0, "1001", "1001", slip, "PA", "I",
          "9999999", 1.0, ""}},
        {QStringLiteral("stock card"),
         Zembrak::kAppendStockCard,
         {"2000010",  "4000010", "10001",    "03/16/2026 10:00",
          slip,       1.0,       0,          32.0,
          "1001",     "PRN",     "",         "20",
          "",         "305",     0,          "PHARMA",
          "PHARMA",   "",        QVariant(), QVariant(),
          QVariant(), "O"}},
        {QStringLiteral("audit row"),
         kAudit,
         {"PA", "1001", "Save Charges for Patient: SANTOS,MARIA ( C1250PA - PA001 ) "}},
        {QStringLiteral("user-update log row"), kUserUpdate, {"1001", "PA", "IPD SAVE REQUEST 4000010"}},
    };
}

} // namespace charging::savequeries
