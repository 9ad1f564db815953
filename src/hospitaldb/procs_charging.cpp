// Charge records and numbering (charging): the counters, the request row, the bill line, the nurse
// log-book row and the two nurse checks, the form type, the charge-slip print table and the stock card.
// Every procedure that writes runs in a transaction of its own, a savepoint inside the caller's. A counter
// is written before it is read, so its row stays held by the caller's transaction until the commit: a
// counter read and its increment inside one transaction are atomic across workstations on any engine.

#include "hospitaldb/procsupport.h"
#include "hospitaldb/registration.h"
#include "hospitaldb/sqltext.h"

#include "platform/db/dberror.h"

#include <algorithm>
#include <utility>

namespace hospitaldb::detail {

namespace {

using db::Access;
using db::Connection;
using db::Recordset;

// The counter row of the section; created at the first draw of a database that has none.
void ensureCounterRow(Connection& c) {
    c.execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoCounter (CounterID, ChargeSlip, RequestNum, "
                             "PHChargeSlip) SELECT 1, 1, 1, 1 WHERE NOT EXISTS "
                             "(SELECT 1 FROM CLINICAL_AREA..tbPulmoCounter)"));
}

QString counterRowSql() {
    return QStringLiteral("CounterID = (SELECT MIN(CounterID) FROM CLINICAL_AREA..tbPulmoCounter)");
}

// Writes the counter row (making it first when the database has none).
void writeCounter(Connection& c, const QString& sql, const QVariantList& values = {}) {
    if (c.execute(sql, values) == 0) {
        ensureCounterRow(c);
        c.execute(sql, values);
    }
}

// The next number of a counter. The row is written (to itself) as it is read, in one statement, so the
// caller's transaction holds the row until it commits: a second workstation's draw waits for that commit
// and then reads the advanced counter, on any engine, not only where a transaction locks the whole file.
Recordset counterValue(Connection& c, const QString& column, const QString& answerName) {
    const QString sql =
        QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoCounter SET %1 = COALESCE(%1, 1) WHERE ").arg(column) +
        counterRowSql() + QStringLiteral(" RETURNING %1").arg(column);
    Recordset rs = c.open(sql);
    if (rs.eof()) {
        ensureCounterRow(c);
        rs = c.open(sql);
    }
    return Recordset({answerName}, {{rs.eof() ? QVariant() : rs.rows().first().value(0)}});
}

void advanceCounter(Connection& c, const QString& column, qint64 by = 1) {
    writeCounter(
        c,
        QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoCounter SET %1 = COALESCE(%1, 1) + ? WHERE ").arg(column) +
            counterRowSql(),
        {by});
}

// A request number: an int of the server's, and above 0 (the counter starts at 1).
qint64 requestNumberArg(const QString& procedure, const QVariantList& a, int i) {
    const qint32 n = intArg(a, i);
    if (n <= 0)
        throw db::DbError(QStringLiteral("%1: the request number '%2' is not above 0.").arg(procedure, arg(a, i)));
    return n;
}

QString hospNumOfSql() {
    return QStringLiteral("COALESCE((SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IdNum = ?), "
                          "(SELECT HospNum FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ?))");
}

// One bill line: the first eleven values, then the room, the mark-up, the doctor code and the doctor name.
QVariantList billLineValues(const QVariantList& a, const QVariant& room, const QVariant& markup,
                            const QString& doctorId, const QString& doctorName) {
    const QString idNum = trimmedArg(a, 1);
    const double amount = numberArg(a, 5);
    return {trimmedArg(a, 0),
            idNum,
            isoOrNull(arg(a, 2)),
            trimmedArg(a, 3),
            trimmedArg(a, 4),
            amount,
            trimmedArg(a, 6),
            trimmedArg(a, 7),
            numberArg(a, 8),
            trimmedArg(a, 9),
            trimmedArg(a, 10),
            room,
            markup,
            doctorId,
            doctorName,
            amount < 0 ? QStringLiteral("C") : QStringLiteral("D"),
            QStringLiteral("C"),
            idNum,
            idNum,
            serverNow()};
}

void addBillLines(Connection& c, const QList<QVariantList>& lines) {
    insertRows(c,
               QStringLiteral("INSERT INTO BILLING..tbBillTransaction (PatientType, IdNum, TransDate, RefNum, ItemID, "
                              "Amount, RevenueID, UserID, Quantity, LineDepartment, BillKind, RoomID, Markup, "
                              "DoctorID, DoctorName, DrCr, LGRP, HospNum, PostDate) VALUES "),
               QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, %1, ?)").arg(hospNumOfSql()), lines);
}

void addBillLine(Connection& c, const QVariantList& a, const QVariant& room, const QVariant& markup,
                 const QString& doctorId, const QString& doctorName) {
    addBillLines(c, {billLineValues(a, room, markup, doctorId, doctorName)});
}

// The rows of one nurse file that a check matches: mode '0' (a charge) the pending rows, mode '1' (a
// result or a revocation) the processed ones, those still awaiting a result first.
QString nurseModeFilter(const QString& mode) {
    if (mode == u"1")
        return QStringLiteral("RecordStatus IN ('X', 'W', '1')");
    return QStringLiteral("(RecordStatus IS NULL OR RecordStatus = '')");
}

QString nurseModeOrder(const QString& mode) {
    if (mode == u"1")
        return QStringLiteral(" ORDER BY CASE RecordStatus WHEN 'X' THEN 0 WHEN '1' THEN 1 ELSE 2 END");
    return QStringLiteral(" ORDER BY 1");
}

QString dailyChargeRemark(const QVariantList& row) {
    const QString when = row[2].toString().mid(11, 5);
    return QStringLiteral("%1 was already charged to this patient today at %2 (charge slip %3).")
        .arg(row[0].toString(), when, row[1].toString());
}

// Counters: each get answers the next number, the inc advances it.
Recordset sp_pulmogetrefnum(Connection& c, const QVariantList&) {
    return counterValue(c, QStringLiteral("ChargeSlip"), QStringLiteral("ChargeSlip"));
}

Recordset sp_pulmoincrefnum(Connection& c, const QVariantList&) {
    advanceCounter(c, QStringLiteral("ChargeSlip"));
    return Recordset();
}

Recordset sp_pulmogetrequestnum(Connection& c, const QVariantList&) {
    return counterValue(c, QStringLiteral("RequestNum"), QStringLiteral("Requestnum"));
}

// The request counter advanced by one, or by the count given: a save of several lines draws their numbers
// at once (the number read before, then the count of numbers from it).
Recordset sp_pulmoincrequestnum(Connection& c, const QVariantList& a) {
    qint64 by = 1;
    if (!a.isEmpty()) {
        by = intArg(a, 0);
        if (by < 1)
            throw db::DbError(
                QStringLiteral("sp_pulmoincrequestnum: the count '%1' is not a whole number above 0.").arg(arg(a, 0)));
    }
    advanceCounter(c, QStringLiteral("RequestNum"), by);
    return Recordset();
}

Recordset sp_pulmogetphrefnum(Connection& c, const QVariantList&) {
    return counterValue(c, QStringLiteral("PHChargeSlip"), QStringLiteral("ChargeSlip"));
}

Recordset sp_pulmophincrefnum(Connection& c, const QVariantList&) {
    advanceCounter(c, QStringLiteral("PHChargeSlip"));
    return Recordset();
}

// The tax-authority charge-slip number of a department and kind ('I' in-patient, 'O' any other):
// department, kind and the counter in seven digits ("PAI0000123"). Drawing it advances the counter in the
// same step (the advance first, so the row is held until the caller commits): two saves never format the
// same number, a rolled-back save gives its number back, and nothing is left to advance after the commit.
// A department without a set-up row answers no row.
Recordset spGenerateChargeSlipFormat(Connection& c, const QVariantList& a) {
    const QString dept = trimmedArg(a, 0).toUpper();
    const bool inPatient = trimmedArg(a, 1).toUpper() == u"I";
    const QString counter = inPatient ? QStringLiteral("IPDSlip") : QStringLiteral("OPDSlip");
    if (c.execute(QStringLiteral("UPDATE CLINICAL_AREA..tbChargeSlipSetUp SET %1 = COALESCE(%1, 1) + 1 "
                                 "WHERE DepartmentCode = ?")
                      .arg(counter),
                  {dept}) == 0)
        return noRows({QStringLiteral("ChargeSlip")});
    const qint64 n = c.scalar(QStringLiteral("SELECT %1 - 1 FROM CLINICAL_AREA..tbChargeSlipSetUp "
                                             "WHERE DepartmentCode = ?")
                                  .arg(counter),
                              {dept})
                         .toLongLong();
    const QString number = dept + (inPatient ? u'I' : u'O') + QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0'));
    return Recordset({QStringLiteral("ChargeSlip")}, {{number}});
}

// The paid line a request takes: its number, or null when none is given.
QVariant paidLineArg(const QVariantList& a, int i) {
    return a.size() > i ? numberKeyArg(a, i) : QVariant();
}

void addRequests(Connection& c, const QList<QVariantList>& calls) {
    const QString now = serverNow();
    QList<QVariantList> requests;
    QList<QVariantList> logBook;
    for (const QVariantList& a : calls) {
        const qint64 requestNum = requestNumberArg(QStringLiteral("sp_pulmoaddrequest"), a, 2);
        requests.append({requestNum, trimmedArg(a, 0), trimmedArg(a, 1), trimmedArg(a, 3), numberArg(a, 4),
                         trimmedArg(a, 5), trimmedArg(a, 6), trimmedArg(a, 7), trimmedArg(a, 8), trimmedArg(a, 9),
                         trimmedArg(a, 10), numberArg(a, 11), trimmedArg(a, 12), trimmedArg(a, 13),
                         a.size() > 14
                             ? QVariant(trimmedArg(a, 14).toUpper() == u"Y" ? QStringLiteral("Y") : QStringLiteral("N"))
                             : QVariant(QStringLiteral("N")),
                         arg(a, 15), numberArg(a, 16), arg(a, 17), now, paidLineArg(a, 18)});
        logBook.append({requestNum, trimmedArg(a, 0), trimmedArg(a, 1), trimmedArg(a, 3), trimmedArg(a, 7),
                        trimmedArg(a, 6), now});
    }
    insertRows(c,
               QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoMaster (RequestNum, HospNum, IDNum, ItemID, Amount, "
                              "DoctorID, PatientType, RefNum, UserID, NurseRequestNum, Formtype, Quantity, "
                              "RequestFlag, RevenueID, Stat, Remarks, Discount, DoctorName, transdate, AssessID, "
                              "RequestStatus) VALUES "),
               QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'X')"), requests);
    // A paid line taken again after a revoked request let it go: the cashier's side issues again what it took
    // back at the revocation.
    for (const QVariantList& r : std::as_const(requests)) {
        const QVariant paidLine = r.last();
        if (paidLine.isNull() ||
            c.scalar(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE AssessID = ? AND "
                                    "RequestStatus = 'R'"),
                     {paidLine})
                    .toInt() == 0)
            continue;
        settlePaidStock(c, r.value(7).toString(), r.value(3).toString());
    }
    // The log book keeps one row per request number: a number drawn again replaces the row it left.
    insertRows(c,
               QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoLogBook (Requestnum, HospNum, IDNum, ItemID, RefNum, "
                              "PatientType, transdate) VALUES "),
               QStringLiteral("(?, ?, ?, ?, ?, ?, ?)"), logBook,
               QStringLiteral(" ON CONFLICT (Requestnum) DO UPDATE SET HospNum = excluded.HospNum, "
                              "IDNum = excluded.IDNum, ItemID = excluded.ItemID, RefNum = excluded.RefNum, "
                              "PatientType = excluded.PatientType, transdate = excluded.transdate"));
}

