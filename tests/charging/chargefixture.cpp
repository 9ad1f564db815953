/*
 * Builds the database rows and save inputs that the charge-save tests share, then reads back what
 * a save wrote. insert() runs one parameterised INSERT per row. addMasters() uses it to seed
 * revenues, exams, doctors, stock, patients and counters in one transaction. line(), twentyLines()
 * and request() put together a ChargeSaveInput for either window. written() turns every table
 * listed in kWritten into text rows so a test can compare them. payUnder() adds the paid lines a
 * cash-basis request is opened on.
 */
#include "chargefixture.h"

#include "hospitaldb/demodata.h"

namespace chargetest {

namespace {

// Issues one statement per row, with as many "?" marks as the row has values, so a row of 3 values
// gives "VALUES (?,?,?)". `columns` must name the same number of columns as each row holds. An
// empty `rows` list executes nothing.
void insert(db::Connection& c, const QString& table, const QString& columns, const QList<QVariantList>& rows) {
    for (const QVariantList& row : rows) {
        QStringList marks;
        for (int i = 0; i < row.size(); ++i)
            marks << QStringLiteral("?");
        c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, marks.join(u',')), row);
    }
}

// One table a save writes: its qualified name, the columns read back in that order, and the ORDER
// BY text that makes the row order stable between runs.
struct Written {
    const char* table;
    const char* columns;
    const char* order;
};

// written() reads every table listed here. The result is keyed by the table text, so a test looks
// tables up by these exact strings. tbinvent is ordered by ItemID, then LocationID.
const Written kWritten[] = {
    {"CLINICAL_AREA..tbPulmoMaster",
     "RequestNum, HospNum, IDNum, ItemID, Amount, DoctorID, PatientType, RefNum, UserID, NurseRequestNum, Formtype, "
     "Quantity, RequestFlag, RevenueID, Stat, Remarks, Discount, DoctorName, transdate, RequestStatus",
     "RequestNum"},
    {"CLINICAL_AREA..tbPulmoLogBook", "Requestnum, HospNum, IDNum, ItemID, RefNum, PatientType, transdate",
     "Requestnum"},
    {"BILLING..tbBillTransaction",
     "PatientType, IdNum, TransDate, RefNum, ItemID, Amount, RevenueID, UserID, Quantity, LineDepartment, BillKind, "
     "RoomID, Markup, DoctorID, DoctorName",
     "BillID"},
    {"INVENTORY..tbStockCard",
     "HospNum, IdNum, ItemID, TransDate, RefNum, Quantity, Returned, Amount, UserID, Dosage, Remarks, LocationID, "
     "StationID, RoomID, Discount, InventoryCode, RevenueID, Reference, Price, Vat, Batch, TransType",
     "StockCardID"},
    {"INVENTORY..tbinvent", "ItemID, LocationID, OnHand", "ItemID, LocationID"},
    {"STATION..tbNurseLogBook",
     "HospNum, IdNum, ItemID, Description, Amount, RequestBy, EnteredBy, processby, processdate, referencenum, "
     "DepartmentID, RevenueID, PatientType, RequestNum, Quantity, Remarks, RecordStatus",
     "LogBookID"},
    {"STATION..tbNurseCommunicationFile", "IdNum, ItemID, RequestNum, referencenum, RecordStatus", "CommID"},
    {"CLINICAL_AREA..tbPulmoUserLogs", "DeptID, EmployeeID, Remarks", "LogID"},
    {"BUILD_FILE..tbLogUserUpdate", "UserID, DepartmentID, Action", "LogID"},
    {"CLINICAL_AREA..tbPulmoCounter", "ChargeSlip, RequestNum, PHChargeSlip", "CounterID"},
    {"CLINICAL_AREA..tbChargeSlipSetUp", "DepartmentCode, IPDSlip, OPDSlip", "DepartmentCode"},
};

} // namespace

