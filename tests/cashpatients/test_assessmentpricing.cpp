// What the cash assessment window shows is what it saves: on the hospital's holiday (12/25/2026, 25 %) a
// walk-in's exam is priced, then the surcharge boxes, the mark-up list, the exam's code typed again (or
// another code) and its quantity are set in every order; the line and the Total Amount on the screen are
// compared with what the save stored in every table it writes. A quantity or an amount typed without Enter
// is priced on the screen before anything is saved. And what Print says when the assessment was saved but
// its slip's print was refused.

#include "cashsupport.h"
#include "charging/chargingsupport.h"
#include "common/modmain.h"
#include "common/sessionstate.h"
#include "platform/compat/money.h"
#include "platform/forms/clock.h"
#include "support/rights.h"

using namespace cashtest;
using namespace assessment;

namespace {

const QString kSaved = QStringLiteral("Data Successfully Saved!");
const QString kNumber = QStringLiteral("PA3005");

QDateTime christmas() {
    return QDateTime(QDate(2026, 12, 25), QTime(10, 0, 0));
}

// One step on the open window: "markup" picks 10 percent from the list, "unmark" unticks "Mark-up Fee",
// "stat" and "holiday" click a surcharge box, "code X" types X over the line's code, "quantity N" types N
// over its quantity (each with Enter), "line X" types a second line of exam X, "tick" is a second of the
// window's re-pricing timer.
void act(frmAssessment& w, const QString& step) {
    const QStringList words = step.split(u' ');
    if (step == u"markup") {
        pickMarkup(w, 10);
    } else if (step == u"unmark") {
        QTest::mouseClick(child<QCheckBox>(&w, "chkStatFee"), Qt::LeftButton);
    } else if (step == u"stat" || step == u"holiday") {
        QTest::mouseClick(child<QCheckBox>(&w, step == u"stat" ? "chkStat" : "chkHoliday"), Qt::LeftButton);
    } else if (words[0] == u"code" || words[0] == u"quantity") {
        clickCell(w, 1, words[0] == u"code" ? int(Code) : int(Quantity));
        typeEnter(words[1]);
    } else if (words[0] == u"line") {
        clickCell(w, 2, Department);
        typeLine(QStringLiteral("PA"), words[1]);
    } else if (step == u"tick") {
        w.Timer3_Timer();
    } else {
        QFAIL(qPrintable(QStringLiteral("no such step: ") + step));
    }
}

// What Save says when the lines on the screen were priced for the day before midnight.
const QString kDayChanged = QStringLiteral(
    "The day has changed since these lines were priced, and with it the holiday rate: the section's lines are "
    "now priced for today. Please check them and save again.");

// A step of the day's clock with the window open: "type" types ARTERIAL BLOOD GAS for 2 on the first line,
// "line" ABG WITH ELECTROLYTES on the second, "midnight" moves the clock past midnight into the next day,
// "wait" lets the window's own time pass until the first line is priced anew, "save" presses Save.
void stepOfTheDay(frmAssessment& w, const QString& step, const QDate& day) {
    if (step == u"type") {
        typeLine(QStringLiteral("PA"), QStringLiteral("PA001"), QStringLiteral("2"));
    } else if (step == u"line") {
        act(w, QStringLiteral("line PA002"));
    } else if (step == u"midnight") {
        Clock::pin(QDateTime(day.addDays(1), QTime(0, 0, 30)));
    } else if (step == u"wait") {
        const QString before = lineAt(w, 1)[Amount];
        QTRY_VERIFY_WITH_TIMEOUT(lineAt(w, 1)[Amount] != before, 5000);
    } else {
        QTest::mouseClick(button(&w, "cmdSave"), Qt::LeftButton);
    }
}

// What the screen shows of the first line and the total.
struct Shown {
    QString code, quantity, amount, type, total;
};

Shown shown(frmAssessment& w) {
    const AssessmentLine l = lineAt(w, 1);
    return {l[Code], l[Quantity], l[Amount], l[Type], box(&w, "txtGross")->text()};
}

} // namespace