// The request row: HospNum, IdNum, RequestNum, ItemID, amount, doctor code, patient type, charge slip (or
// receipt), user, nurse request number, form type, quantity, line flag, department, then (18-value form)
// STAT flag, an empty text, 0 and the doctor's name, then (19-value form) the paid line of the receipt the
// request takes (its AssessID; empty for any other request). A new row awaits its result ('X'); the section's
// log book gets the request too.
Recordset sp_pulmoaddrequest(Connection& c, const QVariantList& a) {
    addRequests(c, {a});
    return Recordset();
}

// A bill line: 12 values (a doctor's fee, a reversal), 14 (the receivable save: doctor code and name) or
// 15 (the request windows: mark-up percent or holiday line price, doctor code and name).
QVariantList requestWindowBillLine(const QVariantList& a) {
    const QString room = trimmedArg(a, 11);
    if (a.size() == 15)
        return billLineValues(a, room, numberArg(a, 12), trimmedArg(a, 13), arg(a, 14));
    if (a.size() == 14)
        return billLineValues(a, room, QVariant(), trimmedArg(a, 12), arg(a, 13));
    return billLineValues(a, room, QVariant(), QString(), QString());
}

void addRequestWindowBillLines(Connection& c, const QList<QVariantList>& calls) {
    QList<QVariantList> lines;
    lines.reserve(calls.size());
    for (const QVariantList& a : calls)
        lines.append(requestWindowBillLine(a));
    addBillLines(c, lines);
}

