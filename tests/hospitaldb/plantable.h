#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

// The plan table: what the query-plan test checks and the benchmarks time, each row with the values of the
// demo data set (and of a generated hospital, whose activity ends at the demo moment).
namespace plans {

// A statement with its values, or a procedure (by its hospital name) with its arguments.
struct Statement {
    QString name;
    QString text;
    QVariantList values;
};

// A report's data set, opened as its window opens it. A report over a period reads that period.
struct ReportRun {
    QString name;
    QString file;
    QVariantList values;
    bool period = false;
};

// Every window's and service's named statements, as the program issues them (their queries headers' all()).
QList<Statement> programStatements();
// Statements of windows still to come, as they will issue them; each moves to its window's queries header
// (and out of this list) when the window is built.
QList<Statement> comingStatements();
// The procedures the windows call (their queries headers' procedures()) and those of start-up, patients,
// charging and results, with the values the windows send.
QList<Statement> procedureCalls();
// The reports' data sets, with values of the generated hospital.
QList<ReportRun> reportRuns();

} // namespace plans
