// The large-data generator. The demo data set gives the masters, users and the demo section; on top of
// it three years of a large hospital: patients with skewed surnames (so common names return many rows),
// admissions with stays of a few days (a few hundred current at any time), out-patient visits, walk-ins,
// and charges of one to four lines posted in time order, with everything the charge saves, result saves,
// nurse stations, cashier and audit trail leave behind.
//
// Speed: one transaction, the schema's secondary indexes dropped during the load and built once at the
// end, prepared statements reused, keys inserted in increasing order, no journal while the file is being
// made (it is new: a failed run leaves nothing worth keeping), synced only as the load commits.

#include "hospitaldb/generator.h"

#include "hospitaldb/demodata.h"
#include "hospitaldb/hospitaldb.h"

#include "hospitaldb/generator_support.h"

#include "platform/db/dberror.h"
#include "platform/forms/clock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace hospitaldb {

namespace {

using namespace gen;

// Syncs a folder's entries to the disk: the name of a file made in it is found there after a power cut.
void syncFolder(const QString& folder) {
    // Opening the folder read-only as a directory gives a descriptor that fsync accepts, and
    // O_CLOEXEC keeps it out of any child process started meanwhile.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // rc is -1 both when the folder would not open and when fsync fails, so the single test below
    // covers both failures.
    const int rc = fd < 0 ? -1 : ::fsync(fd);
    // errno is read before close, because close could overwrite it and the message must name the
    // failure of open or fsync.
    const int error = errno;
    // Only a descriptor that opened is closed; -1 is never passed to close.
    if (fd >= 0)
        ::close(fd);
    // Reached on either failure; the message carries strerror of the errno saved above.
    if (rc != 0)
        throw db::DbError(QStringLiteral("The folder %1 could not be synced to the disk: %2")
                              .arg(folder, QString::fromLocal8Bit(std::strerror(error))));
}

// ---- The hospital being generated --------------------------------------------------------------------

struct Patient {
    // The key as text: "2000001" upward for registered patients and "W200001" upward for walk-ins,
    // so keys go in increasing.
    QString hospNum;
    QString last;
    QString first;
    // Drawn uniformly from the surname table, not from a first-name table.
    QString middle;
};

// One shape for admissions, visits and walk-ins. makeCharges reaches it through a kind and an
// index, and `patient` selects the patient list by that kind.
struct Encounter {
    int patient;     // index into patients, or into walk-ins for a walk-in
    qint64 start;    // wall seconds
    // Zero marks an open encounter. It is set when the drawn end falls at or after now, and both
    // the discharge notices and makeWaitingWork test it.
    qint64 end;      // discharge or end of visit; 0 while open
    // An index into kRooms, read only for admissions; visits keep -1 and walk-ins set it to -1.
    int room = -1;   // admissions
    char type = 'I'; // 'I' admission, 'O' visit, 'W' walk-in
    // The admission number ("4000001" upward), the visit number ("5000001B" upward) or "CASH" for
    // a walk-in.
    QString idNum;
    // Either the patient's own hospital number or a company code from kCompanies.
    QString account;
};

// A charge waiting to be written; events are sorted on `when` so that request numbers rise with
// their dates.
struct ChargeEvent {
    qint64 when;
    // Packed as kind * 100000000 + index: kind 0 is an admission, 1 a visit, 2 a walk-in. Kind 1
    // with index 42 gives 100000042.
    int encounter;
};

// Builds the rows table by table through Inserters that share m_db and the row counter m_rows. The
// make steps fill the in-memory lists that later steps index, so run calls them in a fixed order.
class Generator {
public:
    // The random source is seeded from the options' seed. The progress callback may be empty;
    // say() checks it before calling.
    Generator(QSqlDatabase& db, const GenerateOptions& o, const std::function<void(const QString&)>& progress)
        : m_db(db), m_options(o), m_random(o.seed), m_progress(progress) {}

    // Returns m_rows, which the Inserters add to as they write, and generate reports it as the row
    // count.
    qint64 run(const QDateTime& now);

private:
    void say(const QString& text) {
        if (m_progress)
            m_progress(text);
    }
    // Fills m_patients and m_walkIns, and creates one walk-in encounter per walk-in.
    // makeEncounters and makeCharges index these lists, so this step runs first.
    void makePatients();
    void makeEncounters();
    // Sets m_lastRequest and m_lastSlip, which run then writes into the section's counter.
    void makeCharges();
    void makeWaitingWork();
    void makeLogins();

    // "LAST, FIRST MIDDLE", written as the patient name on a walk-in's cash assessment lines.
    QString name(const Patient& p) const { return p.last + QStringLiteral(", ") + p.first + u' ' + p.middle; }

