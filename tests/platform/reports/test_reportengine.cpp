#include "platform/forms/clock.h"
#include "platform/forms/modaltest.h"
#include "platform/reports/exporting.h"
#include "platform/reports/jobprogress.h"
#include "platform/reports/modmain.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "platform/reports/xlsxexport.h"
#include "reportfixture.h"
#include "support/printedfields.h"
#include "workbookreader.h"

#include <QApplication>
#include <QMap>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <dlfcn.h>
#include <memory>

namespace {

// Three parameter fields of the three types, shown in the heading and echoed by the data set.
const char* kParams = R"RPT(# Test report: echoes its three parameters.
{
  "title": "Parameters",
  "page": { "columns": 60, "lines": 20 },
  "parameters": [ { "name": "Who", "type": "text" }, { "name": "Day", "type": "date" },
                  { "name": "Amount", "type": "number" } ],
  "data": "SELECT :Who AS WhoValue, :Day AS DayValue, :Amount AS AmountValue",
  "detail": [ [ { "at": 0, "width": 20, "text": "[{Who}]" }, { "at": 20, "width": 20, "text": "[{Day:mm/dd/yyyy}]" },
                { "at": 40, "width": 20, "text": "[{Amount:##,###.00}]" } ] ]
})RPT";

// One table whose location names another database, as report files made elsewhere do.
const char* kLocated = R"RPT(# Test report: the charge-slip work table at a location of another server.
{
  "title": "Located",
  "page": { "columns": 60, "lines": 20 },
  "tables": [ { "name": "Slip", "location": "%1" } ],
  "data": "SELECT ItemID, Amount FROM {Slip} ORDER BY ItemID",
  "detail": [ [ { "at": 0, "width": 20, "field": "ItemID" },
                { "at": 20, "width": 20, "field": "Amount", "format": "0.00", "align": "right" } ] ]
})RPT";

// Many rows: 30 numbered lines on pages of 12 lines.
const char* kPaged = R"RPT(# Test report: thirty numbered lines over several pages.
{
  "title": "Paged",
  "page": { "columns": 40, "lines": 12 },
  "data": ["WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30)",
           "SELECT i, CASE WHEN i <= 10 THEN 'A' ELSE 'B' END AS Part FROM n"],
  "reportHeader": [ [ { "text": "{@Company}", "align": "center" } ] ],
  "pageHeader": [ [ { "text": "Number" } ], [ { "line": "single" } ] ],
  "groups": [ { "field": "Part", "header": [ [ { "text": "Part {Part}" } ] ],
                "footer": [ [ { "text": "Sum", "width": 20 }, { "at": 20, "width": 20, "sum": "i", "format": "0", "align": "right" } ] ] } ],
  "detail": [ [ { "at": 2, "width": 10, "field": "i" } ] ],
  "pageFooter": [ [ { "text": "Page {@Page} of {@Pages}", "align": "right" } ] ]
})RPT";

// Thirty numbered lines whose later pages name what they belong to, under the report's heading on the first.
const char* kContinued = R"RPT(# Test report: later pages that name their patient.
{
  "title": "Continued",
  "page": { "columns": 40, "lines": 12 },
  "data": ["WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30)",
           "SELECT i, 'DELA CRUZ, JUAN' AS Patient FROM n"],
  "reportHeader": [ [ { "text": "Patient: {Patient}" } ] ],
  "pageHeader": [ { "pages": "later", "items": [ { "text": "Patient: {Patient} (continued)" } ] },
                  [ { "text": "Number" } ] ],
  "detail": [ [ { "at": 2, "width": 10, "field": "i" } ] ],
  "pageFooter": [ [ { "text": "Page {@Page} of {@Pages}", "align": "right" } ] ]
})RPT";

// Two days of lines as another system stored them: amounts below the centavo and parts of an item.
const char* kFigures = R"RPT(# Test report: lines that print rounded under their totals.
{
  "title": "Figures",
  "page": { "columns": 60, "lines": 40 },
  "data": ["SELECT 'D1' AS Day, 1 AS Qty, 83.525 AS Amount UNION ALL SELECT 'D1', 1, 83.525",
           "UNION ALL SELECT 'D1', 1, 83.525 UNION ALL SELECT 'D1', 2.5, 16.005",
           "UNION ALL SELECT 'D2', 0.333, 10.665 UNION ALL SELECT 'D2', 12.5, 100.005",
           "UNION ALL SELECT 'D2', 3, 20047.995"],
  "groups": [ { "field": "Day",
                "footer": [ [ { "text": "Total {Day}", "width": 10 },
                              { "at": 10, "width": 12, "sum": "Qty", "format": "0.###", "align": "right" },
                              { "at": 22, "width": 17, "sum": "Amount", "format": "#,##0.00", "align": "right" } ] ] } ],
  "detail": [ [ { "at": 0, "width": 10, "field": "Day" },
                { "at": 10, "width": 12, "field": "Qty", "format": "0.###", "align": "right" },
                { "at": 22, "width": 17, "field": "Amount", "format": "#,##0.00", "align": "right" } ] ],
  "reportFooter": [ [ { "text": "Grand", "width": 10 },
                      { "at": 10, "width": 12, "sum": "Qty", "format": "0.###", "align": "right" },
                      { "at": 22, "width": 17, "sum": "Amount", "format": "#,##0.00", "align": "right" } ] ]
})RPT";

// A long name in a narrow box, and an amount.
const char* kCut = R"RPT(# Test report: a long name in a narrow box.
{
  "title": "Cut",
  "page": { "columns": 96, "lines": 60 },
  "data": "SELECT 'ARTERIAL BLOOD GAS ANALYSIS' AS Name, 1250.5 AS Amount",
  "detail": [ [ { "at": 0, "width": 8, "field": "Name" },
                { "at": 20, "width": 12, "field": "Amount", "format": "#,##0.00", "align": "right" } ] ]
})RPT";

// A typed note that grows over as many lines and pages as it needs, the same note in a box that does not
// grow, and a line after it; small pages with a heading and a footer.
const char* kGrowing = R"RPT(# Test report: a long note that grows.
{
  "title": "Growing",
  "page": { "columns": 40, "lines": 14 },
  "parameters": [ { "name": "Note", "type": "text" } ],
  "data": "SELECT :Note AS Note, 'AFTER THE NOTE' AS Tail",
  "pageHeader": [ [ { "text": "Heading" } ] ],
  "detail": [ [ { "at": 0, "width": 6, "text": "Note:" }, { "at": 6, "width": 30, "field": "Note", "grow": true } ],
              [ { "at": 0, "width": 10, "field": "Note" }, { "at": 10, "width": 30, "field": "Tail" } ] ],
  "reportFooter": [ [ { "text": "Remarks: {Note}", "grow": true } ] ],
  "pageFooter": [ [ { "text": "Page {@Page} of {@Pages}", "align": "right" } ] ]
})RPT";

// A name as another system stored it, in a box of one line and in a box that grows: the characters between its
// two names (their codes) are written by the statement, as that system wrote them, where this program's own
// values refuse a control character.
const char* kStoredName = R"RPT(# Test report: a stored name on one line and growing.
{
  "title": "Stored name",
  "data": "SELECT 'SANTOS' || char(%1) || 'REYES' AS Name",
  "detail": [ [ { "at": 0, "width": 30, "field": "Name" } ],
              [ { "at": 0, "width": 8, "field": "Name", "grow": true } ] ]
})RPT";

// A name in the page footer (the user who prints) longer than its column, and a hospital's name longer than
// its heading at one and a half times the page's text size; forty lines of detail over small pages.
const char* kGrowingEdges = R"RPT(# Test report: long names in the page footer and in a large heading.
{
  "title": "Growing edges",
  "page": { "columns": 40, "lines": 20 },
  "parameters": [ { "name": "Who", "type": "text" }, { "name": "Hospital", "type": "text" } ],
  "data": ["WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40)",
           "SELECT 'LINE ' || i AS Line FROM n"],
  "reportHeader": [ { "height": 2, "items": [ { "text": "{Hospital}", "size": 1.5, "bold": true, "align": "center",
                                                "grow": true } ] } ],
  "detail": [ [ { "at": 0, "width": 40, "field": "Line" } ] ],
  "pageFooter": [ [ { "at": 0, "width": 30, "text": "Printed by {Who}", "grow": true },
                    { "at": 30, "width": 10, "text": "{@Page}/{@Pages}", "align": "right" } ] ]
})RPT";

// A typed note in the report's heading, and one line of detail.
const char* kGrowingHeading = R"RPT(# Test report: a long note in the heading.
{
  "title": "Growing heading",
  "page": { "columns": 40, "lines": 14 },
  "parameters": [ { "name": "Note", "type": "text" } ],
  "data": "SELECT 'THE DETAIL' AS Tail",
  "reportHeader": [ [ { "text": "Note: {Note}", "grow": true } ] ],
  "pageHeader": [ [ { "text": "Heading" } ] ],
  "detail": [ [ { "at": 0, "width": 40, "field": "Tail" } ] ],
  "pageFooter": [ [ { "text": "Page {@Page} of {@Pages}", "align": "right" } ] ]
})RPT";

// Texts that fit their columns by their count of characters but not by their width in the page's face: bold
// capitals filling a growing column, the same in a column that does not grow, and narrow letters.
const char* kMeasured = R"RPT(# Test report: texts as wide as their columns.
{
  "title": "Measured",
  "page": { "columns": 96, "lines": 60 },
  "data": "SELECT 'WARM HUMIDIFIED O2 MDM' AS Capitals, 'WWWWWWWWWW' AS Wide, 'illicit tilt' AS Narrow",
  "detail": [ [ { "at": 0, "width": 22, "field": "Capitals", "bold": true, "grow": true },
                { "at": 24, "width": 10, "field": "Wide", "bold": true },
                { "at": 36, "width": 12, "field": "Narrow", "grow": true },
                { "at": 50, "width": 22, "field": "Capitals", "bold": true, "grow": true, "align": "right" } ] ]
})RPT";

