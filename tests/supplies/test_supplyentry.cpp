// The pharmacy and central-supply request entry with their real widgets on a fresh demo database: a
// patient chosen and lines typed as a user types them, saved to the nursing station's log book; the
// patient's refusals, the line look-up's refusals and questions, the editor's moves and deletions, a save
// on a closed connection, and the openers.

#include "platform/forms/modaltest.h"
#include "supplyentrysupport.h"

#include "common/openers.h"
#include "supplies/supplyrequestsave.h"
#include "support/statementfaults.h"
#include "../patients/closedconnection.h"

#include <QStyleOption>

using namespace supplyentrytest;
using supplyrequest::Kind;
using Prompts = QStringList;

Q_DECLARE_METATYPE(supplyrequest::Kind)

namespace {

const QString kDelaCruz = QStringLiteral("DELA CRUZ");

// The editor's cell: (row, column).
QPair<int, int> at(SupplyEntryWindow& w) {
    return {w.Row(), w.Col()};
}

} // namespace

class TestSupplyEntry : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;
    db::Connection& db() { return m_fixture->db(); }
    int count(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toInt(); }

    // Save pressed: whether the window closed (one left open is cancelled).
    static bool savedAndClosed(SupplyEntryWindow& w) {
        click(&w, "cmdMedOption_0");
        const bool closed = !w.isVisible();
        if (!closed)
            w.cmdMedOption_Click(1);
        return closed;
    }
    // The lines the log book holds for the admission: item|quantity|amount, and |patient type when asked.
    QStringList sentLines(const QString& idNum, bool withType = false) {
        QStringList out;
        db::Recordset rs = db().open(QStringLiteral("SELECT ItemID, Quantity, Amount, PatientType FROM "
                                                    "STATION..tbNurseLogBook WHERE StationID = 'PA' AND "
                                                    "RequestBy = '1001' AND IdNum = ? ORDER BY LogBookID"),
                                     {idNum});
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("ItemID")) + u'|' + QString::number(rs.value(1).toDouble()) + u'|' +
                       QString::number(rs.value(2).toDouble()) +
                       (withType ? u'|' + rs.text(QStringLiteral("PatientType")) : QString());
        return out;
    }

