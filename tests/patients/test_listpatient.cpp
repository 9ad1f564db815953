#include "common/openers.h"
#include "patients/frmlistpatient.h"
#include "patients/listpatientrules.h"
#include "patients/windows.h"
#include "patientsfixture.h"
#include "platform/forms/modaltest.h"
#include "suite/recordsetmodel.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

namespace {

const QString kClosed =
    QStringLiteral("Patient`s account has already been closed.\r\n"
                   "If you have charges to make, pls. notify the billing for further instructions.");
const QString kCashBasis = QStringLiteral("Patient`s account has been placed under cash basis.\r\n"
                                          "Pls. refer to Credit and Collection Dept. for further instructions.");
const QString kCleared = QStringLiteral("Patient is already cleared in your department. \r\n"
                                        "Please refer to Billing department for further instructions");
const QString kNotYet = QStringLiteral("In-Patient Request Entry is not available yet.");

// Opens the list as the menu does and runs `act` on it while it is shown.
void withList(const std::function<void(frmListPatient&)>& act) {
    forms::test::whenModalShown([&](QWidget*) { act(frmListPatient::instance()); });
    frmListPatient::openForInPatients();
}

void search(frmListPatient& w, const QString& by, const QString& text) {
    w.cboSearchBy()->setCurrentText(by);
    w.txtTextSearch()->clear();
    QTest::keyClicks(w.txtTextSearch(), text);
    QTest::keyClick(w.txtTextSearch(), Qt::Key_Return);
}

QStringList column(frmListPatient& w, int c) {
    QStringList out;
    for (int r = 0; r < w.model()->rowCount(); ++r)
        out << w.model()->text(r, c);
    return out;
}

void selectAdmission(frmListPatient& w, const QString& idNum) {
    const QStringList ids = column(w, 1);
    w.mfgrdPatient()->setCurrentIndex(w.model()->index(int(ids.indexOf(idNum)), 0));
}

} // namespace

class TestListPatient : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase() { fixture::startSession(m_dir.filePath(QStringLiteral("hospital"))); }
    void init() {
        fixture::clearTrail();
        settingsForWriting().IsAllowChargeCashBasis = false;
        settingsForWriting().AllowUnrestrictedValidation = false;
    }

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
            plain = w.model()->rowBackground(notOkey == 0 ? 1 : 0);
            current = w.mfgrdPatient()->currentIndex().row();
        });
        QVERIFY(credit.contains(QStringLiteral("Not Okey")));
        QCOMPARE(painted, frmListPatient::cashBasisColour());
        QVERIFY(!plain.isValid());
        QCOMPARE(current, 0);
    }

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
        openers::request().members() = {};
        forms::test::ScriptedResponder answers;
        QString between;
        withList([&](frmListPatient& w) {
            search(w, QStringLiteral("Last Name"), QString());
            answers.clear();
            selectAdmission(w, idNum);
            fixture::clearTrail();
            QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdProcess")), Qt::LeftButton);
            between = fixture::trail();
        });
        QCOMPARE(answers.texts(), messages);
        QCOMPARE(between, trail);
        if (messages == QStringList{kNotYet}) {
            QCOMPARE(openers::request().members().PatIdNum, idNum);
            QCOMPARE(openers::request().members().PatientType, QStringLiteral("I"));
            QVERIFY(!openers::request().members().CashBasis);
            QVERIFY(!openers::request().members().NurseCommnunication);
        }
        if (messages == QStringList{kCleared}) {
            QCOMPARE(answers.last().icon, forms::Icon::Exclamation);
            QCOMPARE(openers::request().members().PatientType, QString());
        }
    }

    void processBeforeAnySearch() {
        forms::test::ScriptedResponder answers;
        withList([&](frmListPatient& w) {
            QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdProcess")), Qt::LeftButton);
        });
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("No Existing Patient Found.")});
    }

    void aLargeListFillsQuickly() {
        db::Connection& c = fixture::db();
        {
            db::Transaction tx(c);
            for (int i = 0; i < 3000; ++i) {
                const QString n = QString::number(700000 + i);
                c.execute(
                    QStringLiteral(
                        "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES (?, ?, 'BULK')"),
                    {n, QStringLiteral("ZZBULK%1").arg(i, 4, 10, QLatin1Char('0'))});
                c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, RoomID) "
                                         "VALUES (?, ?, '2026-12-01 08:00:00', '201')"),
                          {QStringLiteral("9") + n, n});
            }
            tx.commit();
        }
        int rows = 0;
        qint64 ms = -1;
        withList([&](frmListPatient& w) {
            QElapsedTimer timer;
            timer.start();
            search(w, QStringLiteral("Last Name"), QStringLiteral("ZZBULK"));
            w.mfgrdPatient()->viewport()->repaint();
            ms = timer.elapsed();
            rows = w.model()->rowCount();
        });
        QVERIFY(rows >= 1000);
        QVERIFY2(ms < 3000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
    }

    // The main window's "In-Patient Request Entry" opens this list once the patient windows are provided.
    void mainWindowOpensTheList() {
        forms::test::ScriptedResponder messages;
        openers::inPatientList().reset();
        openers::inPatientList().show();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("In-Patient Request Entry is not available yet.")});

        messages.clear();
        QString opened;
        forms::test::whenModalShown([&](QWidget* w) { opened = w->objectName(); });
        patients::provideWindows();
        openers::inPatientList().show();
        QCOMPARE(opened, QStringLiteral("frmListPatient"));
        QVERIFY(messages.prompts().isEmpty());
        openers::resetAll();
    }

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
        QCOMPARE(fixture::trail(),
                 QStringLiteral("Open List of Patient Form; Click Close; Exit List of Patient Form; "));
    }
};

QTEST_MAIN(TestListPatient)
#include "test_listpatient.moc"
