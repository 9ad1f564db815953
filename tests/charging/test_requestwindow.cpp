// The in-patient request window on the demo data, with its real widgets: what each opener leaves in it
// (the header, the nurse pre-fill with and without a holiday, the paid lines of a cash-basis request),
// the doctor boxes, the precaution button, a second opening while the window is open, and its closing.

#include "common/modmain.h"
#include "common/sessionstate.h"
#include "patients/frmlistpatient.h"
#include "platform/forms/modaltest.h"
#include "requestsupport.h"

#include "platform/forms/readablecolours.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QSet>
#include <QStyle>
#include <QTimer>

using namespace chargingtest;
using namespace requesttest;
using charging::ChargeLine;

namespace {

const QString kGreeting = QStringLiteral("Merry Christmas!");

QDateTime christmas() {
    return QDateTime(QDate(2026, 12, 25), QTime(10, 0, 0));
}

} // namespace

class TestRequestWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;
    db::Connection& db() { return m_fixture->db(); }

    void start(const QDateTime& clock = testsupport::Fixture::demoMoment()) {
        m_fixture = requestSession(clock);
        modMain::CheckHolidayToday();
    }

private Q_SLOTS:
    void cleanup() { m_fixture.reset(); }

    void headerOfTheAdmission_data() {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QStringList>("boxes"); // name, room, company, doctor code, doctor name
        QTest::addColumn<QString>("roomClass");
        QTest::newRow("personal account")
            << "250101" << QStringList{"DELA CRUZ", "201", "100101 - SELF-PAY", "D103", "DR. ERNESTO MENDOZA"} << "A";
        QTest::newRow("company account") << "250103"
                                         << QStringList{"SANTOS", "305", "C0101 - MEDICARD PHILIPPINES INC.", "D101",
                                                        "DR. RAMON SANTIAGO"}
                                         << "C";
    }
    void headerOfTheAdmission() {
        QFETCH(QString, idNum);
        QFETCH(QStringList, boxes);
        QFETCH(QString, roomClass);
        start();
        QStringList shown;
        withRequest(ordinary(idNum), [&](frmRequest& w) {
            shown = QStringList{text(&w, "txtLname"), text(&w, "txtRoom"), text(&w, "txtCompany"),
                                text(&w, "txtDoctorID"), text(&w, "txtDoctor")};
            QCOMPARE(text(&w, "txtIdNum"), idNum);
            QVERIFY(!text(&w, "txtAge").isEmpty());
            QCOMPARE(w.windowTitle(), QStringLiteral("Request Entry"));
            QCOMPARE(grid(&w)->Rows(), 2);
            QCOMPARE(grid(&w)->CellText(0, charging::Description), QStringLiteral("Examimantion Description"));
            QCOMPARE(text(&w, "txtGross"), QStringLiteral("0.00"));
            QVERIFY(!child<QLineEdit>(&w, "txtOrNo")->isEnabled());
        });
        QCOMPARE(shown, boxes);
        QCOMPARE(frmRequest::instance().RoomClassLetter(), roomClass);
        QCOMPARE(frmRequest::instance().AttendingDoctorCode(), boxes[3]);
    }

    // The nurse's three lines: each priced from its unit price, so a holiday raises every line of the
    // section by the holiday rate (25 %) as quantity x the raised price; medicines and supplies keep theirs.
    void nursePrefill_data() {
        QTest::addColumn<bool>("holiday");
        QTest::addColumn<QStringList>("prices");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("gross");
        QTest::newRow("ordinary day") << false << QStringList{"308.00", "32.00", "95.00"}
                                      << QStringList{"924.00", "96.00", "95.00"} << "1,115.00";
        QTest::newRow("holiday") << true << QStringList{"385.00", "32.00", "95.00"}
                                 << QStringList{"1155.00", "96.00", "95.00"} << "1,346.00";
    }
    void nursePrefill() {
        QFETCH(bool, holiday);
        QFETCH(QStringList, prices);
        QFETCH(QStringList, amounts);
        QFETCH(QString, gross);
        start(holiday ? christmas() : testsupport::Fixture::demoMoment());
        QCOMPARE(session().IsHolidayToday, holiday);
        QList<ChargeLine> lines;
        QString shownGross;
        QString greeting;
        withRequest(nurseRequest(QStringLiteral("250102"), QStringLiteral("NR-24017")), [&](frmRequest& w) {
            QCOMPARE(grid(&w)->Rows(), 5);
            for (int r = 1; r <= 4; ++r)
                lines << lineAt(&w, r);
            shownGross = text(&w, "txtGross");
            QCOMPARE(text(&w, "txtDoctorID"), QStringLiteral("D103"));
            QCOMPARE(text(&w, "txtDoctor"), QStringLiteral("DR. ERNESTO MENDOZA"));
            greeting = child<QLabel>(&w, "lblHoliday")->text();
            if (holiday)
                QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(&w, "lblHoliday")->text(), kGreeting, forms::test::windowWaitMs());
        });
        QCOMPARE(lines[0].Dept, QStringLiteral("PA"));
        QCOMPARE(lines[0].Code, QStringLiteral("PA005"));
        QCOMPARE(lines[0].Quantity, QStringLiteral("3"));
        QCOMPARE(lines[1].Code, QStringLiteral("10001"));
        QCOMPARE(lines[2].Code, QStringLiteral("20001"));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(lines[i].Price, prices[i]);
            QCOMPARE(lines[i].Amount, amounts[i]);
        }
        QCOMPARE(lines[0].RateLock, QStringLiteral("Y"));
        QCOMPARE(lines[1].RateLock, QStringLiteral("N"));
        QCOMPARE(lines[3], ChargeLine()); // the blank line to type in
        QCOMPARE(shownGross, gross);
        QVERIFY(holiday ? kGreeting.startsWith(greeting) : greeting.isEmpty());
        const frmRequest& w = frmRequest::instance();
        QCOMPARE(w.NurseRequestNumbers(), (QStringList{"", "88101", "88102", "88103"}));
        QVERIFY(w.HasUnsavedLines());
        QVERIFY(m_fixture->trail().endsWith(QStringLiteral("Exit Request Entry Form; ")));
    }

    // F3 on a nurse line takes its nurse request number with it, so the save marks the right requests.
    void deletingANurseLine() {
        start();
        withRequest(nurseRequest(QStringLiteral("250102"), QStringLiteral("NR-24017")), [&](frmRequest& w) {
            Tessellon::ctlGrid* g = grid(&w);
            g->setRow(1);
            QTest::keyClick(g, Qt::Key_F3);
            QCOMPARE(g->CellText(1, charging::Code), QStringLiteral("10001"));
            QCOMPARE(text(&w, "txtGross"), QStringLiteral("191.00"));
        });
        QCOMPARE(frmRequest::instance().NurseRequestNumbers(), (QStringList{"", "88102", "88103"}));
    }

    // Esc leaves a request that holds nothing typed; a request with lines stays open with its lines, and
    // the window says how to leave it.
    void escapeClosesOnlyAnEmptyRequest_data() {
        QTest::addColumn<bool>("typed");
        QTest::newRow("nothing typed") << false;
        QTest::newRow("a line typed") << true;
    }
    void escapeClosesOnlyAnEmptyRequest() {
        QFETCH(bool, typed);
        start();
        forms::test::ScriptedResponder answers;
        bool stayed = false;
        QString kept;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            QVERIFY(QTest::qWaitForWindowActive(&w, forms::test::windowWaitMs()));
            Tessellon::ctlGrid* g = grid(&w);
            g->setFocus();
            if (typed)
                typeLine(g, QStringLiteral("PA"), QStringLiteral("PA001"));
            answers.clear();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTest::qWait(20);
            stayed = w.isVisible();
            kept = g->CellText(1, charging::Code);
            if (stayed)
                w.reject();
        });
        QCOMPARE(stayed, typed);
        QCOMPARE(kept, typed ? QStringLiteral("PA001") : QString());
        QCOMPARE(answers.texts(),
                 typed ? QStringList{QStringLiteral(
                             "The request holds lines: save them, or press Alt+C to close without saving.")}
                       : QStringList{});
    }

    // A nurse request whose reference has no pending line still counts as holding lines.
    void nurseRequestWithoutLines() {
        start();
        withRequest(nurseRequest(QStringLiteral("250102"), QStringLiteral("NR-NONE")), [&](frmRequest& w) {
            QCOMPARE(grid(&w)->Rows(), 2);
            QCOMPARE(text(&w, "txtDoctorID"), QStringLiteral("D103"));
        });
        QVERIFY(m_fixture->trail().contains(QStringLiteral("Exit Request Entry Form; ")));
    }

    // A STAT line of a nurse request ticks the STAT box; the box's timer then raises every line by 30 %.
    void statNurseLineTicksStat() {
        start();
        withRequest(nurseRequest(QStringLiteral("250113"), QStringLiteral("NR-24018")), [&](frmRequest& w) {
            QVERIFY(child<QCheckBox>(&w, "chkStat")->isChecked());
            QCOMPARE(grid(&w)->CellText(1, charging::Type), QStringLiteral("STAT"));
            QCOMPARE(grid(&w)->CellText(1, charging::Amount), QStringLiteral("1740.00"));
            QTRY_COMPARE_WITH_TIMEOUT(grid(&w)->CellText(1, charging::Amount), QStringLiteral("2262.00"), forms::test::windowWaitMs());
            QCOMPARE(grid(&w)->CellText(1, charging::Price), QStringLiteral("1740.00"));
        });
    }

    // Each cash-basis opening shows its own receipt's lines and total; a receipt without lines shows none, and
    // so does another patient's receipt (the walk-in CORPUZ's OR-778845 for the admission 250110), which the
    // window says is another patient's payment, naming the number it holds.
    void cashBasisOpeningsInARow_data() {
        QTest::addColumn<QStringList>("receipts");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QStringList>("gross");
        QTest::addColumn<QStringList>("amount");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("two receipts") << QStringList{"OR-778830", "OR-778846"} << QList<int>{2, 3}
                                      << QStringList{"1,740.00", "624.00"} << QStringList{"1,740.00", "624.00"}
                                      << QStringList{};
        QTest::newRow("another patient's receipt")
            << QStringList{"OR-778830", "OR-778845"} << QList<int>{2, 2} << QStringList{"1,740.00", "0.00"}
            << QStringList{"1,740.00", ".00"}
            << QStringList{"Receipt OR-778845 holds the payment of W1003, not of this patient, 100111 (admission "
                           "250110): none of its lines is offered here."};
        QTest::newRow("a receipt without lines") << QStringList{"OR-778830", "OR-NONE"} << QList<int>{2, 2}
                                                 << QStringList{"1,740.00", "0.00"} << QStringList{"1,740.00", ".00"}
                                                 << QStringList{};
    }
    void cashBasisOpeningsInARow() {
        QFETCH(QStringList, receipts);
        QFETCH(QList<int>, rows);
        QFETCH(QStringList, gross);
        QFETCH(QStringList, amount);
        QFETCH(QStringList, said);
        start();
        forms::test::ScriptedResponder answers;
        // A second receipt of the admission: the walk-in's lines, paid by the in-patient.
        db().execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, TransDate, RevenueID, "
                                    "ItemID, Quantity, Amount, IdNum, HospNum, DoctorID, Ornumber, ORDate) SELECT refnum, "
                                    "'VILLANUEVA, GLORIA SANTOS', TransDate, RevenueID, ItemID, Quantity, Amount, "
                                    "'250110', '100111', DoctorID, 'OR-778846', ORDate FROM BILLING..tbCashAssessment "
                                    "WHERE Ornumber = 'OR-778845'"));
        for (int i = 0; i < receipts.size(); ++i) {
            withRequest(cashBasis(QStringLiteral("250110"), receipts[i], 0), [&](frmRequest& w) {
                QCOMPARE(text(&w, "txtOrNo"), receipts[i]);
                QVERIFY(child<QLineEdit>(&w, "txtOrNo")->isEnabled());
                QVERIFY(child<QLabel>(&w, "lblOrNum")->isEnabled());
                QCOMPARE(grid(&w)->Rows(), rows[i]);
                QCOMPARE(text(&w, "txtGross"), gross[i]);
                QCOMPARE(text(&w, "txtAmount"), amount[i]);
                if (rows[i] > 2)
                    QCOMPARE(grid(&w)->CellText(2, charging::Code), QStringLiteral("10001"));
                if (receipts[i] == u"OR-778830")
                    QCOMPARE(lineAt(&w, 1).Dept, QStringLiteral("PA"));
            });
            QVERIFY(!frmRequest::instance().HasUnsavedLines());
        }
        QCOMPARE(answers.texts(), said);
    }

    void precautionButton_data() {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<bool>("shown");
        QTest::newRow("allergic to penicillin") << "250103" << true;
        QTest::newRow("no precaution") << "250102" << false;
    }
    void precautionButton() {
        QFETCH(QString, idNum);
        QFETCH(bool, shown);
        start();
        withRequest(ordinary(idNum), [&](frmRequest& w) {
            auto* button = child<QPushButton>(&w, "cmdPrecaution");
            QCOMPARE(button->isVisible(), shown);
            if (!shown)
                return;
            const QString first = button->styleSheet();
            QTRY_VERIFY_WITH_TIMEOUT(button->styleSheet() != first, forms::test::windowWaitMs());
            // The caption takes the cycle's colours too (as far as each reads on the face of the moment).
            QSet<QString> captions;
            QTRY_VERIFY_WITH_TIMEOUT((captions.insert(button->styleSheet().section(QStringLiteral(" color:"), -1).trimmed()),
                                      captions.size() >= 3),
                                     forms::test::windowWaitMs());
        });
    }

    // Each phase of the precaution button's blink, its face and its caption, reads under a light and a dark
    // palette: the caption as drawn on the face within the button's frame stands 4.5 : 1 from it at least.
    void precautionBlinkReads_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void precautionBlinkReads() {
        QFETCH(bool, dark);
        const QPalette before = QApplication::palette();
        QPalette palette = QApplication::style()->standardPalette();
        if (dark) {
            for (const auto& [role, colour] : {std::pair{QPalette::Window, QColor(53, 53, 53)},
                                               {QPalette::WindowText, QColor(Qt::white)},
                                               {QPalette::Base, QColor(35, 35, 35)},
                                               {QPalette::Text, QColor(Qt::white)},
                                               {QPalette::Button, QColor(53, 53, 53)},
                                               {QPalette::ButtonText, QColor(Qt::white)}})
                palette.setColor(role, colour);
        }
        QApplication::setPalette(palette);
        start();
        QStringList unreadable;
        withRequest(ordinary(QStringLiteral("250103")), [&](frmRequest& w) {
            auto* button = child<QPushButton>(&w, "cmdPrecaution");
            QVERIFY(button->isVisible());
            // Two turns of the blink, tick by tick: the caption drawn on the face, within the frame.
            for (int tick = 0; tick < 24; ++tick) {
                w.Timer3_Timer();
                const QImage picture = button->grab(button->rect().adjusted(4, 4, -4, -4)).toImage();
                QHash<QRgb, int> counts;
                for (int y = 0; y < picture.height(); ++y) {
                    for (int x = 0; x < picture.width(); ++x)
                        ++counts[picture.pixel(x, y) | 0xff000000U];
                }
                QRgb ground = 0;
                for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
                    if (it.value() > counts.value(ground))
                        ground = it.key();
                }
                double most = 1.0;
                QRgb text = ground;
                for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
                    const double c = forms::contrast(QColor::fromRgb(it.key()), QColor::fromRgb(ground));
                    if (c > most) {
                        most = c;
                        text = it.key();
                    }
                }
                if (most < forms::kReadableContrast)
                    unreadable << QStringLiteral("tick %1: %2 on %3, %4 : 1")
                                      .arg(tick)
                                      .arg(QColor::fromRgb(text).name(), QColor::fromRgb(ground).name())
                                      .arg(most, 0, 'f', 2);
            }
        });
        QApplication::setPalette(before);
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral("; "))));
    }

    // The precautions window opened from the button: when its text is gone, the button goes with it.
    void precautionsChangedMeanwhile() {
        start();
        withRequest(ordinary(QStringLiteral("250103")), [&](frmRequest& w) {
            auto* button = child<QPushButton>(&w, "cmdPrecaution");
            QVERIFY(button->isVisible());
            const bool shown = opensModal([&] { QTest::mouseClick(button, Qt::LeftButton); },
                                          [&](QWidget*) {
                                              db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET "
                                                                          "Precautions = NULL WHERE IDNum = '250103'"));
                                          });
            QVERIFY(shown);
            QVERIFY(!button->isVisible());
        });
    }

    // Closing a request opened from the in-patient list locks the list's patient type and hides Add Cash
    // Patient again; a nurse request's window leaves the list alone.
    void closingLocksTheList_data() {
        QTest::addColumn<bool>("nurse");
        QTest::newRow("from the in-patient list") << false;
        QTest::newRow("from a nurse request") << true;
    }
    void closingLocksTheList() {
        QFETCH(bool, nurse);
        start();
        frmListPatient& list = frmListPatient::instance();
        list.cboPatientType()->setEnabled(true);
        list.cmdAddCashPatient()->show();
        m_fixture->clearTrail();
        const auto members = nurse ? nurseRequest(QStringLiteral("250102"), QStringLiteral("NR-24017"))
                                   : ordinary(QStringLiteral("250101"));
        withRequest(members,
                    [&](frmRequest& w) { QTest::mouseClick(child<QPushButton>(&w, "cmdClose"), Qt::LeftButton); });
        QVERIFY(!frmRequest::instance().isVisible());
        QCOMPARE(list.cboPatientType()->isEnabled(), nurse);
        QCOMPARE(list.cmdAddCashPatient()->isHidden(), !nurse);
        QCOMPARE(m_fixture->trail(),
                 nurse ? QStringLiteral("Open Request Entry Form; Click Exit; Exit Request Entry Form; ")
                       : QStringLiteral("Open Request Entry Form; Click Exit; "));
    }

    void doctorCodeBox_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("nameOpen");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("a doctor's code") << "D102"
                                         << "D102"
                                         << "DR. CORAZON VILLANUEVA" << false << QStringList();
        QTest::newRow("typed by hand") << "0"
                                       << "0"
                                       << "DR. ERNESTO MENDOZA" << true << QStringList();
        // The code typed over the admission's doctor took that doctor's name away: no doctor was chosen.
        QTest::newRow("list closed without a choice")
            << "D1"
            << "D1"
            << "" << false << QStringList{"You must fill in the Requesting Doctor First!"};
    }
    void doctorCodeBox() {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(bool, nameOpen);
        QFETCH(QStringList, messages);
        start();
        forms::test::ScriptedResponder answers;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            auto* box = child<QLineEdit>(&w, "txtDoctorID");
            box->clear();
            QTest::keyClicks(box, typed);
            // The doctor list, when the code names several doctors, is closed without a choice.
            opensModal([&] { QTest::keyClick(box, Qt::Key_Return); }, [](QWidget* list) { list->close(); });
            QCOMPARE(text(&w, "txtDoctorID"), code);
            QCOMPARE(text(&w, "txtDoctor"), name);
            QCOMPARE(child<QLineEdit>(&w, "txtDoctor")->isEnabled(), nameOpen);
        });
        QCOMPARE(answers.texts(), messages);
        if (!messages.isEmpty()) {
            QCOMPARE(answers.last().title, QStringLiteral("DoctorId"));
            QCOMPARE(answers.last().icon, forms::Icon::Critical);
        }
    }

    // The doctor button's pick shows the doctor as the admission and the doctor's records write the name:
    // "DR. ", the first name, a blank, the last name (never the names run together).
    void doctorButtonPick() {
        start();
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            const bool listed =
                opensModal([&] { QTest::mouseClick(child<QPushButton>(&w, "cmdDoctor"), Qt::LeftButton); },
                           [](QWidget* list) {
                               auto* search = list->findChild<QLineEdit*>();
                               search->clear();
                               QTest::keyClicks(search, QStringLiteral("SANTIAGO"));
                               QTest::keyClick(search, Qt::Key_Return);
                           });
            QVERIFY(listed);
            QCOMPARE(text(&w, "txtDoctor"), QStringLiteral("DR. RAMON SANTIAGO"));
            QCOMPARE(text(&w, "txtDoctorID"), QStringLiteral("D101"));
        });
    }

    // A nurse request's window is modeless; another opening meanwhile is refused and leaves it as it is.
    void openingWhileOpen() {
        start();
        forms::test::ScriptedResponder answers;
        openers::request().open(nurseRequest(QStringLiteral("250102"), QStringLiteral("NR-24017")),
                                openers::Showing::Modeless);
        frmRequest& w = frmRequest::instance();
        QVERIFY(w.isVisible());
        QVERIFY(!w.isModal());
        openers::request().open(ordinary(QStringLiteral("250101")), openers::Showing::Modal);
        QCOMPARE(answers.texts(),
                 QStringList{"Request Entry is open for admission 250102. Save or close that request first."});
        QCOMPARE(text(&w, "txtIdNum"), QStringLiteral("250102"));
        QCOMPARE(grid(&w)->CellText(1, charging::Code), QStringLiteral("PA005"));
        w.reject();
        QVERIFY(!w.isVisible());
    }

    // Without the charging part the opener says the window is not there; provided, it opens it.
    void openersReachTheWindows() {
        start();
        openers::resetAll();
        forms::test::ScriptedResponder answers;
        openers::request().show();
        QCOMPARE(answers.texts(), QStringList{"In-Patient Request Entry is not available yet."});
        charging::provideWindows();
        QStringList opened;
        forms::test::whenModalShown([&](QWidget* w) { opened << w->objectName(); });
        openers::request().open(ordinary(QStringLiteral("250101")));
        forms::test::whenModalShown([&](QWidget* w) { opened << w->objectName(); });
        openers::packageList().show();
        QCOMPARE(opened, (QStringList{"frmRequest", "frmListOfPackage"}));
    }
};

QTEST_MAIN(TestRequestWindow)
#include "test_requestwindow.moc"
