#pragma once

#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>
#include <initializer_list>

class QKeyEvent;
class QFocusEvent;
class QMouseEvent;
class QModelIndex;
class QTableWidgetItem;

// The item grid of the request windows (`grdInput`, one charge line per row), standing in for the suite's
// grid `Tessellon.ctlGrid`. Every cell holds text; rows and columns count from 0; the fixed rows (row 0,
// the captions) show as the column headings, the fixed columns (column 0, the line's rate mark) are drawn
// greyed and never take the cursor.
//
// Editing, all from the keyboard: typing in an open cell starts an edit with the typed character (F2 or
// a double click open it with its text, Backspace or Delete empty, F4 or Alt+Down with the list shown).
// Enter commits and moves on: to the next open, visible cell of the row, then of the rows below. Esc gives
// the cell back its text. Up and Down commit and move a row; a click elsewhere or the focus leaving the
// grid commits and stays. Arrows, Home/End and Page keys move the cursor; Tab leaves the grid as it leaves
// any control. A locked cell takes no typing. F3 deletes the current line (see DeleteLine). A key sent to
// the grid widget itself (QTest::keyClick(grid, …)) acts as if typed where the grid's focus is.
// Writing Row, Col, Rows, Cols or ClearGrid while the user has a cell open drops that edit as Esc does:
// the typed text was never validated, so it never reaches the cell.
//
// One commit raises, in this order:
//   1. ValidateEdit(cancel): the cell already holds the typed text, so CellText(Row, Col) and Text read
//      it. A handler that sets cancel keeps the edit open with what was typed, the cell keeps its earlier
//      text and nothing else is raised.
//   2. CellChange and CellChanged (row, col), when the cell's text now differs from its text before the
//      edit (a ValidateEdit handler's own write to the edited cell counts in this one change).
//   3. AfterEdit.
//   4. The cursor moves: to where a handler of 1 to 3 put it (the last Row/Col written wins, even when it
//      names the edited cell), otherwise as the key says (Enter to the next open cell, Up/Down a row); a
//      commit by a click or by the focus leaving stays on the cell.
//   5. EnterCell, when the cursor now stands on another cell; again each time an EnterCell handler moves it
//      (at most kEnterCellRounds times in a row, so two handlers cannot bounce the cursor for ever).
// While 1 to 3 run, Row and Col name the edited cell, even after a handler has written them: a handler
// that moves the cursor chooses where the grid goes next, not what the next handler reads. Inside an
// EnterCell handler a written Col or Row moves the cursor at once and reads back.
// Esc raises nothing. EnterCell is also raised for every move the user makes (keys, mouse) and after F3;
// Row and Col written by any other code (a window's load, a save walking the lines) move the cursor
// without it. CellChange is raised for every change of a data cell's text, typed or written through
// SetCellText/setText (a save or a look-up writing cells raises it too); the fixed rows, Rows, Cols and
// ClearGrid raise nothing. GotFocus is raised when the focus moves to the grid from another control of
// its window (not when it comes back with the window, after a message box or another window).
//
// The line being entered and the blank row: the last row is where a new line is typed. It stays the last
// row while the user works in it (so a duplicate check over rows 1 to Rows - 2 never meets the line being
// typed); when the cursor leaves it with text in it, the grid adds a new blank row after it, so a blank
// row always waits at the end. Rows added (by the grid or by writing Rows) take the cell editors of the
// row above them; per-cell locks are not carried over.
//
// The four set-up values the windows hand over before the layout (112, the Save button, 27, True) are
// kept as given; what this control makes of them is told at SetUp.
//
// Handlers connected with forms::on run inside the error boundary; whatever a handler throws past that
// (a plain connect) is caught where the user's key or click entered the grid, shown once, and leaves the
// grid usable, with the typed text kept in an edit whose validation failed.
namespace Tessellon {

class GridView;
class GridDelegate;

class ctlGrid : public QWidget {
    Q_OBJECT
public:
    // SetCellEditor kinds.
    static constexpr qint32 DropDownList = 2; // the items text split at CR-LF
    static constexpr qint32 TypedText = 3;
    // SetColumnFormat/SetColumnStyle kind of number columns: right-aligned; a commit takes a number as
    // every typed number is read ("12", "-3", "12.5", "1,250.50"; see compat::typedNumber) or nothing, and
    // refuses any other text as it stands ("1250,50" too; see SetColumnRefusal).
    static constexpr qint32 NumberColumn = 4;
    static constexpr int kEnterCellRounds = 8;

