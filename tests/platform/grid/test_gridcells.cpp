// The item grid's cells, columns and layout: totals, widths, editors' lists, written numbers, the shape.
#include "gridfixture.h"

#include "platform/forms/modaltest.h"
#include "platform/grid/gridrules.h"

#include <QComboBox>
#include <QHeaderView>
#include <cmath>

using namespace gridtest;

class TestGridCells : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The Amount column summed as the gross total reads it: the workstation's conversion, grouping
    // accepted, every unreadable cell 0.
    void columnTotal_data() {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<double>("total");
        QTest::newRow("grouped thousands") << QStringList{"1,250.00", "100.50"} << 1350.5;
        QTest::newRow("plain and formatted") << QStringList{"450", "150.00", ".50"} << 600.5;
        QTest::newRow("millions") << QStringList{"1,000,000.01", "2,000"} << 1002000.01;
        QTest::newRow("empty cells add nothing") << QStringList{"", "  ", "75.25"} << 75.25;
        // Only "10" reads as a number; a trailing letter or a second point makes the whole cell 0.
        QTest::newRow("non-numeric cells add nothing") << QStringList{"abc", "12abc", "1.2.3", "-", "10"} << 10.0;
        QTest::newRow("blanks around") << QStringList{" 3 ", "2.25 "} << 5.25;
        // "(12.50)" reads as -12.5, so -5 - 12.5 + 20 gives 2.5.
        QTest::newRow("negatives") << QStringList{"-5", "(12.50)", "20"} << 2.5;
        // With a comma after the point the cell reads as 0, so only the 1 counts.
        QTest::newRow("grouping after the point is no number") << QStringList{"1.250,00", "1"} << 1.0;
        QTest::newRow("cents stay cents") << QStringList{"0.10", "0.20", "0.30"} << 0.6;
    }
    void columnTotal() {
        QFETCH(QStringList, cells);
        QFETCH(double, total);
        ctlGrid grid;
        layOut(grid, nullptr);
        // Caption row, one row per cell, and an empty last row; the range 1 to Rows - 1 below
        // takes in that empty row, which must add 0.
        grid.setRows(static_cast<int>(cells.size()) + 2);
        for (int i = 0; i < cells.size(); ++i)
            grid.SetCellText(i + 1, Amount, cells.at(i));
        const double sum = grid.ColumnTotal(Amount, 1, grid.Rows() - 1);
        // A tolerance rather than equality, since sums such as 0.10 + 0.20 + 0.30 in doubles need
        // not land exactly on 0.6.
        QVERIFY2(std::fabs(sum - total) < 1e-9, qPrintable(QString::number(sum, 'f', 10)));
        // ColumnSum must give exactly what ColumnTotal gave for the same range.
        QCOMPARE(grid.ColumnSum(Amount, 1, grid.Rows() - 1), sum);
    }

    // The range is the rows asked for, clipped to the grid; the caption row reads as no number.
    void columnTotalRange() {
        ctlGrid grid;
        layOut(grid, nullptr);
        grid.setRows(4);
        grid.SetCellText(1, Amount, QStringLiteral("10"));
        grid.SetCellText(2, Amount, QStringLiteral("20"));
        grid.SetCellText(3, Amount, QStringLiteral("40"));
        QCOMPARE(grid.ColumnTotal(Amount, 2, 2), 20.0);
        // Rows 1 to 3 hold 10, 20 and 40: 2..99 is clipped to 2..3, giving 60; 0..3 adds the
        // caption "Amount" as 0, giving 70; a reversed range and a column past the grid both give
        // 0.
        QCOMPARE(grid.ColumnTotal(Amount, 2, 99), 60.0);
        QCOMPARE(grid.ColumnTotal(Amount, 0, 3), 70.0);
        QCOMPARE(grid.ColumnTotal(Amount, 3, 1), 0.0);
        QCOMPARE(grid.ColumnTotal(99, 1, 3), 0.0);
    }

    // Twips become pixels of this screen; 0 hides a column, 10 twips leaves a sliver; a later width shows
    // a hidden column again.
    void widthsInTwips() {
        Window w;
        QTableWidget* table = w.table();
        const int dpi = table->logicalDpiX();
        const QList<int> twips{100, 1000, 1000, 4000, 1500, 1000, 1000, 1000, 0, 0, 0, 10, 10, 10, 10};
        for (int c = 0; c < twips.size(); ++c) {
            QCOMPARE(w.grid->ColumnWidth(c), twips.at(c));
            QCOMPARE(table->isColumnHidden(c), twips.at(c) == 0);
            // 1440 twips to the inch: at 96 dpi, 4000 twips is 266.67 and rounds to 267 pixels; 10
            // twips is 0.67, and a sliver never falls under 1 pixel.
            if (twips.at(c) > 0)
                QCOMPARE(table->columnWidth(c), std::max(1, int(std::lround(twips.at(c) * dpi / 1440.0))));
        }
        QCOMPARE(table->columnWidth(Description), int(std::lround(4000 * dpi / 1440.0)));
        // Only nine widths: column 8 gets 1440 twips, one inch, so exactly dpi pixels and visible
        // again; column 9, beyond the list, keeps its hidden width.
        w.grid->SetColumnWidths({100, 1000, 1000, 4000, 1500, 1000, 1000, 1000, 1440});
        QVERIFY(!table->isColumnHidden(8));
        QCOMPARE(table->columnWidth(8), dpi);
        QVERIFY(table->isColumnHidden(9));
    }

    void listItems_data() {
        QTest::addColumn<QString>("items");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("each followed by CR-LF")
            << QStringLiteral("ROUTINE\r\nSTAT\r\n") << QStringList{"ROUTINE", "STAT"};
        QTest::newRow("last without CR-LF") << QStringLiteral("A\r\nB") << QStringList{"A", "B"};
        QTest::newRow("empty parts dropped") << QStringLiteral("\r\nA\r\n\r\nB\r\n") << QStringList{"A", "B"};
        QTest::newRow("no items") << QString() << QStringList{};
        // Only CR-LF separates items; a bare LF stays inside the item.
        QTest::newRow("a lone line feed is part of the item") << QStringLiteral("A\nB") << QStringList{"A\nB"};
    }
    void listItems() {
        QFETCH(QString, items);
        QFETCH(QStringList, expected);
        QCOMPARE(Tessellon::rules::listItems(items), expected);
    }

    // A number written into a cell reads as the windows wrote it.
    void writtenNumbers_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 450.0 << QStringLiteral("450");
        QTest::newRow("cents") << 1250.75 << QStringLiteral("1250.75");
        // 0.1 + 0.2 is not exactly 0.3 in doubles, yet the cell must read "0.3"; -0.0 must read
        // "0".
        QTest::newRow("binary noise") << 0.1 + 0.2 << QStringLiteral("0.3");
        QTest::newRow("negative") << -0.5 << QStringLiteral("-0.5");
        QTest::newRow("negative zero") << -0.0 << QStringLiteral("0");
    }
    void writtenNumbers() {
        QFETCH(double, value);
        QFETCH(QString, text);
        ctlGrid grid;
        grid.SetCellText(1, 1, value);
        QCOMPARE(grid.CellText(1, 1), text);
        grid.setRow(1);
        grid.setCol(1);
        // The qint16 overload writes too; Text() reads the cursor's cell, here (1,1) after setRow
        // and setCol.
        grid.SetCellText(1, 1, qint16(3));
        QCOMPARE(grid.Text(), QStringLiteral("3"));
    }

    // The shape: Rows adds rows with the last row's editors and removes from the end; captions head the
    // columns; ClearGrid empties the cells and keeps the columns' settings; a cell outside the grid fails.
    void shapeAndCaptions() {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.widget, forms::test::windowWaitMs()));
        ctlGrid& grid = *w.grid;
        QCOMPARE(w.table()->horizontalHeaderItem(Description)->text(), QStringLiteral("Examimantion Description"));
        QCOMPARE(grid.CellText(0, 9), QStringLiteral("Reader` Name"));
        grid.setRows(4);
        grid.setRow(3);
        grid.setCol(Type);
        // Rows 2 and 3 were added by setRows(4) with row 1's editors, so a key on Type opens the
        // drop-down list.
        QTest::keyClick(&grid, Qt::Key_R);
        QVERIFY(grid.isEditing());
        QVERIFY(qobject_cast<QComboBox*>(QApplication::focusWidget()));
        QTest::keyClick(&grid, Qt::Key_Escape);
        grid.SetCellText(3, Code, QStringLiteral("X1"));
        // Dropping the row the cursor stood on leaves the cursor on the new last row, 2.
        grid.setRows(3);
        QCOMPARE(grid.Rows(), 3);
        QCOMPARE(grid.Row(), 2);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.CellText(3, 0));
        // Column 0 is the fixed column, so the cursor may not be set there.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.setCol(0));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, grid.setRows(0));

        grid.SetCellText(1, Code, QStringLiteral("A1"));
        // ClearGrid empties the caption row as well, but keeps the row count, the column locks and
        // the hidden widths.
        grid.ClearGrid();
        QCOMPARE(grid.CellText(1, Code), QString());
        QCOMPARE(grid.CellText(0, Code), QString());
        QCOMPARE(grid.Rows(), 3);
        QVERIFY(grid.IsColumnLocked(Description));
        QVERIFY(w.table()->isColumnHidden(8));

        grid.setRows(1);
        // With only the caption row left there is no data cell for the cursor.
        QCOMPARE(grid.Row(), -1);
        QCOMPARE(grid.Text(), QString());
        grid.setFixedRows(0);
        // With no fixed row the caption header is hidden.
        QVERIFY(w.table()->horizontalHeader()->isHidden());
    }
};

QTEST_MAIN(TestGridCells)
#include "test_gridcells.moc"
