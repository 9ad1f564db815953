// Every road to every guarded command, through the real main window on the demo data: the button bar,
// the menu bar and its report launchers, the hot keys, the discharge character and the nurse list's
// Choose. Each road is walked by a user who holds every right but the command's (refused, with the button
// bar's words, and nothing opens) and by one who holds that right alone (the command's window opens). The
// roads are one table; a road that goes wrong is named with what it showed and said.

#include "mainwindowrun.h"
#include "support/fixture.h"

#include "charging/frmrequest.h"
#include "charging/windows.h"
#include "common/commandrights.h"
#include "common/openers.h"
#include "common/sessionstate.h"
#include "outpatient/frmcommunication.h"
#include "outpatient/frmoutrequest.h"
#include "outpatient/windows.h"
#include "platform/agent/character.h"
#include "platform/forms/modaltest.h"
#include "startup/frmmainmenu.h"
#include "startup/reportlaunchersrules.h"
#include "suite/recordsetmodel.h"
#include "supplies/frmphentry.h"
#include "supplies/windows.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using commands::Command;
using forms::test::ScriptedResponder;

namespace {

// A road: how it is walked ("bar g i", "menu <item>", "key <sequence>", "character", "choose I|O"), the
// command it reaches and what opening it shows ("opened:<window>", "modal:" for a prompt or a viewer,
// "menu:<pop-up>").
struct Road {
    QString walk;
    Command command;
    QString opens;
};

QList<Road> roads() {
    auto bar = [](int group, int item, Command c, const char* opens) {
        return Road{QStringLiteral("bar %1 %2").arg(group).arg(item), c, QString::fromLatin1(opens)};
    };
    auto menu = [](const char* item, Command c, const char* opens) {
        return Road{QStringLiteral("menu ") + QString::fromLatin1(item), c, QString::fromLatin1(opens)};
    };
    auto key = [](const char* sequence, Command c, const char* opens) {
        return Road{QStringLiteral("key ") + QString::fromLatin1(sequence), c, QString::fromLatin1(opens)};
    };
    QList<Road> all = {
        bar(0, 0, Command::Assessment, "opened:assessment"),
        bar(0, 1, Command::ChargeEntry, "modal:"), // the out-patient pick list comes first
        bar(0, 2, Command::InPatientRequest, "opened:inPatientList"),
        bar(0, 3, Command::DischargeNotice, "opened:dischargeNotice"),
        bar(0, 4, Command::PharmacyRequest, "opened:pharmacyRequest"),
        bar(0, 5, Command::SupplyRequest, "opened:supplyRequest"),
        bar(1, 0, Command::ResultEntry, "opened:resultEntry"),
        bar(1, 1, Command::ResultInquiry, "opened:resultInquiry"),
        bar(2, 0, Command::RequestCancellation, "opened:resultEntry"),
        bar(2, 1, Command::RePrintChargeslip, "opened:rePrinting"),
        bar(2, 2, Command::PatientLedger, "opened:patientLedger"),
        bar(2, 3, Command::CensusByStation, "modal:Census by Station"),
        bar(2, 4, Command::AllPatientCensus, "modal:All Patients Census"),
        bar(2, 5, Command::ReceivableEntry, "opened:receivableSearch"),
        bar(3, 0, Command::AuditReport, "opened:dailyReport"),
        bar(3, 1, Command::StatisticalReport, "modal:"),
        bar(3, 2, Command::MonthlyReport, "menu:mnuReportMonthly"),
        bar(3, 3, Command::DailyIncomeReport, "menu:mnuReport"),
        bar(3, 4, Command::AssessmentStatus, "opened:assessmentList"),
        bar(3, 5, Command::PharmacyStatus, "opened:pharmacyStatus"),
        bar(3, 6, Command::SupplyStatus, "opened:supplyStatus"),
        menu("mnuInRequest", Command::InPatientRequest, "opened:inPatientList"),
        menu("mnuPharma", Command::PharmacyRequest, "opened:pharmacyRequest"),
        menu("mnuCSR", Command::SupplyRequest, "opened:supplyRequest"),
        menu("mnuCancellation", Command::RequestCancellation, "opened:resultEntry"),
        menu("mnuCancelResult", Command::ResultCancellation, "opened:resultCancellation"),
        menu("mnuLedger", Command::PatientLedger, "opened:patientLedger"),
        key("F3", Command::PharmacyRequest, "opened:pharmacyRequest"),
        key("F4", Command::SupplyRequest, "opened:supplyRequest"),
        key("F5", Command::RequestCancellation, "opened:resultEntry"),
        key("Ctrl+P", Command::PatientLedger, "opened:patientLedger"),
        Road{QStringLiteral("character"), Command::DischargeNotice, QStringLiteral("opened:dischargeNotice")},
        Road{QStringLiteral("choose I"), Command::InPatientRequest, QStringLiteral("opened:request")},
        Road{QStringLiteral("choose O"), Command::ChargeEntry, QStringLiteral("opened:outRequest")},
    };
    // Every report launcher of the menu bar and its pop-ups asks the right of the button-bar item that pops
    // its menu up, then shows its period prompt or its report.
    for (const QString& control : launchers::launcherControls()) {
        const auto launcher = launchers::launcherFor(control, QStringLiteral("DEMO"));
        all << menu(qPrintable(control), launcher->command, "modal:");
    }
    return all;
}

// The rights string holding every right but one, or that one alone.
QString rightsString(const QString& right, bool holds) {
    if (holds)
        return u'|' + right;
    QString out;
    for (int r = 1; r <= 20; ++r) {
        if (QString::number(r) != right)
            out += u'|' + QString::number(r);
    }
    return out;
}

} // namespace

