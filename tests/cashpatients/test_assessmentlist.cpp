// The assessment list on the demo data with its real widgets: the search by name and day, the revocation
// of an open assessment (refused for a paid or revoked one, also when the cashier was paid after the list
// was shown), the double-click question, the reprint of a slip, and a closed connection during a search.

#include "cashpatients/frmlistassessment.h"
#include "cashsupport.h"
#include "common/holidaytoday.h"
#include "common/sessionstate.h"
#include "platform/forms/clock.h"
#include "suite/recordsetmodel.h"
#include "platform/forms/datebox.h"
#include "support/emptyreports.h"
#include "support/rights.h"

#include <QTableView>

using namespace cashtest;

namespace {

// Opens the list and runs `act` on it while it is shown.
void withList(const std::function<void(frmListAssessment&)>& act) {
    forms::test::whenModalShown([&](QWidget*) { act(frmListAssessment::instance()); });
    frmListAssessment::instance().open();
}

void search(frmListAssessment& w, const QString& text) {
    QLineEdit* box = child<QLineEdit>(&w, "txtAssesNo");
    box->clear();
    box->setFocus();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// The listed assessments: number and state.
QList<QStringList> listed(frmListAssessment& w) {
    QList<QStringList> out;
    for (int r = 0; r < w.model()->rowCount(); ++r)
        out << QStringList{w.model()->text(r, 3), w.model()->text(r, 5)};
    return out;
}

QString statusOf(db::Connection& c, const QString& number) {
    return c.scalar(QStringLiteral("SELECT MAX(COALESCE(Status, '')) FROM BILLING..tbCashAssessment WHERE refnum = ?"),
                    {number})
        .toString();
}

} // namespace

class TestAssessmentList : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;
    db::Connection& db() { return m_fixture->db(); }

private Q_SLOTS:
    void init() { m_fixture = chargingtest::demoSession(); }
    void cleanup() {
        reports::CurrentReport().reset();
        m_fixture.reset();
    }

    // The list opens on the server's day; a name typed in small letters searches in capitals; the state
    // column holds the receipt of a paid assessment.
    void searchByNameAndDay() {
        forms::test::ScriptedResponder answers;
        QDate start, end;
        QString typed;
        QList<QStringList> corpuz, all;
        withList([&](frmListAssessment& w) {
            start = child<forms::DateBox>(&w, "dtSDate")->date();
            end = child<forms::DateBox>(&w, "dtEDate")->date();
            search(w, QStringLiteral("corpuz"));
            typed = child<QLineEdit>(&w, "txtAssesNo")->text();
            corpuz = listed(w);
            search(w, QString());
            all = listed(w);
        });
        QCOMPARE(start, QDate(2026, 3, 16));
        QCOMPARE(end, QDate(2026, 3, 16));
        QCOMPARE(typed, QStringLiteral("CORPUZ"));
        QCOMPARE(corpuz, (QList<QStringList>{{"PA3003", "OR-778845"}}));
        QCOMPARE(all, (QList<QStringList>{{"PA3002", "OR-778830"}, {"PA3003", "OR-778845"}, {"PA3004", ""}}));
        QVERIFY(answers.prompts().isEmpty());
    }

