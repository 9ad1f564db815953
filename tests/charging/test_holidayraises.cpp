// The three request windows price a line as they show it: on the hospital's holiday (12/25/2026, 25 %)
// ARTERIAL BLOOD GAS (1,450.00, 1,812.50 on the holiday) is typed for 2, then the markup list, the surcharge
// boxes, the exam's code typed again (or ABG WITH ELECTROLYTES, 1,950.00 and 2,437.50 on the holiday) and its
// quantity are set in every order. The line shows its quantity times its holiday price, raised by the boxes
// (30 percent for one, 50 for both) and by the markup (10 percent) on top, and the save stores what it shows,
// in the in-patient, the out-patient and the late-charge window alike.

#include "charging/requestwindow.h"
#include "charging/surcharges.h"
#include "chargingsupport.h"
#include "common/modmain.h"
#include "common/sessionstate.h"
#include "outpatient/outpatientsupport.h"
#include "platform/compat/money.h"
#include "platform/forms/clock.h"
#include "receivables/frmreceivablerequest.h"
#include "receivables/windows.h"
#include "requestsupport.h"

namespace {

QDateTime christmas() {
    return QDateTime(QDate(2026, 12, 25), QTime(10, 0, 0));
}

// The orders, as the rows of a test's table: the steps after the line is typed, and the amount it then
// shows. A code committed again is charged for 1, as any code looked up is.
void orders_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("amount");
    QTest::newRow("nothing more") << QStringList{} << "3625.00";
    QTest::newRow("markup, the code again") << QStringList{"markup", "code PA001"} << "1993.75";
    QTest::newRow("markup, another code") << QStringList{"markup", "code PA002"} << "2681.25";
    QTest::newRow("the code again, markup") << QStringList{"code PA001", "markup"} << "1993.75";
    QTest::newRow("markup, quantity") << QStringList{"markup", "quantity 3"} << "5981.25";
    QTest::newRow("STAT, the code again") << QStringList{"chkStat", "code PA001"} << "2356.25";
    QTest::newRow("markup, STAT, the code again, quantity")
        << QStringList{"markup", "chkStat", "code PA001", "quantity 2"} << "5183.75";
    QTest::newRow("holiday box, the code again, markup, quantity")
        << QStringList{"chkHoliday", "code PA001", "markup", "quantity 2"} << "5183.75";
    QTest::newRow("both boxes, markup, another code, quantity")
        << QStringList{"chkStat", "chkHoliday", "markup", "code PA002", "quantity 4"} << "16087.50";
    QTest::newRow("markup, the code again, markup taken off") << QStringList{"markup", "code PA001", "unmark"}
                                                             << "1812.50";
}

// One step on the window's first line: "markup" picks the list's first row (10 percent), "unmark" unticks
// the box, "chkStat" and "chkHoliday" click a box, "code X" and "quantity N" type over the cell with Enter;
// "line X" types a second line of exam X, "tick" is a second of the boxes' timer.
void act(charging::RequestWindow& w, const QString& step) {
    using namespace requesttest;
    const QStringList words = step.split(u' ');
    Tessellon::ctlGrid* g = grid(&w);
    if (words[0] == u"line") {
        g->setRow(2);
        g->setCol(charging::Dept);
        typeLine(g, QStringLiteral("PA"), words[1]);
    } else if (step == u"tick") {
        w.surcharges()->Timer1_Timer();
    } else if (step == u"markup") {
        raiseLines(w, {QStringLiteral("markup")});
    } else if (step == u"unmark") {
        child<QCheckBox>(&w, "chkStatFee")->click();
    } else if (words[0] == u"code" || words[0] == u"quantity") {
        g->setRow(1);
        g->setCol(words[0] == u"code" ? charging::Code : charging::Quantity);
        QTest::keyClick(g, Qt::Key_Backspace);
        typeCell(g, words[1]);
    } else {
        child<QCheckBox>(&w, qPrintable(step))->click();
    }
}

// What the window shows of its first line, and its total.
struct Shown {
    charging::ChargeLine line;
    QString total;
};