Recordset sp_pulmoaddbill(Connection& c, const QVariantList& a) {
    addRequestWindowBillLines(c, {a});
    return Recordset();
}

// The cardiology bill line of the late-charge window: the first eleven values as above, then the doctor
// code, the other doctor's name and (14-value form) the room. The doctor's code is never the room.
Recordset sp_addbill(Connection& c, const QVariantList& a) {
    addBillLine(c, a, a.size() > 13 ? QVariant(trimmedArg(a, 13)) : QVariant(), QVariant(), trimmedArg(a, 11),
                arg(a, 12));
    return Recordset();
}

// A new nurse log-book row for the section's own line: HospNum, IdNum, ItemID, description, amount,
// user, user, charge slip, department, patient type, request number, quantity, remarks. The section
// enters it itself, so it starts processed ('X').
void addNurseLogBookRows(Connection& c, const QList<QVariantList>& calls) {
    const QString now = serverNow();
    QList<QVariantList> rows;
    rows.reserve(calls.size());
    for (const QVariantList& a : calls)
        rows.append({trimmedArg(a, 0), trimmedArg(a, 1), trimmedArg(a, 2), trimmedArg(a, 3), numberArg(a, 4),
                     trimmedArg(a, 5), trimmedArg(a, 6), trimmedArg(a, 6), trimmedArg(a, 7), trimmedArg(a, 8),
                     trimmedArg(a, 8), trimmedArg(a, 9), trimmedArg(a, 10), numberArg(a, 11), arg(a, 12), now, now});
    insertRows(c,
               QStringLiteral("INSERT INTO STATION..tbNurseLogBook (HospNum, IdNum, ItemID, Description, Amount, "
                              "RequestBy, EnteredBy, processby, referencenum, DepartmentID, RevenueID, PatientType, "
                              "RequestNum, Quantity, Remarks, RecordStatus, RequestDate, processdate) VALUES "),
               QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'X', ?, ?)"), rows);
}