class TestAssessmentPricing : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;
    db::Connection& db() { return m_fixture->db(); }

    // Every row the save wrote under the number: the assessment's lines, their audit rows, the user-update
    // row and the counter past the number.
    void expectStored(const QList<QStringList>& lines) {
        QCOMPARE(rowsOf(db(),
                        "SELECT ItemID, Quantity, Amount, Stat, Price FROM BILLING..tbCashAssessment WHERE refnum = ? "
                        "ORDER BY AssessID",
                        {kNumber}),
                 lines);
        QStringList audits;
        for (const QStringList& l : lines)
            audits << QStringLiteral("Save Assessment for Patient: CORPUZ( %1 - %2 ) ").arg(kNumber, l[0]);
        QStringList logged;
        for (const QStringList& r : rowsOf(db(), "SELECT Remarks FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks "
                                                 "LIKE ? ORDER BY LogID",
                                           {QStringLiteral("%") + kNumber + u'%'}))
            logged << r[0];
        QCOMPARE(logged, audits);
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM BUILD_FILE..tbLogUserUpdate WHERE Action = ?",
                       {QStringLiteral("SAVE ASSESSMENT ") + kNumber}),
                 1);
        QCOMPARE(count(db(), "SELECT AssessmentNum FROM BILLING..tbAssessmentNum"), 3006);
    }

