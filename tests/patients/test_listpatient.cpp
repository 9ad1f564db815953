/*
 * Tests the in-patient list window, frmListPatient, and the pure helpers behind it. searchCall,
 * countCall and cashBasisRefused in listpatient are checked table by table without a window. The
 * window tests open it the way the menu does through withList, which registers a whenModalShown
 * hook that runs the checks while the list is shown, then reads back rows, focus, message texts
 * and the click trail. init gives each test a fresh Fixture with the ward admitted, an empty trail
 * and both cash-basis settings off; a ScriptedResponder records the messages shown during a test.
 * Process is checked against the admission's current state in the database, the user's rights at
 * each press and the trail it writes.
 */
#include "closedconnection.h"
#include "common/openers.h"
#include "common/sessionstate.h"
#include "patientrows.h"
#include "patients/frmlistpatient.h"
#include "patients/frmlistpatientqueries.h"
#include "patients/frmlistpatientrules.h"
#include "patients/windows.h"
#include "platform/forms/modaltest.h"
#include "suite/recordsetmodel.h"
#include "support/fixture.h"
#include "support/rights.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// The exact message texts, including their \r\n breaks, compared against what the list shows.
// kNotYet is the message shown once Process has passed its checks while no request window is
// provided; mainWindowOpensTheList sees the same text before the patient windows are provided.
const QString kClosed =
    QStringLiteral("Patient`s account has already been closed.\r\n"
                   "If you have charges to make, pls. notify the billing for further instructions.");
const QString kCashBasis = QStringLiteral("Patient`s account has been placed under cash basis.\r\n"
                                          "Pls. refer to Credit and Collection Dept. for further instructions.");
const QString kCleared = QStringLiteral("Patient is already cleared in your department. \r\n"
                                        "Please refer to Billing department for further instructions");
const QString kNotYet = QStringLiteral("In-Patient Request Entry is not available yet.");

// The ward the list searches: admitted patients, one under a cash-basis hold, one with a closed bill, one
// cleared by the section, and patients the in-patient list must not show (an out-patient, a discharged
// admission).
void admitTheWard(db::Connection& c) {
    // Admits seven in-patients: four plain, 250110 under a cash-basis hold, 250111 with a billing
    // date and 250112 with a discharge notice. The visit 310204B and the discharged admission
    // 240877 must stay out of the list; saysWhenItShowsFewerThanMatched counts on exactly seven.
    rows::admit(c, QStringLiteral("250101"), QStringLiteral("100101"), QStringLiteral("DELA CRUZ"),
                QStringLiteral("JUAN"), QStringLiteral("SANTOS"));
    rows::admit(c, QStringLiteral("250102"), QStringLiteral("100102"), QStringLiteral("REYES"),
                QStringLiteral("MARIA LOURDES"), QStringLiteral("GARCIA"));
    rows::admit(c, QStringLiteral("250103"), QStringLiteral("100103"), QStringLiteral("SANTOS"),
                QStringLiteral("PEDRO"), QStringLiteral("MANALO"));
    rows::admit(c, QStringLiteral("250105"), QStringLiteral("100105"), QStringLiteral("BAUTISTA"),
                QStringLiteral("ROBERTO"), QStringLiteral("CHAN"));
    rows::addPatient(c,
                     rows::Patient(QStringLiteral("100111"), QStringLiteral("VILLANUEVA"), QStringLiteral("GLORIA")));
    rows::Admission hold(QStringLiteral("250110"), QStringLiteral("100111"));
    // processGate expects this admission refused with kCashBasis unless the cash-basis setting
    // allows it.
    hold.cashBasisHold = true;
    rows::addAdmission(c, hold);
    rows::addPatient(c, rows::Patient(QStringLiteral("100112"), QStringLiteral("CASTRO"), QStringLiteral("FERDINAND")));
    rows::Admission closed(QStringLiteral("250111"), QStringLiteral("100112"));
    // A billing date marks the bill closed, which Process refuses with kClosed.
    closed.billingDate = QStringLiteral("2026-03-15 10:00:00");
    rows::addAdmission(c, closed);
    rows::admit(c, QStringLiteral("250112"), QStringLiteral("100113"), QStringLiteral("AQUINO"),
                QStringLiteral("JOSEFINA"));
    // The discharge notice is what Process refuses with kCleared for this admission.
    rows::addDischargeNotice(c, QStringLiteral("250112"), QStringLiteral("2026-03-16 09:00:00"));
    rows::registerVisit(c, QStringLiteral("310204B"), QStringLiteral("100118"), QStringLiteral("DELA CRUZ"),
                        QStringLiteral("JOSE"));
    // Reuses hospital number 100101 with a discharge date, so a search for the shared last name
    // must still return only 250101.
    rows::Admission discharged(QStringLiteral("240877"), QStringLiteral("100101"));
    discharged.dcrDate = QStringLiteral("2024-08-07 15:30:00");
    rows::addAdmission(c, discharged);
}

