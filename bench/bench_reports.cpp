// Each report on the largest hospital of the embedded engine: its data set (the SQL), the viewer up to its
// first page drawn, and the whole print job of the viewer's Print to the file the print dialog's "Print to
// File" names, the last two against the first; and a blood gas result with an interpretation of 2,000 words,
// the longest text a report prints. (Every report's data set is timed on both engines with the plan table's
// statements.)

#include "bench.h"

#include "platform/compat/vbdates.h"
#include "platform/reports/context.h"
#include "platform/reports/modmain.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "platform/reports/reportpreview.h"
#include "results/resultsfixture.h"
#include "startup/frmmainmenurules.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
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
    // Rows the report prints that the generated hospital does not hold, written before it is opened and rolled
    // back when the benchmark is done; they may name the report's first value.
    std::function<void(db::Connection&, QVariantList& parameters)> write = {};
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

// An interpretation of 2,000 words as a doctor writes a long one, each eighth word numbered, saved for the
// section's last exam as the result window saves it.
void longResult(db::Connection& c, QVariantList& parameters) {
    static const QStringList kWords{"Partially",  "compensated", "respiratory", "acidosis", "with",     "moderate",
                                    "hypoxemia;", "findings",    "suggest",     "fluid",    "overload", "and",
                                    "difficult",  "oxygenation", "on",          "FiO2",     "40%,",     "titrate",
                                    "oxygen",     "flow",        "to",          "SpO2",     "92-96%",   "afterwards."};
    QStringList words;
    for (int i = 0; i < 2000; ++i)
        words << (i % 8 == 7 ? QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0')) : kWords[i % kWords.size()]);
    const qint64 request =
        c.scalar(QStringLiteral("SELECT MAX(RequestNum) FROM CLINICAL_AREA..tbPulmoMaster WHERE RevenueID = 'PA'"))
            .toLongLong();
    resultstest::addStoredResult(c, request, resultstest::sampleValues(), QString(), words.join(u' '));
    parameters[0] = QString::number(request);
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
        {QStringLiteral("ABGResult.RPT"),
         QStringLiteral("a result of 2,000 words"),
         {QVariant(), company, address, QStringLiteral("RESPIRATORY CARE SECTION"),
          QStringLiteral("Arterial Blood Gas Result")},
         {},
         {},
         longResult},
    };
}

QList<Launch>& registered() {
    static QList<Launch> list;
    return list;
}

// A report opened as the windows open it, its data set filled, with what was written for it.
struct Opened {
    std::unique_ptr<db::Transaction> written;
    std::shared_ptr<reports::Report> report;
};

Opened open(db::Connection& c, const Launch& l) {
    reports::setContext({std::shared_ptr<db::Connection>(&c, [](db::Connection*) {}), QStringLiteral("BENCH HOSPITAL"),
                         QStringLiteral("Bench City")});
    if (!l.refreshProcedure.isEmpty())
        c.call(l.refreshProcedure, l.refreshParameters);
    Opened opened;
    QVariantList parameters = l.parameters;
    if (l.write) {
        opened.written = std::make_unique<db::Transaction>(c);
        l.write(c, parameters);
    }
    modMain::OpenReport(reports::reportPath(l.file), QStringLiteral("CLINICAL_AREA"), parameters);
    opened.report = std::move(reports::CurrentReport());
    reports::CurrentReport().reset();
    return opened;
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
            const Opened opened = open(connectionOf(size), l);
            for (auto _ : state)
                opened.report->fill();
            state.counters["rows"] = opened.report->rows().recordCount();
        })->MinTime(0.5);
        add(QStringLiteral("report/%1/viewer").arg(l.file), [l, size](benchmark::State& state) {
            const Opened opened = open(connectionOf(size), l);
            reports::ReportPreview preview;
            preview.resize(1200, 900);
            for (auto _ : state) {
                preview.setReportSource(opened.report);
                preview.setReportSource(nullptr);
            }
        })->MinTime(0.5);
        add(QStringLiteral("report/%1/print").arg(l.file), [l, size](benchmark::State& state) {
            const Opened opened = open(connectionOf(size), l);
            // The pages as the viewer holds them when the user presses Print: counted, each laid out as it prints.
            const reports::PagedReport paged(*opened.report);
            QTemporaryDir dir;
            const QString file = dir.filePath(QStringLiteral("report.pdf"));
            for (auto _ : state) {
                QPrinter printer(QPrinter::HighResolution);
                reports::setUpPrinter(printer, paged);
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(file);
                reports::printPages(paged, printer);
            }
            state.counters["pages"] = paged.pageCount();
            // PULMO_BENCH_PDF_DIR keeps each report's last printed file there, to be read or compared.
            const QString keep = qEnvironmentVariable("PULMO_BENCH_PDF_DIR");
            if (!keep.isEmpty()) {
                QFile::remove(QDir(keep).filePath(l.file + QStringLiteral(".pdf")));
                QFile::copy(file, QDir(keep).filePath(l.file + QStringLiteral(".pdf")));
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
                       "viewer/SQL | print job | print/SQL |\n|---|---|---:|---:|---:|---:|---:|---:|---:|\n")
            .arg(size->key());
    for (const Launch& l : registered()) {
        const QString p = QStringLiteral("report/") + l.file;
        auto counter = [&](const QString& name, const char* key) {
            return has(name) ? QString::number(results()[name].counters.value(QString::fromLatin1(key)))
                             : QStringLiteral("–");
        };
        out +=
            QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 |\n")
                .arg(l.file, l.what, counter(p + QStringLiteral("/sql"), "rows"),
                     counter(p + QStringLiteral("/print"), "pages"), ms(p + QStringLiteral("/sql")),
                     ms(p + QStringLiteral("/viewer")),
                     ratio(p + QStringLiteral("/viewer"), p + QStringLiteral("/sql")), ms(p + QStringLiteral("/print")),
                     ratio(p + QStringLiteral("/print"), p + QStringLiteral("/sql")));
    }
    return out;
}

} // namespace bench
