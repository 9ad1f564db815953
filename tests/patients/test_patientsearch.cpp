/*
 * Checks the out-patient, regular and cash patient search classes together with the pick lists
 * they open, frmRegisteredOPD and frmPatientList. Before each test, init seeds a company, one
 * patient HZ900 with two open visits on that company's account, three DELA CRUZ patients (one
 * admitted) and two walk-ins, then turns both charge settings off. A search that matches more than
 * one record, or none, opens a pick list, which the tests drive through a callback registered with
 * whenModalShown before the search is called. A ScriptedResponder records every message shown, so
 * the refusal texts and their order can be compared. The refusal matrix sets the two settings and
 * three columns of one visit per row and checks which of the two refusal messages appear, in what
 * order, and whether the visit is accepted.
 */
#include "closedconnection.h"
#include "common/sessionstate.h"
#include "patientrows.h"
#include "patients/patientsearch.h"
#include "patients/picklists.h"
#include "platform/forms/modaltest.h"
#include "support/fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Expected refusal texts, compared whole, with the exact "\r\n" line break and punctuation the
// search class shows.
const QString kClosed = QStringLiteral("Cannot post charges because the patient's account has already been closed.\r\n"
                                       "Please contact BILLING DEPARTMENT for further instructions.");
const QString kPersonal = QStringLiteral("Patient`s with Personal Account is Not Allowed.\r\n"
                                         "Please Use Cash Assessment Entry Option for this Patient.");

// Chooses a row of an open pick list by searching for its code under the given search type.
void pickInList(const QString& code, int searchType = 1) {
    // Captures by value because the callback runs later, when the list opens, after this helper
    // has returned and its reference parameter is gone. It sets the search type, clears any text
    // the list was opened with, types the code, runs the search with Enter and takes the current
    // row with Select.
    forms::test::whenModalShown([=](QWidget* w) {
        w->findChild<QComboBox*>(QStringLiteral("cmbSearch"))->setCurrentIndex(searchType);
        auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
        box->clear();
        QTest::keyClicks(box, code);
        QTest::keyClick(box, Qt::Key_Return);
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdSelect")), Qt::LeftButton);
    });
}

// Makes the row of a code current in an open pick list and presses "Select".
void selectCode(QWidget* w, const QString& code) {
    // Makes current every row whose column 0 holds the code, so the last match wins; when none
    // matches, Select is pressed on whatever row was already current.
    auto* view = w->findChild<QTableView*>(QStringLiteral("grdTable"));
    for (int r = 0; r < view->model()->rowCount(); ++r)
        if (view->model()->index(r, 0).data().toString() == code)
            view->setCurrentIndex(view->model()->index(r, 0));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdSelect")), Qt::LeftButton);
}

// Sets the list up as the cash patient search does.
frmPatientList& cashList(const QString& text) {
    // Configures the shared list instance and returns it, so the caller's exec opens it with these
    // settings; the CashPatients query runs RADIOLOGY..spGlobal_CashPatients, as
    // cashListQueryAndButton checks.
    frmPatientList& list = frmPatientList::instance();
    list.setListCaption(QStringLiteral("Walk In Patients"));
    list.setCurrentCaption(QString());
    list.setPatientRecord(text);
    list.setPatientQuery(frmPatientList::Query::CashPatients);
    list.setEnableAddPatient(true);
    return list;
}

} // namespace

// Each private slot is one Qt Test case; m_fx is rebuilt for every case, so updates made by one
// case never reach the next.
class TestPatientSearch : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;

