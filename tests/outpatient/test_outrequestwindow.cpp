// The out-patient request window on the demo data, with its real widgets: what each of its openers hands
// over and how it shows the window, the header of a visit and of a cash patient, the lines taken over from
// a nurse request (their total) and from a paid receipt, the precaution and fund-balance buttons, the
// keyboard on Print for a cash-basis request, a second opening while the window is open, and its closing.

#include "common/modmain.h"
#include "common/sessionstate.h"
#include "outpatientsupport.h"
#include "patients/frmaddwalkin.h"
#include "patients/frmlistpatient.h"
#include "patients/frmpatients.h"
#include "patients/windows.h"
#include "platform/forms/modaltest.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QSet>
#include <QTableView>

using namespace chargingtest;
using namespace outpatienttest;
using charging::ChargeLine;

namespace {

QDateTime christmas() {
    return QDateTime(QDate(2026, 12, 25), QTime(10, 0, 0));
}

// A second line under the demo's out-patient nurse request NR-24019 (a spirometry of 2,200.00): two
// nebules of Ventolin at 64.00.
void addVentolinToTheNurseRequest(db::Connection& c) {
    c.execute(
        QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (IdNum, HospNum, PatientType, DepartmentID, "
                       "RevenueID, ItemID, ItemDesc, Type, Quantity, Amount, DoctorID, DoctorName, RequestNum, "
                       "referencenum, RequestCode, RequestDate, RequestBy) VALUES ('310203B', '100117', 'O', 'PA', "
                       "'PH', '10001', 'VENTOLIN NEBULES 2.5MG/2.5ML', 'ROUTINE', 2, 64, 'D102', "
                       "'DR. CORAZON VILLANUEVA', '88116', 'NR-24019', 'NR-24019', '2026-03-16 09:25:00', "
                       "'OPD NURSE R. TAN')"));
}

QStringList headerBoxes(QWidget* w) {
    QStringList out;
    for (const char* name :
         {"txtIdNum", "txtHospNum", "txtLname", "txtFname", "txtRoom", "txtDoctorID", "txtDoctor", "txtCompany"})
        out << text(w, name);
    return out;
}

} // namespace

class TestOutRequestWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;
    db::Connection& db() { return m_fixture->db(); }

    void start(const QDateTime& clock = testsupport::Fixture::demoMoment()) {
        m_fixture = outPatientSession(clock);
        modMain::CheckHolidayToday();
    }