// Types the exam for 2, runs the steps and a second of the boxes' timer, and answers what the window shows
// before Save.
Shown priceInOrder(charging::RequestWindow& w, const QStringList& steps) {
    requesttest::typeLine(requesttest::grid(&w), QStringLiteral("PA"), QStringLiteral("PA001"), QStringLiteral("2"));
    for (const QString& step : steps)
        act(w, step);
    w.surcharges()->Timer1_Timer();
    return {requesttest::lineAt(&w, 1), requesttest::text(&w, "txtGross")};
}

// The shown line against the table's amount, and against every row the save stored of it under the slip:
// the request row (quantity, amount, STAT flag), the section's and the nurse's log-book lines, the bill line
// and the line's audit row.
void expectShownAndStored(db::Connection& c, const QString& slip, const Shown& shown, const QString& amount) {
    using chargingtest::rowsOf;
    QCOMPARE(shown.line.Amount, amount);
    // The boxes write the total in plain figures, the grid with digit grouping: the same sum either way.
    QCOMPARE(money::parse(shown.total), money::parse(amount));
    const QString stored = QString::number(money::parse(amount));
    const QString quantity = QString::number(qint64(money::parse(shown.line.Quantity)));
    const QString stat = shown.line.Type == u"STAT" ? QStringLiteral("Y") : QStringLiteral("N");
    QCOMPARE(rowsOf(c, "SELECT ItemID, Quantity, Amount, Stat FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ?",
                    {slip}),
             (QList<QStringList>{{shown.line.Code, quantity, stored, stat}}));
    QCOMPARE(rowsOf(c, "SELECT ItemID FROM CLINICAL_AREA..tbPulmoLogBook WHERE RefNum = ?", {slip}),
             (QList<QStringList>{{shown.line.Code}}));
    QCOMPARE(rowsOf(c, "SELECT ItemID, Quantity, Amount FROM STATION..tbNurseLogBook WHERE referencenum = ?", {slip}),
             (QList<QStringList>{{shown.line.Code, quantity, stored}}));
    QCOMPARE(rowsOf(c, "SELECT ItemID, Quantity, Amount FROM BILLING..tbBillTransaction WHERE RefNum = ?", {slip}),
             (QList<QStringList>{{shown.line.Code, quantity, stored}}));
    QCOMPARE(rowsOf(c, "SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks LIKE ?",
                    {QStringLiteral("%") + slip + QStringLiteral(" - ") + shown.line.Code + u'%'}),
             (QList<QStringList>{{"1"}}));
}

// The three windows, each opened as its opener opens it, with `act` run on it while it is shown.
using Acting = std::function<void(charging::RequestWindow&)>;
void inPatientWindow(const Acting& act) {
    requesttest::withRequest(requesttest::ordinary(QStringLiteral("250101")), [&](frmRequest& w) { act(w); });
}
void outPatientWindow(const Acting& act) {
    outpatienttest::withOutRequest(outpatienttest::visit(QStringLiteral("310201B")), [&](frmOutRequest& w) { act(w); });
}
void lateChargeWindow(const Acting& act) {
    forms::test::whenModalShown([&](QWidget*) { act(frmReceivableRequest::instance()); });
    openers::receivableRequest().open({QStringLiteral("250101"), QStringLiteral("I")});
}