Recordset sp_pulmoaddnurselogbook(Connection& c, const QVariantList& a) {
    addNurseLogBookRows(c, {a});
    return Recordset();
}

// The nurse checks answer the matching rows of a nurse file as an updatable row set: the caller sets
// referencenum, RecordStatus, processby/processdate or resultdate/resultby of the first row and writes it
// back. `at` gives the positions of IdNum, nurse request, item, patient type and department among the
// values (the mode is always the first).
struct NurseCheckPositions {
    int idNum, requestNum, item, patientType, department;
};

Recordset nurseCheck(Connection& c, const QVariantList& a, const QString& table, const QString& columns,
                     const QString& key, const NurseCheckPositions& at) {
    const QString mode = trimmedArg(a, 0);
    const QString department = trimmedArg(a, at.department);
    return c.openUpdatable(QStringLiteral("SELECT %1 FROM %2 WHERE IdNum = ? AND RequestNum = ? AND ItemID = ? AND "
                                          "PatientType = ? AND (DepartmentID = ? OR RevenueID = ?) AND ")
                                   .arg(columns, table) +
                               nurseModeFilter(mode) + nurseModeOrder(mode) + QStringLiteral(", ") + key,
                           {trimmedArg(a, at.idNum), trimmedArg(a, at.requestNum), trimmedArg(a, at.item),
                            trimmedArg(a, at.patientType), department, department},
                           table, {key});
}