// Makes the right codes "1" to "20" as text, 20 entries in all, and gives them to user 1001 in
// department PA.
void addSavingUser(db::Connection& c) {
    QStringList every;
    for (int right = 1; right <= 20; ++right)
        every << QString::number(right);
    hospitaldb::addUser(c, QStringLiteral("1001"), QStringLiteral("DELA CRUZ"), QStringLiteral("MARIA"),
                        QStringLiteral("SANTOS"), QStringLiteral("pulmo"), {QStringLiteral("PA")}, every);
}

// Every master row goes into one transaction that is committed only after the last insert.
void addMasters(db::Connection& c) {
    db::Transaction tx(c);
    insert(c, QStringLiteral("BUILD_FILE..tbCoRevenueCode"),
           QStringLiteral("RevenueID, Revenue, paactive, StockCardRevenueID, WithItems, SearchInventory, LocationID, "
                          "InvCode"),
           {{"PA", "PULMONARY / RESPIRATORY CARE", "Y", QVariant(), "Y", 0, QVariant(), QVariant()},
            {"MD", "DOCTOR'S / READER'S FEE", "Y", QVariant(), "Y", 0, QVariant(), QVariant()},
            {"OX", "OXYGEN", "Y", QVariant(), "Y", 0, "35", "OXY"},
            {"EQ", "EQUIPMENT RENTAL", "Y", QVariant(), "N", 0, "35", "EQP"},
            {"RU", "RADIOLOGY - ULTRASOUND", "Y", QVariant(), "Y", 0, QVariant(), QVariant()},
            {"RN", "RADIOLOGY - X-RAY", "Y", QVariant(), "Y", 0, QVariant(), QVariant()},
            {"PH", "PULMO MEDICINES", "Y", "PH", "Y", 1, "20", "PHARMA"},
            {"CS", "PULMO SUPPLIES", "Y", "CS", "Y", 1, "21", "CSR"}});
    // PA002 has a null form type; PA001 and PA003 carry "A" and "B".
    insert(c, QStringLiteral("BUILD_FILE..tbCoKLVExam"), QStringLiteral("KLVExamID, KlvExam, RevenueID, Formtype"),
           {{"PA001", "ARTERIAL BLOOD GAS", "PA", "A"},
            {"PA002", "NEBULIZATION", "PA", QVariant()},
            {"PA003", "SPIROMETRY", "PA", "B"}});
    // The masters the save finds each line's code in: doctors, other revenues, medicines and supplies.
    insert(c, QStringLiteral("BUILD_FILE..tbCoDoctor"), QStringLiteral("DoctorID, LastName, FirstName"),
           {{"D201", "CRUZ", "ANA"}, {"D202", "LIM", "BEN"}, {"D203", "TAN", "CARLO"}, {"D105", "AQUINO", "LUIS"}});
    // The OX and EQ codes that the lines of twentyLines() charge.
    insert(c, QStringLiteral("BUILD_FILE..tbCoOtherRevenue"), QStringLiteral("OtherRevenueID, OtherRevenue, RevenueID"),
           {{"OX01", "OXYGEN PER HOUR", "OX"},
            {"OX02", "OXYGEN TANK", "OX"},
            {"OX03", "OXYGEN MASK", "OX"},
            {"EQ01", "NEBULIZER RENTAL", "EQ"},
            {"EQ02", "VENTILATOR RENTAL", "EQ"}});
    // PH items are 1000x and CS items are 2000x. Their locations in tbinvent (20 and 21) match the
    // LocationID of the PH and CS revenue rows.
    insert(c, QStringLiteral("INVENTORY..tbInvMaster"), QStringLiteral("ItemID, ItemName, RevenueID"),
           {{"10001", "SALBUTAMOL NEBULE", "PH"},
            {"10002", "BUDESONIDE NEBULE", "PH"},
            {"20001", "NEBULIZER KIT", "CS"},
            {"20002", "OXYGEN CANNULA", "CS"}});
    // Stock on hand per item and location. OX01 is stocked at location 35, the LocationID of the
    // OX revenue.
    insert(c, QStringLiteral("INVENTORY..tbinvent"), QStringLiteral("ItemID, LocationID, OnHand"),
           {{"10001", "20", 100}, {"10002", "20", 100}, {"20001", "21", 50}, {"20002", "21", 50}, {"OX01", "35", 10}});
    insert(c, QStringLiteral("PATIENT_DATA..tbMaster"), QStringLiteral("HospNum, LastName, FirstName"),
           {{"100101", "SANTOS", "MARIA"}, {"100202", "REYES", "ANA"}});
    // The in-patient's admission; request() uses the same number, hospital number and room 305.
    insert(c, QStringLiteral("PATIENT_DATA..tbPatient"), QStringLiteral("IdNum, HospNum, AdmDate, RoomID, DoctorID"),
           {{kAdmission, "100101", "2026-03-14 08:00:00", "305", "D103"}});
    insert(c, QStringLiteral("PATIENT_DATA..tbOutPatient"), QStringLiteral("IdNum, HospNum, AdmDate, DoctorID1"),
           {{kVisit, "100202", "2026-03-16 08:00:00", "D104"}});
    // The counters start at charge slip 1234 and request 56.
    insert(c, QStringLiteral("CLINICAL_AREA..tbPulmoCounter"),
           QStringLiteral("CounterID, ChargeSlip, RequestNum, PHChargeSlip"), {{1, 1234, 56, 1}});
    // Department PA's slip numbers: 1001 for in-patients and 501 for out-patients.
    insert(c, QStringLiteral("CLINICAL_AREA..tbChargeSlipSetUp"), QStringLiteral("DepartmentCode, IPDSlip, OPDSlip"),
           {{"PA", 1001, 501}});
    tx.commit();
}

