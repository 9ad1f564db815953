#pragma once

#include "platform/db/connection.h"

#include <QDateTime>
#include <QStringList>
#include <QVariantList>

// The parts of the demo data set (demodata_*.cpp), loaded in this order by loadDemoData.
namespace hospitaldb::demo {

// The moments the demo's rows are dated at, made from the clock when the database is made. A row of today
// falls within today and before now whatever the hour (the offsets are squeezed into the time since
// midnight when the day is younger than they are, keeping their order); a row of an earlier day falls on
// that day, its offset counted back from the hour the demo is made at, or from 20:00 when that hour would
// push a row into another day. So a database made at 01:00 shows the same day's work as one made at 15:00.
class DemoTime {
public:
    explicit DemoTime(const QDateTime& now);
    QDateTime now() const { return m_now; }
    QDate today() const { return m_now.date(); }
    // Today, `seconds` before now (or proportionally less, early in the day).
    QDateTime ago(int seconds) const;
    // `days` days back (1 = yesterday), `seconds` before the earlier days' hour (negative: after it).
    QDateTime daysAgo(int days, int seconds = 0) const;

    // The largest offset of today's rows: each `ago` offset is at most this.
    static constexpr int LongestToday = 6 * 3600;
    // The largest offset back, and forward, of an earlier day's row.
    static constexpr int LongestEarlier = 8 * 3600;
    static constexpr int LatestEarlier = 3600;

private:
    QDateTime m_now;
    double m_squeeze = 1.0;
    QTime m_earlierDaysAt;
};

// Inserts rows into a table, the values of each row in the order of `columns`.
void insertRows(db::Connection& c, const QString& table, const QStringList& columns, const QList<QVariantList>& rows);

// Master files: revenue codes, exams, other revenues, rooms, companies, doctors, mark-ups, holidays,
// towns, civil status, dosages, packages, medicines and supplies with stock, switches, interpretations,
// rights catalogue, counters.
void loadMasters(db::Connection& c, const QDate& today);

// Patients: the master file, admissions in every rate class, out-patient visits, walk-ins, histories.
void loadPatients(db::Connection& c, const DemoTime& at);

// The day's work: requests awaiting results, saved results, nurse requests pending, discharge notices,
// a package request, cash assessments, dialysis-fund rows.
void loadActivity(db::Connection& c, const DemoTime& at);

} // namespace hospitaldb::demo
