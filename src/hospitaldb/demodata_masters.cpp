// The demo data set, part 1: the master files of a believable pulmonary section.

#include "hospitaldb/demodata_internal.h"

#include "platform/compat/vbdates.h"

namespace hospitaldb::demo {

// Builds one parameterized INSERT for the given table and columns and runs it once per row,
// binding each row's values to the placeholders by position. Each row must therefore carry exactly
// as many values as there are columns, in the same order. The table and column names go straight
// into the SQL text, so only fixed literals like the ones in this file belong there. An empty rows
// list executes nothing.
void insertRows(db::Connection& c, const QString& table, const QStringList& columns, const QList<QVariantList>& rows) {
    QStringList marks;
    // One "?" per column; three columns give "?, ?, ?", which the join below turns into the VALUES
    // list.
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    // The three-argument arg() fills %1, %2 and %3 in a single pass, so a "%" inside a column list
    // is not substituted again.
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    // The SQL text is identical for every row; only the bound values change from one execute to
    // the next.
    for (const QVariantList& row : rows)
        c.execute(sql, row);
}

namespace {

// Writes the section's revenue codes. The six codes with paactive "Y" are the section's own; the
// five with "N" belong to other services that rows elsewhere in the data still refer to, such as
// "HK" for the cardiology exams and "LR" for the laser exam. Only "PH" and "CS" have
// SearchInventory 1 and fill StockCardRevenueID, LocationID and InvCode. Their LocationID values
// "20" and "21" are the pharmacy and central supply locations that loadInventory writes. "HS"
// alone has WithItems "N".
void loadRevenueCodes(db::Connection& c) {
    // The section's own exams, doctors' fees, oxygen, equipment, and its medicines and supplies, which the
    // section issues from the pharmacy ('20') and central supply ('21') stocks.
    insertRows(c, QStringLiteral("BUILD_FILE..tbCoRevenueCode"),
               {QStringLiteral("RevenueID"), QStringLiteral("Revenue"), QStringLiteral("paactive"),
                QStringLiteral("StockCardRevenueID"), QStringLiteral("WithItems"), QStringLiteral("SearchInventory"),
                QStringLiteral("LocationID"), QStringLiteral("InvCode"), QStringLiteral("LGRP")},
               {
                   {"PA", "PULMONARY / RESPIRATORY CARE", "Y", QVariant(), "Y", 0, QVariant(), QVariant(), "C"},
                   {"MD", "DOCTOR'S / READER'S FEE", "Y", QVariant(), "Y", 0, QVariant(), QVariant(), "C"},
                   {"OX", "OXYGEN", "Y", QVariant(), "Y", 0, QVariant(), QVariant(), "C"},
                   {"EQ", "EQUIPMENT RENTAL", "Y", QVariant(), "Y", 0, QVariant(), QVariant(), "C"},
                   {"PH", "PULMO MEDICINES", "Y", "PH", "Y", 1, "20", "PHARMA", "C"},
                   {"CS", "PULMO SUPPLIES", "Y", "CS", "Y", 1, "21", "CSR", "C"},
                   {"HS", "HOSPITAL SERVICES", "N", QVariant(), "N", 0, QVariant(), QVariant(), "C"},
                   {"RU", "RADIOLOGY - ULTRASOUND", "N", QVariant(), "Y", 0, QVariant(), QVariant(), "C"},
                   {"RN", "RADIOLOGY - X-RAY", "N", QVariant(), "Y", 0, QVariant(), QVariant(), "C"},
                   {"LR", "LASER", "N", QVariant(), "Y", 0, QVariant(), QVariant(), "C"},
                   {"HK", "CARDIOLOGY", "N", QVariant(), "Y", 0, QVariant(), QVariant(), "C"},
               });
}

// Writes the section's exam price list, deriving every rate and professional fee from two numbers
// per exam. It then adds the oxygen and equipment charges, which use explicit rates, and a single
// laser exam.
void loadExams(db::Connection& c) {
    // The column order built here must match the order in which the loop below appends values.
    // Every row has 36 values: 3 identifying columns, 22 rate columns and 11 trailing columns.
    QStringList columns{QStringLiteral("KLVExamID"), QStringLiteral("KlvExam"), QStringLiteral("RevenueID")};
    // There are 22 rate columns: 9 class rates, Outpatient, 10 HMO rates and the two ICU rates.
    // They are matched in turn by 10, 10 and 2 values appended per exam.
    for (const char* r :
         {"RateA",    "RateB",      "RateC",    "RateD",    "RateE",    "RateF",     "RateG",    "RateH",
          "RateI",    "Outpatient", "HMORateA", "HMORateB", "HMORateC", "HMORateD",  "HMORateE", "HMORateF",
          "HMORateG", "HMORateH",   "HMORateI", "HMORateJ", "ICURate",  "HMOICURate"})
        columns << QString::fromLatin1(r);
    // The last 11 columns are filled by fixRate, unrestricted, formType, two literal "A"s, five
    // fees and the WithPF flag.
    columns << QStringLiteral("FixRate") << QStringLiteral("Unrestricted") << QStringLiteral("Formtype")
            << QStringLiteral("Status") << QStringLiteral("Classification") << QStringLiteral("ProfFeeA")
            << QStringLiteral("ProfFeeB") << QStringLiteral("ProfFeeC") << QStringLiteral("ProfFeeD")
            << QStringLiteral("ProfFeeE") << QStringLiteral("WithPF");
    // Holds the per-exam inputs. base becomes RateA and Outpatient, and every other rate is a
    // multiple of it. readerFee becomes ProfFeeA, and the other fees scale from it. An empty
    // formType is stored as an empty string, not NULL.
    struct Exam {
        const char* code;
        const char* name;
        double base;
        const char* fixRate;
        const char* unrestricted;
        const char* formType;
        double readerFee;
    };
    // Every rate column is filled: class rates rise with the room class, HMO and international rates sit
    // above the class rates, the ICU rates above both.
    const Exam exams[] = {
        {"PA001", "ARTERIAL BLOOD GAS (ABG)", 1450, "Y", "1", "A", 300},
        {"PA002", "ABG WITH ELECTROLYTES", 1950, "Y", "1", "A", 350},
        {"PA003", "PULMONARY FUNCTION TEST (SPIROMETRY)", 2200, "Y", "1", "S", 500},
        {"PA004", "PEAK FLOW MEASUREMENT", 350, "Y", "1", "P", 0},
        {"PA005", "NEBULIZATION (PER SESSION)", 280, "Y", "1", "N", 0},
        {"PA006", "CHEST PHYSIOTHERAPY", 450, "Y", "1", "", 0},
        {"PA007", "INCENTIVE SPIROMETRY TRAINING", 380, "N", "1", "", 0},
        {"PA008", "MECHANICAL VENTILATOR (PER DAY)", 4800, "Y", "1", "", 0},
        {"PA009", "BIPAP / CPAP (PER DAY)", 3200, "Y", "1", "", 0},
        {"PA010", "ENDOTRACHEAL SUCTIONING", 320, "N", "1", "", 0},
        {"PA011", "PULSE OXIMETRY MONITORING (PER DAY)", 600, "Y", "1", "", 0},
        {"PA012", "BRONCHODILATOR RESPONSE STUDY", 2600, "Y", "0", "S", 600},
    };
    QList<QVariantList> rows;
    for (const Exam& e : exams) {
        QVariantList row{QString::fromLatin1(e.code), QString::fromLatin1(e.name), QStringLiteral("PA")};
        // qRound turns each product into an int, so every rate is a whole number. For PA001, with
        // base 1450, RateB is 1595, RateF is 1160 and HMORateA is 1885. RateF uses a factor of
        // 0.80, so it sits below RateA.
        const double b = e.base;
        // RateA..RateI, Outpatient
        for (double f : {1.00, 1.10, 1.20, 1.30, 1.45, 0.80, 1.05, 1.25, 1.15, 1.00})
            row << qRound(b * f);
        // HMORateA..HMORateJ
        for (double f : {1.30, 1.40, 1.50, 1.60, 1.75, 1.30, 1.35, 1.40, 1.45, 1.90})
            row << qRound(b * f);
        // ICURate is 1.60 times base and HMOICURate is 1.95 times base. For PA005, with base 280,
        // that gives 448 and 546.
        row << qRound(b * 1.60) << qRound(b * 1.95);
        // The two literal "A"s fill Status and Classification for every exam.
        row << QString::fromLatin1(e.fixRate) << QString::fromLatin1(e.unrestricted) << QString::fromLatin1(e.formType)
            << QStringLiteral("A") << QStringLiteral("A");
        // ProfFeeA to ProfFeeE run from 1.0 to 1.8 times the reader's fee. PA003, with a fee of
        // 500, gets 500, 600, 700, 800 and 900. An exam with a fee of 0 gets five zeros.
        for (double f : {1.0, 1.2, 1.4, 1.6, 1.8})
            row << qRound(e.readerFee * f);
        // WithPF is 1 only for exams with a reader's fee, which are PA001, PA002, PA003 and PA012.
        // It is 0 for the other eight.
        row << (e.readerFee > 0 ? 1 : 0);
        rows << row;
    }
    // All twelve rows are built before the single insert call, and all are charged to revenue code
    // "PA".
    insertRows(c, QStringLiteral("BUILD_FILE..tbCoKLVExam"), columns, rows);

    // Oxygen and equipment charges are written with all ten class rates spelled out, and no HMO or
    // ICU columns. Each row has 15 values, matching the 15 columns. In every row, RateF is the
    // lowest rate. OX003 charges the same 950 in every class except RateF.
    insertRows(
        c, QStringLiteral("BUILD_FILE..tbCoOtherRevenue"),
        {QStringLiteral("OtherRevenueID"), QStringLiteral("OtherRevenue"), QStringLiteral("RevenueID"),
         QStringLiteral("RateA"), QStringLiteral("RateB"), QStringLiteral("RateC"), QStringLiteral("RateD"),
         QStringLiteral("RateE"), QStringLiteral("RateF"), QStringLiteral("RateG"), QStringLiteral("RateH"),
         QStringLiteral("RateI"), QStringLiteral("Outpatient"), QStringLiteral("FixRate"), QStringLiteral("Status")},
        {
            {"OX001", "OXYGEN PER HOUR (NASAL CANNULA)", "OX", 85, 90, 95, 100, 110, 70, 90, 95, 100, 90, "Y", "A"},
            {"OX002", "OXYGEN PER HOUR (FACE MASK)", "OX", 110, 115, 120, 130, 140, 90, 115, 120, 125, 115, "Y", "A"},
            {"OX003", "OXYGEN TANK (PER DAY, HOME USE)", "OX", 950, 950, 950, 950, 950, 800, 950, 950, 950, 950, "N",
             "A"},
            {"EQ001", "NEBULIZER RENTAL (PER DAY)", "EQ", 150, 160, 170, 180, 200, 120, 160, 170, 180, 160, "Y", "A"},
            {"EQ002", "VENTILATOR RENTAL (PER DAY)", "EQ", 2500, 2600, 2700, 2800, 3000, 2000, 2600, 2700, 2800, 2600,
             "Y", "A"},
            {"EQ003", "PULSE OXIMETER RENTAL (PER DAY)", "EQ", 200, 210, 220, 230, 250, 160, 210, 220, 230, 210, "N",
             "A"},
        });

    // A single laser exam. Its ProfFeeC is NULL while the other four fees are set. Its code shares
    // the "LR" prefix of a revenue code marked "N" above.
    insertRows(c, QStringLiteral("BUILD_FILE..tbCoLaserExam"),
               {QStringLiteral("OLExamID"), QStringLiteral("OLExam"), QStringLiteral("ProfFeeA"),
                QStringLiteral("ProfFeeB"), QStringLiteral("ProfFeeC"), QStringLiteral("ProfFeeD"),
                QStringLiteral("ProfFeeE")},
               {{"LR001", "LASER BRONCHOSCOPY", 3000, 3500, QVariant(), 4500, 5000}});
}

// Writes the location and lookup tables: rooms, towns, civil statuses, dosage frequencies and
// packages.
void loadPlaces(db::Connection& c) {
    // The room class comes from RoomClassID, not from the station. ICU-1, ICU-2 and NICU-1 are
    // class "C", and CCU-1 is class "D". The ER row has a RoomRate of 0. RoomIDs 201, 202, 210,
    // 305, 306, 401, 501, ICU-1, NICU-1 and CCU-1 are the ones the in-patient admissions use.
    insertRows(c, QStringLiteral("BUILD_FILE..tbCoRoom"),
               {QStringLiteral("RoomID"), QStringLiteral("StationID"), QStringLiteral("RoomClassID"),
                QStringLiteral("Description"), QStringLiteral("RoomRate")},
               {
                   {"201", "2W", "A", "WARD 2 WEST - BED 1", 900},
                   {"202", "2W", "A", "WARD 2 WEST - BED 2", 900},
                   {"210", "2W", "B", "SEMI-PRIVATE 2 WEST", 1800},
                   {"305", "3N", "C", "PRIVATE 3 NORTH", 3200},
                   {"306", "3N", "C", "PRIVATE 3 NORTH", 3200},
                   {"401", "4S", "D", "DELUXE 4 SOUTH", 5200},
                   {"501", "5E", "E", "SUITE 5 EAST", 8500},
                   {"ICU-1", "ICU", "C", "INTENSIVE CARE UNIT", 9000},
                   {"ICU-2", "ICU", "C", "INTENSIVE CARE UNIT", 9000},
                   {"NICU-1", "NICU", "C", "NEONATAL ICU", 8000},
                   {"CCU-1", "CCU", "D", "CORONARY CARE UNIT", 9500},
                   {"ER", "ER", "A", "EMERGENCY ROOM", 0},
               });
    // Each ZipCode, Town and Province combination used by the patient master and walk-in rows
    // appears here with the same spelling. Zip 1003, for example, is STA. CRUZ, MANILA.
    insertRows(c, QStringLiteral("BUILD_FILE..tbCoTown"),
               {QStringLiteral("ZipCode"), QStringLiteral("Town"), QStringLiteral("Province")},
               {
                   {"1003", "STA. CRUZ", "MANILA"},
                   {"1008", "SAMPALOC", "MANILA"},
                   {"1100", "QUEZON CITY", "METRO MANILA"},
                   {"1550", "MANDALUYONG", "METRO MANILA"},
                   {"1600", "PASIG", "METRO MANILA"},
                   {"1700", "PARANAQUE", "METRO MANILA"},
                   {"3000", "MALOLOS", "BULACAN"},
                   {"4026", "STA. ROSA", "LAGUNA"},
                   {"4100", "CAVITE CITY", "CAVITE"},
                   {"2000", "SAN FERNANDO", "PAMPANGA"},
               });
    // The IDs are the digit strings "0" to "5". Patient rows store the same strings, for example
    // "0" for the newborn and the child.
    insertRows(
        c, QStringLiteral("BUILD_FILE..tbCoCivilStatus"),
        {QStringLiteral("CivilStatusID"), QStringLiteral("CivilStatus")},
        {{"0", "CHILD"}, {"1", "SINGLE"}, {"2", "MARRIED"}, {"3", "WIDOW/ER"}, {"4", "SEPARATED"}, {"5", "DIVORCED"}});
    // Frequency is stored as text and counts doses per day. Q4H gives "6" because 24 / 4 = 6, and
    // Q6H gives "4". PRN is stored as "1".
    insertRows(c, QStringLiteral("BUILD_FILE..tbCoDosage"),
               {QStringLiteral("DosageID"), QStringLiteral("Dosage"), QStringLiteral("Frequency")},
               {{"PRN", "AS NEEDED", "1"},
                {"OD", "ONCE A DAY", "1"},
                {"BID", "TWICE A DAY", "2"},
                {"TID", "THREE TIMES A DAY", "3"},
                {"QID", "FOUR TIMES A DAY", "4"},
                {"Q4H", "EVERY 4 HOURS", "6"},
                {"Q6H", "EVERY 6 HOURS", "4"}});
    // Only the package IDs and names are written; no contents are attached to them here.
    insertRows(c, QStringLiteral("BUILD_FILE..tbCoPackage"),
               {QStringLiteral("PackageID"), QStringLiteral("PackageName")},
               {{"PKG01", "ASTHMA CARE PACKAGE"}, {"PKG02", "VENTILATOR CARE PACKAGE"}});
}

// Writes the paying companies, the markup percentages and the doctors.
void loadPeople(db::Connection& c) {
    // Class is "P", "C" or "F". Only C0201 has InterNational "Y". Only the two class "C" companies
    // have non-zero MarkupIn and MarkupOut, for example 15 and 10 for C0201. The patient rows
    // refer to all five accounts.
    insertRows(c, QStringLiteral("BUILD_FILE..tbCoCompany"),
               {QStringLiteral("AccountNum"), QStringLiteral("Company"), QStringLiteral("Class"),
                QStringLiteral("InterNational"), QStringLiteral("MarkupIn"), QStringLiteral("MarkupOut")},
               {
                   {"C0101", "MEDICARD PHILIPPINES INC.", "P", "N", 0, 0},
                   {"C0102", "MAXICARE HEALTHCARE CORP.", "P", "N", 0, 0},
                   {"C0201", "PACIFIC OFFSHORE DRILLING LTD.", "C", "Y", 15, 10},
                   {"C0202", "LUZON ELECTRIC COOPERATIVE", "C", "N", 10, 5},
                   {"C0301", "SAN LORENZO HOSPITAL FOUNDATION", "F", "N", 0, 0},
               });
    // Markup is a whole-number percent stored next to a description that repeats it.
    insertRows(c, QStringLiteral("BUILD_FILE..tbCoMarkup"),
               {QStringLiteral("MarkupID"), QStringLiteral("Markup"), QStringLiteral("Description")},
               {{"1", 10, "10% - AFTER OFFICE HOURS"},
                {"2", 15, "15% - PORTABLE / BEDSIDE"},
                {"3", 20, "20% - STAT PROCEDURE"}});
    // IsPulmonologist is 1 only for D101 and D102, the two doctors whose Specialization is
    // PULMONOLOGY. Every doctor has Status "A".
    insertRows(c, QStringLiteral("BUILD_FILE..tbCoDoctor"),
               {QStringLiteral("DoctorID"), QStringLiteral("LastName"), QStringLiteral("FirstName"),
                QStringLiteral("MiddleName"), QStringLiteral("Specialization"), QStringLiteral("IsPulmonologist"),
                QStringLiteral("Status")},
               {
                   {"D101", "SANTIAGO", "RAMON", "LEGASPI", "PULMONOLOGY", 1, "A"},
                   {"D102", "VILLANUEVA", "CORAZON", "DIZON", "PULMONOLOGY", 1, "A"},
                   {"D103", "MENDOZA", "ERNESTO", "CRUZ", "INTERNAL MEDICINE", 0, "A"},
                   {"D104", "AQUINO", "TERESITA", "GOMEZ", "PEDIATRICS", 0, "A"},
                   {"D105", "FERNANDEZ", "MIGUEL", "TAN", "CARDIOLOGY", 0, "A"},
                   {"D106", "CASTILLO", "LOURDES", "RAMOS", "ANESTHESIOLOGY", 0, "A"},
                   {"D107", "NAVARRO", "ANTONIO", "SY", "SURGERY", 0, "A"},
                   {"D108", "ROXAS", "ISABEL", "MARTIN", "FAMILY MEDICINE", 0, "A"},
               });
}

// Writes the stock locations, the item master, the on-hand quantities, one inventory switch and
// two cardiology exams.
void loadInventory(db::Connection& c) {
    // Locations "20" and "21" are the ones the "PH" and "CS" revenue codes point to. Location "35"
    // is the section's own stock room, which the loop below also stocks.
    insertRows(c, QStringLiteral("INVENTORY..tbInvLocation"),
               {QStringLiteral("LocationID"), QStringLiteral("Location")},
               {{"20", "PHARMACY"}, {"21", "CENTRAL SUPPLY ROOM"}, {"35", "PULMONARY STOCK ROOM"}});
    // The 14 columns match the 14 values in each item row. Status is 0 on every item except 10008.
    // SellingPriceIn is above SellingPriceOut, which is above SocializedPrice, and CompanyPrice is
    // the highest of the four; item 10001, for example, has 32, 30, 24 and 36. Only 10007 has a
    // HemoClassification.
    const QStringList columns{QStringLiteral("ItemID"),          QStringLiteral("ItemName"),
                              QStringLiteral("GenericName"),     QStringLiteral("ClassificationName"),
                              QStringLiteral("RevenueID"),       QStringLiteral("Unit"),
                              QStringLiteral("Status"),          QStringLiteral("UnitCost"),
                              QStringLiteral("SellingPriceIn"),  QStringLiteral("SellingPriceOut"),
                              QStringLiteral("SocializedPrice"), QStringLiteral("CompanyPrice"),
                              QStringLiteral("IsPNF"),           QStringLiteral("HemoClassification")};
    // Medicines (numeric codes, 'PH') and supplies ('CS'); one inactive item, one out of stock, one
    // dialysis-classified drug off the formulary.
    insertRows(c, QStringLiteral("INVENTORY..tbInvMaster"), columns,
               {
                   {"10001", "VENTOLIN NEBULES 2.5MG/2.5ML", "SALBUTAMOL", "BRONCHODILATOR", "PH", "NEB", 0, 18, 32, 30,
                    24, 36, 1, QVariant()},
                   {"10002", "COMBIVENT UDV 2.5ML", "IPRATROPIUM + SALBUTAMOL", "BRONCHODILATOR", "PH", "NEB", 0, 38,
                    65, 60, 50, 72, 1, QVariant()},
                   {"10003", "PULMICORT RESPULES 500MCG", "BUDESONIDE", "CORTICOSTEROID", "PH", "NEB", 0, 120, 210, 195,
                    170, 230, 1, QVariant()},
                   {"10004", "FLUIMUCIL 300MG/3ML AMPULE", "ACETYLCYSTEINE", "MUCOLYTIC", "PH", "AMP", 0, 55, 95, 90,
                    75, 105, 0, QVariant()},
                   {"10005", "STERILE WATER FOR INHALATION 500ML", "STERILE WATER", "DILUENT", "PH", "BOT", 0, 45, 80,
                    75, 60, 85, 1, QVariant()},
                   {"10006", "PLAIN NSS 0.9% 10ML (NEB)", "SODIUM CHLORIDE", "DILUENT", "PH", "AMP", 0, 8, 15, 14, 12,
                    16, 1, QVariant()},
                   {"10007", "EPOETIN ALFA 4000IU", "EPOETIN ALFA", "HEMATINIC", "PH", "VIAL", 0, 850, 1350, 1300, 1100,
                    1450, 0, "ESA"},
                   {"10008", "AMINOPHYLLINE 250MG AMP", "AMINOPHYLLINE", "BRONCHODILATOR", "PH", "AMP", 1, 20, 38, 35,
                    30, 40, 1, QVariant()},
                   {"20001", "NEBULIZER KIT (ADULT)", "NEBULIZER KIT", "RESPIRATORY SUPPLY", "CS", "PC", 0, 45, 95, 90,
                    80, 100, 0, QVariant()},
                   {"20002", "NASAL CANNULA (ADULT)", "NASAL CANNULA", "RESPIRATORY SUPPLY", "CS", "PC", 0, 25, 55, 50,
                    45, 60, 0, QVariant()},
                   {"20003", "OXYGEN FACE MASK WITH TUBING", "FACE MASK", "RESPIRATORY SUPPLY", "CS", "PC", 0, 38, 80,
                    75, 65, 85, 0, QVariant()},
                   {"20004", "SUCTION CATHETER FR 14", "SUCTION CATHETER", "RESPIRATORY SUPPLY", "CS", "PC", 0, 12, 30,
                    28, 24, 32, 0, QVariant()},
                   {"20005", "ABG SYRINGE, HEPARINIZED 3ML", "ABG SYRINGE", "LABORATORY SUPPLY", "CS", "PC", 0, 60, 120,
                    115, 100, 130, 0, QVariant()},
                   {"20006", "ENDOTRACHEAL TUBE 7.5", "ET TUBE", "AIRWAY SUPPLY", "CS", "PC", 0, 95, 190, 180, 160, 200,
                    0, QVariant()},
                   {"20007", "INCENTIVE SPIROMETER", "INCENTIVE SPIROMETER", "RESPIRATORY SUPPLY", "CS", "PC", 0, 180,
                    350, 330, 290, 370, 0, QVariant()},
               });
    // Each item gets one stock row at its source location and one at stock room "35", so the 15
    // items give 30 rows.
    QList<QVariantList> stock;
    // The item IDs must match those written to tbInvMaster above. Item 20003 is the only one with
    // 0 on hand.
    const QList<std::pair<const char*, double>> onHand = {{"10001", 480}, {"10002", 260}, {"10003", 90}, {"10004", 75},
                                                          {"10005", 40},  {"10006", 600}, {"10007", 12}, {"10008", 30},
                                                          {"20001", 150}, {"20002", 210}, {"20003", 0},  {"20004", 320},
                                                          {"20005", 95},  {"20006", 25},  {"20007", 18}};
    // The structured binding unpacks each pair into its item code and its quantity.
    for (const auto& [item, qty] : onHand) {
        const QString id = QString::fromLatin1(item);
        // The location is chosen by the first character of the ID. "10003" starts with '1' and
        // goes to pharmacy "20". "20004" goes to central supply "21" with 320 on hand. The reorder
        // level is 10 at both locations.
        stock << QVariantList{id, id.startsWith(u'1') ? QStringLiteral("20") : QStringLiteral("21"), qty, 10};
        // Stock room "35" gets 20 units of every item except those with nothing at the source.
        // Item 20003 therefore gets 0 here as well. The reorder level is 5.
        stock << QVariantList{id, QStringLiteral("35"), qty > 0 ? 20 : 0, 5};
    }
    // All 30 stock rows go in with a single call.
    insertRows(c, QStringLiteral("INVENTORY..tbinvent"),
               {QStringLiteral("ItemID"), QStringLiteral("LocationID"), QStringLiteral("OnHand"),
                QStringLiteral("ReorderLevel")},
               stock);
    // A single switch row keyed "89" with KeyValue 0; the description names its setting.
    insertRows(c, QStringLiteral("INVENTORY..tbInvSwitch"),
               {QStringLiteral("IDKey"), QStringLiteral("KeyValue"), QStringLiteral("Description")},
               {{"89", 0, "SOCIALIZED PRICING"}});
    // These cardiology exams use revenue code "HK", which loadRevenueCodes marks with paactive
    // "N".
    insertRows(c, QStringLiteral("CARDIO..tbHrtExam"),
               {QStringLiteral("ExamID"), QStringLiteral("Exam"), QStringLiteral("RevenueID"), QStringLiteral("Rate")},
               {{"HK001", "12-LEAD ECG", "HK", 450}, {"HK002", "2D ECHO", "HK", 3500}});
}

// Writes the section's calendar, its interpretation texts, its user-rights list, its program
// setting and its numbering counters. today is used only for the holiday date.
void loadSectionSettings(db::Connection& c, const QDate& today) {
    // The holiday is always December 25 of today's year, so it falls in the same year as the other
    // dates in the demo data.
    insertRows(c, QStringLiteral("BUILD_FILE..tbCoHoliday"),
               {QStringLiteral("HolidayDate"), QStringLiteral("HolidayName"), QStringLiteral("HolidayGreeting")},
               {{compat::toIso(QDate(today.year(), 12, 25)), "CHRISTMAS DAY", "Merry Christmas!"}});
    // The codes are two-digit strings, "01" to "06".
    insertRows(c, QStringLiteral("CLINICAL_AREA..tbPulmoInterpretation"),
               {QStringLiteral("Code"), QStringLiteral("Interpretation")},
               {
                   {"01", "NORMAL ACID-BASE BALANCE WITH ADEQUATE OXYGENATION."},
                   {"02", "UNCOMPENSATED RESPIRATORY ACIDOSIS WITH MILD HYPOXEMIA."},
                   {"03", "PARTIALLY COMPENSATED METABOLIC ACIDOSIS, ADEQUATE OXYGENATION."},
                   {"04", "FULLY COMPENSATED RESPIRATORY ALKALOSIS, MORE THAN ADEQUATE OXYGENATION."},
                   {"05", "COMBINED RESPIRATORY AND METABOLIC ACIDOSIS WITH SEVERE HYPOXEMIA."},
                   {"06", "MILD OBSTRUCTIVE VENTILATORY DEFECT, SIGNIFICANT BRONCHODILATOR RESPONSE."},
               });
    // The rights rows are generated so that each ItemID matches the 1-based position of its name
    // in the list.
    QList<QVariantList> rights;
    // There are 20 names. The one at index 12 is the placeholder "(not used)".
    const char* names[] = {"Assessment",
                           "Charge Entry",
                           "In-Patient Request Entry",
                           "Discharge Notice",
                           "Pharmacy and CSR Request Entry",
                           "Result Entry",
                           "Result Inquiry",
                           "Request Cancellation",
                           "Re-Print Chargeslip",
                           "Patient's Ledger",
                           "Census by Station",
                           "All Patient Census",
                           "(not used)",
                           "Audit Report",
                           "Statistical Report",
                           "Monthly Report",
                           "Daily Income Report",
                           "Assessment Status",
                           "Pharmacy and CSR Request Status",
                           "Receivable Entry / Result Cancellation"};
    // The bound of 20 must match the number of names; a shorter list would read past the end of
    // the array. ItemID is i + 1, so "Assessment" is "1" and the last name is "20".
    for (int i = 0; i < 20; ++i)
        rights << QVariantList{QString::number(i + 1), QString::fromLatin1(names[i]),
                               i == 12 ? QStringLiteral("I") : QStringLiteral("A")};
    // Item 13 alone gets status "I"; the other nineteen get "A".
    insertRows(c, QStringLiteral("CLINICAL_AREA..tbPulmoUserSettings"),
               {QStringLiteral("ItemID"), QStringLiteral("Description"), QStringLiteral("Status")}, rights);
    // A single setting row. "0" is stored as text in Status.
    insertRows(c, QStringLiteral("CLINICAL_AREA..tblProgramSettings"),
               {QStringLiteral("ID"), QStringLiteral("Description"), QStringLiteral("Status")},
               {{"PDAF", "ALLOW PDAF CHARGING", "0"}});
    // Counters: the next charge slip, request and pharmacy reference; tax-authority and older counters.
    insertRows(c, QStringLiteral("CLINICAL_AREA..tbPulmoCounter"),
               {QStringLiteral("CounterID"), QStringLiteral("ChargeSlip"), QStringLiteral("RequestNum"),
                QStringLiteral("PHChargeSlip")},
               {{1, 1250, 5001, 500}});
    // Department "PA" starts with IPDSlip 1001 and OPDSlip 501.
    insertRows(c, QStringLiteral("CLINICAL_AREA..tbChargeSlipSetUp"),
               {QStringLiteral("DepartmentCode"), QStringLiteral("IPDSlip"), QStringLiteral("OPDSlip")},
               {{"PA", 1001, 501}});
    // tbPulmoSlip holds 1221, which is below the 1250 ChargeSlip stored in tbPulmoCounter.
    insertRows(c, QStringLiteral("CLINICAL_AREA..tbPulmoSlip"), {QStringLiteral("ID"), QStringLiteral("ChargeSlip")},
               {{1, 1221}});
    // The laboratory's charge slips of the same numbers ("C" number "W"), which the older counter may not
    // be set to.
    insertRows(c, QStringLiteral("LABORATORY..tbLabMaster"),
               {QStringLiteral("RequestNum"), QStringLiteral("RefNum"), QStringLiteral("HospNum"),
                QStringLiteral("IdNum"), QStringLiteral("ItemID")},
               {{70101, "C1300W", "100101", "250101", "LAB001"}, {70102, "C1301W", "100106", "250106", "LAB004"}});
    // The assessment number starts at 3001, in a single row with ID 1.
    insertRows(c, QStringLiteral("BILLING..tbAssessmentNum"), {QStringLiteral("ID"), QStringLiteral("AssessmentNum")},
               {{1, 3001}});
}

} // namespace

// Runs the six loaders in a fixed order. The revenue codes go in before the exams, charges and
// items that refer to them, and the locations go in before the stock rows that use them. today is
// passed only to loadSectionSettings.
void loadMasters(db::Connection& c, const QDate& today) {
    loadRevenueCodes(c);
    loadExams(c);
    loadPlaces(c);
    loadPeople(c);
    loadInventory(c);
    loadSectionSettings(c, today);
}

} // namespace hospitaldb::demo
