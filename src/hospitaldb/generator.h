#pragma once

#include <QString>
#include <functional>

// The large-data generator: fills a new hospital database with a realistic hospital of any size (the
// demo section's masters, users and demo patients, then thousands of patients, admissions, visits,
// walk-ins and their requests, results, bill lines, nurse records, stock card, assessments, audit rows),
// so that every search and report can be measured at scale.
namespace hospitaldb {

struct GenerateOptions {
    int patients = 200000;
    int requests = 1000000;
    unsigned seed = 20260101;
    // The span of the activity, ending at the generation's moment: three years unless shorter. Admissions,
    // visits and walk-ins come as often a day as in three years of the same patients, so that a short span
    // with the requests of its days is the last days of a hospital with a long history (the patients'
    // file and its registrations are the same either way).
    int days = 3 * 365;
};

struct GenerateReport {
    qint64 rows = 0;         // rows written, all tables
    qint64 milliseconds = 0; // whole run
    QString file;
};

// Creates `file` (which must not exist) and fills it. `progress` hears one line per phase.
GenerateReport generate(const QString& file, const GenerateOptions& options,
                        const std::function<void(const QString&)>& progress = {});

} // namespace hospitaldb
