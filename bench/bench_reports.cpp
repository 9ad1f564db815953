// Each report on the largest hospital of the embedded engine: its data set (the SQL), the viewer up to its
// first page drawn, and the whole PDF, the last two against the first. (Every report's data set is timed on
// both engines with the plan table's statements.)

#include "bench.h"

#include "platform/compat/vbdates.h"
#include "platform/reports/context.h"
#include "platform/reports/modmain.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "platform/reports/reportpreview.h"
#include "startup/frmmainmenurules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace bench {

namespace {

struct Launch {
    QString file;
    QString what;
    QVariantList parameters;
    // A census report reads the rows its refresh makes: the main window runs it just before.
    QString refreshProcedure;
    QVariantList refreshParameters;
};

// A census as the main window launches it for the given day.
Launch censusLaunch(const mainmenu::ReportLaunch& l, const QString& what) {
    return {l.reportFile.section(u'\\', -1), what, l.parameters, l.refreshProcedure, l.refreshParameters};
}

const Hospital* largest() {
    for (const QString& size : {QStringLiteral("L"), QStringLiteral("LP")}) {
        for (const QString& engine : {QStringLiteral("SQLite"), QStringLiteral("PostgreSQL")}) {
            if (const Hospital* h = hospital(engine, size))
                return h;
        }
    }
    return nullptr;
}

// The month before the one in which the generated activity ends: a whole month of requests.
QList<Launch> launches(db::Connection& c) {
    const auto last = compat::parseDateTime(
        c.scalar(QStringLiteral("SELECT MAX(TransDate) FROM CLINICAL_AREA..tbPulmoMaster")).toString());
    const QDate end = last ? last->date() : QDate::currentDate();
    const QDate first = QDate(end.year(), end.month(), 1).addMonths(-1);
    const QString from = compat::shortDate(first), to = compat::shortDate(first.addMonths(1).addDays(-1));
    const QString company = QStringLiteral("BENCH HOSPITAL"), address = QStringLiteral("Bench City");
    return {
        {QStringLiteral("PulmoMonthlyReport.RPT"),
         QStringLiteral("transactions, one month"),
         {from, to, QStringLiteral("3"), company, address},
         {},
         {}},
        {QStringLiteral("PulmoMonthlyReport_PerExam.RPT"),
         QStringLiteral("one exam, one month"),
         {from, to, QStringLiteral("3"), QStringLiteral("PA001"), address},
         {},
         {}},
        {QStringLiteral("PulmoStatisticalReport.RPT"), QStringLiteral("items, one month"), {from, to, company}, {}, {}},
        censusLaunch(mainmenu::censusByStation(end), QStringLiteral("census of the last day")),
        censusLaunch(mainmenu::allPatientCensus(end), QStringLiteral("census of the last day")),
    };
}

QList<Launch>& registered() {
    static QList<Launch> list;
    return list;
}

// The report opened as the windows open it, its data set filled.
std::shared_ptr<reports::Report> open(db::Connection& c, const Launch& l) {
    reports::setContext({std::shared_ptr<db::Connection>(&c, [](db::Connection*) {}), QStringLiteral("BENCH HOSPITAL"),
                         QStringLiteral("Bench City")});
    if (!l.refreshProcedure.isEmpty())
        c.call(l.refreshProcedure, l.refreshParameters);
    modMain::OpenReport(reports::reportPath(l.file), QStringLiteral("CLINICAL_AREA"), l.parameters);
    auto report = std::move(reports::CurrentReport());
    reports::CurrentReport().reset();
    return report;
}

} // namespace

void registerReports() {
    const Hospital* found = largest();
    if (!found)
        return;
    const Hospital size = *found;
    registered() = launches(connectionOf(size));
    for (const Launch& l : registered()) {
        add(QStringLiteral("report/%1/sql").arg(l.file), [l, size](benchmark::State& state) {
            auto report = open(connectionOf(size), l);
            for (auto _ : state)
                report->fill();
            state.counters["rows"] = report->rows().recordCount();
        })->MinTime(0.5);
        add(QStringLiteral("report/%1/viewer").arg(l.file), [l, size](benchmark::State& state) {
            auto report = open(connectionOf(size), l);
            reports::ReportPreview preview;
            preview.resize(1200, 900);
            for (auto _ : state) {
                preview.setReportSource(report);
                preview.setReportSource(nullptr);
            }
        })->MinTime(0.5);
        add(QStringLiteral("report/%1/pdf").arg(l.file), [l, size](benchmark::State& state) {
            auto report = open(connectionOf(size), l);
            QTemporaryDir dir;
            int pages = 0;
            for (auto _ : state) {
                const reports::PagedReport paged(*report);
                reports::writePdf(paged, dir.filePath(QStringLiteral("report.pdf")));
                pages = paged.pageCount();
            }
            state.counters["pages"] = pages;
            // PULMO_BENCH_PDF_DIR keeps each report's last PDF there, to be read or compared.
            const QString keep = qEnvironmentVariable("PULMO_BENCH_PDF_DIR");
            if (!keep.isEmpty()) {
                QFile::remove(QDir(keep).filePath(l.file + QStringLiteral(".pdf")));
                QFile::copy(dir.filePath(QStringLiteral("report.pdf")), QDir(keep).filePath(l.file + QStringLiteral(".pdf")));
            }
        })->Iterations(2);
    }
}

QString reportsTable() {
    const Hospital* size = largest();
    if (!size)
        return {};
    QString out =
        QStringLiteral("### Reports on %1 (ms)\n\n| report | what | rows | pages | SQL | viewer, first page | "
                       "viewer/SQL | PDF | PDF/SQL |\n|---|---|---:|---:|---:|---:|---:|---:|---:|\n")
            .arg(size->key());
    for (const Launch& l : registered()) {
        const QString p = QStringLiteral("report/") + l.file;
        auto counter = [&](const QString& name, const char* key) {
            return has(name) ? QString::number(results()[name].counters.value(QString::fromLatin1(key)))
                             : QStringLiteral("–");
        };
        out += QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 |\n")
                   .arg(l.file, l.what, counter(p + QStringLiteral("/sql"), "rows"),
                        counter(p + QStringLiteral("/pdf"), "pages"), ms(p + QStringLiteral("/sql")),
                        ms(p + QStringLiteral("/viewer")),
                        ratio(p + QStringLiteral("/viewer"), p + QStringLiteral("/sql")),
                        ms(p + QStringLiteral("/pdf")), ratio(p + QStringLiteral("/pdf"), p + QStringLiteral("/sql")));
    }
    return out;
}

} // namespace bench
