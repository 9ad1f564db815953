// The two request lists, driven through their widgets. The charge-slip search: lines by slip, receipt,
// number or name, painted by their reference, a search that finds nothing. The prepaid requests: the list
// at load, the printed pictures, the request form in the viewer and its mark in the right table (only once),
// printing refused after a search that found nothing and for a row without a patient, any key in the list
// printing, a closed connection.

#include "chargeslips/frmtransaction.h"
#include "hospitaldb/sqltext.h"
#include "platform/reports/context.h"
#include "platform/reports/report.h"
#include "slipsfixture.h"

#include <QApplication>
#include <QLabel>
#include <QTableView>

using forms::test::ScriptedResponder;
using namespace slipstest;

namespace {

void searchFor(QWidget* w, const QString& typed) {
    auto* box = child<QLineEdit>(w, "txtTextSearch");
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Return);
}

QTableView* grid(QWidget* w) {
    return child<QTableView>(w, "grdList");
}

// Each row's reference column, background and text colours.
QStringList looks(QWidget* w, int referenceColumn) {
    QStringList out;
    QAbstractItemModel* m = grid(w)->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        const QColor back = m->index(r, 1).data(Qt::BackgroundRole).value<QColor>();
        const QVariant fore = m->index(r, 1).data(Qt::ForegroundRole);
        out << m->index(r, referenceColumn).data().toString() + u' ' + back.name() + u' ' +
                   (fore.isValid() ? fore.value<QColor>().name() : QStringLiteral("-"));
    }
    return out;
}

} // namespace

class TestRequestLists : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    db::Connection& c() { return m_fx->db(); }

    void addAssessment(const QString& hospNum, const QString& receipt, const QString& item, const QString& printed) {
        c().execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, TransDate, RevenueID, "
                                   "ItemID, Quantity, Amount, UserID, IdNum, HospNum, DoctorName, Ornumber, ORDate, "
                                   "Printed) VALUES ('PA3001', 'BUENAVENTURA, SUSAN CRUZ', '2026-03-16 07:00:00', "
                                   "'PA', ?, 1, 2200, '1002', 'CASH', ?, 'DR. RAMON SANTIAGO', ?, "
                                   "'2026-03-16 07:30:00', ?)"),
                   {item, hospNum, receipt, printed.isEmpty() ? QVariant() : QVariant(printed)});
    }
    QStringList printedMarks() {
        return rows(c(), "SELECT 'cash', Ornumber, COALESCE(Printed, '') FROM BILLING..tbCashAssessment "
                         "UNION ALL SELECT 'request', CAST(RequestNum AS VARCHAR(10)), COALESCE(Printed, '') "
                         "FROM CLINICAL_AREA..tbPulmoMaster ORDER BY 1, 2");
    }

