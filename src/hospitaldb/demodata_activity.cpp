// The demo data set, part 3: the section's day. Requests are charged through the section's own
// procedures, as the charge saves post them (request rows, log-book rows, bill lines, stock card), then
// dated back; some got their result, one was revoked. Nurse requests, discharge notices and a package
// request are waiting, and two payments at the cashier (the medicine paid issued by the cashier's side) wait
// to come back as requests.

#include "hospitaldb/demodata_internal.h"
#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/registration.h"

#include "platform/compat/vbdates.h"

namespace hospitaldb::demo {

namespace {

// One charged item. `dept` is the revenue department code that decides what post() writes for it:
// "PA" lines are the section's own, "MD" lines are doctors' fees, and every other code (for
// example "CS", "PH" or "OX") is issued from the stock card. `stat` is sent as "Y" or "N".
struct Line {
    QString dept;
    QString item;
    QString description;
    double quantity;
    double amount;
    bool stat = false;
};

// The header of one charge slip, shared by all its lines. `when` dates every row that post()
// writes for the slip. An empty `cashOrNum` makes it a charge with a newly numbered slip; a
// non-empty one is the receipt number, which becomes the slip.
struct Charge {
    QString hospNum;
    QString idNum;
    QString patientType; // "I" or "O"
    QString room;
    QString doctorId;
    QString doctorName;
    QString user;
    QDateTime when;
    QString cashOrNum; // a cash-basis request: the receipt instead of a charge slip
    QList<Line> lines;
};

// Posts one charge as the in-patient and out-patient saves do; answers the request numbers, line by line.
// A line of the section gets a new log-book row (not an out-patient's paid under a receipt: the out-patient
// window's cash-basis save writes none). A charge posts a bill line for the section's lines and the doctors'
// fees and an issue from the stock card, under its department's location and inventory code, for every other
// line (medicines, supplies, oxygen, equipment); a request paid under a receipt posts neither (the cashier's
// side issued what the receipt paid for, loadCashier).
QList<qint64> post(db::Connection& c, const Charge& ch) {
    // The receipt number stands as the slip, so a cash-basis request never draws a new reference
    // number.
    QString slip = ch.cashOrNum;
    const bool cash = !slip.isEmpty();
    if (!cash) {
        // The number is read first and the counter is bumped afterwards, so the value read is the
        // one used. A read of 1240, for example, gives the slip "C1240PA".
        const qint64 n = c.call(QStringLiteral("CLINICAL_AREA..sp_pulmogetrefnum")).value(0).toLongLong();
        c.call(QStringLiteral("CLINICAL_AREA..sp_pulmoincrefnum"));
        slip = QStringLiteral("C%1PA").arg(n);
    }
    // This is the text form used by the section's procedures. The stock card call below formats
    // `when` itself as MM/dd/yyyy HH:mm.
    const QString when = compat::toHospitalText(ch.when);
    // Declared outside the loop, so it keeps the form type of the most recent "PA" line. In the
    // ABG charge, the syringe line that follows carries the ABG's form type. A charge whose first
    // line is not "PA" sends an empty form type until a "PA" line appears.
    QString formType;
    // These are the request numbers in line order. Callers take first() for a single-line charge.
    QList<qint64> numbers;
    for (const Line& l : ch.lines) {
        // Each line gets its own request number from the same read-then-increment pair, so a
        // two-line charge uses two consecutive draws.
        const qint64 requestNum = c.call(QStringLiteral("CLINICAL_AREA..sp_pulmogetrequestnum")).value(0).toLongLong();
        c.call(QStringLiteral("CLINICAL_AREA..sp_pulmoincrequestnum"));
        numbers << requestNum;
        if (l.dept == u"PA")
            formType = c.call(QStringLiteral("Clinical_area..sp_getPulmoFormtype"), {l.item}).text(0);
        // The flag is "0" for the section's lines, empty for oxygen, and "1" for everything else,
        // including doctors' fees.
        const QString flag = l.dept == u"PA" ? QStringLiteral("0") : l.dept == u"OX" ? QString() : QStringLiteral("1");
        // The argument order follows the procedure's parameter list. A cash-basis request sends an
        // empty string where a charge sends its request number as text.
        c.call(QStringLiteral("CLINICAL_AREA..sp_pulmoaddrequest"),
               {ch.hospNum, ch.idNum, requestNum, l.item, l.amount, ch.doctorId, ch.patientType, slip, ch.user,
                cash ? QString() : QString::number(requestNum), formType, l.quantity, flag, l.dept,
                l.stat ? QStringLiteral("Y") : QStringLiteral("N"), QString(), 0, ch.doctorName});
        // A cash-basis in-patient still gets a log-book row; only a cash-basis out-patient goes
        // without one.
        if (l.dept == u"PA" && !(cash && ch.patientType == u"O"))
            c.call(QStringLiteral("CLINICAL_AREA..sp_pulmoaddnurselogbook"),
                   {ch.hospNum, ch.idNum, l.item, l.description, l.amount, ch.user, ch.user, slip, QStringLiteral("PA"),
                    ch.patientType, QString::number(requestNum), l.quantity, QString()});
        // A section line is billed with "D" plus the room, doctor ID and doctor name. A doctor's
        // fee below is billed with "P" and stops at the room. Cash-basis lines take neither
        // branch.
        if (l.dept == u"PA" && !cash)
            c.call(QStringLiteral("Clinical_Area..sp_pulmoaddbill"),
                   {ch.patientType, ch.idNum, when, slip, l.item, l.amount, QStringLiteral("PA"), ch.user, l.quantity,
                    QString(), QStringLiteral("D"), ch.room, 0, ch.doctorId, ch.doctorName});
        else if (l.dept == u"MD" && !cash)
            c.call(QStringLiteral("Clinical_Area..sp_pulmoaddbill"),
                   {ch.patientType, ch.idNum, when, slip, l.item, l.amount, QStringLiteral("MD"), ch.user, l.quantity,
                    QString(), QStringLiteral("P"), ch.room});
        else if (!cash && l.dept != u"PA" && l.dept != u"MD") {
            // The department's stock location and inventory code come from its revenue-code row,
            // looked up once per line.
            const db::Recordset department = c.open(
                QStringLiteral("SELECT LocationID, InvCode FROM BUILD_FILE..tbCoRevenueCode WHERE RevenueID = ?"),
                {l.dept});
            // A department with no revenue-code row issues with an empty location and an empty
            // inventory code rather than failing.
            const QString location = department.eof() ? QString() : department.text(QStringLiteral("LocationID"));
            const QString inventory = department.eof() ? QString() : department.text(QStringLiteral("InvCode"));
            // The inventory code is passed in two positions, and the trailing literal "O" is sent
            // for in-patients and out-patients alike.
            c.call(QStringLiteral("INVENTORY..sp_AppendStockCard"),
                   {ch.hospNum,
                    ch.idNum,
                    l.item,
                    ch.when.toString(QStringLiteral("MM/dd/yyyy HH:mm")),
                    slip,
                    l.quantity,
                    0,
                    l.amount,
                    ch.user,
                    QStringLiteral("PRN"),
                    QString(),
                    location,
                    QString(),
                    ch.room,
                    0,
                    inventory,
                    inventory,
                    QString(),
                    QVariant(),
                    QVariant(),
                    QVariant(),
                    QStringLiteral("O")});
        }
        // One user-log row is written per line. Its "( slip - item )" text is the pattern that the
        // LogDate update after the loop matches on.
        c.call(QStringLiteral("Clinical_Area..spSaveUserLogs"),
               {QStringLiteral("PA"), ch.user,
                QStringLiteral("Save Charges for Patient: %1 ( %2 - %3 ) ").arg(ch.hospNum, slip, l.item)});
    }
    // Date the charge back to its time.
    const QString iso = compat::toIso(ch.when);
    // The procedures stamp rows with the current clock, so the dating-back runs only after every
    // line has been posted. Each request number is used to find its rows in three tables.
    for (qint64 n : numbers) {
        c.execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET transdate = ? WHERE RequestNum = ?"),
                  {iso, n});
        c.execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoLogBook SET transdate = ? WHERE Requestnum = ?"),
                  {iso, n});
        // The nurse log book holds the request number as text, and the match also uses the
        // patient's IdNum. A "PA" line posted for a cash-basis out-patient has no row here, so the
        // update finds nothing for it.
        c.execute(
            QStringLiteral("UPDATE STATION..tbNurseLogBook SET RequestDate = ?, processdate = ? WHERE RequestNum = ? "
                           "AND IdNum = ?"),
            {iso, iso, QString::number(n), ch.idNum});
    }
    // Every bill row of the slip gets a PostDate equal to its TransDate, which was set from `when`
    // by the bill calls.
    c.execute(QStringLiteral("UPDATE BILLING..tbBillTransaction SET PostDate = TransDate WHERE RefNum = ?"), {slip});
    // For the slip C1240PA the pattern is "%( C1240PA - %", which matches the user-log row of
    // every line on that slip.
    c.execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoUserLogs SET LogDate = ? WHERE Remarks LIKE ?"),
              {iso, QStringLiteral("%( ") + slip + QStringLiteral(" - %")});
    return numbers;
}