// Price, Amount and BasePrice all take the same amount text unchanged. This means a comma in an
// amount such as "1,250.00" reaches the save as typed.
charging::ChargeLine line(const QString& dept, const QString& code, const QString& quantity, const QString& amount,
                          const QString& type) {
    charging::ChargeLine l;
    l.RateLock = QStringLiteral("Y");
    l.Dept = dept;
    l.Code = code;
    l.Description = QStringLiteral("ITEM ") + code;
    l.Type = type;
    l.Price = amount;
    l.Quantity = quantity;
    l.Amount = amount;
    l.BasePrice = amount;
    return l;
}

// Returns 20 lines. They include a lower-case department ("pa") and type ("stat"), repeated codes
// such as PA001 and 10001, and amounts with thousands commas. Only the 12th and 16th lines depend
// on the window.
QList<charging::ChargeLine> twentyLines(charging::ChargeWindow window) {
    // The out-patient window charges the radiology departments the in-patient window has no rule for.
    const bool in = window == charging::ChargeWindow::InPatient;
    return {line("PA", "PA001", "1", "1450.00"),
            line("MD", "D201", "1", "500.00"),
            line("OX", "OX01", "2", "120.00"),
            line("PH", "10001", "3", "96.00"),
            line("CS", "20001", "5", "75.50"),
            line("PA", "PA002", "2", "1,250.00", QStringLiteral("STAT")),
            line("pa", "PA003", "1", "800.00", QStringLiteral("stat")),
            line("PH", "10002", "1", "12.25"),
            line("MD", "D202", "1", "750.00"),
            line("CS", "20002", "10", "40.00"),
            line("EQ", "EQ01", "1", "300.00"),
            line(in ? QStringLiteral("OX") : QStringLiteral("RU"), in ? QStringLiteral("OX02") : QStringLiteral("RU01"),
                 "1", "60.00"),
            line("PA", "PA001", "1", "1450.00", QStringLiteral("STAT")),
            line("PH", "10001", "1", "32.00"),
            line("MD", "D203", "1", "1,000.00"),
            line(in ? QStringLiteral("EQ") : QStringLiteral("RN"), in ? QStringLiteral("EQ02") : QStringLiteral("RN01"),
                 "2", "150.00"),
            line("CS", "20001", "1", "15.10"),
            line("PA", "PA002", "3", "900.00"),
            line("PH", "10002", "4", "49.00"),
            line("OX", "OX03", "1", "30.00")};
}

