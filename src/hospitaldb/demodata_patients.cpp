// The demo data set, part 2: patients. In-patients in every rate class the pricing switches on (room
// classes A to E, HMO, foundation, international company, ICU, special admission), patients the gates of
// the in-patient list refuse (cash basis, closed bill, cleared for discharge), out-patient visits
// (emergency room, HMO, closed bill, foundation, dialysis) and walk-ins.

#include "hospitaldb/demodata_internal.h"

#include "platform/compat/vbdates.h"

namespace hospitaldb::demo {

namespace {

// Formats a date-time for insertion through compat::toIso. Rows store dates as these strings, not
// as QDateTime values.
QString iso(const QDateTime& t) {
    return compat::toIso(t);
}
// Does the same as iso, but for a date without a time. It is used for the newborn's birth and
// registration dates.
QString day(const QDate& d) {
    return compat::toIso(d);
}

} // namespace

// Writes the patient master, the in-patient admissions, the out-patient visits and the walk-ins.
// Nearly every admission, visit and registration time is computed from at, so the data stays
// current relative to the demo clock. Birth dates are fixed, and so are the two older closed
// records, 240877 and 309950B. The IdNum and HospNum values link the tables to one another.
void loadPatients(db::Connection& c, const DemoTime& at) {
    // today is used only for the newborn's birth and registration dates, which are both three days
    // back.
    const QDate today = at.today();
    // The master patient file. Birth dates are fixed; the newborn of the neonatal ICU was born this week.
    insertRows(c, QStringLiteral("PATIENT_DATA..tbMaster"),
               {QStringLiteral("HospNum"), QStringLiteral("LastName"), QStringLiteral("FirstName"),
                QStringLiteral("MiddleName"), QStringLiteral("Sex"), QStringLiteral("BirthDate"),
                QStringLiteral("CivilStatus"), QStringLiteral("HouseStreet"), QStringLiteral("Barangay"),
                QStringLiteral("ZipCode"), QStringLiteral("Town"), QStringLiteral("Province"),
                QStringLiteral("BloodType"), QStringLiteral("SeniorCitizen"), QStringLiteral("RegDate")},
               {
                   {"100101", "DELA CRUZ", "JUAN", "SANTOS", "M", "1958-03-14", "2", "1123 ORORAN ST.", "BRGY. 310",
                    "1003", "STA. CRUZ", "MANILA", "O+", 1, "2019-02-11"},
                   {"100102", "REYES", "MARIA LOURDES", "GARCIA", "F", "1965-07-22", "2", "45 P. NOVAL ST.",
                    "BRGY. 470", "1008", "SAMPALOC", "MANILA", "A+", 0, "2020-06-03"},
                   {"100103", "SANTOS", "PEDRO", "MANALO", "M", "1949-11-02", "3", "12 KAMIAS RD.", "PINYAHAN", "1100",
                    "QUEZON CITY", "METRO MANILA", "B+", 1, "2015-01-20"},
                   {"100104", "GARCIA", "ANA MARIE", "LIM", "F", "1990-05-10", "1", "88 SHAW BLVD.", "WACK-WACK",
                    "1550", "MANDALUYONG", "METRO MANILA", "O-", 0, "2021-09-14"},
                   {"100105", "BAUTISTA", "ROBERTO", "CHAN", "M", "1972-01-30", "2", "3 ORTIGAS AVE.", "SAN ANTONIO",
                    "1600", "PASIG", "METRO MANILA", "AB+", 0, "2018-11-30"},
                   {"100106", "MENDOZA", "CARMELITA", "RAMOS", "F", "1955-09-18", "3", "7 SUCAT RD.", "SAN DIONISIO",
                    "1700", "PARANAQUE", "METRO MANILA", "A-", 1, "2017-04-08"},
                   {"100107", "TAN", "WILLIAM", "GO", "M", "1980-12-05", "2", "21 PASEO DE STA. ROSA", "DON JOSE",
                    "4026", "STA. ROSA", "LAGUNA", "B-", 0, "2022-02-17"},
                   {"100108", "LOPEZ", "BABY BOY", "ALVAREZ", "M", day(today.addDays(-3)), "0", "5 MAGALLANES ST.",
                    "BRGY. 1", "4100", "CAVITE CITY", "CAVITE", "O+", 0, day(today.addDays(-3))},
                   {"100109", "FLORES", "ERLINDA", "PASCUAL", "F", "1946-04-12", "3", "19 MACARTHUR HWY.", "SUMAPANG",
                    "3000", "MALOLOS", "BULACAN", "O+", 1, "2016-07-25"},
                   {"100110", "RAMOS", "DANILO", "CRUZ", "M", "1968-08-08", "2", "60 JASMIN ST.", "DOLORES", "2000",
                    "SAN FERNANDO", "PAMPANGA", "A+", 0, "2020-10-10"},
                   {"100111", "VILLANUEVA", "GLORIA", "SANTOS", "F", "1977-02-14", "4", "14 ESPANA BLVD.", "BRGY. 512",
                    "1008", "SAMPALOC", "MANILA", "B+", 0, "2023-01-05"},
                   {"100112", "CASTRO", "FERDINAND", "MAGSAYSAY", "M", "1960-06-19", "2", "2 AURORA BLVD.", "CUBAO",
                    "1100", "QUEZON CITY", "METRO MANILA", "O+", 1, "2014-03-03"},
                   {"100113", "AQUINO", "JOSEFINA", "REYES", "F", "1952-10-01", "3", "31 RIZAL AVE.", "BRGY. 297",
                    "1003", "STA. CRUZ", "MANILA", "A+", 1, "2013-08-19"},
                   {"100114", "DIZON", "RAFAEL", "UY", "M", "1985-03-03", "1", "9 BONI AVE.", "MALAMIG", "1550",
                    "MANDALUYONG", "METRO MANILA", "O+", 0, "2021-12-01"},
                   {"100115", "PASCUAL", "TERESA", "IGNACIO", "F", "1999-12-12", "1", "77 TOMAS MORATO AVE.",
                    "SACRED HEART", "1100", "QUEZON CITY", "METRO MANILA", "B+", 0, "2022-05-09"},
                   {"100116", "SORIANO", "ALFREDO", "BAUTISTA", "M", "1970-07-07", "2", "40 C. RAYMUNDO AVE.",
                    "CANIOGAN", "1600", "PASIG", "METRO MANILA", "O+", 0, "2019-09-09"},
                   {"100117", "MARQUEZ", "LILIA", "FERNANDEZ", "F", "1962-04-04", "2", "3 DR. A. SANTOS AVE.",
                    "SAN ISIDRO", "1700", "PARANAQUE", "METRO MANILA", "A+", 1, "2018-02-28"},
                   {"100118", "DELA CRUZ", "JOSE", "RIZAL", "M", "1995-06-19", "1", "18 LAON LAAN ST.", "BRGY. 420",
                    "1008", "SAMPALOC", "MANILA", "AB-", 0, "2024-01-15"},
                   {"100119", "GONZALES", "EMMANUEL", "PEREZ", "M", "1975-01-01", "2", "6 MABINI ST.", "SAN VICENTE",
                    "3000", "MALOLOS", "BULACAN", "O+", 0, "2017-11-11"},
                   {"100120", "CRUZ", "ANGELICA MAE", "TORRES", "F", "2014-09-09", "0", "25 BALIC-BALIC ST.",
                    "BRGY. 584", "1008", "SAMPALOC", "MANILA", "O+", 0, "2019-03-21"},
                   {"100121", "DELA CRUZ", "MARIA CLARA", "SANTOS", "F", "1961-11-30", "2", "1123 ORORAN ST.",
                    "BRGY. 310", "1003", "STA. CRUZ", "MANILA", "A+", 1, "2019-02-11"},
                   {"100122", "LIM", "KENNETH", "SY", "M", "1988-08-18", "1", "50 ONGPIN ST.", "BRGY. 293", "1003",
                    "STA. CRUZ", "MANILA", "B+", 0, "2016-10-10"},
               });

    // Admissions, 3 days ago unless said otherwise. AccountNum is the account charged, AccountNum1 the
    // company of the admission.
    const QString adm = iso(at.daysAgo(3, 2 * 3600));
    // adm1 is a day back and is used by admissions 250104, 250109 and 250114. Most of the other
    // admissions use adm.
    const QString adm1 = iso(at.daysAgo(1, 5 * 3600));
    // There are 15 admissions. AccountNum holds either the patient's own HospNum, for self-pay, or
    // a company account. AccountNum1 is filled for the company admissions, and also for 250108,
    // which is charged to 100109 but has AccountNum1 set to the foundation C0301. 250111 alone
    // among the current rows has a BillingDate and a LateCharges value of 0. 240877 is a closed
    // earlier stay of patient 100101, with fixed dates and a discharge date. It has no row in
    // tbPatient2 or in the history table.
    insertRows(c, QStringLiteral("PATIENT_DATA..tbPatient"),
               {QStringLiteral("IdNum"), QStringLiteral("HospNum"), QStringLiteral("AdmDate"),
                QStringLiteral("DcrDate"), QStringLiteral("BillingDate"), QStringLiteral("RoomID"),
                QStringLiteral("DoctorID"), QStringLiteral("AccountNum"), QStringLiteral("AccountNum1"),
                QStringLiteral("LateCharges"), QStringLiteral("Diagnosis")},
               {
                   {"250101", "100101", adm, QVariant(), QVariant(), "201", "D103", "100101", QVariant(), QVariant(),
                    "COPD IN ACUTE EXACERBATION"},
                   {"250102", "100102", adm, QVariant(), QVariant(), "210", "D103", "100102", QVariant(), QVariant(),
                    "BRONCHIAL ASTHMA"},
                   {"250103", "100103", adm, QVariant(), QVariant(), "305", "D101", "C0101", "C0101", QVariant(),
                    "COMMUNITY-ACQUIRED PNEUMONIA"},
                   {"250104", "100107", adm1, QVariant(), QVariant(), "401", "D102", "C0201", "C0201", QVariant(),
                    "PULMONARY EMBOLISM, R/O"},
                   {"250105", "100105", adm, QVariant(), QVariant(), "501", "D105", "C0202", "C0202", QVariant(),
                    "CONGESTIVE HEART FAILURE"},
                   {"250106", "100106", adm, QVariant(), QVariant(), "ICU-1", "D101", "100106", QVariant(), QVariant(),
                    "ACUTE RESPIRATORY FAILURE"},
                   {"250107", "100108", iso(at.daysAgo(3)), QVariant(), QVariant(), "NICU-1", "D104", "100108",
                    QVariant(), QVariant(), "RESPIRATORY DISTRESS SYNDROME"},
                   {"250108", "100109", adm, QVariant(), QVariant(), "202", "D103", "100109", "C0301", QVariant(),
                    "PULMONARY TUBERCULOSIS"},
                   {"250109", "100110", adm1, QVariant(), QVariant(), "306", "D107", "100110", QVariant(), QVariant(),
                    "POST-OP ATELECTASIS"},
                   {"250110", "100111", adm, QVariant(), QVariant(), "210", "D108", "100111", QVariant(), QVariant(),
                    "PNEUMONIA"},
                   {"250111", "100112", iso(at.daysAgo(6)), QVariant(), iso(at.daysAgo(1)), "202", "D103", "100112",
                    QVariant(), 0, "BRONCHIECTASIS"},
                   {"250112", "100113", iso(at.daysAgo(5)), QVariant(), QVariant(), "305", "D102", "100113",
                    QVariant(), QVariant(), "ASTHMA IN REMISSION"},
                   {"250113", "100114", iso(at.daysAgo(4)), QVariant(), QVariant(), "306", "D101", "100114",
                    QVariant(), QVariant(), "PNEUMOTHORAX, RESOLVED"},
                   {"250114", "100104", adm1, QVariant(), QVariant(), "CCU-1", "D105", "C0102", "C0102", QVariant(),
                    "MYOCARDIAL INFARCTION"},
                   {"240877", "100101", "2024-08-02 09:14:00", "2024-08-07 15:30:00", "2024-08-07 11:00:00", "202",
                    "D103", "100101", QVariant(), 1, "COPD"},
               });
    // There is one row for each current admission, 250101 to 250114, and none for 240877. 250110
    // alone has Askcashbasis 1, and it is the only row with a non-NULL okeyklv. The
    // AdmissionTypeID is "JC" for 250108, "9" for 250109 and "R" for all others.
    insertRows(c, QStringLiteral("PATIENT_DATA..tbPatient2"),
               {QStringLiteral("IdNum"), QStringLiteral("AdmissionTypeID"), QStringLiteral("Askcashbasis"),
                QStringLiteral("okeyklv"), QStringLiteral("okeycs"), QStringLiteral("IsPHIC")},
               {
                   {"250101", "R", 0, QVariant(), 0, 1},
                   {"250102", "R", 0, QVariant(), 0, 0},
                   {"250103", "R", 0, QVariant(), 0, 1},
                   {"250104", "R", 0, QVariant(), 0, 0},
                   {"250105", "R", 0, QVariant(), 0, 0},
                   {"250106", "R", 0, QVariant(), 0, 1},
                   {"250107", "R", 0, QVariant(), 0, 1},
                   {"250108", "JC", 0, QVariant(), 0, 1},
                   {"250109", "9", 0, QVariant(), 0, 0},
                   {"250110", "R", 1, 0, 0, 0},
                   {"250111", "R", 0, QVariant(), 0, 1},
                   {"250112", "R", 0, QVariant(), 0, 0},
                   {"250113", "R", 0, QVariant(), 0, 1},
                   {"250114", "R", 0, QVariant(), 0, 0},
               });
    // This table is keyed on the admission's IDNum, not on HospNum. Precautions is NULL where none
    // apply, while Weight and Height are always filled as text that includes the unit.
    insertRows(
        c, QStringLiteral("PATIENT_DATA..tbPatientHistory"),
        {QStringLiteral("IDNum"), QStringLiteral("Precautions"), QStringLiteral("Weight"), QStringLiteral("Height")},
        {
            {"250101", "ON HOME OXYGEN; NO SEDATIVES", "58 KG", "165 CM"},
            {"250102", QVariant(), "62 KG", "158 CM"},
            {"250103", "ALLERGIC TO PENICILLIN", "60 KG", "168 CM"},
            {"250104", QVariant(), "78 KG", "175 CM"},
            {"250105", QVariant(), "85 KG", "170 CM"},
            {"250106", "FALL RISK; ON MECHANICAL VENTILATOR", "55 KG", "152 CM"},
            {"250107", "NEONATE - STRICT ASEPSIS", "2.4 KG", "47 CM"},
            {"250108", "AIRBORNE PRECAUTIONS (PTB)", "44 KG", "150 CM"},
            {"250109", QVariant(), "70 KG", "172 CM"},
            {"250110", QVariant(), "57 KG", "160 CM"},
            {"250111", QVariant(), "66 KG", "169 CM"},
            {"250112", QVariant(), "53 KG", "155 CM"},
            {"250113", QVariant(), "68 KG", "178 CM"},
            {"250114", "BLEEDING PRECAUTIONS", "59 KG", "161 CM"},
        });

    // Out-patient visits of today (open) and one older visit.
    const QString visit = iso(at.ago(3 * 3600));
    // There are eight visits. The seven open ones start a few hours back, and 309950B is an older
    // closed visit with fixed dates. Each IdNum ends in "B". Only 310202B has an ERNum. Only
    // 310203B is charged to a company, C0102, with HosPlan "C". 310205B has HosPlan "I". Velanto
    // is 1 only for 310206B. 310204B has a BillingDate and OPDStatus "B". Each row's 14 values
    // follow the 14 columns.
    insertRows(c, QStringLiteral("PATIENT_DATA..tbOutPatient"),
               {QStringLiteral("IdNum"), QStringLiteral("HospNum"), QStringLiteral("AdmDate"),
                QStringLiteral("DcrDate"), QStringLiteral("BillingDate"), QStringLiteral("AccountNum"),
                QStringLiteral("ERNum"), QStringLiteral("HosPlan"), QStringLiteral("Velanto"),
                QStringLiteral("LateCharges"), QStringLiteral("OPDStatus"), QStringLiteral("DoctorID1"),
                QStringLiteral("Class"), QStringLiteral("Complaint")},
               {
                   {"310201B", "100115", visit, QVariant(), QVariant(), "100115", QVariant(), QVariant(), 0, QVariant(),
                    "A", "D108", "A", "CHRONIC COUGH"},
                   {"310202B", "100116", iso(at.ago(5 * 3600)), QVariant(), QVariant(), "100116", "ER-2231",
                    QVariant(), 0, QVariant(), "A", "D103", "A", "DIFFICULTY OF BREATHING"},
                   {"310203B", "100117", visit, QVariant(), QVariant(), "C0102", QVariant(), "C", 0, QVariant(), "A",
                    "D102", "A", "PRE-EMPLOYMENT PFT"},
                   {"310204B", "100118", iso(at.ago(6 * 3600)), QVariant(), iso(at.ago(3600)), "100118",
                    QVariant(), QVariant(), 0, 0, "B", "D108", "A", "FEVER AND COUGH"},
                   {"310205B", "100119", visit, QVariant(), QVariant(), "100119", QVariant(), "I", 0, QVariant(), "A",
                    "D105", "A", "HEMODIALYSIS, SHORTNESS OF BREATH"},
                   {"310206B", "100120", visit, QVariant(), QVariant(), "100120", QVariant(), QVariant(), 1, QVariant(),
                    "A", "D104", "A", "ASTHMA FOLLOW-UP"},
                   {"310207B", "100121", visit, QVariant(), QVariant(), "100121", QVariant(), QVariant(), 0, QVariant(),
                    "A", "D101", "A", "SPIROMETRY REQUEST"},
                   {"309950B", "100115", "2025-01-20 10:00:00", "2025-01-20 13:00:00", "2025-01-20 12:30:00", "100115",
                    QVariant(), QVariant(), 0, 0, "C", "D108", "A", "CONSULTATION"},
               });
    // There is one row for each of today's seven visits and none for 309950B. AccountNum repeats
    // the value in tbOutPatient for each IdNum, and the two tables must agree.
    insertRows(c, QStringLiteral("PATIENT_DATA..tbOutPatient2"),
               {QStringLiteral("IdNum"), QStringLiteral("AccountNum"), QStringLiteral("IsPHIC")},
               {{"310201B", "100115", 0},
                {"310202B", "100116", 1},
                {"310203B", "C0102", 0},
                {"310204B", "100118", 0},
                {"310205B", "100119", 1},
                {"310206B", "100120", 0},
                {"310207B", "100121", 0}});
    // Only three visits have history rows; the other visits have no entry here.
    insertRows(
        c, QStringLiteral("PATIENT_DATA..tbOutpatientHistory"),
        {QStringLiteral("IDNum"), QStringLiteral("Precautions"), QStringLiteral("Weight"), QStringLiteral("Height")},
        {{"310201B", QVariant(), "50 KG", "157 CM"},
         {"310202B", "CONTACT PRECAUTIONS", "72 KG", "170 CM"},
         {"310205B", "DIALYSIS ACCESS - LEFT ARM", "64 KG", "167 CM"}});

    // Walk-ins registered this month, and the walk-in counter at the last of them.
    insertRows(c, QStringLiteral("PATIENT_DATA..tbCashPatient"),
               {QStringLiteral("HospNum"), QStringLiteral("LastName"), QStringLiteral("FirstName"),
                QStringLiteral("MiddleName"), QStringLiteral("Address1"), QStringLiteral("Address2"),
                QStringLiteral("Address3"), QStringLiteral("ZipCode"), QStringLiteral("Sex"),
                QStringLiteral("BirthDate"), QStringLiteral("CivilStatusID"), QStringLiteral("Age"),
                QStringLiteral("RegDate")},
               {
                   {"W1001", "ALCANTARA", "RODEL", "MATEO", "8 DAPITAN ST.", "BRGY. 450", "SAMPALOC, MANILA", "1008",
                    "M", "1983-02-02", "2", QVariant(), iso(at.daysAgo(12))},
                   {"W1002", "BUENAVENTURA", "SUSAN", "LORENZO", "15 DON A. ROCES AVE.", "OBRERO",
                    "QUEZON CITY, METRO MANILA", "1100", "F", "1979-05-21", "2", QVariant(), iso(at.daysAgo(2))},
                   {"W1003", "CORPUZ", "MARK ANTHONY", "DE GUZMAN", "2 ANONAS ST.", "BRGY. 630", "STA. CRUZ, MANILA",
                    "1003", "M", "2001-10-10", "1", QVariant(), iso(at.daysAgo(1))},
                   {"W1004", "DE LEON", "FE", "MACARAEG", "101 E. RODRIGUEZ AVE.", "UGONG", "PASIG, METRO MANILA",
                    "1600", "F", "1950-01-15", "3", QVariant(), iso(at.ago(2 * 3600))},
               });
    // Both counter values are written to match W1004, the last walk-in row above: lastopd holds
    // the full number and transnum holds its digits, "1004".
    insertRows(c, QStringLiteral("PATIENT_DATA..tbLastWalkInNum"),
               {QStringLiteral("ID"), QStringLiteral("lastopd"), QStringLiteral("transnum")}, {{1, "W1004", "1004"}});
}

} // namespace hospitaldb::demo