// Communication file: mode, patient type, department (the line's, or 'PA'), item, IdNum, nurse request.
Recordset sp_pulmochecknursecommunicationfile(Connection& c, const QVariantList& a) {
    return nurseCheck(c, a, QStringLiteral("STATION..tbNurseCommunicationFile"),
                      QStringLiteral("CommID, IdNum, HospNum, PatientType, DepartmentID, RevenueID, ItemID, "
                                     "ItemDesc, Type, Quantity, Amount, Dosage, GenericFlag, DoctorID, DoctorName, "
                                     "RequestNum, referencenum, RequestCode, RecordStatus, RequestDate, RequestBy, "
                                     "Remarks, StationID, RoomID, Printed, PrintDate, Highlight, RevokedBy, "
                                     "RevokeDate"),
                      QStringLiteral("CommID"),
                      {.idNum = 4, .requestNum = 5, .item = 3, .patientType = 1, .department = 2});
}

// Log book: mode, patient type, IdNum, department, item, nurse request.
Recordset sp_pulmochecknurselogbook(Connection& c, const QVariantList& a) {
    return nurseCheck(c, a, QStringLiteral("STATION..tbNurseLogBook"),
                      QStringLiteral("LogBookID, HospNum, IdNum, PatientType, DepartmentID, RevenueID, ItemID, "
                                     "Description, Quantity, Amount, Dosage, GenericFlag, DoctorID, RequestNum, "
                                     "referencenum, RecordStatus, RequestDate, RequestBy, EnteredBy, processby, "
                                     "processdate, resultdate, resultby, RequestPrintedBy, RequestPrintDate, "
                                     "Packageid, Remarks, StationID, RevokedBy, RevokeDate"),
                      QStringLiteral("LogBookID"),
                      {.idNum = 2, .requestNum = 5, .item = 4, .patientType = 1, .department = 3});
}

// The form type of an exam ("A" arterial blood gas): always one row, null for an unknown code.
Recordset sp_getPulmoFormtype(Connection& c, const QVariantList& a) {
    const QVariant v = c.scalar(QStringLiteral("SELECT Formtype FROM BUILD_FILE..tbCoKLVExam WHERE KLVExamID = ?"),
                                {trimmedArg(a, 0)});
    return Recordset({QStringLiteral("Formtype")}, {{v}});
}

// Revenue codes the section uses: '1' the code exactly, '2' how many codes or names hold the text,
// '0' the picker's rows (description first, code second).
Recordset spPulmo_SearchRevenue(Connection& c, const QVariantList& a) {
    const QString mode = trimmedArg(a, 0);
    const QString text = trimmedArg(a, 1);
    if (mode == u"1") {
        return c.open(QStringLiteral("SELECT RevenueID, Revenue, WithItems, SearchInventory, LocationID, InvCode "
                                     "FROM BUILD_FILE..tbCoRevenueCode WHERE RevenueID = ? AND paactive = 'Y'"),
                      {text});
    }
    const QString where =
        QStringLiteral("WHERE paactive = 'Y' AND (RevenueID LIKE ? ESCAPE '\\' OR Revenue LIKE ? ESCAPE '\\')");
    const QString pattern = likeEscaped(text);
    const QVariantList params{pattern + u'%', u'%' + pattern + u'%'};
    if (mode == u"2") {
        return c.open(QStringLiteral("SELECT COUNT(*) AS recCount FROM BUILD_FILE..tbCoRevenueCode ") + where, params);
    }
    return c.open(QStringLiteral("SELECT Revenue AS Description, RevenueID AS Code FROM BUILD_FILE..tbCoRevenueCode ") +
                      where + QStringLiteral(" ORDER BY Revenue"),
                  params);
}

// One exam of the section's exam master as the exam class loads it.
Recordset spPulmo_LoadExamEntry(Connection& c, const QVariantList& a) {
    return c.open(QStringLiteral("SELECT KLVExamID AS ExamID, KlvExam AS Exam, RateA, RateB, RateC, RateD, RateE, "
                                 "Status, Classification, ProfFeeA, ProfFeeB, ProfFeeC, ProfFeeD, ProfFeeE, WithPF "
                                 "FROM BUILD_FILE..tbCoKLVExam WHERE KLVExamID = ?"),
                  {trimmedArg(a, 0)});
}