// What a page draws: texts of both weights and three sizes, aligned three ways, a bold text wider than its box
// (narrowed whole), a single and a double line, on two pages.
const char* kDrawn = R"RPT(# Test report: every kind of drawing on a page.
{
  "title": "Drawn",
  "page": { "columns": 60, "lines": 16 },
  "data": ["WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 14)",
           "SELECT i, 'DELA CRUZ, JUAN ' || i AS Name, 'WWWWWWWWWW' AS Wide, i * 1250.5 AS Amount FROM n"],
  "reportHeader": [ [ { "text": "{@Company}", "align": "center", "bold": true, "size": 1.4 } ],
                    [ { "text": "{@Address1}", "align": "center", "size": 0.8 } ], [ { "line": "double" } ] ],
  "detail": [ [ { "at": 0, "width": 22, "field": "Name" }, { "at": 24, "width": 8, "field": "Wide", "bold": true },
                { "at": 34, "width": 14, "field": "Amount", "format": "#,##0.00", "align": "right" } ] ],
  "pageFooter": [ [ { "line": "single" } ], [ { "text": "Page {@Page} of {@Pages}", "align": "right" } ] ]
})RPT";

// One text longer than a workbook's cell holds.
const char* kOverlong = R"RPT(# Test report: a text longer than a workbook cell.
{
  "title": "Overlong",
  "page": { "columns": 40, "lines": 14 },
  "parameters": [ { "name": "Note", "type": "text" } ],
  "data": "SELECT :Note AS Note",
  "detail": [ [ { "at": 0, "width": 40, "field": "Note", "grow": true } ] ]
})RPT";

// Two fields that stand for something when the caller passes nothing: the server's day and the user.
const char* kDefaults = R"RPT(# Test report: a day and a user by default.
{
  "title": "Defaults",
  "page": { "columns": 60, "lines": 20 },
  "parameters": [ { "name": "Day", "type": "date", "default": "today" },
                  { "name": "Who", "type": "text", "default": "user" } ],
  "data": "SELECT :Day AS DayValue, :Who AS WhoValue",
  "detail": [ [ { "at": 0, "width": 30, "text": "[{Day:mm/dd/yyyy}] [{Who}]" } ] ]
})RPT";

// The section's slip lines named from the exam master of another database.
const char* kMaster = R"RPT(# Test report: a table of the section's own and a master of another database.
{
  "title": "Master",
  "page": { "columns": 60, "lines": 20 },
  "tables": [ { "name": "Slip", "location": "X.dbo.tbPulmoChargeSlip" },
              { "name": "Exam", "location": "BUILD_FILE.dbo.tbCoKlvExam"%1 } ],
  "data": "SELECT s.ItemID, e.KlvExam FROM {Slip} s JOIN {Exam} e ON e.KlvExamID = s.ItemID ORDER BY s.ItemID",
  "detail": [ [ { "at": 0, "width": 20, "field": "ItemID" }, { "at": 20, "width": 30, "field": "KlvExam" } ] ]
})RPT";

// The workbook tests read the file back with unzip, which scripts/setup.sh installs.
#define requireUnzip() QVERIFY2(!QStandardPaths::findExecutable("unzip").isEmpty(), "unzip is not installed")

// Whether the spreadsheet library is mapped in this process.
bool xlsxLibraryMapped() {
    void* mapped = dlopen(reports::xlsxLibraryName(), RTLD_LAZY | RTLD_NOLOAD);
    if (mapped)
        dlclose(mapped);
    return mapped != nullptr;
}

// Opens a report as the windows do, exports it and reads the workbook back; the book is empty when the
// file cannot be read.
WorkbookReader exported(const ReportFixture& fx, const QString& report, const QVariantList& params) {
    modMain::OpenReport(report, "CLINICAL_AREA", params);
    const QString path = fx.dir.filePath(QStringLiteral("export.xlsx"));
    reports::exportXlsx(*reports::CurrentReport(), path);
    WorkbookReader book;
    book.read(path);
    return book;
}

} // namespace

class TestReportEngine : public QObject {
    Q_OBJECT
    bool m_xlsxMappedAtStart = true;

private Q_SLOTS:
    void initTestCase() {
        m_xlsxMappedAtStart = xlsxLibraryMapped();
        QStandardPaths::setTestModeEnabled(true);
        qputenv("PULMO_REPORTS", PULMO_SOURCE_REPORTS);
    }
    void cleanup() { reports::setPrinterChooser({}); }

    void parameterValuesInOrder_data() {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QList<bool>>("hasValue");
        QTest::addColumn<QString>("line");
        QTest::newRow("as many values as fields")
            << QVariantList{"ANA", "03/05/2026", "1250.5"} << QList<bool>{true, true, true}
            << "[ANA]               [03/05/2026]        [1,250.50]";
        QTest::newRow("more values: the extra ones are ignored")
            << QVariantList{"ANA", "03/05/2026", 7, "EXTRA", 99} << QList<bool>{true, true, true}
            << "[ANA]               [03/05/2026]        [7.00]";
        QTest::newRow("fewer values: the last fields stay empty")
            << QVariantList{"ANA"} << QList<bool>{true, false, false} << "[ANA]               []                  []";
        QTest::newRow("no values") << QVariantList{} << QList<bool>{false, false, false}
                                   << "[]                  []                  []";
        // An accent typed after its letter takes no column of its own: the next field stands where it does after
        // the accented letter.
        QTest::newRow("an accent typed after its letter")
            << QVariantList{QStringLiteral("NIN\u0303A"), "03/05/2026", "7"} << QList<bool>{true, true, true}
            << QStringLiteral("[NIN\u0303A]              [03/05/2026]        [7.00]");
    }
    void parameterValuesInOrder() {
        QFETCH(QVariantList, values);
        QFETCH(QList<bool>, hasValue);
        QFETCH(QString, line);
        ReportFixture fx;
        modMain::OpenReport(fx.writeReport("params.rpt", kParams), "CLINICAL_AREA", values);
        auto report = reports::CurrentReport();
        QVERIFY(report);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(report->hasValue(i), hasValue[i]);
        // A field without a value binds as NULL.
        QCOMPARE(report->rows().at(0, 1).isNull(), !hasValue[1]);
        QCOMPARE(reports::renderText(*report).split(u'\n').value(0), line);
    }

    void valueOfTheWrongTypeFails_data() {
        QTest::addColumn<QVariantList>("values");
        QTest::newRow("date field given a word") << QVariantList{"ANA", "tomorrow"};
        QTest::newRow("number field given a word") << QVariantList{"ANA", "03/05/2026", "twelve"};
    }
    void valueOfTheWrongTypeFails() {
        QFETCH(QVariantList, values);
        ReportFixture fx;
        QVERIFY_THROWS_EXCEPTION(reports::ReportError,
                                 modMain::OpenReport(fx.writeReport("params.rpt", kParams), "CLINICAL_AREA", values));
        QVERIFY(!reports::CurrentReport());
    }

    void valuesAreBoundNotWrittenIntoTheStatement() {
        ReportFixture fx;
        const QString hostile = "x' OR '1'='1";
        modMain::OpenReport(fx.writeReport("params.rpt", kParams), "CLINICAL_AREA", {hostile});
        auto report = reports::CurrentReport();
        QVERIFY(!report->statement().contains(hostile));
        QCOMPARE(report->boundValues().value(0).toString(), hostile);
        QCOMPARE(report->rows().at(0, 0).toString(), hostile);
    }

