#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

// The plan table: what the query-plan test checks and the benchmarks time, each row with the values of the
// demo data set (and of a generated hospital, whose activity ends at the demo moment).
namespace plans {

// The rows an answer must look at whatever the plan, counted by an index-backed statement run on the same
// hospital, so that it grows with the hospital as the answer's work does (plans::WorkBound). The allowance
// goes to the row's statements that read one of the tables the count reads.
struct Scope {
    QString sql;
    QVariantList values;
    QString reason; // why no plan can look at fewer rows
};

// A statement with its values, or a procedure (by its hospital name) with its arguments; and, for a
// search whose answer must look at more rows than it gives, its scope.
struct Statement {
    QString name;
    QString text;
    QVariantList values;
    std::optional<Scope> scope = std::nullopt;
};

// A walk through the history that the work bound must catch, next to the scope it would hide behind: the
// statement finds the rows of a scoped search, or a row's scope, by reading every row of a table that
// grows with the history. history counts that table's rows (the walk's least reading).
struct Control {
    QString name;
    QString text;
    QVariantList values;
    Scope scope;
    QString history;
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
// Statements only the server runs (a save's numbers drawn and set at once), checked on the server alone.
QList<Statement> serverStatements();
// The procedures the windows call (their queries headers' procedures()) and those of start-up, patients,
// charging and results, with the values the windows send.
QList<Statement> procedureCalls();
// The rows of procedureCalls() that have a scope, by name (each must name a row).
QStringList scopedRows();
// The walks through the history that must fail the work bound despite their scope.
QList<Control> historyWalks();
// The reports' data sets, with values of the generated hospital.
QList<ReportRun> reportRuns();

} // namespace plans