// Same-day charge warning: one row per request of the item charged to the patient today (not revoked).
Recordset sp_Pulmo_SearchDailyCharges(Connection& c, const QVariantList& a) {
    const QDate today = serverToday();
    const Recordset rows = c.open(QStringLiteral("SELECT ItemID, RefNum, transdate, RequestNum "
                                                 "FROM CLINICAL_AREA..tbPulmoMaster WHERE HospNum = ? AND ItemID = ? "
                                                 "AND transdate >= ? AND transdate < ? "
                                                 "AND COALESCE(RequestStatus, '') <> 'R' ORDER BY transdate DESC, RequestNum DESC"),
                                  {trimmedArg(a, 0), trimmedArg(a, 1), isoDay(today), isoDay(today.addDays(1))});
    QList<QVariantList> out;
    for (const QVariantList& r : rows.rows())
        out.append({dailyChargeRemark(r), r[3], r[1], r[2]});
    return Recordset({QStringLiteral("Remarks"), QStringLiteral("RequestNum"), QStringLiteral("RefNum"),
                      QStringLiteral("transdate")},
                     out);
}

// The charge-slip print table's writers. Each takes the print job's key as an optional last value; a line
// written without one belongs to no job, and no report selects it.
QVariant printJobArg(const QVariantList& a, int i) {
    return a.size() > i ? QVariant(trimmedArg(a, i)) : QVariant();
}

Recordset sp_PulmoSaveChargeSlip2(Connection& c, const QVariantList& a) {
    c.execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoChargeSlip (ItemID, "
                             "Description, Quantity, Amount, UserID, Remarks, PrintDate, PrintJob) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
              {trimmedArg(a, 0), arg(a, 1), numberArg(a, 2), numberArg(a, 3), trimmedArg(a, 4), arg(a, 5), serverNow(),
               printJobArg(a, 6)});
    return Recordset();
}

Recordset sp_pulmosavechargeslip(Connection& c, const QVariantList& a) {
    c.execute(
        QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoChargeSlip (ItemID, "
                       "Description, Quantity, Amount, Remarks, PrintDate, PrintJob) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {trimmedArg(a, 0), arg(a, 1), numberArg(a, 2), numberArg(a, 3), arg(a, 4), serverNow(), printJobArg(a, 5)});
    return Recordset();
}

Recordset spPulmo_DumpChargeSlip(Connection& c, const QVariantList& a) {
    c.execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoChargeSlip (ItemID, "
                             "Description, Quantity, Price, Amount, UserID, PrintDate, PrintJob) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
              {trimmedArg(a, 0), arg(a, 1), numberArg(a, 2), numberArg(a, 3), numberArg(a, 4), trimmedArg(a, 5),
               serverNow(), printJobArg(a, 6)});
    return Recordset();
}

// The stock card behind the drug component's AppendStockCard: its 22 values in order (18 to 22 may
// come; values 19 to 21 are the component's defaults). The issue lowers the stock on hand at the
// location; a negative quantity (a revocation) returns it.
void appendStockCards(Connection& c, const QList<QVariantList>& calls) {
    const QString now = serverNow();
    QList<QVariantList> rows;
    rows.reserve(calls.size());
    for (const QVariantList& a : calls)
        rows.append({trimmedArg(a, 0),
                     trimmedArg(a, 1),
                     trimmedArg(a, 2),
                     isoOrNull(arg(a, 3)),
                     trimmedArg(a, 4),
                     numberArg(a, 5),
                     numberArg(a, 6),
                     numberArg(a, 7),
                     trimmedArg(a, 8),
                     trimmedArg(a, 9),
                     arg(a, 10),
                     trimmedArg(a, 11),
                     trimmedArg(a, 12),
                     trimmedArg(a, 13),
                     numberArg(a, 14),
                     trimmedArg(a, 15),
                     trimmedArg(a, 16),
                     arg(a, 17),
                     optionalNumberArg(a, 18),
                     optionalNumberArg(a, 19),
                     argValue(a, 20),
                     a.size() > 21 ? trimmedArg(a, 21) : QStringLiteral("O"),
                     now});
    insertRows(c,
               QStringLiteral("INSERT INTO INVENTORY..tbStockCard (HospNum, IdNum, ItemID, TransDate, RefNum, "
                              "Quantity, Returned, Amount, UserID, Dosage, Remarks, LocationID, StationID, RoomID, "
                              "Discount, InventoryCode, RevenueID, Reference, Price, Vat, Batch, TransType, PostDate) "
                              "VALUES "),
               QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), rows);
    // Each card's quantity comes off the stock in turn, as the cards would one at a time, the stock rows
    // taken in one order (by item and location, whatever the order of the cards): two workstations that
    // lower the same items take their rows in the same order, and never each hold a row the other waits for.
    QList<const QVariantList*> byItem;
    byItem.reserve(rows.size());
    for (const QVariantList& row : std::as_const(rows))
        byItem.append(&row);
    // Names compare without case, as the hospital's server compares them.
    const auto key = [](const QVariantList* row) {
        return std::pair(row->at(2).toString().toUpper(), row->at(11).toString().toUpper());
    };
    std::stable_sort(byItem.begin(), byItem.end(),
                     [&key](const QVariantList* a, const QVariantList* b) { return key(a) < key(b); });
    for (const QVariantList* row : std::as_const(byItem))
        c.executeUnawaited(QStringLiteral("UPDATE INVENTORY..tbinvent SET OnHand = COALESCE(OnHand, 0) - ? "
                                          "WHERE ItemID = ? AND LocationID = ?"),
                           {row->at(5), row->at(2), row->at(11)});
}

Recordset sp_AppendStockCard(Connection& c, const QVariantList& a) {
    appendStockCards(c, {a});
    return Recordset();
}

} // namespace