private Q_SLOTS:
    void init() {
        m_fixture = chargingtest::demoSession(christmas());
        modMain::CheckHolidayToday();
        QVERIFY(session().IsHolidayToday);
        QCOMPARE(settings().HolidayRate, 25.0);
        settingsForWriting().IsAllowMarkup = true;
    }
    void cleanup() { m_fixture.reset(); }

    // ARTERIAL BLOOD GAS (1,450.00, 1,812.50 on the holiday) for 2, then the steps: the line's amount is its
    // holiday price times its quantity, raised by the boxes ticked (30 percent for one, 50 for both) and by
    // the mark-up picked, in whatever order; ABG WITH ELECTROLYTES typed over it is 1,950.00, 2,437.50 on
    // the holiday. A code typed again re-prices the line for the holiday; the line is STAT while the Stat
    // box raises it, and ROUTINE otherwise.
    void holidayPriceUnderEveryRaise_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("line"); // code, quantity, amount, type
        QTest::addColumn<QString>("total");
        QTest::newRow("nothing more") << QStringList{} << QStringList{"PA001", "2", "3625.00", "ROUTINE"}
                                      << "3,625.00";
        QTest::newRow("mark-up, the code again") << QStringList{"markup", "code PA001"}
                                                 << QStringList{"PA001", "2", "3987.50", "ROUTINE"} << "3,987.50";
        QTest::newRow("mark-up, another code") << QStringList{"markup", "code PA002"}
                                               << QStringList{"PA002", "2", "5362.50", "ROUTINE"} << "5,362.50";
        QTest::newRow("the code again, mark-up") << QStringList{"code PA001", "markup"}
                                                 << QStringList{"PA001", "2", "3987.50", "ROUTINE"} << "3,987.50";
        QTest::newRow("another code, then no code change") << QStringList{"code PA002"}
                                                           << QStringList{"PA002", "2", "4875.00", "ROUTINE"}
                                                           << "4,875.00";
        QTest::newRow("mark-up, quantity") << QStringList{"markup", "quantity 3"}
                                           << QStringList{"PA001", "3", "5981.25", "ROUTINE"} << "5,981.25";
        QTest::newRow("quantity, mark-up, another code") << QStringList{"quantity 3", "markup", "code PA002"}
                                                         << QStringList{"PA002", "3", "8043.75", "ROUTINE"}
                                                         << "8,043.75";
        QTest::newRow("Stat, the code again")
            << QStringList{"stat", "code PA001"} << QStringList{"PA001", "2", "4712.50", "STAT"} << "4,712.50";
        QTest::newRow("mark-up, Stat, another code") << QStringList{"markup", "stat", "code PA002"}
                                                     << QStringList{"PA002", "2", "6971.25", "STAT"} << "6,971.25";
        QTest::newRow("mark-up, the code again, Stat") << QStringList{"markup", "code PA001", "stat"}
                                                       << QStringList{"PA001", "2", "5183.75", "STAT"} << "5,183.75";
        QTest::newRow("Holiday box, mark-up, the code again") << QStringList{"holiday", "markup", "code PA001"}
                                                              << QStringList{"PA001", "2", "5183.75", "ROUTINE"}
                                                              << "5,183.75";
        QTest::newRow("both boxes, mark-up, another code, quantity")
            << QStringList{"stat", "holiday", "markup", "code PA002", "quantity 4"}
            << QStringList{"PA002", "4", "16087.50", "STAT"} << "16,087.50";
        QTest::newRow("mark-up, the code again, mark-up taken off") << QStringList{"markup", "code PA001", "unmark"}
                                                                   << QStringList{"PA001", "2", "3625.00", "ROUTINE"}
                                                                   << "3,625.00";
        QTest::newRow("Stat, mark-up, the code again, Stat unticked")
            << QStringList{"stat", "markup", "code PA001", "stat"} << QStringList{"PA001", "2", "3987.50", "ROUTINE"}
            << "3,987.50";
    }
    void holidayPriceUnderEveryRaise() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, line);
        QFETCH(QString, total);
        forms::test::ScriptedResponder answers;
        Shown before;
        bool closed = false;
        withAssessment([&](frmAssessment& w) {
            walkInWithDoctor(w, QStringLiteral("CORPUZ"), QStringLiteral("D101"));
            typeLine(QStringLiteral("PA"), QStringLiteral("PA001"), QStringLiteral("2"));
            for (const QString& step : steps + QStringList{QStringLiteral("tick")})
                act(w, step);
            before = shown(w);
            answers.clear();
            QTest::mouseClick(button(&w, "cmdSave"), Qt::LeftButton);
            closed = !w.isVisible();
            answers.answer(forms::Answer::Yes); // the closing question, should the save be refused
        });
        QCOMPARE((QStringList{before.code, before.quantity, before.amount, before.type}), line);
        QCOMPARE(before.total, total);
        QCOMPARE(answers.texts(), QStringList{kSaved});
        QVERIFY(closed);
        const QString price = line[0] == u"PA001" ? QStringLiteral("1450") : QStringLiteral("1950");
        expectStored({{line[0], line[1], QString::number(money::parse(line[2])), line[3] == u"STAT" ? "Y" : "N",
                       price}});
    }

    // The holiday rate follows the day a line is priced and saved, not the day the window (or the session)
    // began: ARTERIAL BLOOD GAS for 2 is 3,625.00 on the holiday (12/25) and 2,900.00 on the days around it.
    // Lines on the screen when midnight passes are priced again for the new day, by the window on its own
    // within a second or at the latest when Save is pressed, which then saves nothing and says why; what is
    // stored is what the screen showed, under the day it is stored on.
    void holidayFollowsTheDay_data() {
        QTest::addColumn<QDateTime>("begun");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<QStringList>>("stored"); // code, quantity, amount, Stat, the slip's price
        QTest::addColumn<int>("refusals");
        const QDateTime christmasEve(QDate(2026, 12, 24), QTime(23, 50, 0));
        const QDateTime christmasNight(QDate(2026, 12, 25), QTime(23, 50, 0));
        QTest::newRow("begun on the holiday, typed after midnight")
            << christmasNight << QStringList{"midnight", "type", "save"}
            << QList<QStringList>{{"PA001", "2", "2900", "N", "1450"}} << 0;
        QTest::newRow("begun the day before, typed after midnight")
            << christmasEve << QStringList{"midnight", "type", "save"}
            << QList<QStringList>{{"PA001", "2", "3625", "N", "1450"}} << 0;
        QTest::newRow("typed on the holiday, saved after midnight")
            << christmasNight << QStringList{"type", "midnight", "save", "save"}
            << QList<QStringList>{{"PA001", "2", "2900", "N", "1450"}} << 1;
        QTest::newRow("typed the day before, saved on the holiday")
            << christmasEve << QStringList{"type", "midnight", "save", "save"}
            << QList<QStringList>{{"PA001", "2", "3625", "N", "1450"}} << 1;
        QTest::newRow("typed on the holiday, left open past midnight, another line")
            << christmasNight << QStringList{"type", "midnight", "wait", "line", "save"}
            << QList<QStringList>{{"PA001", "2", "2900", "N", "1450"}, {"PA002", "1", "1950", "N", "1950"}} << 0;
        QTest::newRow("typed the day before, left open past midnight, another line")
            << christmasEve << QStringList{"type", "midnight", "wait", "line", "save"}
            << QList<QStringList>{{"PA001", "2", "3625", "N", "1450"}, {"PA002", "1", "2437.5", "N", "1950"}} << 0;
    }
    void holidayFollowsTheDay() {
        QFETCH(QDateTime, begun);
        QFETCH(QStringList, steps);
        QFETCH(QList<QStringList>, stored);
        QFETCH(int, refusals);
        // The session begins as the program begins: the main window reads the day's holiday.
        m_fixture.reset();
        m_fixture = chargingtest::demoSession(begun);
        QCOMPARE(modMain::CheckHolidayToday(), begun.date() == QDate(2026, 12, 25));
        forms::test::ScriptedResponder answers;
        QList<QStringList> shown;
        bool closed = false;
        withAssessment([&](frmAssessment& w) {
            walkInWithDoctor(w, QStringLiteral("CORPUZ"), QStringLiteral("D101"));
            answers.clear();
            for (const QString& step : steps) {
                if (step == u"save") {
                    shown.clear();
                    for (const AssessmentLine& l : w.lines()) {
                        if (!l[Code].isEmpty())
                            shown << QStringList{l[Code], QString::number(money::parse(l[Amount]))};
                    }
                }
                stepOfTheDay(w, step, begun.date());
            }
            closed = !w.isVisible();
            answers.answer(forms::Answer::Yes); // the closing question, should the save be refused
        });
        QVERIFY(closed);
        QCOMPARE(answers.texts().size(), refusals + 1);
        for (int i = 0; i < refusals; ++i)
            QCOMPARE(answers.texts()[i], kDayChanged);
        QCOMPARE(answers.texts().last(), kSaved);
        // What the screen showed when the assessment was saved is what was stored.
        QList<QStringList> expectedShown;
        for (const QStringList& l : stored)
            expectedShown << QStringList{l[0], l[2]};
        QCOMPARE(shown, expectedShown);
        expectStored(stored);
        // Every line of the save stands on the new day.
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM BILLING..tbCashAssessment WHERE refnum = ? AND TransDate >= ?",
                       {kNumber, begun.date().addDays(1)}),
                 int(stored.size()));
    }

    // A line's type agrees with its amount, whatever the order of the boxes, the holiday rate, a code typed
    // again, a line typed after and the timer: a line raised by the Stat box is stored STAT, any other
    // ROUTINE. ARTERIAL BLOOD GAS is typed for 2 (1,812.50 on the holiday), ABG WITH ELECTROLYTES for 1
    // (2,437.50); the boxes raise them by 30 percent for one, 50 for both.
    void typeAgreesWithTheStatSurcharge_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<QStringList>>("stored"); // code, quantity, amount, Stat, the slip's price
        QTest::newRow("Stat, the code again")
            << QStringList{"stat", "code PA001"} << QList<QStringList>{{"PA001", "2", "4712.5", "Y", "1450"}};
        QTest::newRow("Stat, another line")
            << QStringList{"stat", "line PA002"}
            << QList<QStringList>{{"PA001", "2", "4712.5", "Y", "1450"}, {"PA002", "1", "3168.75", "Y", "1950"}};
        QTest::newRow("Stat, another line, the code again, a tick")
            << QStringList{"stat", "line PA002", "code PA001", "tick"}
            << QList<QStringList>{{"PA001", "2", "4712.5", "Y", "1450"}, {"PA002", "1", "3168.75", "Y", "1950"}};
        QTest::newRow("both boxes, another line, a tick")
            << QStringList{"stat", "holiday", "line PA002", "tick"}
            << QList<QStringList>{{"PA001", "2", "5437.5", "Y", "1450"}, {"PA002", "1", "3656.25", "Y", "1950"}};
        QTest::newRow("Holiday box, another line, the code again")
            << QStringList{"holiday", "line PA002", "code PA001"}
            << QList<QStringList>{{"PA001", "2", "4712.5", "N", "1450"}, {"PA002", "1", "3168.75", "N", "1950"}};
        QTest::newRow("Stat ticked and unticked, another line")
            << QStringList{"stat", "stat", "line PA002"}
            << QList<QStringList>{{"PA001", "2", "3625", "N", "1450"}, {"PA002", "1", "2437.5", "N", "1950"}};
        QTest::newRow("Stat, Holiday box, Stat unticked, the code again, a tick")
            << QStringList{"stat", "holiday", "stat", "code PA001", "tick"}
            << QList<QStringList>{{"PA001", "2", "4712.5", "N", "1450"}};
    }
    void typeAgreesWithTheStatSurcharge() {
        QFETCH(QStringList, steps);
        QFETCH(QList<QStringList>, stored);
        forms::test::ScriptedResponder answers;
        QList<QStringList> shown;
        withAssessment([&](frmAssessment& w) {
            walkInWithDoctor(w, QStringLiteral("CORPUZ"), QStringLiteral("D101"));
            typeLine(QStringLiteral("PA"), QStringLiteral("PA001"), QStringLiteral("2"));
            for (const QString& step : steps)
                act(w, step);
            for (const AssessmentLine& l : w.lines()) {
                if (!l[Code].isEmpty())
                    shown << QStringList{l[Code], QString::number(money::parse(l[Amount])),
                                         l[Type] == u"STAT" ? QStringLiteral("Y") : QStringLiteral("N")};
            }
            answers.clear();
            QTest::mouseClick(button(&w, "cmdSave"), Qt::LeftButton);
            answers.answer(forms::Answer::Yes); // the closing question, should the save be refused
        });
        QList<QStringList> expected;
        for (const QStringList& l : stored)
            expected << QStringList{l[0], l[2], l[3]};
        QCOMPARE(shown, expected);
        QCOMPARE(answers.texts(), QStringList{kSaved});
        expectStored(stored);
    }

    // A quantity, or a doctor's fee, typed without Enter under the mark-up: Save prices the line on the
    // screen, says so and saves nothing; the next Save stores what the screen then shows.
    void typedWithoutEnter_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("line"); // code, quantity, amount
        QTest::addColumn<QString>("total");
        QTest::newRow("quantity") << "quantity"
                                  << "3" << QStringList{"PA001", "3", "5981.25"} << "5,981.25";
        QTest::newRow("doctor's fee") << "fee"
                                      << "500" << QStringList{"D102", "", "650.00"} << "650.00";
    }
    void typedWithoutEnter() {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QStringList, line);
        QFETCH(QString, total);
        forms::test::ScriptedResponder answers;
        Shown first;
        QStringList said;
        int storedBetween = -1;
        withAssessment([&](frmAssessment& w) {
            walkInWithDoctor(w, QStringLiteral("CORPUZ"), QStringLiteral("D101"));
            if (kind == u"quantity") {
                typeLine(QStringLiteral("PA"), QStringLiteral("PA001"), QStringLiteral("2"));
                pickMarkup(w, 10);
                clickCell(w, 1, Quantity);
            } else {
                pickMarkup(w, 10);
                clickCell(w, 1, Department);
                typeEnter(QStringLiteral("MD"));
                typeEnter(QStringLiteral("D102"));
                QCOMPARE(w.grid()->Col(), int(Amount));
            }
            QTest::keyClicks(QApplication::focusWidget(), typed);
            answers.clear();
            QTest::mouseClick(button(&w, "cmdSave"), Qt::LeftButton);
            said = answers.texts();
            first = shown(w);
            storedBetween = count(db(), "SELECT COUNT(*) FROM BILLING..tbCashAssessment WHERE refnum = ?", {kNumber});
            answers.clear();
            QTest::mouseClick(button(&w, "cmdSave"), Qt::LeftButton);
            answers.answer(forms::Answer::Yes); // the closing question, should the save be refused
        });
        QCOMPARE(said.size(), 1);
        QVERIFY2(said[0].contains(total), qPrintable(said[0]));
        QCOMPARE(storedBetween, 0);
        QCOMPARE((QStringList{first.code, first.quantity, first.amount}), line);
        QCOMPARE(first.total, total);
        QCOMPARE(answers.texts(), QStringList{kSaved});
        expectStored({{line[0], line[1].isEmpty() ? QStringLiteral("NULL") : line[1],
                       QString::number(money::parse(line[2])), "N", kind == u"fee" ? "0" : "1450"}});
    }
    // The right taken away between the save and the print of its slip: the assessment stays saved (its
    // lines, audit and user-update rows), the slip is neither recorded nor shown, and the one message says
    // both, with the number, never that nothing was done.
    void printRefusedAfterTheSave() {
        // The slip's lines go to the print table after the save has committed: the right is taken away
        // there, in that step's transaction (another workstation's User Rights would wait for it).
        const chargingtest::ProcedureOverride takeAway(
            "CLINICAL_AREA..spPulmo_DumpChargeSlip", [](db::Connection& c, const QVariantList&) {
                c.execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoUserRights SET EmployeeRights = ? WHERE "
                                         "EmployeeID = '1001'"),
                          {testsupport::everyRightBut(1)});
                return db::Recordset();
            });
        forms::test::ScriptedResponder answers;
        bool closed = false;
        int viewers = -1;
        withAssessment([&](frmAssessment& w) {
            walkInWithDoctor(w, QStringLiteral("CORPUZ"), QStringLiteral("D101"));
            typeLine(QStringLiteral("PA"), QStringLiteral("PA001"), QStringLiteral("2"));
            answers.clear();
            forms::test::ModalSpy spy;
            QTest::mouseClick(button(&w, "cmdPrint"), Qt::LeftButton);
            viewers = spy.seen();
            closed = !w.isVisible();
            answers.answer(forms::Answer::Yes); // the closing question, should the window stay
        });
        QVERIFY(closed);
        QCOMPARE(viewers, 0);
        const QStringList said = answers.texts();
        QCOMPARE(said.size(), 2);
        QCOMPARE(said[0], kSaved);
        QCOMPARE(said[1], QStringLiteral("The assessment was saved under number PA3005, but its slip was not "
                                         "printed: right 1 (Assessment) is needed to print it, and user 1001 does not "
                                         "hold it now. Print it again from Assessment Status."));
        expectStored({{"PA001", "2", "3625", "N", "1450"}});
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks LIKE ?",
                       {QStringLiteral("Save/Print Assessment%")}),
                 0);
    }
};

QTEST_MAIN(TestAssessmentPricing)
#include "test_assessmentpricing.moc"