    void tableLocations_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("atDatabase");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("fails");
        QTest::newRow("X.dbo.T at Clinical_Area")
            << "X.dbo.tbPulmoChargeSlip" << true << "Clinical_Area.dbo.tbPulmoChargeSlip" << false;
        QTest::newRow("already there") << "CLINICAL_AREA.dbo.tbPulmoChargeSlip" << false
                                       << "CLINICAL_AREA.dbo.tbPulmoChargeSlip" << false;
        QTest::newRow("left at X, which the hospital does not have")
            << "X.dbo.tbPulmoChargeSlip" << false << "" << true;
        QTest::newRow("a location without a dot") << "tbPulmoChargeSlip" << true << "" << true;
    }
    void tableLocations() {
        QFETCH(QString, location);
        QFETCH(bool, atDatabase);
        QFETCH(QString, after);
        QFETCH(bool, fails);
        ReportFixture fx;
        const QString path = fx.writeReport("located.rpt", QString::fromUtf8(kLocated).arg(location));
        auto open = [&] {
            if (atDatabase)
                modMain::OpenReportAtDatabase(path, "Clinical_Area", {});
            else
                modMain::OpenReport(path, "CLINICAL_AREA", {});
        };
        if (fails) {
            QVERIFY_THROWS_EXCEPTION(std::exception, open());
            return;
        }
        open();
        auto report = reports::CurrentReport();
        QCOMPARE(report->tables().at(0).location, after);
        QCOMPARE(report->rows().recordCount(), 3);
        QCOMPARE(report->rows().at(0, 0).toString(), QStringLiteral("MD015"));
    }

    void setTableLocationRepointsOneTable() {
        ReportFixture fx;
        const QString path =
            fx.writeReport("located.rpt", QString::fromUtf8(kLocated).arg("CLINICAL_AREA.dbo.tbPulmoChargeSlip"));
        modMain::OpenReport(path, "CLINICAL_AREA", {});
        auto report = reports::CurrentReport();
        modMain::SetTableLocation(report->tables()[0], "PATIENT_DATA");
        QCOMPARE(report->tables().at(0).location, QStringLiteral("PATIENT_DATA.dbo.tbPulmoChargeSlip"));
        QVERIFY(!report->isFilled());
        QVERIFY_THROWS_EXCEPTION(std::exception, report->data()); // no such table there
        modMain::SetTableLocation(report->tables()[0], "Clinical_Area");
        QCOMPARE(report->data().recordCount(), 3);
        QVERIFY_THROWS_EXCEPTION(reports::ReportError, modMain::SetTableLocation(report->tables()[0], "NOWHERE"));
    }

    // A rule written once in the Shared folder beside the report files stands in for {Rule(alias)} in each
    // data set that names it, on that data set's own alias, and may use another rule; a literal that looks like
    // one is left alone, and a rule that is not there fails when the file is read, naming it.
    void sharedRulesAreWrittenOnce() {
        ReportFixture fx;
        QVERIFY(QDir(fx.dir.path()).mkpath(QStringLiteral("Shared")));
        fx.writeReport("Shared/Dear.sql", "# Whether a slip line costs more than 600.\n{row}.Amount > 600\n");
        fx.writeReport("Shared/Kind.sql",
                       "# What a slip line is.\nCASE WHEN {Dear(row)} THEN 'DEAR' ELSE 'CHEAP' END\n");
        const QString path = fx.writeReport("rules.rpt", R"RPT({
  "title": "Rules",
  "page": { "columns": 60, "lines": 20 },
  "tables": [ { "name": "Slip", "location": "CLINICAL_AREA.dbo.tbPulmoChargeSlip" } ],
  "data": "SELECT s.ItemID, {Kind(s)} AS Kind, '{Dear(s)}' AS Literal FROM {Slip} s WHERE NOT {Dear(s)} OR s.Quantity > 1 ORDER BY s.ItemID",
  "detail": [ [ { "at": 0, "width": 20, "field": "ItemID" }, { "at": 20, "width": 20, "field": "Kind" } ] ]
})RPT");
        modMain::OpenReport(path, "CLINICAL_AREA", {});
        const db::Recordset& rows = reports::CurrentReport()->rows();
        QStringList seen;
        for (int r = 0; r < rows.recordCount(); ++r)
            seen << rows.at(r, 0).toString() + u'|' + rows.at(r, 1).toString() + u'|' + rows.at(r, 2).toString();
        QCOMPARE(seen, (QStringList{"MD015|CHEAP|{Dear(s)}", "PF003|DEAR|{Dear(s)}"}));

        const QString missing = fx.writeReport("missing.rpt", R"RPT({
  "title": "Missing",
  "page": { "columns": 60, "lines": 20 },
  "data": "SELECT 1 AS One WHERE {Nowhere(r)}",
  "detail": [ [ { "at": 0, "width": 20, "field": "One" } ] ]
})RPT");
        try {
            reports::loadDefinition(missing);
            QFAIL("a missing shared rule was not noticed");
        } catch (const reports::ReportError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("Nowhere(r)")), qPrintable(e.message()));
        }
    }

    // Opened at one database, a report points its own tables there; a master marked to stay is read in
    // its own database, where a report without the mark cannot find it.
    void mastersStayInTheirDatabase_data() {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<bool>("found");
        QTest::newRow("marked to stay") << ", \"relocate\": false" << true;
        QTest::newRow("pointed with the rest") << "" << false;
    }
    void mastersStayInTheirDatabase() {
        QFETCH(QString, mark);
        QFETCH(bool, found);
        ReportFixture fx;
        const QString path = fx.writeReport("master.rpt", QString::fromUtf8(kMaster).arg(mark));
        if (!found) {
            QVERIFY_THROWS_EXCEPTION(std::exception, modMain::OpenReportAtDatabase(path, "Clinical_Area", {}));
            return;
        }
        modMain::OpenReportAtDatabase(path, "Clinical_Area", {});
        auto report = reports::CurrentReport();
        QCOMPARE(report->tables().at(0).location, QStringLiteral("Clinical_Area.dbo.tbPulmoChargeSlip"));
        QCOMPARE(report->tables().at(1).location, QStringLiteral("BUILD_FILE.dbo.tbCoKlvExam"));
        QCOMPARE(report->rows().recordCount(), 2);
        QCOMPARE(report->rows().at(0, 1).toString(), QStringLiteral("SPIROMETRY"));
    }

    // A field left without a value takes its default when the report is filled: a date the server's day,
    // a text the name of the user at the keyboard; a value given always wins, and is the only one that
    // counts as given.
    void parametersTakeTheirDefaults_data() {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("user"); // what the program says the user is; empty: it says nothing
        QTest::addColumn<QString>("line");
        QTest::newRow("nothing given") << QVariantList{} << "SANTOS, MARIA"
                                       << "[03/06/2026] [SANTOS, MARIA]";
        QTest::newRow("values given") << QVariantList{"03/01/2026", "DELA CRUZ, JUAN"} << "SANTOS, MARIA"
                                      << "[03/01/2026] [DELA CRUZ, JUAN]";
        QTest::newRow("empty values") << QVariantList{"", ""} << "SANTOS, MARIA"
                                      << "[03/06/2026] []";
        QTest::newRow("no user known") << QVariantList{} << ""
                                       << "[03/06/2026] []";
    }
    void parametersTakeTheirDefaults() {
        QFETCH(QVariantList, values);
        QFETCH(QString, user);
        QFETCH(QString, line);
        ReportFixture fx;
        reports::Context ctx = reports::context();
        ctx.userName = nullptr;
        if (!user.isEmpty())
            ctx.userName = [user] { return user; };
        reports::setContext(ctx);
        ClockPin pin(QDateTime(QDate(2026, 3, 6), QTime(0, 45)));
        modMain::OpenReport(fx.writeReport("defaults.rpt", kDefaults), "CLINICAL_AREA", values);
        auto report = reports::CurrentReport();
        QCOMPARE(reports::renderText(*report).split(u'\n').value(0), line);
        // What was bound is what printed.
        QCOMPARE(reports::formatValue(report->rows().at(0, 0), "mm/dd/yyyy"), line.mid(1, 10));
        QCOMPARE(report->hasValue(0), !values.value(0).toString().isEmpty());
    }

    // Text cut to its column ends in a visible mark, on plain text as on paper.
    void cutTextIsMarked() {
        ReportFixture fx;
        modMain::OpenReport(fx.writeReport("cut.rpt", kCut), "CLINICAL_AREA", {});
        const QString line = reports::renderText(*reports::CurrentReport()).split(u'\n').value(0);
        QCOMPARE(line, QStringLiteral("ARTERIA\u2026") + QString(16, u' ') + QStringLiteral("1,250.50"));
    }

    // A total adds up the figures printed above it: each line counts as it prints, to the centavo or to the
    // part of an item it shows, so a column of lines stored below the centavo (83.525 three times and
    // 16.005, printed 83.53 and 16.01) totals what a reader adds up (266.60, not the 266.58 stored), the
    // day's and the report's alike. Parts of an item print as stored (2.5, 0.333), whole ones without a
    // point (3), and their total as the sum of those.
    void totalsAddUpTheirPrintedLines() {
        ReportFixture fx;
        modMain::OpenReport(fx.writeReport("figures.rpt", kFigures), "CLINICAL_AREA", {});
        const QStringList lines = reports::renderText(*reports::CurrentReport()).split(u'\n', Qt::SkipEmptyParts);
        reports::CurrentReport().reset();
        // Figures in thousandths of an item and in centavos, as read off the page.
        const auto thousandths = [](const QString& printed) { return qRound64(printed.toDouble() * 1000); };
        const auto centavos = [](QString printed) { return qRound64(printed.remove(u',').toDouble() * 100); };
        QMap<QString, QPair<qint64, qint64>> days;
        QPair<qint64, qint64> all{0, 0};
        QStringList quantities;
        int totals = 0;
        for (const QString& line : lines) {
            const QStringList f = line.split(u' ', Qt::SkipEmptyParts);
            QVERIFY2(f.size() >= 3, qPrintable(line));
            const QString quantity = f.value(f.size() - 2), amount = f.value(f.size() - 1);
            if (f[0] == u"Total" || f[0] == u"Grand") {
                const QPair<qint64, qint64> added = f[0] == u"Grand" ? all : days.value(f[1]);
                QCOMPARE((QPair<qint64, qint64>(thousandths(quantity), centavos(amount))), added);
                ++totals;
                continue;
            }
            quantities << quantity;
            days[f[0]].first += thousandths(quantity);
            days[f[0]].second += centavos(amount);
            all.first += thousandths(quantity);
            all.second += centavos(amount);
        }
        QCOMPARE(totals, 3);
        QCOMPARE(quantities, (QStringList{"1", "1", "1", "2.5", "0.333", "12.5", "3"}));
        QCOMPARE(days.value("D1"), (QPair<qint64, qint64>(5500, 26660)));
        QCOMPARE(days.value("D2"), (QPair<qint64, qint64>(15833, 2015868)));
    }

    // Wrapping: at line breaks, then between words; a word longer than the line broken where it ends.
    void wrapText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("fits") << "ABG DONE" << 10 << QStringList{"ABG DONE"};
        QTest::newRow("between words") << "REPEAT ABG AFTER 2 HOURS" << 10
                                       << QStringList{"REPEAT ABG", "AFTER 2", "HOURS"};
        QTest::newRow("word as long as the line") << "ABCDEFGHIJ K" << 10 << QStringList{"ABCDEFGHIJ", "K"};
        QTest::newRow("word longer than the line") << "SEE ABCDEFGHIJKLMNOPQRSTUVWXYZ END" << 10
                                                   << QStringList{"SEE", "ABCDEFGHIJ", "KLMNOPQRST", "UVWXYZ END"};
        QTest::newRow("line breaks kept") << "FIRST\r\n\nTHIRD LINE" << 20 << QStringList{"FIRST", "", "THIRD LINE"};
        // A letter and an accent typed after it count as one character, and are never parted.
        QTest::newRow("accents typed after their letters")
            << QStringLiteral("GONZA\u0301LEZ NIN\u0303ANIN\u0303A") << 8
            << QStringList{QStringLiteral("GONZA\u0301LEZ"), QStringLiteral("NIN\u0303ANIN\u0303A")};
        QTest::newRow("an accented word longer than the line")
            << QStringLiteral("NIN\u0303ANIN\u0303A") << 3
            << QStringList{QStringLiteral("NIN\u0303"), QStringLiteral("ANI"), QStringLiteral("N\u0303A")};
        // A zero-width space and a soft hyphen are places to break a word; a soft hyphen shows as a hyphen where
        // the line breaks there, and neither shows elsewhere.
        QTest::newRow("zero-width spaces") << QStringLiteral("SEE OXYGEN\u200bTHERAPY\u200bSHEET END") << 12
                                           << QStringList{"SEE OXYGEN", "THERAPYSHEET", "END"};
        QTest::newRow("soft hyphens") << QStringLiteral("SEE BRONCHO\u00adDILATOR\u00adTHERAPY") << 13
                                      << QStringList{"SEE BRONCHO-", "DILATOR-", "THERAPY"};
        QTest::newRow("soft hyphens where the line does not break")
            << QStringLiteral("BRONCHO\u00adDILATOR") << 20 << QStringList{"BRONCHODILATOR"};
        QTest::newRow("empty") << "" << 10 << QStringList{""};
    }
    void wrapText() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QStringList, lines);
        QCOMPARE(reports::wrapText(text, width), lines);
    }

    // A growing field prints every word of a note longer than a page: its band grows, the next pages take
    // the rest under their own heading, the line after it and the footer move down; a field that does not
    // grow is still cut with its mark. The printed pages hold the same words.
    // A name that another system stored with the characters it ends its lines with, or with a tab: a box of one
    // line shows a blank for each, a box that grows a line for each (a tab a blank where it may break); no
    // letter is dropped or joined to the next, in the plain text and in the fields of the page.
    void storedLineEndsKeepEveryLetter_data() {
        QTest::addColumn<QString>("between"); // the codes of the characters between the names
        QTest::newRow("line separator") << QStringLiteral("8232");
        QTest::newRow("paragraph separator") << QStringLiteral("8233");
        QTest::newRow("form feed") << QStringLiteral("12");
        QTest::newRow("carriage return") << QStringLiteral("13");
        QTest::newRow("carriage return and line feed") << QStringLiteral("13, 10");
        QTest::newRow("line feed") << QStringLiteral("10");
        QTest::newRow("vertical tab") << QStringLiteral("11");
        QTest::newRow("next line") << QStringLiteral("133");
        QTest::newRow("tab") << QStringLiteral("9");
    }
    void storedLineEndsKeepEveryLetter() {
        QFETCH(QString, between);
        ReportFixture fx;
        modMain::OpenReport(fx.writeReport("stored.rpt", QString::fromUtf8(kStoredName).arg(between)),
                            "CLINICAL_AREA", {});
        QString stored;
        for (const QString& code : between.split(QStringLiteral(", ")))
            stored += QChar(char16_t(code.toInt()));
        QCOMPARE(reports::CurrentReport()->data().at(0, 0).toString(),
                 QStringLiteral("SANTOS") + stored + QStringLiteral("REYES"));
        const reports::Document doc = reports::layOut(*reports::CurrentReport());
        QCOMPARE(doc.pages.size(), 1);
        QStringList fields;
        for (const reports::Element& e : doc.pages[0].elements)
            fields << (e.lines.isEmpty() ? e.text : e.lines.join(u'|'));
        QCOMPARE(fields, (QStringList{QStringLiteral("SANTOS REYES"), QStringLiteral("SANTOS|REYES")}));
        QCOMPARE(reports::toText(doc).section(u'\n', 0, 2), QStringLiteral("SANTOS REYES\nSANTOS\nREYES"));
    }

    void growingTextKeepsEveryWord() {
        QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(), "pdftotext is not installed");
        QStringList words;
        for (int i = 0; i < 120; ++i)
            words << (i % 10 == 9 ? QStringLiteral("W%1").arg(i, 3, 10, QLatin1Char('0')) : QStringLiteral("oxygen"));
        words[50] = QStringLiteral("SUPERCALIFRAGILISTICEXPIALIDOCIOUS-HYPOXEMIA");
        const QString note = words.join(u' ');
        ReportFixture fx;
        modMain::OpenReport(fx.writeReport("growing.rpt", kGrowing), "CLINICAL_AREA", {note});
        auto report = reports::CurrentReport();
        const reports::Document doc = reports::layOut(*report);
        QVERIFY(doc.pages.size() >= 3);
        const QString text = reports::toText(doc);
        const QStringList pages = text.split(QStringLiteral("\n\f\n"));
        QCOMPARE(pages.size(), doc.pages.size());
        // The note's column, page after page, is the note.
        QStringList column;
        for (const QString& page : pages) {
            const QStringList lines = page.split(u'\n');
            QCOMPARE(lines.first(), QStringLiteral("Heading"));
            QVERIFY2(
                lines.contains(
                    QStringLiteral("Page %1 of %2").arg(pages.indexOf(page) + 1).arg(pages.size()).rightJustified(40)),
                qPrintable(page));
            for (const QString& line : lines) {
                if (line.startsWith(QStringLiteral("Note:")) ||
                    (line.startsWith(QStringLiteral("      ")) && !line.trimmed().startsWith(QStringLiteral("Page"))))
                    column << line.mid(6).trimmed();
            }
        }
        QCOMPARE(column.join(u' ').remove(u' '), QString(note).remove(u' '));
        QVERIFY2(text.contains(QStringLiteral("oxygen ox\u2026AFTER THE NOTE")), qPrintable(text));
        QVERIFY(text.indexOf(QStringLiteral("AFTER THE NOTE")) > text.indexOf(QStringLiteral("W119")));
        // The report footer's remark wraps too, after the detail.
        QVERIFY(text.lastIndexOf(QStringLiteral("W119")) > text.indexOf(QStringLiteral("Remarks: oxygen")));
        QVERIFY(text.indexOf(QStringLiteral("Remarks: oxygen")) > text.indexOf(QStringLiteral("AFTER THE NOTE")));

        const QString pdf = fx.dir.filePath(QStringLiteral("growing.pdf"));
        testsupport::printedReport(pdf);
        QProcess extract;
        extract.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(extract.waitForFinished());
        const QString printed = QString::fromUtf8(extract.readAllStandardOutput());
        for (const QString& w : words) {
            if (w.size() <= 30)
                QVERIFY2(printed.count(w) >= 2, qPrintable(w + u'\n' + printed));
        }
        // The word longer than a line is broken where each line is full, its pieces one under the other.
        QVERIFY2(QString(printed)
                     .remove(QRegularExpression(QStringLiteral("\\s+")))
                     .contains(QStringLiteral("SUPERCALIFRAGILISTICEXPIALIDOCIOUS-HYPOXEMIA")),
                 qPrintable(printed));
        QVERIFY2(!printed.contains(QStringLiteral("SUPERCALIFRAGILISTICEXPIALIDOCIOUS-HYPOXEMIA")),
                 qPrintable(printed));
    }

    // A heading that grows taller than a page goes on over the next pages, under their page heading, and
    // the detail follows it.
    void growingHeadingGoesOnOverPages() {
        QStringList words;
        for (int i = 0; i < 150; ++i)
            words << QStringLiteral("W%1").arg(i, 3, 10, QLatin1Char('0'));
        ReportFixture fx;
        modMain::OpenReport(fx.writeReport("heading.rpt", kGrowingHeading), "CLINICAL_AREA", {words.join(u' ')});
        const QString text = reports::renderText(*reports::CurrentReport());
        const QStringList printed = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        qsizetype at = 0;
        for (const QString& w : words) {
            at = printed.indexOf(w, at);
            QVERIFY2(at >= 0, qPrintable(w + u'\n' + text));
        }
        QVERIFY2(text.indexOf(QStringLiteral("THE DETAIL")) > text.indexOf(QStringLiteral("W149")), qPrintable(text));
        QVERIFY2(text.count(QStringLiteral("Heading")) == text.count(u'\f'), qPrintable(text));
    }

    // A page footer that names the user who prints grows as a heading does, upward into the body's room on
    // every page, no line of the body under it and none of its own past the page; a hospital's name at one
    // and a half times the page's size wraps with its lines as far apart as its size needs. Printed from the
    // viewer to a file, every word stands whole in its field and no line of the heading touches the next.
    void growingFooterAndLargeHeadingKeepTheirRoom() {
        QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(), "pdftotext is not installed");
        const QString who = QStringLiteral("VILLASE\u00D1OR-DE LOS SANTOS, JUAN CARLOS MIGUEL BUENCAMINO");
        const QString hospital = QStringLiteral("OUR LADY OF PERPETUAL SUCCOUR HOSPITAL AND MEDICAL CENTER");
        ReportFixture fx;
        modMain::OpenReport(fx.writeReport("edges.rpt", kGrowingEdges), "CLINICAL_AREA", {who, hospital});
        const QString pdf = fx.dir.filePath(QStringLiteral("edges.pdf"));
        const reports::Document doc = testsupport::printedReport(pdf);
        QVERIFY(doc.pages.size() >= 3);
        QStringList detail;
        for (int p = 0; p < doc.pages.size(); ++p) {
            const reports::Page& page = doc.pages[p];
            QStringList footer;
            for (const reports::Element& e : page.elements) {
                QVERIFY2(e.line + e.height <= doc.setup.lines,
                         qPrintable(QStringLiteral("page %1: \"%2\" runs past the page").arg(p + 1).arg(e.text)));
                if (e.field == u"Line") {
                    detail << e.text;
                    QVERIFY2(e.line < page.footerTop, qPrintable(e.text));
                } else if (e.line >= page.footerTop) {
                    footer << (e.lines.isEmpty() ? e.text : e.lines.join(u' '));
                }
            }
            QCOMPARE(
                testsupport::wordsOf(footer.join(u' ')),
                testsupport::wordsOf(QStringLiteral("Printed by %1 %2/%3").arg(who).arg(p + 1).arg(doc.pages.size())));
        }
        QCOMPARE(detail.size(), 40);
        QCOMPARE(detail.first(), QStringLiteral("LINE 1"));
        QCOMPARE(detail.last(), QStringLiteral("LINE 40"));

        const QStringList mismatches = testsupport::pdfFieldMismatches(doc, pdf);
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(u'\n')));
        const QStringList heading = testsupport::wordsOf(hospital);
        QList<QRectF> boxes;
        for (const testsupport::PdfWord& w : testsupport::pdfWords(pdf).value(0)) {
            if (heading.contains(w.text))
                boxes << w.box;
        }
        QCOMPARE(boxes.size(), heading.size());
        QVERIFY2(boxes.last().top() > boxes.first().bottom(), "the heading does not wrap");
        for (const QRectF& a : boxes) {
            for (const QRectF& b : boxes)
                QVERIFY2(a == b || !a.intersects(b), "two lines of the heading touch");
        }
    }

    // A text longer than a workbook cell holds is not cut there: the export says so and leaves no file.
    void workbookRefusesATextLongerThanACell() {
        ReportFixture fx;
        modMain::OpenReport(fx.writeReport("overlong.rpt", kOverlong), "CLINICAL_AREA",
                            {QString(40000, u'x') + QStringLiteral(" END")});
        const QString path = fx.dir.filePath(QStringLiteral("overlong.xlsx"));
        try {
            reports::exportXlsx(*reports::CurrentReport(), path);
            QFAIL("the export went through");
        } catch (const reports::ReportError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("32,767")), qPrintable(e.message()));
        }
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(QDir(fx.dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".tmp").size(), 0);
    }

    // A report opened again is read from its file as the file and the shared rules are then: a file
    // written again (to the same length, within the same second) or a rule changed is read anew.
    void reportOpenedAgainReadsItsFilesAsTheyAre() {
        ReportFixture fx;
        QVERIFY(QDir(fx.dir.path()).mkpath(QStringLiteral("Shared")));
        const auto report = [&](const char* rule, const char* kind) {
            fx.writeReport("Shared/Dear.sql", QStringLiteral("{row}.Amount > %1\n").arg(QLatin1String(rule)));
            return fx.writeReport("again.rpt", QStringLiteral(R"RPT({
  "title": "Again",
  "page": { "columns": 60, "lines": 20 },
  "tables": [ { "name": "Slip", "location": "CLINICAL_AREA.dbo.tbPulmoChargeSlip" } ],
  "data": "SELECT s.ItemID, '%1' AS Kind FROM {Slip} s WHERE {Dear(s)} ORDER BY s.ItemID",
  "detail": [ [ { "at": 0, "width": 20, "field": "ItemID" }, { "at": 20, "width": 20, "field": "Kind" } ] ]
})RPT")
                                                   .arg(QLatin1String(kind)));
        };
        const auto listed = [&](const QString& path) {
            modMain::OpenReport(path, "CLINICAL_AREA", {});
            const db::Recordset& rows = reports::CurrentReport()->rows();
            QStringList seen;
            for (int r = 0; r < rows.recordCount(); ++r)
                seen << rows.at(r, 0).toString() + u'|' + rows.at(r, 1).toString();
            return seen;
        };
        const QString path = report("600", "DEAR");
        QCOMPARE(listed(path), (QStringList{"PF001|DEAR", "PF003|DEAR"}));
        QCOMPARE(listed(path), (QStringList{"PF001|DEAR", "PF003|DEAR"}));
        report("600", "COST");
        QCOMPARE(listed(path), (QStringList{"PF001|COST", "PF003|COST"}));
        report("100", "COST");
        QCOMPARE(listed(path), (QStringList{"MD015|COST", "PF001|COST", "PF003|COST"}));
    }

    void secondOpenReleasesTheFirst() {
        ReportFixture fx;
        const QString path = fx.writeReport("params.rpt", kParams);
        modMain::OpenReport(path, "CLINICAL_AREA", {"FIRST"});
        std::weak_ptr<reports::Report> first = reports::CurrentReport();
        modMain::OpenReport(path, "CLINICAL_AREA", {"SECOND"});
        QVERIFY(first.expired());
        QCOMPARE(reports::CurrentReport()->parameterValue(0).toString(), QStringLiteral("SECOND"));
    }

    void missingFileFails() {
        ReportFixture fx;
        QVERIFY(!modMain::FileExists(fx.dir.filePath("Nothing.RPT")));
        QVERIFY_THROWS_EXCEPTION(reports::ReportError,
                                 modMain::OpenReport(fx.dir.filePath("Nothing.RPT"), "CLINICAL_AREA", {}));
    }

    void fileNamesMatchWithoutRegardToCase_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("exists");
        QTest::newRow("as on disk") << reports::reportsFolder() + "/ChargeSlipNew.rpt" << true;
        QTest::newRow("upper case, old separators")
            << reports::programFolder() + "\\REPORTS\\CHARGESLIPNEW.RPT" << true;
        QTest::newRow("relative to the program's folder") << "\\Reports\\grandcensus.rpt" << true;
        QTest::newRow("absent") << reports::reportsFolder() + "/NoSuchReport.rpt" << false;
    }
    void fileNamesMatchWithoutRegardToCase() {
        QFETCH(QString, path);
        QFETCH(bool, exists);
        QCOMPARE(modMain::FileExists(path), exists);
    }

    void formats_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("0.00") << QVariant(1250.5) << "0.00"
                              << "1250.50";
        QTest::newRow("##,###.00") << QVariant(1250.5) << "##,###.00"
                                   << "1,250.50";
        QTest::newRow("#####.00 zero") << QVariant(0.0) << "#####.00"
                                       << ".00";
        QTest::newRow("number kept as text") << QVariant("700") << "##,###.00"
                                             << "700.00";
        QTest::newRow("ISO date") << QVariant("2026-03-05 13:20:00") << "mm/dd/yyyy"
                                  << "03/05/2026";
        QTest::newRow("date with time") << QVariant("2026-03-05 13:20:00") << "mm/dd/yyyy hh:mm:ss AMPM"
                                        << "03/05/2026 01:20:00 PM";
        QTest::newRow("0.### part of an item") << QVariant(2.5) << "0.###"
                                               << "2.5";
        QTest::newRow("0.### whole items") << QVariant(3.0) << "0.###"
                                           << "3";
        QTest::newRow("0.### a ten-thousandth") << QVariant(0.0004) << "0.###"
                                                << "0.0004";
        QTest::newRow("0.### four decimals") << QVariant(0.0125) << "0.###"
                                             << "0.0125";
        QTest::newRow("0.### as written, no binary remainder") << QVariant(0.1 + 0.2) << "0.###"
                                                               << "0.3";
        QTest::newRow("0.### fifteen digits") << QVariant(1.0 / 3.0) << "0.###"
                                              << "0.333333333333333";
        QTest::newRow("0.### a year and a part") << QVariant(1000000.875) << "0.###"
                                                 << "1000000.875";
        QTest::newRow("0.### returned") << QVariant(-2.5) << "0.###"
                                        << "-2.5";
        QTest::newRow("0.### kept as text") << QVariant("15.50") << "0.###"
                                            << "15.5";
        QTest::newRow("no format") << QVariant(2.0) << ""
                                   << "2";
        QTest::newRow("null") << QVariant() << "0.00"
                              << "";
        QTest::newRow("not a number") << QVariant("N/A") << "0.00"
                                      << "N/A";
    }
    void formats() {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QCOMPARE(reports::formatValue(value, format), text);
    }

    // A growing text is wrapped by the width its face gives it, not by its count of characters: bold capitals
    // that fill their columns character for character take two lines, narrow letters one. On every device the
    // glyphs stay inside their columns, a text that does not grow narrowed whole: at the preview's resolutions
    // and the printer's, no ink stands in the gap beside a field.
    void textsMeasuredByTheirFace() {
        ReportFixture fx;
        modMain::OpenReport(fx.writeReport("measured.rpt", kMeasured), "CLINICAL_AREA", {});
        const reports::Document doc = reports::layOut(*reports::CurrentReport());
        QCOMPARE(doc.pages.size(), 1);
        const QList<reports::Element>& e = doc.pages[0].elements;
        QCOMPARE(e.size(), 4);
        QCOMPARE(e[0].lines, (QStringList{"WARM HUMIDIFIED O2", "MDM"}));
        QCOMPARE(e[1].text, QStringLiteral("WWWWWWWWWW"));
        QVERIFY(e[2].lines.isEmpty());
        QCOMPARE(e[3].lines, e[0].lines);
        const QString text = reports::toText(doc);
        QCOMPARE(text.section(u'\n', 0, 0),
                 QStringLiteral("WARM HUMIDIFIED O2      WWWWWWWWWW  illicit tilt      WARM HUMIDIFIED O2"));
        for (const int dpi : {72, 96, 150, 300}) {
            const QImage page = reports::pageImage(doc, 0, dpi);
            const QRectF area = reports::pageLayout(doc.setup).paintRectPixels(dpi);
            const double cw = area.width() / doc.setup.columns, lh = area.height() / doc.setup.lines;
            // The gaps: columns 22-23, 34-35, 48-49, and 72 on (the right-aligned field ends at column 72).
            for (const auto& [from, to] :
                 {std::pair{22, 24}, std::pair{34, 36}, std::pair{48, 50}, std::pair{72, 96}}) {
                for (int y = int(area.top()); y < int(area.top() + 2 * lh); ++y) {
                    for (int x = int(area.left() + from * cw) + 1; x < int(area.left() + to * cw) - 1; ++x)
                        QVERIFY2(qGray(page.pixel(x, y)) > 200,
                                 qPrintable(QStringLiteral("%1 dpi: ink at %2,%3 in the gap of columns %4-%5")
                                                .arg(dpi)
                                                .arg(x)
                                                .arg(y)
                                                .arg(from)
                                                .arg(to)));
                }
            }
        }
    }

    // A row of the page heading for later pages prints on every page but the first, which has the report's
    // heading instead; the pages make room for it, and every line is printed once.
    void laterPagesNameTheirPatient() {
        ReportFixture fx;
        modMain::OpenReport(fx.writeReport("continued.rpt", kContinued), "CLINICAL_AREA", {});
        const QString text = reports::renderText(*reports::CurrentReport());
        const QStringList pages = text.split(QStringLiteral("\n\f\n"));
        QVERIFY(pages.size() >= 3);
        QCOMPARE(pages[0].section(u'\n', 0, 1), QStringLiteral("Patient: DELA CRUZ, JUAN\nNumber"));
        for (int p = 1; p < pages.size(); ++p)
            QCOMPARE(pages[p].section(u'\n', 0, 1), QStringLiteral("Patient: DELA CRUZ, JUAN (continued)\nNumber"));
        QStringList numbers;
        for (const QString& line : text.split(u'\n')) {
            if (line.startsWith(QStringLiteral("  ")) && !line.contains(QStringLiteral("Page")))
                numbers << line.trimmed();
        }
        QStringList want;
        for (int i = 1; i <= 30; ++i)
            want << QString::number(i);
        QCOMPARE(numbers, want);
    }

    void pagesRepeatTheirHeadingAndCount() {
        ReportFixture fx;
        modMain::OpenReport(fx.writeReport("paged.rpt", kPaged), "CLINICAL_AREA", {});
        const reports::Document doc = reports::layOut(*reports::CurrentReport());
        QVERIFY(doc.pages.size() >= 4);
        const QString text = reports::toText(doc);
        const QStringList pages = text.split(QStringLiteral("\n\f\n"));
        QCOMPARE(pages.size(), doc.pages.size());
        QCOMPARE(pages.first().section(u'\n', 0, 0), QStringLiteral("         DEMO GENERAL HOSPITAL"));
        for (int p = 0; p < pages.size(); ++p) {
            QVERIFY(pages[p].contains(QStringLiteral("Number\n")));
            QVERIFY(pages[p].contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.size())));
        }
        QCOMPARE(text.count(QStringLiteral("Company")), 0);
        QVERIFY(text.contains(QStringLiteral("Sum                                   55"))); // 1..10
        QVERIFY(text.contains(QStringLiteral("Sum                                  410"))); // 11..30
        QCOMPARE(doc.marks.size(), 2);
        QCOMPARE(doc.marks[1].label, QStringLiteral("B"));
        QVERIFY(doc.marks[1].page > 0);
    }

    // A group's total prints on the page of its last line: however many lines, no page begins with a
    // total cut from the lines it adds up.
    void groupTotalsStayWithTheirLines() {
        ReportFixture fx;
        for (int rows = 1; rows <= 40; ++rows) {
            modMain::OpenReport(fx.writeReport("paged.rpt", QString::fromUtf8(kPaged).replace(
                                                                "i < 30", QStringLiteral("i < %1").arg(rows))),
                                "CLINICAL_AREA", {});
            const QStringList pages = reports::renderText(*reports::CurrentReport()).split(QStringLiteral("\n\f\n"));
            for (const QString& page : pages) {
                const QStringList lines = page.split(u'\n');
                const int body = int(lines.indexOf(QString(40, u'-'))) + 1;
                QVERIFY(body > 0);
                QVERIFY2(!lines.value(body).startsWith(QStringLiteral("Sum")),
                         qPrintable(QStringLiteral("%1 rows: a page begins with a total\n%2").arg(rows).arg(page)));
            }
        }
    }

    // A group that runs on over pages names itself at the top of every page it goes on to, marked there as
    // continued where the report's heading asks for it: thirty lines of one group over four pages. A page on
    // which a group begins shows its heading once, unmarked.
    void groupHeadingOnEveryPageItRunsOnto() {
        ReportFixture fx;
        modMain::OpenReport(fx.writeReport("paged.rpt", QString::fromUtf8(kPaged)
                                                            .replace("i < 30", "i < 40")
                                                            .replace("Part {Part}", "Part {Part}{@Continued}")),
                            "CLINICAL_AREA", {});
        const reports::Document doc = reports::layOut(*reports::CurrentReport());
        const QString text = reports::toText(doc);
        const QStringList pages = text.split(QStringLiteral("\n\f\n"));
        QVERIFY2(pages.size() >= 5, qPrintable(text));
        int bPages = 0;
        for (int p = 0; p < pages.size(); ++p) {
            const QStringList lines = pages[p].split(u'\n');
            const int body = int(lines.indexOf(QString(40, u'-'))) + 1;
            QVERIFY(body > 0);
            // The group whose lines the page begins with, and whether the page begins it.
            const int first = lines.value(body + 1).trimmed().toInt();
            QVERIFY2(first > 0, qPrintable(pages[p]));
            const QString part = first <= 10 ? QStringLiteral("A") : QStringLiteral("B");
            const bool begins = first == 1 || first == 11;
            QCOMPARE(lines[body], begins ? QStringLiteral("Part ") + part : QStringLiteral("Part %1 (continued)").arg(part));
            bPages += std::any_of(lines.cbegin(), lines.cend(), [](const QString& line) {
                return line.startsWith(QStringLiteral("  ")) && line.trimmed().toInt() > 10;
            });
            // Each heading once on the page.
            QCOMPARE(pages[p].count(QStringLiteral("Part ") + part), 1);
        }
        QVERIFY2(bPages >= 3, qPrintable(text));
        QCOMPARE(text.count(QStringLiteral("Part B")), bPages);
        // The group tree goes to the page where each group begins, once a group.
        QCOMPARE(doc.marks.size(), 2);
    }

    void pagesLaidOutOnDemandAreTheWholeReportsPages() {
        ReportFixture fx;
        modMain::OpenReport(
            fx.writeReport(
                "long.rpt",
                QString::fromUtf8(kPaged)
                    .replace("i < 30", "i < 3000")
                    .replace("{ \"text\": \"Page {@Page}",
                             "{ \"text\": \"{@PrintDate:mm/dd/yyyy hh:mm:ss AMPM}\" }, { \"text\": \"Page {@Page}")),
            "CLINICAL_AREA", {});
        Clock::pin(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
        const reports::PagedReport pages(*reports::CurrentReport());
        // Pages laid out later still print the moment the report was cut into pages.
        Clock::pin(QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
        const reports::Document whole = pages.document();
        Clock::unpin();
        QVERIFY(!pages.cancelled());
        QVERIFY(pages.pageCount() > 300);
        QCOMPARE(whole.pages.size(), pages.pageCount());
        const int last = pages.pageCount() - 1;
        for (int p : {0, 1, last / 2, last}) {
            reports::Document one;
            one.setup = pages.setup();
            one.pages << pages.page(p);
            QCOMPARE(reports::toText(one), reports::toText({whole.setup, {}, {whole.pages[p]}, {}}));
            QVERIFY(reports::toText(one).contains(QStringLiteral("03/05/2026 09:00:00 AM")));
            QVERIFY(reports::toText(one).contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(last + 1)));
        }
        QVERIFY(pages.page(last + 1).elements.isEmpty());
        QVERIFY(reports::toText(whole).contains(QStringLiteral("Sum") + QString(30, u' ') +
                                                QStringLiteral("4501445"))); // 11..3000
    }

    // Texts are drawn as glyphs of the font: the printed file still holds them as text, and one wider than its
    // box is cut with an ellipsis.
    void pdfHoldsTheTextsCutToTheirBoxes() {
        QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(), "pdftotext is not installed");
        ReportFixture fx;
        modMain::OpenReport(fx.writeReport("cut.rpt", kCut), "CLINICAL_AREA", {});
        const QString pdf = fx.dir.filePath(QStringLiteral("cut.pdf"));
        testsupport::printedReport(pdf);
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(printed.contains(QStringLiteral("1,250.50")), qPrintable(printed));
        QVERIFY2(printed.contains(QStringLiteral("ARTER")) && printed.contains(QChar(0x2026)), qPrintable(printed));
        QVERIFY2(!printed.contains(QStringLiteral("ANALYSIS")), qPrintable(printed));
    }

    // Paper shows every page as the viewer's page image does: printed from the viewer to a file, each page holds
    // the same glyphs of the same faces and sizes at the same places, a text wider than its box narrowed alike,
    // the same lines; a text with a character the faces lack as well. Each printed page, rasterised, is compared
    // with its image, ink for ink, at 300 dpi: ink in one with blank paper all round it in the other is a
    // difference (the edges' grey, which two rasterisers shade differently, is not).
    void pdfPagesPrintAsTheirImages_data() {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("shown");
        QTest::newRow("faces, sizes, lines, a narrowed text") << QString::fromUtf8(kDrawn) << "DELA CRUZ, JUAN 14";
        QTest::newRow("a character the faces lack")
            << QString::fromUtf8(kDrawn).replace("'DELA CRUZ, JUAN '", QString::fromUtf8("'DELA CRUZ, JUAN \u4e2d '"))
            << "DELA CRUZ, JUAN";
    }
    void pdfPagesPrintAsTheirImages() {
        QFETCH(QString, report);
        QFETCH(QString, shown);
        for (const char* tool : {"pdftoppm", "pdftotext"})
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(), tool);
        ReportFixture fx;
        modMain::OpenReport(fx.writeReport("drawn.rpt", report), "CLINICAL_AREA", {});
        const QString pdf = fx.dir.filePath(QStringLiteral("drawn.pdf"));
        const reports::Document doc = testsupport::printedReport(pdf);
        QCOMPARE(doc.pages.size(), 2);
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        for (const QString& want : {QStringLiteral("DEMO GENERAL HOSPITAL"), QStringLiteral("100 Main Road, Demo City"),
                                    shown, QStringLiteral("17,507.00"), QStringLiteral("Page 2 of 2")})
            QVERIFY2(printed.contains(want), qPrintable(want + u'\n' + printed));
        QProcess raster;
        raster.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                                  pdf, fx.dir.filePath("page")});
        QVERIFY(raster.waitForFinished(60000));
        for (int p = 0; p < doc.pages.size(); ++p) {
            const QImage printedPage = QImage(fx.dir.filePath(QStringLiteral("page-%1.png").arg(p + 1)))
                                           .convertToFormat(QImage::Format_Grayscale8);
            const QImage image = reports::pageImage(doc, p, 300).convertToFormat(QImage::Format_Grayscale8);
            QCOMPARE(printedPage.size(), image.size());
            // Ink in one with nothing but blank paper within a pixel of it in the other.
            auto alone = [](const QImage& in, const QImage& other, int x, int y) {
                if (in.constScanLine(y)[x] >= 96)
                    return false;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx >= 0 && ny >= 0 && nx < other.width() && ny < other.height() &&
                            other.constScanLine(ny)[nx] < 224)
                            return false;
                    }
                }
                return true;
            };
            int ink = 0, differing = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    ink += image.constScanLine(y)[x] < 96;
                    differing += alone(image, printedPage, x, y) || alone(printedPage, image, x, y);
                }
            }
            QVERIFY2(ink > 100000, qPrintable(QStringLiteral("page %1 has %2 inked pixels").arg(p + 1).arg(ink)));
            QVERIFY2(
                differing <= ink / 1000,
                qPrintable(QStringLiteral("page %1: %2 of %3 inked pixels differ").arg(p + 1).arg(differing).arg(ink)));
        }
    }

    void longJobsCanBeCancelled() {
        ReportFixture fx;
        modMain::OpenReport(fx.writeReport("long.rpt", QString::fromUtf8(kPaged).replace("i < 30", "i < 9000")),
                            "CLINICAL_AREA", {});
        const std::shared_ptr<reports::Report> kept = reports::CurrentReport();
        reports::Report& report = *kept;
        QList<int> heard;
        const reports::PagedReport counted(report, [&](int done, int total) {
            heard << done;
            return total == 9000;
        });
        QVERIFY(!counted.cancelled());
        QCOMPARE(heard.last(), 9000);
        // Counting stops at the first answer of no; what was counted is marked as cut short.
        const reports::PagedReport stopped(report, [&](int done, int) { return done < 4000; });
        QVERIFY(stopped.cancelled());
        QVERIFY(stopped.pageCount() > 0 && stopped.pageCount() < counted.pageCount());

        // A print job stops there too, the printer's job aborted: printed to a file, nothing is left that could
        // pass for the whole report. A whole job is told of its last page.
        const QString pdf = fx.dir.filePath(QStringLiteral("long.pdf"));
        const auto toFile = [&pdf] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return printer;
        };
        QVERIFY(!reports::printPages(counted, *toFile(), [](int done, int) { return done < 3; }));
        QVERIFY2(!QFile::exists(pdf), "a cancelled print to a file is not left behind");
        modMain::OpenReport(fx.writeReport("some.rpt", QString::fromUtf8(kPaged).replace("i < 30", "i < 300")),
                            "CLINICAL_AREA", {});
        const reports::PagedReport some(*reports::CurrentReport());
        int lastPage = -1;
        QVERIFY(reports::printPages(some, *toFile(), [&](int done, int) {
            lastPage = done;
            return true;
        }));
        QCOMPARE(lastPage, some.pageCount());
        QVERIFY(QFileInfo(pdf).size() > 1000);
    }

    void progressBarShowsForLongJobsOnly() {
        {
            reports::JobProgress shortJob(nullptr, QStringLiteral("Printing"), 100);
            QVERIFY(shortJob.callback()(0, 99));
            QVERIFY(shortJob.callback()(50, 99));
            QVERIFY(!QApplication::activeModalWidget());
        }
        reports::JobProgress longJob(nullptr, QStringLiteral("Printing"), 100);
        const reports::Progress step = longJob.callback();
        QVERIFY(step(0, 500));
        QTest::qWait(350);
        QVERIFY(step(10, 500));
        auto* bar = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        QVERIFY(bar);
        QVERIFY(longJob.wasShown());
        QTest::mouseClick(bar->findChild<QPushButton*>(), Qt::LeftButton);
        QVERIFY(!step(11, 500));
    }

    // A progress dialog is as wide as its title needs in a bold face, with room beside it for a title
    // bar's icon and three buttons at a desktop's size, so that a window manager shows the title whole.
    void progressTitlesShowWhole_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("reading");
        QTest::newRow("reading the data") << QStringLiteral("Reading the data of the report...") << true;
        QTest::newRow("counting the pages") << QStringLiteral("Counting the pages of the report...") << false;
        QTest::newRow("printing") << QStringLiteral("Printing the report...") << false;
    }
    void progressTitlesShowWhole() {
        QFETCH(QString, title);
        QFETCH(bool, reading);
        constexpr int kTitleBarRoom = 140; // the window's icon and three buttons, as for the messages
        QFont bold = QApplication::font();
        bold.setBold(true);
        const int needed = QFontMetrics(bold).horizontalAdvance(title) + kTitleBarRoom;
        std::unique_ptr<reports::QueryProgress> query;
        std::unique_ptr<reports::JobProgress> job;
        const auto shown = [] { return qobject_cast<QProgressDialog*>(QApplication::activeModalWidget()); };
        if (reading) {
            query = std::make_unique<reports::QueryProgress>(nullptr, title);
            const auto waiting = query->waiting();
            QVERIFY(QTest::qWaitFor([&] { return waiting() && shown(); }, 5000));
        } else {
            job = std::make_unique<reports::JobProgress>(nullptr, title, 10);
            const reports::Progress step = job->callback();
            int done = 0;
            QVERIFY(QTest::qWaitFor([&] { return step(qMin(++done, 499), 500) && shown(); }, 5000));
        }
        QProgressDialog* bar = shown();
        QCOMPARE(bar->windowTitle(), title);
        QVERIFY2(bar->width() >= needed, qPrintable(QStringLiteral("%1 px for %2 px").arg(bar->width()).arg(needed)));
        bar->cancel();
    }

    void definitionErrorsAreReported_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("not JSON") << "# broken\n{ \"title\": ";
        QTest::newRow("item beyond the page")
            << R"({"page": {"columns": 40}, "detail": [[{"at": 30, "width": 20, "text": "x"}]]})";
        QTest::newRow("unknown parameter type") << R"({"parameters": [{"name": "A", "type": "colour"}]})";
        QTest::newRow("location that is not a name") << R"({"tables": [{"name": "T", "location": "x; DROP TABLE y"}]})";
        QTest::newRow("a number defaulting to today")
            << R"({"parameters": [{"name": "N", "type": "number", "default": "today"}]})";
        QTest::newRow("an unknown default")
            << R"({"parameters": [{"name": "D", "type": "date", "default": "yesterday"}]})";
        QTest::newRow("a row for unknown pages") << R"({"pageHeader": [{"pages": "odd", "items": []}]})";
        QTest::newRow("a detail row for later pages") << R"({"detail": [{"pages": "later", "items": []}]})";
    }
    void definitionErrorsAreReported() {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(reports::ReportError, reports::parseDefinition(text, "bad.rpt"));
    }

    void unknownFieldFailsAtOpen() {
        ReportFixture fx;
        const QString path =
            fx.writeReport("unknown.rpt", R"({"data": "SELECT 1 AS A", "detail": [[{"field": "B", "width": 10}]]})");
        QVERIFY_THROWS_EXCEPTION(reports::ReportError, modMain::OpenReport(path, "CLINICAL_AREA", {}));
    }

    // A saved workbook is read on its own, without the report beside it: it carries the heading as the
    // report prints it (hospital, report, period), the columns' captions, the rows with numbers as
    // numbers in the report's formats, and the totals under their columns.
    void workbookIsReadableOnItsOwn() {
        requireUnzip();
        ReportFixture fx;
        const WorkbookReader book = exported(fx, reports::reportPath("PulmoStatisticalReport.RPT"),
                                             {"03/01/2026", "03/31/2026", "DEMO GENERAL HOSPITAL"});
        QVERIFY(book.lastRow() > 0);

        QCOMPARE(book.cell("A1").text, QStringLiteral("DEMO GENERAL HOSPITAL"));
        QVERIFY(book.cell("A1").bold);
        QCOMPARE(book.cell("A2").text, QStringLiteral("100 Main Road, Demo City"));
        QCOMPARE(book.cell("A3").text, QStringLiteral("PULMONARY SECTION STATISTICAL REPORT"));
        QCOMPARE(book.cell("A4").text, QStringLiteral("From 03/01/2026 to 03/31/2026"));

        const int head = book.rowOf("Code");
        QVERIFY(head > 4);
        QCOMPARE(book.rowTexts(head), (QStringList{"Department", "Code", "Item", "In-Patients", "Out-Patients",
                                                   "Cash Patients", "Total", "Amount"}));
        QVERIFY(book.cell(head, 2).bold);

        const int abg = book.rowOf("ARTERIAL BLOOD GAS");
        QCOMPARE(abg, head + 1);
        QCOMPARE(book.rowTexts(abg).mid(0, 2), (QStringList{"PULMONARY / RESPIRATORY CARE", "PF002"}));
        // Quantities as stored, a part of an item too: the workbook's General, as the report's "0.###".
        for (int c = 3; c <= 6; ++c) {
            QVERIFY(book.cell(abg, c).isNumber);
            QCOMPARE(book.cell(abg, c).numberFormat, QStringLiteral("General"));
        }
        QCOMPARE(book.cell(abg, 3).number, 1.0);
        QVERIFY(book.cell(abg, 7).isNumber);
        QCOMPARE(book.cell(abg, 7).number, 3700.0);
        QCOMPARE(book.cell(abg, 7).numberFormat, QStringLiteral("#,##0.00"));
        QCOMPARE(book.cell(book.rowOf("VENTOLIN NEBULES 2.5MG/2.5ML"), 0).text, QStringLiteral("PULMO MEDICINES"));

        // Eight lines, then the totals.
        const int total = book.rowOf("TOTAL");
        QCOMPARE(total, head + 9);
        QCOMPARE(total, book.lastRow());
        QCOMPARE(book.cell(total, 2).text, QStringLiteral("TOTAL"));
        const QList<double> totals{10, 5, 2, 17, 10693.5};
        for (int c = 3; c <= 7; ++c) {
            const WorkbookReader::Cell cell = book.cell(total, c);
            QVERIFY(cell.isNumber);
            QCOMPARE(cell.number, totals[c - 3]);
            QVERIFY(cell.bold);
            QCOMPARE(cell.numberFormat, c == 7 ? QStringLiteral("#,##0.00") : QStringLiteral("General"));
        }
    }

    // Dates go in as dates, shown in the report's format, so a spreadsheet sorts and filters them as days.
    void workbookDatesAreDates() {
        requireUnzip();
        ReportFixture fx;
        const WorkbookReader book =
            exported(fx, reports::reportPath("PulmoMonthlyReport.RPT"),
                     {"03/01/2026", "03/31/2026", "0", "DEMO GENERAL HOSPITAL", "100 Main Road, Demo City"});
        QVERIFY(book.lastRow() > 0);
        QCOMPARE(book.cell("A4").text, QStringLiteral("From 03/01/2026 to 03/31/2026"));
        QCOMPARE(book.cell("A5").text, QStringLiteral("IN-PATIENTS"));
        const int head = book.rowOf("Charge Slip");
        QCOMPARE(book.cell(head, 0).text, QStringLiteral("Date"));
        const WorkbookReader::Cell first = book.cell(head + 1, 0);
        QVERIFY(first.isNumber);
        // Days counted the spreadsheet's way, from 30 December 1899, and the time of day (09:00).
        QCOMPARE(first.number, double(QDate(1899, 12, 30).daysTo(QDate(2026, 3, 2))) + 9.0 / 24);
        QCOMPARE(first.numberFormat, QStringLiteral("mm/dd/yyyy"));
        QCOMPARE(book.cell(head + 1, 1).text, QStringLiteral("C000101PA"));
        const int total = book.rowOf("GRAND TOTAL:");
        QCOMPARE(book.cell(total, 8).number, 7215.5);
        QCOMPARE(book.cell(total + 1, 6).text, QStringLiteral("Transactions:"));
        QCOMPARE(book.cell(total + 1, 7).number, 7.0);
    }

    // The spreadsheet library is loaded by the first export, not at start: a run that exports nothing maps
    // none of it, nor the libraries it brings.
    void spreadsheetLibraryOnlyWithAnExport() {
        requireUnzip();
        QVERIFY(!m_xlsxMappedAtStart);
        ReportFixture fx;
        const WorkbookReader book = exported(fx, reports::reportPath("PulmoStatisticalReport.RPT"),
                                             {"03/01/2026", "03/31/2026", "DEMO GENERAL HOSPITAL"});
        QCOMPARE(book.cell("A1").text, QStringLiteral("DEMO GENERAL HOSPITAL"));
        QVERIFY(xlsxLibraryMapped());
    }

    // Nothing in the period: the workbook says so, and its totals are zeros in the money format.
    void workbookOfNothing() {
        requireUnzip();
        ReportFixture fx;
        const WorkbookReader book = exported(fx, reports::reportPath("PulmoStatisticalReport.RPT"),
                                             {"02/01/2026", "02/28/2026", "DEMO GENERAL HOSPITAL"});
        QVERIFY(book.lastRow() > 0);
        QCOMPARE(book.cell("A4").text, QStringLiteral("From 02/01/2026 to 02/28/2026"));
        const int head = book.rowOf("Code");
        QCOMPARE(book.cell(head + 1, 0).text, QStringLiteral("Nothing was charged in this period."));
        const int total = book.rowOf("TOTAL");
        QVERIFY(total > head + 1);
        QVERIFY(book.cell(total, 7).isNumber);
        QCOMPARE(book.cell(total, 7).number, 0.0);
        QCOMPARE(book.cell(total, 7).numberFormat, QStringLiteral("#,##0.00"));
    }

    // The charge slip: its heading names the slip and the patient; the lines and the total follow, and
    // only the workbook is left in the folder.
    void workbookOfAChargeSlip() {
        requireUnzip();
        ReportFixture fx;
        const WorkbookReader book = exported(fx, reports::reportPath("ChargeSlipNew.rpt"),
                                             {"DEMO GENERAL HOSPITAL", "100 Main Road, Demo City", "U", "C000101PA",
                                              "100231", "PA", "ORIGINAL COPY", "JOB1"});
        QVERIFY(book.lastRow() > 0);
        QCOMPARE(book.cell("A3").text, QStringLiteral("PULMONARY SECTION CHARGE SLIP"));
        QVERIFY(book.rowOf("ORIGINAL COPY") > 0);
        QVERIFY(book.rowOf("Patient: DELA CRUZ, JUAN SANTOS   Adm. No.: 100231") > 0);
        const int head = book.rowOf("Code");
        QCOMPARE(book.rowTexts(head).mid(0, 2), (QStringList{"Code", "Description"}));
        QCOMPARE(book.cell(head + 1, 0).text, QStringLiteral("PF001"));
        QCOMPARE(book.rowTexts(head + 3).value(1), QStringLiteral("READER'S FEE - DR. A. TAN"));
        const int total = book.rowOf("TOTAL");
        QCOMPARE(total, head + 4);
        double sum = 0;
        for (int c = 0; c < 8; ++c) {
            if (book.cell(total, c).isNumber)
                sum += book.cell(total, c).number;
        }
        QCOMPARE(sum, 2450.5);
        QCOMPARE(QDir(fx.dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".tmp").size(), 0);
    }

    // A report without a heading of its own: the workbook names the report, the hospital and the
    // parameters with their values.
    void workbookHeadingOfAPlainReport() {
        requireUnzip();
        ReportFixture fx;
        const WorkbookReader book =
            exported(fx, fx.writeReport("params.rpt", kParams), {"Ana", "03/05/2026", "1250.5"});
        QVERIFY(book.lastRow() > 0);
        QCOMPARE(book.cell("A1").text, QStringLiteral("Parameters"));
        QVERIFY(book.cell("A1").bold);
        QCOMPARE(book.cell("A2").text, QStringLiteral("DEMO GENERAL HOSPITAL"));
        QCOMPARE(book.cell("A3").text, QStringLiteral("100 Main Road, Demo City"));
        QCOMPARE(book.cell("A4").text, QStringLiteral("Who: Ana"));
        QCOMPARE(book.cell("A5").text, QStringLiteral("Day: 03/05/2026"));
        QCOMPARE(book.cell("A6").text, QStringLiteral("Amount: 1250.5"));
    }

    void workbookIntoAMissingFolderFails() {
        ReportFixture fx;
        modMain::OpenReport(reports::reportPath("GrandCensus.RPT"), "CLINICAL_AREA", {"03/05/2026"});
        const QString path = fx.dir.filePath("no/such/folder/census.xlsx");
        QVERIFY_THROWS_EXCEPTION(reports::ReportError, reports::exportXlsx(*reports::CurrentReport(), path));
        QVERIFY(!QFile::exists(path));
    }

    void launcherExportOffer_data() {
        QTest::addColumn<forms::Answer>("answer");
        QTest::addColumn<bool>("written");
        QTest::newRow("yes") << forms::Answer::Yes << true;
        QTest::newRow("no") << forms::Answer::No << false;
    }
    void launcherExportOffer() {
        QFETCH(forms::Answer, answer);
        QFETCH(bool, written);
        ReportFixture fx;
        ClockPin pin(QDateTime(QDate(2026, 3, 6), QTime(14, 5, 9)));
        const QString reportFile = reports::programFolder() + "\\Reports\\PulmoMonthlyReport.RPT";
        modMain::OpenReport(reportFile, "CLINICAL_AREA", {"03/01/2026", "03/31/2026", "3", "H", "A"});
        const QString expected = reports::launcherExportPath(reportFile);
        QVERIFY(expected.endsWith(QStringLiteral("/PulmoMonthlyReport.2026.03.06.14.05.09.xlsx")));
        QFile::remove(expected);
        forms::test::ScriptedResponder responder;
        responder.answer(answer);
        QCOMPARE(reports::offerExport(*reports::CurrentReport(), reportFile), written);
        QCOMPARE(responder.prompts().first().text, QStringLiteral("Do you wish to export the report?"));
        QCOMPARE(responder.prompts().first().title, QStringLiteral("Export Report to Disk"));
        QCOMPARE(QFile::exists(expected), written);
        if (written) {
            QCOMPARE(responder.last().text,
                     QStringLiteral("Report was successfully exported to ") + QDir::toNativeSeparators(expected));
            // A second export in the same second asks before replacing the file.
            responder.clear();
            responder.answer(forms::Answer::Yes);
            responder.answer(forms::Answer::No);
            QVERIFY(!reports::offerExport(*reports::CurrentReport(), reportFile));
            QCOMPARE(responder.prompts().size(), 2);
            QVERIFY(responder.last().text.contains(QStringLiteral("already exists")));
            QFile::remove(expected);
        } else {
            QCOMPARE(responder.prompts().size(), 1);
        }
    }

    void directPrintReleasesTheReport() {
        ReportFixture fx;
        const QString pdf = fx.dir.filePath("printed.pdf");
        bool askedWithDialog = true;
        reports::setPrinterChooser([&](QPrinter& printer, bool withDialog) {
            askedWithDialog = withDialog;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        modMain::OpenReport(reports::reportPath("GrandCensus.RPT"), "CLINICAL_AREA", {"03/05/2026"});
        modMain::ShowReport(false, "All Patients Census", true);
        QVERIFY(!askedWithDialog);
        QVERIFY(!reports::CurrentReport());
        QVERIFY(QFileInfo(pdf).size() > 1000);
    }

    void showingWithoutAnOpenReportFails() {
        reports::CurrentReport().reset();
        QVERIFY_THROWS_EXCEPTION(reports::ReportError, modMain::ShowReport(false, "Nothing", false));
    }
};

QTEST_MAIN(TestReportEngine)
#include "test_reportengine.moc"
