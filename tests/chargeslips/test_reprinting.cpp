// The charge-slip reprint, driven through its widgets: an admission's slips, an out-patient's through the
// display list, a patient without charges, and the reprint itself: the slip's lines in the viewer under a
// print job of its own (another workstation's print keeps its lines), the report's values in order, the
// user-update log row; a closed connection.

#include "platform/reports/context.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "slipsfixture.h"
#include "support/emptyreports.h"

#include <QComboBox>
#include <QTableView>

using forms::test::ScriptedResponder;
using namespace slipstest;

namespace {

void search(QWidget* w, const QString& text) {
    auto* box = child<QLineEdit>(w, "txtRequestEntry_0");
    box->clear();
    box->setFocus();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

QStringList slips(QWidget* w) {
    auto* grid = child<QTableView>(w, "grdInput");
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << grid->model()->index(r, 1).data().toString();
    return out;
}

QStringList patient(QWidget* w) {
    return {text(w, "txtRequestEntry_0"), labelText(w, "lblRequestEntry_0"), labelText(w, "lblRequestEntry_4"),
            labelText(w, "lblRequestEntry_5"), labelText(w, "lblRequestEntry_6")};
}

void chooseOutPatients(QWidget* w) {
    auto* type = child<QComboBox>(w, "cboPatientType");
    type->setFocus();
    type->setCurrentIndex(1);
    QTest::keyClick(type, Qt::Key_Return);
}

} // namespace

class TestRePrinting : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    db::Connection& c() { return m_fx->db(); }

    void withReprint(const std::function<void(QWidget*)>& act) {
        withWindow([] { openers::rePrinting().show(); }, act);
    }

private Q_SLOTS:
    void init() {
        m_fx = slipsSession();
        addLine(c(), {.number = 9001, .hospNum = "H1", .idNum = "4001", .refNum = "C100PA"});
        addLine(c(), {.number = 9002, .hospNum = "H1", .idNum = "4001", .item = "D1", .revenue = "MD", .amount = 500,
                      .refNum = "C100PA"});
        addLine(c(), {.number = 9003, .hospNum = "H1", .idNum = "4001", .item = "20005", .revenue = "CS",
                      .amount = 240, .quantity = 2, .refNum = "C100PA"});
        addLine(c(), {.number = 9011, .hospNum = "H1", .idNum = "4001", .item = "PA003", .amount = 2200,
                      .refNum = "C106PA", .transdate = "2026-03-16 09:30:00"});
        addLine(c(), {.number = 9004, .hospNum = "H2", .idNum = "7001B", .item = "PA003", .amount = 2200,
                      .refNum = "C101PA", .patientType = "O"});
    }
    void cleanup() {
        reports::CurrentReport().reset();
        m_fx.reset();
    }

    // An admission number with Enter: the admission's patient and its slips; the patient type is fixed
    // from then on.
    void inPatientSlips() {
        ScriptedResponder r;
        QStringList shown;
        QStringList listed;
        bool typeOpenAtLoad = false;
        bool typeLocked = false;
        withReprint([&](QWidget* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Re-Printing of ChargeSlip"));
            auto* type = child<QComboBox>(w, "cboPatientType");
            typeOpenAtLoad = type->isEnabled() && type->currentText() == u"Inpatient";
            type->setFocus();
            QTest::keyClick(type, Qt::Key_Return);
            typeLocked = !type->isEnabled() && child<QLineEdit>(w, "txtRequestEntry_0")->hasFocus();
            search(w, "4001");
            shown = patient(w);
            listed = slips(w);
        });
        QVERIFY(typeOpenAtLoad);
        QVERIFY(typeLocked);
        QVERIFY(r.prompts().isEmpty());
        QCOMPARE(shown, (QStringList{"4001", "H1", "301", "DELA CRUZ, JUAN", " - PERSONAL"}));
        QCOMPARE(listed, (QStringList{"C100PA", "C106PA"}));
    }

    // A patient without charges: "No Charges." empties the patient and the slips listed before, so nothing
    // of the previous patient can be reprinted under an empty admission number.
    void noCharges() {
        ScriptedResponder r;
        QStringList shown;
        QStringList listed;
        withReprint([&](QWidget* w) {
            search(w, "4001");
            search(w, "4003");
            shown = patient(w);
            listed = slips(w);
            auto* grid = child<QTableView>(w, "grdInput");
            if (grid->model()->rowCount() > 0)
                grid->setCurrentIndex(grid->model()->index(0, 0));
            click(w, "cmdRePrint");
        });
        QCOMPARE(r.texts(), QStringList{"No Charges."});
        QCOMPARE(r.last().title, QStringLiteral("Message"));
        QCOMPARE(shown, (QStringList{"", "", "", "", ""}));
        QCOMPARE(listed, QStringList{});
        QVERIFY(!reports::CurrentReport());
        QVERIFY(rows(c(), "SELECT Action FROM BUILD_FILE..tbLogUserUpdate").isEmpty());
    }

    // An out-patient: the display list takes the search, the chosen visit comes back into the window and
    // its slips are listed; a search that finds nobody says so.
    void outPatientSlips() {
        ScriptedResponder r;
        QStringList shown;
        QStringList listed;
        withReprint([&](QWidget* w) {
            chooseOutPatients(w);
            search(w, "ZZZ");
            QCOMPARE(r.texts(), QStringList{"No Patient Found."});
            forms::test::whenModalShown([](QWidget* list) {
                QTest::keyClick(child<QLineEdit>(list, "txtSearchStr"), Qt::Key_Return);
            });
            search(w, "7001B");
            shown = patient(w);
            listed = slips(w);
        });
        QCOMPARE(shown, (QStringList{"7001B", "H2", "OPD", "DELA CRUZ, MARIA LUZ", ""}));
        QCOMPARE(listed, QStringList{"C101PA"});
    }

