// The result window switch on the database: sites by form types by its two forms, each opening one
// window with the request's numbers and ShowRecord, or saying "No data found." once; and the site windows
// that are not built yet saying so.

#include "results/frmresultentryqueries.h"
#include "results/resultswitch.h"
#include "resultsfixture.h"

using forms::test::ScriptedResponder;
using namespace resultstest;

// Each test function and each data row starts from a fresh fixture that `init` creates and
// `cleanup` drops, so request 9001 and any rows deleted or updated never carry over into the next
// case.
class TestResultSwitch : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;

private Q_SLOTS:
    // Called before every data row, so each row adds request 9001 to a new session instead of
    // meeting the previous row's copy.
    void init() { m_fx = sectionSession(); }
    void cleanup() { m_fx.reset(); }

    // Each table row becomes one data row whose expected messages are chosen in order: a `noData`
    // row expects the single "No data found.", otherwise a `noWindow` row expects the form-type
    // message, otherwise none. For example, {"DEMO", "a", …, false, true} expects the message
    // naming form type "a".
    void sitesFormTypesAndForms_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("formtype");
        QTest::addColumn<bool>("inquiry");
        QTest::addColumn<QString>("rows");   // "request and log book", "request", "log book", "none"
        QTest::addColumn<QString>("opened"); // window and ShowRecord, "" for none
        QTest::addColumn<QStringList>("messages");
        const QStringList none;
        const QStringList noData{"No data found."};
        struct Row {
            const char* site;
            const char* formtype;
            bool inquiry;
            const char* rows;
            const char* opened;
            bool noData;
            bool noWindow = false; // the work list says that no window enters the exam's result
        };
        // Site names are matched exactly: "zob" and "QVLB " fall through to frmResultVer3 as DEMO
        // does. Form type " A " is accepted after trimming, but "a" is not. PNLVZ expects
        // ShowRecord True even for result entry, and a log book alone is enough only where QVLB's
        // spirometry inquiry opens.
        const QList<Row> table = {
            {"QVLB", "A", false, "request and log book", "frmResult_QVLB False", false},
            {"QVLB", "S", false, "request and log book", "frmResult_QVLB False", false},
            {"QVLB", "A", false, "log book", "", true},
            {"GLIBOX", "A", false, "request and log book", "frmABGResult False", false},
            {"TERVAN", "A", true, "request and log book", "frmABGResult True", false},
            {"TERVAN", "A", true, "request", "frmABGResult True", false},
            {"TERVAN", "A", true, "none", "", true},
            {"QVLB", "S", true, "log book", "frmResult_QVLB True", false},
            {"ZOB", "A", false, "request and log book", "frmResultVer1 False", false},
            {"ZOB", "A", true, "request and log book", "frmResultVer1 True", false},
            {"ZOB", "A", true, "none", "", true},
            {"NOREB", "A", false, "request and log book", "frmResultVer2 False", false},
            {"NOREB", "A", true, "request", "frmResultVer2 True", false},
            {"ZAQ", "A", false, "request and log book", "frmResultVer3 False", false},
            {"PNLVZ", "A", false, "request and log book", "frmResult_PNLVZ True", false},
            {"PNLVZ", "A", true, "request and log book", "frmResult_PNLVZ True", false},
            {"DEMO", "A", false, "request and log book", "frmResultVer3 False", false},
            {"DEMO", "A", true, "request", "frmResultVer3 True", false},
            {"DEMO", " A ", false, "request and log book", "frmResultVer3 False", false},
            {"DEMO", "a", false, "request and log book", "", false, true},
            {"DEMO", "S", false, "request and log book", "", false, true},
            {"DEMO", "A", false, "log book", "", true},
            {"DEMO", "A", true, "log book", "", true},
            {"zob", "A", false, "request and log book", "frmResultVer3 False", false},
            {"QVLB ", "A", true, "request and log book", "frmResultVer3 True", false},
        };
        // The row name joins site, quoted form type, mode and rows, and the four values listed are
        // each needed to tell one table entry from another in the test output.
        for (const Row& r : table) {
            QTest::addRow("%s, form type '%s', %s, %s", r.site, r.formtype, r.inquiry ? "inquiry" : "result entry",
                          r.rows)
                << QString::fromUtf8(r.site) << QString::fromUtf8(r.formtype) << r.inquiry << QString::fromUtf8(r.rows)
                << QString::fromUtf8(r.opened)
                << (r.noData     ? noData
                    : r.noWindow ? QStringList{QStringLiteral("A result for this request cannot be entered here: "
                                                              "there is no result window for exams of form type "
                                                              "\"%1\".")
                                                   .arg(QString::fromUtf8(r.formtype).trimmed())}
                                 : none);
        }
    }
    // Builds the request, removes parts of it to suit the `rows` column, picks the site, and runs
    // one of the two entry points while recording every window opened and every message shown.
    void sitesFormTypesAndForms() {
        QFETCH(QString, site);
        QFETCH(QString, formtype);
        QFETCH(bool, inquiry);
        QFETCH(QString, rows);
        QFETCH(QString, opened);
        QFETCH(QStringList, messages);
        db::Connection& c = m_fx->db();
        // Inquiry rows store status "W" and result-entry rows store "X", the status the
        // result-entry query below asks for.
        addRequest(
            c, {.number = 9001, .hospNum = "H1", .idNum = "4001", .formtype = formtype, .status = inquiry ? "W" : "X"});
        // `rows` is matched by substring. "request and log book" keeps both parts, "log book"
        // drops the request status, "request" deletes the log book rows, and "none" does both.
        if (!rows.contains(u"log book"))
            c.execute(QStringLiteral("DELETE FROM CLINICAL_AREA..tbPulmoLogBook"));
        if (!rows.contains(u"request"))
            c.execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'R'"));
        // The switch chooses its window from `ClientName`, so this must be set before either run
        // call.
        settingsForWriting().ClientName = site;
        QList<Opening> openings;
        // `openings` must be registered before the switch runs; afterwards it holds one entry per
        // window the switch asked to open, with the members handed to it.
        recordResultWindows(openings);
        // The responder must exist before the run call so that any message the switch shows is
        // captured in `r` rather than left waiting for a user.
        ScriptedResponder r;
        // Inquiry takes only the request number as text. Result entry takes an open result of the
        // `RequestWithStatus` query for number 9001 and status "X".
        if (inquiry)
            ResultWindowSwitch::runForInquiry(QStringLiteral("9001"));
        else
            ResultWindowSwitch::runForResultEntry(
                c.open(resultentry::queries::RequestWithStatus.sql, {QStringLiteral("9001"), QStringLiteral("X")}));
        QStringList got;
        for (const Opening& o : openings) {
            // The " True"/" False" suffix from `ShowRecord` gives strings such as "frmResult_QVLB
            // False", the same shape as the table's `opened` column.
            got << o.window + (o.members.ShowRecord ? QStringLiteral(" True") : QStringLiteral(" False"));
            // Whatever window opens must receive the request's own hospital number, id number and
            // request number.
            QCOMPARE(o.members.PatHospNum, QStringLiteral("H1"));
            QCOMPARE(o.members.PatIdNum, QStringLiteral("4001"));
            QCOMPARE(o.members.PatRequestNum, QStringLiteral("9001"));
        }
        // At most one window is expected; an empty `opened` means the switch must open nothing at
        // all.
        QCOMPARE(got, opened.isEmpty() ? QStringList{} : QStringList{opened});
        // Texts are compared in order, so a duplicated message would fail as surely as a missing
        // one.
        QCOMPARE(r.texts(), messages);
        // The title is checked only on the last message; when `messages` is empty there is no
        // message to read.
        if (!messages.isEmpty())
            QCOMPARE(r.last().title, QStringLiteral("Message"));
    }

    // Every saved result the inquiry lists opens in its window or says why it cannot: a blood gas in the
    // site's blood gas window, a peak flow in the peak-flow window, any other exam with a word; a site with
    // a window of its own opens it for every exam.
    void inquiryOfEveryFormType_data() {
        // Covers every form type on the inquiry path. Its message wording ("This saved result
        // cannot be opened here") differs from the work-list wording below, and the two lambdas
        // are not interchangeable.
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("formtype");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QStringList>("messages");
        const auto noWindow = [](const char* kind) {
            return QStringList{QStringLiteral("This saved result cannot be opened here: there is no result window "
                                              "for exams %1.")
                                   .arg(QString::fromUtf8(kind))};
        };
        QTest::newRow("DEMO, blood gas") << "DEMO"
                                         << "A"
                                         << "frmResultVer3 True" << QStringList{};
        QTest::newRow("DEMO, peak flow") << "DEMO"
                                         << "P"
                                         << "frmResultPeak True" << QStringList{};
        QTest::newRow("DEMO, spirometry") << "DEMO"
                                          << "S"
                                          << "" << noWindow("of form type \"S\"");
        QTest::newRow("DEMO, nebulization") << "DEMO"
                                            << "N"
                                            << "" << noWindow("of form type \"N\"");
        // An empty form type gets its own wording, "without a form type", instead of an empty
        // quoted name.
        QTest::newRow("DEMO, no form type") << "DEMO"
                                            << ""
                                            << "" << noWindow("without a form type");
        // " P " is trimmed before matching, so ZOB's peak flow still reaches the peak-flow window.
        QTest::newRow("ZOB, peak flow") << "ZOB"
                                        << " P "
                                        << "frmResultPeak True" << QStringList{};
        QTest::newRow("ZOB, spirometry") << "ZOB"
                                         << "S"
                                         << "" << noWindow("of form type \"S\"");
        QTest::newRow("PNLVZ, spirometry") << "PNLVZ"
                                           << "S"
                                           << "" << noWindow("of form type \"S\"");
        QTest::newRow("QVLB, spirometry") << "QVLB"
                                          << "S"
                                          << "frmResult_QVLB True" << QStringList{};
        // GLIBOX opens its own window even for a peak flow, and QVLB likewise for spirometry.
        QTest::newRow("GLIBOX, peak flow") << "GLIBOX"
                                           << "P"
                                           << "frmABGResult True" << QStringList{};
    }
    void inquiryOfEveryFormType() {
        QFETCH(QString, site);
        QFETCH(QString, formtype);
        QFETCH(QString, opened);
        QFETCH(QStringList, messages);
        // Status "W" marks the request for the inquiry path; no rows are removed here, so request
        // and log book are both present.
        addRequest(m_fx->db(), {.number = 9001, .hospNum = "H1", .idNum = "4001", .formtype = formtype, .status = "W"});
        settingsForWriting().ClientName = site;
        QList<Opening> openings;
        recordResultWindows(openings);
        ScriptedResponder r;
        ResultWindowSwitch::runForInquiry(QStringLiteral("9001"));
        QStringList got;
        for (const Opening& o : openings)
            got << o.window + (o.members.ShowRecord ? QStringLiteral(" True") : QStringLiteral(" False"));
        QCOMPARE(got, opened.isEmpty() ? QStringList{} : QStringList{opened});
        QCOMPARE(r.texts(), messages);
        if (!messages.isEmpty())
            QCOMPARE(r.last().title, QStringLiteral("Message"));
    }

    // Process on the work list opens the site's window for a blood gas and says of any other exam that no
    // window enters its result, instead of doing nothing (demo request 5009, a spirometry, stayed listed
    // without a word); a site with a window of its own opens it for every exam.
    void workListOfEveryFormType_data() {
        // Same shape as the inquiry table, but a DEMO peak flow has no result-entry window even
        // though the inquiry opens frmResultPeak for it.
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("formtype");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QStringList>("messages");
        const auto noWindow = [](const char* kind) {
            return QStringList{QStringLiteral("A result for this request cannot be entered here: there is no "
                                              "result window for exams %1.")
                                   .arg(QString::fromUtf8(kind))};
        };
        QTest::newRow("DEMO, blood gas") << "DEMO"
                                         << "A"
                                         << "frmResultVer3 False" << QStringList{};
        QTest::newRow("DEMO, spirometry") << "DEMO"
                                          << "S"
                                          << "" << noWindow("of form type \"S\"");
        QTest::newRow("DEMO, peak flow") << "DEMO"
                                         << "P"
                                         << "" << noWindow("of form type \"P\"");
        QTest::newRow("DEMO, no form type") << "DEMO"
                                            << ""
                                            << "" << noWindow("without a form type");
        QTest::newRow("ZOB, spirometry") << "ZOB"
                                         << "S"
                                         << "" << noWindow("of form type \"S\"");
        QTest::newRow("QVLB, spirometry") << "QVLB"
                                          << "S"
                                          << "frmResult_QVLB False" << QStringList{};
    }
    void workListOfEveryFormType() {
        QFETCH(QString, site);
        QFETCH(QString, formtype);
        QFETCH(QString, opened);
        QFETCH(QStringList, messages);
        db::Connection& c = m_fx->db();
        // No status is passed, so the request keeps whatever status `addRequest` gives by default,
        // while the query below asks for status "X".
        addRequest(c, {.number = 9001, .hospNum = "H1", .idNum = "4001", .formtype = formtype});
        settingsForWriting().ClientName = site;
        QList<Opening> openings;
        recordResultWindows(openings);
        ScriptedResponder r;
        ResultWindowSwitch::runForResultEntry(
            c.open(resultentry::queries::RequestWithStatus.sql, {QStringLiteral("9001"), QStringLiteral("X")}));
        QStringList got;
        for (const Opening& o : openings)
            got << o.window + (o.members.ShowRecord ? QStringLiteral(" True") : QStringLiteral(" False"));
        QCOMPARE(got, opened.isEmpty() ? QStringList{} : QStringList{opened});
        QCOMPARE(r.texts(), messages);
        if (!messages.isEmpty())
            QCOMPARE(r.last().title, QStringLiteral("Message"));
    }

    // The site windows come with their own parts; until then the switch's opening says so.
    void siteWindowNotYetThere() {
        // `recordResultWindows` is not called here, so the switch's real opening runs for ZOB; the
        // only result expected is its one message.
        addRequest(m_fx->db(), {.number = 9001, .hospNum = "H1", .idNum = "4001"});
        settingsForWriting().ClientName = QStringLiteral("ZOB");
        ScriptedResponder r;
        ResultWindowSwitch::runForResultEntry(m_fx->db().open(resultentry::queries::RequestWithStatus.sql,
                                                              {QStringLiteral("9001"), QStringLiteral("X")}));
        QCOMPARE(r.texts(), QStringList{"The result window of site ZOB is not available yet."});
    }
};

// `QTEST_MAIN` supplies `main` and runs every private slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestResultSwitch)
#include "test_resultswitch.moc"
