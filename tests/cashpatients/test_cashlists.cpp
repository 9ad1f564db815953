// The cash patient lists on the demo data with their real widgets: the in-patients under cash basis handing
// the chosen admission and its receipt to the in-patient request window; the cash link list, the cash
// patient listing's three roads into the older cash request window, and that window's save (read back from
// every table it writes, all or nothing, a receipt's item requested once).

#include "cashpatients/frmcashpatient.h"
#include "cashpatients/frmlistcashcomm.h"
#include "cashpatients/frmlistcashinpatient.h"
#include "cashpatients/frmoutpatient.h"
#include "cashpatients/windows.h"
#include "cashsupport.h"
#include "charging/windows.h"
#include "common/openers.h"
#include "common/sessionstate.h"
#include "platform/grid/ctlgrid.h"
#include "suite/recordsetmodel.h"

#include <QDateEdit>
#include <QTableView>
#include <QTableWidget>

using namespace cashtest;
using cashrequest::RequestLine;

namespace {

// What the older cash request window showed when it opened.
struct RequestShown {
    QString hospNo, opdNo, roomNo, last, birth, age, town, doctorId, orNo;
    int sex = -1;
    int civil = -1;
    QList<RequestLine> lines;
    bool cashRequest = false;
};

int checkedOf(QWidget* w, const QString& prefix, int options) {
    for (int i = 0; i < options; ++i) {
        if (w->findChild<QRadioButton*>(prefix + QString::number(i))->isChecked())
            return i;
    }
    return -1;
}

RequestShown shownIn(frmOutPatient& w) {
    RequestShown r;
    r.hospNo = box(&w, "txtHospNo")->text();
    r.opdNo = box(&w, "txtOPDNo")->text();
    r.roomNo = box(&w, "txtRoomNo")->text();
    r.last = box(&w, "txtSname")->text();
    r.birth = box(&w, "txtBirth")->text();
    r.age = box(&w, "txtAge")->text();
    r.town = box(&w, "txtTown")->text();
    r.doctorId = box(&w, "txtDoctorID")->text();
    r.orNo = box(&w, "txtOrNo")->text();
    r.sex = checkedOf(&w, QStringLiteral("optSex_"), 2);
    r.civil = checkedOf(&w, QStringLiteral("optCivil_"), 6);
    r.lines = w.lines();
    r.cashRequest = w.CashRequest();
    return r;
}

// Opens the cash link list, chooses its row `row` and acts on the listing that opens.
void throughLink(int row, const std::function<void(frmCashPatient&)>& listing) {
    forms::test::whenModalShown([&](QWidget*) {
        frmListCashComm& links = frmListCashComm::instance();
        QTableView* grid = child<QTableView>(&links, "grdPatient");
        grid->setCurrentIndex(links.model()->index(row, 0));
        forms::test::whenModalShown([&](QWidget*) { listing(frmCashPatient::instance()); });
        QTest::mouseClick(child<QPushButton>(&links, "cmdChoose"), Qt::LeftButton);
    });
    frmListCashComm::instance().open();
}

// Presses Display on the listing and acts on the request window that opens.
void display(frmCashPatient& listing, const std::function<void(frmOutPatient&)>& request) {
    forms::test::whenModalShown([&](QWidget*) { request(frmOutPatient::instance()); });
    QTest::mouseClick(child<QPushButton>(&listing, "cmdDisplay"), Qt::LeftButton);
}

} // namespace

class TestCashLists : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;
    db::Connection& db() { return m_fixture->db(); }