// Saves the result of an arterial blood gas request as the reference window does, and marks the request
// and its log-book row 'W'.
void saveAbgResult(db::Connection& c, const Charge& ch, qint64 requestNum, const QDateTime& resultTime,
                   const QStringList& values, const QString& interpret, const QString& pulmonologist) {
    // The request is identified by the first line's item, with `ch.when` as the request time and
    // `resultTime` as the result time. The helper therefore suits single-line ABG charges.
    c.call(QStringLiteral("Clinical_Area..sp_pulmosaveresult"),
           {QStringLiteral("0"), ch.hospNum, ch.idNum, requestNum, ch.lines.first().item,
            compat::toHospitalText(ch.when), compat::toHospitalText(resultTime), ch.patientType, ch.user, ch.doctorId,
            interpret});
    // The entry is three leading values, then exactly 18 result values. values.value(i) yields an
    // empty string when fewer than 18 are given, and any extra values are dropped.
    QVariantList entry{QStringLiteral("0"), requestNum, interpret};
    for (int i = 0; i < 18; ++i)
        entry << values.value(i);
    // The fixed flag string is followed by the entry's "ABG-<request number>" label, the
    // pulmonologist and the user.
    entry << QStringLiteral("1|0|0|0|0|0|0|0|0|0|1|0|0|0|0|0|0|0|") << QStringLiteral("ABG-%1").arg(requestNum)
          << pulmonologist << ch.user;
    c.call(QStringLiteral("Clinical_Area..sp_PulmoSaveEntry"), entry);
    // Both the request and its nurse log-book row are marked 'W'. The log-book update also
    // receives the result time and the user as resultdate and resultby.
    c.execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'W' WHERE RequestNum = ?"),
              {requestNum});
    c.execute(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'W', resultdate = ?, resultby = ? "
                             "WHERE RequestNum = ? AND IdNum = ?"),
              {compat::toIso(resultTime), ch.user, QString::number(requestNum), ch.idNum});
    // The result entry's date is moved back to the result time, in the same way post() dates its
    // rows back.
    c.execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoResultEntry SET EntryDate = ? WHERE RequestNum = ?"),
              {compat::toIso(resultTime), requestNum});
}