private Q_SLOTS:
    // Runs before every test function and rebuilds the same rows each time.
    void init() {
        m_fx = std::make_unique<testsupport::Fixture>();
        m_fx->logIn();
        db::Connection& c = m_fx->db();
        rows::addCompany(c, QStringLiteral("C0101"), QStringLiteral("ACME SHIPPING CORP."));
        // One patient with two open visits: a search by the hospital number finds two and offers the list.
        rows::Patient matrix(QStringLiteral("HZ900"), QStringLiteral("ZZMATRIX"), QStringLiteral("ANA"),
                             QStringLiteral("B"));
        matrix.sex = QStringLiteral("F");
        matrix.birthDate = QStringLiteral("1980-01-02");
        rows::addPatient(c, matrix);
        // Both visits share the admission time 09:05 and the company account C0101; refusalMatrix
        // edits only 90001B.
        for (const char* id : {"90001B", "90002B"}) {
            rows::Visit v(QString::fromLatin1(id), QStringLiteral("HZ900"));
            v.admDate = QStringLiteral("2026-12-12 09:05:00");
            v.accountNum = QStringLiteral("C0101");
            rows::addVisit(c, v);
        }
        // Three patients of one last name in the master file, one of them admitted.
        rows::admit(c, QStringLiteral("250101"), QStringLiteral("100101"), QStringLiteral("DELA CRUZ"),
                    QStringLiteral("JUAN"));
        rows::addPatient(c,
                         rows::Patient(QStringLiteral("100118"), QStringLiteral("DELA CRUZ"), QStringLiteral("JOSE")));
        rows::addPatient(
            c, rows::Patient(QStringLiteral("100121"), QStringLiteral("DELA CRUZ"), QStringLiteral("MARIA CLARA")));
        rows::addWalkIn(c, rows::WalkIn(QStringLiteral("W1004"), QStringLiteral("DE LEON"), QStringLiteral("FE")));
        rows::addWalkIn(c, rows::WalkIn(QStringLiteral("W1003"), QStringLiteral("CORPUZ"), QStringLiteral("ELY")));
        // Both settings start off for every case; refusalMatrix sets them again from its row.
        settingsForWriting().IsVelanto = settingsForWriting().IsAllowChargeCashBasis = false;
    }
    void cleanup() { m_fx.reset(); }

    void refusalMatrix_data() {
        // Columns: the two settings, three columns of visit 90001B (Velanto flag, billing date,
        // personal account), then whether the visit is accepted and which messages appear in which
        // order.
        QTest::addColumn<bool>("velantoSetting");
        QTest::addColumn<bool>("foundation");
        QTest::addColumn<bool>("allowCashBasis");
        QTest::addColumn<bool>("closedBill");
        QTest::addColumn<bool>("personal");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("messages");
        const QStringList none;
        QTest::newRow("open company account") << false << false << false << false << false << true << none;
        QTest::newRow("closed bill") << false << false << false << true << false << false << QStringList{kClosed};
        QTest::newRow("personal account")
            << false << false << false << false << true << false << QStringList{kPersonal};
        QTest::newRow("closed and personal: both, closed first")
            << false << false << false << true << true << false << QStringList{kClosed, kPersonal};
        // With cash basis allowed only the closed-bill message appears; in "cash basis allowed,
        // personal" the visit is accepted.
        QTest::newRow("cash basis allowed, closed and personal")
            << false << false << true << true << true << false << QStringList{kClosed};
        QTest::newRow("cash basis allowed, personal") << false << false << true << false << true << true << none;
        QTest::newRow("foundation without the setting")
            << false << true << false << true << false << false << QStringList{kClosed};
        // The only accepted row with a closed bill: the Velanto setting is on and the visit's
        // Velanto flag is set.
        QTest::newRow("foundation patient accepted") << true << true << false << true << true << true << none;
        QTest::newRow("velanto, closed and personal: closed only")
            << true << false << false << true << true << false << QStringList{kClosed};
        QTest::newRow("velanto, personal even with cash basis allowed")
            << true << false << true << false << true << false << QStringList{kPersonal};
        QTest::newRow("velanto, open company account") << true << false << false << false << false << true << none;
    }

    void refusalMatrix() {
        QFETCH(bool, velantoSetting);
        QFETCH(bool, foundation);
        QFETCH(bool, allowCashBasis);
        QFETCH(bool, closedBill);
        QFETCH(bool, personal);
        QFETCH(bool, accepted);
        QFETCH(QStringList, messages);
        settingsForWriting().IsVelanto = velantoSetting;
        settingsForWriting().IsAllowChargeCashBasis = allowCashBasis;
        // Sets Velanto to 1 or 0, gives a billing date only for a closed bill (NULL otherwise)
        // and, for a personal account, sets AccountNum to the patient's own hospital number HZ900
        // instead of C0101.
        m_fx->db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET Velanto = ?, BillingDate = ?, "
                                          "AccountNum = ? WHERE IdNum = '90001B'"),
                           {foundation ? 1 : 0,
                            closedBill ? QVariant(QStringLiteral("2026-12-12 10:00:00")) : QVariant(),
                            personal ? QStringLiteral("HZ900") : QStringLiteral("C0101")});
        forms::test::ScriptedResponder answers;
        // HZ900 has two visits, so the search opens the list, and this callback picks 90001B with
        // search type 1.
        pickInList(QStringLiteral("90001B"));
        clsOutpatientSearch search;
        QCOMPARE(search.ValidatePatient(QStringLiteral("HZ900")), accepted);
        QCOMPARE(answers.texts(), messages);
        // Every prompt, whichever message it carries, is titled "Message".
        for (const forms::Prompt& p : answers.prompts())
            QCOMPARE(p.title, QStringLiteral("Message"));
        // IdNumber is set only when the visit is accepted; a refusal leaves it empty.
        QCOMPARE(search.IdNumber(), accepted ? QStringLiteral("90001B") : QString());
    }

    void oneMatchIsTakenWithoutTests() {
        // Makes 90001B both closed and personal, which the matrix refuses when its Velanto flag is
        // 0.
        m_fx->db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET BillingDate = '2026-12-12 10:00:00', "
                                          "AccountNum = 'HZ900' WHERE IdNum = '90001B'"));
        forms::test::ScriptedResponder answers;
        clsOutpatientSearch search;
        // A search by the visit number finds a single visit, which is taken with no list and no
        // refusal prompt despite the closed and personal state.
        QVERIFY(search.ValidatePatient(QStringLiteral("90001B")));
        QVERIFY(answers.prompts().isEmpty());
        // The date and time parts of BillingDate and AdmDate are shown separately: "2026-12-12
        // 09:05:00" becomes the date "12/12/2026" and the time "09:05AM".
        QCOMPARE(search.BillingDate(), QStringLiteral("12/12/2026"));
        QCOMPARE(search.AdmDate(), QStringLiteral("12/12/2026"));
        QCOMPARE(search.AdmTime(), QStringLiteral("09:05AM"));
        // The discharge fields of a visit with no DcrDate read as empty strings.
        QCOMPARE(search.DcrDate(), QString());
        QCOMPARE(search.DcrTime(), QString());
        QCOMPARE(search.HospitalNumber(), QStringLiteral("HZ900"));
        QCOMPARE(search.LastName(), QStringLiteral("ZZMATRIX"));
        QCOMPARE(search.AccountNum(), QStringLiteral("HZ900"));
        // A null civil status reads "1".
        QCOMPARE(search.CivilStatus(), QStringLiteral("1"));
    }

    void noMatchOffersTheListWithTheText() {
        QString shown;
        bool selectEnabled = true;
        forms::test::whenModalShown([&](QWidget* w) {
            // The list opens with the unmatched text already in its search box, and Select is
            // disabled.
            shown = w->findChild<QLineEdit*>(QStringLiteral("txtSearch"))->text();
            selectEnabled = w->findChild<QPushButton*>(QStringLiteral("cmdSelect"))->isEnabled();
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
        });
        clsOutpatientSearch search;
        // Closing the list without a pick makes ValidatePatient return false and leaves the list's
        // Valid false and its ResultCode empty.
        QVERIFY(!search.ValidatePatient(QStringLiteral("NOSUCHPATIENT")));
        QCOMPARE(shown, QStringLiteral("NOSUCHPATIENT"));
        QVERIFY(!selectEnabled);
        QVERIFY(!frmRegisteredOPD::instance().Valid());
        QCOMPARE(frmRegisteredOPD::instance().ResultCode(), QString());
    }

    void registeredListCurrentFlag() {
        // spOutpatient passes its three arguments through as the call's values, unchanged and in
        // order.
        QCOMPARE(frmRegisteredOPD::spOutpatient(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("X")).values,
                 (QVariantList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("X")}));
        // Clearing "Current Registration Only" lists discharged visits too (flag "1").
        m_fx->db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET DcrDate = '2026-12-12 11:00:00' "
                                          "WHERE IdNum = '90002B'"));
        int ticked = -1;
        int cleared = -1;
        // With the box holding HZ900 and search type 1, Enter lists the visits that are still
        // current: 90002B now has a discharge date, so one row.
        forms::test::whenModalShown([&](QWidget* w) {
            auto* view = w->findChild<QTableView*>(QStringLiteral("grdTable"));
            w->findChild<QComboBox*>(QStringLiteral("cmbSearch"))->setCurrentIndex(1);
            QTest::keyClick(w->findChild<QLineEdit*>(QStringLiteral("txtSearch")), Qt::Key_Return);
            ticked = view->model()->rowCount();
            w->findChild<QCheckBox*>(QStringLiteral("chkCurrent"))->setChecked(false);
            // Unticking the box searches again without another Enter and now lists both visits.
            cleared = view->model()->rowCount();
        });
        frmRegisteredOPD& list = frmRegisteredOPD::instance();
        list.setPatientRecord(QStringLiteral("HZ900"));
        list.exec();
        QCOMPARE(ticked, 1);
        QCOMPARE(cleared, 2);
    }

    void regularWithoutListRefusesSeveral() {
        clsRegularPatientSearch search;
        // The second argument is false, so no list is offered; several DELA CRUZ matches then mean
        // refusal and no hospital number.
        QVERIFY(!search.ValidatePatient(QStringLiteral("DELA CRUZ"), false));
        QCOMPARE(search.HospitalNumber(), QString());
    }

    void regularThroughTheList() {
        QString caption;
        bool currentVisible = true;
        bool addVisible = true;
        forms::test::whenModalShown([&](QWidget* w) {
            caption = w->windowTitle();
            currentVisible = w->findChild<QCheckBox*>(QStringLiteral("chkCurrent"))->isVisible();
            addVisible = w->findChild<QPushButton*>(QStringLiteral("cmdAddWalkIn"))->isVisible();
            // Enter searches with the text the list opened with, DELA CRUZ, before 100118 is
            // selected from the results.
            QTest::keyClick(w->findChild<QLineEdit*>(QStringLiteral("txtSearch")), Qt::Key_Return);
            selectCode(w, QStringLiteral("100118"));
        });
        clsRegularPatientSearch search;
        QVERIFY(search.ValidatePatient(QStringLiteral("DELA CRUZ"), true));
        QCOMPARE(caption, QStringLiteral("Regular Patients"));
        // The regular list hides both the current-registration box and the walk-in add button.
        QVERIFY(!currentVisible);
        QVERIFY(!addVisible);
        QCOMPARE(search.HospitalNumber(), QStringLiteral("100118"));
        QCOMPARE(search.FirstName(), QStringLiteral("JOSE"));
        // A patient picked from the regular list comes back with empty doctor fields.
        QCOMPARE(search.DoctorID(), QString());
        QCOMPARE(search.Doctor(), QString());
    }

    // The patient chosen in the list is the one handed over, also when his hospital number is another
    // patient's admission number (the read again by that number finds both).
    void regularTakesTheChosenPatientWhoseNumberIsAnAdmission() {
        db::Connection& c = m_fx->db();
        // 250101 is also the admission number of JUAN DELA CRUZ seeded in init, so reading again
        // by that number finds both people.
        rows::addPatient(c, rows::Patient(QStringLiteral("250101"), QStringLiteral("ZAMORA"), QStringLiteral("ROSA")));
        rows::addPatient(c, rows::Patient(QStringLiteral("100130"), QStringLiteral("ZAMORA"), QStringLiteral("LUIS")));
        forms::test::whenModalShown([&](QWidget* w) { selectCode(w, QStringLiteral("250101")); });
        clsRegularPatientSearch search;
        QVERIFY(search.ValidatePatient(QStringLiteral("ZAMORA"), true));
        QCOMPARE(search.HospitalNumber(), QStringLiteral("250101"));
        QCOMPARE(search.LastName(), QStringLiteral("ZAMORA"));
        // The first name ROSA proves the chosen patient was returned rather than the admitted one.
        QCOMPARE(search.FirstName(), QStringLiteral("ROSA"));
    }

    void cashListQueryAndButton() {
        frmPatientList& list = frmPatientList::instance();
        list.setPatientQuery(frmPatientList::Query::CashPatients);
        // The query set just before decides the procedure; the three arguments are passed through
        // in order.
        const ProcedureCall call =
            list.spPatientList(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("CORPUZ"));
        QCOMPARE(call.procedure, QStringLiteral("RADIOLOGY..spGlobal_CashPatients"));
        QCOMPARE(call.values, (QVariantList{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("CORPUZ")}));

        QString caption;
        QString title;
        bool addVisible = false;
        QString typed;
        forms::test::whenModalShown([&](QWidget* w) {
            caption = w->windowTitle();
            title = w->findChild<QLabel*>(QStringLiteral("lblLabel_0"))->text();
            addVisible = w->findChild<QPushButton*>(QStringLiteral("cmdAddWalkIn"))->isVisible();
            auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
            box->clear();
            QTest::keyClicks(box, QStringLiteral("de leon"));
            typed = box->text();
            QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClick(w->findChild<QTableView*>(QStringLiteral("grdTable")), Qt::Key_Return);
        });
        clsCashPatientSearch search;
        // NOBODY matches no walk-in, so the search opens the list, and the Enter key on the grid
        // below takes its current row.
        QVERIFY(search.ValidatePatient(QStringLiteral("NOBODY"), true));
        QCOMPARE(caption, QStringLiteral("Walk In Patients"));
        // The label text carries four leading spaces before the caption.
        QCOMPARE(title, QStringLiteral("    Walk In Patients"));
        QVERIFY(addVisible);
        // Typed in lower case, the box holds the text upper-cased.
        QCOMPARE(typed, QStringLiteral("DE LEON"));
        // The search for DE LEON leaves W1004 as the current row, and Enter on the grid takes it.
        QCOMPARE(search.HospitalNumber(), QStringLiteral("W1004"));
        QCOMPARE(search.LastName(), QStringLiteral("DE LEON"));
    }

    void cashSearchFindsAQuotedName() {
        rows::addWalkIn(m_fx->db(),
                        rows::WalkIn(QStringLiteral("W9001"), QStringLiteral("O'NEIL"), QStringLiteral("SEAN")));
        clsCashPatientSearch search;
        // A name with an apostrophe is found, and the single match is taken without a list.
        QVERIFY(search.ValidatePatient(QStringLiteral("O'NEIL"), false));
        QCOMPARE(search.HospitalNumber(), QStringLiteral("W9001"));
        QCOMPARE(search.LastName(), QStringLiteral("O'NEIL"));
    }

    // A list cut by the search's own limit says so instead of showing a partial list as if whole.
    void aCutListSaysMoreMatched() {
        {
            // The 1200 inserts run in one transaction; the numbers are zero-padded, e.g. i = 7
            // gives W80007 and ZZBULK0007.
            db::Transaction tx(m_fx->db());
            for (int i = 0; i < 1200; ++i)
                rows::addWalkIn(m_fx->db(), rows::WalkIn(QStringLiteral("W8%1").arg(i, 4, 10, QLatin1Char('0')),
                                                         QStringLiteral("ZZBULK%1").arg(i, 4, 10, QLatin1Char('0'))));
            tx.commit();
        }
        int rows = -1;
        QString notice;
        forms::test::whenModalShown([&](QWidget* w) {
            rows = w->findChild<QTableView*>(QStringLiteral("grdTable"))->model()->rowCount();
            auto* label = w->findChild<QLabel*>(QStringLiteral("lblListNotice"));
            // The label is read only when it exists and is visible, so a missing notice compares
            // as an empty string.
            notice = label && label->isVisible() ? label->text() : QString();
        });
        cashList(QStringLiteral("ZZBULK")).exec();
        // Of the 1200 matches, only the first 100 are listed, and the notice tells the user that
        // more match.
        QCOMPARE(rows, 100);
        QCOMPARE(notice, QStringLiteral("First 100 patients; more match: narrow the search"));
    }

    // A database failure in a pick list's search is shown once; the list stays with what was typed.
    void closedConnectionKeepsTheList_data() {
        QTest::addColumn<bool>("registered");
        QTest::newRow("registered out-patients") << true;
        QTest::newRow("walk-in patients") << false;
    }

    void closedConnectionKeepsTheList() {
        // Runs the same closed-connection check on the registered out-patient list and on the cash
        // walk-in list.
        QFETCH(bool, registered);
        const auto box = [](QWidget* w) { return w->findChild<QLineEdit*>(QStringLiteral("txtSearch")); };
        const auto out = withClosedConnection(
            [&] {
                if (registered) {
                    frmRegisteredOPD::instance().setPatientRecord(QStringLiteral("ZZ"));
                    frmRegisteredOPD::instance().exec();
                } else {
                    cashList(QStringLiteral("ZZ")).exec();
                }
            },
            QStringLiteral("txtSearch"),
            [&](QWidget* w) {
                // Clears the text the list was opened with and types "zz"; the result shows it
                // upper-cased as "ZZ".
                box(w)->clear();
                QTest::keyClicks(box(w), QStringLiteral("zz"));
            },
            [&](QWidget* w) { QTest::keyClick(box(w), Qt::Key_Return); });
        QVERIFY(out.stillOpen);
        QCOMPARE(out.box, QStringLiteral("ZZ"));
        // The list stays open with the typed text, and the failure is shown as exactly one
        // message.
        QCOMPARE(out.messages, 1);
    }
};

// QTEST_MAIN creates the application and runs every private slot of the class; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPatientSearch)
#include "test_patientsearch.moc"