class TestCommandRoads : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    QStringList m_seen;

    // The windows the commands open, each recorded by name instead of shown.
    void recordOpeners() {
        auto record = [this](const char* name) {
            return [this, name](openers::Showing) { m_seen << QStringLiteral("opened:") + QString::fromLatin1(name); };
        };
        openers::assessment().provide(record("assessment"));
        openers::inPatientList().provide(record("inPatientList"));
        openers::dischargeNotice().provide(record("dischargeNotice"));
        openers::pharmacyRequest().provide(record("pharmacyRequest"));
        openers::supplyRequest().provide(record("supplyRequest"));
        openers::resultEntry().provide(record("resultEntry"));
        openers::resultInquiry().provide(record("resultInquiry"));
        openers::resultCancellation().provide(record("resultCancellation"));
        openers::rePrinting().provide(record("rePrinting"));
        openers::patientLedger().provide(record("patientLedger"));
        openers::receivableSearch().provide(record("receivableSearch"));
        openers::dailyReport().provide(record("dailyReport"));
        openers::assessmentList().provide(record("assessmentList"));
        openers::pharmacyStatus().provide(record("pharmacyStatus"));
        openers::supplyStatus().provide(record("supplyStatus"));
        openers::request().provide(record("request"));
        openers::outRequest().provide(record("outRequest"));
        openers::chargeSlipSetting().provide(record("chargeSlipSetting"));
        openers::chargeSlipSearch().provide(record("chargeSlipSearch"));
    }

    // Walks the road on the main window; a prompt, a viewer or a pick list it opens is recorded and closed.
    void walk(frmMainMenu& w, const QString& road) {
        forms::test::whenModalShown([this](QWidget* modal) { m_seen << QStringLiteral("modal:") + modal->windowTitle(); });
        const QStringList part = road.split(u' ');
        if (part[0] == u"bar") {
            QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdMainMenu_%1").arg(part[1])), Qt::LeftButton);
            QTest::mouseClick(w.findChild<QToolButton*>(QStringLiteral("fltSubMenu_%1").arg(part[2])), Qt::LeftButton);
        } else if (part[0] == u"menu") {
            w.findChild<QAction*>(part[1])->trigger();
        } else if (part[0] == u"key") {
            // A menu's shortcut acts in the active window only.
            if (!activate(w))
                return;
            QTest::keySequence(&w, QKeySequence(part[1]));
        } else if (part[0] == u"character") {
            agent::Character& merlin = w.Merlin();
            QTest::mouseClick(&merlin, Qt::LeftButton, {}, merlin.hitArea().begin()->center());
        } else if (part[0] == u"choose") {
            chooseFromTheNurseList(w, part[1]);
        }
        // A pop-up menu is shown without waiting.
        for (const char* name : {"mnuReportMonthly", "mnuReport", "mnuStat", "mnuAuditReport"}) {
            if (auto* popUp = w.findChild<QMenu*>(QString::fromLatin1(name)); popUp && popUp->isVisible()) {
                m_seen << QStringLiteral("menu:") + QString::fromLatin1(name);
                popUp->close();
            }
        }
        QTest::qWait(20);
    }

    // The main window active again (a pop-up menu or a viewer shown before may still hold the activation).
    // The offscreen platform activates the main window's character when it shows, which on a busy machine
    // can come after the main window was activated: ask again, as a user clicks the window again.
    bool activate(frmMainMenu& w) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 20000) {
            w.activateWindow();
            if (QTest::qWaitFor([&w] { return QApplication::activeWindow() == &w; }, 500))
                return true;
        }
        const QWidget* active = QApplication::activeWindow();
        m_seen << QStringLiteral("the main window did not become active; %1 is")
                      .arg(active ? active->objectName() + QLatin1Char(' ') +
                                        QString::fromLatin1(active->metaObject()->className())
                                  : QStringLiteral("none"));
        return false;
    }

    // F2 opens the pending nurse requests; the first request of the patient type is chosen.
    void chooseFromTheNurseList(frmMainMenu& w, const QString& type) {
        QTest::keyClick(&w, Qt::Key_F2);
        frmCommunication& list = frmCommunication::instance();
        if (!list.isVisible()) {
            m_seen << QStringLiteral("the nurse list did not open");
            return;
        }
        int row = -1;
        for (int r = 0; r < list.model()->rowCount() && row < 0; ++r) {
            if (list.model()->text(r, 8).trimmed() == type && list.model()->text(r, 9).trimmed() != u"00")
                row = r;
        }
        if (row < 0) {
            m_seen << QStringLiteral("no pending request of type ") + type;
            return;
        }
        list.mfgrdPatient()->setCurrentIndex(list.model()->index(row, 0));
        QTest::mouseClick(list.findChild<QPushButton*>(QStringLiteral("cmdChoose")), Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase() { mainwindowrun::quicken(); }

    void init() {
        frmMainMenu::resetInstance();
        frmMainMenu::setDrugListFactory({});
        m_fx = std::make_unique<testsupport::Fixture>(testsupport::Fixture::Data::Demo);
        outpatient::provideWindows();
        recordOpeners();
        m_seen.clear();
    }

    void cleanup() {
        if (frmCommunication::instance().isVisible())
            frmCommunication::instance().reject();
        openers::communications().reset();
        openers::assessment().reset();
        openers::inPatientList().reset();
        openers::dischargeNotice().reset();
        openers::pharmacyRequest().reset();
        openers::supplyRequest().reset();
        openers::resultEntry().reset();
        openers::resultInquiry().reset();
        openers::resultCancellation().reset();
        openers::rePrinting().reset();
        openers::patientLedger().reset();
        openers::receivableSearch().reset();
        openers::dailyReport().reset();
        openers::assessmentList().reset();
        openers::pharmacyStatus().reset();
        openers::supplyStatus().reset();
        openers::request().reset();
        openers::outRequest().reset();
        openers::chargeSlipSetting().reset();
        openers::chargeSlipSearch().reset();
        mainwindowrun::endRun(m_fx);
    }

    // One run of the main window walks the whole table; the user's rights change between the walks, as
    // the access check reads them at each command.
    void everyRoadAsksTheCommandsRight() {
        // A request that can still be cancelled, so that Request Cancellation has a list to open.
        m_fx->db().execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoMaster (RequestNum, HospNum, IDNum, "
                                          "ItemID, RequestStatus, transdate) VALUES (99001, '100101', '250101', "
                                          "'PA001', 'X', '2026-03-16 08:00:00')"));
        ScriptedResponder r;
        frmMainMenu& w = mainwindowrun::open(*m_fx, QStringLiteral("1003"));
        QStringList wrong;
        int walked = 0;
        for (const Road& road : roads()) {
            const commands::CommandRight needed = commands::rightOf(road.command);
            const QString refusal = commands::refusalText(needed.refusal);
            for (const bool holds : {false, true}) {
                m_fx->db().execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoUserRights SET EmployeeRights = ? "
                                                  "WHERE EmployeeID = '1003'"),
                                   {rightsString(needed.right, holds)});
                r.clear();
                m_seen.clear();
                walk(w, road.walk);
                if (frmCommunication::instance().isVisible())
                    frmCommunication::instance().reject();
                ++walked;
                const QString what = road.walk + (holds ? QStringLiteral(", right ") : QStringLiteral(", all but ")) +
                                     needed.right + QStringLiteral(": saw ") + m_seen.join(u'|') +
                                     QStringLiteral(", said ") + r.texts().join(u'|');
                if (!holds) {
                    const forms::Icon icon = needed.refusal == commands::Refusal::Unauthorized ? forms::Icon::None
                                                                                                : forms::Icon::Critical;
                    if (r.texts() != QStringList{refusal} || r.last().icon != icon || !m_seen.isEmpty())
                        wrong << what;
                } else if (r.texts().contains(refusal) || m_seen.isEmpty() || !m_seen.first().startsWith(road.opens)) {
                    wrong << what;
                }
            }
        }
        QCOMPARE(walked, int(roads().size()) * 2);
        QVERIFY2(walked >= 130, "every road of the table is walked");
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }

    // A window that one user's right opened beside the main window is no road around the right for the
    // user who unlocks the computer after them: 1003 opens a nurse's out-patient request (Charge Entry), a
    // pharmacy or a supply request, locks, and 1002, who holds none of those rights, unlocks; the window
    // does not stay for 1002 to save through. A nurse's in-patient request, whose right 1002 holds, does not
    // stay either: its lines are 1003's. When 1003 unlocks again, the window stays as it was.
    void windowLeftOpenIsNoRoadForTheNextUser_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("unlocking");
        for (const char* window : {"outRequest", "request", "pharmacyRequest", "supplyRequest"}) {
            QTest::addRow("%s, another user", window) << QString::fromLatin1(window) << QStringLiteral("1002");
            QTest::addRow("%s, the same user", window) << QString::fromLatin1(window) << QStringLiteral("1003");
        }
    }
    void windowLeftOpenIsNoRoadForTheNextUser() {
        QFETCH(QString, window);
        QFETCH(QString, unlocking);
        m_fx->db().execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoUserRights SET EmployeeRights = ? "
                                          "WHERE EmployeeID = '1003'"),
                           {rightsString(QStringLiteral("0"), false)}); // every right
        ScriptedResponder r;
        frmMainMenu& w = mainwindowrun::open(*m_fx, QStringLiteral("1003"));
        outpatient::provideWindows();
        supplies::provideWindows();
        charging::provideWindows();
        QDialog* opened = nullptr;
        if (window == u"outRequest") {
            chooseFromTheNurseList(w, QStringLiteral("O"));
            opened = &frmOutRequest::instance();
        } else if (window == u"request") {
            chooseFromTheNurseList(w, QStringLiteral("I"));
            opened = &frmRequest::instance();
        } else if (window == u"pharmacyRequest") {
            w.mnuPharma_Click();
            opened = &frmPHEntry::instance();
        } else {
            w.mnuCSR_Click();
            opened = &frmCSEntry::instance();
        }
        QVERIFY2(opened->isVisible(), qPrintable(m_seen.join(u'|') + QStringLiteral(" said ") + r.texts().join(u'|')));
        const auto requestsOf1002 = [this] {
            return m_fx->db()
                .scalar(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE UserID = '1002'"))
                .toInt();
        };
        const int before = requestsOf1002();

        bool locked = false;
        forms::test::whenModalShown([&locked, unlocking](QWidget* lock) {
            forms::test::whenModalShown([unlocking](QWidget* login) {
                testsupport::typeInto(login, "txtUserID", unlocking);
                testsupport::typeInto(login, "txtPassword", "pulmo");
                QTest::mouseClick(login->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
            });
            QTest::mouseClick(lock->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
            locked = lock->isVisible();
        });
        w.mnuLock_Click();
        QVERIFY(!locked);
        QCOMPARE(session().CurrentUser->employeecode(), unlocking);

        const bool leftOpen = opened->isVisible();
        if (unlocking == u"1003") {
            if (leftOpen)
                opened->reject();
            QVERIFY2(leftOpen, "the window of the user who locked stays for them");
            return;
        }
        // What 1002 can do with the request window 1003 left: press Save.
        if (leftOpen && window == u"outRequest") {
            r.clear();
            QTest::mouseClick(opened->findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
            QTest::qWait(20);
        }
        const int after = requestsOf1002();
        if (opened->isVisible())
            opened->reject();
        QVERIFY2(!leftOpen && after == before,
                 qPrintable(QStringLiteral("left open for 1002: %1; requests entered by 1002 before %2, after %3; said: %4")
                                .arg(leftOpen ? QStringLiteral("yes") : QStringLiteral("no"))
                                .arg(before)
                                .arg(after)
                                .arg(r.texts().join(u'|'))));
    }

    // "Change Chargeslip Settings" and "Search ChargeSlip" ask no right and are hidden at every site: their
    // shortcuts must not open them from the main window either.
    void hiddenItemsOpenNothingByTheirKeys() {
        ScriptedResponder r;
        frmMainMenu& w = mainwindowrun::open(*m_fx, QStringLiteral("1003"));
        for (const char* sequence : {"Ctrl+C", "F6"}) {
            m_seen.clear();
            walk(w, QStringLiteral("key ") + QString::fromLatin1(sequence));
            QVERIFY2(m_seen.isEmpty(), qPrintable(QString::fromLatin1(sequence) + QStringLiteral(": ") + m_seen.join(u'|')));
        }
        // Triggered itself, the item does open its window, so the silence above is the keys'.
        w.findChild<QAction*>(QStringLiteral("mnuSearchCSlip"))->trigger();
        QCOMPARE(m_seen, QStringList{QStringLiteral("opened:chargeSlipSearch")});
    }
};

QTEST_MAIN(TestCommandRoads)
#include "test_commandroads.moc"