// The charges are posted in a fixed order, so the request numbers follow the same order. The first
// block stays at status 'X'. Later blocks get results, or are revoked, by follow-up calls.
void loadCharges(db::Connection& c, const DemoTime& at) {
    // Awaiting results ('X').
    post(c, {"100101",
             "250101",
             "I",
             "201",
             "D103",
             "DR. ERNESTO MENDOZA",
             "1001",
             at.daysAgo(1, 3 * 3600),
             {},
             {{"PA", "PA001", "ARTERIAL BLOOD GAS (ABG)", 1, 1450},
              {"CS", "20005", "ABG SYRINGE, HEPARINIZED 3ML", 1, 120}}});
    // This slip mixes all four paths. The two "PA" lines make two log-book rows and two "D" bill
    // lines. The "MD" fee makes a "P" bill line. The "PH" nebules are issued from the stock card.
    // The fee and nebules lines inherit the ventilator's form type.
    post(c, {"100106",
             "250106",
             "I",
             "ICU-1",
             "D101",
             "DR. RAMON SANTIAGO",
             "1002",
             at.ago(2 * 3600),
             {},
             {{"PA", "PA001", "ARTERIAL BLOOD GAS (ABG)", 1, 2320, true},
              {"PA", "PA008", "MECHANICAL VENTILATOR (PER DAY)", 1, 7680},
              {"MD", "D101", "SANTIAGO,RAMON", 1, 500},
              {"PH", "10001", "VENTOLIN NEBULES 2.5MG/2.5ML", 4, 128}}});
    // The oxygen line is sent with an empty flag. Because it is neither "PA" nor "MD", it is
    // issued from the stock card under the "OX" revenue code.
    post(c,
         {"100116",
          "310202B",
          "O",
          "ER",
          "D103",
          "DR. ERNESTO MENDOZA",
          "1001",
          at.ago(4 * 3600),
          {},
          {{"PA", "PA002", "ABG WITH ELECTROLYTES", 1, 2243}, {"OX", "OX002", "OXYGEN PER HOUR (FACE MASK)", 3, 345}}});
    // This is a cash-basis out-patient request. The slip is OR-778812, and no log-book row, bill
    // line or stock issue is written. The cashier rows loaded later hold the same receipt.
    post(c, {"W1002",
             "CASH",
             "O",
             "OPD",
             "D101",
             "DR. RAMON SANTIAGO",
             "1002",
             at.daysAgo(1),
             QStringLiteral("OR-778812"),
             {{"PA", "PA003", "PULMONARY FUNCTION TEST (SPIROMETRY)", 1, 2200}}});

    // Saved results ('W').
    const Charge santos{"100103", "250103",
                        "I",      "305",
                        "D101",   "DR. RAMON SANTIAGO",
                        "1001",   at.daysAgo(1, 6 * 3600),
                        {},       {{"PA", "PA001", "ARTERIAL BLOOD GAS (ABG)", 1, 2175}}};
    // post() runs as an argument, before saveAbgResult's body, so the request exists when its
    // result is saved. The request is dated 6 hours before the earlier days' hour, and the result
    // 5 hours before it, which is one hour later.
    saveAbgResult(c, santos, post(c, santos).first(), at.daysAgo(1, 5 * 3600),
                  {"40%", "18", "37.8", "R RADIAL", "12.8", "S-1021", "NASAL CANNULA 3 LPM", "", "", "", "7.31", "52",
                   "68", "26", "-1", "91", "", ""},
                  QStringLiteral("UNCOMPENSATED RESPIRATORY ACIDOSIS WITH MILD HYPOXEMIA."), QStringLiteral("D101"));
    const Charge tan{"100107", "250104",
                     "I",      "401",
                     "D102",   "DR. CORAZON VILLANUEVA",
                     "1002",   at.daysAgo(1, 2 * 3600),
                     {},       {{"PA", "PA001", "ARTERIAL BLOOD GAS (ABG)", 1, 2538}}};
    // This follows the same pattern as the request above: the request is dated two hours before
    // the earlier days' hour and its result one hour before it.
    saveAbgResult(c, tan, post(c, tan).first(), at.daysAgo(1, 3600),
                  {"21%", "22", "36.9", "L RADIAL", "14.1", "S-1022", "ROOM AIR", "", "", "", "7.48", "30", "72", "22",
                   "0", "95", "", ""},
                  QStringLiteral("FULLY COMPENSATED RESPIRATORY ALKALOSIS, MORE THAN ADEQUATE OXYGENATION."),
                  QStringLiteral("D102"));
    const Charge pascual{"100115", "310201B",
                         "O",      "OPD",
                         "D108",   "DR. ISABEL ROXAS",
                         "1001",   at.ago(150 * 60),
                         {},       {{"PA", "PA003", "PULMONARY FUNCTION TEST (SPIROMETRY)", 1, 2200}}};
    // The spirometry result is saved through the result procedure alone, with no entry row. The
    // status is then set to 'W' directly. The result is timed 90 minutes ago, an hour after the
    // request.
    const qint64 pft = post(c, pascual).first();
    c.call(QStringLiteral("Clinical_Area..sp_pulmosaveresult"),
           {QStringLiteral("0"), pascual.hospNum, pascual.idNum, pft, QStringLiteral("PA003"),
            compat::toHospitalText(pascual.when), compat::toHospitalText(at.ago(90 * 60)), QStringLiteral("O"),
            QStringLiteral("1001"), QStringLiteral("D108"),
            QStringLiteral("MILD OBSTRUCTIVE VENTILATORY DEFECT, SIGNIFICANT BRONCHODILATOR RESPONSE.")});
    c.execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'W' WHERE RequestNum = ?"),
              {pft});

    // A revoked request ('R') with its reversing bill line.
    const Charge bautista{"100105", "250105",
                          "I",      "501",
                          "D105",   "DR. MIGUEL FERNANDEZ",
                          "1001",   at.daysAgo(1, 8 * 3600),
                          {},       {{"PA", "PA005", "NEBULIZATION (PER SESSION)", 1, 406}}};
    // The request is posted normally first and revoked afterwards, so it keeps its log-book row
    // and its original bill line.
    const qint64 revoked = post(c, bautista).first();
    // The cancellation is recorded as 7 hours before the earlier days' hour, one hour after the
    // request was made.
    c.execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'R', reasoncancellation = ?, "
                             "CancelledBy = '1001', CancelledDate = ? WHERE RequestNum = ?"),
              {QStringLiteral("DOUBLE ENTRY"), compat::toIso(at.daysAgo(1, 7 * 3600)), revoked});
    c.execute(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'R' WHERE RequestNum = ?"),
              {QString::number(revoked)});
    // post() does not return the slip, so the revoked request's slip is read back from its master
    // row.
    const QString slip =
        c.scalar(QStringLiteral("SELECT RefNum FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?"), {revoked})
            .toString();
    // This bill line reverses the original: same item, amount -406 against the original 406, dated
    // at the cancellation. It is called with fewer arguments than post() passes for a section
    // line.
    c.call(QStringLiteral("CLINICAL_AREA..sp_PulmoAddBill"),
           {QStringLiteral("I"), QStringLiteral("250105"), compat::toHospitalText(at.daysAgo(1, 7 * 3600)), slip,
            QStringLiteral("PA005"), -406, QStringLiteral("PA"), QStringLiteral("1001"), 1, QString(),
            QStringLiteral("D"), QStringLiteral("501")});
}

