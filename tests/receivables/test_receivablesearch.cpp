// The billed-patient search, driven through its widgets on a real database: the list of billed patients and
// its layout, an empty answer, the Down key, the late-charge gate with the patient type handed to the
// request window, the list kept after the request window closes, the empty line, a closed connection.

#include "../patients/closedconnection.h"
#include "common/openers.h"
#include "patients/chargegates.h"
#include "platform/forms/modaltest.h"
#include "receivables/frmreceivablesearch.h"
#include "receivables/frmreceivablesearchrules.h"
#include "receivables/windows.h"
#include "support/fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using forms::test::ScriptedResponder;

namespace {

template <typename W> W* child(QWidget* window, const char* name) {
    W* w = window->findChild<W*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

QTableView* grid(QWidget* w) {
    return child<QTableView>(w, "grdTable");
}

void searchFor(QWidget* w, const QString& typed) {
    auto* box = child<QLineEdit>(w, "txtSearch");
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Return);
}

// The admission or visit numbers listed, in order.
QStringList listed(QWidget* w) {
    QStringList out;
    QAbstractItemModel* m = grid(w)->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, receivablesearch::kIdNumColumn).data().toString();
    return out;
}

// Makes the row of a number the grid's current row.
void pick(QWidget* w, const QString& idNum) {
    const int row = int(listed(w).indexOf(idNum));
    QVERIFY2(row >= 0, qPrintable(idNum));
    grid(w)->setCurrentIndex(grid(w)->model()->index(row, 1));
}

// A double-click on the current row, as the mouse makes one (the press comes first).
void doubleClickCurrentRow(QWidget* w) {
    const QPoint at = grid(w)->visualRect(grid(w)->currentIndex()).center();
    QTest::mouseClick(grid(w)->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid(w)->viewport(), Qt::LeftButton, {}, at);
}

// Acts on the search window once it is shown, then closes it when `act` leaves it open.
void withSearch(const std::function<void(QWidget*)>& act) {
    forms::test::whenModalShown([act](QWidget* w) {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w, forms::test::windowWaitMs()));
        act(w);
    });
    openers::receivableSearch().show();
}

} // namespace

class TestReceivableSearch : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    // What the request window was handed at each opening.
    QList<openers::ReceivableRequestMembers> m_requests;

    db::Connection& c() { return m_fx->db(); }