    // The reprint: the slip's lines in the viewer under a print job of its own, the report's values in
    // order (the admission number the slips were listed for), one user-update log row; the job's lines are gone afterwards and another workstation's print
    // keeps its own.
    void reprintsTheChosenSlip() {
        auto other = m_fx->openAnother();
        other->execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoChargeSlip (ItemID, Description, Quantity, "
                                      "Amount, PrintJob) VALUES ('PA001', 'ANOTHER SLIP', 1, 1450, 'other-print')"));
        ScriptedResponder r;
        QString caption;
        QStringList lines;
        QStringList values;
        withReprint([&](QWidget* w) {
            search(w, "4001");
            auto* grid = child<QTableView>(w, "grdInput");
            grid->setCurrentIndex(grid->model()->index(0, 0));
            // A number typed but not looked up is not the listed patient's: the slip prints under its own.
            testsupport::typeInto(w, "txtRequestEntry_0", "4003");
            forms::test::whenModalShown([&](QWidget* viewer) {
                caption = viewer->windowTitle();
                const auto& report = reports::CurrentReport();
                for (const QVariantList& row : report->rows().rows())
                    lines << row.mid(0, 4).first().toString() + u'|' + row[1].toString() + u'|' +
                                 row[2].toString() + u'|' + row[3].toString();
                for (int i = 0; i < report->parameterCount() - 1; ++i)
                    values << report->parameterText(i);
            });
            click(w, "cmdRePrint");
        });
        QVERIFY(r.prompts().isEmpty());
        QCOMPARE(caption, QStringLiteral("KLV Charge Slip"));
        QCOMPARE(lines, (QStringList{"PA001|ARTERIAL BLOOD GAS (ABG) |1|1450", "D1|SANTIAGO, RAMON |1|500",
                                     "20005|ABG SYRINGE, HEPARINIZED 3ML |2|240"}));
        QCOMPARE(values, (QStringList{settings().Company, settings().Address1, "DELA CRUZ, MARIA SANTOS", "C100PA",
                                      "4001", "PA", "REPRINT COPY"}));
        QCOMPARE(rows(c(), "SELECT Description, PrintJob FROM CLINICAL_AREA..tbPulmoChargeSlip"),
                 QStringList{"ANOTHER SLIP|other-print"});
        QCOMPARE(rows(c(), "SELECT UserID, DepartmentID, Action FROM BUILD_FILE..tbLogUserUpdate"),
                 QStringList{"1001|PA|REPRINT CHARGESLIP C100PA"});
        QVERIFY(auditRows(c()).isEmpty());
        QVERIFY(m_fx->trail().isEmpty());
    }

    // A slip reprinted after one of its lines was revoked: the copy's total is what the slip still charges
    // (the exam and the supply), not the revoked doctor's fee as well.
    void reprintAfterRevocation() {
        ScriptedResponder r;
        withWindow([] { openers::requestCancel().open({"H1", "4001", "9002"}); },
                   [](QWidget* w) {
                       testsupport::typeInto(w, "txtReason", "WRONG DOCTOR");
                       click(w, "cmdRevoke");
                   });
        QCOMPARE(r.texts(), QStringList{"Data Successfully Revoked."});
        QCOMPARE(rows(c(), "SELECT RequestStatus FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = 9002"),
                 QStringList{"R"});
        QString total;
        QString rendered;
        withReprint([&](QWidget* w) {
            search(w, "4001");
            auto* grid = child<QTableView>(w, "grdInput");
            grid->setCurrentIndex(grid->model()->index(0, 0));
            forms::test::whenModalShown([&](QWidget*) {
                rendered = reports::renderText(*reports::CurrentReport());
                for (const QString& line : rendered.split(u'\n')) {
                    if (line.contains(QStringLiteral("TOTAL")))
                        total = line.simplified();
                }
            });
            click(w, "cmdRePrint");
        });
        QVERIFY2(!total.isEmpty(), qPrintable(rendered));
        QCOMPARE(total, QStringLiteral("TOTAL 1,690.00"));
        // The revoked line is still on the copy, marked.
        QVERIFY2(rendered.contains(QStringLiteral("REVOKED - SANTIAGO, RAMON")), qPrintable(rendered));
    }

    // A copy that cannot be made (the report's file is missing) logs no reprint and leaves no line behind.
    void reprintThatCannotBeMadeLogsNothing() {
        testsupport::EmptyReportsFolder empty;
        QVERIFY(empty.isValid());
        ScriptedResponder r;
        withReprint([&](QWidget* w) {
            search(w, "4001");
            auto* grid = child<QTableView>(w, "grdInput");
            grid->setCurrentIndex(grid->model()->index(0, 0));
            click(w, "cmdRePrint");
        });
        QCOMPARE(r.texts().size(), 1);
        QCOMPARE(rows(c(), "SELECT COUNT(*) FROM BUILD_FILE..tbLogUserUpdate"), QStringList{"0"});
        QCOMPARE(rows(c(), "SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoChargeSlip"), QStringList{"0"});
    }

    // The database gone: the reprint says so once and the window stays.
    void closedConnection() {
        ScriptedResponder r;
        bool stayed = false;
        withReprint([&](QWidget* w) {
            search(w, "4001");
            auto* grid = child<QTableView>(w, "grdInput");
            grid->setCurrentIndex(grid->model()->index(0, 0));
            session().SharedConnection->close();
            click(w, "cmdRePrint");
            stayed = w->isVisible();
        });
        QCOMPARE(r.prompts().size(), 1);
        QVERIFY(!r.last().details.isEmpty());
        QVERIFY(stayed);
    }
};

QTEST_MAIN(TestRePrinting)
#include "test_reprinting.moc"