// The in-patient window uses 100101, the admission, room 305 and SANTOS. The out-patient window
// uses 100202, the visit, "OPD" and REYES. Both use doctor D105 and user 1001.
charging::ChargeSaveInput request(charging::ChargeWindow window, const QList<charging::ChargeLine>& lines) {
    const bool in = window == charging::ChargeWindow::InPatient;
    charging::ChargeSaveInput r;
    r.window = window;
    r.header.txtHospNum = in ? QStringLiteral("100101") : QStringLiteral("100202");
    r.header.txtIdNum = QString::fromLatin1(in ? kAdmission : kVisit);
    r.header.txtRoom = in ? QStringLiteral("305") : QStringLiteral("OPD");
    r.header.txtDoctorID = QStringLiteral("D105");
    r.header.txtDoctor = QStringLiteral("DR. LUIS AQUINO");
    r.header.txtLname = in ? QStringLiteral("SANTOS") : QStringLiteral("REYES");
    r.header.txtFname = in ? QStringLiteral("MARIA") : QStringLiteral("ANA");
    // The patient number is the same as the header's IdNum.
    r.PatientNumber = r.header.txtIdNum;
    // Six empty nurse request numbers.
    r.NurseRequestNumbers = QStringList(6, QString());
    r.ChargeSlipNumber = QStringLiteral("C1000PA");
    // A 10 percent markup.
    r.MarkupPercent = 10;
    r.lines = lines;
    r.User = QStringLiteral("1001");
    r.EmployeeCode = QStringLiteral("1001");
    r.StockCardRevenueCS = QStringLiteral("CS");
    r.StockCardRevenuePH = QStringLiteral("PH");
    return r;
}

// The connection has a deleter that does nothing, so the drug never frees the connection the test
// owns. The connection must outlive the returned drug.
std::shared_ptr<Zembrak::clsDrug> drugOn(db::Connection& c) {
    auto drug = std::make_shared<Zembrak::clsDrug>();
    drug->connection = std::shared_ptr<db::Connection>(&c, [](db::Connection*) {});
    return drug;
}

// Turns a null into "NULL", so a null and an empty string compare as different.
QString textOf(const QVariant& v) {
    return v.isNull() ? QStringLiteral("NULL") : v.toString();
}

// For each entry, runs "SELECT <columns> FROM <table> ORDER BY <order>" and stores the rows under
// the table's name.
Tables written(db::Connection& c) {
    Tables out;
    for (const Written& w : kWritten) {
        const db::Recordset rs =
            c.open(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                       .arg(QLatin1String(w.columns), QLatin1String(w.table), QLatin1String(w.order)));
        QList<QStringList> rows;
        for (const QVariantList& r : rs.rows()) {
            QStringList texts;
            for (const QVariant& v : r)
                texts << textOf(v);
            rows << texts;
        }
        out.insert(QString::fromLatin1(w.table), rows);
    }
    return out;
}

// The receipt a cash-basis request is opened on: one paid line for each line of `in` with a code.
void payUnder(db::Connection& c, const charging::ChargeSaveInput& in, const QString& receipt) {
    // Inserts one tbCashAssessment row per line. The refnum, patient name and date are fixed, and
    // every row carries the same receipt number.
    for (const charging::ChargeLine& l : in.lines) {
        // Skips lines whose code is blank or only spaces.
        if (l.Code.trimmed().isEmpty())
            continue;
        c.execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, RevenueID, ItemID, "
                                 "Quantity, Amount, IdNum, HospNum, Ornumber, TransDate) VALUES ('PA5521', "
                                 "'SANTOS, MARIA', ?, ?, ?, ?, ?, ?, ?, '2026-03-16 08:00:00')"),
                  {l.Dept, l.Code, l.Quantity.toDouble(), QString(l.Amount).remove(u',').toDouble(), in.header.txtIdNum,
                   in.header.txtHospNum, receipt});
    }
}

} // namespace chargetest