    explicit ctlGrid(QWidget* parent = nullptr);
    ~ctlGrid() override;

    // The set-up values, in the order the windows write them:
    // - options (112): kept and given back; this control draws nothing from it;
    // - saveButton (the window's Save button): Enter on the last open cell of the blank last row gives it
    //   the focus (when it is shown and enabled), so a line-by-line entry ends on Save;
    // - cancelKey (27): kept; it is the key code of Esc, the key that cancels an edit here;
    // - enterMovesOn (true): Enter moves to the next cell after a commit; false keeps the cursor on the
    //   committed cell.
    void SetUp(qint32 options, QWidget* saveButton, qint16 cancelKey, bool enterMovesOn);
    qint32 options() const { return m_options; }
    QWidget* saveButton() const { return m_saveButton; }
    qint16 cancelKey() const { return m_cancelKey; }
    bool enterMovesOn() const { return m_enterMovesOn; }

    int Rows() const;
    // Adds blank rows (with the editors of the last row) or removes rows from the end.
    void setRows(int rows);
    int Cols() const;
    void setCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int rows);
    int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int cols);

    // The current cell; -1 when the grid has no data row. Writing moves the cursor (see above).
    int Row() const;
    void setRow(int row);
    int Col() const;
    void setCol(int col);

    // The current cell's text.
    QString Text() const;
    void setText(const QString& text);

    QString CellText(int row, int col) const;
    // While a commit's handlers run (ValidateEdit to AfterEdit): the edited cell's text before the edit,
    // which CellText no longer gives. Empty at any other time.
    QString TextBeforeEdit() const;
    void SetCellText(int row, int col, const QString& text);
    // A number is written as the old runtime turned it into text: up to 15 significant digits, no
    // trailing zeros ("450", "1250.75").
    void SetCellText(int row, int col, double value);
    void SetCellText(int row, int col, int value);

    // The sum of the numbers of a column over rows first..last (clipped to the grid). Each cell is read
    // as the windows read a grid amount, with the workstation's conversion: digit grouping accepted
    // ("1,250.00" is 1250), blanks around it skipped, "(12.50)" negative; an empty or non-numeric cell
    // counts 0. (The leading-number read would take "1,250.00" as 1 and lose the thousands.)
    double ColumnTotal(int col, int firstRow, int lastRow) const;
    double ColumnSum(int col, int firstRow, int lastRow) const { return ColumnTotal(col, firstRow, lastRow); }

    // Widths in twips (1440 to the inch), column 0 first; 0 hides a column. Columns beyond the list keep
    // their width.
    void SetColumnWidths(const QVector<int>& twips);
    void SetColumnWidths(std::initializer_list<int> twips) { SetColumnWidths(QVector<int>(twips)); }
    int ColumnWidth(int col) const;

    // The editor of one cell: DropDownList offers the items (CR-LF separated, empty parts dropped) and
    // takes only one of them; TypedText (and any other kind) a free text box.
    void SetCellEditor(int row, int col, qint32 kind, const QString& items);
    void SetColumnFormat(int col, qint32 kind);
    void SetColumnStyle(int col, qint32 kind) { SetColumnFormat(col, kind); }
    // The words with which a number column refuses a text that is no number (the window's own; "Please
    // enter a number." until set). The edit stays open with what was typed and no event is raised.
    void SetColumnRefusal(int col, const QString& message);
    // The most characters a column's typed text takes (0: no limit): a key or a paste past it is refused
    // whole as it comes, in words that say what was not taken and what the cell still holds.
    void SetColumnMaxLength(int col, int length);

    // A locked column takes no typing in any row until unlocked.
    void LockColumn(int col);
    void UnlockColumn(int col);
    bool IsColumnLocked(int col) const;
    // One cell's own lock, which overrides its column's either way: a line may open its Price while the
    // column stays locked for every other line. ResetCellLock lets the cell follow its column again.
    void SetCellLocked(int row, int col, bool locked);
    void ResetCellLock(int row, int col);
    // Whether typing is refused in the cell (fixed cells always are).
    bool IsCellLocked(int row, int col) const;

    // Empties every cell and forgets the cells' editors and locks; rows, columns, widths, column formats
    // and column locks stay.
    void ClearGrid();
    void Refresh();

    // What F3 does: the current line is removed and the cursor stays at its place, now on the line that
    // followed; on the last row, the line being entered is emptied instead, so the blank row stays at the
    // end (a blank last row is left as it is). Raises LineDeleted(row) when a row went, then CellChange for
    // the current cell's column and EnterCell. Refused inside a commit's handlers, whose line it would move.
    void DeleteLine();

    // True while the user has a cell open for typing.
    bool isEditing() const;