private Q_SLOTS:
    void cleanup() {
        outpatient::setPendingAnnouncer({});
        m_fixture.reset();
    }

    // Each opener's members reach the window, which opens modal or modeless as the opener asks.
    void openersHandOver_data() {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<QStringList>("header"); // visit number, hospital number, names, room, doctor, company
        QTest::addColumn<QString>("receipt");    // the receipt box ("" and disabled outside cash basis)
        QTest::newRow("Charge Entry") << "charge entry" << true
                                      << QStringList{"310201B", "100115", "PASCUAL",          "TERESA",
                                                     "OPD",     "D108",   "DR. ISABEL ROXAS", ""}
                                      << "";
        QTest::newRow("walk-in Process of the in-patient list")
            << "walk-in process" << true << QStringList{"W1003", "W1003", "CORPUZ", "MARK ANTHONY", "OPD", "", "", ""}
            << "";
        QTest::newRow("the older walk-in window")
            << "older walk-in" << false << QStringList{"W1003", "W1003", "CORPUZ", "MARK ANTHONY", "OPD", "", "", ""}
            << "OR-778845";
        QTest::newRow("nurse communications") << "nurse" << false << QStringList{"310203B",
                                                                                 "100117",
                                                                                 "MARQUEZ",
                                                                                 "LILIA",
                                                                                 "OPD",
                                                                                 "D102",
                                                                                 "DR. CORAZON VILLANUEVA",
                                                                                 "MAXICARE HEALTHCARE CORP."}
                                              << "";
    }
    void openersHandOver() {
        QFETCH(QString, opener);
        QFETCH(bool, modal);
        QFETCH(QStringList, header);
        QFETCH(QString, receipt);
        start();
        patients::provideWindows();
        openers::OutRequestMembers& m = openers::outRequest().members();
        frmOutRequest& w = frmOutRequest::instance();
        bool shownModal = false;
        QStringList shown;
        QString orShown;
        bool orEnabled = false;
        const auto look = [&] {
            shownModal = w.isModal();
            shown = headerBoxes(&w);
            orShown = text(&w, "txtOrNo");
            orEnabled = child<QLineEdit>(&w, "txtOrNo")->isEnabled();
        };
        if (opener == u"charge entry") {
            // What frmMainMenu::OpenChargeEntry sets after the out-patient search.
            m.IdNumber = QStringLiteral("310201B");
            m.CashBasis = false;
            m.CashOrNum = QString();
            m.CashPrice = 0;
            m.NurseCommnunication = false;
            m.ShowListPatient = true;
            forms::test::whenModalShown([&](QWidget*) { look(); });
            openers::outRequest().show();
        } else if (opener == u"walk-in process") {
            frmListPatient& list = frmListPatient::instance();
            opensModal([] { openers::inPatientList().show(); },
                       [&](QWidget*) {
                           list.cboPatientType()->setEnabled(true);
                           list.cboPatientType()->setCurrentText(QStringLiteral("Walk-In"));
                           QTest::keyClicks(list.txtTextSearch(), QStringLiteral("CORPUZ"));
                           QTest::keyClick(list.txtTextSearch(), Qt::Key_Return);
                           list.mfgrdPatient()->setCurrentIndex(list.mfgrdPatient()->model()->index(0, 0));
                           forms::test::whenModalShown([&](QWidget*) { look(); });
                           list.cmdProcess_Click();
                       });
        } else if (opener == u"older walk-in") {
            // frmPatients' save sets the five members and shows the window without waiting.
            m.IdNumber = QStringLiteral("W1003");
            m.CashOrNum = QStringLiteral("OR-778845");
            m.CashPrice = 624;
            m.CashBasis = true;
            m.NurseCommnunication = false;
            openers::outRequest().show(openers::Showing::Modeless);
            look();
            w.reject();
        } else {
            // What the nurse list's Choose sets on an out-patient row; the receipt stays as it was.
            m.CashOrNum = QStringLiteral("OR-EARLIER");
            m.IdNumber = QStringLiteral("310203B");
            m.CashBasis = false;
            m.RequestingNurse = QStringLiteral("OPD NURSE R. TAN");
            m.NursingRemarks = QStringLiteral("PRE-EMPLOYMENT PFT");
            m.RefNurseReq = QStringLiteral("NR-24019");
            m.NurseCommnunication = true;
            openers::outRequest().show(openers::Showing::Modeless);
            look();
            QCOMPARE(grid(&w)->CellText(1, charging::Code), QStringLiteral("PA003"));
            w.reject();
        }
        QCOMPARE(shownModal, modal);
        QCOMPARE(shown, header);
        QCOMPARE(orShown, receipt);
        QCOMPARE(orEnabled, opener == u"walk-in process" || opener == u"older walk-in");
        QVERIFY(!w.isVisible());
    }

    // Walk-in registration sets the members and shows nothing; the next opening shows the new walk-in
    // with the receipt the list handed to the registration.
    void walkInRegistrationSetsTheMembersOnly() {
        start();
        frmAddWalkIn& reg = frmAddWalkIn::instance();
        reg.setPatOrNum(QStringLiteral("OR-778899"));
        reg.setPatAmount(350);
        forms::test::ScriptedResponder answers;
        bool requestShownMeanwhile = true;
        forms::test::whenModalShown([&](QWidget* d) {
            QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("txtLastName")), QStringLiteral("aguilar"));
            QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("txtFirstName")), QStringLiteral("rosa"));
            d->findChild<QRadioButton*>(QStringLiteral("optSex_1"))->setChecked(true);
            d->findChild<QRadioButton*>(QStringLiteral("optCivil_1"))->setChecked(true);
            auto* birth = d->findChild<QWidget*>(QStringLiteral("mskBdate"));
            birth->setFocus();
            QTest::keyClick(birth, Qt::Key_Home);
            QTest::keyClicks(birth, QStringLiteral("02021980"));
            QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("txtHouse")), QStringLiteral("4 mabini st."));
            d->findChild<QLineEdit*>(QStringLiteral("txtZipCode"))->setText(QStringLiteral("1003"));
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
            requestShownMeanwhile = frmOutRequest::instance().isVisible();
        });
        reg.exec();
        QVERIFY(!requestShownMeanwhile);
        QVERIFY(!frmOutRequest::instance().isVisible());
        const openers::OutRequestMembers& m = openers::outRequest().members();
        QCOMPARE(m.IdNumber, QStringLiteral("W1005"));
        QVERIFY(m.CashBasis);
        QStringList header;
        withOutRequest(m, [&](frmOutRequest& w) {
            header = {text(&w, "txtIdNum"), text(&w, "txtLname"), text(&w, "txtFname"),
                      text(&w, "txtOrNo"),  text(&w, "txtGross"), text(&w, "txtAmount")};
        });
        QCOMPARE(header, (QStringList{"W1005", "AGUILAR", "ROSA", "OR-778899", "0.00", ".00"}));
    }

    // A visit shows the master record's names, the visit's doctor, company, class and HMO flag; the age
    // is computed from the birth date. An opening for a cash patient that follows keeps none of them.
    void visitHeaderThenCashPatient() {
        start();
        QString age;
        QString admitted;
        QString bdate;
        withOutRequest(visit(QStringLiteral("310203B")), [&](frmOutRequest& w) {
            age = text(&w, "txtAge");
            admitted = text(&w, "txtAdmDate");
            bdate = text(&w, "txtBdate");
            QCOMPARE(w.windowTitle(), QStringLiteral("OutPatient Request Entry"));
            QCOMPARE(grid(&w)->Rows(), 2);
            QCOMPARE(grid(&w)->CellText(0, charging::ReaderName), QStringLiteral("Reader` Name"));
            QCOMPARE(grid(&w)->CellText(0, charging::ReaderFee), QStringLiteral("Reader Fee"));
            QCOMPARE(grid(&w)->ColumnWidth(charging::ReaderName), 0);
            QCOMPARE(text(&w, "txtGross"), QStringLiteral("0.00"));
        });
        QCOMPARE(bdate, QStringLiteral("04/04/1962"));
        QCOMPARE(age, QStringLiteral("63"));
        QVERIFY(admitted.startsWith(QStringLiteral("03/16/2026 ")));
        frmOutRequest& w = frmOutRequest::instance();
        QCOMPARE(w.VisitDoctorCode(), QStringLiteral("D102"));
        QCOMPARE(w.Class(), QStringLiteral("A"));
        QCOMPARE(w.IsHmo(), QStringLiteral("Y"));

        QStringList header;
        withOutRequest(cashBasis(QStringLiteral("W1003"), QStringLiteral("OR-778845"), 624), [&](frmOutRequest& x) {
            header = {text(&x, "txtAdmDate"), text(&x, "txtAge"), text(&x, "txtSex"), text(&x, "txtDoctorID")};
        });
        QCOMPARE(header, (QStringList{"03/16/2026", "24", "M", ""}));
        QCOMPARE(w.VisitDoctorCode(), QString());
        QCOMPARE(w.Class(), QString());
        QCOMPARE(w.IsHmo(), QString());
    }

    // The nurse's two lines: the total is the sum of their amounts (2,200.00 + 64.00), not the last line's.
    // On a holiday the section's line is raised by the holiday rate (25 %), the medicine keeps its price.
    void nursePrefill_data() {
        QTest::addColumn<bool>("holiday");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("gross");
        QTest::newRow("ordinary day") << false << QStringList{"2200.00", "64.00"} << "2,264.00";
        QTest::newRow("holiday") << true << QStringList{"2750.00", "64.00"} << "2,814.00";
    }
    void nursePrefill() {
        QFETCH(bool, holiday);
        QFETCH(QStringList, amounts);
        QFETCH(QString, gross);
        start(holiday ? christmas() : testsupport::Fixture::demoMoment());
        addVentolinToTheNurseRequest(db());
        QList<ChargeLine> lines;
        QString shownGross;
        withOutRequest(nurseRequest(QStringLiteral("310203B"), QStringLiteral("NR-24019")), [&](frmOutRequest& w) {
            QCOMPARE(grid(&w)->Rows(), 4);
            lines = {lineAt(&w, 1), lineAt(&w, 2), lineAt(&w, 3)};
            shownGross = text(&w, "txtGross");
            QCOMPARE(text(&w, "txtDoctorID"), QStringLiteral("D102"));
        });
        QCOMPARE(lines[0].Code, QStringLiteral("PA003"));
        QCOMPARE(lines[1].Code, QStringLiteral("10001"));
        QCOMPARE(lines[1].Dept, QStringLiteral("PH"));
        QCOMPARE(lines[1].Price, QStringLiteral("32.00"));
        QCOMPARE((QStringList{lines[0].Amount, lines[1].Amount}), amounts);
        QCOMPARE(lines[2], ChargeLine());
        QCOMPARE(shownGross, gross);
        const frmOutRequest& w = frmOutRequest::instance();
        QCOMPARE(w.NurseRequestNumbers(), (QStringList{"", "88115", "88116"}));
        QVERIFY(w.HasUnsavedLines());
    }

    // A nurse request whose reference has no pending line leaves no nurse request number of an earlier one.
    void nurseRequestWithoutLines() {
        start();
        withOutRequest(nurseRequest(QStringLiteral("310203B"), QStringLiteral("NR-24019")), [](frmOutRequest&) {});
        QCOMPARE(frmOutRequest::instance().NurseRequestNumbers().size(), 2);
        withOutRequest(nurseRequest(QStringLiteral("310203B"), QStringLiteral("NR-NONE")),
                       [](frmOutRequest& w) { QCOMPARE(grid(&w)->Rows(), 2); });
        QCOMPARE(frmOutRequest::instance().NurseRequestNumbers(), QStringList{QString()});
    }

    // The paid lines of the receipt, each under the department it was paid under, their total in both boxes;
    // a receipt without lines shows nothing to pay.
    // The keyboard starts on Print.
    void paidLines_data() {
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("gross");
        QTest::addColumn<QString>("amount");
        QTest::newRow("two paid lines") << "OR-778845" << 3 << "624.00"
                                        << "624.00";
        QTest::newRow("no paid line") << "OR-NONE" << 2 << "0.00"
                                      << ".00";
    }
    void paidLines() {
        QFETCH(QString, receipt);
        QFETCH(int, rows);
        QFETCH(QString, gross);
        QFETCH(QString, amount);
        start();
        QString focused;
        withOutRequest(cashBasis(QStringLiteral("W1003"), receipt, 624), [&](frmOutRequest& w) {
            QCOMPARE(grid(&w)->Rows(), rows);
            QCOMPARE(text(&w, "txtGross"), gross);
            QCOMPARE(text(&w, "txtAmount"), amount);
            QVERIFY(child<QPushButton>(&w, "cmdSavePrint")->isEnabled());
            if (rows == 3) {
                QCOMPARE(lineAt(&w, 1).Code, QStringLiteral("PA005"));
                QCOMPARE(lineAt(&w, 2).Code, QStringLiteral("10001"));
                QCOMPARE(lineAt(&w, 1).Dept, QStringLiteral("PA"));
                QCOMPARE(lineAt(&w, 2).Dept, QStringLiteral("PH")); // the medicine keeps its own department
            }
            QVERIFY(QTest::qWaitForWindowActive(&w, forms::test::windowWaitMs()));
            QTRY_VERIFY_WITH_TIMEOUT(QApplication::focusWidget() != nullptr, forms::test::windowWaitMs());
            focused = QApplication::focusWidget()->objectName();
        });
        QCOMPARE(focused, QStringLiteral("cmdSavePrint"));
        QVERIFY(!frmOutRequest::instance().HasUnsavedLines());
    }

    void precautionAndFundButtons_data() {
        QTest::addColumn<QString>("visit");
        QTest::addColumn<bool>("precaution");
        QTest::addColumn<bool>("fund");
        QTest::newRow("contact precautions") << "310202B" << true << false;
        QTest::newRow("dialysis patient with a fund balance") << "310205B" << true << true;
        QTest::newRow("neither") << "310201B" << false << false;
    }
    void precautionAndFundButtons() {
        QFETCH(QString, visit);
        QFETCH(bool, precaution);
        QFETCH(bool, fund);
        start();
        withOutRequest(outpatienttest::visit(visit), [&](frmOutRequest& w) {
            auto* button = child<QPushButton>(&w, "cmdPrecaution");
            QCOMPARE(button->isVisible(), precaution);
            QCOMPARE(child<QPushButton>(&w, "cmdCDF")->isVisible(), fund);
            // The button blinks, its caption taking the cycle's colours as far as each reads on the face.
            QSet<QString> captions;
            if (precaution)
                QTRY_VERIFY_WITH_TIMEOUT((captions.insert(button->styleSheet().section(QStringLiteral(" color:"), -1).trimmed()),
                                          captions.size() >= 3),
                                         forms::test::windowWaitMs());
        });
    }

    // A nurse request's window is modeless; another opening meanwhile is refused and leaves it as it is.
    void openingWhileOpen() {
        start();
        forms::test::ScriptedResponder answers;
        openers::outRequest().open(nurseRequest(QStringLiteral("310203B"), QStringLiteral("NR-24019")),
                                   openers::Showing::Modeless);
        frmOutRequest& w = frmOutRequest::instance();
        QVERIFY(w.isVisible());
        openers::outRequest().open(visit(QStringLiteral("310201B")), openers::Showing::Modal);
        QCOMPARE(answers.texts(),
                 QStringList{"OutPatient Request Entry is open for 310203B. Save or close that request first."});
        QCOMPARE(text(&w, "txtIdNum"), QStringLiteral("310203B"));
        w.reject();
    }

    // Closing writes the trail (the exit only while lines wait to be saved) and silences the pending-request
    // character.
    void closing_data() {
        QTest::addColumn<bool>("nurse");
        QTest::addColumn<QString>("trail");
        QTest::newRow("a visit") << false << "Open Out-Patient Request Entry Form; Click Exit; ";
        QTest::newRow("a nurse request")
            << true << "Open Out-Patient Request Entry Form; Click Exit; Exit Out-Patient Request Entry Form; ";
    }
    void closing() {
        QFETCH(bool, nurse);
        QFETCH(QString, trail);
        start();
        int silenced = 0;
        outpatient::setPendingAnnouncer([&] { ++silenced; });
        m_fixture->clearTrail();
        withOutRequest(nurse ? nurseRequest(QStringLiteral("310203B"), QStringLiteral("NR-24019"))
                             : visit(QStringLiteral("310201B")),
                       [](frmOutRequest& w) { QTest::mouseClick(child<QPushButton>(&w, "cmdClose"), Qt::LeftButton); });
        QCOMPARE(m_fixture->trail(), trail);
        QCOMPARE(silenced, 1);
    }

    // Without the out-patient part the openers say the windows are not there; provided, they open them.
    void openersReachTheWindows() {
        start();
        openers::resetAll();
        forms::test::ScriptedResponder answers;
        openers::outRequest().show();
        openers::communications().show(openers::Showing::Modeless);
        QCOMPARE(answers.texts(), (QStringList{"Out-Patient Request Entry is not available yet.",
                                               "The pending nurse-request list is not available yet."}));
        outpatient::provideWindows();
        openers::outRequest().members() = visit(QStringLiteral("310201B"));
        QStringList opened;
        forms::test::whenModalShown([&](QWidget* w) { opened << w->objectName(); });
        openers::outRequest().show();
        openers::communications().show(openers::Showing::Modeless);
        opened << (frmCommunication::instance().isVisible() ? QStringLiteral("frmCommunication") : QString());
        frmCommunication::instance().reject();
        QCOMPARE(opened, (QStringList{"frmOutRequest", "frmCommunication"}));
    }
};

QTEST_MAIN(TestOutRequestWindow)
#include "test_outrequestwindow.moc"