    // An open assessment is revoked with its audit row and the list closes; a paid one, and one revoked
    // already, are refused with their message and nothing changes.
    void revocation() {
        forms::test::ScriptedResponder answers;
        bool closedAfterRevoke = false;
        withList([&](frmListAssessment& w) {
            search(w, QStringLiteral("CORPUZ"));
            QTest::mouseClick(button(&w, "cmdRevoke"), Qt::LeftButton);
            search(w, QStringLiteral("DELA CRUZ"));
            QTest::mouseClick(button(&w, "cmdRevoke"), Qt::LeftButton);
            closedAfterRevoke = !w.isVisible();
        });
        QVERIFY(closedAfterRevoke);
        QCOMPARE(answers.texts(), (QStringList{"Entry is already Paid.", "Data is Successfully Revoked."}));
        QCOMPARE(answers.last().title, QStringLiteral("Message"));
        QCOMPARE(statusOf(db(), QStringLiteral("PA3003")), QString());
        QCOMPARE(statusOf(db(), QStringLiteral("PA3004")), QStringLiteral("R"));
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks = ? AND EmployeeID = ?",
                       {"Cancel Assessment : PA3004;", "1001"}),
                 1);

        answers.clear();
        QList<QStringList> after;
        withList([&](frmListAssessment& w) {
            search(w, QStringLiteral("DELA CRUZ"));
            after = listed(w);
            QTest::mouseClick(button(&w, "cmdRevoke"), Qt::LeftButton);
        });
        QCOMPARE(after, (QList<QStringList>{{"PA3004", "REVOKED"}}));
        QCOMPARE(answers.texts(), QStringList{"Entry is already Revoked."});
    }

    // The list may be old: an assessment paid at the cashier after the list was shown is not revoked, and the
    // window says it is paid. Another cashier's system stores its receipt in lower case with trailing blanks:
    // that assessment is paid as well, whether the list shows the receipt already or not yet.
    void paidSinceTheListWasShown_data() {
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<bool>("paidBeforeShown");
        QTest::newRow("paid since") << QStringLiteral("OR-779001") << false;
        QTest::newRow("lower case, paid since") << QStringLiteral("or-778850 ") << false;
        QTest::newRow("lower case, shown paid") << QStringLiteral("or-778850 ") << true;
    }

    void paidSinceTheListWasShown() {
        QFETCH(QString, receipt);
        QFETCH(bool, paidBeforeShown);
        auto cashier = m_fixture->openAnother();
        const auto pay = [&] {
            cashier->execute(
                QStringLiteral("UPDATE BILLING..tbCashAssessment SET Ornumber = ? WHERE refnum = 'PA3004'"), {receipt});
        };
        forms::test::ScriptedResponder answers;
        bool open = false;
        withList([&](frmListAssessment& w) {
            if (paidBeforeShown)
                pay();
            search(w, QStringLiteral("DELA CRUZ"));
            if (!paidBeforeShown)
                pay();
            QTest::mouseClick(button(&w, "cmdRevoke"), Qt::LeftButton);
            open = w.isVisible();
        });
        QVERIFY(open);
        QCOMPARE(answers.texts(), QStringList{"Entry is already Paid."});
        QCOMPARE(statusOf(db(), QStringLiteral("PA3004")), QString());
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks LIKE 'Cancel %'"), 0);
    }

    // Another cashier's system keeps "no receipt" as blanks in its fixed-width receipt column: an assessment
    // so stored is open, whether the blanks were there when the list was shown or written after. Revoke
    // revokes it, with its audit row, and the list closes.
    void unpaidWithABlankReceiptRevoked_data() {
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<bool>("beforeShown");
        QTest::newRow("blanks, shown so") << QStringLiteral("          ") << true;
        QTest::newRow("a blank, written after the list was shown") << QStringLiteral(" ") << false;
    }
    void unpaidWithABlankReceiptRevoked() {
        QFETCH(QString, receipt);
        QFETCH(bool, beforeShown);
        auto cashier = m_fixture->openAnother();
        const auto store = [&] {
            cashier->execute(
                QStringLiteral("UPDATE BILLING..tbCashAssessment SET Ornumber = ? WHERE refnum = 'PA3004'"), {receipt});
        };
        forms::test::ScriptedResponder answers;
        bool closed = false;
        withList([&](frmListAssessment& w) {
            if (beforeShown)
                store();
            search(w, QStringLiteral("DELA CRUZ"));
            if (!beforeShown)
                store();
            QTest::mouseClick(button(&w, "cmdRevoke"), Qt::LeftButton);
            closed = !w.isVisible();
        });
        QCOMPARE(answers.texts(), QStringList{"Data is Successfully Revoked."});
        QVERIFY(closed);
        QCOMPARE(statusOf(db(), QStringLiteral("PA3004")), QStringLiteral("R"));
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks = ? AND EmployeeID = ?",
                       {"Cancel Assessment : PA3004;", "1001"}),
                 1);
    }

    // A double-click asks first, No being the default: Yes revokes, No closes the list.
    void doubleClickAsks_data() {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("status");
        QTest::newRow("Yes revokes") << true << "R";
        QTest::newRow("No closes the list") << false << "";
    }
    void doubleClickAsks() {
        QFETCH(bool, yes);
        QFETCH(QString, status);
        forms::test::ScriptedResponder answers;
        answers.answer(yes ? forms::Answer::Yes : forms::Answer::No);
        bool closed = false;
        withList([&](frmListAssessment& w) {
            search(w, QStringLiteral("DELA CRUZ"));
            QTableView* list = child<QTableView>(&w, "mfgrdPatient");
            const QRect cell = list->visualRect(w.model()->index(0, 0));
            // As the mouse makes one: the press comes first.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
            closed = !w.isVisible();
        });
        QVERIFY(closed);
        QCOMPARE(answers.prompts().value(0).text, QStringLiteral("Are you sure to cancel the selected request?"));
        QCOMPARE(answers.prompts().value(0).defaultAnswer, std::optional<forms::Answer>(forms::Answer::No));
        QCOMPARE(statusOf(db(), QStringLiteral("PA3004")), status);
    }

    // Right 18 taken away at another workstation while the list is open (for the double-click, while its
    // question is open): Revoke, the double-click's Yes and Print Assessment each refuse, naming the right;
    // nothing is revoked, printed or recorded, and the list stays.
    void rightTakenAwayWhileOpen_data() {
        QTest::addColumn<QString>("press");
        QTest::newRow("Revoke Assessment") << "cmdRevoke";
        QTest::newRow("double-click, then Yes") << "double-click";
        QTest::newRow("Print Assessment") << "cmdPrint";
    }
    void rightTakenAwayWhileOpen() {
        QFETCH(QString, press);
        const auto takeAway = [this] {
            testsupport::setRightsElsewhere(*m_fixture, QStringLiteral("1001"), testsupport::everyRightBut(18));
        };
        const int audits = count(db(), "SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs");
        const int updates = count(db(), "SELECT COUNT(*) FROM BUILD_FILE..tbLogUserUpdate");
        forms::test::ScriptedResponder answers;
        bool open = false;
        int viewers = -1;
        withList([&](frmListAssessment& w) {
            search(w, QStringLiteral("DELA CRUZ"));
            const forms::test::ModalSpy spy;
            if (press == u"double-click") {
                answers.whileAsked(QStringLiteral("Are you sure to cancel"), takeAway);
                QTableView* list = child<QTableView>(&w, "mfgrdPatient");
                const QRect cell = list->visualRect(w.model()->index(0, 0));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
            } else {
                takeAway();
                QTest::mouseClick(button(&w, qPrintable(press)), Qt::LeftButton);
            }
            viewers = spy.seen();
            open = w.isVisible();
        });
        QVERIFY(open);
        QCOMPARE(viewers, 0);
        const QString refusal = answers.last().text;
        QVERIFY2(testsupport::refusesNaming(refusal, 18), qPrintable(refusal));
        QCOMPARE(statusOf(db(), QStringLiteral("PA3004")), QString());
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs"), audits);
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM BUILD_FILE..tbLogUserUpdate"), updates);
    }

    // A search that finds nothing empties the list and says so.
    void nothingFound() {
        forms::test::ScriptedResponder answers;
        int rowsAfter = -1;
        withList([&](frmListAssessment& w) {
            search(w, QString());
            search(w, QStringLiteral("NOBODY"));
            rowsAfter = w.model()->rowCount();
        });
        QCOMPARE(rowsAfter, 0);
        QCOMPARE(answers.texts(), QStringList{"No Patient/s Found!"});
    }

    // The reprint shows the assessment as it was saved, marked "REPRINT COPY", under a print job of its own,
    // with its user-update and audit rows.
    void reprint() {
        forms::test::ScriptedResponder answers;
        QString caption;
        QList<QVariantList> slipRows;
        QStringList parameters;
        bool open = false;
        withList([&](frmListAssessment& w) {
            search(w, QStringLiteral("CORPUZ"));
            forms::test::whenModalShown([&](QWidget* viewer) {
                caption = viewer->windowTitle();
                slipRows = reports::CurrentReport()->rows().rows();
                for (int i = 0; i < 8; ++i)
                    parameters << reports::CurrentReport()->parameterText(i);
            });
            QTest::mouseClick(button(&w, "cmdPrint"), Qt::LeftButton);
            open = w.isVisible();
        });
        QVERIFY(open);
        QCOMPARE(caption, QStringLiteral("Assessment Slip"));
        QCOMPARE(slipRows.size(), 2);
        QCOMPARE(slipRows[0].value(0).toString(), QStringLiteral("PAPA005"));
        QCOMPARE(slipRows[0].value(1).toString(), QStringLiteral("NEBULIZATION (PER SESSION)"));
        QCOMPARE(slipRows[0].value(4).toDouble(), 280.0);
        QCOMPARE(slipRows[1].value(0).toString(), QStringLiteral("PH10001"));
        QCOMPARE(slipRows[1].value(1).toString(), QStringLiteral("VENTOLIN NEBULES 2.5MG/2.5ML"));
        QCOMPARE(parameters.mid(2, 5), (QStringList{"1001", "PA3003", "CASH", "PA", "REPRINT COPY"}));
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM BUILD_FILE..tbLogUserUpdate WHERE Action = ?",
                       {"REPRINT ASSESSMENT PA3003"}),
                 1);
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks = ?",
                       {"Re-Print Assessment Slip : PA3003"}),
                 1);
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoChargeSlip"), 0);
    }

    // A reprint that cannot be made (the slip's report file is missing) says so and keeps the list; no
    // user-update or audit row speaks of a reprint, and the print's lines are gone.
    void unmadeReprintRecordsNothing() {
        const testsupport::EmptyReportsFolder empty;
        QVERIFY(empty.isValid());
        forms::test::ScriptedResponder answers;
        bool open = false;
        withList([&](frmListAssessment& w) {
            search(w, QStringLiteral("CORPUZ"));
            answers.clear();
            QTest::mouseClick(button(&w, "cmdPrint"), Qt::LeftButton);
            open = w.isVisible();
        });
        QVERIFY(open);
        QCOMPARE(answers.prompts().size(), 1);
        QVERIFY2((answers.last().text + answers.last().details).contains(QStringLiteral("ChargeSlipNew.rpt")),
                 qPrintable(answers.last().text + u'|' + answers.last().details));
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM BUILD_FILE..tbLogUserUpdate WHERE Action LIKE 'REPRINT%'"), 0);
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks LIKE 'Re-Print%'"), 0);
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoChargeSlip"), 0);
    }

    // A reprinted slip shows each line at the price the first print showed (the line's routine price), also
    // for a line whose amount a surcharge raised, an exam priced at the holiday rate and a doctor's fee.
    void reprintShowsTheFirstPrintsPrice_data() {
        QTest::addColumn<bool>("holiday");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<bool>("stat");
        QTest::addColumn<double>("price");
        QTest::newRow("STAT line") << false << QStringList{"PA", "PA001", "", "2"} << true << 1450.0;
        QTest::newRow("holiday rate") << true << QStringList{"PA", "PA001", "", "1"} << false << 1450.0;
        QTest::newRow("doctor's fee") << false << QStringList{"MD", "D102", "500"} << false << 0.0;
    }
    void reprintShowsTheFirstPrintsPrice() {
        QFETCH(bool, holiday);
        QFETCH(QStringList, typed);
        QFETCH(bool, stat);
        QFETCH(double, price);
        session().IsHolidayToday = holiday;
        // The day's holiday state, as the main window read it for today.
        modMain::HolidayStateDay() = Clock::today();
        session().HolidayGreeting = QStringLiteral("Happy Holidays!");
        forms::test::ScriptedResponder answers;
        QList<QVariantList> first, again;
        withAssessment([&](frmAssessment& w) {
            walkInWithDoctor(w, QStringLiteral("CORPUZ"), QStringLiteral("D101"));
            for (const QString& text : typed) {
                if (text.isEmpty())
                    enter();
                else
                    typeEnter(text);
            }
            if (stat) {
                QTest::mouseClick(child<QCheckBox>(&w, "chkStat"), Qt::LeftButton);
                QVERIFY(surchargeTimerTicked(w));
            }
            forms::test::whenModalShown([&](QWidget*) { first = reports::CurrentReport()->rows().rows(); });
            QTest::mouseClick(button(&w, "cmdPrint"), Qt::LeftButton);
        });
        withList([&](frmListAssessment& w) {
            search(w, QStringLiteral("PA3005"));
            forms::test::whenModalShown([&](QWidget*) { again = reports::CurrentReport()->rows().rows(); });
            QTest::mouseClick(button(&w, "cmdPrint"), Qt::LeftButton);
        });
        QCOMPARE(first.size(), 1);
        QCOMPARE(again.size(), 1);
        QCOMPARE(first[0].value(4).toDouble(), price);
        QCOMPARE(again[0].value(4).toDouble(), price);
        QCOMPARE(again[0].value(3).toDouble(), first[0].value(3).toDouble());
        QCOMPARE(again[0].value(2).toDouble(), first[0].value(2).toDouble());
    }

    // The database gone during a search: one message, the list open with what was typed.
    void closedConnectionDuringSearch() {
        forms::test::ScriptedResponder answers;
        bool open = false;
        QString typed;
        withList([&](frmListAssessment& w) {
            QTest::keyClicks(child<QLineEdit>(&w, "txtAssesNo"), QStringLiteral("CORPUZ"));
            session().SharedConnection->close();
            QTest::keyClick(child<QLineEdit>(&w, "txtAssesNo"), Qt::Key_Return);
            open = w.isVisible();
            typed = child<QLineEdit>(&w, "txtAssesNo")->text();
        });
        QVERIFY(open);
        QCOMPARE(typed, QStringLiteral("CORPUZ"));
        QCOMPARE(answers.prompts().size(), 1);
        QVERIFY(!answers.prompts()[0].details.isEmpty());
    }
};

QTEST_MAIN(TestAssessmentList)
#include "test_assessmentlist.moc"
