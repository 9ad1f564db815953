// The procedures and server functions of start-up, patients, charging and results that answer rows: each called with
// the values the program's windows send it, on the demo data set, answers the rows and columns they read.

#include "fixture.h"

#include "hospitaldb/registration.h"
#include "hospitaldb/sqltext.h"
#include "platform/db/dialect.h"
#include "platform/db/registry.h"

#include <QSet>
#include <QTest>

namespace {

// A cell to check: row, column (a name, or "#n" for position n), expected value.
QVariantList cell(int row, const QString& column, const QVariant& value) {
    // Packs the triple into one QVariantList so it can travel inside the QVariantList "cells"
    // column; answers() unpacks each entry with toList() and reads position 0 as the row, 1 as the
    // column and 2 as the expected value, so the order here must stay as it is.
    return {row, column, value};
}

// Finds the column either by position or by name: "#6" drops the '#' and converts the rest to 6,
// while any other text goes through indexOf, which gives a negative index for a name the answer
// does not have.
QVariant valueAt(const db::Recordset& rs, int row, const QString& column) {
    const int index = column.startsWith(u'#') ? column.mid(1).toInt() : rs.indexOf(column);
    // An unknown name or a position past the last field does not read the recordset. The marker
    // text is returned instead, so the comparison fails and its message shows which column was
    // missing.
    if (index < 0 || index >= rs.fieldCount())
        return QStringLiteral("<no column %1>").arg(column);
    // The row is not checked here. answers() compares the record count first, and a failed
    // QCOMPARE returns from the test, so any row a cell names lies inside the answer by the time
    // this runs.
    return rs.at(row, index);
}

// Three kinds of expectation are told apart by the expected value alone, never by the value
// received. A null QVariant means "must be null", an int or a double means "a number", and
// anything else is compared as text.
bool sameValue(const QVariant& got, const QVariant& expected) {
    // A null expectation accepts only a null answer. Rows such as the unknown room or the
    // out-patient's discharge date use QVariant() to demand SQL NULL, rather than an empty text or
    // a zero.
    if (expected.isNull())
        return got.isNull();
    // Numbers compare as doubles within 0.005. The count 4 therefore matches an answer of 4, 4.0
    // or the text "4", and 2320.0 matches an amount the engine returns with more decimals; a null
    // answer never equals a number.
    if (expected.typeId() == QMetaType::Double || expected.typeId() == QMetaType::Int)
        return !got.isNull() && qAbs(got.toDouble() - expected.toDouble()) < 0.005;
    // Everything else compares as text, so dates, codes and padded numbers such as "00" must match
    // the answer's text exactly. Case and leading zeros count.
    return got.toString() == expected.toString();
}

} // namespace

namespace {

// How much the connection has written: SQLite counts every changed row; on a server, the rows of every
// table of the hospital (a refused call adds none).
qint64 changesSoFar(db::Connection& c) {
    // On SQLite, total_changes() counts every row inserted, updated or deleted through this
    // connection since it opened. An unchanged total after a refused call therefore shows that the
    // call wrote nothing at all.
    if (c.dialect().engine() == db::Engine::Sqlite)
        return c.scalar(QStringLiteral("SELECT total_changes()")).toLongLong();
    // On the server there is no such counter, so the measure is the sum of the row counts of every
    // base table in the hospital's schemas.
    qint64 rows = 0;
    // pg_catalog, information_schema and public are left out, so only the schemas that hold the
    // hospital databases are summed. This query and the counts below only read, so measuring adds
    // nothing to the total it measures.
    const db::Recordset tables = c.open(QStringLiteral(
        "SELECT table_schema, table_name FROM information_schema.tables WHERE table_type = 'BASE TABLE' AND "
        "table_schema NOT IN ('pg_catalog', 'information_schema', 'public')"));
    // Each table gets its own COUNT(*), with the schema and table names spliced into the text from
    // the catalogue's answer. A row count moves only when rows are inserted or deleted, so on the
    // server the before-and-after comparison rests on those two.
    for (const QVariantList& t : tables.rows())
        rows +=
            c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1.%2").arg(t[0].toString(), t[1].toString())).toLongLong();
    return rows;
}

} // namespace

// One demo database serves every test of the class. Tests that write open a db::Transaction that
// rolls back when it goes out of scope, which keeps the row counts that answers() expects the same
// whatever order the tests run in.
class TestProcedures : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::DemoDatabase> m_db;
    // Pins the clock that the server functions read to the fixture's demo moment for each test.
    // The "today" and "yesterday" rows, the holiday row and the getdate row all depend on it.
    std::unique_ptr<ClockPin> m_pin;

