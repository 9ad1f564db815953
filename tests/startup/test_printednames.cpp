// Every name, description and typed text a report prints stands whole on its page, in its box. The masters
// of the other departments keep their names in columns of no set length, so each gets a name longer than any
// box of any report, accented as the hospital's names are: the hospital, the user at the keyboard, the
// doctors, the patients, the exam, the medicine and the supply with their unit, the rental, the package, the
// departments. What the section's own windows take is typed as long as its box takes it (a walk-in's names to
// the length the walk-in register keeps, a supply request's remark, a nebulization's medicine, remark and
// therapists), and the stations' typed requests are as long. The rows the reports read are saved through
// the program's own windows, each report printed as its window or launcher prints it, and every printed page
// read back: no text is cut, each name stands whole, in order, in one field, and in the PDF every word stands
// inside the field the page gives it, never over its neighbour.

#include "printednames.h"

#include "app/allwindows.h"
#include "cashpatients/cashsupport.h"
#include "chargeslips/frmledger.h"
#include "charging/frmlistofpackage.h"
#include "charging/frmrequest.h"
#include "charging/requestsupport.h"
#include "common/openers.h"
#include "common/sessionstate.h"
#include "hospitaldb/hospitaldb.h"
#include "outpatient/frmcommunication.h"
#include "outpatient/frmoutrequest.h"
#include "outpatient/outpatientsupport.h"
#include "patients/frmaddwalkin.h"
#include "patients/walkinrows.h"
#include "platform/forms/clock.h"
#include "platform/forms/modaltest.h"
#include "platform/reports/context.h"
#include "platform/reports/frmviewreport.h"
#include "platform/reports/modmain.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "platform/reports/reportpreview.h"
#include "platform/reports/textmetrics.h"
#include "receivables/frmreceivableentry.h"
#include "receivables/frmreceivablerequest.h"
#include "resultlayouts/frmresult.h"
#include "startup/frmmainmenurules.h"
#include "startup/reportlaunchersrules.h"
#include "suite/druglist.h"
#include "supplies/frmphentry.h"
#include "supplies/frmphstatus.h"
#include "supplies/supplyentrysupport.h"
#include "support/fixture.h"
#include "support/printedfields.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace printednames;