// Writes nurse requests that are still pending, a processed package line, and discharge notices,
// all dated in minutes before now.
void loadNurseRequests(db::Connection& c, const DemoTime& at) {
    // Each row below gives its values in this column order. The log-book insert after the
    // communication file reads them by position: indices 0 to 6, 8 to 10, 12, and 15 to 18. It
    // skips Type, DoctorName, referencenum, RequestCode and RoomID.
    const QStringList columns{
        QStringLiteral("IdNum"),        QStringLiteral("HospNum"),      QStringLiteral("PatientType"),
        QStringLiteral("DepartmentID"), QStringLiteral("RevenueID"),    QStringLiteral("ItemID"),
        QStringLiteral("ItemDesc"),     QStringLiteral("Type"),         QStringLiteral("Quantity"),
        QStringLiteral("Amount"),       QStringLiteral("DoctorID"),     QStringLiteral("DoctorName"),
        QStringLiteral("RequestNum"),   QStringLiteral("referencenum"), QStringLiteral("RequestCode"),
        QStringLiteral("RequestDate"),  QStringLiteral("RequestBy"),    QStringLiteral("Remarks"),
        QStringLiteral("StationID"),    QStringLiteral("RoomID")};
    // Minutes before now, passed to ago() in seconds. For example, t(50) is 3000 seconds back.
    const auto t = [&at](int minutesAgo) { return compat::toIso(at.ago(60 * minutesAgo)); };
    // Pending nurse requests of the section: items grouped by the nurse's reference.
    const QList<QVariantList> rows = {
        {"250102",
         "100102",
         "I",
         "PA",
         "PA",
         "PA005",
         "NEBULIZATION (PER SESSION)",
         "ROUTINE",
         3,
         924,
         "D103",
         "DR. ERNESTO MENDOZA",
         "88101",
         "NR-24017",
         "NR-24017",
         t(50),
         "N. SALVADOR, RN",
         "NEBULIZE Q6H WITH VENTOLIN",
         "2W",
         "210"},
        {"250102",
         "100102",
         "I",
         "PA",
         "PH",
         "10001",
         "VENTOLIN NEBULES 2.5MG/2.5ML",
         "ROUTINE",
         3,
         96,
         "D103",
         "DR. ERNESTO MENDOZA",
         "88102",
         "NR-24017",
         "NR-24017",
         t(50),
         "N. SALVADOR, RN",
         "NEBULIZE Q6H WITH VENTOLIN",
         "2W",
         "210"},
        {"250102",
         "100102",
         "I",
         "PA",
         "CS",
         "20001",
         "NEBULIZER KIT (ADULT)",
         "ROUTINE",
         1,
         95,
         "D103",
         "DR. ERNESTO MENDOZA",
         "88103",
         "NR-24017",
         "NR-24017",
         t(50),
         "N. SALVADOR, RN",
         "NEBULIZE Q6H WITH VENTOLIN",
         "2W",
         "210"},
        {"250113",
         "100114",
         "I",
         "PA",
         "PA",
         "PA001",
         "ARTERIAL BLOOD GAS (ABG)",
         "STAT",
         1,
         1740,
         "D101",
         "DR. RAMON SANTIAGO",
         "88110",
         "NR-24018",
         "NR-24018",
         t(20),
         "J. MAGBANUA, RN",
         "STAT ABG - PATIENT DESATURATING",
         "3N",
         "306"},
        {"310203B",
         "100117",
         "O",
         "PA",
         "PA",
         "PA003",
         "PULMONARY FUNCTION TEST (SPIROMETRY)",
         "ROUTINE",
         1,
         2200,
         "D102",
         "DR. CORAZON VILLANUEVA",
         "88115",
         "NR-24019",
         "NR-24019",
         t(35),
         "OPD NURSE R. TAN",
         "PRE-EMPLOYMENT PFT",
         "OPD",
         "OPD"},
        {"250109",
         "100110",
         "I",
         "PA",
         "PA",
         "PA006",
         "CHEST PHYSIOTHERAPY",
         "ROUTINE",
         2,
         1080,
         "D106",
         "DR. LOURDES CASTILLO",
         "88120",
         "NR-24020",
         "00",
         t(10),
         "A. LUNA, RN",
         "ORDER OF ANESTHESIOLOGIST (POST-OP)",
         "3N",
         "306"},
    };
    // The three rows under NR-24017 share one nurse reference and make one grouped request. The
    // last row's RequestCode is "00", unlike the others, where it equals referencenum.
    insertRows(c, QStringLiteral("STATION..tbNurseCommunicationFile"), columns, rows);
    // The out-patient's request form was printed already: the nurse list shows it in its printed colour.
    c.execute(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET Printed = 'P', PrintDate = ? WHERE "
                             "IdNum = '310203B'"),
              {t(30)});
    // The nursing station writes the same lines into its log book, pending.
    for (const QVariantList& r : rows)
        c.execute(
            QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IdNum, HospNum, PatientType, DepartmentID, RevenueID, "
                           "ItemID, Description, Quantity, Amount, DoctorID, RequestNum, RequestDate, RequestBy, "
                           "Remarks, StationID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[8], r[9], r[10], r[12], r[15], r[16], r[17], r[18]});

    // A package line sent by the ICU, processed and waiting for its request form.
    c.execute(
        QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IdNum, HospNum, PatientType, DepartmentID, RevenueID, "
                       "ItemID, Description, Quantity, Amount, RequestNum, referencenum, RecordStatus, RequestDate, "
                       "RequestBy, processby, processdate, Packageid, StationID) "
                       "VALUES ('250106', '100106', 'I', 'PA', 'PA', 'PA011', 'PULSE OXIMETRY MONITORING (PER DAY)', "
                       "1, 600, '88090', 'C1240PA', 'X', ?, 'ICU NURSE M. REYES', '1001', ?, 'PKG02', 'ICU')"),
        {t(300), t(280)});

    // Discharge notices: two waiting, one cleared by the section yesterday.
    insertRows(
        c, QStringLiteral("STATION..tbNurseDischargeNotice"),
        {QStringLiteral("IdNum"), QStringLiteral("HospNum"), QStringLiteral("RoomID"), QStringLiteral("NoticeDate"),
         QStringLiteral("OrderedDate"), QStringLiteral("DischargeNurse"), QStringLiteral("Remarks"),
         QStringLiteral("PAClearDate"), QStringLiteral("PAClearedBy"), QStringLiteral("PAClearRemarks")},
        {
            {"250113", "100114", "306", t(40), t(90), "J. MAGBANUA, RN", "MAY GO HOME AFTER ABG", QVariant(),
             QVariant(), QVariant()},
            {"250111", "100112", "202", t(120), t(180), "C. DIAZ, RN", "FOR DISCHARGE - BILL SETTLED", QVariant(),
             QVariant(), QVariant()},
            {"250112", "100113", "305", compat::toIso(at.daysAgo(1)), compat::toIso(at.daysAgo(1)), "C. DIAZ, RN",
             "HOME MEDS GIVEN", compat::toIso(at.daysAgo(1, -3600)), "1001", "NO PENDING REQUESTS"},
        });
}