const QList<db::ProcedureRow>& chargingProcedures() {
    static const QList<db::ProcedureRow> table{
        {"CLINICAL_AREA..sp_pulmogetrefnum", {0}, Access::Writes, sp_pulmogetrefnum},
        {"CLINICAL_AREA..sp_pulmoincrefnum", {0}, Access::Writes, sp_pulmoincrefnum},
        {"CLINICAL_AREA..sp_pulmogetrequestnum", {0}, Access::Writes, sp_pulmogetrequestnum},
        {"CLINICAL_AREA..sp_pulmoincrequestnum", {0, 1}, Access::Writes, sp_pulmoincrequestnum},
        {"CLINICAL_AREA..sp_pulmogetphrefnum", {0}, Access::Writes, sp_pulmogetphrefnum},
        {"CLINICAL_AREA..sp_pulmophincrefnum", {0}, Access::Writes, sp_pulmophincrefnum},
        {"Clinical_Area..spGenerateChargeSlipFormat", {2}, Access::Writes, spGenerateChargeSlipFormat},
        {"CLINICAL_AREA..sp_pulmoaddrequest", {14, 18, 19}, Access::Writes, sp_pulmoaddrequest, addRequests},
        {"Clinical_Area..sp_pulmoaddbill", {12, 14, 15}, Access::Writes, sp_pulmoaddbill, addRequestWindowBillLines},
        {"Cardio..sp_addbill", {12, 13, 14}, Access::Writes, sp_addbill},
        {"CLINICAL_AREA..sp_pulmoaddnurselogbook",
         {12, 13},
         Access::Writes,
         sp_pulmoaddnurselogbook,
         addNurseLogBookRows},
        {"CLINICAL_AREA..sp_pulmochecknursecommunicationfile", {6}, Access::Reads, sp_pulmochecknursecommunicationfile},
        {"CLINICAL_AREA..sp_pulmochecknurselogbook", {6}, Access::Reads, sp_pulmochecknurselogbook},
        {"Clinical_area..sp_getPulmoFormtype", {1}, Access::Reads, sp_getPulmoFormtype},
        {"CLINICAL_AREA..spPulmo_SearchRevenue", {2}, Access::Reads, spPulmo_SearchRevenue},
        {"CLINICAL_AREA..spPulmo_LoadExamEntry", {1}, Access::Reads, spPulmo_LoadExamEntry},
        {"Clinical_Area..sp_Pulmo_SearchDailyCharges", {2}, Access::Reads, sp_Pulmo_SearchDailyCharges},
        {"CLINICAL_AREA..sp_PulmoSaveChargeSlip2", {5, 6, 7}, Access::Writes, sp_PulmoSaveChargeSlip2},
        {"Clinical_Area..sp_pulmosavechargeslip", {5, 6}, Access::Writes, sp_pulmosavechargeslip},
        {"CLINICAL_AREA..spPulmo_DumpChargeSlip", {6, 7}, Access::Writes, spPulmo_DumpChargeSlip},
        {"INVENTORY..sp_AppendStockCard", db::ArgumentCounts::range(18, 22), Access::Writes, sp_AppendStockCard,
         appendStockCards},
    };
    return table;
}

} // namespace hospitaldb::detail