private Q_SLOTS:
    void init() { m_fixture = namedItemsSession(); }
    void cleanup() {
        closeEntries();
        m_fixture.reset();
    }

    // A request typed for a patient and saved: the complete line goes to the log book and the
    // communication file under one request number, with its audit row; the pharmacy adds its user-update
    // row and click trail, the central supply says so; the window closes. A line begun and not completed
    // first refuses the save, naming it, until it is deleted.
    void savesARequest_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("outPatient");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("amount");
        QTest::addRow("pharmacy, confined") << Kind::Pharmacy << false << "10001" << "3" << "96";
        QTest::addRow("pharmacy, out-patient") << Kind::Pharmacy << true << "10001" << "2" << "64";
        // A supply is priced out for out-patients, in for confined patients.
        QTest::addRow("central supply, out-patient") << Kind::CentralSupply << true << "20001" << "2" << "180";
        QTest::addRow("central supply, confined") << Kind::CentralSupply << false << "20001" << "2" << "190";
    }
    void savesARequest() {
        QFETCH(Kind, kind);
        QFETCH(bool, outPatient);
        QFETCH(QString, code);
        QFETCH(QString, quantity);
        QFETCH(QString, amount);
        const bool pharmacy = kind == Kind::Pharmacy;
        forms::test::ScriptedResponder answers;
        m_fixture->clearTrail();
        QStringList header;
        QList<QStringList> lines;
        bool refused = false;
        bool closed = false;
        withEntry(kind, [&](SupplyEntryWindow& w) {
            QCOMPARE(w.windowTitle(), pharmacy ? QStringLiteral("Pharmacy Request Entry") : QStringLiteral("CSS Request Entry"));
            QVERIFY(!saveEnabled(&w));
            if (outPatient)
                chooseOutPatient(&w, QStringLiteral("310201B"));
            else
                chooseConfined(&w, kDelaCruz);
            QVERIFY(saveEnabled(&w));
            for (const char* box : {"txtPname", "txtHospNum", "txtIdNum", "txtRoomNo"})
                header << child<QLineEdit>(&w, box)->text();
            enter(&w, code);
            // The pharmacy asks the dosage, whose frequency is the first quantity; the supply skips it.
            if (pharmacy) {
                QCOMPARE(at(w), qMakePair(1, int(supplyrequest::Freq)));
                enter(&w, QStringLiteral("BID"));
                QCOMPARE(w.TextMatrix(1, supplyrequest::Quantity), QStringLiteral("2"));
            }
            QCOMPARE(at(w), qMakePair(1, int(supplyrequest::Quantity)));
            enter(&w, quantity);
            QCOMPARE(at(w), qMakePair(1, int(supplyrequest::Remarks)));
            enter(&w, QStringLiteral("STAT"));
            // The complete line brought a second, numbered line, where the editor now stands.
            QCOMPARE(at(w), qMakePair(2, int(supplyrequest::Code)));
            QCOMPARE(w.TextMatrix(2, 0), QStringLiteral("2"));
            // A line begun and not completed refuses the save; deleted, it is never sent.
            enter(&w, pharmacy ? QStringLiteral("10003") : QStringLiteral("20004"));
            lines << line(w, 1) << line(w, 2);
            click(&w, "cmdMedOption_0");
            refused = w.isVisible();
            w.DeleteRow(2);
            click(&w, "cmdMedOption_0");
            closed = !w.isVisible();
        });
        QVERIFY(refused);
        QVERIFY(closed);
        if (outPatient)
            QCOMPARE(header.mid(2), (QStringList{"310201B", "OPD"}));
        else
            QCOMPARE(header.mid(0, 3), (QStringList{"DELA CRUZ, JUANSANTOS", "100101", "250101"}));
        QCOMPARE(lines[0].mid(4, 3), (QStringList{quantity, amount, "STAT"}));
        const QString incomplete = QStringLiteral("Request line 2 (") + lines[1][supplyrequest::Description] +
                                   (pharmacy ? QStringLiteral(") is not complete: enter its frequency and quantity, or "
                                                              "delete the line with F3, then save.")
                                             : QStringLiteral(") is not complete: enter its quantity, or delete the "
                                                              "line with F3, then save."));
        Prompts said{incomplete};
        if (!pharmacy)
            said << QStringLiteral("Data Successfully Saved.");
        QCOMPARE(answers.texts(), said);

        const db::Recordset rs = db().open(QStringLiteral(
            "SELECT ItemID, Quantity, Amount, Dosage, DepartmentID, PatientType, RequestBy, Remarks, RequestNum, IdNum "
            "FROM STATION..tbNurseLogBook WHERE StationID = 'PA' AND RequestBy = '1001' AND IdNum = ?"),
                                           {header[2]});
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.text(QStringLiteral("ItemID")), code);
        QCOMPARE(rs.value(QStringLiteral("Quantity")).toDouble(), quantity.toDouble());
        QCOMPARE(rs.value(QStringLiteral("Amount")).toDouble(), amount.toDouble());
        QCOMPARE(rs.text(QStringLiteral("Dosage")), pharmacy ? QStringLiteral("BID") : QString());
        QCOMPARE(rs.text(QStringLiteral("DepartmentID")), pharmacy ? QStringLiteral("PH") : QStringLiteral("CS"));
        QCOMPARE(rs.text(QStringLiteral("PatientType")), outPatient ? QStringLiteral("O") : QStringLiteral("I"));
        QCOMPARE(rs.text(QStringLiteral("Remarks")), QStringLiteral("STAT"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE RequestNum = ?"),
                       {rs.value(QStringLiteral("RequestNum"))}),
                 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks = ?"),
                       {(pharmacy ? QStringLiteral("Request Medicine : ") : QStringLiteral("Request Supply : ")) +
                        header[0] + QStringLiteral("( ") + code + QStringLiteral(" ); ")}),
                 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbLogUserUpdate WHERE Action = ?"),
                       {QStringLiteral("SAVE PHARMACY REQUEST ") + header[2]}),
                 pharmacy ? 1 : 0);
        QCOMPARE(m_fixture->trail(), pharmacy ? QStringLiteral("Open Pharmacy Request Entry Form; Click Save; "
                                                               "Exit Pharmacy Request Entry Form; ")
                                              : QString());
    }

    // Nothing to save is refused, not saved: with no complete line (none at all, or one still without its
    // quantity) the window says what a line needs, stays open with its lines, and writes nothing (no line,
    // no audit row, no user-update row).
    void nothingToSave_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addRow("pharmacy, no line") << Kind::Pharmacy << ""
                                           << "There is nothing to save: no request line has its code, frequency and "
                                              "quantity.";
        QTest::addRow("pharmacy, a line without its frequency")
            << Kind::Pharmacy << "10001"
            << "There is nothing to save: no request line has its code, frequency and quantity.";
        QTest::addRow("central supply, a line without its quantity")
            << Kind::CentralSupply << "20001" << "There is nothing to save: no request line has its code and quantity.";
    }
    void nothingToSave() {
        QFETCH(Kind, kind);
        QFETCH(QString, code);
        QFETCH(QString, message);
        forms::test::ScriptedResponder answers;
        m_fixture->clearTrail();
        bool stayed = false;
        QString kept;
        withEntry(kind, [&](SupplyEntryWindow& w) {
            chooseConfined(&w, kDelaCruz);
            if (!code.isEmpty())
                enter(&w, code);
            answers.clear();
            click(&w, "cmdMedOption_0");
            stayed = w.isVisible();
            kept = w.TextMatrix(1, supplyrequest::Code);
            w.cmdMedOption_Click(1);
        });
        QCOMPARE(answers.texts(), QStringList{message});
        QCOMPARE(answers.last().title, QStringLiteral("Message"));
        QVERIFY(stayed);
        QCOMPARE(kept, code);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE StationID = 'PA' AND "
                                      "RequestBy = '1001' AND IdNum = '250101'")),
                 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbLogUserUpdate WHERE Action LIKE 'SAVE %'")),
                 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks LIKE "
                                      "'Request %'")),
                 0);
        QVERIFY(!m_fixture->trail().contains(QStringLiteral("Click Save; ")));
    }

    // A line begun with its item but not completed is not left out of a save that says it saved: the save
    // is refused, naming the line and what it lacks, the window stays with every line as typed, and nothing
    // is written. Deleting the line (F3), the save sends the complete one.
    void incompleteLineRefusesTheSave_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QStringList>("complete");
        QTest::addColumn<QString>("begun");
        QTest::addColumn<QString>("lacks");
        QTest::addColumn<QString>("sent"); // item|quantity|amount
        QTest::addRow("medicine without its frequency")
            << Kind::Pharmacy << QStringList{"10001", "BID", "3", "STAT"} << "10003"
            << "frequency and quantity"
            << "10001|3|96";
        QTest::addRow("supply without its quantity")
            << Kind::CentralSupply << QStringList{"20001", "2", "STAT"} << "20004"
            << "quantity"
            << "20001|2|190";
    }
    void incompleteLineRefusesTheSave() {
        QFETCH(Kind, kind);
        QFETCH(QStringList, complete);
        QFETCH(QString, begun);
        QFETCH(QString, lacks);
        QFETCH(QString, sent);
        forms::test::ScriptedResponder answers;
        QStringList refused;
        bool stayed = false;
        QList<QStringList> kept;
        QString begunName;
        int sentBeforeDeleting = -1;
        bool closed = false;
        withEntry(kind, [&](SupplyEntryWindow& w) {
            chooseConfined(&w, kDelaCruz);
            for (const QString& text : complete)
                enter(&w, text);
            QCOMPARE(at(w), qMakePair(2, int(supplyrequest::Code)));
            enter(&w, begun);
            begunName = w.TextMatrix(2, supplyrequest::Description);
            const QList<QStringList> typed{line(w, 1), line(w, 2)};
            answers.clear();
            click(&w, "cmdMedOption_0");
            stayed = w.isVisible();
            refused = answers.texts();
            kept = {line(w, 1), line(w, 2)};
            QCOMPARE(kept, typed);
            sentBeforeDeleting = int(sentLines(QStringLiteral("250101")).size());
            if (!stayed)
                return;
            answers.clear();
            w.DeleteRow(2);
            closed = savedAndClosed(w);
        });
        QCOMPARE(sentBeforeDeleting, 0);
        QVERIFY(stayed);
        QCOMPARE(refused, QStringList{QStringLiteral("Request line 2 (") + begunName +
                                      QStringLiteral(") is not complete: enter its ") + lacks +
                                      QStringLiteral(", or delete the line with F3, then save.")});
        QCOMPARE(kept[1].value(supplyrequest::Code), begun);
        QVERIFY(closed);
        QCOMPARE(sentLines(QStringLiteral("250101")), QStringList{sent});
    }

    // A value typed but not confirmed with Enter when Save is pressed goes into the line as Enter puts it,
    // with Enter's checks: a quantity is sent with its amount; one above the stock is refused as Enter
    // refuses it, and nothing is saved. A frequency's quantity is priced as it is proposed.
    void pendingEditAtSave_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent"); // quantity|amount, empty when refused
        QTest::addRow("pharmacy, a quantity typed") << Kind::Pharmacy << "10001" << "3" << "3|96";
        QTest::addRow("pharmacy, the frequency's quantity left as proposed") << Kind::Pharmacy << "10001" << ""
                                                                            << "2|64";
        QTest::addRow("central supply, a quantity typed") << Kind::CentralSupply << "20001" << "2" << "2|190";
        QTest::addRow("pharmacy, a quantity above the stock") << Kind::Pharmacy << "10001" << "9999" << "";
    }
    void pendingEditAtSave() {
        QFETCH(Kind, kind);
        QFETCH(QString, code);
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        forms::test::ScriptedResponder answers;
        bool stayed = false;
        withEntry(kind, [&](SupplyEntryWindow& w) {
            chooseConfined(&w, kDelaCruz);
            enter(&w, code);
            if (kind == Kind::Pharmacy)
                enter(&w, QStringLiteral("BID"));
            QCOMPARE(at(w), qMakePair(1, int(supplyrequest::Quantity)));
            if (!typed.isEmpty()) {
                QLineEdit* e = editor(&w);
                e->selectAll();
                QTest::keyClicks(e, typed);
            }
            answers.clear();
            click(&w, "cmdMedOption_0");
            stayed = w.isVisible();
            if (stayed)
                w.cmdMedOption_Click(1);
        });
        QCOMPARE(stayed, sent.isEmpty());
        const QStringList lines = [&] {
            QStringList out;
            db::Recordset rs = db().open(QStringLiteral("SELECT Quantity, Amount FROM STATION..tbNurseLogBook WHERE "
                                                        "StationID = 'PA' AND RequestBy = '1001' AND IdNum = '250101'"));
            for (; !rs.eof(); rs.moveNext())
                out << QString::number(rs.value(0).toDouble()) + u'|' + QString::number(rs.value(1).toDouble());
            return out;
        }();
        if (sent.isEmpty()) {
            QCOMPARE(answers.texts().size(), 1);
            QVERIFY2(answers.texts().first().startsWith(QStringLiteral("Available stockOnhand for this item is : (")),
                     qPrintable(answers.texts().first()));
            QVERIFY(lines.isEmpty());
        } else {
            QCOMPARE(lines, QStringList{sent});
        }
    }

    // At PXN the pharmacy's pick list is its site's: it is asked with the site code, and offers what the
    // site stocks.
    void pharmacySitePickList() {
        settingsForWriting().ClientName = QStringLiteral("PXN");
        db().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, GenericName, RevenueID, "
                                    "Status, SellingPriceIn, SellingPriceOut) VALUES ('19990', 'ZZ SITE INHALER', "
                                    "'ZZ SITE INHALER', 'PH', 0, 50, 55)"));
        db().execute(QStringLiteral("INSERT INTO INVENTORY..tbinvent (ItemID, LocationID, OnHand) VALUES "
                                    "('19990', '196', 40)"));
        forms::test::ScriptedResponder answers;
        QString code;
        withEntry(Kind::Pharmacy, [&](SupplyEntryWindow& w) {
            chooseConfined(&w, kDelaCruz);
            answerPickList();
            enter(&w, QStringLiteral("ZZ SITE"));
            code = w.TextMatrix(1, supplyrequest::Code);
            w.cmdMedOption_Click(1);
        });
        settingsForWriting().ClientName = QStringLiteral("DEMO");
        QCOMPARE(code, QStringLiteral("19990"));
    }

    // The editor comes to a cell holding its text selected, so keys typed there replace what it shows
    // (the proposed "PRN" and "1", the frequency's quantity) instead of being added to it. The request
    // keeps the typed quantity and its amount.
    void typingReplacesTheCell_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("byGeneric");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("dosage"); // as stored
        QTest::addRow("medicine by generic name") << Kind::Pharmacy << true << "10001" << "3" << "96" << "BID";
        QTest::addRow("medicine by code") << Kind::Pharmacy << false << "10003" << "3" << "630" << "BID";
        // The supply's hidden frequency keeps the proposal it was filled with.
        QTest::addRow("supply by generic name") << Kind::CentralSupply << true << "20001" << "2" << "190" << "PRN";
        QTest::addRow("supply by code") << Kind::CentralSupply << false << "20001" << "2" << "190" << "";
    }
    void typingReplacesTheCell() {
        QFETCH(Kind, kind);
        QFETCH(bool, byGeneric);
        QFETCH(QString, code);
        QFETCH(QString, quantity);
        QFETCH(QString, amount);
        QFETCH(QString, dosage);
        settingsForWriting().ByGeneric = byGeneric;
        forms::test::ScriptedResponder answers;
        QStringList typedLine;
        withEntry(kind, [&](SupplyEntryWindow& w) {
            chooseConfined(&w, kDelaCruz);
            QLineEdit* e = editor(&w);
            QTest::keyClicks(e, code);
            QTest::keyClick(e, Qt::Key_Return);
            if (kind == Kind::Pharmacy) {
                QCOMPARE(w.Col(), int(supplyrequest::Freq));
                QCOMPARE(e->selectedText(), e->text());
                QTest::keyClicks(e, QStringLiteral("BID"));
                QTest::keyClick(e, Qt::Key_Return);
                QCOMPARE(w.TextMatrix(1, supplyrequest::Freq), QStringLiteral("BID"));
            }
            QCOMPARE(w.Col(), int(supplyrequest::Quantity));
            QVERIFY2(!e->text().isEmpty() || kind == Kind::CentralSupply, "the quantity shows a proposal");
            QCOMPARE(e->selectedText(), e->text());
            QTest::keyClicks(e, quantity);
            QTest::keyClick(e, Qt::Key_Return);
            QCOMPARE(w.Col(), int(supplyrequest::Remarks));
            QTest::keyClicks(e, QStringLiteral("STAT"));
            QTest::keyClick(e, Qt::Key_Return);
            typedLine = line(w, 1).mid(4, 3);
            click(&w, "cmdMedOption_0");
        });
        QCOMPARE(typedLine, (QStringList{quantity, amount, "STAT"}));
        const db::Recordset rs = db().open(QStringLiteral("SELECT Quantity, Amount, Dosage FROM STATION..tbNurseLogBook "
                                                          "WHERE StationID = 'PA' AND RequestBy = '1001' AND ItemID = ?"),
                                           {code});
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.value(QStringLiteral("Quantity")).toDouble(), quantity.toDouble());
        QCOMPARE(rs.value(QStringLiteral("Amount")).toDouble(), amount.toDouble());
        QCOMPARE(rs.text(QStringLiteral("Dosage")), dosage);
    }

    // The window opens with the keyboard on its first choice, "OPD Patients", its frame drawn as a Tab
    // draws it: the user sees where the keyboard is, and Space chooses that type and moves on to the name.
    void opensWithTheKeyboardSeen_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addRow("pharmacy") << Kind::Pharmacy;
        QTest::addRow("central supply") << Kind::CentralSupply;
    }
    void opensWithTheKeyboardSeen() {
        QFETCH(Kind, kind);
        withEntry(kind, [&](SupplyEntryWindow& w) {
            QVERIFY(QTest::qWaitForWindowActive(&w, forms::test::windowWaitMs()));
            QTRY_VERIFY_WITH_TIMEOUT(w.isAncestorOf(QApplication::focusWidget()), forms::test::windowWaitMs());
            QWidget* holder = QApplication::focusWidget();
            QCOMPARE(holder->objectName(), QStringLiteral("optType_1"));
            QStyleOption drawn;
            drawn.initFrom(holder);
            QVERIFY2(drawn.state.testFlag(QStyle::State_HasFocus) &&
                         drawn.state.testFlag(QStyle::State_KeyboardFocusChange),
                     "the choice holds the keyboard without its frame");
            QTest::keyClick(holder, Qt::Key_Space);
            QTRY_VERIFY_WITH_TIMEOUT(child<QRadioButton>(&w, "optType_1")->isChecked(), forms::test::windowWaitMs());
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(child<QLineEdit>(&w, "txtPname")),
                                      forms::test::windowWaitMs());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), forms::test::windowWaitMs());
        });
    }

    // Choosing the patient type, by its Alt key or a click, puts the focus in Patient Name, where the name
    // is typed next; a type chosen again does the same.
    void patientTypeChoiceFocusesTheName_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<char>("key");
        QTest::addColumn<bool>("click");
        QTest::addColumn<QString>("checked");
        QTest::addRow("pharmacy, Alt+C") << Kind::Pharmacy << 'C' << false << "optType_2";
        QTest::addRow("pharmacy, Alt+O") << Kind::Pharmacy << 'O' << false << "optType_1";
        QTest::addRow("central supply, Alt+C") << Kind::CentralSupply << 'C' << false << "optType_2";
        QTest::addRow("central supply, Alt+O") << Kind::CentralSupply << 'O' << false << "optType_1";
        QTest::addRow("pharmacy, a click") << Kind::Pharmacy << 'C' << true << "optType_2";
    }
    void patientTypeChoiceFocusesTheName() {
        QFETCH(Kind, kind);
        QFETCH(char, key);
        QFETCH(bool, click);
        QFETCH(QString, checked);
        withEntry(kind, [&](SupplyEntryWindow& w) {
            QVERIFY(QTest::qWaitForWindowActive(&w, forms::test::windowWaitMs()));
            QLineEdit* name = child<QLineEdit>(&w, "txtPname");
            for (int round = 0; round < 2; ++round) {
                name->clear();
                QRadioButton* option = child<QRadioButton>(&w, checked.toLatin1().constData());
                if (click)
                    QTest::mouseClick(option, Qt::LeftButton);
                else
                    QTest::keyClick(&w, Qt::Key(key), Qt::AltModifier);
                QTRY_VERIFY_WITH_TIMEOUT(option->isChecked(), forms::test::windowWaitMs());
                QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), name, forms::test::windowWaitMs());
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("DELA CRUZ"));
                QCOMPARE(name->text(), QStringLiteral("DELA CRUZ"));
            }
            // Alt+C went to the patient type; Esc is what cancels.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), forms::test::windowWaitMs());
        });
    }

    // The patient's account decides: each refusal says why, and leaves nothing to save.
    void patientRefusals_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<bool>("outPatient");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        const QString cash = QStringLiteral("Patient's account has been placed under cash basis.");
        const QString closedBill =
            QStringLiteral("Cannot post charges because the patient's account has already been closed. \n"
                           "Please contact BILLING DEPARTMENT for further instructions.");
        const QString outCash =
            QStringLiteral("Cannot post charges because the patient's account has been made under cash basis. ");
        const QString revoked = QStringLiteral("Patient's Registration is Revoked.");
        const QString msg = QStringLiteral("Message");
        auto confined = [](const char* set) {
            return QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET %1 WHERE IdNum = '250101'").arg(QLatin1String(set));
        };
        QTest::addRow("cash basis") << Kind::Pharmacy << confined("Askcashbasis = 1") << false << kDelaCruz << cash << msg;
        QTest::addRow("supply, cash basis")
            << Kind::CentralSupply << confined("Askcashbasis = 1") << false << kDelaCruz << cash << msg;
        QTest::addRow("account closed") << Kind::Pharmacy << confined("okeyklv = 0") << false << kDelaCruz
                                        << "Patient's account has already been closed." << msg;
        QTest::addRow("red tag") << Kind::Pharmacy << confined("okeyklv = 1") << false << kDelaCruz
                                 << "This patient is under red tag." << msg;
        QTest::addRow("supply, account state not tested")
            << Kind::CentralSupply << confined("okeyklv = 0") << false << kDelaCruz << "" << "";
        QTest::addRow("no account row") << Kind::Pharmacy
                                        << "DELETE FROM PATIENT_DATA..tbPatient2 WHERE IdNum = '250101'" << false
                                        << kDelaCruz << "" << "";
        QTest::addRow("out-patient billed") << Kind::Pharmacy << "" << true << "310204B" << closedBill << "Closed Bill";
        const QString emptyCashBasis =
            QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IdNum, Askcashbasis) VALUES ('310201B', NULL)");
        QTest::addRow("out-patient, empty cash basis") << Kind::Pharmacy << emptyCashBasis << true << "310201B" << outCash << msg;
        const QString revoke = QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET OPDStatus = 'R' WHERE IdNum = '310201B'");
        QTest::addRow("supply, registration revoked") << Kind::CentralSupply << revoke << true << "310201B" << revoked << msg;
        QTest::addRow("pharmacy, registration not tested") << Kind::Pharmacy << revoke << true << "310201B" << "" << "";
        QTest::addRow("no patient type") << Kind::Pharmacy << "" << false << "" << "Please select Patient Classification."
                                         << msg;
    }
    void patientRefusals() {
        QFETCH(Kind, kind);
        QFETCH(QString, setUp);
        QFETCH(bool, outPatient);
        QFETCH(QString, key);
        QFETCH(QString, message);
        QFETCH(QString, title);
        if (!setUp.isEmpty())
            db().execute(setUp);
        forms::test::ScriptedResponder answers;
        bool accepted = false;
        bool itemsOpen = false;
        withEntry(kind, [&](SupplyEntryWindow& w) {
            if (key.isEmpty())
                QTest::keyClick(child<QLineEdit>(&w, "txtPname"), Qt::Key_Return);
            else if (outPatient)
                chooseOutPatient(&w, key);
            else
                chooseConfined(&w, key);
            accepted = saveEnabled(&w);
            itemsOpen = child<QGroupBox>(&w, "fmeItemList")->isEnabled();
        });
        QCOMPARE(answers.texts(), message.isEmpty() ? Prompts{} : Prompts{message});
        if (!message.isEmpty())
            QCOMPARE(answers.last().title, title);
        QCOMPARE(accepted, message.isEmpty());
        QCOMPARE(itemsOpen, message.isEmpty());
    }

    // A patient refused after another was accepted leaves the header with numbers that cannot be charged:
    // the lines can no longer be saved for them.
    void refusedAfterAcceptedSavesNothing() {
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET OPDStatus = 'R' WHERE IdNum = '310201B'"));
        forms::test::ScriptedResponder answers;
        withEntry(Kind::CentralSupply, [&](SupplyEntryWindow& w) {
            chooseConfined(&w, kDelaCruz);
            enter(&w, QStringLiteral("20001"));
            enter(&w, QStringLiteral("1"));
            QVERIFY(w.CompleteRow(1));
            chooseOutPatient(&w, QStringLiteral("310201B"));
            QCOMPARE(child<QLineEdit>(&w, "txtIdNum")->text(), QStringLiteral("310201B"));
            QVERIFY(!saveEnabled(&w));
            w.cmdMedOption_Click(0);
            QVERIFY(w.isVisible());
        });
        QCOMPARE(answers.texts(), Prompts{"Patient's Registration is Revoked."});
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE StationID = 'PA' AND "
                                      "RequestBy = '1001'")),
                 0);
    }

    // The account changed by billing or credit at another workstation while the window stays open with a
    // complete line: Save says what accepting the patient would say now, writes nothing (no line, no
    // communication row, no audit or user-update row) and keeps the window open with its line.
    void accountChangedWhileOpen_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("outPatient");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        const QString msg = QStringLiteral("Message");
        auto confined = [](const char* set) {
            return QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET %1 WHERE IdNum = '250101'").arg(QLatin1String(set));
        };
        auto visit = [](const char* set) {
            return QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET %1 WHERE IdNum = '310201B'").arg(QLatin1String(set));
        };
        const QString closedBill =
            QStringLiteral("Cannot post charges because the patient's account has already been closed. \n"
                           "Please contact BILLING DEPARTMENT for further instructions.");
        QTest::addRow("pharmacy, out-patient's bill closed")
            << Kind::Pharmacy << true << visit("BillingDate = '12/14/2026'") << closedBill << "Closed Bill";
        QTest::addRow("supply, out-patient's bill closed")
            << Kind::CentralSupply << true << visit("BillingDate = '12/14/2026'") << closedBill << "Closed Bill";
        QTest::addRow("supply, registration revoked")
            << Kind::CentralSupply << true << visit("OPDStatus = 'R'") << "Patient's Registration is Revoked." << msg;
        QTest::addRow("pharmacy, out-patient under cash basis")
            << Kind::Pharmacy << true
            << "INSERT INTO PATIENT_DATA..tbPatient2 (IdNum, AskCashbasis) VALUES ('310201B', 1)"
            << "Cannot post charges because the patient's account has been made under cash basis. " << msg;
        QTest::addRow("pharmacy, confined under cash basis")
            << Kind::Pharmacy << false << confined("Askcashbasis = 1")
            << "Patient's account has been placed under cash basis." << msg;
        QTest::addRow("supply, confined under cash basis")
            << Kind::CentralSupply << false << confined("Askcashbasis = 1")
            << "Patient's account has been placed under cash basis." << msg;
        QTest::addRow("pharmacy, confined account closed")
            << Kind::Pharmacy << false << confined("okeyklv = 0") << "Patient's account has already been closed." << msg;
    }
    void accountChangedWhileOpen() {
        QFETCH(Kind, kind);
        QFETCH(bool, outPatient);
        QFETCH(QString, change);
        QFETCH(QString, message);
        QFETCH(QString, title);
        const bool pharmacy = kind == Kind::Pharmacy;
        const QStringList tables{QStringLiteral("STATION..tbNurseLogBook"),
                                 QStringLiteral("STATION..tbNurseCommunicationFile"),
                                 QStringLiteral("CLINICAL_AREA..tbPulmoUserLogs"),
                                 QStringLiteral("BUILD_FILE..tbLogUserUpdate")};
        auto counts = [&] {
            QList<int> out;
            for (const QString& table : tables)
                out << count(QStringLiteral("SELECT COUNT(*) FROM ") + table);
            return out;
        };
        forms::test::ScriptedResponder answers;
        QList<int> before;
        bool open = false;
        QStringList kept;
        withEntry(kind, [&](SupplyEntryWindow& w) {
            if (outPatient)
                chooseOutPatient(&w, QStringLiteral("310201B"));
            else
                chooseConfined(&w, kDelaCruz);
            QVERIFY(saveEnabled(&w));
            enter(&w, pharmacy ? QStringLiteral("10001") : QStringLiteral("20001"));
            if (pharmacy)
                enter(&w, QStringLiteral("BID"));
            enter(&w, QStringLiteral("2"));
            enter(&w, QStringLiteral("STAT"));
            QVERIFY(w.CompleteRow(1));
            kept = line(w, 1);
            before = counts();
            answers.clear();
            m_fixture->openAnother()->execute(change);
            click(&w, "cmdMedOption_0");
            open = w.isVisible();
            if (open && line(w, 1) != kept)
                kept.clear();
            if (open)
                w.cmdMedOption_Click(1);
        });
        QCOMPARE(answers.texts(), Prompts{message});
        QCOMPARE(answers.last().title, title);
        QVERIFY(open);
        QVERIFY(!kept.isEmpty());
        QCOMPARE(counts(), before);
    }

    // Each refusal of Enter says why and keeps the editor where it is; what it empties, it empties.
    void lineRefusals_data() {
        QTest::addColumn<QStringList>("typed"); // code, dosage, quantity as far as given
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("editorColumn");
        QTest::addColumn<QString>("editorText");
        QTest::addColumn<QStringList>("cells"); // code, description, freq, quantity, amount afterwards
        QTest::addRow("unknown code") << QStringList{"99999"} << "Code Not Exists!" << 1 << "99999"
                                      << QStringList{"", "", "", "", ""};
        QTest::addRow("inactive item") << QStringList{"10008"} << "Record is inactive...please reenter..." << 1
                                       << "10008" << QStringList{"", "", "", "", ""};
        QTest::addRow("unknown dosage") << QStringList{"10003", "XYZ"} << "Dosage Code Does not Exist !" << 3 << "XYZ"
                                        << QStringList{"10003", "PULMICORT RESPULES 500MCG", "", "", "210"};
        // The frequency's quantity stays the line's, priced for it, when a typed one is refused.
        QTest::addRow("above the stock")
            << QStringList{"10003", "BID", "91"}
            << "Available stockOnhand for this item is : (90) \n Please enter quantity not greater than the stock onhand"
            << 4 << "" << QStringList{"10003", "PULMICORT RESPULES 500MCG", "BID", "2", "420"};
        QTest::addRow("all the stock") << QStringList{"10003", "BID", "90"} << "" << 6 << ""
                                       << QStringList{"10003", "PULMICORT RESPULES 500MCG", "BID", "90", "18900"};
        QTest::addRow("zero") << QStringList{"10003", "BID", "0"} << "Quantity should be greater than zero!" << 4 << "0"
                              << QStringList{"10003", "PULMICORT RESPULES 500MCG", "BID", "2", "420"};
        // A quantity is taken as it stands or refused: nothing typed is dropped or cut on the way.
        const QString noNumber = QStringLiteral("Please enter the quantity as a number, such as 2 or 0.5.");
        const QStringList untouched{"10006", "PLAIN NSS 0.9% 10ML (NEB)", "OD", "1", "15"};
        QTest::addRow("letters among the digits") << QStringList{"10006", "OD", "1A5"} << noNumber << 4 << "1A5"
                                                  << untouched;
        QTest::addRow("a typographic minus")
            << QStringList{"10006", "OD", QStringLiteral("\u22125")} << noNumber << 4 << QStringLiteral("\u22125")
            << untouched;
        QTest::addRow("a minus") << QStringList{"10006", "OD", "-5"} << "Quantity should be greater than zero!" << 4
                                 << "-5" << untouched;
        QTest::addRow("a fraction") << QStringList{"10006", "OD", "1/2"} << noNumber << 4 << "1/2" << untouched;
        QTest::addRow("fifteen") << QStringList{"10006", "OD", "15"} << "" << 6 << ""
                                 << QStringList{"10006", "PLAIN NSS 0.9% 10ML (NEB)", "OD", "15", "225"};
    }
    void lineRefusals() {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(int, editorColumn);
        QFETCH(QString, editorText);
        QFETCH(QStringList, cells);
        forms::test::ScriptedResponder answers;
        withEntry(Kind::Pharmacy, [&](SupplyEntryWindow& w) {
            chooseConfined(&w, kDelaCruz);
            answers.clear();
            for (const QString& t : typed)
                enter(&w, t);
            QCOMPARE(answers.texts(), message.isEmpty() ? Prompts{} : Prompts{message});
            QCOMPARE(w.Col(), editorColumn);
            QCOMPARE(editor(&w)->text(), editorText);
            QCOMPARE(line(w, 1).mid(1, 5), cells);
        });
    }

    // The quantity holds three characters and the remarks thirty, and each box says so (its tip, and its
    // hint while empty, which is its own and not the code's): a character past the length is refused with a
    // word that says what the box still holds, never cut; a quantity that lost a key is then refused whole
    // at Enter ("1e999" is neither 1999 nor 199, nor the "1e9" the box kept), while a remark is taken as the
    // box shows it.
    void lengthsAreRefusedNotCut() {
        forms::test::ScriptedResponder answers;
        QString quantityTip;
        QString quantityShown;
        QString remarksTip;
        QString remarks;
        QString quantityHint;
        QString remarksHint;
        withEntry(Kind::Pharmacy, [&](SupplyEntryWindow& w) {
            chooseConfined(&w, kDelaCruz);
            enter(&w, QStringLiteral("10006"));
            enter(&w, QStringLiteral("OD"));
            quantityTip = editor(&w)->toolTip();
            quantityHint = editor(&w)->placeholderText();
            answers.clear();
            enter(&w, QStringLiteral("1e999"));
            quantityShown = editor(&w)->text();
            QCOMPARE(w.Col(), 4);
            enter(&w, QStringLiteral("2"));
            QCOMPARE(w.Col(), 6);
            remarksTip = editor(&w)->toolTip();
            remarksHint = editor(&w)->placeholderText();
            enter(&w, QString(30, u'R') + QStringLiteral("ST"));
            remarks = line(w, 1).value(6);
        });
        // Each refusal names its cell by the column's caption.
        const QString three = QStringLiteral("The box \"Quantity\" takes up to 3 characters, so \"9\" was not taken: "
                                             "the box still holds \"1e9\".");
        const QString thirty = QStringLiteral("The box \"Remarks\" takes up to 30 characters, so \"%1\" was not taken: "
                                              "the box still holds \"%2\".");
        QCOMPARE(answers.texts(),
                 (Prompts{three, three,
                          "The box \"Quantity\" kept only \"1e9\" of what you typed (it takes up to 3 characters), so "
                          "nothing was entered. Type it again.",
                          thirty.arg("S", QString(30, u'R')), thirty.arg("T", QString(30, u'R'))}));
        QCOMPARE(quantityTip, QStringLiteral("Up to 3 characters."));
        QCOMPARE(quantityShown, QStringLiteral("1e9"));
        QCOMPARE(remarksTip, QStringLiteral("Up to 30 characters."));
        QCOMPARE(quantityHint, QStringLiteral("up to 3"));
        QCOMPARE(remarksHint, QStringLiteral("up to 30"));
        QCOMPARE(remarks, QString(30, u'R'));
    }

    // The same item twice, and an item still pending from an earlier request, are refused; the editor is
    // emptied (and with it the pending item's code).
    void sameItemRefused_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addRow("medicine") << Kind::Pharmacy << "10001" << "Can't Request the Same Medicine!";
        QTest::addRow("supply") << Kind::CentralSupply << "20002" << "Can't Request the Same Supply!";
    }
    void sameItemRefused() {
        QFETCH(Kind, kind);
        QFETCH(QString, code);
        QFETCH(QString, message);
        forms::test::ScriptedResponder answers;
        withEntry(kind, [&](SupplyEntryWindow& w) {
            chooseConfined(&w, kDelaCruz);
            enter(&w, code);
            if (kind == Kind::Pharmacy)
                enter(&w, QStringLiteral("OD"));
            enter(&w, QStringLiteral("1"));
            enter(&w, QString());
            QCOMPARE(at(w), qMakePair(2, 1));
            answers.clear();
            enter(&w, code);
            QCOMPARE(answers.texts(), Prompts{message});
            QCOMPARE(at(w), qMakePair(2, 1));
            QCOMPARE(editor(&w)->text(), QString());
        });
    }

    void pendingItemRefused() {
        supplyrequest::Header patient{"100101", "250101", "DELA CRUZ, JUANSANTOS", false, ""};
        supplyrequest::SaveRequest(rights::Gate(rights::Action::PharmacyRequestSave, QStringLiteral("1001")), db(), supplyrequest::twin(Kind::Pharmacy), patient,
                                   {supplyrequest::Line{"1", "10001", "VENTOLIN", "OD", "1", "32", "", "0", "32"}},
                                   QStringLiteral("1002"), QStringLiteral("DEMO"));
        forms::test::ScriptedResponder answers;
        withEntry(Kind::Pharmacy, [&](SupplyEntryWindow& w) {
            chooseConfined(&w, kDelaCruz);
            answers.clear();
            enter(&w, QStringLiteral("10001"));
            QCOMPARE(answers.texts().size(), 1);
            QVERIFY2(answers.texts().first().startsWith(QStringLiteral("Item is already requested. Time: ")),
                     qPrintable(answers.texts().first()));
            QCOMPARE(at(w), qMakePair(1, 1));
            QCOMPARE(editor(&w)->text(), QString());
            QCOMPARE(w.TextMatrix(1, supplyrequest::Code), QString());
        });
    }

    // Lines typed for one patient are checked again when another patient is accepted: an item the newly
    // accepted patient has pending, or had processed today and is not to be repeated, loses its code as it
    // would have at its Enter, and is not sent for them. Read back: the log book, the communication file,
    // the audit rows and the user-update row hold nothing of the window's.
    void linesCheckedAgainForTheNextPatient_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("processedToday");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::addRow("medicine pending")
            << Kind::Pharmacy << false << QStringList{"10001", "BID", "3"} << "Item is already requested. Time: ";
        QTest::addRow("supply pending") << Kind::CentralSupply << false << QStringList{"20001", "2"}
                                        << "Item is already requested. Time: ";
        QTest::addRow("medicine processed today, not repeated")
            << Kind::Pharmacy << true << QStringList{"10001", "BID", "3"}
            << "This Request has been PROCCESSED TODAY AT";
    }
    void linesCheckedAgainForTheNextPatient() {
        QFETCH(Kind, kind);
        QFETCH(bool, processedToday);
        QFETCH(QStringList, typed);
        QFETCH(QString, refusal);
        const QString code = typed.first();
        // The confined patient's earlier request of the item, entered at another workstation.
        supplyrequest::Header patient{"100101", "250101", "DELA CRUZ, JUANSANTOS", false, ""};
        supplyrequest::SaveRequest(rights::Gate(kind == Kind::Pharmacy ? rights::Action::PharmacyRequestSave : rights::Action::SupplyRequestSave, QStringLiteral("1001")), db(), supplyrequest::twin(kind), patient,
                                   {supplyrequest::Line{"1", code, "ITEM", "OD", "1", "32", "", "0", "32"}},
                                   QStringLiteral("1002"), QStringLiteral("DEMO"));
        if (processedToday)
            db().execute(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'X', processdate = ? "
                                        "WHERE ItemID = ?"),
                         {QStringLiteral("2026-03-16 08:30:00"), code});
        const QString auditRows =
            QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks LIKE 'Request %'");
        const QString updateRows = QStringLiteral(
            "SELECT COUNT(*) FROM BUILD_FILE..tbLogUserUpdate WHERE Action LIKE 'SAVE PHARMACY REQUEST%'");
        const int logBook = count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook"));
        const int communications = count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile"));
        const int audits = count(auditRows);
        const int updates = count(updateRows);
        forms::test::ScriptedResponder answers;
        answers.answer(forms::Answer::No);
        QStringList afterAccepting;
        QString codeAfter;
        withEntry(kind, [&](SupplyEntryWindow& w) {
            chooseOutPatient(&w, QStringLiteral("310201B"));
            for (const QString& text : typed)
                enter(&w, text);
            QVERIFY(w.CompleteRow(1));
            QVERIFY(answers.texts().isEmpty());
            chooseConfined(&w, kDelaCruz);
            QCOMPARE(child<QLineEdit>(&w, "txtIdNum")->text(), QStringLiteral("250101"));
            afterAccepting = answers.texts();
            codeAfter = w.TextMatrix(1, supplyrequest::Code);
            savedAndClosed(w);
        });
        QCOMPARE(sentLines(QStringLiteral("250101")), QStringList{});
        QCOMPARE(sentLines(QStringLiteral("310201B")), QStringList{});
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook")), logBook);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile")), communications);
        QCOMPARE(count(auditRows), audits);
        QCOMPARE(count(updateRows), updates);
        QCOMPARE(afterAccepting.size(), 1);
        QVERIFY2(afterAccepting.first().startsWith(refusal), qPrintable(afterAccepting.first()));
        QCOMPARE(codeAfter, QString());
    }

    // Questions the user may refuse: an item processed today (repeat it?) and a dialysis drug outside the
    // formulary for a PHIC patient (proceed?). No keeps the line from being filled.
    void refusedQuestions_data() {
        QTest::addColumn<bool>("processedToday");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("codeAfter");
        QTest::addRow("repeat: no") << true << int(forms::Answer::No) << "This Request has been PROCCESSED TODAY AT"
                                    << "";
        QTest::addRow("repeat: yes") << true << int(forms::Answer::Yes) << "This Request has been PROCCESSED TODAY AT"
                                     << "10007";
        QTest::addRow("formulary: no") << false << int(forms::Answer::No)
                                       << "EPOETIN ALFA 4000IU is not under PNF List. Do you want to Proceed?" << "";
        QTest::addRow("formulary: yes") << false << int(forms::Answer::Yes)
                                        << "EPOETIN ALFA 4000IU is not under PNF List. Do you want to Proceed?"
                                        << "10007";
    }
    void refusedQuestions() {
        QFETCH(bool, processedToday);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(QString, codeAfter);
        settingsForWriting().ActivatePNF = !processedToday;
        if (processedToday) {
            supplyrequest::Header patient{"100101", "250101", "DELA CRUZ, JUANSANTOS", false, ""};
            supplyrequest::SaveRequest(rights::Gate(rights::Action::PharmacyRequestSave, QStringLiteral("1001")), db(), supplyrequest::twin(Kind::Pharmacy), patient,
                                       {supplyrequest::Line{"1", "10007", "EPO", "OD", "1", "1", "", "0", "1"}},
                                       QStringLiteral("1002"), QStringLiteral("DEMO"));
            db().execute(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'X', processdate = ? "
                                        "WHERE ItemID = '10007'"),
                         {QStringLiteral("2026-03-16 08:30:00")});
        }
        forms::test::ScriptedResponder answers;
        withEntry(Kind::Pharmacy, [&](SupplyEntryWindow& w) {
            chooseConfined(&w, kDelaCruz);
            answers.clear();
            answers.answer(forms::Answer(answer));
            enter(&w, QStringLiteral("10007"));
            QCOMPARE(answers.texts().size(), 1);
            QVERIFY2(answers.texts().first().startsWith(question), qPrintable(answers.texts().first()));
            QCOMPARE(w.TextMatrix(1, supplyrequest::Code), codeAfter);
            QCOMPARE(w.TextMatrix(1, supplyrequest::Description).isEmpty(), codeAfter.isEmpty());
            QCOMPARE(w.Col(), codeAfter.isEmpty() ? 1 : 3);
        });
    }

    // By generic name: an item sold under its generic name fills as a generic line at no price; any other
    // is taken by name as needed, one piece, so its line is complete at once.
    void genericLookUp() {
        settingsForWriting().ByGeneric = true;
        withEntry(Kind::CentralSupply, [&](SupplyEntryWindow& w) {
            chooseConfined(&w, kDelaCruz);
            enter(&w, QStringLiteral("20007"));
            QCOMPARE(line(w, 1).mid(1), (QStringList{"20007", "INCENTIVE SPIROMETER(RESPIRATORY SUPPLY)", "", "", "0",
                                                     "", "1", "0"}));
            QCOMPARE(at(w), qMakePair(1, 4));
            enter(&w, QStringLiteral("2"));
            QCOMPARE(w.TextMatrix(1, supplyrequest::Amount), QStringLiteral("0"));
            enter(&w, QString());
            enter(&w, QStringLiteral("20002"));
            QCOMPARE(line(w, 2).mid(1), (QStringList{"20002", "NASAL CANNULA (ADULT)", "PRN", "1", "55", "", "", "50"}));
            QCOMPARE(w.Rows(), 4);
        });
    }

    // With AllowZeroOnHand an item out of stock is refused at its code; without it, at its quantity.
    void itemOutOfStock_data() {
        QTest::addColumn<bool>("allowZeroOnHand");
        QTest::addColumn<QStringList>("messages");
        QTest::addRow("refused at the code")
            << true
            << QStringList{"OXYGEN FACE MASK WITH TUBING has no stocks left. The system can't process the specified item."};
        QTest::addRow("refused at the quantity")
            << false
            << QStringList{"Available stockOnhand for this item is : (0) \n Please enter quantity not greater than the "
                           "stock onhand"};
    }
    void itemOutOfStock() {
        QFETCH(bool, allowZeroOnHand);
        QFETCH(QStringList, messages);
        settingsForWriting().AllowZeroOnHand = allowZeroOnHand;
        forms::test::ScriptedResponder answers;
        withEntry(Kind::CentralSupply, [&](SupplyEntryWindow& w) {
            chooseConfined(&w, kDelaCruz);
            answers.clear();
            enter(&w, QStringLiteral("20003"));
            if (!allowZeroOnHand)
                enter(&w, QStringLiteral("1"));
            QCOMPARE(answers.texts(), messages);
            QVERIFY(!w.CompleteRow(1));
            QCOMPARE(w.TextMatrix(1, supplyrequest::Code).isEmpty(), allowZeroOnHand);
        });
    }

    // The editor's keys: Home and End skip the closed columns and stop at 1 and 6, Up and Down stay inside
    // the lines, a name typed into the code column opens the pick list, and text left without Enter is lost.
    void editorMoves() {
        withEntry(Kind::Pharmacy, [&](SupplyEntryWindow& w) {
            chooseConfined(&w, kDelaCruz);
            QLineEdit* e = editor(&w);
            QTest::keyClick(e, Qt::Key_Home);
            QCOMPARE(w.Col(), 1);
            QTest::keyClick(e, Qt::Key_End);
            QCOMPARE(w.Col(), 2);
            QTest::keyClick(e, Qt::Key_Home);
            answerPickList();
            QTest::keyClicks(e, QStringLiteral("pulm"));
            QCOMPARE(e->text(), QStringLiteral("PULM"));
            QTest::keyClick(e, Qt::Key_Return);
            QCOMPARE(w.TextMatrix(1, supplyrequest::Code), QStringLiteral("10003"));
            // From now on the description is closed.
            QCOMPARE(w.Col(), 3);
            QTest::keyClick(e, Qt::Key_Home);
            QCOMPARE(w.Col(), 1);
            QTest::keyClick(e, Qt::Key_End);
            QCOMPARE(w.Col(), 3);
            QTest::keyClick(e, Qt::Key_End);
            QCOMPARE(w.Col(), 4);
            QTest::keyClick(e, Qt::Key_End);
            QCOMPARE(w.Col(), 6);
            QTest::keyClick(e, Qt::Key_End);
            QCOMPARE(w.Col(), 6);
            QTest::keyClicks(e, QStringLiteral("LOST"));
            QTest::keyClick(e, Qt::Key_Up);
            QTest::keyClick(e, Qt::Key_Down);
            QCOMPARE(at(w), qMakePair(1, 6));
            QCOMPARE(w.TextMatrix(1, supplyrequest::Remarks), QString());
            QCOMPARE(e->text(), QString());
        });
    }

    // The grid opens without its editor, which a user could not type into before a patient is chosen; once
    // one is accepted the editor stands on the first line's Code cell, inside the grid's cells.
    void gridOpensWithoutAnEditor_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addRow("pharmacy") << Kind::Pharmacy;
        QTest::addRow("central supply") << Kind::CentralSupply;
    }
    void gridOpensWithoutAnEditor() {
        QFETCH(Kind, kind);
        withEntry(kind, [&](SupplyEntryWindow& w) {
            QLineEdit* e = editor(&w);
            QVERIFY2(!e->isVisible(), qPrintable(QStringLiteral("an editor at %1, %2").arg(e->x()).arg(e->y())));
            chooseConfined(&w, kDelaCruz);
            QVERIFY(e->isVisible());
            auto* grid = child<QTableWidget>(&w, "mshflexEntry");
            const QRect cell = grid->visualRect(grid->model()->index(0, supplyrequest::Code));
            const QRect shown(grid->viewport()->mapTo(e->parentWidget(), cell.topLeft()), cell.size());
            QVERIFY2(shown.contains(e->geometry().center()) && e->y() >= shown.y(), qPrintable(QStringLiteral("the editor at %1, %2, the cell at %3, %4")
                                                                   .arg(e->x())
                                                                   .arg(e->y())
                                                                   .arg(shown.x())
                                                                   .arg(shown.y())));
        });
    }

    // F3 empties the only line or removes a later one without renumbering; Delete asks, and renumbers
    // whatever the answer.
    void deletions() {
        forms::test::ScriptedResponder answers;
        withEntry(Kind::Pharmacy, [&](SupplyEntryWindow& w) {
            chooseConfined(&w, kDelaCruz);
            QLineEdit* e = editor(&w);
            w.cmdMedOption_Click(2);
            QCOMPARE(answers.texts(), Prompts{"Row cannot be deleted because there are no entries yet."});
            for (const char* code : {"10001", "10002", "10003"}) {
                enter(&w, QString::fromLatin1(code));
                enter(&w, QStringLiteral("OD"));
                enter(&w, QStringLiteral("1"));
                enter(&w, QString());
            }
            QCOMPARE(w.Rows(), 5);
            QTest::keyClick(e, Qt::Key_Up);
            QTest::keyClick(e, Qt::Key_Up);
            QCOMPARE(w.Row(), 2);
            QTest::keyClick(e, Qt::Key_F3);
            QCOMPARE(w.Rows(), 4);
            QCOMPARE((QStringList{w.TextMatrix(1, 0), w.TextMatrix(2, 0), w.TextMatrix(3, 0)}),
                     (QStringList{"1", "3", "4"}));
            QCOMPARE(w.TextMatrix(2, 1), QStringLiteral("10003"));
            QCOMPARE(at(w), qMakePair(3, 1));
            QTest::keyClick(e, Qt::Key_Up);
            answers.clear();
            answers.answer(forms::Answer::No);
            w.cmdMedOption_Click(2);
            QCOMPARE(answers.texts(), Prompts{"Are you sure to delete the request?"});
            QCOMPARE(w.Rows(), 4);
            QCOMPARE((QStringList{w.TextMatrix(1, 0), w.TextMatrix(2, 0), w.TextMatrix(3, 0)}),
                     (QStringList{"1", "2", "3"}));
            answers.answer(forms::Answer::Yes);
            w.cmdMedOption_Click(2);
            QCOMPARE(w.Rows(), 3);
            QCOMPARE((QStringList{w.TextMatrix(1, 1), w.TextMatrix(2, 0)}), (QStringList{"10001", "2"}));
            // The next line completed takes the next number.
            QTest::keyClick(e, Qt::Key_Down);
            enter(&w, QStringLiteral("10004"));
            enter(&w, QStringLiteral("OD"));
            enter(&w, QStringLiteral("1"));
            QCOMPARE(w.TextMatrix(3, 0), QStringLiteral("3"));
            // F3 removes the later lines one by one; on the only line left it empties it and keeps it.
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(e, Qt::Key_F3);
            QCOMPARE(w.Rows(), 2);
            QCOMPARE(line(w, 1).mid(0, 7), (QStringList{"1", "", "", "", "", "", ""}));
        });
    }

    // A save on a lost connection rolls back, says so and keeps the window with its lines.
    void saveOnAClosedConnection() {
        QStringList kept;
        const ClosedConnectionOutcome out = withClosedConnection(
            [] { frmPHEntry::instance().open(openers::Showing::Modal); }, QStringLiteral("txtPname"),
            [](QWidget*) {
                SupplyEntryWindow& w = frmPHEntry::instance();
                chooseConfined(&w, kDelaCruz);
                enter(&w, QStringLiteral("10001"));
                enter(&w, QStringLiteral("OD"));
                enter(&w, QStringLiteral("1"));
            },
            [&](QWidget* w) {
                click(w, "cmdMedOption_0");
                kept = line(frmPHEntry::instance(), 1);
            });
        QVERIFY(out.stillOpen);
        QCOMPARE(out.box, QStringLiteral("DELA CRUZ, JUANSANTOS"));
        QCOMPARE(out.messages, 1);
        QCOMPARE(kept.mid(1, 5), (QStringList{"10001", "VENTOLIN NEBULES 2.5MG/2.5ML", "OD", "1", "32"}));
    }

    // A line's amount is its unit price times the quantity it is sent with, however the line was filled:
    // another item entered over a line that already has a quantity is priced for that quantity, and a
    // supply taken by name for an out-patient (one piece, at once complete) is priced at the out-patient's
    // price, as the same piece typed as a quantity is. What is sent is read back from the log book.
    void amountFollowsQuantityAndPatient_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("outPatient");
        QTest::addColumn<bool>("byGeneric");
        QTest::addColumn<QStringList>("typed"); // row 1 as typed, then "UP" and what is typed over its code
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("sent"); // quantity|amount
        QTest::addRow("medicine changed after its quantity")
            << Kind::Pharmacy << false << false << QStringList{"10001", "BID", "3", "STAT", "UP", "10003"} << "10003"
            << "3|630";
        QTest::addRow("supply changed after its quantity")
            << Kind::CentralSupply << false << false << QStringList{"20001", "2", "STAT", "UP", "20004"} << "20004"
            << "2|60";
        QTest::addRow("supply by name, out-patient, one piece")
            << Kind::CentralSupply << true << true << QStringList{"20001"} << "20001" << "1|90";
    }
    void amountFollowsQuantityAndPatient() {
        QFETCH(Kind, kind);
        QFETCH(bool, outPatient);
        QFETCH(bool, byGeneric);
        QFETCH(QStringList, typed);
        QFETCH(QString, code);
        QFETCH(QString, sent);
        settingsForWriting().ByGeneric = byGeneric;
        forms::test::ScriptedResponder answers;
        QString idNum;
        QString shown;
        bool closed = false;
        withEntry(kind, [&](SupplyEntryWindow& w) {
            if (outPatient)
                chooseOutPatient(&w, QStringLiteral("310201B"));
            else
                chooseConfined(&w, kDelaCruz);
            idNum = child<QLineEdit>(&w, "txtIdNum")->text();
            for (const QString& text : typed) {
                if (text == u"UP")
                    QTest::keyClick(editor(&w), Qt::Key_Up);
                else
                    enter(&w, text);
            }
            QCOMPARE(w.TextMatrix(1, supplyrequest::Code), code);
            shown = w.TextMatrix(1, supplyrequest::Quantity) + u'|' + w.TextMatrix(1, supplyrequest::Amount);
            closed = savedAndClosed(w);
        });
        QVERIFY(closed);
        QCOMPARE(sentLines(idNum), QStringList{code + u'|' + sent});
        QCOMPARE(shown, sent);
    }

    // The lines are the accepted patient's: choosing the other patient type and typing another name
    // without finding a patient changes neither the patient type the lines are sent with, nor the price a
    // supply takes, nor the patient their audit rows name.
    void patientTypeIsTheAcceptedPatients_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("sent"); // item|quantity|amount|patient type
        QTest::addRow("medicine") << Kind::Pharmacy << QStringList{"10001", "BID", "3"} << "10001|3|96|O";
        QTest::addRow("supply") << Kind::CentralSupply << QStringList{"20001", "2"} << "20001|2|180|O";
    }
    void patientTypeIsTheAcceptedPatients() {
        QFETCH(Kind, kind);
        QFETCH(QStringList, typed);
        QFETCH(QString, sent);
        forms::test::ScriptedResponder answers;
        bool closed = false;
        QString accepted;
        withEntry(kind, [&](SupplyEntryWindow& w) {
            chooseOutPatient(&w, QStringLiteral("310201B"));
            QCOMPARE(child<QLineEdit>(&w, "txtRoomNo")->text(), QStringLiteral("OPD"));
            accepted = child<QLineEdit>(&w, "txtPname")->text();
            // The other type is chosen and a name typed, as for the next patient; no name is searched.
            QTest::mouseClick(child<QRadioButton>(&w, "optType_2"), Qt::LeftButton);
            QVERIFY(child<QRadioButton>(&w, "optType_2")->isChecked());
            child<QLineEdit>(&w, "txtPname")->setText(kDelaCruz);
            QCOMPARE(child<QLineEdit>(&w, "txtIdNum")->text(), QStringLiteral("310201B"));
            for (const QString& text : typed)
                enter(&w, text);
            closed = savedAndClosed(w);
        });
        QVERIFY(closed);
        // What was sent, then the audit rows of the request.
        QStringList stored = sentLines(QStringLiteral("310201B"), true);
        db::Recordset audit = db().open(QStringLiteral("SELECT Remarks FROM CLINICAL_AREA..tbPulmoUserLogs WHERE "
                                                       "Remarks LIKE 'Request %'"));
        for (; !audit.eof(); audit.moveNext())
            stored << audit.text(QStringLiteral("Remarks"));
        const QString code = sent.section(u'|', 0, 0);
        const QStringList expected{sent, (kind == Kind::Pharmacy ? QStringLiteral("Request Medicine : ")
                                                                  : QStringLiteral("Request Supply : ")) +
                                             accepted + QStringLiteral("( ") + code + QStringLiteral(" ); ")};
        QCOMPARE(stored.join(u'\n'), expected.join(u'\n'));
    }

    // Lines typed before another patient is accepted are sent for that patient, and priced as theirs: a
    // supply is charged at the price of the patient type it is sent with, shown and stored alike.
    void linesArePricedForTheAcceptedPatient_data() {
        QTest::addColumn<bool>("outPatientFirst");
        QTest::addColumn<QString>("before"); // the amount for the first patient
        QTest::addColumn<QString>("sent");   // item|quantity|amount|patient type
        QTest::addRow("confined, then out-patient") << false << "190"
                                                    << "20001|2|180|O";
        QTest::addRow("out-patient, then confined") << true << "180"
                                                    << "20001|2|190|I";
    }
    void linesArePricedForTheAcceptedPatient() {
        QFETCH(bool, outPatientFirst);
        QFETCH(QString, before);
        QFETCH(QString, sent);
        forms::test::ScriptedResponder answers;
        bool closed = false;
        QString shown;
        QString idNum;
        const auto accept = [](SupplyEntryWindow& w, bool outPatient) {
            if (outPatient)
                chooseOutPatient(&w, QStringLiteral("310201B"));
            else
                chooseConfined(&w, kDelaCruz);
        };
        withEntry(Kind::CentralSupply, [&](SupplyEntryWindow& w) {
            accept(w, outPatientFirst);
            enter(&w, QStringLiteral("20001"));
            enter(&w, QStringLiteral("2"));
            QCOMPARE(w.TextMatrix(1, supplyrequest::Amount), before);
            accept(w, !outPatientFirst);
            idNum = child<QLineEdit>(&w, "txtIdNum")->text();
            shown = w.TextMatrix(1, supplyrequest::Amount);
            closed = savedAndClosed(w);
        });
        QVERIFY(closed);
        QCOMPARE(shown, sent.section(u'|', 2, 2));
        QCOMPARE(sentLines(idNum, true), QStringList{sent});
    }

    // The openers: the button bar's modal, the menu's modeless, each opening afresh.
    void openers() {
        QString shown;
        forms::test::whenModalShown([&](QWidget* w) { shown = w->windowTitle(); });
        openers::supplyRequest().show(openers::Showing::Modal);
        QCOMPARE(shown, QStringLiteral("CSS Request Entry"));

        openers::pharmacyRequest().show(openers::Showing::Modeless);
        SupplyEntryWindow& w = frmPHEntry::instance();
        QVERIFY(w.isVisible());
        QVERIFY(!w.isModal());
        child<QLineEdit>(&w, "txtPname")->setText(QStringLiteral("SOMEONE"));
        // Opened again while open: the same window comes forward as it is.
        openers::pharmacyRequest().show(openers::Showing::Modal);
        QCOMPARE(child<QLineEdit>(&w, "txtPname")->text(), QStringLiteral("SOMEONE"));
        w.cmdMedOption_Click(1);
        QVERIFY(!w.isVisible());
        openers::pharmacyRequest().show(openers::Showing::Modeless);
        QCOMPARE(child<QLineEdit>(&w, "txtPname")->text(), QString());
        QCOMPARE(m_fixture->trail().count(QStringLiteral("Open Pharmacy Request Entry Form; ")), 2);
    }
};

QTEST_MAIN(TestSupplyEntry)
#include "test_supplyentry.moc"