// Admits n patients whose last names begin with ZZBULK.
void admitMany(db::Connection& c, int n) {
    // The n admissions are committed together with one commit at the end.
    db::Transaction tx(c);
    for (int i = 0; i < n; ++i) {
        // Admission numbers are the hospital number with a leading 9, and last names are
        // zero-padded to four digits. Example: i = 12 gives hospital number 700012, admission
        // 9700012 and last name ZZBULK0012; i = 1513 gives ZZBULK1513.
        const QString hospNum = QString::number(700000 + i);
        rows::admit(c, QStringLiteral("9") + hospNum, hospNum,
                    QStringLiteral("ZZBULK%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("BULK"));
    }
    tx.commit();
}

// Opens the list as the menu does and runs `act` on it while it is shown.
void withList(const std::function<void(frmListPatient&)>& act) {
    // The hook has to be registered before openForInPatients, which blocks while the list is
    // modal; act receives the shared window.
    forms::test::whenModalShown([&](QWidget*) { act(frmListPatient::instance()); });
    frmListPatient::openForInPatients();
}

void search(frmListPatient& w, const QString& by, const QString& text) {
    // Clears the box and types key by key so each character goes through the box's own editing,
    // which turns it to upper case (findsPatients checks this); Return then runs the search.
    w.cboSearchBy()->setCurrentText(by);
    w.txtTextSearch()->clear();
    QTest::keyClicks(w.txtTextSearch(), text);
    QTest::keyClick(w.txtTextSearch(), Qt::Key_Return);
}

// Collects the text of column c for every model row; column 1 holds admission numbers, column 3
// the billing date and column 5 the credit status.
QStringList column(frmListPatient& w, int c) {
    QStringList out;
    for (int r = 0; r < w.model()->rowCount(); ++r)
        out << w.model()->text(r, c);
    return out;
}

void selectAdmission(frmListPatient& w, const QString& idNum) {
    const QStringList ids = column(w, 1);
    // Sets the current row on column 0; Process and Enter act on the current row.
    w.mfgrdPatient()->setCurrentIndex(w.model()->index(int(ids.indexOf(idNum)), 0));
}

QString notice(frmListPatient& w) {
    // Empty when the notice label is missing or hidden, which is what the "every row shown" case
    // expects.
    auto* label = w.findChild<QLabel*>(QStringLiteral("lblListNotice"));
    return label && label->isVisibleTo(&w) ? label->text() : QString();
}

} // namespace

class TestListPatient : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;

private Q_SLOTS:
    void init() {
        m_fx = std::make_unique<testsupport::Fixture>();
        m_fx->logIn();
        admitTheWard(m_fx->db());
        m_fx->clearTrail();
        // Both cash-basis settings start off; processGate and cashBasisGuard vary them per row.
        settingsForWriting().IsAllowChargeCashBasis = false;
        settingsForWriting().AllowUnrestrictedValidation = false;
    }
    void cleanup() { m_fx.reset(); }

    // Each row maps patient type, search field and text to a procedure name and its arguments,
    // whose first value is "I" for in-patients and "W" for walk-ins. Text after the first comma
    // keeps its leading blank and any later commas: "A,B,C" gives "A" and "B,C". Empty text
    // searches all with no name argument. Procedure names are compared with their exact case.
    void searchCall_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("by");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("empty: every in-patient") << "In-Patient"
                                                 << "Hospital No."
                                                 << ""
                                                 << "Clinical_Area..sp_pulmoGet_patient" << QStringList{"I"};
        QTest::newRow("last name") << "In-Patient"
                                   << "Last Name"
                                   << "REYES"
                                   << "Clinical_Area..sp_pulmoget_patientbylastname" << QStringList{"I", "REYES"};
        QTest::newRow("last, first keeps the blank")
            << "In-Patient"
            << "Last Name"
            << "DELA CRUZ, JUAN"
            << "Clinical_Area..sp_pulmoget_patientbyfirstname" << QStringList{"I", "DELA CRUZ", " JUAN"};
        QTest::newRow("two commas split at the first")
            << "In-Patient"
            << "Last Name"
            << "A,B,C"
            << "Clinical_Area..sp_pulmoget_patientbyfirstname" << QStringList{"I", "A", "B,C"};
        QTest::newRow("admission") << "In-Patient"
                                   << "Admission No."
                                   << "250101"
                                   << "Clinical_Area..sp_pulmoget_patientbyidnum" << QStringList{"I", "250101"};
        QTest::newRow("hospital number") << "In-Patient"
                                         << "Hospital No."
                                         << "100101"
                                         << "Clinical_Area..sp_pulmoget_patientbyhospnum" << QStringList{"I", "100101"};
        QTest::newRow("walk-ins, all") << "Walk-In"
                                       << "Last Name"
                                       << ""
                                       << "Clinical_Area..sp_PulmoGet_Patient" << QStringList{"W"};
        QTest::newRow("walk-ins, last and first")
            << "Walk-In"
            << "Last Name"
            << "DE LEON,FE"
            << "Clinical_Area..get_Pulmopatientbyfirstname" << QStringList{"W", "DE LEON", "FE"};
    }

    void searchCall() {
        QFETCH(QString, type);
        QFETCH(QString, by);
        QFETCH(QString, text);
        QFETCH(QString, procedure);
        QFETCH(QStringList, values);
        // Yields nothing for a type or field it does not know, as unknownTypeOrFieldRunsNothing
        // checks.
        const auto call = listpatient::searchCall(type, by, text);
        QVERIFY(call);
        QCOMPARE(call->procedure, procedure);
        QStringList got;
        for (const QVariant& v : call->values)
            got << v.toString();
        QCOMPARE(got, values);
    }

    void unknownTypeOrFieldRunsNothing() {
        QVERIFY(
            !listpatient::searchCall(QStringLiteral("Out-Patient"), QStringLiteral("Last Name"), QStringLiteral("X")));
        QVERIFY(!listpatient::searchCall(QStringLiteral("In-Patient"), QStringLiteral("Room"), QStringLiteral("X")));
    }

    // Only the searches whose matches the list can count itself get a total: every in-patient, and
    // in-patients by a last name alone (a prefix range of the name).
    void countCall_data() {
        // Each row gives the named count query the list runs, or an empty query name when no count
        // is made.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("by");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("values");
        // The highest Unicode code point: appended to the name it closes the prefix range, so "
        // DELA CRUZ " is trimmed and counted between "DELA CRUZ" and "DELA CRUZ" followed by this
        // character.
        const QString top = QString::fromUcs4(U"\U0010FFFF");
        QTest::newRow("every in-patient") << "In-Patient"
                                          << "Admission No."
                                          << "" << listpatient::queries::countInPatients.name << QStringList{};
        QTest::newRow("by last name, trimmed") << "In-Patient"
                                               << "Last Name"
                                               << " DELA CRUZ " << listpatient::queries::countInPatientsByLastName.name
                                               << QStringList{"DELA CRUZ", "DELA CRUZ" + top};
        QTest::newRow("last and first name: none") << "In-Patient"
                                                   << "Last Name"
                                                   << "DELA CRUZ, JUAN" << QString() << QStringList{};
        QTest::newRow("admission number: none") << "In-Patient"
                                                << "Admission No."
                                                << "250101" << QString() << QStringList{};
        QTest::newRow("walk-ins: none") << "Walk-In"
                                        << "Last Name"
                                        << "" << QString() << QStringList{};
    }

    void countCall() {
        QFETCH(QString, type);
        QFETCH(QString, by);
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(QStringList, values);
        const auto call = listpatient::countCall(type, by, text);
        // An empty expected query name means countCall must give nothing.
        QCOMPARE(call.has_value(), !query.isEmpty());
        if (!call)
            return;
        QCOMPARE(call->query.name, query);
        QStringList got;
        for (const QVariant& v : call->values)
            got << v.toString();
        QCOMPARE(got, values);
    }

    // As the rows state it: with cash basis allowed nothing is refused. Otherwise a credit of
    // exactly "Not Okey" after trimming is refused ("NOT OKEY" is not), except when unrestricted
    // validation is on, where a cash or other basis passes and a charge basis is still refused. An
    // empty first row is never refused.
    void cashBasisGuard_data() {
        QTest::addColumn<bool>("allowCashBasis");
        QTest::addColumn<bool>("unrestricted");
        QTest::addColumn<QString>("row1");
        QTest::addColumn<QString>("basis");
        QTest::addColumn<QString>("credit");
        QTest::addColumn<bool>("refused");
        QTest::newRow("allowed") << true << false << "250110"
                                 << "Cash Basis"
                                 << "Not Okey" << false;
        QTest::newRow("allowed, unrestricted") << true << true << "250110"
                                               << "Charge Basis"
                                               << "Not Okey" << false;
        QTest::newRow("restricted") << false << false << "250110"
                                    << "Cash Basis"
                                    << "Not Okey" << true;
        QTest::newRow("unrestricted, charge basis") << false << true << "250110"
                                                    << "Charge Basis"
                                                    << "Not Okey" << true;
        QTest::newRow("unrestricted, cash basis") << false << true << "250110"
                                                  << "Cash Basis"
                                                  << "Not Okey" << false;
        QTest::newRow("unrestricted, other basis") << false << true << "250110"
                                                   << "Other"
                                                   << "Not Okey" << false;
        QTest::newRow("credit okey") << false << false << "250110"
                                     << "Charge Basis"
                                     << "Okey" << false;
        QTest::newRow("not okey, trimmed") << false << false << "250110"
                                           << "Charge Basis"
                                           << " Not Okey " << true;
        QTest::newRow("not okey, other case") << false << false << "250110"
                                              << "Charge Basis"
                                              << "NOT OKEY" << false;
        QTest::newRow("empty list") << false << false << ""
                                    << "Charge Basis"
                                    << "Not Okey" << false;
    }

    void cashBasisGuard() {
        QFETCH(bool, allowCashBasis);
        QFETCH(bool, unrestricted);
        QFETCH(QString, row1);
        QFETCH(QString, basis);
        QFETCH(QString, credit);
        QFETCH(bool, refused);
        QCOMPARE(listpatient::cashBasisRefused(allowCashBasis, unrestricted, row1, basis, credit), refused);
    }

    // Each row gives the field, the text as typed and the admissions expected in column 1.
    void findsPatients_data() {
        QTest::addColumn<QString>("by");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("admissions");
        QTest::newRow("last name, typed in lower case") << "Last Name"
                                                        << "dela cruz" << QStringList{"250101"};
        QTest::newRow("last, first") << "Last Name"
                                     << "REYES, MARIA" << QStringList{"250102"};
        QTest::newRow("admission") << "Admission No."
                                   << "250103" << QStringList{"250103"};
        QTest::newRow("hospital number") << "Hospital No."
                                         << "100105" << QStringList{"250105"};
    }

    void findsPatients() {
        QFETCH(QString, by);
        QFETCH(QString, text);
        QFETCH(QStringList, admissions);
        QStringList found;
        QString typed;
        withList([&](frmListPatient& w) {
            search(w, by, text);
            typed = w.txtTextSearch()->text();
            found = column(w, 1);
        });
        QCOMPARE(found, admissions);
        QCOMPARE(typed, text.toUpper());
    }

    // A search that finds nothing shows one message titled "Message", keeps the previous search's
    // rows and empties the box; box starts as "x" so the empty result proves it was read.
    void noMatchKeepsTheRows() {
        forms::test::ScriptedResponder answers;
        QStringList before;
        QStringList after;
        QString box = QStringLiteral("x");
        withList([&](frmListPatient& w) {
            search(w, QStringLiteral("Last Name"), QStringLiteral("REYES"));
            before = column(w, 1);
            search(w, QStringLiteral("Last Name"), QStringLiteral("ZZNOBODY"));
            after = column(w, 1);
            box = w.txtTextSearch()->text();
        });
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("No Existing Patient Found.")});
        QCOMPARE(answers.last().title, QStringLiteral("Message"));
        QCOMPARE(after, before);
        QCOMPARE(box, QString());
    }

    // An empty last name lists every in-patient: exactly one row reads "Not Okey", its column 2
    // has the cash-basis colour, another row has no background colour, and the current row stays
    // at 0.
    void paintsNotOkeyAndKeepsTheUsersRow() {
        int current = -1;
        QColor painted;
        QColor plain;
        QStringList credit;
        withList([&](frmListPatient& w) {
            search(w, QStringLiteral("Last Name"), QString());
            credit = column(w, 5);
            const int notOkey = int(credit.indexOf(QStringLiteral("Not Okey")));
            painted = w.model()->index(notOkey, 2).data(Qt::BackgroundRole).value<QColor>();
            // Picks a row other than the painted one: row 1 if the painted row is 0, else row 0.
            plain = w.model()->rowBackground(notOkey == 0 ? 1 : 0);
            current = w.mfgrdPatient()->currentIndex().row();
        });
        QCOMPARE(credit.count(QStringLiteral("Not Okey")), 1);
        QCOMPARE(painted, frmListPatient::cashBasisColour());
        QVERIFY(!plain.isValid());
        QCOMPARE(current, 0);
    }

    // Each row gives the admission, the cash-basis setting, the messages Process shows and the
    // trail it writes. Closed bills and passed admissions write "Click Process; "; cash-basis and
    // cleared refusals write nothing.
    void processGate_data() {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<bool>("allowCashBasis");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("trail");
        QTest::newRow("closed bill") << "250111" << false << QStringList{kClosed} << "Click Process; ";
        QTest::newRow("cash basis") << "250110" << false << QStringList{kCashBasis} << "";
        QTest::newRow("cash basis allowed") << "250110" << true << QStringList{kNotYet} << "Click Process; ";
        QTest::newRow("cleared in the section") << "250112" << false << QStringList{kCleared} << "";
        QTest::newRow("admitted patient") << "250101" << false << QStringList{kNotYet} << "Click Process; ";
    }

    void processGate() {
        QFETCH(QString, idNum);
        QFETCH(bool, allowCashBasis);
        QFETCH(QStringList, messages);
        QFETCH(QString, trail);
        settingsForWriting().IsAllowChargeCashBasis = allowCashBasis;
        forms::test::ScriptedResponder answers;
        QString between;
        withList([&](frmListPatient& w) {
            search(w, QStringLiteral("Last Name"), QString());
            // Cleared after the search so only the press's messages count, and the trail is
            // cleared just before the click so it holds only what the press wrote.
            answers.clear();
            selectAdmission(w, idNum);
            m_fx->clearTrail();
            QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdProcess")), Qt::LeftButton);
            between = m_fx->trail();
        });
        QCOMPARE(answers.texts(), messages);
        QCOMPARE(between, trail);
        // A pass fills the request opener's members: the admission number, type "I", and both
        // CashBasis and NurseCommnunication false, even when cash basis is allowed for the held
        // admission.
        if (messages == QStringList{kNotYet}) {
            QCOMPARE(openers::request().members().PatIdNum, idNum);
            QCOMPARE(openers::request().members().PatientType, QStringLiteral("I"));
            QVERIFY(!openers::request().members().CashBasis);
            QVERIFY(!openers::request().members().NurseCommnunication);
        }
        // A kCleared refusal uses the exclamation icon and leaves the request members unfilled.
        if (messages == QStringList{kCleared}) {
            QCOMPARE(answers.last().icon, forms::Icon::Exclamation);
            QCOMPARE(openers::request().members().PatientType, QString());
        }
    }

    // The list stays open while the user charges one patient after another, so its rows may be old: Process
    // tests the chosen admission as it stands now. A bill closed, a cash-basis hold placed or a discharge
    // made after the search is refused as the nurse-request road refuses it, and the request window is not
    // opened.
    void processGateTestsThePatientAsHeIsNow_data() {
        // Each row gives an update applied after the search, the messages expected and the trail.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("trail");
        QTest::newRow("bill closed since")
            << "UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-03-16 10:00:00' WHERE IdNum = '250101'"
            << QStringList{kClosed} << "Click Process; ";
        QTest::newRow("held for cash basis since")
            << "UPDATE PATIENT_DATA..tbPatient2 SET Askcashbasis = 1 WHERE IdNum = '250101'" << QStringList{kCashBasis}
            << "";
        QTest::newRow("discharged since")
            << "UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-03-16 10:00:00' WHERE IdNum = '250101'"
            << QStringList{QStringLiteral("No Existing Patient Found.")} << "Click Process; ";
    }
    void processGateTestsThePatientAsHeIsNow() {
        QFETCH(QString, change);
        QFETCH(QStringList, messages);
        QFETCH(QString, trail);
        forms::test::ScriptedResponder answers;
        QString between;
        // Starts as "x" so the empty comparison proves the cell was read.
        QString shownBillingDate = QStringLiteral("x");
        withList([&](frmListPatient& w) {
            search(w, QStringLiteral("Last Name"), QString());
            answers.clear();
            selectAdmission(w, QStringLiteral("250101"));
            // Exactly one row must change, so the update hit only the selected admission.
            QCOMPARE(m_fx->db().execute(change), 1);
            m_fx->clearTrail();
            QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdProcess")), Qt::LeftButton);
            between = m_fx->trail();
            shownBillingDate = w.model()->text(w.mfgrdPatient()->currentIndex().row(), 3);
        });
        // The row on screen still says the bill is open: the refusal comes from the admission itself.
        QCOMPARE(shownBillingDate, QString());
        QCOMPARE(answers.texts(), messages);
        QCOMPARE(between, trail);
        QCOMPARE(openers::request().members().PatientType, QString());
    }

    // After a refusal the keyboard is back in the search text, the text selected: the next name typed
    // replaces it, and Enter searches instead of processing the refused patient again.
    void refusalSendsTheKeyboardToTheSearchText_data() {
        // Each row gives the last name searched, the admission refused and its message.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("message");
        QTest::newRow("closed bill") << "CASTRO" << "250111" << kClosed;
        QTest::newRow("cash basis") << "VILLANUEVA" << "250110" << kCashBasis;
        QTest::newRow("cleared in the section") << "AQUINO" << "250112" << kCleared;
    }
    void refusalSendsTheKeyboardToTheSearchText() {
        QFETCH(QString, name);
        QFETCH(QString, idNum);
        QFETCH(QString, message);
        forms::test::ScriptedResponder answers;
        bool inSearchText = false;
        QString selected;
        QString typed;
        withList([&](frmListPatient& w) {
            search(w, QStringLiteral("Last Name"), name);
            selectAdmission(w, idNum);
            // Enter is pressed in the grid, where it processes the current row.
            w.mfgrdPatient()->setFocus();
            answers.clear();
            QTest::keyClick(w.mfgrdPatient(), Qt::Key_Return);
            inSearchText = QApplication::focusWidget() == w.txtTextSearch();
            selected = w.txtTextSearch()->selectedText();
            // Typing goes to whatever holds focus; getting "REYES" shows the box had focus and the
            // selected name was replaced.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("reyes"));
            typed = w.txtTextSearch()->text();
        });
        QCOMPARE(answers.texts(), QStringList{message});
        QVERIFY(inSearchText);
        QCOMPARE(selected, name);
        QCOMPARE(typed, QStringLiteral("REYES"));
    }

    // The list stays open while one patient after another is charged, so its Process asks the right at
    // every press: a right removed by another workstation after the first press refuses the second with
    // the button bar's words and opens nothing; granted again, the next press opens the window.
    void processAsksTheRightAtEveryPress() {
        // Replaces init's fixture with one logged in as 1003, whose row in the rights table the
        // test rewrites, and admits the ward on that database.
        m_fx = std::make_unique<testsupport::Fixture>();
        m_fx->logIn(QStringLiteral("1003"));
        admitTheWard(m_fx->db());
        // Writes through openAnother, a second connection, as another workstation would.
        const auto setRights = [this](const char* rights) {
            m_fx->openAnother()->execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoUserRights SET EmployeeRights "
                                                        "= ? WHERE EmployeeID = '1003'"),
                                         {QString::fromLatin1(rights)});
        };
        setRights("|3");
        int opened = 0;
        // Counts openings of the request window instead of showing it; reset to nullptr after the
        // loop so later tests have no provider.
        openers::request().provide([&opened](openers::Showing) { ++opened; });
        forms::test::ScriptedResponder answers;
        QList<int> openedAfter;
        QList<QStringList> said;
        withList([&](frmListPatient& w) {
            search(w, QStringLiteral("Last Name"), QStringLiteral("SANTOS"));
            // Right 3 opens (count 1), no rights refuses (still 1), every listed right but 3
            // refuses (still 1), right 3 again opens (2).
            for (const char* rights : {"|3", "", "|1|2|4|5|6|7|8|9|10", "|3"}) {
                setRights(rights);
                answers.clear();
                selectAdmission(w, QStringLiteral("250103"));
                QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdProcess")), Qt::LeftButton);
                openedAfter << opened;
                said << answers.texts();
            }
        });
        openers::request().provide(nullptr);
        QCOMPARE(openedAfter, (QList<int>{1, 1, 1, 2}));
        // Refused, the press names the right it lacks.
        QCOMPARE(said.value(0), QStringList{});
        for (int i : {1, 2}) {
            QCOMPARE(said.value(i).size(), 1);
            // Both refusals must show one message that names right 3.
            QVERIFY2(testsupport::refusesNaming(said.value(i).value(0), 3), qPrintable(said.value(i).value(0)));
        }
        QCOMPARE(said.value(3), QStringList{});
    }

    // With no search run there are no rows, and Process shows the not-found message.
    void processBeforeAnySearch() {
        forms::test::ScriptedResponder answers;
        withList([&](frmListPatient& w) {
            QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdProcess")), Qt::LeftButton);
        });
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("No Existing Patient Found.")});
    }

    // A list never cuts silently: past the rows it shows, it says how many matched.
    void saysWhenItShowsFewerThanMatched_data() {
        // Each row gives how many bulk admissions to add, the last-name text, the rows the list
        // shows and the notice expected.
        QTest::addColumn<int>("admitted");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("notice");
        QTest::newRow("every row shown") << 1000 << "ZZBULK" << 1000 << "";
        QTest::newRow("by name, more than shown")
            << 1514 << "ZZBULK" << 1000 << "First 1,000 of 1,514 patients; narrow the search";
        // The seven admissions of the ward are under way too.
        QTest::newRow("every in-patient, more than shown")
            << 1514 << "" << 1000 << "First 1,000 of 1,521 patients; narrow the search";
    }

    // The list shows at most 1000 rows: 1514 ZZBULK matches show 1000 with a total of 1,514, and
    // an empty search counts those plus the ward's seven, 1,521.
    void saysWhenItShowsFewerThanMatched() {
        QFETCH(int, admitted);
        QFETCH(QString, text);
        QFETCH(int, rows);
        QFETCH(QString, notice);
        admitMany(m_fx->db(), admitted);
        int shown = -1;
        QString said;
        qint64 ms = -1;
        withList([&](frmListPatient& w) {
            // Times the search plus a forced repaint of the grid, so drawing the rows is included;
            // together they must stay under 3000 ms.
            QElapsedTimer timer;
            timer.start();
            search(w, QStringLiteral("Last Name"), text);
            w.mfgrdPatient()->viewport()->repaint();
            ms = timer.elapsed();
            shown = w.model()->rowCount();
            // Qualified with :: because QFETCH declared a local QString named notice that hides
            // the helper.
            said = ::notice(w);
        });
        QCOMPARE(shown, rows);
        QCOMPARE(said, notice);
        QVERIFY2(ms < 3000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
    }

    // Leaving the patient type (its validation) puts the focus in the search box.
    void leavingThePatientTypeGoesToTheSearchBox() {
        QWidget* focused = nullptr;
        QLineEdit* box = nullptr;
        forms::test::whenModalShown([&](QWidget*) {
            frmListPatient& w = frmListPatient::instance();
            box = w.txtTextSearch();
            w.cboPatientType()->setFocus();
            QTest::keyClick(w.cboPatientType(), Qt::Key_Tab);
            focused = QApplication::focusWidget();
        });
        // Opened with exec directly, without openForInPatients, before Tab moves off the patient
        // type.
        frmListPatient::instance().exec();
        QCOMPARE(focused, box);
    }

    // A database failure in the search is shown once; the list stays, with what was typed.
    void closedConnectionKeepsTheWindow() {
        // Opens the list, types "reyes" and presses Return with the connection closed: the window
        // stays open, the box keeps "REYES", one message is shown and its details mention
        // "closed".
        const auto out = withClosedConnection(
            [] { frmListPatient::openForInPatients(); }, QStringLiteral("txtTextSearch"),
            [](QWidget*) { QTest::keyClicks(frmListPatient::instance().txtTextSearch(), QStringLiteral("reyes")); },
            [](QWidget*) { QTest::keyClick(frmListPatient::instance().txtTextSearch(), Qt::Key_Return); });
        QVERIFY(out.stillOpen);
        QCOMPARE(out.box, QStringLiteral("REYES"));
        QCOMPARE(out.messages, 1);
        QVERIFY(out.details.contains(QStringLiteral("closed")));
    }

    // The main window's "In-Patient Request Entry" opens this list once the patient windows are provided.
    void mainWindowOpensTheList() {
        forms::test::ScriptedResponder messages;
        // Before provideWindows the main window's opener only shows the not-available message.
        openers::inPatientList().show();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("In-Patient Request Entry is not available yet.")});

        messages.clear();
        QString opened;
        forms::test::whenModalShown([&](QWidget* w) { opened = w->objectName(); });
        // Once the patient windows are provided, the same opener opens the window named
        // frmListPatient with no message.
        patients::provideWindows();
        openers::inPatientList().show();
        QCOMPARE(opened, QStringLiteral("frmListPatient"));
        QVERIFY(messages.prompts().isEmpty());
    }

    // Opened for in-patients, the type box is disabled and set to "In-Patient" and the
    // add-cash-patient button is hidden; opening, Close and exit each add one trail entry, in that
    // order.
    void openAndCloseTrail() {
        bool typeEnabled = true;
        bool addVisible = true;
        QString type;
        forms::test::whenModalShown([&](QWidget*) {
            frmListPatient& w = frmListPatient::instance();
            typeEnabled = w.cboPatientType()->isEnabled();
            addVisible = w.cmdAddCashPatient()->isVisible();
            type = w.cboPatientType()->currentText();
            QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
        });
        frmListPatient::openForInPatients();
        QVERIFY(!typeEnabled);
        QVERIFY(!addVisible);
        QCOMPARE(type, QStringLiteral("In-Patient"));
        QCOMPARE(m_fx->trail(), QStringLiteral("Open List of Patient Form; Click Close; Exit List of Patient Form; "));
    }
};

// Creates the application and runs the slots in declaration order, with init before and cleanup
// after each.
QTEST_MAIN(TestListPatient)
#include "test_listpatient.moc"
