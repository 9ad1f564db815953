#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QTableWidget>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

class QKeyEvent;

namespace cashpatients {

// What a window does when its grid's editors hear the keys the grid leaves to it.
class FlexEntryHost {
public:
    virtual ~FlexEntryHost() = default;
    // Enter in the text editor (its text is already in the current cell).
    virtual void editorEnter() = 0;
    // The text editor took the focus on the current cell.
    virtual void editorFocused() {}
    // Whether a cell of an open column takes an editor on this row (a column's lock is for every row).
    virtual bool cellEditable(int /*row*/, int /*col*/) const { return true; }
    // The list editor: a key (any key the window does not take is dropped), its text set by the user or
    // the window, and the focus.
    virtual void comboKey(QKeyEvent*) {}
    virtual void comboTextChanged(const QString&) {}
    virtual void comboFocused() {}
    // The words that refuse a key the column's number filter does not take (a letter in a quantity).
    virtual QString refusedKeyText(int /*col*/) const {
        return QStringLiteral("Please type only the digits of a number in this cell.");
    }
};

// The item grid of the cash windows: text cells under a header row, a narrow fixed first column, and a
// text box (and where the window has one, a list box) laid over the current cell as its editor. Rows and
// columns are counted as the windows count them: row 0 is the header row, column 0 the fixed column, so
// the lines are rows 1 and up.
//
// Three tables per column decide the editing: ColLocked (no editor on the column), ColLookup (Enter runs the
// window's look-up) and ColKeyFilter (1 letters in capitals, 2 only the characters of a number,
// "1234567890.+-" and the grouping comma, whose text the window's Enter reads or refuses; anything else the keys as typed). Every change of the text editor is the cell's text at once. Up and Down
// move the editor a row; Esc closes it. A click on a cell, and a move of the grid's cursor by its own keys,
// close the editor and open it on the new cell; tabbing into the grid opens it on the current cell. Every key, click and focus change runs inside the error
// boundary.
class FlexEntryGrid : public QObject {
    Q_OBJECT
public:
    FlexEntryGrid(QTableWidget* grid, QLineEdit* txtEntry, QComboBox* cboEntry, FlexEntryHost& host,
                  QObject* parent = nullptr);

    // The layout: the columns (the fixed one included) with their headers and widths in twips (0 hides a
    // column), and the rows (the header row included). The editor tables are sized to the columns, every
    // column open, without look-up or key filter.
    void setUp(const QStringList& headers, const QVector<int>& twips, int rows);
    void setColumnAlignment(int col, Qt::Alignment alignment);

    QTableWidget* table() const { return m_grid; }
    QLineEdit* textEditor() const { return m_txtEntry; }
    QComboBox* listEditor() const { return m_cboEntry; }

    int Rows() const;
    void setRows(int rows);
    int Cols() const;
    // The current cell; setting it moves no editor.
    int Row() const;
    int Col() const;
    void setRow(int row);
    void setCol(int col);
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // The current cell's text.
    QString Text() const { return TextMatrix(Row(), Col()); }
    void setText(const QString& text) { setTextMatrix(Row(), Col(), text); }
    // Stops and resumes repainting while a window walks many cells.
    void setRedraw(bool redraw);

    QVector<bool> ColLocked;
    QVector<bool> ColLookup;
    QVector<int> ColKeyFilter;

    // Opens the editor on the current cell (the list editor on the window's list column), unless the
    // column is locked or the window keeps the cell from editing.
    void EnterCell();
    // Closes both editors and gives the grid the focus.
    void LeaveCell();
    // The column whose editor is the list box (-1: none).
    void setListColumn(int col) { m_listColumn = col; }
    bool editorOpen() const;

    // The key as the column's filter lets it through: the character to type, or none to refuse it (the host's
    // words say so; a key is never dropped without a word).
    static std::optional<QChar> filterKey(int kind, QChar typed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool editorKey(QObject* watched, QKeyEvent* key);
    void gridCursorMoved(int row, int col);
    void place(QWidget* editor);
    void moveRow(int delta);
    void giveFocus(QWidget* editor);

    QPointer<QTableWidget> m_grid;
    QPointer<QLineEdit> m_txtEntry;
    QPointer<QComboBox> m_cboEntry;
    // The same widgets as objects, which the filter tells its events apart by: it also sees a widget's last
    // events while the widget is being destroyed, when it is a widget of its own kind no more.
    const QObject* m_gridObject;
    const QObject* m_txtObject;
    const QObject* m_cboObject;
    FlexEntryHost& m_host;
    int m_listColumn = -1;
    int m_silent = 0;
    QPointer<QWidget> m_focusAwaited;
};

} // namespace cashpatients
