// The older pharmacy patient list and send window with their real widgets on a fresh demo database: the
// list's searches, refusals and hand-over to the send window; the send window's header, lines typed into
// the grid and saved under their own reference numbers, the save's refusals, and a closed connection.

#include "supplyentrysupport.h"

#include "common/openers.h"
#include "platform/grid/ctlgrid.h"
#include "supplies/frmlistpharmacy.h"
#include "supplies/frmsendpharmacy.h"
#include "../patients/closedconnection.h"

#include <QComboBox>
#include <QTableView>
#include <QToolButton>

using namespace supplyentrytest;

struct TypedLine {
    QString code;
    QString quantity;
    QString remark;
};
Q_DECLARE_METATYPE(TypedLine)

namespace {

Tessellon::ctlGrid* grid(QWidget* w) {
    return child<Tessellon::ctlGrid>(w, "grdInput");
}

// Types a cell's text as a user types it and presses Enter.
void typeCell(Tessellon::ctlGrid* g, int row, int col, const QString& text) {
    g->setRow(row);
    g->setCol(col);
    QTest::keyClicks(g, text);
    QTest::keyClick(g, Qt::Key_Return);
}

// Types the lines from the first entry line down; a code goes through the medicine pick list.
void typeLines(QWidget* w, const QList<TypedLine>& lines) {
    Tessellon::ctlGrid* g = grid(w);
    g->setRows(int(lines.size()) + 2);
    for (int i = 0; i < lines.size(); ++i) {
        const int row = i + 1;
        if (!lines[i].code.isEmpty()) {
            answerPickList();
            typeCell(g, row, 1, lines[i].code);
        }
        if (!lines[i].quantity.isEmpty())
            typeCell(g, row, 4, lines[i].quantity);
        if (!lines[i].remark.isEmpty())
            typeCell(g, row, 5, lines[i].remark);
    }
}

// Opens the send window as the list opens it and runs `act` while it is shown.
void withSendWindow(const QString& idNum, const QString& type, const std::function<void(QWidget*)>& act) {
    forms::test::whenModalShown([&](QWidget* w) { act(w); });
    openers::sendPharmacy().open({idNum, type});
}

void withList(const std::function<void(QWidget*)>& act) {
    forms::test::whenModalShown([&](QWidget* w) { act(w); });
    openers::olderPharmacyList().show();
}

void search(QWidget* w, const QString& searchBy, const QString& text) {
    auto* by = child<QComboBox>(w, "cboSearchBy");
    by->setCurrentIndex(by->findText(searchBy));
    QLineEdit* box = child<QLineEdit>(w, "txtTextSearch");
    box->clear();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

QStringList column(QWidget* w, int col) {
    QAbstractItemModel* m = child<QTableView>(w, "mfgrdPatient")->model();
    QStringList cells;
    for (int r = 0; r < m->rowCount(); ++r)
        cells << m->index(r, col).data().toString().trimmed();
    return cells;
}

const QString kSaved = QStringLiteral("Data Successfully Saved!");
const QString kNotSaved = QStringLiteral("Data Not Successfully Saved.");

} // namespace

class TestOldPharmacy : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;
    db::Connection& db() { return m_fixture->db(); }
    QStringList references(const QString& table, const QString& idNum) {
        QStringList refs;
        db::Recordset rs = db().open(QStringLiteral("SELECT referencenum FROM STATION..%1 WHERE IdNum = ? AND "
                                                    "DepartmentID = 'PH' AND referencenum LIKE 'PH%' ORDER BY 1")
                                         .arg(table),
                                     {idNum});
        for (; !rs.eof(); rs.moveNext())
            refs << rs.value(0).toString();
        return refs;
    }

private Q_SLOTS:
    void init() {
        m_fixture = demoSession();
        settingsForWriting().ByGeneric = false;
    }
    void cleanup() {
        frmSendPharmacy::instance().close();
        frmListPharmacy::instance().close();
        openers::sendPharmacy().provide({});
        m_fixture.reset();
    }

    // Each search field runs its own search; the list is locked to in-patients and Process waits for a
    // search that finds patients.
    void listSearches_data() {
        QTest::addColumn<QString>("searchBy");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("admission");
        QTest::addRow("every in-patient") << "Last Name" << "" << "250114";
        QTest::addRow("last name") << "Last Name" << "dela cruz" << "250101";
        QTest::addRow("last name, first name") << "Last Name" << "DELA CRUZ, JUAN" << "250101";
        QTest::addRow("admission") << "Admission No." << "250103" << "250103";
        QTest::addRow("hospital number") << "Hospital No." << "100105" << "250105";
    }
    void listSearches() {
        QFETCH(QString, searchBy);
        QFETCH(QString, text);
        QFETCH(QString, admission);
        forms::test::ScriptedResponder answers;
        withList([&](QWidget* w) {
            QCOMPARE(child<QComboBox>(w, "cboPatientType")->currentText(), QStringLiteral("In-Patient"));
            QVERIFY(!child<QComboBox>(w, "cboPatientType")->isEnabled());
            QVERIFY(!child<QPushButton>(w, "cmdProcess")->isEnabled());
            search(w, searchBy, text);
            QVERIFY(column(w, 1).contains(admission));
            QVERIFY(child<QPushButton>(w, "cmdProcess")->isEnabled());
            QCOMPARE(child<QLineEdit>(w, "txtTextSearch")->text(), text.toUpper());
        });
        QVERIFY(answers.prompts().isEmpty());
    }