    // A reference: the database must outlive the generator.
    QSqlDatabase& m_db;
    GenerateOptions m_options;
    Random m_random;
    std::function<void(const QString&)> m_progress;
    // Each Inserter receives this counter, and run returns it.
    qint64 m_rows = 0;
    // Wall seconds of the clock passed to run; m_from is m_now minus the span in days, and every
    // activity date falls between the two.
    qint64 m_now = 0;
    qint64 m_from = 0;
    // Indexed by Encounter::patient for admissions and visits.
    std::vector<Patient> m_patients;
    std::vector<Patient> m_walkIns;
    std::vector<Encounter> m_admissions;
    std::vector<Encounter> m_visits;
    // Built in step with m_walkIns, so entry i belongs to walk-in i.
    std::vector<Encounter> m_walkInEncounters;
    // Last request and slip numbers used. run stores each plus one in the counter, so new entries
    // continue after them.
    qint64 m_lastRequest = 0;
    qint64 m_lastSlip = 0;
};

// Seconds in a day. Years are reckoned as 365 days throughout.
constexpr qint64 kDay = 86400;
// The longest span; generate rejects any days value above kYears * 365.
constexpr int kYears = 3;
// The share of three years' admissions, visits and walk-ins that a shorter span holds.
double spanShare(const GenerateOptions& o) {
    return std::min(1.0, o.days / (kYears * 365.0));
}
// Employee codes for the generated rows. "2001" to "2006" are the therapists that generate adds
// before running.
const QStringList kUsers = {QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("2001"),
                            QStringLiteral("2002"), QStringLiteral("2003"), QStringLiteral("2004"),
                            QStringLiteral("2005"), QStringLiteral("2006")};

void Generator::makePatients() {
    // Columns are given by name, and each add below passes values in the same order.
    Inserter master(m_db, QStringLiteral("PATIENT_DATA..tbMaster"),
                    {QStringLiteral("HospNum"), QStringLiteral("LastName"), QStringLiteral("FirstName"),
                     QStringLiteral("MiddleName"), QStringLiteral("Sex"), QStringLiteral("BirthDate"),
                     QStringLiteral("CivilStatus"), QStringLiteral("HouseStreet"), QStringLiteral("Barangay"),
                     QStringLiteral("ZipCode"), QStringLiteral("Town"), QStringLiteral("Province"),
                     QStringLiteral("SeniorCitizen"), QStringLiteral("RegDate")},
                    m_rows);
    // Integer division comes first. With 100000 patients and 365 days: 100000/20 = 5000, times
    // 0.333 gives 1666 walk-ins. With 30 patients, 30/20 = 1, and the floor lifts the result to
    // 10.
    const int walkIns = std::max(10, int(m_options.patients / 20 * spanShare(m_options)));
    m_patients.reserve(size_t(m_options.patients));
    // The patients' file is the same whatever the span of the activity: registered over three years.
    const qint64 registeredFrom = m_now - kYears * 365 * kDay;
    // Numbers 2000001 + i rise with i, so the master file's keys arrive in increasing order.
    for (int i = 0; i < m_options.patients; ++i) {
        // About 48% male; the first-name table follows the sex.
        const bool male = m_random.chance(0.48);
        // A skewed draw on the surname makes a few surnames common, so a search on one returns
        // many rows. The first name is skewed more mildly and the middle name is uniform.
        Patient p{QString::number(2000001 + i), QString::fromLatin1(kSurnames[m_random.skewed(countOf(kSurnames))]),
                  QString::fromLatin1(male ? kMaleNames[m_random.skewed(countOf(kMaleNames), 1.6)]
                                           : kFemaleNames[m_random.skewed(countOf(kFemaleNames), 1.6)]),
                  QString::fromLatin1(kSurnames[m_random.range(0, countOf(kSurnames) - 1)])};
        // An age of up to 95 years plus up to 364 days, counted back from now in 365-day years.
        const qint64 birth = m_now - m_random.range(0, 95) * 365 * kDay - m_random.range(0, 364) * kDay;
        const Town& t = kTowns[m_random.range(0, countOf(kTowns) - 1)];
        // Senior when more than 60 such years old.
        const bool senior = m_now - birth > 60 * 365 * kDay;
        // Civil status is 0 under 18 and 1 to 3 otherwise. The registration date falls anywhere in
        // the three years before now, whatever the span.
        master.add(
            p.hospNum, p.last, p.first, p.middle, male ? QStringLiteral("M") : QStringLiteral("F"), isoDate(birth),
            QString::number(m_now - birth < 18 * 365 * kDay ? 0 : m_random.range(1, 3)),
            QStringLiteral("%1 %2").arg(m_random.range(1, 2500)).arg(QLatin1String(kStreets[m_random.range(0, 9)])),
            QStringLiteral("BRGY. %1").arg(m_random.range(1, 800)), QLatin1String(t.zip), QLatin1String(t.town),
            QLatin1String(t.province), senior ? 1 : 0, isoText(registeredFrom + m_random.range(0, m_now - registeredFrom)));
        m_patients.push_back(std::move(p));
    }
    // The walk-in register uses different column names and joins town and province into one
    // address line.
    Inserter cash(m_db, QStringLiteral("PATIENT_DATA..tbCashPatient"),
                  {QStringLiteral("HospNum"), QStringLiteral("LastName"), QStringLiteral("FirstName"),
                   QStringLiteral("MiddleName"), QStringLiteral("Address1"), QStringLiteral("Address2"),
                   QStringLiteral("Address3"), QStringLiteral("ZipCode"), QStringLiteral("Sex"),
                   QStringLiteral("BirthDate"), QStringLiteral("CivilStatusID"), QStringLiteral("RegDate")},
                  m_rows);
    for (int i = 0; i < walkIns; ++i) {
        const bool male = m_random.chance(0.5);
        // Walk-in numbers are "W200001" upward; the last one is written to tbLastWalkInNum below.
        Patient p{QStringLiteral("W%1").arg(200001 + i),
                  QString::fromLatin1(kSurnames[m_random.skewed(countOf(kSurnames))]),
                  QString::fromLatin1(male ? kMaleNames[m_random.skewed(countOf(kMaleNames), 1.6)]
                                           : kFemaleNames[m_random.skewed(countOf(kFemaleNames), 1.6)]),
                  QString::fromLatin1(kSurnames[m_random.range(0, countOf(kSurnames) - 1)])};
        const Town& t = kTowns[m_random.range(0, countOf(kTowns) - 1)];
        // Registered in order over the years, so the register's dates rise with its numbers.
        const qint64 reg = m_from + (m_now - m_from) * i / walkIns;
        cash.add(p.hospNum, p.last, p.first, p.middle,
                 QStringLiteral("%1 %2").arg(m_random.range(1, 900)).arg(QLatin1String(kStreets[m_random.range(0, 9)])),
                 QStringLiteral("BRGY. %1").arg(m_random.range(1, 800)),
                 QStringLiteral("%1, %2").arg(QLatin1String(t.town), QLatin1String(t.province)), QLatin1String(t.zip),
                 male ? QStringLiteral("M") : QStringLiteral("F"), isoDate(m_now - m_random.range(1, 80) * 365 * kDay),
                 QString::number(m_random.range(1, 3)), isoText(reg));
        // Fields in order are patient i, start at registration, end 0, no room, type 'W', idNum
        // "CASH" and the walk-in's number as the account. makeCharges bounds a walk-in's charges
        // by start plus 20 days, not by end.
        m_walkInEncounters.push_back({i, reg, 0, -1, 'W', QStringLiteral("CASH"), p.hospNum});
        m_walkIns.push_back(std::move(p));
    }
    // Records the last number handed out. With 1666 walk-ins it writes 'W201666' and '201666'.
    exec(m_db, QStringLiteral("UPDATE PATIENT_DATA..tbLastWalkInNum SET lastopd = 'W%1', transnum = '%1'")
                   .arg(200000 + walkIns));
}

void Generator::makeEncounters() {
    // 40% of patients as admissions and 60% as visits, each scaled by the span's share and never
    // fewer than 10. makeCharges relies on that floor for a non-empty list.
    const int admissions = std::max(10, int(m_options.patients * 0.4 * spanShare(m_options)));
    const int visits = std::max(10, int(m_options.patients * 0.6 * spanShare(m_options)));
    Inserter patient(m_db, QStringLiteral("PATIENT_DATA..tbPatient"),
                     {QStringLiteral("IdNum"), QStringLiteral("HospNum"), QStringLiteral("AdmDate"),
                      QStringLiteral("DcrDate"), QStringLiteral("BillingDate"), QStringLiteral("RoomID"),
                      QStringLiteral("DoctorID"), QStringLiteral("AccountNum"), QStringLiteral("AccountNum1")},
                     m_rows);
    Inserter patient2(m_db, QStringLiteral("PATIENT_DATA..tbPatient2"),
                      {QStringLiteral("IdNum"), QStringLiteral("AdmissionTypeID"), QStringLiteral("Askcashbasis"),
                       QStringLiteral("okeyklv"), QStringLiteral("IsPHIC")},
                      m_rows);
    Inserter history(
        m_db, QStringLiteral("PATIENT_DATA..tbPatientHistory"),
        {QStringLiteral("IDNum"), QStringLiteral("Precautions"), QStringLiteral("Weight"), QStringLiteral("Height")},
        m_rows);
    // Admissions start in time order; a stay lasts one to fourteen days, most a few.
    std::vector<qint64> starts(static_cast<size_t>(admissions));
    // Starts are drawn uniformly up to an hour before now and then sorted, so admission numbers
    // rise with admission dates.
    for (qint64& s : starts)
        s = m_from + m_random.range(0, m_now - m_from - 3600);
    std::sort(starts.begin(), starts.end());
    for (int i = 0; i < admissions; ++i) {
        Encounter e;
        e.type = 'I';
        // Any patient may be drawn more than once, so one patient can have several admissions.
        e.patient = int(m_random.range(0, qint64(m_patients.size()) - 1));
        e.start = starts[size_t(i)];
        // One day, plus whole days from an exponential draw with mean 3.5, plus up to one more
        // day. A draw of 0.5 gives -ln 0.5 × 3.5 ≈ 2.43, which truncates to 2, so the stay is 3
        // days and some hours.
        const qint64 stay = (1 + qint64(-std::log(1.0 - m_random.real()) * 3.5)) * kDay + m_random.range(0, kDay);
        // A stay that would end at or after now stays open with end 0; these are the current
        // admissions.
        e.end = e.start + stay < m_now ? e.start + stay : 0;
        // A skewed draw, so some rooms fill more often than others; the room's factor later scales
        // the section's prices.
        e.room = int(m_random.skewed(countOf(kRooms), 1.3));
        e.idNum = QString::number(4000001 + i);
        const Patient& p = m_patients[size_t(e.patient)];
        const bool company = m_random.chance(0.25);
        // About a quarter of admissions are charged to a company, and only those also fill
        // AccountNum1.
        e.account = company ? QString::fromLatin1(kCompanies[m_random.range(0, countOf(kCompanies) - 1)]) : p.hospNum;
        // About 4% of open admissions get a billing date an hour before now, although they have no
        // discharge date.
        const bool closedBill = e.end == 0 && m_random.chance(0.04);
        // DcrDate is null while the admission is open. A discharged admission is billed three
        // hours before it leaves.
        patient.add(e.idNum, p.hospNum, isoText(e.start), e.end ? QVariant(isoText(e.end)) : QVariant(),
                    e.end        ? QVariant(isoText(e.end - 3 * 3600))
                    : closedBill ? QVariant(isoText(m_now - 3600))
                                 : QVariant(),
                    QLatin1String(kRooms[e.room].id), QLatin1String(kDoctors[m_random.range(0, 7)]), e.account,
                    company ? QVariant(e.account) : QVariant());
        // The draws are chained: "JC" at 3%, then "9" at 2% of what remains, else "R". Two chance
        // draws are consumed only when the first fails.
        patient2.add(e.idNum,
                     m_random.chance(0.03)   ? QStringLiteral("JC")
                     : m_random.chance(0.02) ? QStringLiteral("9")
                                             : QStringLiteral("R"),
                     m_random.chance(0.02) ? 1 : 0, 0, m_random.chance(0.6) ? 1 : 0);
        history.add(e.idNum, m_random.chance(0.1) ? QVariant(QStringLiteral("FALL RISK")) : QVariant(),
                    QStringLiteral("%1 KG").arg(m_random.range(40, 95)),
                    QStringLiteral("%1 CM").arg(m_random.range(145, 185)));
        m_admissions.push_back(std::move(e));
    }

    // Visits follow the same pattern as admissions: sorted starts, then one row in each of two
    // tables.
    Inserter outPatient(m_db, QStringLiteral("PATIENT_DATA..tbOutPatient"),
                        {QStringLiteral("IdNum"), QStringLiteral("HospNum"), QStringLiteral("AdmDate"),
                         QStringLiteral("DcrDate"), QStringLiteral("BillingDate"), QStringLiteral("AccountNum"),
                         QStringLiteral("ERNum"), QStringLiteral("HosPlan"), QStringLiteral("OPDStatus"),
                         QStringLiteral("DoctorID1"), QStringLiteral("Class")},
                        m_rows);
    Inserter outPatient2(m_db, QStringLiteral("PATIENT_DATA..tbOutPatient2"),
                         {QStringLiteral("IdNum"), QStringLiteral("AccountNum"), QStringLiteral("IsPHIC")}, m_rows);
    // The starts vector is reused for visits, drawn up to ten minutes before now.
    starts.assign(size_t(visits), 0);
    for (qint64& s : starts)
        s = m_from + m_random.range(0, m_now - m_from - 600);
    std::sort(starts.begin(), starts.end());
    for (int i = 0; i < visits; ++i) {
        Encounter e;
        e.type = 'O';
        e.patient = int(m_random.range(0, qint64(m_patients.size()) - 1));
        e.start = starts[size_t(i)];
        // A visit lasts one to five hours; one still running at now stays open with end 0.
        const qint64 length = m_random.range(3600, 5 * 3600);
        e.end = e.start + length < m_now ? e.start + length : 0;
        // Visit numbers carry a "B" suffix, e.g. "5000001B".
        e.idNum = QStringLiteral("%1B").arg(5000001 + i);
        const Patient& p = m_patients[size_t(e.patient)];
        const bool company = m_random.chance(0.15);
        // Company visits use only the first two companies.
        e.account = company ? QString::fromLatin1(kCompanies[m_random.range(0, 1)]) : p.hospNum;
        const bool er = m_random.chance(0.2);
        // An ER number for about 20% of visits. HosPlan "C" marks a company visit, and OPDStatus
        // is "C" once ended and "A" while open.
        outPatient.add(e.idNum, p.hospNum, isoText(e.start), e.end ? QVariant(isoText(e.end)) : QVariant(),
                       e.end ? QVariant(isoText(e.end - 600)) : QVariant(), e.account,
                       er ? QVariant(QStringLiteral("ER-%1").arg(i)) : QVariant(),
                       company ? QVariant(QStringLiteral("C")) : QVariant(),
                       e.end ? QStringLiteral("C") : QStringLiteral("A"), QLatin1String(kDoctors[m_random.range(0, 7)]),
                       QStringLiteral("A"));
        // tbOutPatient2 repeats the account and carries IsPHIC at about 30%.
        outPatient2.add(e.idNum, e.account, m_random.chance(0.3) ? 1 : 0);
        m_visits.push_back(std::move(e));
    }
}

void Generator::makeCharges() {
    // Charges in time order: two of three on admissions, most of the rest on visits, a few on walk-ins
    // (paid at the cashier first, so their requests carry the official receipt).
    const qint64 requests = m_options.requests;
    // One charge per two requested lines, and at least one. Each charge writes one to four lines,
    // and the loop stops once `requests` lines are written.
    const qint64 charges = std::max<qint64>(1, requests / 2);
    std::vector<ChargeEvent> events;
    events.reserve(size_t(charges));
    for (qint64 i = 0; i < charges; ++i) {
        const double r = m_random.real();
        int kind;
        const std::vector<Encounter>* list;
        // About 65% of charges go to admissions, 30% to visits and 5% to walk-ins.
        if (r < 0.65) {
            kind = 0;
            list = &m_admissions;
        } else if (r < 0.95) {
            kind = 1;
            list = &m_visits;
        } else {
            kind = 2;
            list = &m_walkInEncounters;
        }
        // Each list holds at least ten entries, so the range is never empty.
        const int index = int(m_random.range(0, qint64(list->size()) - 1));
        const Encounter& e = (*list)[size_t(index)];
        // A walk-in's charges fall within 20 days of registration, capped at now. An open
        // encounter's charges run up to now.
        const qint64 end = kind == 2 ? std::min(m_now, e.start + 20 * kDay) : (e.end ? e.end : m_now);
        // The time is drawn from the encounter's start to a minute before its end; the max keeps
        // the range non-empty for short encounters.
        const qint64 when = e.start + m_random.range(0, std::max<qint64>(1, end - e.start - 60));
        // Capped a minute before now, and packed as kind * 100000000 + index for the loop below.
        events.push_back({std::min(when, m_now - 60), kind * 100000000 + index});
    }
    // Sorted by time, so request, slip and receipt numbers are handed out in date order.
    std::sort(events.begin(), events.end(), [](const ChargeEvent& a, const ChargeEvent& b) { return a.when < b.when; });

    const QStringList requestColumns{
        QStringLiteral("RequestNum"),      QStringLiteral("HospNum"),       QStringLiteral("IDNum"),
        QStringLiteral("ItemID"),          QStringLiteral("Amount"),        QStringLiteral("DoctorID"),
        QStringLiteral("PatientType"),     QStringLiteral("RefNum"),        QStringLiteral("UserID"),
        QStringLiteral("NurseRequestNum"), QStringLiteral("Formtype"),      QStringLiteral("Quantity"),
        QStringLiteral("RequestFlag"),     QStringLiteral("RevenueID"),     QStringLiteral("Stat"),
        QStringLiteral("Remarks"),         QStringLiteral("Discount"),      QStringLiteral("DoctorName"),
        QStringLiteral("transdate"),       QStringLiteral("RequestStatus"), QStringLiteral("reasoncancellation"),
        QStringLiteral("AssessID")};
    Inserter request(m_db, QStringLiteral("CLINICAL_AREA..tbPulmoMaster"), requestColumns, m_rows);
    Inserter logBook(m_db, QStringLiteral("CLINICAL_AREA..tbPulmoLogBook"),
                     {QStringLiteral("Requestnum"), QStringLiteral("HospNum"), QStringLiteral("IDNum"),
                      QStringLiteral("ItemID"), QStringLiteral("RefNum"), QStringLiteral("PatientType"),
                      QStringLiteral("transdate")},
                     m_rows);
    Inserter nurseLog(m_db, QStringLiteral("STATION..tbNurseLogBook"),
                      {QStringLiteral("HospNum"), QStringLiteral("IdNum"), QStringLiteral("PatientType"),
                       QStringLiteral("DepartmentID"), QStringLiteral("RevenueID"), QStringLiteral("ItemID"),
                       QStringLiteral("Description"), QStringLiteral("Quantity"), QStringLiteral("Amount"),
                       QStringLiteral("RequestNum"), QStringLiteral("referencenum"), QStringLiteral("RecordStatus"),
                       QStringLiteral("RequestDate"), QStringLiteral("RequestBy"), QStringLiteral("EnteredBy"),
                       QStringLiteral("processby"), QStringLiteral("processdate"), QStringLiteral("resultdate"),
                       QStringLiteral("resultby")},
                      m_rows);
    Inserter comm(m_db, QStringLiteral("STATION..tbNurseCommunicationFile"),
                  {QStringLiteral("IdNum"),        QStringLiteral("HospNum"),      QStringLiteral("PatientType"),
                   QStringLiteral("DepartmentID"), QStringLiteral("RevenueID"),    QStringLiteral("ItemID"),
                   QStringLiteral("ItemDesc"),     QStringLiteral("Type"),         QStringLiteral("Quantity"),
                   QStringLiteral("Amount"),       QStringLiteral("DoctorID"),     QStringLiteral("DoctorName"),
                   QStringLiteral("RequestNum"),   QStringLiteral("referencenum"), QStringLiteral("RequestCode"),
                   QStringLiteral("RecordStatus"), QStringLiteral("RequestDate"),  QStringLiteral("RequestBy"),
                   QStringLiteral("Remarks"),      QStringLiteral("RoomID")},
                  m_rows);
    Inserter bill(
        m_db, QStringLiteral("BILLING..tbBillTransaction"),
        {QStringLiteral("PatientType"), QStringLiteral("IdNum"), QStringLiteral("TransDate"), QStringLiteral("RefNum"),
         QStringLiteral("ItemID"), QStringLiteral("Amount"), QStringLiteral("RevenueID"), QStringLiteral("UserID"),
         QStringLiteral("Quantity"), QStringLiteral("LineDepartment"), QStringLiteral("BillKind"),
         QStringLiteral("RoomID"), QStringLiteral("Markup"), QStringLiteral("DoctorID"), QStringLiteral("DoctorName"),
         QStringLiteral("DrCr"), QStringLiteral("LGRP"), QStringLiteral("HospNum"), QStringLiteral("PostDate")},
        m_rows);
    Inserter stock(m_db, QStringLiteral("INVENTORY..tbStockCard"),
                   {QStringLiteral("HospNum"), QStringLiteral("IdNum"), QStringLiteral("ItemID"),
                    QStringLiteral("TransDate"), QStringLiteral("RefNum"), QStringLiteral("Quantity"),
                    QStringLiteral("Returned"), QStringLiteral("Amount"), QStringLiteral("UserID"),
                    QStringLiteral("Dosage"), QStringLiteral("LocationID"), QStringLiteral("RoomID"),
                    QStringLiteral("Discount"), QStringLiteral("InventoryCode"), QStringLiteral("RevenueID"),
                    QStringLiteral("TransType"), QStringLiteral("PostDate")},
                   m_rows);
    Inserter result(m_db, QStringLiteral("CLINICAL_AREA..tbPulmoResult"),
                    {QStringLiteral("RequestNum"), QStringLiteral("HospNum"), QStringLiteral("IdNum"),
                     QStringLiteral("ItemID"), QStringLiteral("transdate"), QStringLiteral("resultdate"),
                     QStringLiteral("PatientType"), QStringLiteral("UserID"), QStringLiteral("DoctorID"),
                     QStringLiteral("Interpretation")},
                    m_rows);
    // 2 leading columns, then Result1 to Result18, then 5 trailing ones: 25 in all. Each values
    // list built for entry.addList must match that count.
    QStringList entryColumns{QStringLiteral("RequestNum"), QStringLiteral("EntryDate")};
    for (int i = 1; i <= 18; ++i)
        entryColumns << QStringLiteral("Result%1").arg(i);
    entryColumns << QStringLiteral("Interpretation") << QStringLiteral("Interpret") << QStringLiteral("CaseNum")
                 << QStringLiteral("pulmonologist") << QStringLiteral("RT");
    Inserter entry(m_db, QStringLiteral("CLINICAL_AREA..tbPulmoResultEntry"), entryColumns, m_rows);
    Inserter audit(
        m_db, QStringLiteral("CLINICAL_AREA..tbPulmoUserLogs"),
        {QStringLiteral("DeptID"), QStringLiteral("EmployeeID"), QStringLiteral("Remarks"), QStringLiteral("LogDate")},
        m_rows);
    Inserter userUpdate(
        m_db, QStringLiteral("BUILD_FILE..tbLogUserUpdate"),
        {QStringLiteral("UserID"), QStringLiteral("DepartmentID"), QStringLiteral("Action"), QStringLiteral("LogDate")},
        m_rows);
    Inserter assessment(m_db, QStringLiteral("BILLING..tbCashAssessment"),
                        {QStringLiteral("AssessID"), QStringLiteral("refnum"), QStringLiteral("PatientName"),
                         QStringLiteral("TransDate"),
                         QStringLiteral("RevenueID"), QStringLiteral("ItemID"), QStringLiteral("Quantity"),
                         QStringLiteral("Amount"), QStringLiteral("UserID"), QStringLiteral("IdNum"),
                         QStringLiteral("Stat"), QStringLiteral("DoctorID"), QStringLiteral("HospNum"),
                         QStringLiteral("DoctorName"), QStringLiteral("Ornumber"), QStringLiteral("ORDate"),
                         QStringLiteral("Printed")},
                        m_rows);
    Inserter notice(m_db, QStringLiteral("STATION..tbNurseDischargeNotice"),
                    {QStringLiteral("IdNum"), QStringLiteral("HospNum"), QStringLiteral("RoomID"),
                     QStringLiteral("NoticeDate"), QStringLiteral("OrderedDate"), QStringLiteral("DischargeNurse"),
                     QStringLiteral("Remarks"), QStringLiteral("PAClearDate"), QStringLiteral("PAClearedBy"),
                     QStringLiteral("PAClearRemarks")},
                    m_rows);

    // Numbers are pre-incremented before use, so the first request is 100001, the first slip
    // C20001PA and the first receipt OR-800001.
    qint64 requestNum = 100000;
    qint64 slipNum = 20000;
    qint64 assessmentNum = 50000;
    qint64 orNum = 800000;
    qint64 assessId = 1000000; // after the demo section's paid lines
    qint64 written = 0;
    // Stops when events run out or `requests` lines are written, whichever comes first.
    for (size_t ei = 0; ei < events.size() && written < requests; ++ei) {
        const ChargeEvent& ev = events[ei];
        // Unpacks the kind and index packed above.
        const int kind = ev.encounter / 100000000;
        const int index = ev.encounter % 100000000;
        const Encounter& e = kind == 0   ? m_admissions[size_t(index)]
                             : kind == 1 ? m_visits[size_t(index)]
                                         : m_walkInEncounters[size_t(index)];
        // Walk-ins index the walk-in list; all other encounters index the registered patients.
        const Patient& p = kind == 2 ? m_walkIns[size_t(e.patient)] : m_patients[size_t(e.patient)];
        // Only admissions are in-patients; visits and walk-ins both post as "O".
        const QString patientType = kind == 0 ? QStringLiteral("I") : QStringLiteral("O");
        const bool cash = kind == 2;
        const QString when = isoText(ev.when);
        const QString user = kUsers[int(m_random.range(0, kUsers.size() - 1))];
        const int doctor = int(m_random.range(0, 7));
        // Admissions carry their room's code and rate factor; every other encounter posts as "OPD"
        // at factor 1.
        const QString room = kind == 0 ? QString::fromLatin1(kRooms[e.room].id) : QStringLiteral("OPD");
        const double rateFactor = kind == 0 ? kRooms[e.room].factor : 1.0;
        // Charges from the last two days, whose exams are more often still unresulted.
        const bool recent = m_now - ev.when < 2 * kDay;
        // About 12% of admission and visit charges come through a ward nurse; walk-ins never do.
        const bool fromNurse = kind != 2 && m_random.chance(0.12);
        QString slip;
        QString orNumber;
        QString assessNo;
        // A walk-in pays first: it gets a receipt number and an assessment number, and the receipt
        // number serves as its slip. Other charges get a "C…PA" slip.
        if (cash) {
            orNumber = QStringLiteral("OR-%1").arg(++orNum);
            assessNo = QStringLiteral("PA%1").arg(++assessmentNum);
            slip = orNumber;
        } else {
            slip = QStringLiteral("C%1PA").arg(++slipNum);
        }
        // 1 plus a skewed draw of up to 3, capped at the lines still allowed. With one line left,
        // the charge has one line.
        const int lines = int(std::min<qint64>(requests - written, 1 + m_random.skewed(4, 1.8)));
        // Set only by an exam line and kept across the charge's later lines, so those lines carry
        // the last exam's form type; it stays empty until an exam appears.
        QString formType;
        for (int li = 0; li < lines; ++li) {
            // The first line is the section's exam more often than not; the rest medicines and supplies.
            const Item* item;
            const double r = m_random.real();
            // The first line is an exam when r < 0.85. Otherwise r is at least 0.85, so it is a
            // reader's fee when r < 0.92 and the charge is not cash, and an "other" item beyond
            // that; it is never a medicine or supply. Later lines split 25% exams, 30% medicines,
            // 25% supplies, 12% fees and 8% others.
            if ((li == 0 && r < 0.85) || (li > 0 && r < 0.25))
                item = &kExams[m_random.skewed(countOf(kExams), 1.7)];
            else if (r < 0.55)
                item = &kMeds[m_random.skewed(countOf(kMeds))];
            else if (r < 0.8)
                item = &kSupplies[m_random.skewed(countOf(kSupplies))];
            else if (r < 0.92 && !cash)
                item = nullptr; // a reader's fee
            else
                item = &kOthers[m_random.range(0, countOf(kOthers) - 1)];
            // A reader's fee has no item: it posts under "MD", with one of the first two doctors'
            // codes as its item code.
            const QString dept = item ? QLatin1String(item->dept) : QStringLiteral("MD");
            const QString code =
                item ? QString::fromLatin1(item->code) : QString::fromLatin1(kDoctors[m_random.range(0, 1)]);
            const QString description = item ? QString::fromLatin1(item->name) : QStringLiteral("READER'S FEE");
            // Exams and fees count one; other lines take a quantity from 1 to 6.
            const double quantity = dept == u"PA" || dept == u"MD" ? 1 : double(m_random.range(1, 6));
            // An exam's price is scaled by the room factor and rounded: price 850 at factor 1.2
            // gives 1020. A fee is 300 to 1000 in steps of 100.
            const double amount = item ? std::round(item->price * (dept == u"PA" ? rateFactor : 1.0)) * quantity
                                       : double(m_random.range(3, 10) * 100);
            // About 8% of exam lines are marked stat.
            const bool stat = dept == u"PA" && m_random.chance(0.08);
            if (dept == u"PA")
                formType = QLatin1String(item->formType);
            // Status: the section's exams get their result (a few are revoked, the newest still wait);
            // other lines stay charged.
            QString status = QStringLiteral("X");
            // An exam older than two days is always resulted, as "W" at 98% or "R" at 2%. A recent
            // one is resulted half the time, and 60% of those "W" go back to "X". A recent exam
            // therefore ends "W" at about 0.5 × 0.98 × 0.4 ≈ 19.6%.
            if (dept == u"PA") {
                if (!recent || m_random.chance(0.5))
                    status = m_random.chance(0.02) ? QStringLiteral("R") : QStringLiteral("W");
                if (recent && status == u"W" && m_random.chance(0.6))
                    status = QStringLiteral("X");
            } else if (m_random.chance(0.03)) {
                // Non-exam lines are revoked 3% of the time, else they stay "X".
                status = QStringLiteral("R");
            }
            // One request number per line, not per charge; all lines of a charge share its slip.
            ++requestNum;
            ++written;
            const QString number = QString::number(requestNum);
            // Cash lines carry no nurse request number, nurse-sent lines carry "N" plus the
            // request number, and all others repeat the request number.
            const QString nurseNumber = cash ? QString() : fromNurse ? QStringLiteral("N%1").arg(requestNum) : number;
            // A walk-in's request takes the paid line of its receipt.
            const QVariant paidLine = cash ? QVariant(++assessId) : QVariant();
            // RequestFlag is "0" for exams, empty for "OX" and "1" for the rest. Only revoked
            // lines get a cancellation reason.
            request.add(requestNum, p.hospNum, e.idNum, code, amount, QLatin1String(kDoctors[doctor]), patientType,
                        slip, user, nurseNumber, formType, quantity,
                        dept == u"PA"   ? QStringLiteral("0")
                        : dept == u"OX" ? QString()
                                        : QStringLiteral("1"),
                        dept, stat ? QStringLiteral("Y") : QStringLiteral("N"), QString(), 0,
                        QLatin1String(kDoctorNames[doctor]), when, status,
                        status == u"R" ? QVariant(QStringLiteral("WRONG ENTRY")) : QVariant(), paidLine);
            logBook.add(requestNum, p.hospNum, e.idNum, code, slip, patientType, when);
            // Results come 10 minutes to 4 hours after the charge, but never after now.
            const qint64 resultTime = ev.when + m_random.range(600, 4 * 3600);
            const QString resultText = isoText(std::min(resultTime, m_now));
            // The out-patient window's cash-basis save (a walk-in's receipt) writes no log-book row.
            if (dept == u"PA" && !cash)
                nurseLog.add(p.hospNum, e.idNum, patientType, QStringLiteral("PA"), QStringLiteral("PA"), code,
                             description, quantity, amount, fromNurse ? nurseNumber : number, slip, status, when,
                             fromNurse ? QStringLiteral("WARD NURSE") : user, user, user, when,
                             status == u"W" ? QVariant(resultText) : QVariant(),
                             status == u"W" ? QVariant(user) : QVariant());
            // Only nurse-sent lines leave a communication-file row, dated half an hour before the
            // charge.
            if (fromNurse)
                comm.add(e.idNum, p.hospNum, patientType, QStringLiteral("PA"), dept, code, description,
                         stat ? QStringLiteral("STAT") : QStringLiteral("ROUTINE"), quantity, amount,
                         QLatin1String(kDoctors[doctor]), QLatin1String(kDoctorNames[doctor]), nurseNumber, slip,
                         nurseNumber, status, isoText(ev.when - 1800), QStringLiteral("WARD NURSE"), QString(), room);
            // Paid under a receipt, a line bills nothing, and its request posts no stock card: the cashier's side
            // issued a medicine, supply, oxygen or equipment line under the receipt when it was paid, under its
            // department's location and inventory code.
            if (cash)
                assessment.add(paidLine, assessNo, name(p), isoText(ev.when - 7200), dept, code, quantity, amount, user,
                               QStringLiteral("CASH"), stat ? QStringLiteral("Y") : QStringLiteral("N"),
                               QLatin1String(kDoctors[doctor]), p.hospNum, QLatin1String(kDoctorNames[doctor]),
                               orNumber, isoText(ev.when - 3600), QStringLiteral("Y"));
            // A non-cash exam posts a "D" bill line and a non-cash fee a "P" line. A cash exam or
            // fee posts neither a bill line nor a stock card.
            if (!cash && (dept == u"PA" || dept == u"MD")) {
                bill.add(patientType, e.idNum, when, slip, code, amount, dept, user, quantity, QString(),
                         dept == u"PA" ? QStringLiteral("D") : QStringLiteral("P"), room,
                         dept == u"PA" ? QVariant(0) : QVariant(),
                         dept == u"PA" ? QVariant(QLatin1String(kDoctors[doctor])) : QVariant(),
                         dept == u"PA" ? QVariant(QLatin1String(kDoctorNames[doctor])) : QVariant(),
                         QStringLiteral("D"), QStringLiteral("C"), p.hospNum, when);
            } else if (dept != u"PA" && dept != u"MD") {
                // Only "PH" and "CS" get a location and inventory code; other departments post
                // empty ones.
                const QString location = dept == u"PH"   ? QStringLiteral("20")
                                         : dept == u"CS" ? QStringLiteral("21")
                                                         : QString();
                const QString inventory = dept == u"PH"   ? QStringLiteral("PHARMA")
                                          : dept == u"CS" ? QStringLiteral("CSR")
                                                          : QString();
                // A cash line's stock card is issued by the cashier an hour before the charge.
                // Others are posted at the charge's time by its user, under its room.
                if (cash)
                    stock.add(p.hospNum, e.idNum, code, isoText(ev.when - 3600), slip, quantity, 0, amount,
                              QStringLiteral("CASHIER"), QString(), location, QString(), 0, inventory, inventory,
                              QStringLiteral("O"), isoText(ev.when - 3600));
                else
                    stock.add(p.hospNum, e.idNum, code, when, slip, quantity, 0, amount, user, QStringLiteral("PRN"),
                              location, room, 0, inventory, inventory, QStringLiteral("O"), when);
            }
            // Only resulted exams write a result row and a result-entry row.
            if (status == u"W") {
                // formType is carried from the charge's last exam line (see above). Lines with "A"
                // get the ABG values and an interpretation from a skewed draw.
                const bool abg = formType == u"A";
                const QString interpretation = abg ? QString::fromLatin1(kAbgInterpretations[m_random.skewed(5)])
                                                   : QStringLiteral("WITHIN NORMAL LIMITS.");
                result.add(requestNum, p.hospNum, e.idNum, code, when, resultText, patientType, user,
                           QLatin1String(kDoctors[doctor]), interpretation);
                QVariantList values{requestNum, resultText};
                // Exactly 18 results in order, blanks included, to fill Result1 to Result18.
                if (abg) {
                    values << QStringLiteral("%1%").arg(m_random.range(21, 60))
                           << QString::number(m_random.range(12, 30))
                           << QStringLiteral("37.%1").arg(m_random.range(0, 9)) << QStringLiteral("R RADIAL")
                           << QStringLiteral("1%1.%2").arg(m_random.range(0, 5)).arg(m_random.range(0, 9))
                           << QStringLiteral("S-%1").arg(requestNum) << QStringLiteral("ROOM AIR") << QString()
                           << QString() << QString() << QStringLiteral("7.%1").arg(m_random.range(25, 50))
                           << QString::number(m_random.range(25, 60)) << QString::number(m_random.range(55, 110))
                           << QString::number(m_random.range(18, 30)) << QString::number(m_random.range(-5, 5))
                           << QString::number(m_random.range(85, 99)) << QString() << QString();
                } else {
                    // Other forms fill only the first three results, with values from 60 to 120.
                    for (int v = 0; v < 18; ++v)
                        values << (v < 3 ? QString::number(m_random.range(60, 120)) : QString());
                }
                // The last five values go to Interpretation, Interpret, CaseNum, pulmonologist and
                // RT.
                values << interpretation << QStringLiteral("0|1|0|0|0|0|0|0|0|0|1|0|0|0|0|0|0|0|")
                       << QStringLiteral("CN-%1").arg(requestNum) << QLatin1String(kDoctors[m_random.range(0, 1)])
                       << user;
                entry.addList(values);
            }
            // One audit line per line written, naming the patient, the slip and the item code.
            audit.add(QStringLiteral("PA"), user,
                      QStringLiteral("Save Charges for Patient: %1,%2 ( %3 - %4 ) ").arg(p.last, p.first, slip, code),
                      when);
        }
        // One user-update row per charge. Admissions name their admission number; visits and
        // walk-ins name the slip.
        userUpdate.add(
            user, QStringLiteral("PA"),
            (kind == 0 ? QStringLiteral("IPD SAVE REQUEST ") + e.idNum : QStringLiteral("SAVE OPD CHARGES ") + slip),
            when);
    }
    m_lastRequest = requestNum;
    m_lastSlip = slipNum;
    // Stores the assessment number after the last one used.
    exec(m_db, QStringLiteral("UPDATE BILLING..tbAssessmentNum SET AssessmentNum = %1").arg(assessmentNum + 1));

    // Discharge notices: every discharged admission was cleared by the section an hour before it left.
    for (const Encounter& e : m_admissions) {
        // Open admissions are skipped; they get their notices in makeWaitingWork.
        if (!e.end)
            continue;
        // The order is dated six hours before leaving, the notice four hours before and the
        // clearance one hour before, all by a random user.
        notice.add(e.idNum, m_patients[size_t(e.patient)].hospNum, QLatin1String(kRooms[e.room].id),
                   isoText(e.end - 4 * 3600), isoText(e.end - 6 * 3600), QStringLiteral("WARD NURSE"), QString(),
                   isoText(e.end - 3600), kUsers[int(m_random.range(0, kUsers.size() - 1))],
                   QStringLiteral("NO PENDING REQUESTS"));
    }
}

void Generator::makeWaitingWork() {
    // What waits right now: nurse requests not yet processed, discharge notices not yet cleared.
    Inserter comm(m_db, QStringLiteral("STATION..tbNurseCommunicationFile"),
                  {QStringLiteral("IdNum"), QStringLiteral("HospNum"), QStringLiteral("PatientType"),
                   QStringLiteral("DepartmentID"), QStringLiteral("RevenueID"), QStringLiteral("ItemID"),
                   QStringLiteral("ItemDesc"), QStringLiteral("Type"), QStringLiteral("Quantity"),
                   QStringLiteral("Amount"), QStringLiteral("DoctorID"), QStringLiteral("RequestNum"),
                   QStringLiteral("referencenum"), QStringLiteral("RequestCode"), QStringLiteral("RequestDate"),
                   QStringLiteral("RequestBy"), QStringLiteral("Remarks"), QStringLiteral("RoomID")},
                  m_rows);
    // The notices written here have no clearance columns, so they stay uncleared.
    Inserter notice(m_db, QStringLiteral("STATION..tbNurseDischargeNotice"),
                    {QStringLiteral("IdNum"), QStringLiteral("HospNum"), QStringLiteral("RoomID"),
                     QStringLiteral("NoticeDate"), QStringLiteral("DischargeNurse"), QStringLiteral("Remarks")},
                    m_rows);
    // Pointers into m_admissions, which no longer grows at this point.
    std::vector<const Encounter*> current;
    for (const Encounter& e : m_admissions)
        if (!e.end)
            current.push_back(&e);
    int pending = 0;
    // Walks the open admissions with a stride of size/30, at most 30 of them. With 300 open it
    // takes every tenth; with 45 the stride is 1 and the first 30 are taken.
    for (size_t i = 0; i < current.size() && pending < 30; i += std::max<size_t>(1, current.size() / 30), ++pending) {
        const Encounter& e = *current[i];
        // One reference per pending request, "NR-900000" upward, shared by its one to three lines.
        const QString ref = QStringLiteral("NR-%1").arg(900000 + pending);
        const int items = int(m_random.range(1, 3));
        for (int k = 0; k < items; ++k) {
            const Item& item = kExams[m_random.skewed(countOf(kExams), 1.7)];
            // The first line of every fifth request is stat. Request dates fall one minute to two
            // hours before now.
            comm.add(e.idNum, m_patients[size_t(e.patient)].hospNum, QStringLiteral("I"), QStringLiteral("PA"),
                     QStringLiteral("PA"), QLatin1String(item.code), QLatin1String(item.name),
                     k == 0 && pending % 5 == 0 ? QStringLiteral("STAT") : QStringLiteral("ROUTINE"), 1, item.price,
                     QLatin1String(kDoctors[m_random.range(0, 7)]), QStringLiteral("P%1-%2").arg(pending).arg(k), ref,
                     ref, isoText(m_now - m_random.range(60, 7200)), QStringLiteral("WARD NURSE"),
                     QStringLiteral("PLEASE DO AS ORDERED"), QLatin1String(kRooms[e.room].id));
        }
        // Only the first 15 of the pending admissions get an uncleared notice, dated up to three
        // hours back.
        if (pending < 15)
            notice.add(e.idNum, m_patients[size_t(e.patient)].hospNum, QLatin1String(kRooms[e.room].id),
                       isoText(m_now - m_random.range(60, 10800)), QStringLiteral("WARD NURSE"),
                       QStringLiteral("MAY GO HOME"));
    }
}

void Generator::makeLogins() {
    Inserter login(m_db, QStringLiteral("CLINICAL_AREA..tbKLV_UserLogin"),
                   {QStringLiteral("logsequence"), QStringLiteral("EmployeeID"), QStringLiteral("Activity"),
                    QStringLiteral("LogInDate"), QStringLiteral("LogOutDate"), QStringLiteral("Remarks")},
                   m_rows);
    qint64 sequence = 1000;
    // Three eight-hour shifts a day, from m_from until the last day that starts more than a day
    // before now. With a 30-day span, days 0 to 28 qualify, giving 87 log-ins numbered from 1001.
    for (qint64 day = m_from; day < m_now - kDay; day += kDay) {
        for (int shift = 0; shift < 3; ++shift) {
            // Each log-in falls within half an hour after its shift starts and logs out eight
            // hours later.
            const qint64 in = day + shift * 8 * 3600 + m_random.range(0, 1800);
            login.add(++sequence, kUsers[int(m_random.range(0, kUsers.size() - 1))], QStringLiteral("LogIn:"),
                      isoText(in), isoText(in + 8 * 3600),
                      QStringLiteral("Open Request Entry Form; Click Save; Exit program;"));
        }
    }
}

qint64 Generator::run(const QDateTime& now) {
    // All timestamps are wall seconds measured against this one clock reading; the span ends at
    // now.
    m_now = wallSeconds(now);
    m_from = m_now - qint64(m_options.days) * kDay;
    QElapsedTimer t;
    t.start();
    // The order matters: encounters draw from the patients, charges draw from both, and waiting
    // work reads open admissions.
    makePatients();
    say(QStringLiteral("patients and walk-ins: %1 ms").arg(t.restart()));
    makeEncounters();
    say(QStringLiteral("admissions and visits: %1 ms").arg(t.restart()));
    makeCharges();
    say(QStringLiteral("requests and their records: %1 ms").arg(t.restart()));
    makeWaitingWork();
    // The counter update that follows needs m_lastSlip and m_lastRequest from makeCharges.
    makeLogins();
    // The counters continue after the generated numbers.
    exec(m_db, QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoCounter SET ChargeSlip = %1, RequestNum = %2")
                   .arg(m_lastSlip + 1)
                   .arg(m_lastRequest + 1));
    say(QStringLiteral("waiting work and log-ins: %1 ms").arg(t.restart()));
    // The total of rows written, as counted through the Inserters.
    return m_rows;
}

// The secondary indexes of a database (the schema's own; the key indexes stay), with what makes them again.
QList<std::pair<QString, QString>> secondaryIndexes(db::Connection& c) {
    // Pairs of an index name and the statement that makes it again.
    QList<std::pair<QString, QString>> out;
    // On SQLite, indexes the engine makes for keys have no SQL text and are left out. On the
    // server, the catalog and public schemas and names ending in "pkey" are left out.
    const db::Recordset rs =
        c.dialect().engine() == db::Engine::Sqlite
            ? c.open(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"))
            : c.open(QStringLiteral("SELECT CONCAT(schemaname, '.', indexname), indexdef FROM pg_indexes "
                                    "WHERE schemaname NOT IN ('pg_catalog', 'public') AND indexname NOT LIKE '%pkey'"));
    for (const QVariantList& r : rs.rows())
        out.append({r[0].toString(), r[1].toString()});
    return out;
}

} // namespace

GenerateReport generate(const QString& file, const GenerateOptions& options,
                        const std::function<void(const QString&)>& progress) {
    // Either a server address or a file path; the file path checks and setup apply only to a file.
    const bool server = db::Connection::isServerAddress(file);
    // A file is made new, never added to.
    if (!server && QFileInfo::exists(file))
        throw db::DbError(QStringLiteral("%1 exists already; the generator makes a new database.").arg(file));
    if (options.patients < 1 || options.requests < 0)
        throw db::DbError(QStringLiteral("The generator needs at least one patient."));
    // A span of 2 to 1095 days; spanShare and the three-year registration window depend on that
    // bound.
    if (options.days < 2 || options.days > kYears * 365)
        throw db::DbError(QStringLiteral("The generator's span is two days to three years."));
    // Creates the file's folder if needed, before the engine opens the file.
    if (!server)
        QDir().mkpath(QFileInfo(file).absolutePath());
    QElapsedTimer total;
    total.start();
    GenerateReport report;
    report.file = file;

    // A server's database must hold no row yet (the demo data set goes only into an empty hospital).
    auto c = server ? openHospital(file, NewHospital::Empty) : createEmpty(file);
    // A server's empty hospital receives the demo data through the connection; a new file loads it
    // into the schema createEmpty made.
    if (server)
        addDemoData(*c);
    else
        loadDemoData(*c);
    // The therapists whose codes the generated rows carry (password "pulmo", the result rights).
    for (int i = 1; i <= 6; ++i)
        addUser(*c, QStringLiteral("200%1").arg(i), QStringLiteral("THERAPIST"), QStringLiteral("NUMBER %1").arg(i),
                QString(), QStringLiteral("pulmo"), {QStringLiteral("PA")},
                {QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("7")});
    // The first progress line reports time since start, covering schema, demo data and users.
    if (progress)
        progress(QStringLiteral("schema and demo section: %1 ms").arg(total.elapsed()));

    // Read before dropping, so each index can be rebuilt from its own statement after the load.
    const auto indexes = secondaryIndexes(*c);
    QSqlDatabase& sql = c->sqlDatabase();
    // A new file that nothing else opens yet is loaded in one transaction without the engine's log. Its
    // commit, and the change to the engine's log that follows, are each synced to the disk before they are
    // answered (as every connection of the program commits): the file is whole on the disk before the
    // generator says it is done.
    if (!server) {
        // With no journal, a failed load cannot roll the file back; the file is new and nothing
        // else uses it.
        exec(sql, QStringLiteral("PRAGMA journal_mode = OFF"));
        // FULL syncs the commit before it is reported done.
        exec(sql, QStringLiteral("PRAGMA synchronous = FULL"));
        // A negative cache_size is in KiB, so this allows about 256 MiB of page cache for the
        // load.
        exec(sql, QStringLiteral("PRAGMA cache_size = -262144"));
        exec(sql, QStringLiteral("PRAGMA temp_store = MEMORY"));
        // Lets SQLite use up to eight helper threads for sorting, as when the indexes are rebuilt.
        exec(sql, QStringLiteral("PRAGMA threads = 8"));
    }
    // One transaction covers the index drops, every row and the index rebuild.
    exec(sql, QStringLiteral("BEGIN"));
    for (const auto& index : indexes)
        exec(sql, QStringLiteral("DROP INDEX %1").arg(index.first));

    Generator g(sql, options, progress);
    // The clock reading fixes "now" for every generated date.
    report.rows = g.run(Clock::now());
    QElapsedTimer t;
    t.start();
    // Each index is rebuilt once over all the rows rather than kept up row by row.
    for (const auto& index : indexes)
        exec(sql, index.second);
    // Run inside the transaction, before the commit that makes the load visible.
    continueKeyCounters(*c);
    // Closes the single transaction; the timer started above measures the rebuild and the commit.
    exec(sql, QStringLiteral("COMMIT"));
    if (progress)
        progress(QStringLiteral("indexes: %1 ms").arg(t.restart()));

    // VACUUM runs after COMMIT, since PostgreSQL does not allow it inside a transaction block.
    if (server) {
        // The planner's statistics of the new rows, so that it chooses the indexes from the first query, and
        // the tables' pages marked as seen by every transaction, as the server's own vacuum marks them within
        // minutes of a load: a read that an index holds every column of is then answered by the index alone,
        // and the planner prices it so, as it does on a hospital's server that has run a while.
        exec(sql, QStringLiteral("VACUUM (ANALYZE)"));
    } else {
        // The file's later connections open in WAL mode, which SQLite records in the file itself.
        exec(sql, QStringLiteral("PRAGMA journal_mode = WAL"));
    }
    // Closed before the folder sync, so the file is finished before its folder entry is flushed.
    c->close();
    // The folder's entry of the new file, which the engine does not sync.
    if (!server)
        syncFolder(QFileInfo(file).absolutePath());
    // Time for the whole run, including schema, demo data, load, index rebuild and sync.
    report.milliseconds = total.elapsed();
    return report;
}

} // namespace hospitaldb