class TestPrintedNames : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    PrintedNames m_printed;
    int m_roads = 0;
    QStringList m_problems;

    db::Connection& db() { return m_fx->db(); }

    // Says every text found not printed whole, and fails when there is one; counts the roads walked.
    void expectEveryNameWhole() {
        ++m_roads;
        for (const QString& p : std::as_const(m_problems))
            qWarning("%s", qPrintable(p));
        QVERIFY2(m_problems.isEmpty(), qPrintable(QStringLiteral("%1 texts not printed whole").arg(m_problems.size())));
    }

    // Checks the report open now and keeps what is wrong with it.
    void checkPrinted(const QString& what, const QStringList& parts) { m_problems << m_printed.check(what, parts); }

    // A line typed into a request window's grid: department, code and, for a doctor's fee, its price.
    static void typeCharge(Tessellon::ctlGrid* g, const QString& dept, const QString& code) {
        if (dept != u"MD") {
            requesttest::typeLine(g, dept, code);
            return;
        }
        requesttest::typeCell(g, dept);
        requesttest::typeCell(g, code);
        requesttest::enterUntil(g, charging::Price);
        requesttest::typeCell(g, QStringLiteral("500"));
        requesttest::enterUntil(g, charging::Dept);
    }

    // The requesting doctor, an exam, a medicine, a supply, a rental and the doctor's fee, typed into a
    // request window and saved with its slip printed; the slip is checked as the viewer shows it.
    void chargeAndPrintSlip(charging::RequestWindow& w, const QString& what, const PersonName& patient) {
        auto* doctor = requesttest::child<QLineEdit>(&w, "txtDoctorID");
        doctor->setFocus();
        doctor->selectAll();
        QTest::keyClicks(doctor, QStringLiteral("D101"));
        QTest::keyClick(doctor, Qt::Key_Return);
        Tessellon::ctlGrid* g = requesttest::grid(&w);
        for (const auto& [dept, code] : {std::pair{"PA", "PA001"}, std::pair{"PH", "10001"}, std::pair{"CS", "20001"},
                                         std::pair{"EQ", "EQ002"}, std::pair{"MD", "D101"}})
            typeCharge(g, QString::fromLatin1(dept), QString::fromLatin1(code));
        bool shown = false;
        forms::test::whenModalShown([&](QWidget*) {
            shown = true;
            checkPrinted(what, patient.parts() + QStringList{kExam, kMedicine, kSupply, kRental, kDoctor.last,
                                                             kDoctor.first, kHospital, kAddress, userName()});
        });
        QTest::mouseClick(requesttest::child<QPushButton>(&w, "cmdSavePrint"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(shown, forms::test::windowWaitMs());
    }

    // A walk-in registered through the walk-in window with its names as long as the register keeps them;
    // answers the hospital number it was given.
    QString registerWalkIn() {
        forms::test::whenModalShown([&](QWidget* d) {
            for (const auto& [box, text] :
                 {std::pair{"txtLastName", kWalkIn.last}, std::pair{"txtFirstName", kWalkIn.first},
                  std::pair{"txtMiddleName", kWalkIn.middle}})
                forms::test::typeText(d->findChild<QLineEdit*>(QString::fromLatin1(box)), text);
            d->findChild<QRadioButton*>(QStringLiteral("optSex_1"))->setChecked(true);
            d->findChild<QRadioButton*>(QStringLiteral("optCivil_1"))->setChecked(true);
            auto* birth = d->findChild<OptionalDateEdit*>(QStringLiteral("mskBdate"));
            birth->setDate(QDate(1988, 2, 29));
            QTest::keyClick(birth, Qt::Key_Return);
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
        });
        frmAddWalkIn::instance().exec();
        const db::Recordset stored = db().open(QStringLiteral("SELECT HospNum, LastName, FirstName, MiddleName FROM "
                                                              "PATIENT_DATA..tbCashPatient WHERE LastName = ?"),
                                               {kWalkIn.last});
        if (stored.eof())
            return {};
        // Registered whole, as typed.
        if (QStringList{stored.text(QStringLiteral("LastName")), stored.text(QStringLiteral("FirstName")),
                        stored.text(QStringLiteral("MiddleName"))} != kWalkIn.parts())
            return {};
        return stored.text(QStringLiteral("HospNum"));
    }

    // The walk-in's assessment of an exam and a medicine, printed (and so saved); paid at the cashier under
    // `receipt`, and the receipt requested through the out-patient request window.
    void assessPayAndRequest(const QString& hospNum, const QString& receipt) {
        cashtest::withAssessment([&](frmAssessment& w) {
            QVERIFY(QTest::qWaitForWindowActive(&w, forms::test::windowWaitMs()));
            cashtest::child<QRadioButton>(&w, "optType_0")->setChecked(true);
            QLineEdit* name = cashtest::box(&w, "txtSname");
            name->setFocus();
            QTest::keyClicks(name, hospNum);
            QTest::keyClick(name, Qt::Key_Return);
            QTRY_COMPARE_WITH_TIMEOUT(cashtest::box(&w, "txtHospNum")->text(), hospNum, forms::test::windowWaitMs());
            QLineEdit* code = cashtest::box(&w, "txtDoctorID");
            code->setFocus();
            QTest::keyClicks(code, QStringLiteral("D101"));
            QTest::keyClick(code, Qt::Key_Return);
            cashtest::typeLine(QStringLiteral("PA"), QStringLiteral("PA001"));
            cashtest::typeLine(QStringLiteral("PH"), QStringLiteral("10001"));
            bool shown = false;
            forms::test::whenModalShown([&](QWidget*) {
                shown = true;
                checkPrinted(QStringLiteral("the walk-in's assessment"),
                             kWalkIn.parts() + QStringList{kExam, kMedicine, kHospital, kAddress, userName()});
            });
            QTest::mouseClick(cashtest::button(&w, "cmdPrint"), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(shown, forms::test::windowWaitMs());
        });
        // The cashier's side: the assessment paid under the receipt, its medicine issued.
        db().execute(QStringLiteral("UPDATE BILLING..tbCashAssessment SET Ornumber = ?, ORDate = '2026-03-16 10:00:00' "
                                    "WHERE HospNum = ?"),
                     {receipt, hospNum});
        hospitaldb::cashierPaid(db(), receipt);
        const double paid =
            db().scalar(QStringLiteral("SELECT SUM(Amount) FROM BILLING..tbCashAssessment WHERE Ornumber = ?"),
                        {receipt})
                .toDouble();
        outpatienttest::withOutRequest(outpatienttest::cashBasis(hospNum, receipt, paid), [&](frmOutRequest& w) {
            requesttest::child<QLineEdit>(&w, "txtDoctorID")->setText(QStringLiteral("D101"));
            QTest::mouseClick(requesttest::child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
        });
        QCOMPARE(
            db().scalar(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ?"), {receipt})
                .toInt(),
            2);
    }

    // The prepaid request forms of the walk-in's receipt and of the out-patient's charges, printed from the
    // prepaid transactions' list.
    void printPrepaidForms(const QString& walkIn) {
        const QString slip = db().scalar(QStringLiteral("SELECT MAX(RefNum) FROM CLINICAL_AREA..tbPulmoMaster WHERE "
                                                        "IDNum = '310201B' AND ItemID = 'PA001'"))
                                 .toString();
        const QList<std::tuple<QString, QString, QStringList>> forms{
            {QStringLiteral("OR-990001"), QStringLiteral("the walk-in's prepaid request form"),
             kWalkIn.parts() + QStringList{kExam, kMedicine}},
            {slip, QStringLiteral("the out-patient's prepaid request form"),
             kOutPatient.parts() + QStringList{kExam, kMedicine, kSupply, kDoctor.last, kDoctor.first}}};
        for (const auto& [search, what, parts] : forms) {
            bool shown = false;
            forms::test::whenModalShown([&](QWidget* w) {
                auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtTextSearch"));
                box->setFocus();
                box->clear();
                QTest::keyClicks(box, search);
                QTest::keyClick(box, Qt::Key_Return);
                forms::test::whenModalShown([&](QWidget*) {
                    shown = true;
                    checkPrinted(what, parts + QStringList{kHospital, kAddress, userName()});
                });
                QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("Label2")), Qt::LeftButton);
                QTRY_VERIFY_WITH_TIMEOUT(shown, forms::test::windowWaitMs());
            });
            openers::prepaidTransactions().show();
            QVERIFY2(shown, qPrintable(what + u' ' + walkIn));
        }
    }

    // The in-patient's ledgers: the statement of account of the patient's ledger window, and the older
    // ledger in its own viewer.
    void printLedgers() {
        bool shown = false;
        forms::test::whenModalShown([&](QWidget* w) {
            forms::test::whenModalShown([&](QWidget*) {
                shown = true;
                checkPrinted(QStringLiteral("the statement of account"),
                             kInPatient.parts() + QStringList{kExam, kMedicine, kSupply, kAddress});
            });
            auto* entry = w->findChild<QLineEdit*>(QStringLiteral("txtRequestEntry"));
            entry->setFocus();
            QTest::keyClicks(entry, QStringLiteral("250101"));
            QTest::keyClick(entry, Qt::Key_Return);
            QTRY_VERIFY_WITH_TIMEOUT(shown, forms::test::windowWaitMs());
            static_cast<QDialog*>(w)->reject();
        });
        openers::patientLedger().show();
        QVERIFY(shown);
        frmLedger& older = frmLedger::instance();
        forms::test::whenModalShown([&](QWidget*) {
            auto* code = older.findChild<QComboBox*>(QStringLiteral("cmbPatientCode"));
            code->setFocus();
            QTest::keyClick(code, Qt::Key_I);
            auto* idNum = older.findChild<QLineEdit*>(QStringLiteral("txtIdNum"));
            // The in-patients of the family name, the patient's admission taken from the list.
            forms::test::whenModalShown([](QWidget* list) {
                QTest::keyClick(list->findChild<QLineEdit*>(QStringLiteral("txtSearch")), Qt::Key_Return);
            });
            QTest::keyClicks(idNum, QStringLiteral("IB"));
            QTest::keyClick(idNum, Qt::Key_Return);
            QTest::mouseClick(older.findChild<QPushButton*>(QStringLiteral("cmdView")), Qt::LeftButton);
        });
        older.exec();
        frmViewReport* viewer = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* v = qobject_cast<frmViewReport*>(top); v && v->isVisible())
                viewer = v;
        }
        QVERIFY(viewer);
        QVERIFY(viewer->CRViewer1()->reportSource());
        m_problems << m_printed.check(QStringLiteral("the older ledger"), viewer->CRViewer1()->reportSource(),
                                      kInPatient.parts() + QStringList{kExam, kMedicine, kSupply, kHospital, kAddress});
        viewer->close();
    }

    // Opens a report of the main window's own launches (a census refreshes its day first).
    static void openLaunch(const mainmenu::ReportLaunch& launch) {
        if (!launch.refreshProcedure.isEmpty())
            session().SharedConnection->call(launch.refreshProcedure, launch.refreshParameters);
        modMain::OpenReport(reports::resolvePath(reports::programFolder() + launch.reportFile), launch.database,
                            launch.parameters);
    }

    // Every launcher of the menus at the site, over the demo's day.
    void printLaunchers(const QString& site) {
        const launchers::Answers answers{demoDay(), demoDay(), kHospital, kAddress, userName(), site};
        for (const QString& control : launchers::launcherControls()) {
            const std::optional<launchers::Launcher> l = launchers::launcherFor(control, site);
            if (!l)
                continue;
            const QString file = l->reportFile.section(u'\\', -1);
            const QString path = reports::resolvePath(reports::programFolder() + l->reportFile);
            if (l->atDatabase)
                modMain::OpenReportAtDatabase(path, launchers::reportDatabase(), launchers::valuesFor(*l, answers));
            else
                modMain::OpenReport(path, launchers::reportDatabase(), launchers::valuesFor(*l, answers));
            checkPrinted(QStringLiteral("%1 at %2 (%3)").arg(control, site, file), dayReportNames(control, file));
        }
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(), "pdftotext is missing"); }

    void init() {
        m_problems.clear();
        m_fx = std::make_unique<testsupport::Fixture>(testsupport::Fixture::Data::Demo);
        nameMastersAtLength(db());
        m_fx->logIn();
        SessionState& s = session();
        s.DrugObj->InitConnect(s.SharedConnection);
        s.DrugList = std::make_shared<Brevanok::clsListdrugs>();
        s.DrugList->InitConnection(s.SharedConnection);
        frmRequest::instance().resetMembers();
        frmOutRequest::instance().resetMembers();
        app::provideAllWindows();
    }
    void cleanup() {
        reports::CurrentReport().reset();
        m_fx.reset();
    }

    // An in-patient's and an out-patient's charges saved and their slips printed through the request
    // windows; then every report of the day's lines, as the menus' launchers and the transaction report's
    // options print them.
    void chargesAndTheDaysReports() {
        forms::test::ScriptedResponder answers;
        requesttest::withRequest(requesttest::ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            chargeAndPrintSlip(w, QStringLiteral("the in-patient's charge slip"), kInPatient);
        });
        outpatienttest::withOutRequest(outpatienttest::visit(QStringLiteral("310201B")), [&](frmOutRequest& w) {
            chargeAndPrintSlip(w, QStringLiteral("the out-patient's charge slip"), kOutPatient);
        });
        for (const QString& name : kWalkIn.parts())
            QCOMPARE(name.size(), kWalkInNameLength);
        const QString walkIn = registerWalkIn();
        QVERIFY(!walkIn.isEmpty());
        assessPayAndRequest(walkIn, QStringLiteral("OR-990001"));
        // Late charges of the in-patient's earlier, billed admission.
        forms::test::whenModalShown([&](QWidget*) {
            chargeAndPrintSlip(frmReceivableRequest::instance(), QStringLiteral("the late charges' slip"), kInPatient);
        });
        openers::receivableRequest().open({QStringLiteral("250101"), QStringLiteral("I")});
        // The older late-charge window, on the patient's billed admission of two years ago.
        {
            bool shown = false;
            forms::test::whenModalShown([&](QWidget*) {
                frmReceivableEntry& w = frmReceivableEntry::instance();
                auto* doctor = requesttest::child<QLineEdit>(&w, "txtDoctorID");
                doctor->setFocus();
                QTest::keyClicks(doctor, QStringLiteral("D101"));
                QTest::keyClick(doctor, Qt::Key_Return);
                Tessellon::ctlGrid* g = requesttest::grid(&w);
                g->setRow(1);
                g->setCol(1);
                requesttest::typeCell(g, QStringLiteral("PA"));
                requesttest::typeCell(g, QStringLiteral("PA001"));
                forms::test::whenModalShown([&](QWidget*) {
                    shown = true;
                    checkPrinted(QStringLiteral("the older late charges' slip"),
                                 kInPatient.parts() + QStringList{kExam, kHospital, kAddress, userName()});
                });
                QTest::mouseClick(requesttest::child<QPushButton>(&w, "cmdSavePrint"), Qt::LeftButton);
                QTRY_VERIFY_WITH_TIMEOUT(shown, forms::test::windowWaitMs());
            });
            openers::ReceivableEntryMembers billed;
            billed.IdNumber = QStringLiteral("240877");
            openers::receivableEntry().open(billed);
            QVERIFY(shown);
        }
        printPrepaidForms(walkIn);
        printLedgers();
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE ItemID = 'PA001' "
                                            "AND DoctorID = 'D101' AND IDNum IN ('250101', '310201B')"))
                     .toInt(),
                 3);
        printLaunchers(QStringLiteral("DEMO"));
        printLaunchers(QStringLiteral("ZAQ"));
        openLaunch(mainmenu::statisticalReport(demoDay(), demoDay(), kHospital));
        checkPrinted(QStringLiteral("the statistical report"),
                     dayReportNames(QString(), QStringLiteral("PulmoStatisticalReport.RPT")));
        for (const QString& group :
             {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}) {
            for (const bool perExam : {false, true}) {
                const mainmenu::ReportLaunch launch = mainmenu::transactionReport(
                    {demoDay(), demoDay(), group, QStringLiteral("PA001"), perExam ? "OK" : "NO"},
                    QStringLiteral("DEMO"), kHospital, kAddress);
                openLaunch(launch);
                const QStringList in{kInPatient.last, kInPatient.first}, out{kOutPatient.last, kOutPatient.first},
                    walkIn{kWalkIn.last, kWalkIn.first};
                const QStringList patients = group == u"0"   ? in
                                             : group == u"1" ? out
                                             : group == u"2" ? walkIn
                                                             : in + out + walkIn;
                checkPrinted(QStringLiteral("transaction report, group %1%2").arg(group, perExam ? ", per exam" : ""),
                             patients + QStringList{kExam, kHospital, kAddress});
            }
        }
        expectEveryNameWhole();
    }

    // A blood gas exam charged through the in-patient request window, then its result saved and printed
    // through each result window that prints a report of its own: the reference window's new result first,
    // then each of the others on the stored result, the pulmonologist looked up by code where the window
    // shows one and has none yet.
    void resultsPrintNamesWhole() {
        forms::test::ScriptedResponder answers;
        requesttest::withRequest(requesttest::ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            auto* doctor = requesttest::child<QLineEdit>(&w, "txtDoctorID");
            doctor->setFocus();
            doctor->selectAll();
            QTest::keyClicks(doctor, QStringLiteral("D101"));
            QTest::keyClick(doctor, Qt::Key_Return);
            requesttest::typeLine(requesttest::grid(&w), QStringLiteral("PA"), QStringLiteral("PA001"));
            requesttest::clickSave(w);
        });
        const QString request =
            db().scalar(
                    QStringLiteral("SELECT MAX(RequestNum) FROM CLINICAL_AREA..tbPulmoMaster WHERE IDNum = '250101' "
                                   "AND ItemID = 'PA001' AND DoctorID = 'D101'"))
                .toString();
        QVERIFY(!request.isEmpty());
        const QStringList names = kInPatient.parts() + kDoctor.parts() + QStringList{kExam, kHospital, kAddress};
        const QStringList signed_ = names + kPulmonologist.parts();
        struct Window {
            const char* name;
            std::function<void(const openers::ResultWindowMembers&)> open;
            QStringList parts;
        };
        const auto opener = [](openers::Window<openers::ResultWindowMembers>& w) {
            return [&w](const openers::ResultWindowMembers& m) { w.open(m); };
        };
        const QList<Window> windows{
            {"the reference window (ABGResult.RPT)", opener(openers::resultVer3()), signed_ + kUser.parts()},
            {"site QVLB's window (Pulmo_PrintResult.rpt)", opener(openers::resultQVLB()), signed_},
            {"site ZAQ's window (Pulmo_PrintResult_ZAQ.rpt)", opener(openers::resultZAQ()), signed_},
            {"the generic window (pulmoresultABG.RPT)",
             [](const openers::ResultWindowMembers& m) { frmResult::showModal(m); }, signed_},
            {"the sample-detail window (PulmoResult_ABG.rpt)", opener(openers::abgResult()), names + kUser.parts()},
            // The peak-flow result names the requesting doctor by family and given name.
            {"the peak-flow window (PrintResultPeak.RPT)", opener(openers::resultPeak()),
             kInPatient.parts() + kPulmonologist.parts() +
                 QStringList{kDoctor.last, kDoctor.first, kExam, kHospital, kAddress}},
        };
        bool first = true;
        for (const Window& window : windows) {
            bool shown = false;
            forms::test::whenModalShown([&](QWidget* w) {
                auto* pulmonologist = w->findChild<QLineEdit*>(QStringLiteral("txtPulmonologist"));
                if (pulmonologist && pulmonologist->isVisible() && pulmonologist->text().trimmed().isEmpty()) {
                    pulmonologist->setFocus();
                    QTest::keyClicks(pulmonologist, QStringLiteral("D102"));
                    w->findChild<QAbstractButton*>(QStringLiteral("cmdPulmonologist"))->click();
                }
                forms::test::whenModalShown([&](QWidget*) {
                    shown = true;
                    checkPrinted(QString::fromLatin1(window.name), window.parts);
                });
                QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdPrint")), Qt::LeftButton);
                QTRY_VERIFY_WITH_TIMEOUT(shown, forms::test::windowWaitMs());
            });
            window.open({QStringLiteral("100101"), QStringLiteral("250101"), request, !first});
            QVERIFY2(shown, window.name);
            first = false;
        }
        expectEveryNameWhole();
    }

    // The section's own work of the day through its windows, each printed as its window prints it: supply
    // requests to the pharmacy and the central supply and their forms by patient; a nebulization sheet; the
    // stations' package slip and nurse request forms; a receipt's prepaid request form; the patient's
    // ledgers; the censuses of the day and the log-in list.
    void slipsAndListsPrintNamesWhole() {
        forms::test::ScriptedResponder answers;
        // Two supply requests of the out-patient, printed by patient from their status lists.
        for (const bool pharmacy : {true, false}) {
            SupplyEntryWindow& entry = pharmacy ? static_cast<SupplyEntryWindow&>(frmPHEntry::instance())
                                                : static_cast<SupplyEntryWindow&>(frmCSEntry::instance());
            forms::test::whenModalShown([&](QWidget*) {
                supplyentrytest::chooseOutPatient(&entry, QStringLiteral("310201B"));
                supplyentrytest::enter(&entry, pharmacy ? QStringLiteral("10001") : QStringLiteral("20001"));
                if (pharmacy)
                    supplyentrytest::enter(&entry, QStringLiteral("BID"));
                supplyentrytest::enter(&entry, QStringLiteral("2"));
                supplyentrytest::enter(&entry, kSupplyRemark);
                supplyentrytest::click(&entry, "cmdMedOption_0");
            });
            entry.open(openers::Showing::Modal);
            const QString request = db().scalar(QStringLiteral("SELECT MAX(RequestNum) FROM STATION..tbNurseLogBook "
                                                               "WHERE IdNum = '310201B' AND StationID = 'PA' AND "
                                                               "DepartmentID = ?"),
                                                {pharmacy ? QStringLiteral("PH") : QStringLiteral("CS")})
                                        .toString();
            QVERIFY2(!request.isEmpty(), qPrintable(answers.texts().join(u'|')));
            frmPHStatus& status = pharmacy ? frmPHStatus::pharmacy() : frmPHStatus::centralSupply();
            bool shown = false;
            forms::test::whenModalShown([&](QWidget*) {
                QTreeWidget* list = supplyentrytest::child<QTreeWidget>(&status, "lvwListAssessment");
                for (int r = 0; r < list->topLevelItemCount(); ++r) {
                    if (list->topLevelItem(r)->text(8) == request)
                        list->setCurrentItem(list->topLevelItem(r));
                }
                forms::test::whenModalShown([&](QWidget*) {
                    shown = true;
                    checkPrinted(pharmacy ? QStringLiteral("the pharmacy request by patient")
                                          : QStringLiteral("the supply request by patient"),
                                 kOutPatient.parts() + QStringList{pharmacy ? kMedicine : kSupply, kSupplyRemark,
                                                                   kHospital, kAddress, userName()});
                });
                supplyentrytest::click(&status, "btnPrint");
            });
            status.open();
            QVERIFY2(shown, pharmacy ? "pharmacy" : "supply");
        }

        // A nebulization given to the in-patient, typed on the sheet and printed.
        {
            bool shown = false;
            forms::test::whenModalShown([&](QWidget* w) {
                auto type = [w](const char* box, const QString& text) {
                    auto* edit = w->findChild<QLineEdit*>(QString::fromLatin1(box));
                    edit->setFocus();
                    edit->selectAll();
                    QTest::keyClick(edit, Qt::Key_Delete);
                    forms::test::typeText(edit, text);
                };
                type("txtRequestEntry", QStringLiteral("250101"));
                QTest::keyClick(w->findChild<QLineEdit*>(QStringLiteral("txtRequestEntry")), Qt::Key_Return);
                QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdAdd")), Qt::LeftButton);
                type("txtMedicine", kNebulized);
                type("txtRemarks", kNebulizationRemark);
                for (const char* therapist : {"txtPulmoTherapist1", "txtPulmoTherapist2", "txtPulmoTherapist3"})
                    type(therapist, userName());
                QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
                forms::test::whenModalShown([&](QWidget*) {
                    shown = true;
                    checkPrinted(QStringLiteral("the nebulization sheet"),
                                 kInPatient.parts() +
                                     QStringList{kNebulized, kNebulizationRemark, userName(), kHospital, kAddress});
                });
                QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdPrint")), Qt::LeftButton);
                QTRY_VERIFY_WITH_TIMEOUT(shown, forms::test::windowWaitMs());
            });
            openers::nebulization().show();
            QVERIFY(shown);
        }

        // The ICU's package line, printed from the package list.
        {
            bool shown = false;
            forms::test::whenModalShown([&](QWidget* w) {
                auto* list = w->findChild<QTableView*>(QStringLiteral("grdRequest"));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualRect(list->model()->index(0, 1)).center());
                forms::test::whenModalShown([&](QWidget*) {
                    shown = true;
                    checkPrinted(QStringLiteral("the package slip"),
                                 kWardPatient.parts() + QStringList{kPackage, kHospital, kAddress, userName()});
                });
                w->findChild<QAction*>(QStringLiteral("btnPrint"))->trigger();
            });
            frmListOfPackage::instance().exec();
            QVERIFY(shown);
        }

        // The stations' nurse requests, listed modeless: the request form, and at site PXN the order of another
        // doctor to recognize.
        for (const bool recognize : {false, true}) {
            settingsForWriting().ClientName = recognize ? QStringLiteral("PXN") : QStringLiteral("DEMO");
            frmCommunication& list = frmCommunication::instance();
            list.open();
            const QString admission = recognize ? QStringLiteral("250109") : QStringLiteral("250102");
            QAbstractItemModel* rows = list.mfgrdPatient()->model();
            for (int r = 0; r < rows->rowCount(); ++r) {
                for (int c = 0; c < rows->columnCount(); ++c) {
                    if (rows->index(r, c).data().toString().trimmed() == admission)
                        list.mfgrdPatient()->setCurrentIndex(rows->index(r, 0));
                }
            }
            bool shown = false;
            forms::test::whenModalShown([&](QWidget*) {
                shown = true;
                checkPrinted(recognize ? QStringLiteral("the nurse request to recognize")
                                       : QStringLiteral("the nurse request form"),
                             kWardPatient.parts() + QStringList{kExam, kStationDoctor, kNurse, kStationRemark,
                                                                kHospital, kAddress, userName()});
            });
            QTest::mouseClick(requesttest::child<QPushButton>(&list, recognize ? "cmdRecognize" : "cmdPrint"),
                              Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(shown, forms::test::windowWaitMs());
            list.reject();
        }
        settingsForWriting().ClientName = QStringLiteral("DEMO");

        // The censuses of the day, as the File Maintenance group launches them.
        openLaunch(mainmenu::censusByStation(Clock::today()));
        checkPrinted(QStringLiteral("the census by station"), kInPatient.parts());
        openLaunch(mainmenu::allPatientCensus(Clock::today()));
        checkPrinted(QStringLiteral("the census of all patients"), kInPatient.parts());

        // Every log-in, the user's own among them, printed from the log viewer.
        {
            bool shown = false;
            forms::test::whenModalShown([&](QWidget* w) {
                QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdPrint")), Qt::LeftButton);
                w->findChild<QRadioButton*>(QStringLiteral("optAll"))->setChecked(true);
                forms::test::whenModalShown([&](QWidget*) {
                    shown = true;
                    checkPrinted(QStringLiteral("the log-in list"), {userName(), kHospital, kAddress});
                });
                QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdPrint1")), Qt::LeftButton);
                QTRY_VERIFY_WITH_TIMEOUT(shown, forms::test::windowWaitMs());
            });
            openers::userLogsViewer().show();
            QVERIFY(shown);
        }
        expectEveryNameWhole();
    }

    // The three roads above printed every file of the Reports folder.
    void everyReportFileWasPrinted() {
        if (m_roads < 3)
            QSKIP("the roads that print the reports did not all run");
        QSet<QString> folder;
        for (const QString& f : QDir(reports::reportsFolder()).entryList(QDir::Files))
            folder << f.toLower();
        QStringList unprinted = (folder - m_printed.files()).values();
        unprinted.sort();
        QVERIFY2(unprinted.isEmpty(), qPrintable(unprinted.join(u' ')));
    }
};

QTEST_MAIN(TestPrintedNames)
#include "test_printednames.moc"