private Q_SLOTS:
    // Built once, in initTestCase rather than init, so the database is not rebuilt before every
    // data row. This is why each writing test below rolls its rows back instead of relying on a
    // fresh database.
    void initTestCase() { m_db = std::make_unique<fixture::DemoDatabase>(); }
    // A fresh pin for each test, so a test that pins another moment of its own cannot leave the
    // clock moved for the next test.
    void init() { m_pin = std::make_unique<ClockPin>(fixture::demoMoment()); }
    // Dropping the pin after each test releases the pinned moment before init() sets a new one.
    void cleanup() { m_pin.reset(); }

    // Each row names a procedure as the program's windows spell it, the values they pass, the
    // expected row count, the leading column headers and the single cells to check. An empty
    // column list or an empty cell list checks nothing of that kind.
    void answers_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<int>("rows");            // -1: at least one
        QTest::addColumn<QStringList>("columns"); // the answer's first columns, in order
        QTest::addColumn<QVariantList>("cells");

        // The seven headers that every patient look-up below answers first, in this order. The
        // look-up windows read these positions, so a procedure that renamed or moved one would
        // fail every row that passes this list.
        const QStringList patientList{QStringLiteral("Hosp. No."),     QStringLiteral("Adm. No."),
                                      QStringLiteral("Patient Name"),  QStringLiteral("Billed Date"),
                                      QStringLiteral("Account Basis"), QStringLiteral("Credit Status"),
                                      QStringLiteral("Room")};
        // The nine headers of the results work list and the cancellation list. "#5" is the
        // transaction (request) number and "#7" and "#8" are the hospital and admission numbers
        // that the cells below check.
        const QStringList workList{
            QStringLiteral("Last Name"),   QStringLiteral("First Name"),  QStringLiteral("Middle Name"),
            QStringLiteral("Examination"), QStringLiteral("Trans. Date"), QStringLiteral("Trans. No."),
            QStringLiteral("Charge Slip"), QStringLiteral("Hosp. No."),   QStringLiteral("Adm. No.")};

        // Start-up: notifiers.
        QTest::newRow("CheckPending") << "Clinical_area..sp_PulmoCheckPending" << QVariantList{} << 1
                                      << QStringList{QStringLiteral("TotalPending")}
                                      << QVariantList{cell(0, "TotalPending", 4)};
        // The trailing space in the procedure's name is kept on purpose: the call must still find
        // the procedure and answer the count.
        QTest::newRow("DischargeNoticeCount")
            << "Clinical_Area..sp_Pulmo_LoadDischargeNoticeCount " << QVariantList{} << 1
            << QStringList{QStringLiteral("recCount")} << QVariantList{cell(0, "recCount", 2)};
        // Checked by position, because only the first two headers are fixed here. Rows 0 and 1
        // differ in "#8" ("I" and "O"), so the answer holds both in-patient and out-patient
        // entries in that order.
        QTest::newRow("Communication") << "Clinical_Area..sp_pulmoCommunication" << QVariantList{} << 4
                                       << QStringList{QStringLiteral("IdNum"), QStringLiteral("Patient Name")}
                                       << QVariantList{cell(0, "#0", "250102"),
                                                       cell(0, "#1", "REYES, MARIA LOURDES GARCIA"),
                                                       cell(0, "#6", "NEBULIZE Q6H WITH VENTOLIN"),
                                                       cell(0, "#7", "N. SALVADOR, RN"),
                                                       cell(0, "#8", "I"),
                                                       cell(0, "#10", "NR-24017"),
                                                       cell(0, "#11", "NR-24017"),
                                                       cell(1, "#8", "O"),
                                                       cell(2, "#0", "250113"),
                                                       cell(2, "#13", "Y"),
                                                       cell(3, "#9", "00")};
        // The same procedure again, with a capital P in its name. Four rows again show that the
        // name is looked up without regard to case.
        QTest::newRow("CommunicationAlsoWritten")
            << "Clinical_Area..sp_PulmoCommunication" << QVariantList{} << 4 << QStringList{} << QVariantList{};
        // The package list for section "PA". Its cells pin the positions of the hospital and
        // admission numbers, the item, the charge slip and the package name.
        QTest::newRow("PackageList") << "Clinical_Area..sp_Get_Package_List" << QVariantList{"PA"} << 1 << QStringList{}
                                     << QVariantList{cell(0, "#1", "100106"),
                                                     cell(0, "#2", "250106"),
                                                     cell(0, "#3", "MENDOZA, CARMELITA RAMOS"),
                                                     cell(0, "#4", "PULSE OXIMETRY MONITORING (PER DAY)"),
                                                     cell(0, "#10", "C1240PA"),
                                                     cell(0, "#12", "88090"),
                                                     cell(0, "#13", "VENTILATOR CARE PACKAGE")};
        // On the pinned demo moment no holiday matches, so no row comes back. The answer still has
        // to carry both headers, because the column check compares headers even when the answer is
        // empty.
        QTest::newRow("Holiday not today")
            << "Build_file..Build_GetHolidayToday" << QVariantList{} << 0
            << QStringList{QStringLiteral("HolidayName"), QStringLiteral("HolidayGreeting")} << QVariantList{};

        // Patient look-up: patient look-ups.
        QTest::newRow("All in-patients") << "Clinical_Area..sp_pulmoGet_patient" << QVariantList{"I"} << 14
                                         << patientList << QVariantList{};
        // First argument "I" chooses in-patients; the family name is matched whole or by its
        // start. Column "#5" shows the credit status as the words the window displays rather than
        // a code.
        QTest::newRow("In-patients by last name")
            << "Clinical_Area..sp_pulmoget_patientbylastname" << QVariantList{"I", "DELA CRUZ"} << 1 << patientList
            << QVariantList{
                   cell(0, "#0", "100101"),     cell(0, "#1", "250101"), cell(0, "#2", "DELA CRUZ, JUAN SANTOS"),
                   cell(0, "#4", "Cash Basis"), cell(0, "#5", "Okey"),   cell(0, "#6", "201")};
        // The given part is passed with its leading space, as the window sends it after the comma.
        // The space must not stop the match.
        QTest::newRow("In-patients by last and first name")
            << "Clinical_Area..sp_pulmoget_patientbyfirstname" << QVariantList{"I", "VILLANUEVA", " GLO"} << 1
            << patientList << QVariantList{cell(0, "#1", "250110"), cell(0, "#5", "Not Okey")};
        // With a given name the family name is whole: a family name cut short finds no one; the given part
        // may run on into the middle name.
        QTest::newRow("In-patients: a family name cut short with a given name")
            << "Clinical_Area..sp_pulmoget_patientbyfirstname" << QVariantList{"I", "VILLA", " GLO"} << 0
            << QStringList{} << QVariantList{};
        // The given part may run on past the given name into the middle name: " GLORIA SAN" still
        // finds the one admission.
        QTest::newRow("In-patients by first and middle name")
            << "Clinical_Area..sp_pulmoget_patientbyfirstname" << QVariantList{"I", "VILLANUEVA", " GLORIA SAN"} << 1
            << patientList << QVariantList{cell(0, "#1", "250110")};
        // Looked up by admission number; column "#0" then gives that admission's hospital number.
        QTest::newRow("In-patient by admission number")
            << "Clinical_Area..sp_pulmoget_patientbyidnum" << QVariantList{"I", "250111"} << 1 << patientList
            << QVariantList{cell(0, "#0", "100112")};
        // Looked up by hospital number; "#4" answers the account basis as words rather than a
        // code.
        QTest::newRow("In-patient by hospital number")
            << "Clinical_Area..sp_PulmoGet_Patientbyhospnum" << QVariantList{"I", "100107"} << 1 << patientList
            << QVariantList{cell(0, "#1", "250104"), cell(0, "#4", "Charge Basis")};
        // A bill that has been closed shows its billing date in "#3", as text in the
        // year-month-day form with seconds.
        QTest::newRow("Closed bill shows its date")
            << "Clinical_Area..sp_pulmoget_patientbyidnum" << QVariantList{"I", "250111"} << 1 << QStringList{}
            << QVariantList{cell(0, "#3", "2026-03-15 10:00:00")};
        // An admission that has been discharged is not listed, even when it is searched for by its
        // exact number.
        QTest::newRow("Discharged admission is not listed")
            << "Clinical_Area..sp_pulmoget_patientbyidnum" << QVariantList{"I", "240877"} << 0 << QStringList{}
            << QVariantList{};
        // "W" chooses the walk-in register instead of admissions. The four walk-ins come back with
        // W1004 first, so the list is not in hospital-number order.
        QTest::newRow("All walk-ins") << "Clinical_Area..sp_PulmoGet_Patient" << QVariantList{"W"} << 4 << patientList
                                      << QVariantList{cell(0, "#0", "W1004")};
        // Lower-case "de" finds the walk-in, so the family-name prefix is matched without regard
        // to case.
        QTest::newRow("Walk-ins by last name")
            << "Clinical_Area..sp_PulmoGet_Patientbylastname" << QVariantList{"W", "de"} << 1 << patientList
            << QVariantList{cell(0, "#0", "W1004")};
        // This spelling of the procedure's name has no "sp_" prefix. It is a separate name that
        // the windows call, and it must answer the same headers.
        QTest::newRow("Walk-ins by last and first name")
            << "Clinical_Area..get_Pulmopatientbyfirstname" << QVariantList{"W", "CORPUZ", " MARK"} << 1 << patientList
            << QVariantList{cell(0, "#0", "W1003")};
        QTest::newRow("Walk-in by hospital number")
            << "Clinical_Area..sp_PulmoGet_Patientbyhospnum" << QVariantList{"W", "W1002"} << 1 << patientList
            << QVariantList{cell(0, "#2", "BUENAVENTURA, SUSAN LORENZO")};
        // "O" lists the out-patients for the supply list: seven on the demo data.
        QTest::newRow("Out-patients for the supply list")
            << "Clinical_Area..sp_pulmoget_patient" << QVariantList{"O"} << 7 << patientList << QVariantList{};
        // Reads a walk-in cash patient by number for the process window; HospNum echoes the number
        // that was asked for.
        QTest::newRow("Walk-in cash patient for Process")
            << "Clinical_Area..sp_searchcashpatient" << QVariantList{"W1003"} << 1
            << QStringList{QStringLiteral("HospNum")} << QVariantList{cell(0, "HospNum", "W1003")};
        // Read against the next two rows: a second value of "1" searches by visit number and "0"
        // by name, while a first value of "1" lists every visit. The Age column comes back as the
        // text "55".
        QTest::newRow("Registered out-patient by visit")
            << "Clinical_Area..spGlobal_RegisteredOPD" << QVariantList{"0", "1", "310202B"} << 1
            << QStringList{QStringLiteral("IDNum"),       QStringLiteral("HospNum"),     QStringLiteral("LastName"),
                           QStringLiteral("FirstName"),   QStringLiteral("MiddleName"),  QStringLiteral("AccountNum"),
                           QStringLiteral("Company"),     QStringLiteral("AdmDate"),     QStringLiteral("DcrDate"),
                           QStringLiteral("BillingDate"), QStringLiteral("CivilStatus"), QStringLiteral("Sex"),
                           QStringLiteral("BirthDate"),   QStringLiteral("Age"),         QStringLiteral("HouseStreet"),
                           QStringLiteral("Barangay"),    QStringLiteral("Town"),        QStringLiteral("Province")}
            << QVariantList{cell(0, "IDNum", "310202B"), cell(0, "HospNum", "100116"), cell(0, "Age", "55")};
        // Two visits for a family name given without a comma, in this order. BillingDate comes
        // back as text with seconds.
        QTest::newRow("Registered out-patients by name")
            << "Clinical_Area..spGlobal_RegisteredOPD" << QVariantList{"0", "0", "DELA CRUZ"} << 2 << QStringList{}
            << QVariantList{cell(0, "IDNum", "310204B"), cell(0, "BillingDate", "2026-03-16 09:00:00"),
                            cell(1, "IDNum", "310207B")};
        // The name in "FAMILY, GIVEN" form, with every visit asked for: two visits.
        QTest::newRow("Registered out-patients, every visit")
            << "Clinical_Area..spGlobal_RegisteredOPD" << QVariantList{"1", "0", "PASCUAL, TERESA"} << 2
            << QStringList{} << QVariantList{};
        // A second value of "1" with a name matches the exact last name, and IDNum shows the
        // patient's visit.
        QTest::newRow("Regular patient by exact last name")
            << "Clinical_Area..spGlobal_RegularPatients" << QVariantList{"", "1", "SORIANO"} << 1
            << QStringList{QStringLiteral("HospNum"),     QStringLiteral("IDNum"),      QStringLiteral("LastName"),
                           QStringLiteral("FirstName"),   QStringLiteral("MiddleName"), QStringLiteral("CivilStatus"),
                           QStringLiteral("Sex"),         QStringLiteral("BirthDate"),  QStringLiteral("Age"),
                           QStringLiteral("HouseStreet"), QStringLiteral("Barangay"),   QStringLiteral("Town"),
                           QStringLiteral("Province")}
            << QVariantList{cell(0, "HospNum", "100116"), cell(0, "IDNum", "310202B")};
        // The same procedure re-reads one patient by hospital number; IDNum then shows that
        // patient's admission.
        QTest::newRow("Regular patient re-read by code")
            << "Clinical_Area..spGlobal_RegularPatients" << QVariantList{"0", "1", "100101"} << 1 << QStringList{}
            << QVariantList{cell(0, "IDNum", "250101"), cell(0, "Town", "STA. CRUZ")};
        // A second value of "0" gives the pick list: three patients share the family name.
        QTest::newRow("Regular patients pick list")
            << "Clinical_Area..spGlobal_RegularPatients" << QVariantList{"", "0", "DELA CRUZ"} << 3 << QStringList{}
            << QVariantList{};
        // The walk-in search takes the same three values as the regular-patient search, but with
        // no IDNum column among its headers.
        QTest::newRow("Walk-in search class")
            << "RADIOLOGY..spGlobal_CashPatients" << QVariantList{"", "1", "W1002"} << 1
            << QStringList{QStringLiteral("HospNum"),    QStringLiteral("LastName"),    QStringLiteral("FirstName"),
                           QStringLiteral("MiddleName"), QStringLiteral("CivilStatus"), QStringLiteral("Sex"),
                           QStringLiteral("BirthDate"),  QStringLiteral("Age"),         QStringLiteral("HouseStreet"),
                           QStringLiteral("Barangay"),   QStringLiteral("Town"),        QStringLiteral("Province")}
            << QVariantList{cell(0, "Town", "QUEZON CITY"), cell(0, "Age", "46")};
        // "0" searches the walk-in update list by a name prefix.
        QTest::newRow("Walk-in update list") << "PATIENT_DATA..spGlobal_ListWalkIn" << QVariantList{"0", "DE"} << 1
                                             << QStringList{QStringLiteral("HospNum"), QStringLiteral("LastName"),
                                                            QStringLiteral("FirstName"), QStringLiteral("MiddleName")}
                                             << QVariantList{cell(0, "#0", "W1004")};
        // "1" searches the walk-in update list by the start of the number: "W100" matches all four
        // demo walk-ins.
        QTest::newRow("Walk-in update list by number")
            << "PATIENT_DATA..spGlobal_ListWalkIn" << QVariantList{"1", "W100"} << 4 << QStringList{} << QVariantList{};
        // The walk-in record answers CivilStatusID as a code ("3") and the zip code as text.
        QTest::newRow("Walk-in record") << "PATIENT_DATA..spGlobal_LoadWalkIn" << QVariantList{"W1004"} << 1
                                        << QStringList{QStringLiteral("HospNum"),   QStringLiteral("LastName"),
                                                       QStringLiteral("FirstName"), QStringLiteral("MiddleName"),
                                                       QStringLiteral("BirthDate"), QStringLiteral("Age"),
                                                       QStringLiteral("Sex"),       QStringLiteral("CivilStatusID"),
                                                       QStringLiteral("Address1"),  QStringLiteral("Address2"),
                                                       QStringLiteral("Address3"),  QStringLiteral("ZipCode")}
                                        << QVariantList{cell(0, "CivilStatusID", "3"), cell(0, "ZipCode", "1600")};
        // The nursing station search takes four values: the kind of patient, then a name and two
        // further values. Headers keep their mixed case and the '#' characters.
        QTest::newRow("Nursing station patient search")
            << "STATION..spKidney_GetPatient" << QVariantList{"A", "MENDOZA", "", ""} << 1
            << QStringList{QStringLiteral("Hospital #"), QStringLiteral("Admission #"), QStringLiteral("Patient Name"),
                           QStringLiteral("admission date"), QStringLiteral("Billing Date")}
            << QVariantList{cell(0, "Hospital #", "100106")};
        // For out-patients, the visit number goes in the fourth value while the name values stay
        // empty.
        QTest::newRow("Nursing station out-patient search")
            << "STATION..spKidney_GetPatient" << QVariantList{"O", "", "", "310206B"} << 1 << QStringList{}
            << QVariantList{cell(0, "#0", "100120")};
        // Two visits for a family name, each with its full name in "#0" and its visit number in
        // "#1".
        QTest::newRow("Out-patient display list")
            << "CLINICAL_AREA..sp_Search_SubRegisteredOPD" << QVariantList{"PASCUAL"} << 2
            << QStringList{QStringLiteral("FullName"), QStringLiteral("IDNum"), QStringLiteral("BillingDate"),
                           QStringLiteral("AdmDate")}
            << QVariantList{cell(0, "#1", "310201B"), cell(0, "#0", "PASCUAL, TERESA IGNACIO")};
        // Feeding back the full name that the list displayed finds the same two visits, so the
        // comma form is accepted.
        QTest::newRow("Out-patient display list, the name copied back")
            << "CLINICAL_AREA..sp_Search_SubRegisteredOPD" << QVariantList{"PASCUAL, TERESA IGNACIO"} << 2
            << QStringList{} << QVariantList{};
        // A visit number in place of a name finds just that visit.
        QTest::newRow("Out-patient display list by visit")
            << "CLINICAL_AREA..sp_Search_SubRegisteredOPD" << QVariantList{"310203B"} << 1 << QStringList{}
            << QVariantList{cell(0, "#1", "310203B")};
        // The visit number arrives with spaces around it and must still match. DcrDate is expected
        // to be NULL, not an empty text.
        QTest::newRow("Out-patient full record")
            << "CLINICAL_AREA..sp_Search_FullRegisteredOPD" << QVariantList{" 310203B "} << 1 << QStringList{}
            << QVariantList{cell(0, "IDNum", "310203B"),
                            cell(0, "HospNum", "100117"),
                            cell(0, "fullname", "MARQUEZ, LILIA FERNANDEZ"),
                            cell(0, "AccountNum", "C0102"),
                            cell(0, "Company", "MAXICARE HEALTHCARE CORP."),
                            cell(0, "DcrDate", QVariant())};
        // The cash header answers Age as text, like the other searches in this file.
        QTest::newRow("Cash patient header")
            << "Clinical_Area..sp_pulmosearchcashpatient" << QVariantList{"W1002"} << 1
            << QStringList{QStringLiteral("HospNum"),    QStringLiteral("LastName"), QStringLiteral("FirstName"),
                           QStringLiteral("MiddleName"), QStringLiteral("Age"),      QStringLiteral("Sex"),
                           QStringLiteral("BirthDate")}
            << QVariantList{cell(0, "LastName", "BUENAVENTURA"), cell(0, "Age", "46")};

        // Charging: charging.
        QTest::newRow("Charge-slip counter")
            << "CLINICAL_AREA..sp_pulmogetrefnum" << QVariantList{} << 1 << QStringList{QStringLiteral("ChargeSlip")}
            << QVariantList{cell(0, "ChargeSlip", 1257)};
        // Counters are read from the demo set's current values. The transaction in answers() rolls
        // back anything the call may have advanced, so later tests see the same counter.
        QTest::newRow("Request counter") << "CLINICAL_AREA..sp_pulmogetrequestnum" << QVariantList{} << 1
                                         << QStringList{QStringLiteral("Requestnum")}
                                         << QVariantList{cell(0, "Requestnum", 5014)};
        // The pharmacy counter answers under the column name ChargeSlip, the same name the
        // charge-slip counter uses.
        QTest::newRow("Pharmacy counter")
            << "CLINICAL_AREA..sp_pulmogetphrefnum" << QVariantList{} << 1 << QStringList{QStringLiteral("ChargeSlip")}
            << QVariantList{cell(0, "ChargeSlip", 500)};
        // Looks up the form type of an exam code.
        QTest::newRow("Form type") << "Clinical_area..sp_getPulmoFormtype" << QVariantList{"PA001"} << 1
                                   << QStringList{QStringLiteral("Formtype")} << QVariantList{cell(0, "Formtype", "A")};
        // An unknown code still answers one row, with a NULL form type, rather than no row. A
        // window that reads the first row finds it present but empty.
        QTest::newRow("Form type of an unknown code")
            << "Clinical_area..sp_getPulmoFormtype" << QVariantList{"ZZ9"} << 1 << QStringList{}
            << QVariantList{cell(0, "Formtype", QVariant())};
        // Mode "1" matches the revenue code exactly. SearchInventory is expected as the number 1,
        // so it is compared as a number.
        QTest::newRow("Revenue code exact")
            << "CLINICAL_AREA..spPulmo_SearchRevenue" << QVariantList{"1", "PH"} << 1
            << QStringList{QStringLiteral("RevenueID"),       QStringLiteral("Revenue"),    QStringLiteral("WithItems"),
                           QStringLiteral("SearchInventory"), QStringLiteral("LocationID"), QStringLiteral("InvCode")}
            << QVariantList{cell(0, "LocationID", "20"), cell(0, "InvCode", "PHARMA"), cell(0, "SearchInventory", 1)};
        // A revenue code that exists but is not used by the section answers no row.
        QTest::newRow("Revenue code not used by the section")
            << "CLINICAL_AREA..spPulmo_SearchRevenue" << QVariantList{"1", "HS"} << 0 << QStringList{}
            << QVariantList{};
        // Mode "2" answers only a count, under recCount.
        QTest::newRow("Revenue code partial count")
            << "CLINICAL_AREA..spPulmo_SearchRevenue" << QVariantList{"2", "OXY"} << 1
            << QStringList{QStringLiteral("recCount")} << QVariantList{cell(0, "recCount", 1)};
        // The name has no database prefix, yet the call must still reach the same procedure. Mode
        // "0" is the picker, which answers a description and a code.
        QTest::newRow("Revenue code picker")
            << "spPulmo_SearchRevenue" << QVariantList{"0", "OXY"} << 1
            << QStringList{QStringLiteral("Description"), QStringLiteral("Code")} << QVariantList{cell(0, "#1", "OX")};
        // Search text is text: the pattern characters stand for themselves.
        QTest::newRow("Revenue codes counted for a per cent sign")
            << "CLINICAL_AREA..spPulmo_SearchRevenue" << QVariantList{"2", "%"} << 1
            << QStringList{QStringLiteral("recCount")} << QVariantList{cell(0, "recCount", 0)};
        // Read as a LIKE pattern, "O_" would match the two-letter code OX that the picker row
        // above finds. Zero rows shows that the underscore is matched as itself.
        QTest::newRow("Revenue codes picked for an underscore")
            << "CLINICAL_AREA..spPulmo_SearchRevenue" << QVariantList{"0", "O_"} << 0 << QStringList{}
            << QVariantList{};
        // Read as a LIKE pattern, "%" would match the whole rights catalogue. Zero rows shows it
        // is taken as a literal character.
        QTest::newRow("Rights catalogue searched for a per cent sign")
            << "CLINICAL_AREA..spPulmo_SearchProgramAccess" << QVariantList{"%"} << 0 << QStringList{}
            << QVariantList{};
        // The same check for the single-character pattern sign.
        QTest::newRow("Rights catalogue searched for an underscore")
            << "CLINICAL_AREA..spPulmo_SearchProgramAccess" << QVariantList{"_"} << 0 << QStringList{}
            << QVariantList{};
        // A plain word inside the descriptions finds the two matching items, in ItemID order.
        QTest::newRow("Rights catalogue searched by text")
            << "CLINICAL_AREA..spPulmo_SearchProgramAccess" << QVariantList{"Census"} << 2
            << QStringList{QStringLiteral("ItemID"), QStringLiteral("Description"), QStringLiteral("Status")}
            << QVariantList{cell(0, "ItemID", "11"), cell(1, "ItemID", "12")};
        // Rates and professional fees are compared as numbers within 0.005. WithPF is expected as
        // 1.
        QTest::newRow("Exam entry")
            << "CLINICAL_AREA..spPulmo_LoadExamEntry" << QVariantList{"PA003"} << 1
            << QStringList{QStringLiteral("ExamID"),   QStringLiteral("Exam"),     QStringLiteral("RateA"),
                           QStringLiteral("RateB"),    QStringLiteral("RateC"),    QStringLiteral("RateD"),
                           QStringLiteral("RateE"),    QStringLiteral("Status"),   QStringLiteral("Classification"),
                           QStringLiteral("ProfFeeA"), QStringLiteral("ProfFeeB"), QStringLiteral("ProfFeeC"),
                           QStringLiteral("ProfFeeD"), QStringLiteral("ProfFeeE"), QStringLiteral("WithPF")}
            << QVariantList{cell(0, "RateA", 2200.0), cell(0, "ProfFeeA", 500.0), cell(0, "WithPF", 1)};
        // An unknown exam code answers no row.
        QTest::newRow("Exam entry not found")
            << "CLINICAL_AREA..spPulmo_LoadExamEntry" << QVariantList{"XX1"} << 0 << QStringList{} << QVariantList{};
        // The warning text gives the time of the earlier charge and its slip; the whole sentence
        // must match.
        QTest::newRow("Charged today") << "Clinical_Area..sp_Pulmo_SearchDailyCharges"
                                       << QVariantList{"100106", "PA001"} << 1 << QStringList{QStringLiteral("Remarks")}
                                       << QVariantList{cell(0, "Remarks",
                                                            "PA001 was already charged to this patient today at "
                                                            "08:00 (charge slip C1251PA).")};
        // A charge made only on the day before the pinned day gives no warning, so the check looks
        // only at the current day.
        QTest::newRow("Charged yesterday only")
            << "Clinical_Area..sp_Pulmo_SearchDailyCharges" << QVariantList{"100101", "PA001"} << 0 << QStringList{}
            << QVariantList{};
        // The tax-authority slip number is built from the department, the patient type and a
        // zero-padded counter; in-patient and out-patient keep separate counters.
        QTest::newRow("Tax-authority number, in-patient")
            << "Clinical_Area..spGenerateChargeSlipFormat" << QVariantList{"PA", "I"} << 1
            << QStringList{QStringLiteral("ChargeSlip")} << QVariantList{cell(0, "ChargeSlip", "PAI0001001")};
        QTest::newRow("Tax-authority number, out-patient")
            << "Clinical_Area..spGenerateChargeSlipFormat" << QVariantList{"PA", "O"} << 1 << QStringList{}
            << QVariantList{cell(0, "ChargeSlip", "PAO0000501")};
        // A department with no counter answers no row.
        QTest::newRow("Tax-authority number, unknown department")
            << "Clinical_Area..spGenerateChargeSlipFormat" << QVariantList{"ZZ", "I"} << 0 << QStringList{}
            << QVariantList{};
        // "P" in Class marks a patient account as an HMO account.
        QTest::newRow("HMO patient") << "RADIOLOGY..Radiology_CheckIfHMO" << QVariantList{"250103"} << 1
                                     << QStringList{QStringLiteral("Class")} << QVariantList{cell(0, "Class", "P")};
        // A personal account answers a row with an empty Class rather than no row.
        QTest::newRow("Personal account is no HMO") << "RADIOLOGY..Radiology_CheckIfHMO" << QVariantList{"250101"} << 1
                                                    << QStringList{} << QVariantList{cell(0, "Class", "")};
        // A visit number is accepted in the same position as an admission number.
        QTest::newRow("HMO visit") << "RADIOLOGY..Radiology_CheckIfHMO" << QVariantList{"310203B"} << 1 << QStringList{}
                                   << QVariantList{cell(0, "Class", "P")};
        // isSpecial is answered as the number 1 or 0.
        QTest::newRow("Special admission")
            << "STATION..sp_Nurse_Get_PatientType" << QVariantList{"250109", "I"} << 1
            << QStringList{QStringLiteral("isSpecial")} << QVariantList{cell(0, "isSpecial", 1)};
        QTest::newRow("Ordinary admission") << "STATION..sp_Nurse_Get_PatientType" << QVariantList{"250101", "I"} << 1
                                            << QStringList{} << QVariantList{cell(0, "isSpecial", 0)};
        // Gives the room class of a room.
        QTest::newRow("Room class") << "STATION..sp_Nurse_Get_RoomClassification" << QVariantList{"401"} << 1
                                    << QStringList{QStringLiteral("RoomClassID")}
                                    << QVariantList{cell(0, "RoomClassID", "D")};
        // An unknown room answers one row with a NULL class.
        QTest::newRow("Room class of an unknown room")
            << "STATION..sp_Nurse_Get_RoomClassification" << QVariantList{"999"} << 1 << QStringList{}
            << QVariantList{cell(0, "RoomClassID", QVariant())};
        // This and the following checks are existence tests: only the number of rows matters, with
        // no headers and no cells compared.
        QTest::newRow("PHIC member") << "Station..CheckIfValidPHICPatient" << QVariantList{"250103"} << 1
                                     << QStringList{} << QVariantList{};
        QTest::newRow("Not a PHIC member")
            << "Station..CheckIfValidPHICPatient" << QVariantList{"250102"} << 0 << QStringList{} << QVariantList{};
        QTest::newRow("On the formulary")
            << "Station..CheckIfPNF" << QVariantList{"10001"} << 1 << QStringList{} << QVariantList{};
        QTest::newRow("Off the formulary")
            << "Station..CheckIfPNF" << QVariantList{"10007"} << 0 << QStringList{} << QVariantList{};
        QTest::newRow("Dialysis-classified")
            << "Hemodialysis..CheckClassificationType" << QVariantList{"10007"} << 1 << QStringList{} << QVariantList{};
        QTest::newRow("Not dialysis-classified")
            << "Hemodialysis..CheckClassificationType" << QVariantList{"10001"} << 0 << QStringList{} << QVariantList{};
        // The company price of an item at a location, compared as a number.
        QTest::newRow("Company price") << "Inventory..sp_Get_CompanyPrice" << QVariantList{"10001", "20"} << 1
                                       << QStringList{QStringLiteral("CompanyPrice")}
                                       << QVariantList{cell(0, "CompanyPrice", 36.0)};
        // Returns the amount posted and the date of the charge for an item of an admission.
        QTest::newRow("Charges posted") << "Reports..sp_Check_CurrentCharges" << QVariantList{"250106", "PA", "PA001"}
                                        << 1 << QStringList{QStringLiteral("Amount"), QStringLiteral("DateCharge")}
                                        << QVariantList{cell(0, "Amount", 2320.0),
                                                        cell(0, "DateCharge", "2026-03-16 08:00:00")};
        // An item with nothing posted answers no row.
        QTest::newRow("No charge posted") << "Reports..sp_Check_CurrentCharges" << QVariantList{"250101", "PA", "PA009"}
                                          << 0 << QStringList{} << QVariantList{};
        // The date of the earlier request is answered as text with seconds.
        QTest::newRow("Already requested") << "STATION..Nurse_CheckExamStatus" << QVariantList{"250102", "10001", "PH"}
                                           << 1 << QStringList{QStringLiteral("RequestDate")}
                                           << QVariantList{cell(0, "RequestDate", "2026-03-16 09:10:00")};
        // Posting is checked against the pinned day: the posted admission answers its process
        // date, and an admission without a posting that day answers none.
        QTest::newRow("Posted today") << "STATION..Nurse_CheckExam_Posted" << QVariantList{"250106", "PA001", "PA"} << 1
                                      << QStringList{QStringLiteral("processdate")}
                                      << QVariantList{cell(0, "processdate", "2026-03-16 08:00:00")};
        QTest::newRow("Not posted today") << "STATION..Nurse_CheckExam_Posted" << QVariantList{"250101", "PA001", "PA"}
                                          << 0 << QStringList{} << QVariantList{};
        // The three lines of a nurse's request. They mix revenue codes (row 1 is "PH"), and the
        // first line carries its request number as text.
        QTest::newRow("Nurse request items")
            << "Clinical_Area..sp_pulmocommsearchexam" << QVariantList{"250102", "NR-24017"} << 3
            << QStringList{QStringLiteral("DoctorID"), QStringLiteral("DoctorName"), QStringLiteral("RevenueID"),
                           QStringLiteral("ItemID"),   QStringLiteral("Exam"),       QStringLiteral("Type"),
                           QStringLiteral("Quantity"), QStringLiteral("Amount"),     QStringLiteral("Requestnum")}
            << QVariantList{cell(0, "ItemID", "PA005"), cell(0, "Requestnum", "88101"), cell(1, "RevenueID", "PH"),
                            cell(2, "Exam", "NEBULIZER KIT (ADULT)")};
        // The paid items of a receipt, in order; the second item's amount is compared as a number.
        QTest::newRow("Paid items of a receipt")
            << "Clinical_Area..sp_pulmogetcashexam" << QVariantList{"OR-778845"} << 2
            << QStringList{QStringLiteral("ItemID"), QStringLiteral("Exam"), QStringLiteral("Quantity"),
                           QStringLiteral("Amount")}
            << QVariantList{cell(0, "Exam", "NEBULIZATION (PER SESSION)"), cell(1, "Amount", 64.0)};
        // Positions 0, 1 and 3 give the receipt, the admission and the amount.
        QTest::newRow("In-patients paid in cash")
            << "Clinical_Area..get_cashinpatient" << QVariantList{} << 1 << QStringList{}
            << QVariantList{cell(0, "#0", "OR-778830"), cell(0, "#1", "250110"), cell(0, "#3", 1740.0)};
        // Another procedure for in-patients paid in cash; only its row count is checked.
        QTest::newRow("In-patient cash list")
            << "Clinical_Area..sp_pulmoget_cashinpatient" << QVariantList{} << 1 << QStringList{} << QVariantList{};
        // The cash links come back in receipt order, with the amount in "#4".
        QTest::newRow("Cash links") << "Clinical_Area..sp_nucashlink" << QVariantList{} << 2 << QStringList{}
                                    << QVariantList{cell(0, "#0", "OR-778845"),
                                                    cell(0, "#1", "CORPUZ, MARK ANTHONY DE GUZMAN"),
                                                    cell(0, "#2", "PA005"), cell(0, "#3", "NEBULIZATION (PER SESSION)"),
                                                    cell(0, "#4", 560.0)};
        QTest::newRow("Cash link list") << "Clinical_Area..spPulmo_CashLink" << QVariantList{} << 2 << QStringList{}
                                        << QVariantList{};
        // Row 2 is a credit line whose amount is negative, so signs must survive the answer.
        QTest::newRow("Kidney bill lines")
            << "billing..sp_billing_search_for_patient_transactions_Kidney" << QVariantList{"310205B", ""} << 3
            << QStringList{QStringLiteral("RevenueID"), QStringLiteral("Amount"), QStringLiteral("ItemID"),
                           QStringLiteral("DrCr"), QStringLiteral("LGRP")}
            << QVariantList{cell(2, "RevenueID", "CP"), cell(2, "Amount", -1000.0)};
        // The consolidated form takes the visit number in its second value and gives the same
        // three lines.
        QTest::newRow("Kidney bill lines consolidated")
            << "billing..sp_billing_search_for_patient_transactions_Kidney_Consolidated" << QVariantList{"", "310205B"}
            << 3 << QStringList{} << QVariantList{};
        // Returns the dialysis fund used by a patient.
        QTest::newRow("Used dialysis fund")
            << "Billing..sp_Pars_Get_UtilizedCDF" << QVariantList{"100119"} << 1
            << QStringList{QStringLiteral("Amount")} << QVariantList{cell(0, "Amount", 1200.0)};
        // A patient with no use answers a row with 0 rather than no row, so the window always has
        // an amount to read.
        QTest::newRow("No used dialysis fund") << "Billing..sp_Pars_Get_UtilizedCDF" << QVariantList{"100101"} << 1
                                               << QStringList{} << QVariantList{cell(0, "Amount", 0)};
        // The admission's charge slip with its line count in "#2" and its total in "#4".
        QTest::newRow("Charge slips of an admission")
            << "CLINICAL_AREA..sp_Pulmo_GetChargeSlip" << QVariantList{"250106"} << 1 << QStringList{}
            << QVariantList{cell(0, "#1", "C1251PA"), cell(0, "#2", 4), cell(0, "#4", 10628.0)};

        // Results: results.
        QTest::newRow("Work list by last name")
            << "Clinical_Area..sp_pulmoGetResultsEntry" << QVariantList{"DELA CRUZ"} << 1 << workList
            << QVariantList{cell(0, "#5", 5001), cell(0, "#7", "100101"), cell(0, "#8", "250101"),
                            cell(0, "#3", "ARTERIAL BLOOD GAS (ABG)")};
        // The family name keeps its trailing comma and the given name its leading space. The two
        // requests come back in request-number order, 5003 then 5004.
        QTest::newRow("Work list by family and given name")
            << "Clinical_Area..sp_Pulmogetpatientbyfirstname" << QVariantList{"MENDOZA,", " CARM"} << 2 << workList
            << QVariantList{cell(0, "#5", 5003), cell(1, "#5", 5004)};
        // Once a given name is added, the family name must be whole: "MENDO," finds nothing.
        QTest::newRow("Work list: a family name cut short with a given name")
            << "Clinical_Area..sp_Pulmogetpatientbyfirstname" << QVariantList{"MENDO,", " CARM"} << 0 << QStringList{}
            << QVariantList{};
        // rows -1 only requires at least one row, since this picker lists both in-patients and
        // out-patients of the name.
        QTest::newRow("Cash picker: in-patients and out-patients of a name")
            << "CLINICAL_AREA..sp_Get_PulmoCashPatient" << QVariantList{"DELA CRUZ"} << -1 << QStringList{}
            << QVariantList{cell(0, "#2", "DELA CRUZ")};
        // The family name with a given-name prefix, in one text.
        QTest::newRow("Cash picker: a family and a given name")
            << "CLINICAL_AREA..sp_Get_PulmoCashPatient" << QVariantList{"DELA CRUZ, JU"} << -1 << QStringList{}
            << QVariantList{cell(0, "#2", "DELA CRUZ")};
        // A walk-in's name prefix finds its line; "#6" holds the receipt number in place of a
        // charge slip.
        QTest::newRow("Work list by a walk-in's name")
            << "Clinical_Area..sp_pulmoGetResultsEntry" << QVariantList{"BUENA"} << 1 << workList
            << QVariantList{cell(0, "#0", "BUENAVENTURA"), cell(0, "#6", "OR-778812"), cell(0, "#7", "W1002")};
        // A lone comma as the family name searches by the given name alone.
        QTest::newRow("Work list by a given name alone")
            << "Clinical_Area..sp_Pulmogetpatientbyfirstname" << QVariantList{",", " CARM"} << 2 << workList
            << QVariantList{cell(0, "#0", "MENDOZA"), cell(1, "#0", "MENDOZA")};
        // A visit number is accepted where the procedure's name speaks of an admission.
        QTest::newRow("Work list by admission number")
            << "Clinical_Area..sp_Pulmogetpatientbyidnum" << QVariantList{"310202B"} << 1 << workList
            << QVariantList{cell(0, "#5", 5007)};
        // Walk-ins are found by hospital number as well.
        QTest::newRow("Work list by hospital number of a walk-in")
            << "Clinical_Area..sp_Pulmogetpatientbyhospnum" << QVariantList{"W1002"} << 1 << workList
            << QVariantList{cell(0, "#0", "BUENAVENTURA"), cell(0, "#6", "OR-778812")};
        // With an empty name every waiting line is listed, newest first: the oldest request, 5001,
        // is last at row 4.
        QTest::newRow("Work list without a name: the newest first")
            << "Clinical_Area..sp_pulmoGetResultsEntry" << QVariantList{""} << 5 << workList
            << QVariantList{cell(4, "#5", 5001)};
        // No row for a patient whose only request already has a saved result.
        QTest::newRow("Work list: a result saved is gone")
            << "Clinical_Area..sp_pulmoGetResultsEntry" << QVariantList{"SANTOS"} << 0 << QStringList{}
            << QVariantList{};
        // Cancellation lists by name, slip and number; they check headers and row counts only.
        QTest::newRow("Cancellation list by last name") << "Clinical_Area..sp_Pulmogetcancelbylastname"
                                                        << QVariantList{"MENDOZA"} << 4 << workList << QVariantList{};
        QTest::newRow("Cancellation list by first name")
            << "Clinical_Area..sp_Pulmogetcancelbyfirstname" << QVariantList{"DELA CRUZ,", " JUAN"} << 2 << workList
            << QVariantList{};
        // A charge slip lists each of its lines, here two.
        QTest::newRow("Cancellation list by charge slip") << "Clinical_Area..sp_PulmogetcancelbyChargeSlip"
                                                          << QVariantList{"C1252PA"} << 2 << workList << QVariantList{};
        // An admission with nothing left to cancel lists nothing.
        QTest::newRow("Cancellation list by admission")
            << "Clinical_Area..sp_Pulmogetcancelbyidnum" << QVariantList{"250105"} << 0 << QStringList{}
            << QVariantList{};
        QTest::newRow("Cancellation list by hospital number")
            << "Clinical_Area..sp_Pulmogetcancelbyhospnum" << QVariantList{"100116"} << 2 << workList << QVariantList{};
        // With no values, every request that can be cancelled is listed.
        QTest::newRow("Any request to cancel")
            << "Clinical_Area..sp_PulmoGetCancelRequest" << QVariantList{} << 9 << QStringList{} << QVariantList{};
        // The first value "L" searches the inquiry by name; "#1" answers the full name in "FAMILY,
        // GIVEN MIDDLE" form.
        QTest::newRow("Inquiry: regular patients by name")
            << "Clinical_Area..sp_pulmogetpatient" << QVariantList{"L", "SANTOS", "", ""} << 1 << QStringList{}
            << QVariantList{cell(0, "#0", "100103"), cell(0, "#1", "SANTOS, PEDRO MANALO")};
        // The family name with the given-name prefix in the third value.
        QTest::newRow("Inquiry: family and given name")
            << "Clinical_Area..sp_pulmogetpatient" << QVariantList{"L", "TAN", " WILL", ""} << 1 << QStringList{}
            << QVariantList{cell(0, "#0", "100107")};
        // As with the other lists, a family name cut short finds no one once a given name is
        // added.
        QTest::newRow("Inquiry: a family name cut short with a given name")
            << "Clinical_Area..sp_pulmogetpatient" << QVariantList{"L", "TA", " WILL", ""} << 0 << QStringList{}
            << QVariantList{};
        // "H" searches by the hospital number in the fourth value.
        QTest::newRow("Inquiry: hospital number")
            << "Clinical_Area..sp_pulmogetpatient" << QVariantList{"H", "", "", "100115"} << 1 << QStringList{}
            << QVariantList{};
        // A patient without a saved result is not listed.
        QTest::newRow("Inquiry: no saved result")
            << "Clinical_Area..sp_pulmogetpatient" << QVariantList{"H", "", "", "100101"} << 0 << QStringList{}
            << QVariantList{};
        // The cash inquiry lists only patients with saved results, and the walk-in named here has
        // none.
        QTest::newRow("Inquiry: cash patients")
            << "Clinical_Area..sp_pulmocashgetpatient" << QVariantList{"L", "BUENA", "", ""} << 0 << QStringList{}
            << QVariantList{};
        // Header names keep their lower case and spaces. The transaction number is compared as a
        // number.
        QTest::newRow("Saved results of a patient")
            << "Clinical_Area..sp_pulmogetpatresult" << QVariantList{"N", "100103"} << 1
            << QStringList{QStringLiteral("last name"),  QStringLiteral("first name"),  QStringLiteral("middle name"),
                           QStringLiteral("Trans. No."), QStringLiteral("trans. date"), QStringLiteral("Exam"),
                           QStringLiteral("user id")}
            << QVariantList{cell(0, "Trans. No.", 5010), cell(0, "Exam", "ARTERIAL BLOOD GAS (ABG)"),
                            cell(0, "user id", "1001")};
        // The header of an out-patient visit, including its first doctor and the "Y" of an HMO
        // visit.
        QTest::newRow("Out-patient visit header")
            << "Clinical_Area..sp_pulmosearchoutpatient" << QVariantList{"310203B"} << 1
            << QStringList{QStringLiteral("HospNum"), QStringLiteral("AdmDate"), QStringLiteral("doctorid1"),
                           QStringLiteral("Doctor"),  QStringLiteral("Class"),   QStringLiteral("Company"),
                           QStringLiteral("IsHmo")}
            << QVariantList{cell(0, "doctorid1", "D102"), cell(0, "Doctor", "DR. CORAZON VILLANUEVA"),
                            cell(0, "IsHmo", "Y")};
        // An admission number is not a visit, so no header.
        QTest::newRow("An admission is no visit") << "Clinical_Area..sp_pulmosearchoutpatient" << QVariantList{"250101"}
                                                  << 0 << QStringList{} << QVariantList{};
        // The stored result header; both dates are compared as text with seconds.
        QTest::newRow("Stored header") << "CLINICAL_AREA..sp_pulmosearchresult" << QVariantList{"5010"} << 1
                                       << QStringList{QStringLiteral("transdate"), QStringLiteral("resultdate"),
                                                      QStringLiteral("ItemID"),    QStringLiteral("PatientType"),
                                                      QStringLiteral("DoctorID"),  QStringLiteral("result")}
                                       << QVariantList{cell(0, "transdate", "2026-03-15 04:00:00"),
                                                       cell(0, "resultdate", "2026-03-15 05:00:00"),
                                                       cell(0, "ItemID", "PA001"), cell(0, "PatientType", "I"),
                                                       cell(0, "DoctorID", "D101")};
        // A request whose result was never saved has no header.
        QTest::newRow("No stored header")
            << "CLINICAL_AREA..sp_pulmosearchresult" << QVariantList{"5001"} << 0 << QStringList{} << QVariantList{};
        // A request number that is no number finds nothing, on every engine alike.
        for (const char* notANumber : {"ABC", "5010X", "5 010"}) {
            // addRow formats the row name with the bad number, giving three rows per procedure.
            // The headers must still be present on an empty answer.
            QTest::addRow("No stored header for %s", notANumber)
                << "CLINICAL_AREA..sp_pulmosearchresult" << QVariantList{notANumber} << 0
                << QStringList{QStringLiteral("transdate"), QStringLiteral("resultdate")} << QVariantList{};
            // The same non-numbers against the peak-result read.
            QTest::addRow("No peak result for %s", notANumber)
                << "CLINICAL_AREA..sp_PulmoGetResultPeak" << QVariantList{notANumber} << 0
                << QStringList{QStringLiteral("RequestNum"), QStringLiteral("resultdate")} << QVariantList{};
            // The same non-numbers against the stored values read.
            QTest::addRow("No stored values for %s", notANumber)
                << "CLINICAL_AREA..sp_PulmoRetrieveResults" << QVariantList{notANumber} << 0 << QStringList{}
                << QVariantList{};
        }
        // Positions 2, 12 and 19 are compared as text, so "40%" keeps its sign and "7.31" its
        // digits, and an empty value must stay empty rather than NULL. Interpret must come back as
        // the same pipe-separated text.
        QTest::newRow("Stored values") << "CLINICAL_AREA..sp_PulmoRetrieveResults" << QVariantList{"5010"} << 1
                                       << QStringList{}
                                       << QVariantList{cell(0, "#2", "40%"),
                                                       cell(0, "#12", "7.31"),
                                                       cell(0, "#19", ""),
                                                       cell(0, "pulmonologist", "D101"),
                                                       cell(0, "RT", "1001"),
                                                       cell(0, "CaseNum", "ABG-5010"),
                                                       cell(0, "Interpret", "1|0|0|0|0|0|0|0|0|0|1|0|0|0|0|0|0|0|"),
                                                       cell(0, "Interpretation",
                                                            "UNCOMPENSATED RESPIRATORY ACIDOSIS WITH MILD HYPOXEMIA.")};
        // The six interpretations, headers only.
        QTest::newRow("Interpretations") << "CLINICAL_AREA..sp_pulmolistinterpretation" << QVariantList{} << 6
                                         << QStringList{QStringLiteral("Code"), QStringLiteral("Interpretation")}
                                         << QVariantList{};
        // Looks up an interpretation by its two-digit code.
        QTest::newRow("Interpretation by code")
            << "CLINICAL_AREA..sp_pulmosearchinterpretation" << QVariantList{"02"} << 1
            << QStringList{QStringLiteral("Interpretation")}
            << QVariantList{cell(0, "Interpretation", "UNCOMPENSATED RESPIRATORY ACIDOSIS WITH MILD HYPOXEMIA.")};
        // An empty code answers nothing.
        QTest::newRow("Interpretation of an empty code") << "CLINICAL_AREA..sp_pulmosearchinterpretation"
                                                         << QVariantList{""} << 0 << QStringList{} << QVariantList{};
    }

    // Runs each row of answers_data. The check order matters: the row count comes first, then the
    // leading headers, then each cell, so that a cell's row is known to exist.
    void answers() {
        QFETCH(QString, procedure);
        QFETCH(QVariantList, args);
        QFETCH(int, rows);
        QFETCH(QStringList, columns);
        QFETCH(QVariantList, cells);
        db::Transaction tx(m_db->c()); // the answers never change the database; roll back whatever happens
        // The call returns the first answer, which the reruns below are compared against in full.
        const db::Recordset rs = m_db->c().call(procedure, args);
        // A negative expected count only requires that the answer is not empty.
        if (rows < 0)
            QVERIFY(rs.recordCount() > 0);
        else
            QCOMPARE(rs.recordCount(), rows);
        // Only the first columns.size() headers are compared, so an answer may carry more columns
        // after them. On a mismatch the message lists every header joined by '|'.
        QVERIFY2(rs.columns().mid(0, columns.size()) == columns, qPrintable(rs.columns().join(u'|')));
        // Each entry is a cell() triple. The failure message names the row, the column and both
        // values, so one failing cell is told apart from the others.
        for (const QVariant& c : cells) {
            const QVariantList check = c.toList();
            const QVariant got = valueAt(rs, check[0].toInt(), check[1].toString());
            QVERIFY2(sameValue(got, check[2]), qPrintable(QStringLiteral("row %1, column %2: got '%3', expected '%4'")
                                                              .arg(check[0].toString(), check[1].toString(),
                                                                   got.toString(), check[2].toString())));
        }
        // A read called again: its statements are the connection's prepared ones (on the server from their
        // second run, and by the server's plan for any values from their sixth, the searches by a name's
        // start too), with the same answer every time.
        if (db::procedureAccess(procedure) == db::Access::Reads) {
            // Six more calls make seven in all. Each must answer exactly the rows of the first,
            // compared as whole lists including their order, so a plan change between runs that
            // reorders rows fails here.
            for (int run = 2; run <= 7; ++run)
                QCOMPARE(m_db->c().call(procedure, args).rows(), rs.rows());
        }
    }

    // The cancellation list and the result inquiry by name read the master file and the walk-in register
    // together: every patient of the name from either, in the order of the name and then of the request
    // number (two patients of one name mixed by their requests), a prefix of the family name or the family
    // name whole with a given name's prefix; the cancellation list only the charged lines awaiting a result,
    // the inquiry only the patients with a saved result.
    void namedListsOfBothFiles_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QStringList>("rows");
        // A worked case: ZUNIGAS is matched by prefix and lower-case "zuniga" by case, while
        // ZUNIGB is not matched. Only 'X' lines appear: 9103 and 9107 (resulted), 9112 (revoked)
        // and 9113 (no status) are gone. The two ANA patients mix as 9101 H9001, 9102 W9001, 9104
        // H9001, and the given names order without case: ANA, Bea, CARLO. Rows are
        // family|given|request|hospital number.
        QTest::newRow("cancellation list, family name")
            << "Clinical_Area..sp_Pulmogetcancelbylastname" << QVariantList{"ZUNIGA"}
            << QStringList{"ZUNIGA|ANA|9101|H9001", "ZUNIGA|ANA|9102|W9001", "ZUNIGA|ANA|9104|H9001",
                           "zuniga|Bea|9105|W9002", "ZUNIGA|CARLO|9106|H9002", "ZUNIGAS|ABE|9108|W9003"};
        // The comma form in lower case answers the same six lines as the bare family name.
        QTest::newRow("cancellation list, comma form")
            << "Clinical_Area..sp_Pulmogetcancelbylastname" << QVariantList{"zuniga,"}
            << QStringList{"ZUNIGA|ANA|9101|H9001", "ZUNIGA|ANA|9102|W9001", "ZUNIGA|ANA|9104|H9001",
                           "zuniga|Bea|9105|W9002", "ZUNIGA|CARLO|9106|H9002", "ZUNIGAS|ABE|9108|W9003"};
        // " B" finds the walk-in spelt "Bea", so the given-name prefix ignores case too.
        QTest::newRow("cancellation list, family and given name")
            << "Clinical_Area..sp_Pulmogetcancelbyfirstname" << QVariantList{"ZUNIGA,", " B"}
            << QStringList{"zuniga|Bea|9105|W9002"};
        // " AN" gives both files' ANA lines, still mixed by request number.
        QTest::newRow("cancellation list, given name of both files")
            << "Clinical_Area..sp_Pulmogetcancelbyfirstname" << QVariantList{"ZUNIGA,", " AN"}
            << QStringList{"ZUNIGA|ANA|9101|H9001", "ZUNIGA|ANA|9102|W9001", "ZUNIGA|ANA|9104|H9001"};
        // H9001 and H9002 each have a 'W' line and are listed once each. H9003 also has one, but
        // ZUNIGB does not match. Walk-in W9001's resulted line appears through the cash inquiry
        // below rather than here.
        QTest::newRow("inquiry, family name")
            << "Clinical_Area..sp_pulmogetpatient" << QVariantList{"L", "ZUNIGA", "", ""}
            << QStringList{"H9001|ZUNIGA, ANA", "H9002|ZUNIGA, CARLO"};
        // The cash inquiry lists the walk-in with a resulted line, W9001. W9002 has none, and
        // W9003's only other line is revoked.
        QTest::newRow("inquiry of walk-ins, family name")
            << "Clinical_Area..sp_pulmocashgetpatient" << QVariantList{"L", "ZUNIGA", "", ""}
            << QStringList{"W9001|ZUNIGA, ANA"};
    }

    // Two charges of one item today in the same minute: the warning names the later one (the higher request
    // number) first, whichever order the rows were written in, on both engines.
    void chargedTodayTwiceInAMinute() {
        // The two charges are rolled back with the transaction, so the demo charge counts used
        // elsewhere stay as they are.
        db::Transaction tx(m_db->c());
        // The new rows reuse the demo charge's transdate exactly as the engine stored it, so all
        // of them fall on the pinned day and in the same minute.
        const QString today = m_db->c().scalar(QStringLiteral("SELECT transdate FROM CLINICAL_AREA..tbPulmoMaster "
                                                              "WHERE HospNum = '100106' AND ItemID = 'PA001'"))
                                  .toString();
        // An empty date would mean the demo charge is missing and the test would prove nothing.
        QVERIFY(!today.isEmpty());
        // The lower number is written first, so order of writing alone would name C9001PA.
        // Expecting C9002PA shows that the warning orders by request number.
        for (const auto& [number, slip] : {std::pair{99001, "C9001PA"}, std::pair{99002, "C9002PA"}})
            m_db->c().execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoMaster (RequestNum, HospNum, IDNum, "
                                             "ItemID, RevenueID, RefNum, transdate, RequestStatus) VALUES (?, '100106', "
                                             "'250106', 'PA004', 'PA', ?, ?, 'X')"),
                              {number, QString::fromLatin1(slip), today});
        // Asks about the newly charged item PA004; the demo charge is PA001 and does not take
        // part.
        const db::Recordset rs = m_db->c().call(QStringLiteral("Clinical_Area..sp_Pulmo_SearchDailyCharges"),
                                                {QStringLiteral("100106"), QStringLiteral("PA004")});
        // Both charges answer, and the first row's remark must name the later slip.
        QCOMPARE(rs.recordCount(), 2);
        QVERIFY2(rs.text(QStringLiteral("Remarks")).contains(QStringLiteral("C9002PA")),
                 qPrintable(rs.text(QStringLiteral("Remarks"))));
    }

    // Writes six patients and thirteen lines inside a rolled-back transaction, then compares the
    // whole answer, in order, against the data row.
    void namedListsOfBothFiles() {
        QFETCH(QString, procedure);
        QFETCH(QVariantList, args);
        QFETCH(QStringList, rows);
        db::Connection& c = m_db->c();
        db::Transaction tx(c); // rolled back at the end
        // One insert text for both files: %1 is replaced by tbMaster or tbCashPatient, and the
        // middle name is empty.
        const QString patient =
            QStringLiteral("INSERT INTO PATIENT_DATA..%1 (HospNum, LastName, FirstName, MiddleName) VALUES (?, ?, ?, '')");
        // Three patients in the master file and three in the walk-in register. H9003 (ZUNIGB) is a
        // near miss for the prefix, and W9003 (ZUNIGAS) a prefix match.
        for (const QVariantList& p : {QVariantList{"tbMaster", "H9001", "ZUNIGA", "ANA"},
                                      QVariantList{"tbMaster", "H9002", "ZUNIGA", "CARLO"},
                                      QVariantList{"tbMaster", "H9003", "ZUNIGB", "ANA"},
                                      QVariantList{"tbCashPatient", "W9001", "ZUNIGA", "ANA"},
                                      QVariantList{"tbCashPatient", "W9002", "zuniga", "Bea"},
                                      QVariantList{"tbCashPatient", "W9003", "ZUNIGAS", "ABE"}})
            c.execute(patient.arg(p[0].toString()), {p[1], p[2], p[3]});
        // Every line is an out-patient PA001 charge at the same moment, so only name, request
        // number and status decide order and membership.
        const QString request = QStringLiteral(
            "INSERT INTO CLINICAL_AREA..tbPulmoMaster (RequestNum, HospNum, IDNum, ItemID, RevenueID, RefNum, "
            "PatientType, transdate, RequestStatus) VALUES (?, ?, ?, 'PA001', 'PA', ?, 'O', ?, ?)");
        // Request number, patient, status: 'X' charged and awaiting a result, 'W' resulted, 'R' revoked.
        for (const QVariantList& r : {QVariantList{9101, "H9001", "X"}, QVariantList{9102, "W9001", "X"},
                                      QVariantList{9103, "H9001", "W"}, QVariantList{9104, "H9001", "X"},
                                      QVariantList{9105, "W9002", "X"}, QVariantList{9106, "H9002", "X"},
                                      QVariantList{9107, "H9002", "W"}, QVariantList{9108, "W9003", "X"},
                                      QVariantList{9109, "H9003", "X"}, QVariantList{9110, "H9003", "W"},
                                      QVariantList{9111, "W9001", "W"}, QVariantList{9112, "W9003", "R"},
                                      QVariantList{9113, "W9002", QVariant()}})
            c.execute(request, {r[0], r[1], QStringLiteral("V%1").arg(r[0].toInt()),
                                QStringLiteral("C%1PA").arg(r[0].toInt()), QStringLiteral("2026-03-16 08:00:00"), r[2]});
        // The procedure is called with the data row's values as they are.
        const db::Recordset rs = c.call(procedure, args);
        QStringList got;
        // Both inquiry procedures contain "getpatient" and none of the cancellation ones do, so
        // the name alone picks the row format.
        const bool inquiry = procedure.contains(QStringLiteral("getpatient"));
        // Inquiry rows are hospital number and name (columns 0 and 1). Cancellation rows take
        // columns 0, 1, 5 and 7 of the work-list layout: family, given, request number and
        // hospital number.
        for (const QVariantList& r : rs.rows())
            got << (inquiry ? QStringList{r[0].toString(), r[1].toString()}
                            : QStringList{r[0].toString(), r[1].toString(), r[5].toString(), r[7].toString()})
                       .join(u'|');
        // Compared as whole lists, so both membership and order must match.
        QCOMPARE(got, rows);
    }

    // A search by name answers its first rows, up to its limit, and says whether more matched: a list of
    // exactly the limit is whole, one patient more is cut and says so. Billed admissions that fill the list
    // leave no room for the billed visits of the name, which still count as more.
    void searchesByNameSayWhenMoreMatched_data() {
        // The procedure under test and the values it is called with.
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("status"); // of each patient's request
        QTest::addColumn<int>("patients");
        QTest::addColumn<bool>("billedVisit");
        QTest::addColumn<bool>("more");
        // The limit comes from the code under test, so the rows below follow it if it changes.
        const int limit = hospitaldb::detail::kMaxNameRows;
        // Each search has its own values and the request status it lists: the result inquiry needs
        // 'W' lines, the others 'X'.
        const struct {
            const char* name;
            const char* procedure;
            QVariantList args;
            const char* status;
        } searches[] = {
            {"regular patients", "Clinical_Area..spGlobal_RegularPatients", {"0", "0", "ZZCUT"}, "X"},
            {"cancellation list", "Clinical_Area..sp_Pulmogetcancelbylastname", {"ZZCUT"}, "X"},
            {"result inquiry", "Clinical_Area..sp_pulmogetpatient", {"L", "ZZCUT", "", ""}, "W"},
            {"charge-slip search", "Clinical_Area..spPulmo_RequestTransaction_chargeslip", {"PA", "ZZCUT"}, "X"},
            {"billed patients", "RADIOLOGY..spGlobal_BilledPatients", {"ZZCUT"}, "X"},
            {"prepaid requests", "Clinical_area..spPulmo_RequestTransaction", {"PA", "ZZCUT"}, "X"},
        };
        // Two rows per search: exactly the limit, where the list is whole and says no more, and
        // one patient over, where it is cut and says more.
        for (const auto& s : searches) {
            QTest::addRow("%s, as many as the limit", s.name)
                << s.procedure << s.args << s.status << limit << false << false;
            QTest::addRow("%s, one more", s.name) << s.procedure << s.args << s.status << limit + 1 << false << true;
        }
        // Exactly the limit of billed admissions plus one billed visit: the admissions fill the
        // list and the visit is the "more".
        QTest::newRow("billed patients, admissions fill the list and a visit is more")
            << "RADIOLOGY..spGlobal_BilledPatients" << QVariantList{"ZZCUT"} << "X" << limit << true << true;
    }

    void searchesByNameSayWhenMoreMatched() {
        QFETCH(QString, procedure);
        QFETCH(QVariantList, args);
        QFETCH(QString, status);
        QFETCH(int, patients);
        QFETCH(bool, billedVisit);
        QFETCH(bool, more);
        db::Connection& c = m_db->c();
        db::Transaction tx(c); // rolled back at the end
        // Hospital numbers are "H8" plus four padded digits, so patient 7 is H80007 and numbers
        // sort in the same order as i.
        const auto number = [](int i) { return QStringLiteral("H8%1").arg(i, 4, 10, QLatin1Char('0')); };
        QList<QVariantList> masters, admissions, requests;
        for (int i = 0; i < patients; ++i) {
            // Given names A0000, A0001, … sort in the order of i, so the name's order and the
            // insertion order agree and row i can be checked against patient i.
            masters << QVariantList{number(i), QStringLiteral("A%1").arg(i, 4, 10, QLatin1Char('0'))};
            // Each patient gets one admission, "8" plus five padded digits (patient 7: 800007),
            // with a billing date so that it counts as billed.
            admissions << QVariantList{QStringLiteral("8%1").arg(i, 5, 10, QLatin1Char('0')), number(i)};
            // One PA001 line per patient: request 9000+i, slip C<request>PA, with the row's
            // status.
            requests << QVariantList{9000 + i, number(i), QStringLiteral("8%1").arg(i, 5, 10, QLatin1Char('0')),
                                     QStringLiteral("C%1PA").arg(9000 + i), status};
        }
        // Every patient has the family name ZZCUT, so one search finds them all.
        for (const QVariantList& m : masters)
            c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) "
                                     "VALUES (?, 'ZZCUT', ?, '')"),
                      m);
        // The room and billing date make each admission a billed in-patient stay.
        for (const QVariantList& a : admissions)
            c.execute(
                QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, BillingDate, RoomID) "
                               "VALUES (?, ?, '2026-03-01 08:00:00', '2026-03-10', 'R1')"),
                a);
        // The lines point at each patient's admission, so the work lists and the inquiry find
        // them.
        for (const QVariantList& r : requests)
            c.execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoMaster (RequestNum, HospNum, IDNum, ItemID, "
                                     "RevenueID, RefNum, PatientType, transdate, RequestStatus) "
                                     "VALUES (?, ?, ?, 'PA001', 'PA', ?, 'O', '2026-03-16 08:00:00', ?)"),
                      r);
        // H7000 has the same full name as the first patient and would sort ahead of it by hospital
        // number, yet row 0 must still be H80000. The billed visit comes after the admissions.
        if (billedVisit) {
            c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) "
                                     "VALUES ('H7000', 'ZZCUT', 'A0000', '')"));
            // A visit with a billing date but no request line.
            c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate, BillingDate) "
                                     "VALUES ('870000B', 'H7000', '2026-03-01 08:00:00', '2026-03-10')"));
        }
        // One call per data row.
        const db::Recordset rs = c.call(procedure, args);
        const int limit = hospitaldb::detail::kMaxNameRows;
        // Never more than the limit rows, and all of them when the patients fit.
        QCOMPARE(rs.recordCount(), qMin(patients, limit));
        // moreMatched is false at exactly the limit and true at one over, or when a visit is left
        // out.
        QCOMPARE(rs.moreMatched(), more);
        // The first patients of the name, in the name's order, each with what the list shows of them.
        const bool workList = procedure.contains(QStringLiteral("cancel"));
        // "chargeslip" marks the charge-slip search.
        const bool slips = procedure.contains(QStringLiteral("chargeslip"));
        // endsWith rather than contains, because the charge-slip search's name also contains
        // "RequestTransaction".
        const bool prepaid = procedure.endsWith(QStringLiteral("RequestTransaction"));
        // Row i must be patient i, so the cut keeps the first patients in the name's order, not an
        // arbitrary set of them.
        for (int i = 0; i < rs.recordCount(); ++i) {
            const QVariantList& row = rs.rows()[i];
            // Work-list layout: column 1 is the given name, 3 the exam name of PA001, and 7 the
            // hospital number.
            if (workList) {
                QCOMPARE(row[1].toString(), QStringLiteral("A%1").arg(i, 4, 10, QLatin1Char('0')));
                QCOMPARE(row[3].toString(), QStringLiteral("ARTERIAL BLOOD GAS (ABG)"));
                QCOMPARE(row[7].toString(), number(i));
            } else if (prepaid) {
                QCOMPARE(row[1].toString(), number(i));
                QCOMPARE(row[8].toString(), QStringLiteral("C%1PA").arg(9000 + i));
            } else if (slips) {
                QCOMPARE(row[1].toString(), number(i));
                QCOMPARE(row[5].toString(), QStringLiteral("ARTERIAL BLOOD GAS (ABG)"));
            } else {
                QCOMPARE(row[0].toString(), number(i));
            }
        }
    }

    // The charge-slip search by a family name lists the lines of the master file's and the walk-in
    // register's patients together in the name's order (patients of one name by hospital number, each
    // patient's newest line first), cut at the limit across both files.
    void chargeSlipSearchMergesBothFiles() {
        // Writes patients and lines in a rolled-back transaction, building the expected list as it
        // goes.
        db::Connection& c = m_db->c();
        db::Transaction tx(c); // rolled back at the end
        // The limit from the code under test sets both how many patients to write and where the
        // expected list stops.
        const int limit = hospitaldb::detail::kMaxNameRows;
        QStringList expected;
        // Twenty patients more than the limit, so the cut falls inside the data and more must be
        // said.
        for (int i = 0; i < limit + 20; ++i) {
            // Odd patients are walk-ins, so the two files alternate along the name's order.
            const bool walkIn = i % 2 == 1;
            // Hospital numbers H80000, W80001, H80002, …, zero-padded so that they sort like i.
            const QString hospNum =
                (walkIn ? QStringLiteral("W8%1") : QStringLiteral("H8%1")).arg(i, 4, 10, QLatin1Char('0'));
            // Given names alternate in case: the order is the name's, whatever its case.
            const QString given =
                (i % 4 < 2 ? QStringLiteral("A%1") : QStringLiteral("a%1")).arg(i, 4, 10, QLatin1Char('0'));
            // The patient goes into tbCashPatient or tbMaster depending on walkIn.
            c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..%1 (HospNum, LastName, FirstName, MiddleName) "
                                     "VALUES (?, 'ZZMIX', ?, '')")
                          .arg(walkIn ? QStringLiteral("tbCashPatient") : QStringLiteral("tbMaster")),
                      {hospNum, given});
            // Two lines per patient: request 20000+2i+k, with the second line (k 1) dated a day
            // later, so it is the newer.
            for (int k = 0; k < 2; ++k) {
                const int request = 20000 + 2 * i + k;
                c.execute(
                    QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoMaster (RequestNum, HospNum, IDNum, ItemID, "
                                   "RevenueID, RefNum, PatientType, transdate, RequestStatus) "
                                   "VALUES (?, ?, ?, 'PA001', 'PA', ?, 'O', ?, 'X')"),
                    {request, hospNum, hospNum, QStringLiteral("C%1PA").arg(request),
                     QStringLiteral("2026-03-1%1 08:00:00").arg(k + 1)});
                // k 0 is appended and k 1 is inserted before it, so each patient's newer line
                // comes first. For patient 0: ["20000|H80000"], then ["20001|H80000",
                // "20000|H80000"]. Nothing is added once the list holds the limit.
                if (expected.size() < limit)
                    expected.insert(expected.size() - k, QStringLiteral("%1|%2").arg(request).arg(hospNum));
            }
        }
        // Section PA and the family name.
        const db::Recordset rs =
            c.call(QStringLiteral("Clinical_Area..spPulmo_RequestTransaction_chargeslip"), {"PA", "ZZMIX"});
        QStringList got;
        // Columns 0 and 1 are the request number and the hospital number.
        for (const QVariantList& r : rs.rows())
            got << r[0].toString() + u'|' + r[1].toString();
        // Lines of both files in one list, in the name's order, cut at the limit.
        QCOMPARE(got, expected);
        // Patients past the limit matched, so more is said.
        QVERIFY(rs.moreMatched());
        // The search answers twelve columns, the last named "User ID".
        QCOMPARE(rs.fieldCount(), 12);
        QCOMPARE(rs.fieldName(11), QStringLiteral("User ID"));
    }

    // The prepaid requests by a family name list the walk-ins' paid receipts of the name's first walk-ins
    // in the name's order, each walk-in's newest first, cut at the limit: a walk-in whose lines spell the
    // name two ways is listed once, where it first comes; revoked lines and lines without a receipt are
    // not theirs.
    void prepaidWalkInsOfANameCutAtTheLimit() {
        // The receipts are rolled back at the end.
        db::Connection& c = m_db->c();
        db::Transaction tx(c); // rolled back at the end
        // The number of walk-ins written equals the limit, but each has two receipts, so only half
        // of them fit.
        const int limit = hospitaldb::detail::kMaxNameRows;
        // IdNum 'CASH' and section PA throughout; the last value is the line's Status, NULL for
        // paid lines.
        const QString line = QStringLiteral(
            "INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, RevenueID, ItemID, Quantity, Amount, "
            "IdNum, HospNum, Ornumber, ORDate, Status) VALUES (?, ?, 'PA', 'PA001', 1, 1450, 'CASH', ?, ?, ?, ?)");
        QStringList expected;
        // Walk-ins W80000 upwards, with names "ZZWALK, A0000" upwards in the same order.
        for (int i = 0; i < limit; ++i) {
            const QString hospNum = QStringLiteral("W8%1").arg(i, 4, 10, QLatin1Char('0'));
            const QString name = QStringLiteral("ZZWALK, A%1").arg(i, 4, 10, QLatin1Char('0'));
            // Two receipts a walk-in, the second newer; the first walk-in's second spelt in small letters.
            for (int k = 0; k < 2; ++k) {
                // Receipt OR-i-k, so the expected text shows which walk-in and which of its
                // receipts it is.
                const QString receipt = QStringLiteral("OR-%1-%2").arg(i).arg(k);
                // Walk-in 0's second receipt gets its name in small letters. It must still be
                // listed with that walk-in, which must still be listed once.
                c.execute(line, {QStringLiteral("PA%1").arg(i), i == 0 && k == 1 ? name.toLower() : name, hospNum,
                                 receipt, QStringLiteral("2026-03-1%1 08:00:00").arg(k + 1), QVariant()});
                // The same insert trick as the charge-slip test: the newer receipt goes before the
                // older one, and the list stops at the limit.
                if (expected.size() < limit)
                    expected.insert(expected.size() - k, hospNum + u'|' + receipt);
            }
        }
        // Neither a revoked line nor a line without a receipt makes a walk-in of the list.
        c.execute(line, {"PA9", "ZZWALK, B", "W9001", "OR-9", "2026-03-15 08:00:00", "R"});
        // A line whose receipt is empty.
        c.execute(line, {"PA9", "ZZWALK, C", "W9002", "", "2026-03-15 08:00:00", QVariant()});
        // "ZZWALK, A000" matches A0000 to A0009: ten walk-ins, twenty receipts.
        const db::Recordset few =
            c.call(QStringLiteral("Clinical_area..spPulmo_RequestTransaction"), {"PA", "ZZWALK, A000"});
        QStringList got;
        for (const QVariantList& r : few.rows())
            got << r[1].toString() + u'|' + r[8].toString();
        // Each walk-in appears once with its newer receipt first, including walk-in 0 despite its
        // two spellings.
        QCOMPARE(got,
                 (QStringList{"W80000|OR-0-1", "W80000|OR-0-0", "W80001|OR-1-1", "W80001|OR-1-0", "W80002|OR-2-1",
                              "W80002|OR-2-0", "W80003|OR-3-1", "W80003|OR-3-0", "W80004|OR-4-1", "W80004|OR-4-0",
                              "W80005|OR-5-1", "W80005|OR-5-0", "W80006|OR-6-1", "W80006|OR-6-0", "W80007|OR-7-1",
                              "W80007|OR-7-0", "W80008|OR-8-1", "W80008|OR-8-0", "W80009|OR-9-1", "W80009|OR-9-0"}));
        // Twenty rows fit under the limit, so nothing more matched.
        QVERIFY(!few.moreMatched());
        // The bare family name matches every walk-in, B and C included.
        const db::Recordset rs = c.call(QStringLiteral("Clinical_area..spPulmo_RequestTransaction"), {"PA", "ZZWALK"});
        got.clear();
        for (const QVariantList& r : rs.rows())
            got << r[1].toString() + u'|' + r[8].toString();
        // The first walk-ins in the name's order fill the list.
        QCOMPARE(got, expected);
        // Walk-ins past the limit matched, so more is said.
        QVERIFY(rs.moreMatched());
    }

    // The walk-ins of a name are listed in the order of their first spelling of it (walk-ins of one spelling
    // by number), each with every paid receipt of the section, newest first, whatever name its lines spell:
    // a receipt under a later spelling, or under another name, stays with its walk-in; a number spelt in
    // small letters on some lines is the same walk-in.
    void prepaidWalkInsInTheOrderOfTheirFirstSpelling_data() {
        // Each line is hospital number, name, receipt and day of the month, split on '|'.
        QTest::addColumn<QStringList>("lines");  // number|name|receipt|day of March
        // Each expected entry is number|receipt, in the order listed.
        QTest::addColumn<QStringList>("listed"); // number|receipt
        // W81 is placed by its ANA spelling, ahead of W82's BEN. Its DINA receipt is the newer, so
        // it comes first.
        QTest::newRow("a later spelling")
            << QStringList{"W81|ZZORD, ANA|OR-1|01", "W81|ZZORD, DINA|OR-2|05", "W82|ZZORD, BEN|OR-3|10"}
            << QStringList{"W81|OR-2", "W81|OR-1", "W82|OR-3"};
        // A receipt under a name that does not match the prefix still stays with W81.
        QTest::newRow("a receipt under another name")
            << QStringList{"W81|ZZORD, ANA|OR-1|01", "W81|ANA ZZORD|OR-2|05", "W82|ZZORD, BEN|OR-3|10"}
            << QStringList{"W81|OR-2", "W81|OR-1", "W82|OR-3"};
        // One spelling shared by three walk-ins: they come in number order, not by date.
        QTest::newRow("one spelling, by number")
            << QStringList{"W82|ZZORD, ANA|OR-1|01", "W81|ZZORD, ANA|OR-2|05", "W83|ZZORD, ANA|OR-3|03"}
            << QStringList{"W81|OR-2", "W82|OR-1", "W83|OR-3"};
        // "w81" is the same walk-in as W81. "ZZORD, AMY" sorts before "ZZORD, ANA", so W82 comes
        // first, then W81 with its receipts newest first, each shown with the number as spelt on
        // its line.
        QTest::newRow("a number in small letters")
            << QStringList{"W81|ZZORD, ANA|OR-1|01", "w81|ZZORD, BEN|OR-2|05", "W82|ZZORD, AMY|OR-3|03"}
            << QStringList{"W82|OR-3", "w81|OR-2", "W81|OR-1"};
        // Both of OR-1's lines spell the name differently. W81 still comes before W82's BEN, so it
        // is placed by ANA, and OR-1 is listed once.
        QTest::newRow("a second line of a receipt spelt otherwise")
            << QStringList{"W81|ZZORD, CARLO|OR-1|01", "W81|ZZORD, ANA|OR-1|01", "W82|ZZORD, BEN|OR-3|10"}
            << QStringList{"W81|OR-1", "W82|OR-3"};
    }
    // Writes the data row's lines, calls the prepaid search once and compares the whole answer.
    void prepaidWalkInsInTheOrderOfTheirFirstSpelling() {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, listed);
        db::Connection& c = m_db->c();
        db::Transaction tx(c); // rolled back at the end
        for (const QString& l : lines) {
            const QStringList v = l.split(u'|');
            // Status is not written, so every line is a paid line.
            c.execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, RevenueID, ItemID, "
                                     "Quantity, Amount, IdNum, HospNum, Ornumber, ORDate) "
                                     "VALUES ('PA1', ?, 'PA', 'PA001', 1, 1450, 'CASH', ?, ?, ?)"),
                      {v[1], v[0], v[2], QStringLiteral("2026-03-%1 08:00:00").arg(v[3])});
        }
        // The search by the family name ZZORD.
        const db::Recordset rs = c.call(QStringLiteral("Clinical_area..spPulmo_RequestTransaction"), {"PA", "ZZORD"});
        QStringList got;
        for (const QVariantList& r : rs.rows())
            got << r[1].toString() + u'|' + r[8].toString();
        QCOMPARE(got, listed);
        // A few lines, well under the limit, so nothing more.
        QVERIFY(!rs.moreMatched());
        // The prepaid search answers ten columns, two fewer than the charge-slip search.
        QCOMPARE(rs.fieldCount(), 10);
    }

    // The name's first walk-ins are those of its first spellings up to the limit: fifty walk-ins whose one
    // receipt each spells the name two ways fill them, and a walk-in after them is not listed (though the
    // list has room for its receipt) but makes the list say more matched.
    void prepaidWalkInsCutAtTheirSpellings_data() {
        // Whether one more walk-in is added after the limit's worth of spellings.
        QTest::addColumn<bool>("another");
        QTest::newRow("the spellings up to the limit") << false;
        QTest::newRow("one walk-in more") << true;
    }
    // Half the limit in walk-ins, each with one receipt spelt two ways, fills the spelling slots.
    void prepaidWalkInsCutAtTheirSpellings() {
        QFETCH(bool, another);
        db::Connection& c = m_db->c();
        db::Transaction tx(c); // rolled back at the end
        const int limit = hospitaldb::detail::kMaxNameRows;
        const QString line = QStringLiteral(
            "INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, RevenueID, ItemID, Quantity, Amount, "
            "IdNum, HospNum, Ornumber, ORDate) VALUES ('PA1', ?, 'PA', ?, 1, 1450, 'CASH', ?, ?, '2026-03-10 "
            "08:00:00')");
        QStringList expected;
        // Walk-ins W80000 onwards, one receipt each.
        for (int i = 0; i < limit / 2; ++i) {
            const QString hospNum = QStringLiteral("W8%1").arg(i, 4, 10, QLatin1Char('0'));
            const QString name = QStringLiteral("ZZTWO, A%1").arg(i, 4, 10, QLatin1Char('0'));
            const QString receipt = QStringLiteral("OR-%1").arg(i);
            // The PA001 line uses the plain name.
            c.execute(line, {name, QStringLiteral("PA001"), hospNum, receipt});
            // The PA003 line adds " JR", giving the receipt a second spelling.
            c.execute(line, {name + QStringLiteral(" JR"), QStringLiteral("PA003"), hospNum, receipt});
            expected << hospNum + u'|' + receipt;
        }
        // "ZZTWO, B" sorts after every "A" spelling, so it falls beyond the filled slots.
        if (another)
            c.execute(line, {QStringLiteral("ZZTWO, B"), QStringLiteral("PA001"), QStringLiteral("W9001"),
                             QStringLiteral("OR-9001")});
        // The search by the family name ZZTWO.
        const db::Recordset rs = c.call(QStringLiteral("Clinical_area..spPulmo_RequestTransaction"), {"PA", "ZZTWO"});
        QStringList got;
        for (const QVariantList& r : rs.rows()) {
            got << r[1].toString() + u'|' + r[8].toString();
            // Each receipt comes back as one row, with 2 in column 4 for its two lines.
            QCOMPARE(r[4].toInt(), 2);
        }
        // Only the first walk-ins are listed, even though the list has room for more rows.
        QCOMPARE(got, expected);
        // The extra walk-in makes the list say more matched.
        QCOMPARE(rs.moreMatched(), another);
    }

    // Pins a Christmas morning for the scope of the test, over the pin from init().
    void holidayOnItsDay() {
        ClockPin christmas(QDateTime(QDate(2026, 12, 25), QTime(9, 0)));
        // On that day the holiday table answers one row.
        const db::Recordset today = m_db->c().call(QStringLiteral("Build_file..Build_GetHolidayToday"));
        QCOMPARE(today.recordCount(), 1);
        QCOMPARE(today.text(QStringLiteral("HolidayName")), QStringLiteral("CHRISTMAS DAY"));
        // The greeting procedure answers under a single HolidayGreeting column.
        const db::Recordset greeting = m_db->c().call(QStringLiteral("BUILD_FILE..global_VerifyHoliday"));
        QCOMPARE(greeting.fieldName(0), QStringLiteral("HolidayGreeting"));
        QCOMPARE(greeting.text(0), QStringLiteral("Merry Christmas!"));
    }

    // Each row is one SQL text, spelt as the workstations send it, and the single value it must
    // answer.
    void serverFunctions_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("fn_ComputeAge")
            << "Select Clinical_Area.dbo.fn_ComputeAge ('03/14/1958','03/16/2026 10:00:00 AM') as Age"
            << QVariant(QStringLiteral("68"));
        // The birthday falls one day after the day asked about, so the age is one year less.
        QTest::newRow("fn_ComputeAge the day before the birthday")
            << "Select Clinical_Area.dbo.fn_ComputeAge ('03/17/1958','03/16/2026 10:00:00 AM') as Age"
            << QVariant(QStringLiteral("67"));
        // Born on the day asked about gives 0.
        QTest::newRow("fn_ComputeAge born today")
            << "Select Clinical_Area.dbo.fn_ComputeAge ('03/16/2026','03/16/2026') as Age"
            << QVariant(QStringLiteral("0"));
        // An empty birth date answers NULL, not 0.
        QTest::newRow("fn_ComputeAge of no date")
            << "Select Clinical_Area.dbo.fn_ComputeAge ('','03/16/2026') as Age" << QVariant();
        // Birth dates in the stored year-month-day form are read as well as the workstation form.
        QTest::newRow("fn_ComputeAge of stored dates")
            << "Select Clinical_Area.dbo.fn_ComputeAge ('1958-03-17','2026-03-16 10:00:00') as Age"
            << QVariant(QStringLiteral("67"));
        // Spaces around the birth date and a 'T' between date and time are accepted, and the
        // birthday itself counts.
        QTest::newRow("fn_ComputeAge on the birthday, stored")
            << "Select Clinical_Area.dbo.fn_ComputeAge (' 1958-03-16 ','2026-03-16T23:59:59') as Age"
            << QVariant(QStringLiteral("68"));
        // A day that does not exist answers NULL.
        QTest::newRow("fn_ComputeAge of a day that does not exist")
            << "Select Clinical_Area.dbo.fn_ComputeAge ('1958-02-30','2026-03-16') as Age" << QVariant();
        // The same impossible day written in the short form.
        QTest::newRow("fn_ComputeAge of a day that does not exist, short form")
            << "Select Clinical_Area.dbo.fn_ComputeAge ('2/30/1958','2026-03-16') as Age" << QVariant();
        // A birth date with a midnight time, asked about at 12:30 AM in the workstation's form.
        QTest::newRow("fn_ComputeAge of a stored birth date on a workstation's day")
            << "Select Clinical_Area.dbo.fn_ComputeAge ('1958-03-16 00:00:00','3/16/2026 12:30:00 AM') as Age"
            << QVariant(QStringLiteral("68"));
        // The calendar's edges: leap days that are and are not, a year 0, months and days out of range.
        const auto age = [](const char* birth, const char* on) {
            // Puts the two dates into the call text as given.
            return QStringLiteral("Select Clinical_Area.dbo.fn_ComputeAge ('%1','%2') as Age")
                .arg(QLatin1String(birth), QLatin1String(on));
        };
        // In a year without a leap day, a leap-day birthday has not come by the 28th of February,
        // so the age is one year less.
        QTest::newRow("fn_ComputeAge of a leap-day birth the day before")
            << age("1960-02-29", "2026-02-28 10:00:00") << QVariant(QStringLiteral("65"));
        // By the first of March the birthday has passed, and the age is one year more.
        QTest::newRow("fn_ComputeAge of a leap-day birth the first of March")
            << age("1960-02-29", "2026-03-01") << QVariant(QStringLiteral("66"));
        // A leap-day birth in a real leap year.
        QTest::newRow("fn_ComputeAge of a leap day")
            << age("2024-02-29", "2026-03-16") << QVariant(QStringLiteral("2"));
        // The year 2000 had a leap day (divisible by 400), so it is valid.
        QTest::newRow("fn_ComputeAge of a leap day of a fourth century")
            << age("2000-02-29", "2026-03-16 10:00:00") << QVariant(QStringLiteral("26"));
        // No leap day in 2023, so NULL.
        QTest::newRow("fn_ComputeAge of a leap day of no leap year") << age("2023-02-29", "2026-03-16") << QVariant();
        // 1900 is a century not divisible by 400, so NULL.
        QTest::newRow("fn_ComputeAge of a leap day of a century") << age("1900-02-29", "2026-03-16") << QVariant();
        // Year 0 answers NULL.
        QTest::newRow("fn_ComputeAge of the year 0") << age("0000-03-16", "2026-03-16") << QVariant();
        // A month of 13 answers NULL.
        QTest::newRow("fn_ComputeAge of a thirteenth month") << age("1958-13-01", "2026-03-16") << QVariant();
        // Month 0 answers NULL.
        QTest::newRow("fn_ComputeAge of a month 0") << age("1958-00-10", "2026-03-16") << QVariant();
        // Day 0 answers NULL.
        QTest::newRow("fn_ComputeAge of a day 0") << age("1958-03-00", "2026-03-16") << QVariant();
        // April has 30 days, so NULL.
        QTest::newRow("fn_ComputeAge of the thirty-first of April") << age("1958-04-31", "2026-03-16") << QVariant();
        // The birthday is the day itself, so it counts.
        QTest::newRow("fn_ComputeAge of the thirty-first of December")
            << age("1958-12-31", "2026-12-31 00:00:00") << QVariant(QStringLiteral("68"));
        // A birth after the day answers 0, not a negative age.
        QTest::newRow("fn_ComputeAge of a birth after the day")
            << age("2026-03-17", "2026-03-16 10:00:00") << QVariant(QStringLiteral("0"));
        // Even years after the day, still 0.
        QTest::newRow("fn_ComputeAge of a birth years after the day")
            << age("2030-01-01", "2026-03-16") << QVariant(QStringLiteral("0"));
        // The birth's time of day does not matter: 68 even though the birth time is later than the
        // time asked about.
        QTest::newRow("fn_ComputeAge of a stored time past the day's")
            << age("1958-03-16 23:59:59", "2026-03-16 00:00:00") << QVariant(QStringLiteral("68"));
        // A short birth date can be paired with a stored date.
        QTest::newRow("fn_ComputeAge of a short birth date on a stored day")
            << age("12/31/1999", "2026-03-16 10:00:00") << QVariant(QStringLiteral("26"));
        // The short form of a leap day in a non-leap year answers NULL.
        QTest::newRow("fn_ComputeAge of a short leap day of no leap year")
            << age("2/29/2023", "2026-03-16") << QVariant();
        // A SQL NULL birth date answers NULL.
        QTest::newRow("fn_ComputeAge of no birth date")
            << "Select Clinical_Area.dbo.fn_ComputeAge (NULL,'2026-03-16') as Age" << QVariant();
        // "Y" for an HMO admission.
        QTest::newRow("fn_IsHMO") << "select Clinical_Area.dbo.fn_IsHMO ('250103')  as IsHmo"
                                  << QVariant(QStringLiteral("Y"));
        // "Y" also for a patient in the CCU.
        QTest::newRow("fn_IsHMO of a CCU patient")
            << "select Clinical_Area.dbo.fn_IsHMO ('250114')  as IsHmo" << QVariant(QStringLiteral("Y"));
        // "N" for a personal account.
        QTest::newRow("fn_IsHMO personal")
            << "select Clinical_Area.dbo.fn_IsHMO ('250101')  as IsHmo" << QVariant(QStringLiteral("N"));
        // Gives the patient's name in "FAMILY, GIVEN MIDDLE" form.
        QTest::newRow("fn_GetPatientName") << "Select PATIENT_DATA.dbo.fn_GetPatientName('100103') PatientName"
                                           << QVariant(QStringLiteral("SANTOS, PEDRO MANALO"));
        // The same function also finds walk-ins.
        QTest::newRow("fn_GetPatientName of a walk-in")
            << "Select PATIENT_DATA.dbo.fn_GetPatientName('W1001') PatientName"
            << QVariant(QStringLiteral("ALCANTARA, RODEL MATEO"));
        // An int expectation, so the answer is compared as a number.
        QTest::newRow("isnumeric account")
            << "Select Isnumeric(Accountnum) from patient_data..tbOUtPatient2 where Idnum = '310201B'" << QVariant(1);
        QTest::newRow("isnumeric company")
            << "Select Isnumeric(Accountnum) from patient_data..tbOUtPatient2 where Idnum = '310203B'" << QVariant(0);
        // GETDATE() answers the pinned moment, as text with seconds.
        QTest::newRow("getdate") << "select GETDATE() AS Tdate" << QVariant(QStringLiteral("2026-03-16 10:00:00"));
    }

    // Each row reads one value with scalar(), which is enough for these single-value SELECTs.
    void serverFunctions() {
        QFETCH(QString, sql);
        QFETCH(QVariant, expected);
        // The function's answer, compared below with the shared rules.
        const QVariant got = m_db->c().scalar(sql);
        // On failure the message shows the value received.
        QVERIFY2(sameValue(got, expected), qPrintable(got.toString()));
    }

    // A list computes each patient's age from the stored birth date on the program's day (2026-03-16):
    // stored, short and impossible dates, as the function answers them one at a time.
    void agesOfAListsPatients() {
        // The patients are rolled back at the end.
        db::Connection& c = m_db->c();
        // The transaction that rolls them back.
        db::Transaction tx(c); // rolled back at the end
        // Pairs of a stored birth date and the age expected on the pinned day; a null QVariant
        // means the list must answer NULL.
        const QList<std::pair<QVariant, QVariant>> births{{QStringLiteral("1958-03-16"), QStringLiteral("68")},
                                                          {QStringLiteral("1958-03-17"), QStringLiteral("67")},
                                                          {QStringLiteral("1958-03-16 08:00:00"), QStringLiteral("68")},
                                                          {QStringLiteral("1960-02-29"), QStringLiteral("66")},
                                                          {QStringLiteral("2024-02-29"), QStringLiteral("2")},
                                                          {QStringLiteral("2026-03-17"), QStringLiteral("0")},
                                                          {QStringLiteral("3/17/1958"), QStringLiteral("67")},
                                                          {QStringLiteral(" 1958-03-16 "), QStringLiteral("68")},
                                                          {QStringLiteral("2023-02-29"), QVariant()},
                                                          {QStringLiteral("0000-01-01"), QVariant()},
                                                          {QStringLiteral("1958-13-01"), QVariant()},
                                                          {QStringLiteral("1958-04-31"), QVariant()},
                                                          {QStringLiteral(""), QVariant()},
                                                          {QVariant(), QVariant()},
                                                          {QStringLiteral("not a date"), QVariant()}};
        // Hospital numbers ZA00, ZA01, … and given names A00, A01, …, so the list's order is the
        // order of this table.
        for (int i = 0; i < births.size(); ++i)
            c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, BirthDate) "
                                     "VALUES (?, 'ZZAGE', ?, ?)"),
                      {QStringLiteral("ZA%1").arg(i, 2, 10, QLatin1Char('0')),
                       QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0')), births[i].first});
        // The regular-patient pick list by the name ZZAGE.
        const db::Recordset rs = c.call(QStringLiteral("Clinical_Area..spGlobal_RegularPatients"), {"0", "0", "ZZAGE"});
        // Every birth answers a row, the impossible ones included.
        QCOMPARE(rs.recordCount(), births.size());
        for (int i = 0; i < births.size(); ++i) {
            // Row i must be patient i, so the age compared next belongs to birth i.
            QCOMPARE(rs.rows()[i][0].toString(), QStringLiteral("ZA%1").arg(i, 2, 10, QLatin1Char('0')));
            // The Age column is found by name.
            const QVariant got = rs.rows()[i][rs.indexOf(QStringLiteral("Age"))];
            // On failure the message shows the birth date and the age received.
            QVERIFY2(sameValue(got, births[i].second),
                     qPrintable(QStringLiteral("%1: '%2'").arg(births[i].first.toString(), got.toString())));
        }
    }

    // The regular patients of a last name in the order of their given names, and patients of one full name
    // in the order of their hospital numbers whatever order they were registered in, so that a list cut at
    // its limit holds the same patients on every engine. Searched by exact last name, a number naming a
    // patient of another name (or an admission's patient) lists them among the name's patients in the
    // list's order; a number naming a patient of the name lists that patient once.
    void regularPatientsOfANameInOrder_data() {
        // The three values passed to the regular-patient search.
        QTest::addColumn<QVariantList>("search");
        // number|IDNum for each row, in order.
        QTest::addColumn<QStringList>("listed");
        // ABE (ZT02) comes first, then the three patients named ZZTIE ANA by number (ZT01, ZT03,
        // ZT05), then BEN (ZT04).
        const QStringList ana{"ZT02|", "ZT01|", "ZT03|", "ZT05|", "ZT04|"};
        QTest::newRow("by name") << QVariantList{"0", "0", "ZZTIE"} << ana;
        QTest::newRow("by exact last name") << QVariantList{"", "1", "ZZTIE"} << ana;
        // The number ZZTIX belongs to a ZZTIX patient. ALMA comes before CARL, and ZZTIX is listed
        // once.
        QTest::newRow("a number of the name") << QVariantList{"", "1", "ZZTIX"} << QStringList{"ZT06|", "ZZTIX|"};
        // With no family name ZT04, the number alone finds its patient.
        QTest::newRow("a number alone") << QVariantList{"", "1", "ZT04"} << QStringList{"ZT04|"};
        // The number ZZTIY is the family name ABAD's patient, and admission ZZTIY is ZT08's. The
        // order by family name (ABAD, ZZTIY, ZZTIZ) puts them around ZT07, and ZT08 shows its
        // admission.
        QTest::newRow("numbers of other names")
            << QVariantList{"", "1", "ZZTIY"} << QStringList{"ZZTIY|", "ZT07|", "ZT08|ZZTIY"};
    }
    // Inserts patients out of order, then checks the list's order and membership.
    void regularPatientsOfANameInOrder() {
        QFETCH(QVariantList, search);
        QFETCH(QStringList, listed);
        db::Connection& c = m_db->c();
        db::Transaction tx(c); // rolled back at the end
        // Written out of order so that the order of insertion cannot pass for the name's.
        const QList<QStringList> patients{{"ZT05", "ZZTIE", "ANA"},  {"ZT03", "ZZTIE", "ANA"},  {"ZT04", "ZZTIE", "BEN"},
                                          {"ZT01", "ZZTIE", "ANA"},  {"ZT02", "ZZTIE", "ABE"},  {"ZZTIX", "ZZTIX", "CARL"},
                                          {"ZT06", "ZZTIX", "ALMA"}, {"ZZTIY", "ABAD", "CARLO"}, {"ZT07", "ZZTIY", "ANA"},
                                          {"ZT08", "ZZTIZ", "BOB"}};
        // Only the master file is written.
        for (const QStringList& p : patients)
            c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES (?, ?, ?)"),
                      {p[0], p[1], p[2]});
        // Admission ZZTIY of ZT08 gives a number that matches an admission rather than a patient.
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate) "
                                 "VALUES ('ZZTIY', 'ZT08', '2026-03-15 08:00:00')"));
        // Collects number|IDNum for each row.
        QStringList got;
        // Calls the search with the data row's values.
        const db::Recordset rs = c.call(QStringLiteral("Clinical_Area..spGlobal_RegularPatients"), search);
        for (const QVariantList& r : rs.rows())
            got << r[0].toString() + u'|' + r[1].toString();
        // Compared as whole lists.
        QCOMPARE(got, listed);
    }

    // A call with a number of values its procedure does not take is refused before the procedure runs,
    // with the numbers it takes.
    void wrongArgumentCountsAreRefused_data() {
        // The procedure to call.
        QTest::addColumn<QString>("procedure");
        // The number of values sent.
        QTest::addColumn<int>("count");
        // The whole refusal message, compared exactly.
        QTest::addColumn<QString>("message");
        // Called with one value when it takes none.
        QTest::newRow("none taken") << "CLINICAL_AREA..sp_pulmogetrefnum" << 1
                                    << "Procedure or function CLINICAL_AREA..sp_pulmogetrefnum takes no values, not 1.";
        // Called with one value when it takes two.
        QTest::newRow("too few") << "Clinical_Area..sp_pulmoget_patientbylastname" << 1
                                 << "Procedure or function Clinical_Area..sp_pulmoget_patientbylastname takes 2 "
                                    "values, not 1.";
        // The singular "value" when one is taken.
        QTest::newRow("one taken") << "CLINICAL_AREA..sp_pulmo_getchargeslipbyrefnum" << 2
                                   << "Procedure or function CLINICAL_AREA..sp_pulmo_getchargeslipbyrefnum takes 1 "
                                      "value, not 2.";
        // The forms taken are listed in order, joined with a comma and "or".
        QTest::newRow("between two forms") << "Clinical_Area..sp_pulmoaddbill" << 13
                                           << "Procedure or function Clinical_Area..sp_pulmoaddbill takes 12, 14 or 15 "
                                              "values, not 13.";
        // Called as sp_PulmoAddRequest, the message names sp_pulmoaddrequest, so it gives the
        // registered spelling rather than the caller's.
        QTest::newRow("between the request forms")
            << "CLINICAL_AREA..sp_PulmoAddRequest" << 16
            << "Procedure or function CLINICAL_AREA..sp_pulmoaddrequest takes 14, 18 or 19 values, not 16.";
        // A continuous range is written "18 to 22".
        QTest::newRow("below a range") << "INVENTORY..sp_AppendStockCard" << 17
                                       << "Procedure or function INVENTORY..sp_AppendStockCard takes 18 to 22 values, "
                                          "not 17.";
        // A longer list of forms.
        QTest::newRow("no layout of that size")
            << "Clinical_Area..sp_PulmoSaveEntry" << 7
            << "Procedure or function Clinical_Area..sp_PulmoSaveEntry takes 16, 18, 19, 20, 25 or 28 values, not 7.";
    }
    // Measures the writes before and after the call, checks the refusal message, and then checks
    // that nothing was left open or written.
    void wrongArgumentCountsAreRefused() {
        QFETCH(QString, procedure);
        QFETCH(int, count);
        QFETCH(QString, message);
        // The write total before the call.
        const qint64 before = changesSoFar(m_db->c());
        try {
            // count copies of the text "1".
            m_db->c().call(procedure, QVariantList(count, QStringLiteral("1")));
            // Reached only if the call did not throw.
            QFAIL("called");
        } catch (const db::DbError& e) {
            // The refusal message must match exactly.
            QCOMPARE(e.message(), message);
        }
        // No transaction is left open after the refusal.
        QCOMPARE(m_db->c().transactionDepth(), 0);
        // A refused call wrote nothing.
        QCOMPARE(changesSoFar(m_db->c()), before);
    }

    // Every procedure is one row of one table: no hospital name twice (a later row would silently replace
    // the earlier one), and each row is what a call by that name finds.
    void everyProcedureIsOneRow() {
        // Collects the key of every row across all tables.
        QStringList names;
        // Each table of procedure rows.
        for (const QList<db::ProcedureRow>& table : hospitaldb::detail::procedureTables()) {
            // Each row of a table.
            for (const db::ProcedureRow& row : table) {
                // Every row must have a function; a failure is reported by the row's hospital
                // name.
                QVERIFY2(row.function, row.hospitalName);
                // The hospital name is reduced to the key that parseName gives, so spellings that
                // differ only in ways the key ignores count as the same name.
                names << db::dialect::parseName(QString::fromLatin1(row.hospitalName)).key();
            }
        }
        // A set no smaller than the list means no key appears twice.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
        // Sorted to compare with the registry.
        names.sort();
        // The registry must hold exactly these keys, no more and no fewer.
        QCOMPARE(db::registeredProcedures(), names);
    }
};

// A test main without a GUI, running every private slot in declaration order.
QTEST_GUILESS_MAIN(TestProcedures)
#include "test_procedures.moc"