// Writes the cashier's assessments, has the cashier side issue what each paid receipt covered, and
// adds the dialysis fund and its bill rows.
void loadCashier(db::Connection& c, const DemoTime& at) {
    // The rows that follow are given in this column order, with QVariant() for the columns that
    // have no value yet.
    const QStringList columns{QStringLiteral("refnum"),     QStringLiteral("PatientName"), QStringLiteral("TransDate"),
                              QStringLiteral("RevenueID"),  QStringLiteral("ItemID"),      QStringLiteral("Quantity"),
                              QStringLiteral("Amount"),     QStringLiteral("UserID"),      QStringLiteral("IdNum"),
                              QStringLiteral("Stat"),       QStringLiteral("DoctorID"),    QStringLiteral("HospNum"),
                              QStringLiteral("DoctorName"), QStringLiteral("Ornumber"),    QStringLiteral("ORDate"),
                              QStringLiteral("Printed"),    QStringLiteral("Status")};
    // Hours back from now; a day or more back falls on its day (30 hours: yesterday).
    const auto t = [&at](int hoursAgo) {
        // Hours before now are counted within today below 24. Beyond that they become whole days
        // plus a remainder before the earlier days' hour. For example, 30 gives daysAgo(1, 6 *
        // 3600), and 24 * 40 gives daysAgo(40, 0).
        return compat::toIso(hoursAgo < 24 ? at.ago(3600 * hoursAgo) : at.daysAgo(hoursAgo / 24, 3600 * (hoursAgo % 24)));
    };
    // Each row has a refnum, a receipt (Ornumber) and its date. A row with no Ornumber is unpaid.
    // PA3003 has two lines under one receipt, and only PA3001 is marked Printed "Y".
    insertRows(c, QStringLiteral("BILLING..tbCashAssessment"), columns,
               {
                   // Paid and already requested (the cash-basis request OR-778812 above).
                   {"PA3001", "BUENAVENTURA, SUSAN LORENZO", t(30), "PA", "PA003", 1, 2200, "1002", "CASH", "N", "D101",
                    "W1002", "DR. RAMON SANTIAGO", "OR-778812", t(29), "Y", QVariant()},
                   // Paid by an in-patient under cash basis: waits on the in-patient cash list.
                   {"PA3002", "VILLANUEVA, GLORIA SANTOS", t(5), "PA", "PA001", 1, 1740, "1002", "250110", "N", "D108",
                    "100111", "DR. ISABEL ROXAS", "OR-778830", t(4), QVariant(), QVariant()},
                   // Paid by a walk-in: waits on the cash-link list.
                   {"PA3003", "CORPUZ, MARK ANTHONY DE GUZMAN", t(3), "PA", "PA005", 2, 560, "1002", "CASH", "N",
                    "D103", "W1003", "DR. ERNESTO MENDOZA", "OR-778845", t(2), QVariant(), QVariant()},
                   {"PA3003", "CORPUZ, MARK ANTHONY DE GUZMAN", t(3), "PH", "10001", 2, 64, "1002", "CASH", "N", "D103",
                    "W1003", "DR. ERNESTO MENDOZA", "OR-778845", t(2), QVariant(), QVariant()},
                   // Not paid yet.
                   {"PA3004", "DELA CRUZ, MARIA CLARA SANTOS", t(1), "PA", "PA004", 1, 350, "1001", "310207B", "N",
                    "D101", "100121", "DR. RAMON SANTIAGO", QVariant(), QVariant(), QVariant(), QVariant()},
               });
    // The counter is set to 3005, the next number after the highest refnum inserted above, PA3004.
    c.execute(QStringLiteral("UPDATE BILLING..tbAssessmentNum SET AssessmentNum = 3005"));
    // The cashier issued each paid receipt's medicines and supplies when it was paid.
    for (const char* receipt : {"OR-778812", "OR-778830", "OR-778845"})
        cashierPaid(c, QString::fromLatin1(receipt));
    // The cash-basis request OR-778812 took the receipt's paid line.
    hospitaldb::detail::namePaidLines(c, QStringLiteral("OR-778812"));

    // The dialysis patient's fund: two allotments, some used outside the bill, and the visit's bill lines.
    insertRows(
        c, QStringLiteral("BILLING..tbParsCDFTransaction"),
        {QStringLiteral("hospnum"), QStringLiteral("Amount"), QStringLiteral("TransDate"), QStringLiteral("Remarks")},
        {{"100119", 5000, t(24 * 40), "PCSO ALLOTMENT"}, {"100119", 2500, t(24 * 10), "LGU ALLOTMENT"}});
    // One use of the fund, 1200, recorded nine days back, against the earlier visit 309001B.
    insertRows(
        c, QStringLiteral("BILLING..tbParsCDFUtilization"),
        {QStringLiteral("hospnum"), QStringLiteral("IdNum"), QStringLiteral("Amount"), QStringLiteral("TransDate")},
        {{"100119", "309001B", 1200, t(24 * 9)}});
    // Two debit lines are billed for the visit under HD-5521. A credit of -1000 is billed under
    // CP-0091 with revenue "CP" and item "CDF", in the same column order.
    insertRows(c, QStringLiteral("BILLING..tbBillTransaction"),
               {QStringLiteral("PatientType"), QStringLiteral("IdNum"), QStringLiteral("TransDate"),
                QStringLiteral("RefNum"), QStringLiteral("ItemID"), QStringLiteral("Amount"),
                QStringLiteral("RevenueID"), QStringLiteral("UserID"), QStringLiteral("Quantity"),
                QStringLiteral("BillKind"), QStringLiteral("DrCr"), QStringLiteral("LGRP"), QStringLiteral("HospNum"),
                QStringLiteral("PostDate")},
               {{"O", "310205B", t(2), "HD-5521", "HD001", 2600, "HS", "2001", 1, "D", "D", "C", "100119", t(2)},
                {"O", "310205B", t(2), "HD-5521", "10007", 1350, "PH", "2001", 1, "D", "D", "C", "100119", t(2)},
                {"O", "310205B", t(1), "CP-0091", "CDF", -1000, "CP", "2001", 1, "P", "C", "D", "100119", t(1)}});
}

} // namespace

// The parts run in this order: charges, then nurse requests, then the cashier. The cashier's rows
// for receipt OR-778812 belong to the cash-basis request that loadCharges has already posted.
void loadActivity(db::Connection& c, const DemoTime& at) {
    loadCharges(c, at);
    loadNurseRequests(c, at);
    loadCashier(c, at);
}

} // namespace hospitaldb::demo
