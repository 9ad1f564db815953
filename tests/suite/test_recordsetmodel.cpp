#include "suite/recordsetmodel.h"

#include "platform/db/dberror.h"
#include "platform/forms/modaltest.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

// A list of patients as the in-patient list gets it: a short number, a long name, a date, a short column.
db::Recordset ward() {
    return db::Recordset(
        {QStringLiteral("Hosp. No."), QStringLiteral("Patient Name"), QStringLiteral("Billed Date"),
         QStringLiteral("Room")},
        {{QStringLiteral("100101"), QStringLiteral("DELA CRUZ, MARIA CLARA SANTOS-VILLAFUERTE"),
          QStringLiteral("2026-12-11 14:10:05"), QStringLiteral("201")},
         {QStringLiteral("100102"), QStringLiteral("REYES, ANA"), QVariant(), QStringLiteral("ICU-1")}});
}

// The width the widest text of a column asks for (public on the item view only).
int contentOf(const QAbstractItemView& view, int column) {
    return view.sizeHintForColumn(column);
}

// Rows numbered from `first`, one column; `more` says whether more matched.
db::Recordset numbered(int first, int count, bool more) {
    QList<QVariantList> rows;
    for (int i = 0; i < count; ++i)
        rows << QVariantList{first + i};
    db::Recordset rs({QStringLiteral("N")}, rows);
    rs.setMoreMatched(more);
    return rs;
}

// Shows the list in a grid a few rows high, then scrolls it to its end until the list reads no more (or
// twenty times).
void scrollToTheEnd(QTableView& view, QAbstractItemModel& model) {
    view.setModel(&model);
    view.resize(200, 120);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view, forms::test::windowWaitMs()))
        qFatal("the grid did not show");
    for (int tries = 0; tries < 20 && view.model()->canFetchMore({}); ++tries) {
        view.scrollToBottom();
        QApplication::processEvents();
    }
}

int widthsOf(const QTableView& view) {
    int sum = 0;
    for (int c = 0; c < view.model()->columnCount(); ++c)
        sum += view.columnWidth(c);
    return sum;
}

} // namespace

class TestRecordsetModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The grid shows stored dates as the workstation does; the code reading cells gets them as stored.
    void cells_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("text");
        QTest::newRow("date and time") << QVariant("2026-12-11 14:10:05") << "12/11/2026 2:10:05 PM"
                                       << "2026-12-11 14:10:05";
        QTest::newRow("date alone") << QVariant("2026-03-07") << "03/07/2026"
                                    << "2026-03-07";
        QTest::newRow("midnight shows the date") << QVariant("2026-03-07 00:00:00") << "03/07/2026"
                                                 << "2026-03-07 00:00:00";
        QTest::newRow("not a date") << QVariant("250101") << "250101"
                                    << "250101";
        QTest::newRow("date inside a text") << QVariant("paid 2026-03-07") << "paid 2026-03-07"
                                            << "paid 2026-03-07";
        QTest::newRow("null") << QVariant() << ""
                              << "";
    }
    void cells() {
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        QFETCH(QString, text);
        suite::RecordsetModel model;
        model.setRecordset(db::Recordset({QStringLiteral("Billed Date")}, {{stored}}));
        QCOMPARE(model.data(model.index(0, 0)).toString(), shown);
        QCOMPARE(model.text(0, 0), text);
    }

    // A list read a page at a time: the grid scrolled to its end asks for the rows after those it holds,
    // page after page until a page says no more matched, and shows them under the others in order.
    void pagesComeAsTheGridReachesItsEnd() {
        suite::RecordsetModel model;
        QList<int> askedAfter;
        model.setNextPage([&askedAfter](const db::Recordset& shown) {
            const int last = shown.at(shown.recordCount() - 1, 0).toInt();
            askedAfter << last;
            return numbered(last + 1, last < 40 ? 20 : 5, last < 40);
        });
        model.setRecordset(numbered(1, 20, true));
        QTableView view;
        scrollToTheEnd(view, model);
        QCOMPARE(askedAfter, (QList<int>{20, 40}));
        QCOMPARE(model.rowCount(), 45);
        for (int row = 0; row < 45; ++row)
            QCOMPARE(model.text(row, 0), QString::number(row + 1));
        QVERIFY(!model.canFetchMore({}));
    }

    // A page that fails to come is said once (the error boundary); the list keeps its rows and asks no more
    // until shown anew. A list without a next page reads nothing more, whatever its answer says.
    void aPageThatFailsIsSaidOnce() {
        forms::test::ScriptedResponder answers;
        suite::RecordsetModel model;
        int asked = 0;
        model.setNextPage([&asked](const db::Recordset&) -> db::Recordset {
            ++asked;
            throw db::DbError(QStringLiteral("the server went away"));
        });
        model.setRecordset(numbered(1, 20, true));
        QTableView view;
        scrollToTheEnd(view, model);
        view.scrollToTop();
        view.scrollToBottom();
        QApplication::processEvents();
        QCOMPARE(asked, 1);
        QCOMPARE(answers.prompts().size(), 1);
        // The engine's words are folded under the message, for the administrator.
        QVERIFY((answers.last().text + answers.last().details).contains(QStringLiteral("the server went away")));
        QCOMPARE(model.rowCount(), 20);
        model.setNextPage({});
        model.setRecordset(numbered(1, 20, true));
        QVERIFY(!model.canFetchMore({}));
    }

    void rowLimitShowsTheFirstRows() {
        suite::RecordsetModel model;
        model.setRowLimit(1);
        model.setRecordset(ward());
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.answered(), 2);
        QCOMPARE(model.text(0, 0), QStringLiteral("100101"));
    }

    void notice_data() {
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("more");
        QTest::addColumn<int>("total"); // -1: not known
        QTest::addColumn<QString>("notice");
        QTest::newRow("all shown") << 999 << false << -1 << "";
        QTest::newRow("answer larger than the list, counted")
            << 1000 << true << 1514 << "First 1,000 of 1,514 patients; narrow the search";
        QTest::newRow("a search cut at its limit, counted")
            << 100 << true << 12345 << "First 100 of 12,345 patients; narrow the search";
        QTest::newRow("a search cut at its limit, not counted")
            << 100 << true << -1 << "First 100 patients; more match: narrow the search";
        QTest::newRow("a full list and nothing more") << 1000 << false << -1 << "";
        QTest::newRow("every match shown, counted") << 1000 << false << 1000 << "";
    }

    void notice() {
        QFETCH(int, shown);
        QFETCH(bool, more);
        QFETCH(int, total);
        QFETCH(QString, notice);
        const std::optional<int> known = total < 0 ? std::nullopt : std::optional<int>(total);
        QCOMPARE(suite::listNotice(shown, more, known), notice);
    }

    // Every column is as wide as its widest text and the name column takes the width left over: no name
    // or date is cut, and no empty band follows the last column.
    void columnsFitTheirContent_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("wide grid") << 1100;
        QTest::newRow("narrow grid") << 300;
    }

    void columnsFitTheirContent() {
        QFETCH(int, width);
        suite::RecordsetModel model;
        QTableView view;
        view.setModel(&model);
        suite::setUpListView(&view);
        view.resize(width, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view, forms::test::windowWaitMs()));
        model.setRecordset(ward());
        for (int c = 0; c < model.columnCount(); ++c) {
            QVERIFY2(view.columnWidth(c) >= contentOf(view, c), qPrintable(QString::number(c)));
            QVERIFY2(view.columnWidth(c) >= view.horizontalHeader()->sectionSizeHint(c),
                     qPrintable(QString::number(c)));
        }
        const int viewport = view.viewport()->width();
        if (width < 1000) {
            QVERIFY(widthsOf(view) > viewport);
            return;
        }
        QCOMPARE(widthsOf(view), viewport);
        // The spare width went to the name, not to the last column.
        QVERIFY(view.columnWidth(1) > contentOf(view, 1) + 100);
        QVERIFY(view.columnWidth(3) < contentOf(view, 3) + 20);
        // A wider grid gives the name column the new room.
        const int before = view.columnWidth(1);
        view.resize(width + 200, 300);
        QTRY_COMPARE_WITH_TIMEOUT(view.columnWidth(1), before + view.viewport()->width() - viewport, forms::test::windowWaitMs());
    }

    // Tab leaves a list for the next field, as the keyboard expects of a pick list; the arrows move in it.
    void tabLeavesTheList() {
        suite::RecordsetModel model;
        QWidget window;
        auto* view = new QTableView(&window);
        auto* next = new QLineEdit(&window);
        view->setModel(&model);
        suite::setUpListView(view);
        model.setRecordset(ward());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window, forms::test::windowWaitMs()));
        view->setFocus();
        view->setCurrentIndex(model.index(0, 0));
        QTest::keyClick(view, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
        QCOMPARE(view->currentIndex().row(), 0);
    }

    // A row drawn bold after the list was filled (a STAT request) widens its columns to the bold text.
    void aRowTurnedBoldStillFits() {
        suite::RecordsetModel model;
        QTableView view;
        view.setModel(&model);
        suite::setUpListView(&view);
        view.resize(300, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view, forms::test::windowWaitMs()));
        model.setRecordset(ward());
        const int plain = contentOf(view, 2);
        model.setRowBold(0, true);
        QVERIFY2(contentOf(view, 2) > plain, "bold text is no wider here: nothing to see");
        for (int c = 0; c < model.columnCount(); ++c)
            QVERIFY2(view.columnWidth(c) >= contentOf(view, c),
                     qPrintable(QStringLiteral("column %1: %2 px for %3").arg(c).arg(view.columnWidth(c)).arg(
                         contentOf(view, c))));
    }

    void aCallersWidthIsTheLeast() {
        suite::RecordsetModel model;
        QTableView view;
        view.setModel(&model);
        suite::setUpListView(&view);
        view.resize(400, 300);
        model.setRecordset(ward());
        suite::setMinimumColumnWidth(&view, 3, 250);
        QVERIFY(view.columnWidth(3) >= 250);
        QVERIFY(view.columnWidth(1) >= contentOf(view, 1));
    }
};

QTEST_MAIN(TestRecordsetModel)
#include "test_recordsetmodel.moc"