// The orders of the boxes, the holiday rate, a code typed again, a line typed after and the timer, as the
// rows of a test's table: ARTERIAL BLOOD GAS typed for 2 (1,812.50 on the holiday), then the steps; ABG
// WITH ELECTROLYTES typed after is charged for 1 (2,437.50). Each line as the save stores it: its code,
// quantity, amount and STAT flag, which is "Y" exactly for a line the STAT box raises.
void types_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<QStringList>>("stored");
    QTest::newRow("STAT, another line") << QStringList{"chkStat", "line PA002"}
                                        << QList<QStringList>{{"PA001", "2", "4712.5", "Y"},
                                                              {"PA002", "1", "3168.75", "Y"}};
    QTest::newRow("STAT, another line, the code again, a tick")
        << QStringList{"chkStat", "line PA002", "code PA001", "tick"}
        << QList<QStringList>{{"PA001", "1", "2356.25", "Y"}, {"PA002", "1", "3168.75", "Y"}};
    QTest::newRow("both boxes, another line, a tick")
        << QStringList{"chkStat", "chkHoliday", "line PA002", "tick"}
        << QList<QStringList>{{"PA001", "2", "5437.5", "Y"}, {"PA002", "1", "3656.25", "Y"}};
    QTest::newRow("holiday box, another line")
        << QStringList{"chkHoliday", "line PA002"}
        << QList<QStringList>{{"PA001", "2", "4712.5", "N"}, {"PA002", "1", "3168.75", "N"}};
    QTest::newRow("STAT ticked and unticked, another line")
        << QStringList{"chkStat", "chkStat", "line PA002"}
        << QList<QStringList>{{"PA001", "2", "3625", "N"}, {"PA002", "1", "2437.5", "N"}};
}

// A step of the day's clock with a window open: "type" types ARTERIAL BLOOD GAS for 2 on the first line,
// "line" ABG WITH ELECTROLYTES on the second, "midnight" moves the clock past midnight into the next day,
// "wait" lets a second of the window's own time pass while it stands open, "save" presses Save.
// What a save pressed after midnight says of lines priced before it.
const QString kDayChanged = QStringLiteral(
    "The day has changed since these lines were priced, and with it the holiday rate: the section's lines are "
    "now priced for today. Please check them and save again.");

void stepOfTheDay(charging::RequestWindow& w, const QString& step, const QDate& day) {
    using namespace requesttest;
    Tessellon::ctlGrid* g = grid(&w);
    if (step == u"type") {
        typeLine(g, QStringLiteral("PA"), QStringLiteral("PA001"), QStringLiteral("2"));
    } else if (step == u"line") {
        g->setRow(2);
        g->setCol(charging::Dept);
        typeLine(g, QStringLiteral("PA"), QStringLiteral("PA002"));
    } else if (step == u"midnight") {
        Clock::pin(QDateTime(day.addDays(1), QTime(0, 0, 30)));
    } else if (step == u"wait") {
        // The first line follows the new day's rate on its own (the holiday's 1,812.50 or the 1,450.00 of
        // another day) once the window has had its time.
        const QString before = lineAt(&w, 1).Price;
        QTRY_VERIFY_WITH_TIMEOUT(lineAt(&w, 1).Price != before, 5000);
    } else {
        QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
    }
}

} // namespace