private Q_SLOTS:
    void init() {
        m_fx = slipsSession();
        addLine(c(), {.number = 9001, .hospNum = "H1", .idNum = "4001", .refNum = "C100PA"});
        addLine(c(), {.number = 9004, .hospNum = "H2", .idNum = "7001B", .item = "PA003", .amount = 2200,
                      .refNum = "C101PA", .patientType = "O"});
        addLine(c(), {.number = 9006, .hospNum = "W1", .idNum = "CASH", .item = "PA003", .amount = 2200,
                      .refNum = "OR-5551", .patientType = "O"});
        addAssessment("W1", "OR-5551", "PA003", QString());
    }
    void cleanup() {
        reports::CurrentReport().reset();
        m_fx.reset();
    }

    // The charge-slip search: a slip or receipt, a number, a last name (typed in any case, sent in
    // capitals); a receipt's row light pink, any other blue with the window's colour as text; the hidden
    // columns; a search that finds nothing leaves the rows it showed.
    void chargeSlipSearch() {
        ScriptedResponder r;
        QList<QStringList> found;
        QList<bool> hidden;
        QString caption = QStringLiteral("x");
        withWindow([] { openers::chargeSlipSearch().show(); },
                   [&](QWidget* w) {
                       caption = w->windowTitle();
                       QVERIFY(child<QLineEdit>(w, "txtTextSearch")->hasFocus());
                       for (const char* typed : {"c100pa", "or-5551", "7001B", "dela cruz", "zzz"}) {
                           searchFor(w, QString::fromLatin1(typed));
                           found << looks(w, 8);
                       }
                       hidden << grid(w)->isColumnHidden(1) << grid(w)->isColumnHidden(7)
                              << grid(w)->isColumnHidden(8);
                   });
        QCOMPARE(caption, QStringLiteral("Search ChargeSlip"));
        const QString window = QApplication::palette().color(QPalette::Window).name();
        const QString blue = QColor(128, 128, 255).name();
        const QString pink = QColor(255, 192, 192).name();
        QCOMPARE(found, (QList<QStringList>{{"C100PA " + blue + u' ' + window},
                                            {"OR-5551 " + pink + " -"},
                                            {"C101PA " + blue + u' ' + window},
                                            {"C100PA " + blue + u' ' + window, "C101PA " + blue + u' ' + window},
                                            {"C100PA " + blue + u' ' + window, "C101PA " + blue + u' ' + window}}));
        QCOMPARE(hidden, (QList<bool>{true, true, false}));
        QCOMPARE(r.texts(), QStringList{"No Patient Found."});
        QCOMPARE(r.last().icon, forms::Icon::Information);
    }

    // A common family name lists its first lines and says under the list that more match; a name of few
    // lines lists them all and says nothing.
    void aCommonNameSaysMoreMatch() {
        const int limit = hospitaldb::detail::kMaxNameRows;
        for (int i = 0; i <= limit; ++i) {
            const QString hospNum = QStringLiteral("Z%1").arg(i, 4, 10, QLatin1Char('0'));
            c().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) "
                                       "VALUES (?, 'ZZMANY', ?, '')"),
                        {hospNum, QStringLiteral("A%1").arg(i, 4, 10, QLatin1Char('0'))});
            addLine(c(), {.number = 20000 + i, .hospNum = hospNum, .idNum = "4001", .refNum = "C100PA"});
        }
        QList<int> shown;
        QStringList said;
        withWindow([] { openers::chargeSlipSearch().show(); },
                   [&](QWidget* w) {
                       auto* notice = child<QLabel>(w, "lblListNotice");
                       for (const char* typed : {"zzmany", "dela cruz"}) {
                           searchFor(w, QString::fromLatin1(typed));
                           shown << grid(w)->model()->rowCount();
                           said << (notice->isVisible() ? notice->text() : QString());
                       }
                   });
        QCOMPARE(shown, (QList<int>{limit, 2}));
        QCOMPARE(said,
                 (QStringList{QStringLiteral("First %1 lines; more match: narrow the search").arg(limit), QString()}));
    }

    // The prepaid requests list what came in lately when the window opens; a cash patient's receipt in
    // light pink, an out-patient's slip in blue; the picture of each row says whether its form was printed.
    void prepaidAtLoad() {
        addAssessment("W1", "OR-5560", "PA001", "Y");
        QStringList listed;
        QList<bool> printed;
        withWindow([] { openers::prepaidTransactions().show(); },
                   [&](QWidget* w) {
                       listed = looks(w, frmTransaction::kReferenceColumn);
                       const QImage done = chargeslips::picture(chargeslips::Picture::Printed).pixmap(16).toImage();
                       for (int r = 0; r < grid(w)->model()->rowCount(); ++r)
                           printed << (grid(w)->model()->index(r, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(16)
                                           .toImage() == done);
                   });
        const QString window = QApplication::palette().color(QPalette::Window).name();
        QCOMPARE(listed, (QStringList{"OR-5551 " + QColor(255, 192, 192).name() + " -",
                                      "OR-5560 " + QColor(255, 192, 192).name() + " -",
                                      "C101PA " + QColor(128, 128, 255).name() + u' ' + window}));
        QCOMPARE(printed, (QList<bool>{false, true, false}));
    }

    // Print Request Form: the form of the current row in the viewer, with its four values in order, then
    // the mark in the cash patient's assessment or the out-patient's request rows; a second print marks
    // nothing more; the picture follows at the next search. Each print that opened its form is kept in the
    // audit trail under the user, as the section's other prints are; nothing goes to the user-update log.
    void printsAndMarks_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("marks");
        QTest::addColumn<QString>("audit");
        QTest::newRow("cash patient") << "OR-5551" << QStringList{"PA", "W1", "OR-5551", "DELA CRUZ, MARIA SANTOS"}
                                      << QStringList{"cash|OR-5551|Y", "request|9001|", "request|9004|",
                                                     "request|9006|"}
                                      << "PA|1001|Print Request Form for Patient: W1 ( OR-5551 ) ";
        QTest::newRow("out-patient") << "C101PA" << QStringList{"PA", "H2", "C101PA", "DELA CRUZ, MARIA SANTOS"}
                                     << QStringList{"cash|OR-5551|", "request|9001|", "request|9004|Y",
                                                    "request|9006|"}
                                     << "PA|1001|Print Request Form for Patient: H2 ( C101PA ) ";
    }
    void printsAndMarks() {
        QFETCH(QString, search);
        QFETCH(QStringList, values);
        QFETCH(QStringList, marks);
        QFETCH(QString, audit);
        ScriptedResponder r;
        QStringList shown;
        QString caption;
        QStringList lines;
        QStringList afterSecond;
        bool pictureFollows = false;
        withWindow([] { openers::prepaidTransactions().show(); },
                   [&](QWidget* w) {
                       searchFor(w, search);
                       forms::test::whenModalShown([&](QWidget* viewer) {
                           caption = viewer->windowTitle();
                           const auto& report = reports::CurrentReport();
                           for (int i = 0; i < report->parameterCount(); ++i)
                               shown << report->parameterText(i);
                           for (const QVariantList& row : report->rows().rows())
                               lines << row[0].toString() + u'|' + row[1].toString();
                       });
                       QTest::mouseClick(child<QLabel>(w, "Label2"), Qt::LeftButton);
                       QCOMPARE(printedMarks(), marks);
                       forms::test::whenModalShown([](QWidget*) {});
                       QTest::mouseClick(child<QLabel>(w, "Label2"), Qt::LeftButton);
                       afterSecond = printedMarks();
                       searchFor(w, search);
                       const QImage done = chargeslips::picture(chargeslips::Picture::Printed).pixmap(16).toImage();
                       pictureFollows =
                           grid(w)->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage() ==
                           done;
                   });
        QVERIFY(r.prompts().isEmpty());
        QCOMPARE(caption, QStringLiteral("Request Form"));
        QCOMPARE(shown, values);
        QCOMPARE(lines, QStringList{"PA003|SPIROMETRY"});
        QCOMPARE(afterSecond, marks);
        QVERIFY(pictureFollows);
        QCOMPARE(rows(c(), "SELECT DeptID, EmployeeID, Remarks FROM Clinical_Area..tbPulmoUserLogs ORDER BY LogID"),
                 QStringList(2, audit));
        QCOMPARE(rows(c(), "SELECT COUNT(*) FROM BUILD_FILE..tbLogUserUpdate"), QStringList{"0"});
    }

    // A receipt as an older cashier's system stores it, its number, department, code and hospital number
    // with blanks at the end and in lower case ('or-5571 ', 'pa ', 'pa003 ', 'w1 '), found by its number as
    // the cashier printed it, by the walk-in's number as the clerk types it and by the walk-in's name, listed
    // once; its request form shows its lines and the mark goes on them. The walk-in stored 'w1 ' on the older
    // receipt and 'W1' on another is one walk-in, its receipts listed together, the newest first; a line of
    // the receipt stored under 'W1' and 'OR-5571' is the same receipt's. The walk-in's assessment that was
    // never paid, its receipt column holding blanks as that system's column holds "no receipt", is no
    // receipt: never listed, never marked.
    void olderReceiptListedAndPrinted_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("lineUnderW1");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("by the receipt's number") << "OR-5571" << false << QStringList{"OR-5571"};
        QTest::newRow("by the number in lower case") << "or-5571" << false << QStringList{"OR-5571"};
        QTest::newRow("by the walk-in's number as typed") << "W1" << false << QStringList{"OR-5571", "OR-5551"};
        QTest::newRow("by the walk-in's number in lower case") << "w1" << false << QStringList{"OR-5571", "OR-5551"};
        QTest::newRow("by the walk-in's name") << "BUENAVENTURA" << false << QStringList{"OR-5571", "OR-5551"};
        QTest::newRow("by the receipt's number, a line under 'W1'") << "or-5571" << true << QStringList{"OR-5571"};
        QTest::newRow("by the walk-in's number, a line under 'W1'") << "W1" << true
                                                                      << QStringList{"OR-5571", "OR-5551"};
        QTest::newRow("by the walk-in's name, a line under 'W1'") << "BUENAVENTURA" << true
                                                                    << QStringList{"OR-5571", "OR-5551"};
    }
    void olderReceiptListedAndPrinted() {
        QFETCH(QString, search);
        QFETCH(bool, lineUnderW1);
        QFETCH(QStringList, listed);
        c().execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, TransDate, RevenueID, "
                                   "ItemID, Quantity, Amount, UserID, IdNum, HospNum, DoctorName, Ornumber, ORDate) "
                                   "VALUES ('pa3002 ', 'BUENAVENTURA, SUSAN CRUZ ', '2026-03-16 07:10:00', 'pa ', "
                                   "'pa003 ', 1, 2200, '1002 ', 'cash ', 'w1 ', 'DR. RAMON SANTIAGO', 'or-5571 ', "
                                   "'2026-03-16 07:40:00')"));
        if (lineUnderW1)
            c().execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, TransDate, "
                                       "RevenueID, ItemID, Quantity, Amount, UserID, IdNum, HospNum, DoctorName, "
                                       "Ornumber, ORDate) VALUES ('pa3002 ', 'BUENAVENTURA, SUSAN CRUZ', "
                                       "'2026-03-16 07:10:00', 'PA', 'PA004', 1, 350, '1002', 'CASH', 'W1', "
                                       "'DR. RAMON SANTIAGO', 'OR-5571', '2026-03-16 07:40:00')"));
        c().execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, TransDate, RevenueID, "
                                   "ItemID, Quantity, Amount, UserID, IdNum, HospNum, DoctorName, Ornumber) "
                                   "VALUES ('pa3003 ', 'BUENAVENTURA, SUSAN CRUZ ', '2026-03-16 07:50:00', 'pa ', "
                                   "'pa001 ', 1, 1740, '1002 ', 'cash ', 'w1 ', 'DR. RAMON SANTIAGO', '          ')"));
        ScriptedResponder r;
        QStringList shown;
        QStringList lines;
        withWindow([] { openers::prepaidTransactions().show(); },
                   [&](QWidget* w) {
                       searchFor(w, search);
                       QAbstractItemModel* m = grid(w)->model();
                       int older = -1;
                       for (int row = 0; row < m->rowCount(); ++row) {
                           const QString reference =
                               m->index(row, frmTransaction::kReferenceColumn).data().toString().trimmed().toUpper();
                           shown << reference;
                           if (reference == u"OR-5571")
                               older = row;
                       }
                       if (older < 0)
                           return;
                       grid(w)->setCurrentIndex(m->index(older, 1));
                       forms::test::whenModalShown([&](QWidget*) {
                           for (const QVariantList& row : reports::CurrentReport()->rows().rows())
                               lines << row[0].toString().trimmed().toUpper();
                       });
                       QTest::mouseClick(child<QLabel>(w, "Label2"), Qt::LeftButton);
                   });
        QCOMPARE(r.texts().join(QStringLiteral(" / ")), QString());
        QCOMPARE(shown.join(QStringLiteral(" / ")), listed.join(QStringLiteral(" / ")));
        lines.sort();
        QCOMPARE(lines, (lineUnderW1 ? QStringList{"PA003", "PA004"} : QStringList{"PA003"}));
        QStringList marks{"PA3001|PA003|", "pa3002 |pa003 |Y", "pa3003 |pa001 |"};
        if (lineUnderW1)
            marks.insert(2, QStringLiteral("pa3002 |PA004|Y"));
        QCOMPARE(rows(c(), "SELECT refnum, ItemID, COALESCE(Printed, '') FROM BILLING..tbCashAssessment WHERE "
                           "UPPER(RTRIM(HospNum)) = 'W1' ORDER BY AssessID"),
                 marks);
    }

    // After a search that finds nothing the old rows stay but cannot be printed; a search that finds rows
    // allows it again. A row without a hospital number is no patient.
    void printingRefused() {
        addAssessment("", "OR-5599", "PA003", QString());
        ScriptedResponder r;
        QStringList messages;
        bool printedAgain = false;
        withWindow([] { openers::prepaidTransactions().show(); },
                   [&](QWidget* w) {
                       searchFor(w, "OR-5551");
                       searchFor(w, "ZZZ");
                       QCOMPARE(qobject_cast<frmTransaction*>(w)->NoResultMark(), QStringLiteral("0"));
                       QTest::mouseClick(child<QLabel>(w, "Label2"), Qt::LeftButton);
                       searchFor(w, "OR-5599");
                       QTest::mouseClick(child<QLabel>(w, "Label2"), Qt::LeftButton);
                       messages = r.texts();
                       searchFor(w, "OR-5551");
                       forms::test::whenModalShown([&](QWidget*) { printedAgain = true; });
                       QTest::mouseClick(child<QLabel>(w, "Label2"), Qt::LeftButton);
                   });
        QCOMPARE(messages, (QStringList{"No Patient Found.", "Can't Print Request Form. Please Select Patient.",
                                        "No Patient Found."}));
        QCOMPARE(r.prompts().at(2).title, QStringLiteral("Message Alert"));
        QVERIFY(printedAgain);
    }

    // Any character key, Enter or Esc in the list prints the current row's form; other keys only move.
    void keysInTheListPrint_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("prints");
        QTest::newRow("a letter") << int(Qt::Key_A) << true;
        QTest::newRow("Enter") << int(Qt::Key_Return) << true;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << true;
        QTest::newRow("Down") << int(Qt::Key_Down) << false;
    }
    void keysInTheListPrint() {
        QFETCH(int, key);
        QFETCH(bool, prints);
        bool printed = false;
        bool stayed = false;
        withWindow([] { openers::prepaidTransactions().show(); },
                   [&](QWidget* w) {
                       grid(w)->setFocus();
                       const forms::test::ModalSpy viewer([&](QWidget*) { printed = true; });
                       QTest::keyClick(grid(w), Qt::Key(key));
                       stayed = w->isVisible();
                   });
        QCOMPARE(printed, prints);
        QVERIFY(stayed);
    }

    // The database gone: printing says so once and the window stays.
    void closedConnection() {
        ScriptedResponder r;
        bool stayed = false;
        withWindow([] { openers::prepaidTransactions().show(); },
                   [&](QWidget* w) {
                       session().SharedConnection->close();
                       QTest::mouseClick(child<QLabel>(w, "Label2"), Qt::LeftButton);
                       stayed = w->isVisible();
                   });
        QCOMPARE(r.prompts().size(), 1);
        QVERIFY(stayed);
    }
};

QTEST_MAIN(TestRequestLists)
#include "test_requestlists.moc"