private Q_SLOTS:
    void init() {
        m_fx = std::make_unique<testsupport::Fixture>();
        m_fx->logIn();
        c().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) "
                                   "VALUES ('H1', 'DELA CRUZ', 'JUAN', 'SANTOS'), ('H2', 'DELA CRUZ', 'MARIA', 'LIM'), "
                                   "('H3', 'REYES', 'ANA', 'GO')"));
        // Billed admissions open (4001), closed (4002) and a current one without a bill (4003).
        c().execute(
            QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, DcrDate, BillingDate, "
                           "RoomID, LateCharges) VALUES "
                           "('4001', 'H1', '2026-03-01 08:00:00', '2026-03-05 10:00:00', '2026-03-05 09:00:00', "
                           "'301', NULL), "
                           "('4002', 'H1', '2026-02-01 08:00:00', '2026-02-04 10:00:00', '2026-02-04 09:00:00', "
                           "'302', 0), "
                           "('4003', 'H1', '2026-03-14 08:00:00', NULL, NULL, '303', NULL)"));
        // Billed visits: a visit number (7001B), one ending in a lower-case b and one of letters.
        c().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate, BillingDate, "
                                   "LateCharges) VALUES "
                                   "('7001B', 'H2', '2026-03-10 08:00:00', '2026-03-10 12:00:00', 1), "
                                   "('7002b', 'H3', '2026-03-11 08:00:00', '2026-03-11 12:00:00', NULL), "
                                   "('T7003', 'H3', '2026-03-12 08:00:00', '2026-03-12 12:00:00', NULL), "
                                   "('7004B', 'H3', '2026-03-13 08:00:00', NULL, NULL)"));
        receivables::provideWindows();
        m_requests.clear();
        openers::receivableRequest().provide(
            [this](openers::Showing) { m_requests << openers::receivableRequest().members(); });
    }
    void cleanup() { m_fx.reset(); }

    // The window as it loads (titled, where the heading is blank); a name typed in lower case goes in in capitals and finds the billed
    // admissions and visits only; the 20 columns with their headings, the discharge date and the columns
    // after it not seen; Select enabled after rows were found.
    void searchListsBilledPatients() {
        ScriptedResponder r;
        QString caption = QStringLiteral("x"), heading, box;
        QStringList items, found, headings;
        QList<bool> hidden;
        bool currentShown = true, focused = false, selectEnabled = false;
        int columns = 0;
        withSearch([&](QWidget* w) {
            caption = w->windowTitle();
            heading = child<QLabel>(w, "lblLabel_0")->text();
            currentShown = child<QCheckBox>(w, "chkCurrent")->isVisible();
            focused = child<QLineEdit>(w, "txtSearch")->hasFocus();
            auto* by = child<QComboBox>(w, "cmbSearch");
            for (int i = 0; i < by->count(); ++i)
                items << by->itemText(i);
            items << by->currentText();
            searchFor(w, QStringLiteral("dela cruz"));
            box = child<QLineEdit>(w, "txtSearch")->text();
            found = listed(w);
            QAbstractItemModel* m = grid(w)->model();
            columns = m->columnCount();
            for (int c = 0; c < 9; ++c)
                headings << m->headerData(c, Qt::Horizontal).toString();
            for (int c = 0; c < columns; ++c)
                hidden << grid(w)->isColumnHidden(c);
            selectEnabled = child<QPushButton>(w, "cmdSelect")->isEnabled();
        });
        QCOMPARE(caption, QStringLiteral("Billed Patient Search"));
        QCOMPARE(heading, QStringLiteral("    "));
        QVERIFY(!currentShown);
        QVERIFY(focused);
        QCOMPARE(items, (QStringList{"Last Name", "Admission #", "Last Name"}));
        QCOMPARE(box, QStringLiteral("DELA CRUZ"));
        QCOMPARE(found, (QStringList{"4001", "4002", "7001B"}));
        QCOMPARE(columns, 20);
        QCOMPARE(headings, (QStringList{"", "Hosp. #", "Adm. #", "Last Name", "First Name", "Middle Name", "Room #",
                                        "Adm. Date", "Dcr. Date"}));
        QList<bool> expected;
        for (int c = 0; c < 20; ++c)
            expected << (c >= 8);
        QCOMPARE(hidden, expected);
        QVERIFY(selectEnabled);
        QVERIFY(r.prompts().isEmpty());
    }

    // A search that finds nobody leaves the headings, one empty line and Select disabled; a number finds its
    // own account.
    void searchFindsNobody() {
        ScriptedResponder r;
        QStringList byNumber, nobody;
        bool selectEnabled = true;
        int columns = 0;
        withSearch([&](QWidget* w) {
            searchFor(w, QStringLiteral("7002b"));
            byNumber = listed(w);
            searchFor(w, QStringLiteral("REYES"));
            byNumber << listed(w);
            searchFor(w, QStringLiteral("zzz"));
            nobody = listed(w);
            columns = grid(w)->model()->columnCount();
            selectEnabled = child<QPushButton>(w, "cmdSelect")->isEnabled();
        });
        // A visit without a bill (7004B) is not listed.
        QCOMPARE(byNumber, (QStringList{"7002b", "T7003", "7002b"}));
        QCOMPARE(nobody, QStringList{""});
        QCOMPARE(columns, 20);
        QVERIFY(!selectEnabled);
        QVERIFY(r.prompts().isEmpty());
    }

    // The Down key in the search box makes the first row current and gives the grid the focus.
    void downArrowGoesToTheList() {
        int row = -1;
        bool focused = false;
        withSearch([&](QWidget* w) {
            searchFor(w, QStringLiteral("DELA CRUZ"));
            grid(w)->setCurrentIndex(grid(w)->model()->index(2, 1));
            child<QLineEdit>(w, "txtSearch")->setFocus();
            QTest::keyClick(child<QLineEdit>(w, "txtSearch"), Qt::Key_Down);
            row = grid(w)->currentIndex().row();
            focused = grid(w)->hasFocus();
        });
        QCOMPARE(row, 0);
        QVERIFY(focused);
    }

    // The gate: the master by the number's form (digits: admissions, anything else: visits), only a flag
    // that says no closes the account; the patient type by a trailing upper-case B alone.
    void lateChargeGate_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<QString>("type"); // empty: the request window does not open
        QTest::newRow("admission, flag unset") << "DELA CRUZ"
                                               << "4001" << false << "I";
        QTest::newRow("admission, flag no") << "DELA CRUZ"
                                            << "4002" << false << "";
        QTest::newRow("visit, flag yes") << "DELA CRUZ"
                                         << "7001B" << true << "O";
        QTest::newRow("lower-case b") << "REYES"
                                      << "7002b" << false << "I";
        QTest::newRow("letters, no B") << "REYES"
                                       << "T7003" << true << "I";
    }
    void lateChargeGate() {
        QFETCH(QString, search);
        QFETCH(QString, idNum);
        QFETCH(bool, doubleClick);
        QFETCH(QString, type);
        ScriptedResponder r;
        withSearch([&](QWidget* w) {
            searchFor(w, search);
            pick(w, idNum);
            if (doubleClick) {
                doubleClickCurrentRow(w);
            } else {
                QTest::mouseClick(child<QPushButton>(w, "cmdSelect"), Qt::LeftButton);
            }
        });
        if (type.isEmpty()) {
            QVERIFY(m_requests.isEmpty());
            QCOMPARE(r.texts(), QStringList{receivablesearch::closedAccountMessage()});
            QCOMPARE(r.last().title, QStringLiteral("Message"));
            QCOMPARE(r.last().icon, forms::Icon::Information);
            return;
        }
        QVERIFY(r.prompts().isEmpty());
        QCOMPARE(m_requests.size(), 1);
        QCOMPARE(m_requests.first().IdNumber, idNum);
        QCOMPARE(m_requests.first().PType, type);
    }

    // A billed admission placed under cash basis without the section's clearance takes no late charge either:
    // the gate says so in the cash basis's words, and the request window does not open.
    void lateChargeGateAsksCashBasis() {
        c().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IdNum, Askcashbasis, okeyklv) VALUES "
                                   "('4001', 1, 0)"));
        ScriptedResponder r;
        withSearch([&](QWidget* w) {
            searchFor(w, QStringLiteral("DELA CRUZ"));
            pick(w, QStringLiteral("4001"));
            QTest::mouseClick(child<QPushButton>(w, "cmdSelect"), Qt::LeftButton);
        });
        QVERIFY(m_requests.isEmpty());
        QCOMPARE(r.texts(), QStringList{chargegates::refusalMessage(chargegates::Refusal::CashBasis).text});
    }

    // After the request window closes the list and its current row are as they were, no new search runs.
    void listKeptAfterTheRequest() {
        QStringList before, after;
        int row = -1;
        withSearch([&](QWidget* w) {
            searchFor(w, QStringLiteral("DELA CRUZ"));
            before = listed(w);
            pick(w, QStringLiteral("7001B"));
            // A billed patient added meanwhile shows only at the next search.
            c().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, BillingDate) "
                                       "VALUES ('4009', 'H1', '2026-03-15 08:00:00', '2026-03-15 09:00:00')"));
            QTest::mouseClick(child<QPushButton>(w, "cmdSelect"), Qt::LeftButton);
            after = listed(w);
            row = grid(w)->currentIndex().row();
        });
        QCOMPARE(m_requests.size(), 1);
        QCOMPARE(after, before);
        QCOMPARE(row, int(before.indexOf(QStringLiteral("7001B"))));
    }

    // The empty line of a search that found nobody names no account: a double-click on it opens nothing
    // and asks nothing. So does a number the master does not hold, which is taken as closed.
    void noAccountOpensNothing() {
        ScriptedResponder r;
        withSearch([&](QWidget* w) {
            searchFor(w, QStringLiteral("zzz"));
            grid(w)->setCurrentIndex(grid(w)->model()->index(0, 1));
            doubleClickCurrentRow(w);
        });
        QVERIFY(m_requests.isEmpty());
        QVERIFY(r.prompts().isEmpty());
        QVERIFY(!frmReceivableSearch::IsAccountClosed(QStringLiteral("4001")));
        c().execute(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatient WHERE IdNum = '4001'"));
        QVERIFY(frmReceivableSearch::IsAccountClosed(QStringLiteral("4001")));
    }

    // The flag as the master holds it: only a no closes.
    void closingFlag_data() {
        QTest::addColumn<QVariant>("flag");
        QTest::addColumn<bool>("closed");
        QTest::newRow("unset") << QVariant() << false;
        QTest::newRow("no") << QVariant(0) << true;
        QTest::newRow("yes") << QVariant(1) << false;
        QTest::newRow("yes, as the old runtime wrote it") << QVariant(-1) << false;
        QTest::newRow("no, as text") << QVariant(QStringLiteral("False")) << true;
    }
    void closingFlag() {
        QFETCH(QVariant, flag);
        QFETCH(bool, closed);
        QCOMPARE(chargegates::accountClosed(flag), closed);
    }

    // A closed connection: one message with the engine's words, the window open with the text typed.
    void closedConnection() {
        const ClosedConnectionOutcome out = withClosedConnection(
            [] { openers::receivableSearch().show(); }, QStringLiteral("txtSearch"),
            [](QWidget* w) { QTest::keyClicks(child<QLineEdit>(w, "txtSearch"), QStringLiteral("dela")); },
            [](QWidget* w) { QTest::keyClick(child<QLineEdit>(w, "txtSearch"), Qt::Key_Return); });
        QVERIFY(out.stillOpen);
        QCOMPARE(out.box, QStringLiteral("DELA"));
        QCOMPARE(out.messages, 1);
        QVERIFY(!out.details.isEmpty());
    }
};

QTEST_MAIN(TestReceivableSearch)
#include "test_receivablesearch.moc"
