// The rules of the result windows without widgets: the work list's and the inquiry's searches, the result
// window switch's choice, the stored check states and the values a result save sends.

#include "results/frmcancelresultrules.h"
#include "results/frmresultentryrules.h"
#include "results/frmresultver3rules.h"
#include "results/resultinquiryrules.h"
#include "results/resultswitchrules.h"

#include <QTest>

using namespace ResultWindowSwitch;

// Registering both enums as metatypes lets QTest carry them in data columns and compare them with
// QTEST; without it, addColumn<Form> and addColumn<ResultWindow> would not compile.
Q_DECLARE_METATYPE(ResultWindowSwitch::ResultWindow)
Q_DECLARE_METATYPE(ResultWindowSwitch::Form)

class TestResultRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A typed result date: no date, a two-digit year read in another century than today's, a result dated
    // after today, a result before its request are refused; a two-digit year of this century, the request's
    // own time and a later hour of today are taken.
    void resultDateRefusals_data() {
        QTest::addColumn<QString>("typed");
        // Only the start of the message is compared, so the guidance sentence after it, such as
        // the four-digit-year request, can change without breaking these rows.
        QTest::addColumn<QString>("refusal"); // its start; empty: taken
        // February has no 30th, so the text cannot be parsed at all, and the refusal comes before
        // any century or range check.
        QTest::newRow("no date") << "02/30/2026 9:00 AM" << "The result date is not a valid date.";
        // With today fixed in 2026, the year 45 would land in 1945, a different century from
        // today's, so it is refused rather than silently taken.
        QTest::newRow("1945") << "12/13/45 3:00 PM" << "The result date 12/13/45 3:00 PM has a two-digit year, which "
                                                       "would be read as 1945.";
        QTest::newRow("1999") << "03/16/99" << "The result date 03/16/99 has a two-digit year, which would be read "
                                               "as 1999.";
        // Here 26 reads as 2026, the same century as today, so the short year is accepted.
        QTest::newRow("26") << "03/16/26 10:30 AM" << "";
        // 8:29 AM is one minute before the request's 8:30:00 AM, so it is refused.
        QTest::newRow("a minute before the request") << "03/16/2026 8:29 AM"
                                                     << "The result date 03/16/2026 8:29 AM is before the request's "
                                                        "date, 03/16/2026 8:30:00 AM.";
        // A result at exactly the request's time is allowed, so the "before the request" check is
        // strict.
        QTest::newRow("the request's time") << "03/16/2026 8:30 AM" << "";
        // Today is passed as a QDate with no time, so any hour of 03/16 passes the "after today"
        // check, even 11:59 PM.
        QTest::newRow("later today") << "03/16/2026 11:59 PM" << "";
        QTest::newRow("the next day") << "03/17/2026"
                                      << "The result date 03/17/2026 is after today, 03/16/2026. Please type when the "
                                         "result was made.";
        QTest::newRow("2099") << "12/13/2099 10:00 AM"
                              << "The result date 12/13/2099 10:00 AM is after today, 03/16/2026.";
    }
    void resultDateRefusals() {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        // Both the request's time and today are fixed here, so the rows never depend on the
        // machine's clock.
        const QString said =
            resultver3::resultDateRefusal(typed, QStringLiteral("03/16/2026 8:30:00 AM"), QDate(2026, 3, 16));
        // An accepted date must give a null or empty QString, not just some text that fails to
        // match.
        if (refusal.isEmpty())
            QCOMPARE(said, QString());
        else
            QVERIFY2(said.startsWith(refusal), qPrintable(said));
    }

    void workListCalls_data() {
        QTest::addColumn<bool>("cancelMode");
        QTest::addColumn<QString>("searchBy");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("procedure"); // empty: no list
        QTest::addColumn<QStringList>("values");
        // QTest requires each streamed value to have exactly its column's type, so the lambda
        // turns every const char* into a QString before it reaches newRow.
        const auto row = [](const char* name, bool cancel, const char* by, const char* text, const char* procedure,
                            QStringList values) {
            QTest::newRow(name) << cancel << QString::fromUtf8(by) << QString::fromUtf8(text)
                                << QString::fromUtf8(procedure) << values;
        };
        row("entry, last name", false, "Last Name", "DELA CRUZ", "Clinical_Area..sp_pulmoGetResultsEntry",
            {"DELA CRUZ"});
        // Empty search text still produces a call, with one empty value; it is not treated as "no
        // list".
        row("entry, empty text is sent empty", false, "Last Name", "", "Clinical_Area..sp_pulmoGetResultsEntry", {""});
        // A comma switches to the first-name procedure. The text is split just after the first
        // comma, so "DELA CRUZ, JUAN" becomes "DELA CRUZ," and " JUAN": the comma stays on the
        // first part and the blank on the second.
        row("entry, name with comma keeps it", false, "Last Name", "DELA CRUZ, JUAN",
            "Clinical_Area..sp_Pulmogetpatientbyfirstname", {"DELA CRUZ,", " JUAN"});
        row("entry, only comma at the end", false, "Last Name", "DELA CRUZ,",
            "Clinical_Area..sp_Pulmogetpatientbyfirstname", {"DELA CRUZ,", ""});
        row("entry, comma first", false, "Last Name", ",JUAN", "Clinical_Area..sp_Pulmogetpatientbyfirstname",
            {",", "JUAN"});
        // Only the first comma splits, so "A,B,C" gives "A," and "B,C".
        row("entry, two commas split at the first", false, "Last Name", "A,B,C",
            "Clinical_Area..sp_Pulmogetpatientbyfirstname", {"A,", "B,C"});
        // In entry mode a charge-slip search gives no call (nullopt), although cancel mode has a
        // procedure for it in the row below.
        row("entry, charge slip has no list", false, "Charge Slip", "C100PA", "", {});
        // The leading blank of " 4001" is sent as typed; search text is not trimmed.
        row("entry, admission", false, "Admission No.", " 4001", "Clinical_Area..sp_Pulmogetpatientbyidnum", {" 4001"});
        row("entry, hospital number", false, "Hospital No.", "H1", "Clinical_Area..sp_Pulmogetpatientbyhospnum",
            {"H1"});
        row("cancel, last name", true, "Last Name", "DELA CRUZ", "Clinical_Area..sp_Pulmogetcancelbylastname",
            {"DELA CRUZ"});
        row("cancel, name with comma", true, "Last Name", "DELA CRUZ, JUAN",
            "Clinical_Area..sp_Pulmogetcancelbyfirstname", {"DELA CRUZ,", " JUAN"});
        row("cancel, charge slip", true, "Charge Slip", "C100PA", "Clinical_Area..sp_PulmogetcancelbyChargeSlip",
            {"C100PA"});
        row("cancel, admission", true, "Admission No.", "4001", "Clinical_Area..sp_Pulmogetcancelbyidnum", {"4001"});
        row("cancel, hospital number", true, "Hospital No.", "H1", "Clinical_Area..sp_Pulmogetcancelbyhospnum", {"H1"});
        // A search kind outside the known labels gives no call in cancel mode too.
        row("unknown search kind", true, "Room", "301", "", {});
    }
    void workListCalls() {
        QFETCH(bool, cancelMode);
        QFETCH(QString, searchBy);
        QFETCH(QString, text);
        QFETCH(QString, procedure);
        QFETCH(QStringList, values);
        // listCall returns an optional, and its presence must match whether the row names a
        // procedure.
        const auto call = resultentry::listCall(cancelMode, searchBy, text);
        QCOMPARE(call.has_value(), !procedure.isEmpty());
        if (!call)
            return;
        QCOMPARE(call->procedure, procedure);
        QStringList sent;
        // The values are compared as strings, so only their text is checked, not their QVariant
        // types.
        for (const QVariant& v : call->values)
            sent << v.toString();
        QCOMPARE(sent, values);
    }

    // An inquiry call always sends four values: a one-letter kind ("L" for Last Name, "H" for
    // Hosp. No. in these rows), then family name, given name and hospital number, with the unused
    // ones empty.
    void inquiryCalls_data() {
        QTest::addColumn<bool>("cash");
        QTest::addColumn<QString>("searchBy");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("regular, family name")
            << false << "Last Name"
            << "SANTOS"
            << "Clinical_Area..sp_pulmogetpatient" << QStringList{"L", "SANTOS", "", ""};
        // Unlike the work list, the inquiry drops the comma: "DELA CRUZ, JUAN" gives "DELA CRUZ"
        // and " JUAN", and the blank after the comma stays on the given name.
        QTest::newRow("regular, comma left out")
            << false << "Last Name"
            << "DELA CRUZ, JUAN"
            << "Clinical_Area..sp_pulmogetpatient" << QStringList{"L", "DELA CRUZ", " JUAN", ""};
        QTest::newRow("cash, hospital number")
            << true << "Hosp. No."
            << "W1"
            << "Clinical_Area..sp_pulmocashgetpatient" << QStringList{"H", "", "", "W1"};
        QTest::newRow("cash, family and given name")
            << true << "Last Name"
            << "BUENAVENTURA,SUSAN"
            << "Clinical_Area..sp_pulmocashgetpatient" << QStringList{"L", "BUENAVENTURA", "SUSAN", ""};
    }
    void inquiryCalls() {
        QFETCH(bool, cash);
        QFETCH(QString, searchBy);
        QFETCH(QString, text);
        QFETCH(QString, procedure);
        QFETCH(QStringList, values);
        const auto call = resultinquiry::patientCall(cash, searchBy, text);
        // Every inquiry row here expects a call, so a nullopt fails before the procedure is read.
        QVERIFY(call);
        QCOMPARE(call->procedure, procedure);
        QStringList sent;
        for (const QVariant& v : call->values)
            sent << v.toString();
        QCOMPARE(sent, values);
    }

    void inquiryHeaderIsPadded() {
        const QStringList header = resultinquiry::emptyPatientHeader();
        // "Hosp. No." is 9 characters, and 8 blanks pad it to 17.
        QCOMPARE(header.value(0), QStringLiteral("Hosp. No.        "));
        // The patient-name heading is padded to exactly 56 characters.
        QCOMPARE(header.value(1).size(), 56);
        QVERIFY(header.value(1).startsWith(QStringLiteral("Patient Name ")));
    }

    // The switch: sites by their codes, whole and exact; form type "A" with its blanks trimmed; the
    // site's own window alone; "No data found." only when no row to open a window with was found.
    void switchDecisions_data() {
        QTest::addColumn<Form>("form");
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("logBook");
        QTest::addColumn<bool>("request");
        QTest::addColumn<QString>("formtype");
        QTest::addColumn<ResultWindow>("window");
        QTest::addColumn<bool>("showRecord");
        QTest::addColumn<bool>("noData");
        // Short aliases keep each row of the table on one line.
        const Form E = Form::ResultEntry;
        const Form I = Form::Inquiry;
        const auto row = [](const char* name, Form form, const char* site, bool logBook, bool request,
                            const char* formtype, ResultWindow window, bool showRecord, bool noData) {
            QTest::newRow(name) << form << QString::fromUtf8(site) << logBook << request << QString::fromUtf8(formtype)
                                << window << showRecord << noData;
        };
        using W = ResultWindow;
        row("entry, QVLB, blood gas: its own window only", E, "QVLB", true, true, "A", W::ResultQVLB, false, false);
        // For QVLB the form type does not matter; "S" opens its window just as "A" does.
        row("entry, QVLB, any form type", E, "QVLB", true, true, "S", W::ResultQVLB, false, false);
        row("entry, GLIBOX", E, "GLIBOX", true, true, "A", W::ABGResult, false, false);
        row("entry, TERVAN", E, "TERVAN", true, true, "S", W::ABGResult, false, false);
        // Without a request row, the entry form opens nothing and reports no data, even though a
        // log-book row exists.
        row("entry, TERVAN, no request", E, "TERVAN", true, false, "", W::None, false, true);
        row("entry, ZOB", E, "ZOB", true, true, "A", W::ResultVer1, false, false);
        row("entry, NOREB", E, "NOREB", true, true, "A", W::ResultVer2, false, false);
        row("entry, ZAQ", E, "ZAQ", true, true, "A", W::ResultVer3, false, false);
        row("entry, PNLVZ opens with its record", E, "PNLVZ", true, true, "A", W::ResultPNLVZ, true, false);
        row("entry, other site", E, "DEMO", true, true, "A", W::ResultVer3, false, false);
        row("entry, blanks around A", E, "DEMO", true, true, " A ", W::ResultVer3, false, false);
        // The form type is compared case-sensitively after trimming, so "a" opens nothing. A row
        // was found, though, so "No data found." is not shown.
        row("entry, small a", E, "DEMO", true, true, "a", W::None, false, false);
        row("entry, empty form type", E, "DEMO", true, true, "", W::None, false, false);
        row("entry, spirometry", E, "ZOB", true, true, "S", W::None, false, false);
        // Site codes are matched exactly, so "zob" is not ZOB and falls to the default ResultVer3.
        row("entry, site in small letters is another site", E, "zob", true, true, "A", W::ResultVer3, false, false);
        // Blanks are trimmed from the form type only, never from the site, so "QVLB " is a
        // different site.
        row("entry, site with a trailing blank", E, "QVLB ", true, true, "A", W::ResultVer3, false, false);
        row("entry, no request", E, "DEMO", true, false, "", W::None, false, true);
        row("inquiry, QVLB, from the log book", I, "QVLB", true, true, "A", W::ResultQVLB, true, false);
        // With no log-book row, the inquiry still opens the window from the request row.
        row("inquiry, GLIBOX without log book, from the request", I, "GLIBOX", false, true, "A", W::ABGResult, true,
            false);
        row("inquiry, GLIBOX, neither", I, "GLIBOX", false, false, "", W::None, false, true);
        row("inquiry, ZOB", I, "ZOB", true, true, "A", W::ResultVer1, true, false);
        row("inquiry, ZOB, neither: said once", I, "ZOB", false, false, "", W::None, false, true);
        row("inquiry, no log book but a saved request", I, "DEMO", false, true, "A", W::ResultVer3, true, false);
        row("inquiry, PNLVZ", I, "PNLVZ", true, true, "A", W::ResultPNLVZ, true, false);
        row("inquiry, other form type", I, "NOREB", true, true, "S", W::None, false, false);
        // In the inquiry, a log-book row alone is not enough; with no request row the result is
        // "No data found."
        row("inquiry, log book but no saved request", I, "DEMO", true, false, "", W::None, false, true);
    }
    void switchDecisions() {
        QFETCH(Form, form);
        QFETCH(QString, site);
        QFETCH(bool, logBook);
        QFETCH(bool, request);
        QFETCH(QString, formtype);
        // The log-book row carries an empty form type, so only the request row's form type can
        // yield "A".
        const SourceRow book{QStringLiteral("H1"), QStringLiteral("4001"), QStringLiteral("9"), QString()};
        const SourceRow req{QStringLiteral("H1"), QStringLiteral("4001"), QStringLiteral("9"), formtype};
        // A false flag passes nullopt, which stands for "no such row was found".
        const Decision d = decide(form, site, logBook ? std::optional<SourceRow>(book) : std::nullopt,
                                  request ? std::optional<SourceRow>(req) : std::nullopt);
        QTEST(d.window, "window");
        QTEST(d.showRecord, "showRecord");
        QTEST(d.noDataFound, "noData");
        // Both rows share request number "9", so this only checks that a source row was carried
        // into the decision, not which one.
        if (d.window != ResultWindow::None)
            QCOMPARE(d.source.Requestnum, QStringLiteral("9"));
    }

    void checkStates_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QList<int>>("ticked");
        // Each of the 18 boxes is one '0' or '1' entry separated by bars; a '1' at positions 0 and
        // 17 ticks the first and the last box.
        QTest::newRow("first and last") << "1|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|1|" << QList<int>{0, 17};
        QTest::newRow("none") << "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|" << QList<int>{};
        // The 19th and 20th entries are '1' but lie past box 17, so they are dropped.
        QTest::newRow("entries after the last box ignored")
            << "0|1|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|1|1|" << QList<int>{1};
        // Only three entries and no trailing bar: box 2 is ticked and boxes 3 to 17 default to
        // unticked.
        QTest::newRow("fewer entries: the rest not ticked") << "0|0|1" << QList<int>{2};
        QTest::newRow("empty") << "" << QList<int>{};
    }
    void checkStates() {
        QFETCH(QString, stored);
        QFETCH(QList<int>, ticked);
        const QList<bool> states = resultver3::readCheckStates(stored);
        // Whatever the stored text holds, exactly 18 states come back, including for the empty
        // string.
        QCOMPARE(states.size(), 18);
        QList<int> got;
        for (int i = 0; i < states.size(); ++i) {
            if (states[i])
                got << i;
        }
        QCOMPARE(got, ticked);
    }

    void checkStateStringOfTheBoxes() {
        QList<bool> boxes(18, false);
        // Every box, the last included, is followed by a bar, so 18 boxes make a 36-character
        // string.
        QCOMPARE(resultver3::checkStateString(boxes), QStringLiteral("0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|"));
        boxes[0] = true;
        QCOMPARE(resultver3::checkStateString(boxes), QStringLiteral("1|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|"));
    }

    // The values record: 25 values in their fixed order, apostrophes as typed; the header: eleven
    // values, dates in the form they are sent.
    void savedValuesInOrder() {
        resultver3::ResultToSave r;
        // When update is true, "1" leads both the header and the values list; when false, "0"
        // does, as checked at the end.
        r.update = true;
        // The blanks around these numbers are trimmed in the header ("H1", "4001", "9").
        r.HospNum = QStringLiteral(" H1 ");
        r.IdNum = QStringLiteral("4001 ");
        r.RequestNum = QStringLiteral(" 9");
        r.ItemID = QStringLiteral("PA001");
        // The request time's hour is zero-padded when sent: "8:30:00 AM" becomes "08:30:00 AM".
        r.transdate = QStringLiteral("03/16/2026 8:30:00 AM");
        // A stored-form time is sent on the 12-hour clock: 14:05:09 becomes "03/16/2026 02:05:09
        // PM".
        r.resultdate = QStringLiteral("2026-03-16 14:05:09");
        r.PatientType = QStringLiteral("I");
        r.user = QStringLiteral("1002");
        r.doctor = QStringLiteral("D1");
        r.interpretation = QStringLiteral("PATIENT'S GAS");
        for (int i = 0; i < 18; ++i)
            r.values << QStringLiteral("v%1").arg(i);
        r.values[3] = QStringLiteral("R'RADIAL");
        r.checks = QList<bool>(18, false);
        r.checks[17] = true;
        r.caseNum = QStringLiteral("C'1");
        r.pulmonologist = QStringLiteral("D2");

        const QVariantList header = resultver3::headerValues(r);
        QCOMPARE(header, (QVariantList{"1", "H1", "4001", "9", "PA001", "03/16/2026 08:30:00 AM",
                                       "03/16/2026 02:05:09 PM", "I", "1002", "D1", "PATIENT'S GAS"}));
        // The values list is laid out as: mode, request number, interpretation, the 18 values at 3
        // to 20, check string at 21, case number, pulmonologist, and the saving user at 24.
        const QVariantList entry = resultver3::entryValues(r);
        QCOMPARE(entry.size(), 25);
        QCOMPARE(entry.value(0).toString(), QStringLiteral("1"));
        QCOMPARE(entry.value(1).toString(), QStringLiteral("9"));
        QCOMPARE(entry.value(2).toString(), QStringLiteral("PATIENT'S GAS"));
        for (int i = 0; i < 18; ++i)
            QCOMPARE(entry.value(3 + i).toString(), i == 3 ? QStringLiteral("R'RADIAL") : QStringLiteral("v%1").arg(i));
        // checks[17] is the only tick, so the string ends in "1|".
        QCOMPARE(entry.value(21).toString(), QStringLiteral("0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|1|"));
        QCOMPARE(entry.value(22).toString(), QStringLiteral("C'1"));
        QCOMPARE(entry.value(23).toString(), QStringLiteral("D2"));
        QCOMPARE(entry.value(24).toString(), QStringLiteral("1002"));
        r.update = false;
        QCOMPARE(resultver3::headerValues(r).value(0).toString(), QStringLiteral("0"));
        QCOMPARE(resultver3::entryValues(r).value(0).toString(), QStringLiteral("0"));
    }

    void texts() {
        QCOMPARE(resultver3::displayName("SANTIAGO", "RAMON", "LEGASPI"), QStringLiteral("SANTIAGO, RAMON LEGASPI"));
        // The family and given names are joined with a comma and no blank, and the request number
        // follows an opening parenthesis and a blank.
        QCOMPARE(resultver3::saveAuditText("DELA CRUZ", "JUAN", "9"),
                 QStringLiteral("Save Result for Patient: DELA CRUZ,JUAN ( 9); "));
        QCOMPARE(resultver3::savePrintAuditText("DELA CRUZ", "JUAN", "9"),
                 QStringLiteral("Save / Print Result for Patient: DELA CRUZ,JUAN ( 9); "));
        QCOMPARE(resultver3::printAuditText("DELA CRUZ", "JUAN", "9"),
                 QStringLiteral("Print Result for Patient: DELA CRUZ,JUAN ( 9); "));
        // The cancel text keeps the name exactly as given and puts the exam and the request number
        // inside the parentheses.
        QCOMPARE(cancelresult::auditText("DELA CRUZ, JUAN", "ABG", "9"),
                 QStringLiteral("Cancel Result : DELA CRUZ, JUAN( ABG - 9 ) "));
    }

    void completeRetrieval_data() {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<bool>("complete");
        QTest::newRow("all four") << "" << true;
        QTest::newRow("no charge-slip reference") << "RefNum" << false;
        QTest::newRow("no patient name") << "PatientName" << false;
        QTest::newRow("no exam") << "Exam" << false;
        QTest::newRow("no hospital number") << "HospNum" << false;
    }
    void completeRetrieval() {
        QFETCH(QString, missing);
        // The fields are filled in declaration order. Each row then clears one of four fields, and
        // isComplete must become false for any of them.
        cancelresult::Retrieval r{"9", "H1", "4001", "C100PA", "DELA CRUZ, JUAN", "PA", "PA001", "ABG"};
        // Comparing with a u"" literal avoids building a QString for each check.
        if (missing == u"RefNum")
            r.RefNum.clear();
        else if (missing == u"PatientName")
            r.PatientName.clear();
        else if (missing == u"Exam")
            r.Exam.clear();
        else if (missing == u"HospNum")
            r.HospNum.clear();
        // QTEST compares the result against this row's "complete" column.
        QTEST(r.isComplete(), "complete");
    }
};

// QTEST_MAIN provides main(). The .moc include below is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(TestResultRules)
#include "test_resultrules.moc"
