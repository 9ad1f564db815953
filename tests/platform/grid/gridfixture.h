/*
 * Gives the grid tests a ctlGrid shaped like a request window's: layOut sets its columns, editors
 * and locks, EventLog records each event with the cursor and text read as it fires, and Window
 * places the grid between a text box and Save, shown and focused. Tests build one Window per test,
 * or call layOut on a bare grid, and then read the table and the open editor through Window.
 */
#pragma once

#include "platform/forms/boundary.h"
#include "platform/grid/ctlgrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <utility>

// A request window's item grid, laid out as the request windows lay theirs out, beside a text box and the
// Save button, shown and active so that keys and focus behave as on a workstation.
namespace gridtest {

using Tessellon::ctlGrid;

// Columns of a charge line.
enum Col { Mark = 0, Dept = 1, Code = 2, Description = 3, Type = 4, Price = 5, Quantity = 6, Amount = 7 };

inline void layOut(ctlGrid& grid, QWidget* saveButton) {
    // options() later reports 112 and cancelKey() reports 27; true makes Enter move on after a
    // commit and end on saveButton, which the cell tests pass as null.
    grid.SetUp(112, saveButton, 27, true);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.setCols(15);
    grid.setRows(1);
    grid.Refresh();
    // Leaves caption row 0 and one blank data row 1, which the editors below are set on and where
    // the cursor starts.
    grid.setRows(2);
    grid.Refresh();
    // Twips for all 15 columns: 0 hides columns 8 to 10, and 10 leaves columns 11 to 14 a sliver.
    grid.SetColumnWidths({100, 1000, 1000, 4000, 1500, 1000, 1000, 1000, 0, 0, 0, 10, 10, 10, 10});
    const QStringList captions{QString(),
                               QStringLiteral("Dept."),
                               QStringLiteral("Code"),
                               QStringLiteral("Examimantion Description"),
                               QStringLiteral("Type"),
                               QStringLiteral("Price"),
                               QStringLiteral("Quantity"),
                               QStringLiteral("Amount"),
                               QStringLiteral("ReaderID"),
                               QStringLiteral("Reader` Name"),
                               QStringLiteral("Reader Fee"),
                               QStringLiteral("WithItems"),
                               QStringLiteral("LocationID"),
                               QString(),
                               QStringLiteral("InventoryCode")};
    for (int c = 0; c < captions.size(); ++c)
        grid.SetCellText(0, c, captions.at(c));
    grid.SetCellEditor(1, Dept, ctlGrid::TypedText, QString());
    grid.SetCellEditor(1, Code, ctlGrid::TypedText, QString());
    // The items are CR-LF separated, which gives the two items ROUTINE and STAT.
    grid.SetCellEditor(1, Type, ctlGrid::DropDownList, QStringLiteral("ROUTINE\r\nSTAT\r\n"));
    grid.SetColumnFormat(Quantity, ctlGrid::NumberColumn);
    grid.SetColumnFormat(Amount, ctlGrid::NumberColumn);
    // Leaves only Dept, Code, Type and Quantity open among the data columns: the cells Enter walks
    // on row 1 before it reaches Save.
    for (int c : {3, 7, 11, 12, 5, 13, 14, 9, 10, 8})
        grid.LockColumn(c);
}

// Every event of the grid as "Name row,col text", Row/Col/Text read inside the handler.
class EventLog {
public:
    explicit EventLog(ctlGrid& grid) : m_grid(grid) {
        forms::on(&grid, &ctlGrid::GotFocus, &grid, [this] { add(QStringLiteral("GotFocus")); });
        forms::on(&grid, &ctlGrid::EnterCell, &grid, [this] { add(QStringLiteral("EnterCell")); });
        // The cancel flag is left untouched, so logging never refuses an edit.
        forms::on(&grid, &ctlGrid::ValidateEdit, &grid, [this](bool&) { add(QStringLiteral("ValidateEdit")); });
        forms::on(&grid, &ctlGrid::CellChange, &grid, [this] { add(QStringLiteral("CellChange")); });
        forms::on(&grid, &ctlGrid::AfterEdit, &grid, [this] { add(QStringLiteral("AfterEdit")); });
        forms::on(&grid, &ctlGrid::LineDeleted, &grid,
                  [this](int row) { m_entries << QStringLiteral("LineDeleted %1").arg(row); });
    }
    QStringList take() { return std::exchange(m_entries, {}); }

private:
    void add(const QString& name) {
        // Row, Col and Text are read as the signal fires, so an entry names the cell the grid
        // reports at that moment, e.g. "EnterCell 1,2 " with no text.
        m_entries << QStringLiteral("%1 %2,%3 %4").arg(name).arg(m_grid.Row()).arg(m_grid.Col()).arg(m_grid.Text());
    }
    ctlGrid& m_grid;
    QStringList m_entries;
};

struct Window {
    QWidget widget;
    QLineEdit* other = nullptr;
    ctlGrid* grid = nullptr;
    QPushButton* save = nullptr;

    // Save is made before layOut so that the grid can be handed it.
    Window() {
        auto* layout = new QVBoxLayout(&widget);
        other = new QLineEdit(&widget);
        grid = new ctlGrid(&widget);
        save = new QPushButton(QStringLiteral("&Save"), &widget);
        layout->addWidget(other);
        layout->addWidget(grid);
        layout->addWidget(save);
        layOut(*grid, save);
        widget.resize(1000, 400);
        widget.show();
        widget.activateWindow();
        grid->setFocus();
    }

    QTableWidget* table() const { return grid->findChild<QTableWidget*>(); }
    // Null unless a cell is open; while one is, the focus widget is taken as its editor.
    QWidget* editor() const { return grid->isEditing() ? QApplication::focusWidget() : nullptr; }
};

} // namespace gridtest