private Q_SLOTS:
    void init() {
        m_fixture = chargingtest::demoSession();
        cashpatients::provideWindows();
        m_fixture->clearTrail();
    }
    void cleanup() {
        openers::resetAll();
        m_fixture.reset();
    }

    // ---- In-patients under cash basis ----

    // The chosen in-patient's admission opens the request window in cash-basis mode, with the receipt and
    // amount of the payment on the row (the opener has none to give), or the opener's own when it gives one;
    // the list closes when the request window has.
    void cashInPatientHandedToTheRequestWindow_data() {
        QTest::addColumn<QString>("openerReceipt");
        QTest::addColumn<double>("openerAmount");
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<double>("amount");
        QTest::newRow("the row's payment") << "" << 0.0 << "OR-778830" << 1740.0;
        QTest::newRow("the opener's payment") << "OR-900001" << 99.5 << "OR-900001" << 99.5;
    }
    void cashInPatientHandedToTheRequestWindow() {
        QFETCH(QString, openerReceipt);
        QFETCH(double, openerAmount);
        QFETCH(QString, receipt);
        QFETCH(double, amount);
        forms::test::ScriptedResponder answers;
        openers::RequestMembers handed;
        bool requestShown = false;
        openers::request().provide([&](openers::Showing showing) {
            QCOMPARE(showing, openers::Showing::Modal);
            handed = openers::request().members();
            requestShown = true;
        });
        openers::cashInPatientList().members() = {openerReceipt, openerAmount};
        openers::cashInPatientList().show(openers::Showing::Modeless);
        frmListCashInPatient& list = frmListCashInPatient::instance();
        QVERIFY(list.isVisible());
        QVERIFY(!list.isModal());
        QCOMPARE(list.windowTitle(), QStringLiteral("List of Patients"));
        QTableView* grid = child<QTableView>(&list, "mfgrdPatient");
        QCOMPARE(list.model()->rowCount(), 1);
        QVERIFY(child<QPushButton>(&list, "cmdChoose")->isEnabled());
        QTest::keyClick(grid, Qt::Key_A); // other keys choose nothing
        QVERIFY(!requestShown);
        QTest::keyClick(grid, Qt::Key_Return);
        QVERIFY(requestShown);
        QCOMPARE(handed.PatIdNum, QStringLiteral("250110"));
        QVERIFY(handed.CashBasis);
        QCOMPARE(handed.CashOrNum, receipt);
        QCOMPARE(handed.CashPrice, amount);
        QVERIFY(!handed.NurseCommnunication);
        QCOMPARE(handed.PatientType, QStringLiteral("I"));
        QVERIFY(!list.isVisible());
        QVERIFY(answers.prompts().isEmpty());
    }

    // The request window itself takes the paid lines of the receipt.
    void cashInPatientRequestWindowHoldsThePaidLines() {
        charging::provideWindows();
        forms::test::ScriptedResponder answers;
        QString orNo;
        int lines = 0;
        openers::cashInPatientList().members() = {QString(), 0.0};
        openers::cashInPatientList().show(openers::Showing::Modeless);
        frmListCashInPatient& list = frmListCashInPatient::instance();
        forms::test::whenModalShown([&](QWidget* w) {
            orNo = box(w, "txtOrNo")->text();
            lines = w->findChild<Tessellon::ctlGrid*>(QStringLiteral("grdInput"))->Rows() - 1;
        });
        QTest::mouseClick(child<QPushButton>(&list, "cmdChoose"), Qt::LeftButton);
        QCOMPARE(orNo, QStringLiteral("OR-778830"));
        QCOMPARE(lines, 1);
    }

    // Nothing to list: the list says so, does not show, and the user is back in the in-patient list.
    void nothingToListGoesBack() {
        db().execute(QStringLiteral("UPDATE BILLING..tbCashAssessment SET Status = 'R' WHERE IdNum = '250110'"));
        forms::test::ScriptedResponder answers;
        int inPatientListShown = 0;
        openers::inPatientList().provide([&](openers::Showing) { ++inPatientListShown; });
        openers::cashInPatientList().show(openers::Showing::Modeless);
        QVERIFY(!frmListCashInPatient::instance().isVisible());
        QCOMPARE(answers.texts(), QStringList{"No data to process."});
        QCOMPARE(answers.last().title, QStringLiteral("Message"));
        QTRY_COMPARE(inPatientListShown, 1);
    }

    // An admission the master patient search cannot open is not handed over; the list stays.
    void admissionNotFound() {
        db().execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, TransDate, RevenueID, "
                                    "ItemID, Quantity, Amount, IdNum, Ornumber, ORDate) VALUES ('PA3010', 'GONE, "
                                    "PATIENT', '2026-03-16 08:00:00', 'PA', 'PA001', 1, 1450, '999999', 'OR-778850', "
                                    "'2026-03-16 08:30:00')"));
        forms::test::ScriptedResponder answers;
        bool requested = false;
        openers::request().provide([&](openers::Showing) { requested = true; });
        openers::cashInPatientList().show(openers::Showing::Modeless);
        frmListCashInPatient& list = frmListCashInPatient::instance();
        QTableView* grid = child<QTableView>(&list, "mfgrdPatient");
        int gone = -1;
        for (int r = 0; r < list.model()->rowCount(); ++r) {
            if (list.model()->text(r, 1) == u"999999")
                gone = r;
        }
        QVERIFY(gone >= 0);
        grid->setCurrentIndex(list.model()->index(gone, 0));
        QTest::mouseClick(child<QPushButton>(&list, "cmdChoose"), Qt::LeftButton);
        QVERIFY(!requested);
        QCOMPARE(answers.texts(), QStringList{"No Patient Found."});
        QVERIFY(list.isVisible());
        QTest::mouseClick(child<QPushButton>(&list, "cmdCancel"), Qt::LeftButton);
        QVERIFY(!list.isVisible());
    }

    // ---- The cash link list and the listing ----

    // A walk-in's cash link: the listing searches the payer's surname among the walk-ins; Display fills the
    // request window with the walk-in and the payment's exams of the section, each "PA" with its
    // classification; Save writes a request row per exam under the receipt and the user is back in the list.
    void walkInRoadSaved() {
        forms::test::ScriptedResponder answers;
        QString payer, searched, type;
        bool addEnabled = false;
        RequestShown shown;
        bool linkListOpenAfter = false;
        forms::test::whenModalShown([&](QWidget*) {
            frmListCashComm& links = frmListCashComm::instance();
            QCOMPARE(links.model()->text(0, 0), QStringLiteral("OR-778845"));
            forms::test::whenModalShown([&](QWidget*) {
                frmCashPatient& listing = frmCashPatient::instance();
                payer = child<QLabel>(&listing, "lblPatientName")->text();
                searched = box(&listing, "txtName")->text();
                type = child<QComboBox>(&listing, "cboSearchBy")->currentText();
                addEnabled = button(&listing, "cmdAddNew")->isEnabled();
                display(listing, [&](frmOutPatient& request) {
                    shown = shownIn(request);
                    QTest::mouseClick(button(&request, "cmdSave"), Qt::LeftButton);
                });
            });
            QTest::mouseClick(button(&links, "cmdChoose"), Qt::LeftButton);
            linkListOpenAfter = links.isVisible();
        });
        frmListCashComm::instance().open();
        QCOMPARE(payer, QStringLiteral("CORPUZ, MARK ANTHONY DE GUZMAN"));
        QCOMPARE(searched, QStringLiteral("CORPUZ"));
        QCOMPARE(type, QStringLiteral("Walk In"));
        QVERIFY(addEnabled);
        QCOMPARE(shown.hospNo, QStringLiteral("W1003"));
        QCOMPARE(shown.opdNo, QStringLiteral("CASH"));
        QCOMPARE(shown.roomNo, QStringLiteral("OPD"));
        QCOMPARE(shown.birth, QStringLiteral("10/10/2001"));
        QCOMPARE(shown.sex, 0);
        QCOMPARE(shown.civil, 1);
        QCOMPARE(shown.orNo, QStringLiteral("OR-778845"));
        QVERIFY(shown.cashRequest);
        QCOMPARE(shown.lines.size(), 1);
        QCOMPARE(shown.lines[0].mid(1, 7),
                 (QStringList{"PA", "PA005", "NEBULIZATION (PER SESSION)", "280.00", "2", "560.00", "A"}));
        QVERIFY(linkListOpenAfter);
        QCOMPARE(answers.texts(), QStringList{"Requests has been saved."});
        QCOMPARE(rowsOf(db(),
                        "SELECT HospNum, IDNum, ItemID, Amount, DoctorID, PatientType, RefNum, UserID, Quantity, "
                        "RevenueID, RequestStatus FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ?",
                        {"OR-778845"}),
                 (QList<QStringList>{{"W1003", "CASH", "PA005", "560", "", "O", "OR-778845", "1001", "2", "PA", "X"}}));
        QCOMPARE(count(db(), "SELECT RequestNum FROM CLINICAL_AREA..tbPulmoCounter"), 5015);
        const QString trail = m_fixture->trail();
        for (const char* line :
             {"Open Cash Patient Listing Form; ", "Open Out-Patient Request Entry Form; ",
              "Click Display and Exit Cash Patient Listing Form; ", "Exit Cash Patient Listing Form; ", "Click Save; ",
              "Exit Out-Patient Request Entry Form; "})
            QVERIFY2(trail.contains(QString::fromLatin1(line)), line);
    }

    // A receipt's item is requested once: saving the same link again (the list is not reloaded) is refused
    // with one message and nothing more is written.
    void receiptItemRequestedOnce() {
        forms::test::ScriptedResponder answers;
        forms::test::whenModalShown([&](QWidget*) {
            frmListCashComm& links = frmListCashComm::instance();
            for (int pass = 0; pass < 2; ++pass) {
                forms::test::whenModalShown([&](QWidget*) {
                    display(frmCashPatient::instance(), [&](frmOutPatient& request) {
                        QTest::mouseClick(button(&request, "cmdSave"), Qt::LeftButton);
                    });
                });
                QTest::mouseClick(button(&links, "cmdChoose"), Qt::LeftButton);
            }
        });
        frmListCashComm::instance().open();
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = 'OR-778845'"), 1);
        QCOMPARE(answers.prompts().size(), 2);
        QCOMPARE(answers.prompts()[0].text, QStringLiteral("Requests has been saved."));
        QVERIFY(answers.prompts()[1].details.contains(QStringLiteral("already requested")));
    }

    // A payment that is no official receipt: an exam without an amount stops the save and asks for its
    // quantity; otherwise each exam is requested under a new older slip number and a doctor's fee is charged
    // to the doctor, in one transaction.
    void otherPayment() {
        db().execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, TransDate, RevenueID, "
                                    "ItemID, Quantity, Amount, IdNum, HospNum, Ornumber, ORDate) VALUES "
                                    "('PA3011', 'ALCANTARA, RODEL MATEO', '2026-03-16 08:00:00', 'PA', 'PA004', 1, 0, "
                                    "'CASH', 'W1001', 'CS-5001', '2026-03-16 08:30:00')"));
        forms::test::ScriptedResponder answers;
        int linkRow = -1;
        forms::test::whenModalShown([&](QWidget*) {
            frmListCashComm& links = frmListCashComm::instance();
            for (int r = 0; r < links.model()->rowCount(); ++r) {
                if (links.model()->text(r, 0) == u"CS-5001")
                    linkRow = r;
            }
            child<QTableView>(&links, "grdPatient")->setCurrentIndex(links.model()->index(linkRow, 0));
            forms::test::whenModalShown([&](QWidget*) {
                display(frmCashPatient::instance(), [&](frmOutPatient& request) {
                    QTest::mouseClick(button(&request, "cmdSave"), Qt::LeftButton);
                    QCOMPARE(request.grid()->Col(), int(cashrequest::Quantity));
                    QVERIFY(request.isVisible());
                    request.grid()->setTextMatrix(1, cashrequest::Amount, QStringLiteral("350.00"));
                    request.grid()->setRows(3);
                    const QStringList fee{"MD", "D101", "(PF) DR. SANTIAGO, RAMON", "", "1", "500.00"};
                    for (int c = 0; c < fee.size(); ++c)
                        request.grid()->setTextMatrix(2, c + 1, fee[c]);
                    QTest::mouseClick(button(&request, "cmdSave"), Qt::LeftButton);
                });
            });
            QTest::mouseClick(button(&links, "cmdChoose"), Qt::LeftButton);
        });
        frmListCashComm::instance().open();
        QVERIFY(linkRow >= 0);
        QCOMPARE(answers.texts(), (QStringList{"Please indicate the quantity for the exam 'PEAK FLOW MEASUREMENT'.",
                                               "Requests has been saved."}));
        QCOMPARE(answers.prompts()[0].title, QStringLiteral("Outpatient Charges"));
        QCOMPARE(rowsOf(db(), "SELECT ItemID, Amount, PatientType FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ?",
                        {"C1221R"}),
                 (QList<QStringList>{{"PA004", "350", "O"}}));
        QCOMPARE(rowsOf(db(),
                        "SELECT ItemID, Amount, RevenueID, BillKind, PatientType FROM BILLING..tbBillTransaction "
                        "WHERE RefNum = ?",
                        {"C1221R"}),
                 (QList<QStringList>{{"D101", "500", "MD", "P", "O"}}));
        QCOMPARE(count(db(), "SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoSlip"), 1222);
    }

    // The database gone during Save: one message, the window open with its lines, nothing written, no
    // number drawn.
    void closedConnectionDuringSave() {
        auto other = m_fixture->openAnother();
        forms::test::ScriptedResponder answers;
        bool open = false;
        int lines = 0;
        throughLink(0, [&](frmCashPatient& listing) {
            display(listing, [&](frmOutPatient& request) {
                session().SharedConnection->close();
                QTest::mouseClick(button(&request, "cmdSave"), Qt::LeftButton);
                open = request.isVisible();
                lines = int(request.lines().size());
            });
        });
        QVERIFY(open);
        QCOMPARE(lines, 1);
        QCOMPARE(answers.prompts().size(), 1);
        QVERIFY(answers.prompts()[0].text.contains(QStringLiteral("closed")));
        QCOMPARE(other->scalar(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = "
                                              "'OR-778845'"))
                     .toInt(),
                 0);
        QCOMPARE(other->scalar(QStringLiteral("SELECT RequestNum FROM CLINICAL_AREA..tbPulmoCounter")).toInt(), 5014);
    }

    // The request window on its own: Enter on a quantity works the line's amount and the total out; a
    // request answering a nurse's order marks the nurse's pending line processed.
    void requestWindowEditingAndNurseOrder() {
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (IdNum, HospNum, PatientType, "
                                    "DepartmentID, RevenueID, ItemID, RequestNum, referencenum) VALUES ('CASH', "
                                    "'W1003', 'O', 'PA', 'PA', 'PA005', 'NR-1', 'REF-1')"));
        forms::test::ScriptedResponder answers;
        QString amount, total;
        frmOutPatient& request = frmOutPatient::instance();
        request.load();
        cashrequest::RequestPatient p;
        p.txtHospNo = QStringLiteral("W1003");
        p.txtOPDNo = QStringLiteral("CASH");
        request.fillPatient(p);
        request.fillPaidExams(QStringLiteral("OR-778845"),
                              {{"PA", "PA005", "NEBULIZATION (PER SESSION)", "280.00", "2", "560.00", "A"}});
        request.setNursingRequest(true);
        forms::test::whenModalShown([&](QWidget*) {
            QVERIFY(QTest::qWaitForWindowActive(&request));
            request.grid()->setRow(1);
            request.grid()->setCol(cashrequest::Quantity);
            request.grid()->EnterCell();
            QLineEdit* entry = box(&request, "txtEntry");
            entry->selectAll();
            QTest::keyClicks(entry, QStringLiteral("3"));
            QTest::keyClick(entry, Qt::Key_Return);
            amount = request.grid()->TextMatrix(1, cashrequest::Amount);
            total = box(&request, "txtTotal")->text();
            request.grid()->setTextMatrix(1, cashrequest::Quantity, QStringLiteral("2"));
            request.grid()->setTextMatrix(1, cashrequest::Amount, QStringLiteral("560.00"));
            QTest::mouseClick(button(&request, "cmdSave"), Qt::LeftButton);
        });
        request.exec();
        QCOMPARE(amount, QStringLiteral("840.00"));
        QCOMPARE(total, QStringLiteral("840.00"));
        QCOMPARE(answers.texts(), QStringList{"Requests has been saved."});
        QCOMPARE(rowsOf(db(), "SELECT RecordStatus FROM STATION..tbNurseCommunicationFile WHERE RequestNum = 'NR-1'"),
                 (QList<QStringList>{{"X"}}));
    }

    // Display with no walk-in chosen says so; Display with another search type opens the request window
    // without copying the walk-in row.
    void displayRefusalsAndOtherTypes() {
        forms::test::ScriptedResponder answers;
        RequestShown shown;
        throughLink(0, [&](frmCashPatient& listing) {
            QLineEdit* name = box(&listing, "txtName");
            name->clear();
            QTest::keyClicks(name, QStringLiteral("NOBODY"));
            QTest::keyClick(name, Qt::Key_Return);
            QTest::mouseClick(button(&listing, "cmdDisplay"), Qt::LeftButton);
            QCOMPARE(answers.texts(), QStringList{"Select a name first!"});
            QCOMPARE(answers.last().title, QStringLiteral("Outpatient Listing"));
            name->clear();
            QTest::keyClicks(name, QStringLiteral("CORPUZ"));
            QTest::keyClick(name, Qt::Key_Return);
            child<QComboBox>(&listing, "cboSearchBy")->setCurrentText(QStringLiteral("Out-Patient"));
            QVERIFY(!button(&listing, "cmdAddNew")->isEnabled());
            display(listing, [&](frmOutPatient& request) { shown = shownIn(request); });
        });
        QCOMPARE(shown.hospNo, QString());
        QCOMPARE(shown.orNo, QString());
    }

    // "Add Walk-In Patient" registers a payer not yet on file; once registered the walk-ins of the name are
    // searched again, so the new one can be displayed; leaving the registration searches nothing.
    void addWalkIn_data() {
        QTest::addColumn<bool>("registered");
        QTest::addColumn<int>("rows");
        QTest::newRow("registered") << true << 2;
        QTest::newRow("left") << false << 1;
    }
    void addWalkIn() {
        QFETCH(bool, registered);
        QFETCH(int, rows);
        forms::test::ScriptedResponder answers;
        int before = -1, after = -1;
        throughLink(0, [&](frmCashPatient& listing) {
            QTableView* grid = child<QTableView>(&listing, "grdOutPatient");
            before = grid->model()->rowCount();
            forms::test::whenModalShown([&](QWidget* d) {
                if (!registered) {
                    QTest::mouseClick(child<QPushButton>(d, "cmdExit"), Qt::LeftButton);
                    return;
                }
                QTest::keyClicks(box(d, "txtLastName"), QStringLiteral("corpuz"));
                QTest::keyClicks(box(d, "txtFirstName"), QStringLiteral("ana"));
                auto* date = d->findChild<QDateEdit*>(QStringLiteral("mskBdate"));
                date->setDate(QDate(1990, 6, 30));
                QTest::keyClick(date, Qt::Key_Return);
                QTest::keyClicks(box(d, "txtHouse"), QStringLiteral("1 main st."));
                box(d, "txtZipCode")->setText(QStringLiteral("1003"));
                QTest::mouseClick(child<QPushButton>(d, "cmdSave"), Qt::LeftButton);
            });
            QTest::mouseClick(button(&listing, "cmdAddNew"), Qt::LeftButton);
            after = grid->model()->rowCount();
        });
        QCOMPARE(before, 1);
        QCOMPARE(after, rows);
        QVERIFY2(answers.prompts().isEmpty(), qPrintable(answers.texts().join(u'|')));
    }

    // The out-patient and in-patient roads pick the patient from the radiology-style list and fill the
    // request window from it; the in-patient's room and attending doctor go too.
    void radioListRoads_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("doctor");
        QTest::newRow("out-patient") << "Out-Patient"
                                     << "PASCUAL"
                                     << "310201B"
                                     << "OPD"
                                     << "";
        QTest::newRow("in-patient") << "In-Patient"
                                    << "VILLANUEVA"
                                    << "250110"
                                    << "210"
                                    << "D108";
    }
    void radioListRoads() {
        QFETCH(QString, type);
        QFETCH(QString, name);
        QFETCH(QString, idNum);
        QFETCH(QString, room);
        QFETCH(QString, doctor);
        forms::test::ScriptedResponder answers;
        RequestShown shown;
        bool listingClosed = false;
        throughLink(0, [&](frmCashPatient& listing) {
            child<QComboBox>(&listing, "cboSearchBy")->setCurrentText(type);
            QLineEdit* box = listing.findChild<QLineEdit*>(QStringLiteral("txtName"));
            box->setText(name);
            forms::test::whenModalShown([&](QWidget* pick) {
                forms::test::whenModalShown([&](QWidget*) {
                    shown = shownIn(frmOutPatient::instance());
                    listingClosed = !listing.isVisible();
                });
                QTest::keyClick(pick->findChild<QLineEdit*>(QStringLiteral("txtSearch")), Qt::Key_Return);
            });
            QTest::keyClick(box, Qt::Key_Return);
        });
        QCOMPARE(shown.opdNo, idNum);
        QCOMPARE(shown.last, name);
        QCOMPARE(shown.roomNo, room);
        QCOMPARE(shown.doctorId, doctor);
        QVERIFY(shown.town.contains(QStringLiteral(", ")));
        QCOMPARE(shown.orNo, QStringLiteral("OR-778845"));
        QVERIFY(listingClosed);
    }
};

QTEST_MAIN(TestCashLists)
#include "test_cashlists.moc"