    // A search that finds nothing says so, empties the search box and leaves the last answer in the grid.
    void listSearchFindingNothingKeepsTheList() {
        forms::test::ScriptedResponder answers;
        withList([&](QWidget* w) {
            search(w, QStringLiteral("Last Name"), QStringLiteral("DELA CRUZ"));
            const QStringList before = column(w, 1);
            search(w, QStringLiteral("Admission No."), QStringLiteral("999999"));
            QCOMPARE(answers.texts(), QStringList{QStringLiteral("No Existing Patient Found.")});
            QCOMPARE(answers.last().title, QStringLiteral("Message"));
            QVERIFY(child<QLineEdit>(w, "txtTextSearch")->text().isEmpty());
            QCOMPARE(column(w, 1), before);
        });
    }

    // Process refuses a closed account (before its credit status is looked at) and a cash-basis account;
    // an open account goes to the send window with its admission and type "I", and the list closes.
    void listProcess_data() {
        QTest::addColumn<QString>("admission");
        QTest::addColumn<QString>("message");
        QTest::addRow("closed account")
            << "250111"
            << "Patient`s account has already been closed.\r\n"
               "If you have charges to make, pls. notify the billing for further instructions.";
        QTest::addRow("cash basis") << "250110"
                                    << "Patient`s account has been placed under cash basis.\r\n"
                                       "Pls. refer to Credit and Collection Dept. for further instructions.";
        QTest::addRow("handed over") << "250102" << "";
    }
    void listProcess() {
        QFETCH(QString, admission);
        QFETCH(QString, message);
        forms::test::ScriptedResponder answers;
        QList<openers::SendPharmacyMembers> shown;
        openers::sendPharmacy().provide([&](openers::Showing) { shown << openers::sendPharmacy().members(); });
        m_fixture->clearTrail();
        bool stillOpen = false;
        withList([&](QWidget* w) {
            search(w, QStringLiteral("Admission No."), admission);
            auto* list = child<QTableView>(w, "mfgrdPatient");
            const QPoint name = list->visualRect(list->model()->index(0, 2)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, name);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, name);
            stillOpen = w->isVisible();
        });
        if (message.isEmpty()) {
            QVERIFY(answers.prompts().isEmpty());
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].PatIdNum, admission);
            QCOMPARE(shown[0].PatientType, QStringLiteral("I"));
            QVERIFY(!stillOpen);
            QVERIFY(m_fixture->trail().endsWith(
                QStringLiteral("Exit List of Patient(in Pharmacy) Form; Click Process; ")));
        } else {
            QCOMPARE(answers.texts(), QStringList{message});
            QCOMPARE(answers.last().title, QStringLiteral("Message"));
            QVERIFY(shown.isEmpty());
            QVERIFY(stillOpen);
        }
    }

    // The header of each patient type; only an in-patient's lines are sent, and Save says so for any other
    // type instead of reporting a save: nothing is written and the window stays with its lines.
    void sendHeader_data() {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("hospNum");
        QTest::addColumn<QString>("room");
        QTest::addRow("in-patient") << "250101" << "I" << "100101" << "";
        QTest::addRow("out-patient") << "310201B" << "O" << "" << "OPD";
        QTest::addRow("unknown type") << "250101" << "X" << "" << "";
    }
    void sendHeader() {
        QFETCH(QString, idNum);
        QFETCH(QString, type);
        QFETCH(QString, hospNum);
        QFETCH(QString, room);
        forms::test::ScriptedResponder answers;
        withSendWindow(idNum, type, [&](QWidget* w) {
            if (!hospNum.isEmpty())
                QCOMPARE(child<QLineEdit>(w, "txtHospNum")->text(), hospNum);
            if (type == u"X") {
                QVERIFY(child<QLineEdit>(w, "txtIdNum")->text().isEmpty());
            } else {
                QCOMPARE(child<QLineEdit>(w, "txtIdNum")->text(), idNum);
                QVERIFY(!child<QLineEdit>(w, "txtLname")->text().isEmpty());
            }
            if (!room.isEmpty())
                QCOMPARE(child<QLineEdit>(w, "txtRoom")->text(), room);
            QVERIFY(!child<QPushButton>(w, "cmdSave")->isEnabled());
            typeLines(w, {{QStringLiteral("10001"), QStringLiteral("2"), QString()}});
            QVERIFY(child<QPushButton>(w, "cmdSave")->isEnabled());
            click(w, "cmdSave");
            QCOMPARE(w->isVisible(), type != u"I");
            if (w->isVisible()) {
                answers.answer(forms::Answer::Yes);
                click(w, "cmdClose");
            }
        });
        if (type == u"I")
            QCOMPARE(answers.texts(), QStringList{kSaved});
        else
            QCOMPARE(answers.texts().first(),
                     QStringLiteral("Only a confined patient's requests are sent from this window: nothing was saved."));
        QCOMPARE(references(QStringLiteral("tbNurseLogBook"), idNum).size(), type == u"I" ? 1 : 0);
        QCOMPARE(references(QStringLiteral("tbNurseCommunicationFile"), idNum).size(), type == u"I" ? 1 : 0);
    }

    // Enter in the Doctor box searches the doctors: the chosen one shows as last name, a comma, first name,
    // a blank and middle name, and becomes the requesting doctor of the lines sent.
    void sendDoctorSearch() {
        forms::test::ScriptedResponder answers;
        const bool searchMode = session().CodeSearch->SearchMode;
        session().CodeSearch->SearchMode = true;
        withSendWindow(QStringLiteral("250101"), QStringLiteral("I"), [&](QWidget* w) {
            QLineEdit* doctor = child<QLineEdit>(w, "txtDoctor");
            doctor->clear();
            QTest::keyClicks(doctor, QStringLiteral("d101"));
            QTest::keyClick(doctor, Qt::Key_Return);
            QCOMPARE(doctor->text(), QStringLiteral("SANTIAGO,RAMON LEGASPI"));
            typeLines(w, {{QStringLiteral("10001"), QStringLiteral("1"), QString()}});
            click(w, "cmdSave");
        });
        session().CodeSearch->SearchMode = searchMode;
        QCOMPARE(answers.texts(), QStringList{kSaved});
        QCOMPARE(db().scalar(QStringLiteral("SELECT DoctorID FROM STATION..tbNurseCommunicationFile WHERE IdNum = ? "
                                            "AND DepartmentID = 'PH' AND referencenum LIKE 'PH%'"),
                             {QStringLiteral("250101")})
                     .toString(),
                 QStringLiteral("D101"));
    }

    // Each saved line draws its own reference number and writes one communication and one log-book row;
    // the lines end at the first line without a code.
    void sendSavesLines_data() {
        QTest::addColumn<QList<TypedLine>>("lines");
        QTest::addColumn<int>("saved");
        QTest::addRow("three lines") << QList<TypedLine>{{"10001", "3", "AM"}, {"10002", "1", ""}, {"10003", "2", ""}}
                                     << 3;
        QTest::addRow("stops at an empty code") << QList<TypedLine>{{"10001", "3", ""}, {"", "1", "x"}, {"10003", "2", ""}}
                                                << 1;
        QTest::addRow("first line empty") << QList<TypedLine>{{"", "1", "x"}, {"10003", "2", ""}} << 0;
    }
    void sendSavesLines() {
        QFETCH(QList<TypedLine>, lines);
        QFETCH(int, saved);
        forms::test::ScriptedResponder answers;
        bool stayed = false;
        withSendWindow(QStringLiteral("250101"), QStringLiteral("I"), [&](QWidget* w) {
            typeLines(w, lines);
            click(w, "cmdSave");
            stayed = w->isVisible();
            if (stayed) {
                answers.answer(forms::Answer::Yes);
                click(w, "cmdClose");
            }
        });
        // Nothing to send is said, and the window stays; a send is reported once it is committed.
        QCOMPARE(stayed, saved == 0);
        QCOMPARE(answers.texts().first(), saved == 0 ? QStringLiteral("There is no request to send: the first line "
                                                                      "has no medicine code.")
                                                     : kSaved);
        QCOMPARE(answers.prompts().first().title, QStringLiteral("Message"));
        const QStringList logRefs = references(QStringLiteral("tbNurseLogBook"), QStringLiteral("250101"));
        QCOMPARE(logRefs.size(), saved);
        QCOMPARE(references(QStringLiteral("tbNurseCommunicationFile"), QStringLiteral("250101")), logRefs);
        // Every line its own number, one after the other.
        for (int i = 1; i < logRefs.size(); ++i)
            QCOMPARE(logRefs[i].mid(2).toLongLong(), logRefs[i - 1].mid(2).toLongLong() + 1);
        if (saved > 0) {
            db::Recordset rs = db().open(QStringLiteral("SELECT ItemID, Quantity, Description, PatientType, HospNum "
                                                        "FROM STATION..tbNurseLogBook WHERE referencenum = ?"),
                                         {logRefs.first()});
            QCOMPARE(rs.value(0).toString(), QStringLiteral("10001"));
            QCOMPARE(rs.value(1).toDouble(), 3.0);
            QVERIFY(!rs.value(2).toString().isEmpty());
            QCOMPARE(rs.value(3).toString(), QStringLiteral("I"));
            QCOMPARE(rs.value(4).toString(), QStringLiteral("100101"));
        }
    }

    // The dosage look-up fills the dosage column alone: the quantity typed stays the line's quantity and is
    // sent as such, with the dosage.
    void sendDosageKeepsTheQuantity() {
        forms::test::ScriptedResponder answers;
        QStringList cells;
        withSendWindow(QStringLiteral("250101"), QStringLiteral("I"), [&](QWidget* w) {
            typeLines(w, {{QStringLiteral("10001"), QStringLiteral("5"), QString()}});
            typeCell(grid(w), 1, 3, QStringLiteral("TID"));
            cells << grid(w)->CellText(1, 3) << grid(w)->CellText(1, 4);
            click(w, "cmdSave");
        });
        QCOMPARE(cells, (QStringList{"TID", "5"}));
        QCOMPARE(answers.texts(), QStringList{kSaved});
        const db::Recordset rs = db().open(QStringLiteral("SELECT Quantity, Dosage FROM STATION..tbNurseLogBook "
                                                          "WHERE IdNum = '250101' AND referencenum LIKE 'PH%'"));
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.value(0).toDouble(), 5.0);
        QCOMPARE(rs.value(1).toString(), QStringLiteral("TID"));
    }

    // A quantity that is no number fails the save whole: nothing is kept, the counter is not used, and the
    // window stays open with the lines as typed.
    void sendFailureKeepsTheLines() {
        forms::test::ScriptedResponder answers;
        bool stillOpen = false;
        QString code;
        withSendWindow(QStringLiteral("250101"), QStringLiteral("I"), [&](QWidget* w) {
            typeLines(w, {{QStringLiteral("10001"), QStringLiteral("2"), QString()},
                          {QStringLiteral("10002"), QStringLiteral("two"), QString()}});
            click(w, "cmdSave");
            stillOpen = w->isVisible();
            code = grid(w)->CellText(2, 1);
            answers.answer(forms::Answer::Yes);
            click(w, "cmdClose");
        });
        QVERIFY(stillOpen);
        QCOMPARE(code, QStringLiteral("10002"));
        QCOMPARE(answers.texts(), (QStringList{kNotSaved, QStringLiteral("Are you sure you want to exit?")}));
        QCOMPARE(answers.prompts().first().title, QStringLiteral("Warning"));
        QVERIFY(references(QStringLiteral("tbNurseLogBook"), QStringLiteral("250101")).isEmpty());
        QVERIFY(references(QStringLiteral("tbNurseCommunicationFile"), QStringLiteral("250101")).isEmpty());
    }

    // A save on a closed connection says it was not saved and keeps the window and its lines.
    void sendOnAClosedConnection() {
        forms::test::ScriptedResponder answers;
        bool stillOpen = false;
        QString code;
        withSendWindow(QStringLiteral("250101"), QStringLiteral("I"), [&](QWidget* w) {
            typeLines(w, {{QStringLiteral("10001"), QStringLiteral("2"), QString()}});
            session().SharedConnection->close();
            click(w, "cmdSave");
            stillOpen = w->isVisible();
            code = grid(w)->CellText(1, 1);
            answers.answer(forms::Answer::Yes);
        });
        QVERIFY(stillOpen);
        QCOMPARE(code, QStringLiteral("10001"));
        QCOMPARE(answers.texts().first(), kNotSaved);
    }

    // A search on a closed connection shows one message and leaves the list open with the text typed.
    void listOnAClosedConnection() {
        const ClosedConnectionOutcome out = withClosedConnection(
            [] { openers::olderPharmacyList().show(); }, QStringLiteral("txtTextSearch"),
            [](QWidget* w) { QTest::keyClicks(child<QLineEdit>(w, "txtTextSearch"), QStringLiteral("SANTOS")); },
            [](QWidget* w) { QTest::mouseClick(child<QToolButton>(w, "tlbbtnSearch"), Qt::LeftButton); });
        QVERIFY(out.stillOpen);
        QCOMPARE(out.box, QStringLiteral("SANTOS"));
        QCOMPARE(out.messages, 1);
    }
};

QTEST_MAIN(TestOldPharmacy)
#include "test_oldpharmacy.moc"