class TestHolidayRaises : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;
    db::Connection& db() { return m_fixture->db(); }

    // Prices in the window `open` shows, saves, and compares the screen with the stored rows.
    void check(const std::function<void(const Acting&)>& open) {
        QFETCH(QStringList, steps);
        QFETCH(QString, amount);
        const int updates = chargingtest::countOf(db(), QStringLiteral("BUILD_FILE..tbLogUserUpdate"));
        forms::test::ScriptedResponder answers;
        Shown shown;
        QString slip;
        bool closed = false;
        open([&](charging::RequestWindow& w) {
            shown = priceInOrder(w, steps);
            answers.clear();
            QTest::mouseClick(requesttest::child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
            closed = !w.isVisible();
            slip = w.ChargeSlipNumber();
        });
        QVERIFY(closed);
        QCOMPARE(answers.texts().size(), 1);
        QVERIFY2(answers.texts()[0].endsWith(slip), qPrintable(answers.texts()[0]));
        expectShownAndStored(db(), slip, shown, amount);
        // The save's one user-update row.
        QCOMPARE(chargingtest::countOf(db(), QStringLiteral("BUILD_FILE..tbLogUserUpdate")), updates + 1);
    }

    // Types the lines in the window `open` shows, saves, and compares every line the window showed (its STAT
    // flag read from its type) with the rows the save stored of it: the request row, the bill line and the
    // line's audit row, and the save's one user-update row.
    void checkTypes(const std::function<void(const Acting&)>& open) {
        QFETCH(QStringList, steps);
        QFETCH(QList<QStringList>, stored);
        const int updates = chargingtest::countOf(db(), QStringLiteral("BUILD_FILE..tbLogUserUpdate"));
        forms::test::ScriptedResponder answers;
        QList<QStringList> shown;
        QString slip;
        open([&](charging::RequestWindow& w) {
            requesttest::typeLine(requesttest::grid(&w), QStringLiteral("PA"), QStringLiteral("PA001"),
                                  QStringLiteral("2"));
            for (const QString& step : steps)
                act(w, step);
            for (const charging::ChargeLine& l : w.grid()->lines()) {
                if (!l.Code.isEmpty())
                    shown << QStringList{l.Code, QString::number(qint64(money::parse(l.Quantity))),
                                         QString::number(money::parse(l.Amount)),
                                         l.Type == u"STAT" ? QStringLiteral("Y") : QStringLiteral("N")};
            }
            answers.clear();
            QTest::mouseClick(requesttest::child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
            slip = w.ChargeSlipNumber();
        });
        QCOMPARE(shown, stored);
        QCOMPARE(answers.texts().size(), 1);
        QVERIFY2(answers.texts()[0].endsWith(slip), qPrintable(answers.texts()[0]));
        using chargingtest::rowsOf;
        QCOMPARE(rowsOf(db(),
                        "SELECT ItemID, Quantity, Amount, Stat FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ? "
                        "ORDER BY RequestNum",
                        {slip}),
                 stored);
        QList<QStringList> bills;
        for (const QStringList& l : stored)
            bills << l.mid(0, 3);
        QCOMPARE(rowsOf(db(),
                        "SELECT ItemID, Quantity, Amount FROM BILLING..tbBillTransaction WHERE RefNum = ? ORDER BY "
                        "ItemID",
                        {slip}),
                 bills);
        QCOMPARE(rowsOf(db(), "SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks LIKE ?",
                        {QStringLiteral("Save Charges%") + slip + u'%'}),
                 (QList<QStringList>{{QString::number(stored.size())}}));
        QCOMPARE(chargingtest::countOf(db(), QStringLiteral("BUILD_FILE..tbLogUserUpdate")), updates + 1);
    }

private Q_SLOTS:
    void init() {
        m_fixture = outpatienttest::outPatientSession(christmas());
        receivables::provideWindows();
        modMain::CheckHolidayToday();
        QVERIFY(session().IsHolidayToday);
        QCOMPARE(settings().HolidayRate, 25.0);
    }
    void cleanup() {
        reports::CurrentReport().reset();
        m_fixture.reset();
    }

    // The holiday rate follows the day a line is charged, not the day the session began: a session begun on
    // the holiday (12/25) charges ARTERIAL BLOOD GAS at 1,450.00 after midnight, one begun on the day before
    // charges the holiday's 1,812.50 once midnight has passed, in each request window left open across
    // midnight. A line priced before midnight is priced again for the new day, by the window on its own or at
    // the latest when Save is pressed, which then saves nothing and says why, so that what is stored is what
    // the window showed, under the day it is stored on.
    void holidayFollowsTheDay_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QDateTime>("begun");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<QStringList>>("stored");
        QTest::addColumn<int>("refusals");
        const QDateTime christmasEve(QDate(2026, 12, 24), QTime(23, 50, 0));
        const QDateTime christmasNight(QDate(2026, 12, 25), QTime(23, 50, 0));
        for (const char* window : {"in-patient", "out-patient", "late charge"}) {
            const QString w = QString::fromLatin1(window);
            QTest::addRow("%s: begun on the holiday, typed after midnight", window)
                << w << christmasNight << QStringList{"midnight", "type", "save"}
                << QList<QStringList>{{"PA001", "2", "2900"}} << 0;
            QTest::addRow("%s: begun the day before, typed after midnight", window)
                << w << christmasEve << QStringList{"midnight", "type", "save"}
                << QList<QStringList>{{"PA001", "2", "3625"}} << 0;
            QTest::addRow("%s: typed on the holiday, saved after midnight", window)
                << w << christmasNight << QStringList{"type", "midnight", "save", "save"}
                << QList<QStringList>{{"PA001", "2", "2900"}} << 1;
            QTest::addRow("%s: typed the day before, saved on the holiday", window)
                << w << christmasEve << QStringList{"type", "midnight", "save", "save"}
                << QList<QStringList>{{"PA001", "2", "3625"}} << 1;
            QTest::addRow("%s: typed on the holiday, left open past midnight, another line", window)
                << w << christmasNight << QStringList{"type", "midnight", "wait", "line", "save"}
                << QList<QStringList>{{"PA001", "2", "2900"}, {"PA002", "1", "1950"}} << 0;
            QTest::addRow("%s: typed the day before, left open past midnight, another line", window)
                << w << christmasEve << QStringList{"type", "midnight", "wait", "line", "save"}
                << QList<QStringList>{{"PA001", "2", "3625"}, {"PA002", "1", "2437.5"}} << 0;
        }
    }
    void holidayFollowsTheDay() {
        QFETCH(QString, window);
        QFETCH(QDateTime, begun);
        QFETCH(QStringList, steps);
        QFETCH(QList<QStringList>, stored);
        QFETCH(int, refusals);
        // The session begins as the program begins: the main window reads the day's holiday.
        m_fixture.reset();
        m_fixture = outpatienttest::outPatientSession(begun);
        receivables::provideWindows();
        QCOMPARE(modMain::CheckHolidayToday(), begun.date() == QDate(2026, 12, 25));
        const std::function<void(const Acting&)> open = window == u"in-patient"    ? inPatientWindow
                                                        : window == u"out-patient" ? outPatientWindow
                                                                                   : lateChargeWindow;
        forms::test::ScriptedResponder answers;
        QString slip;
        bool closed = false;
        open([&](charging::RequestWindow& w) {
            for (const QString& step : steps)
                stepOfTheDay(w, step, begun.date());
            closed = !w.isVisible();
            slip = w.ChargeSlipNumber();
        });
        QVERIFY(closed);
        QCOMPARE(answers.texts().size(), refusals + 1);
        for (int i = 0; i < refusals; ++i)
            QCOMPARE(answers.texts()[i], kDayChanged);
        QVERIFY2(answers.texts().last().endsWith(slip), qPrintable(answers.texts().last()));
        using chargingtest::rowsOf;
        QCOMPARE(rowsOf(db(),
                        "SELECT ItemID, Quantity, Amount FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ? "
                        "ORDER BY RequestNum",
                        {slip}),
                 stored);
        QCOMPARE(rowsOf(db(),
                        "SELECT ItemID, Quantity, Amount FROM BILLING..tbBillTransaction WHERE RefNum = ? ORDER BY "
                        "ItemID",
                        {slip}),
                 stored);
        // Every row of the save stands on the new day.
        QCOMPARE(rowsOf(db(), "SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ? AND TransDate >= ?",
                        {slip, begun.date().addDays(1)}),
                 (QList<QStringList>{{QString::number(stored.size())}}));
    }

    void inPatient_data() { orders_data(); }
    void inPatient() { check(inPatientWindow); }

    void outPatient_data() { orders_data(); }
    void outPatient() { check(outPatientWindow); }

    void lateCharge_data() { orders_data(); }
    void lateCharge() { check(lateChargeWindow); }

    void inPatientTypes_data() { types_data(); }
    void inPatientTypes() { checkTypes(inPatientWindow); }

    void outPatientTypes_data() { types_data(); }
    void outPatientTypes() { checkTypes(outPatientWindow); }

    void lateChargeTypes_data() { types_data(); }
    void lateChargeTypes() { checkTypes(lateChargeWindow); }
};

QTEST_MAIN(TestHolidayRaises)
#include "test_holidayraises.moc"
