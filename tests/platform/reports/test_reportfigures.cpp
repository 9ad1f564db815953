// The figures of the reports at the size a year of the section reaches. Every figure column of every report
// file holds the largest figure a year brings, a thousand million pesos or a million units (and a part of
// one, where a quantity shows the parts of an item), with a column to spare beside it; and the transaction
// report of a year of a generated hospital prints every total whole and apart from its neighbour, in the
// plain text and in each field of the printed pages.

#include "hospitaldb/generator.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/compat/vbdates.h"
#include "platform/db/connection.h"
#include "platform/forms/clock.h"
#include "platform/reports/context.h"
#include "platform/reports/modmain.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "platform/reports/textmetrics.h"
#include "support/fixture.h"
#include "support/printedfields.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The largest figures of a year of the section: a thousand million pesos, a million units, and a million
// units and a part of one where a quantity may hold parts of an item (paid 2.5 of a medicine).
constexpr double kYearsPesos = 1000000000.00;
constexpr double kYearsUnits = 1000000;
constexpr double kYearsUnitsAndAPart = 1000000.875;

// Whether an item prints a figure, and the largest it may print: money where its format keeps centavos (a
// total without a format of its own is money), units and a part where it shows the parts of an item, units
// otherwise.
std::optional<QString> largestFigure(const reports::Item& item) {
    if (item.kind == reports::ItemKind::Count)
        return reports::formatValue(kYearsUnits, item.format);
    const bool number = !item.format.isEmpty() && !reports::isDateFormat(item.format);
    if (item.kind == reports::ItemKind::Sum && item.format.isEmpty())
        return reports::formatValue(kYearsPesos, QStringLiteral("#,##0.00"));
    if ((item.kind != reports::ItemKind::Sum && item.kind != reports::ItemKind::Field) || !number)
        return std::nullopt;
    if (item.format.contains(QStringLiteral(".0")))
        return reports::formatValue(kYearsPesos, item.format);
    const bool parts = item.format.contains(QStringLiteral(".#"));
    return reports::formatValue(parts ? kYearsUnitsAndAPart : kYearsUnits, item.format);
}

QList<reports::Band> bandsOf(const reports::ReportDefinition& d) {
    QList<reports::Band> bands{d.reportHeader, d.pageHeader, d.detail, d.reportFooter, d.pageFooter};
    for (const reports::Group& g : d.groups)
        bands << g.header << g.footer;
    return bands;
}

} // namespace

class TestReportFigures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { qputenv("PULMO_REPORTS", PULMO_SOURCE_REPORTS); }

    // Each figure column holds a year's largest figure in one column less than it has, by its count of
    // characters and by its width in the page's face: whole, and a blank column from whatever stands beside
    // it, no other item of its row sharing a column with it.
    void figureColumnsHoldAYear() {
        QStringList problems;
        const QStringList files = QDir(QStringLiteral(PULMO_SOURCE_REPORTS)).entryList(QDir::Files);
        QVERIFY(!files.isEmpty());
        int figures = 0;
        for (const QString& file : files) {
            const reports::ReportDefinition d = reports::loadDefinition(QStringLiteral(PULMO_SOURCE_REPORTS "/") + file);
            const reports::TextMeasure measure(d.page);
            for (const reports::Band& band : bandsOf(d)) {
                for (const reports::Row& row : band) {
                    for (const reports::Item& item : row.items) {
                        const auto figure = largestFigure(item);
                        if (!figure)
                            continue;
                        ++figures;
                        for (const reports::Item& other : row.items) {
                            const bool apart = other.at >= item.at + item.width || item.at >= other.at + other.width;
                            if (&other != &item && !apart && other.kind != reports::ItemKind::Line &&
                                other.kind != reports::ItemKind::DoubleLine)
                                problems << QStringLiteral("%1: the figure at column %2 shares a column with the item "
                                                           "at column %3")
                                                .arg(file)
                                                .arg(item.at)
                                                .arg(other.at);
                        }
                        if (!measure.fits(*figure, item.width - 1, item.size, item.bold))
                            problems << QStringLiteral("%1: %2 (%3) at column %4 is %5 wide, %6 prints %7 columns")
                                            .arg(file, item.field.isEmpty() ? QStringLiteral("a count") : item.field,
                                                 item.format)
                                            .arg(item.at)
                                            .arg(item.width)
                                            .arg(*figure)
                                            .arg(measure.columns(*figure, item.size, item.bold), 0, 'f', 1);
                    }
                }
            }
        }
        QVERIFY(figures > 100);
        for (const QString& problem : std::as_const(problems))
            qWarning("%s", qPrintable(problem));
        QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 figure columns too narrow").arg(problems.size())));
    }

    // The transaction report of a year of a generated hospital, every patient: the grand total's quantity
    // and amount are the year's, whole and apart in the plain text, and each field of its printed pages (the
    // day totals, the grand total) shows its words whole inside its box.
    void transactionReportOfAYear() {
        QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(), "pdftotext is not installed");
        QTemporaryDir dir;
        hospitaldb::GenerateOptions options;
        options.patients = 4000;
        options.requests = 20000;
        options.days = 365;
        ClockPin pin(testsupport::Fixture::demoMoment());
        const QString file = dir.filePath(QStringLiteral("hospital.db"));
        hospitaldb::generate(file, options);
        auto connection = db::Connection::openSqlite(file);
        reports::setContext({connection, QStringLiteral("GENERATED GENERAL HOSPITAL"), QStringLiteral("Bench City")});
        const QDate last = Clock::now().date();
        const QString from = compat::shortDate(last.addYears(-1).addDays(1)), to = compat::shortDate(last);
        modMain::OpenReport(reports::reportPath(QStringLiteral("PulmoMonthlyReport.RPT")), "CLINICAL_AREA",
                            {from, to, "3", "GENERATED GENERAL HOSPITAL", "Bench City"});
        const db::Recordset year = connection->open(QStringLiteral(
            "SELECT SUM(COALESCE(Quantity, 1)), SUM(COALESCE(Amount, 0)), COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster "
            "WHERE TransDate >= ? AND TransDate < ? AND COALESCE(RequestStatus, '') <> 'R'"),
            {last.addYears(-1).addDays(1), last.addDays(1)});
        const double quantity = year.at(0, 0).toDouble(), amount = year.at(0, 1).toDouble();
        QVERIFY2(amount >= 10000000 && quantity >= 10000, qPrintable(QString::number(amount, 'f', 2)));

        const QString pdf = dir.filePath(QStringLiteral("year.pdf"));
        const reports::Document whole = testsupport::printedReport(pdf);
        const QString text = reports::toText(whole);
        QVERIFY2(!text.contains(QChar(0x2026)), qPrintable(text.section(QChar(0x2026), 0, 0).right(400)));
        const QString grand = text.section(QStringLiteral("GRAND TOTAL:"), 1).section(u'\n', 0, 0);
        const QStringList figures = grand.split(u' ', Qt::SkipEmptyParts);
        QCOMPARE(figures, (QStringList{reports::formatValue(quantity, QStringLiteral("0.###")),
                                       reports::formatValue(amount, QStringLiteral("#,##0.00"))}));
        const QString count = text.section(QStringLiteral("Transactions:"), 1).section(u'\n', 0, 0).trimmed();
        QCOMPARE(count, year.at(0, 2).toString());

        const QStringList mismatches = testsupport::pdfFieldMismatches(whole, pdf);
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.mid(0, 12).join(u'\n')));
        reports::CurrentReport().reset();
        reports::setContext({});
    }
};

QTEST_MAIN(TestReportFigures)
#include "test_reportfigures.moc"