Q_SIGNALS:
    void GotFocus();
    void EnterCell();
    void ValidateEdit(bool& cancel);
    void CellChange(int row, int col);
    void CellChanged(int row, int col);
    void AfterEdit();
    // A line was removed by F3: rows below it moved up by one (windows keep per-line lists in step).
    void LineDeleted(int row);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class GridView;
    friend class GridDelegate;

    enum class Phase { Idle, Commit, EnterCell };
    // Marks the grid's own cursor moves and reshaping, which raise no event.
    struct Silently {
        explicit Silently(int& depth) : m_depth(depth) { ++m_depth; }
        ~Silently() { --m_depth; }
        Silently(const Silently&) = delete;
        Silently& operator=(const Silently&) = delete;
        int& m_depth;
    };
    enum class Trigger { Enter, Up, Down, Leave };
    // The cell open for typing and its text before the edit.
    struct Edit {
        int row = -1;
        int col = -1;
        QString before;
        QPointer<QWidget> editor;
    };
    struct ColumnSetting {
        bool locked = false;
        qint32 kind = 0;
        int twips = -1; // -1: as laid out, never set
        QString refusal;
        int maxLength = 0;
    };

    // ctlgrid.cpp: cells, columns and the layout.
    QTableWidgetItem* cellItem(int row, int col) const;
    QTableWidgetItem* ensureItem(int row, int col);
    QString rawText(int row, int col) const;
    void writeRaw(int row, int col, const QString& text);
    void writeCell(int row, int col, const QString& text);
    void raiseCellChange(int row, int col);
    void checkCell(int row, int col) const;
    void updateHeadings();
    void applyWidth(int col);
    void copyEditors(int fromRow, int toRow);
    bool rowHasText(int row) const;
    int lastRow() const { return Rows() - 1; }
    bool isFixed(int row, int col) const { return row < m_fixedRows || col < m_fixedCols; }
    bool lockedAt(int row, int col) const;
    bool isShown(int col) const;
    qint32 editorKind(int row, int col) const;
    QStringList editorItems(int row, int col) const;
    bool isNumberColumn(int col) const;
    QString columnRefusal(int col) const;
    int columnMaxLength(int col) const;

    // ctlgrid_editing.cpp: the cursor, the edit cycle and the keys.
    void moveSilently(int row, int col);
    void requestMove(int row, int col);
    void goTo(int row, int col);
    void raiseEnterCell();
    void ensureCurrent();
    void appendBlankRowIfLeaving(int fromRow, int toRow);
    void appendBlankRow();
    bool findNextOpenCell(int row, int col, int& nextRow, int& nextCol) const;
    void advance();
    int firstShownCol() const;
    bool beginEdit(int row, int col, const QString& initial, bool showList = false);
    void discardEdit();
    void closeEditorWidget();
    QString editorText() const;
    bool commitEdit(Trigger trigger);
    void giveBack(const Edit& edit, const QString& typed, Trigger trigger);
    void settleAfterCommit(Trigger trigger);
    void moveRow(int delta);
    bool handleViewKey(QKeyEvent* event);
    bool handleEditorKey(QKeyEvent* event);
    void handleEditorFocusOut(QFocusEvent* event);
    bool handleViewMousePress(QMouseEvent* event);
    bool handleViewDoubleClick(QMouseEvent* event);
    void userMoved(const QModelIndex& previous, const QModelIndex& current);
    void focusChanged(QWidget* old, QWidget* now);
    bool contains(const QWidget* widget) const;

    GridView* m_view = nullptr;
    GridDelegate* m_delegate = nullptr;
    QMetaObject::Connection m_focusWatch;
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    QVector<ColumnSetting> m_columns;

    qint32 m_options = 0;
    QPointer<QWidget> m_saveButton;
    qint16 m_cancelKey = 27;
    bool m_enterMovesOn = true;

    Edit m_edit;
    Phase m_phase = Phase::Idle;
    bool m_validating = false; // ValidateEdit is running
    int m_commitRow = -1;
    int m_commitCol = -1;
    QString m_commitBefore;
    bool m_moveRequested = false;
    int m_pendingRow = -1;
    int m_pendingCol = -1;
    int m_silent = 0;          // > 0 while the grid moves its own cursor
    bool m_reopening = false;  // an edit is being given back after a refused validation
    bool m_passingKey = false; // a key sent to the grid is on its way through the open editor
};

} // namespace Tessellon
