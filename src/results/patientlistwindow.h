#pragma once

#include "platform/db/recordset.h"

#include <QDialog>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QTableView;
namespace suite {
class RecordsetModel;
}

// What the two patient lists of results share (the result work list and the result inquiry's patient
// search): a search-by box, a search box whose typed letters come out in capitals and whose Enter
// searches, and a grid bound to the last search's rows in which Enter or a double-click processes the
// highlighted row. Every entry runs inside the error boundary.
class PatientListWindow : public QDialog {
    Q_OBJECT
protected:
    PatientListWindow() = default;

    // Call once the form is set up. With downToGrid, the Down arrow in the search box moves to the grid.
    void bindList(QComboBox* searchBy, QLineEdit* textSearch, QTableView* grid, bool downToGrid);

    virtual void search() = 0;
    virtual void process() = 0;

    // Binds the grid to a search's rows (all of them, the column names as the header).
    void showRows(const db::Recordset& rows);
    // Empties the grid and shows these captions as its header.
    void showEmptyHeader(const QStringList& captions);
    // The highlighted row's cell as text ("" before a search or outside the row's columns).
    QString chosenCell(int column) const;
    int columnCount() const;
    // Sets a column's width in twips.
    void setColumnTwips(int column, int twips);
    // The search box emptied, and focused when it is visible.
    void clearSearchText();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPressed(QObject* watched, const QKeyEvent* key);

    QComboBox* m_searchBy = nullptr;
    QLineEdit* m_textSearch = nullptr;
    QTableView* m_grid = nullptr;
    suite::RecordsetModel* m_model = nullptr;
    bool m_downToGrid = false;
};
