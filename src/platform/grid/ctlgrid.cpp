/*
 * Keeps the grid's cells, columns and headings. Each cell's text lives in a QTableWidgetItem of
 * the GridView, and its editor kind, list items and own lock are stored on that item under extra
 * data roles; per-column settings live in m_columns, which the constructor and setCols size to
 * match the column count. Writers go through writeCell, which rebuilds the headings when a fixed
 * row changes and otherwise raises CellChange/CellChanged. The shape setters check their argument,
 * drop any open edit, change the view and then call ensureCurrent; setRows and setCols do the view
 * change under a Silently guard.
 */
#include "platform/grid/ctlgrid.h"

#include "platform/forms/boundary.h"
#include "platform/grid/gridrules.h"
#include "platform/grid/gridview.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <stdexcept>

namespace Tessellon {

namespace {

// What a cell keeps besides its text.
enum Role { EditorKindRole = Qt::UserRole + 1, EditorItemsRole, LockRole };

} // namespace

ctlGrid::ctlGrid(QWidget* parent) : QWidget(parent) {
    m_view = new GridView(this);
    m_delegate = new GridDelegate(this);
    m_view->setItemDelegate(m_delegate);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // The grid itself holds the focus (the table never does), so a key sent to the grid is a key typed
    // in it; an open editor holds it while it is open.
    setFocusPolicy(Qt::StrongFocus);

    // The shape of an empty request grid: the caption row, the rate-mark column and one blank line.
    m_view->setColumnCount(2);
    // Column setters index m_columns with at() once checkCell has passed, so it must hold one
    // entry per view column from the start.
    m_columns.resize(2);
    // Row 0 counts as fixed because m_fixedRows starts at 1, so updateHeadings turns its texts
    // into the column headings.
    m_view->setRowCount(2);
    updateHeadings();
    ensureCurrent();

    // The connection is kept in m_focusWatch so the destructor can cut it first. Because the grid
    // is the context object, Qt also ends it when the grid goes.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this,
                           [this](QWidget* old, QWidget* now) { forms::guard([&] { focusChanged(old, now); }); });
}

ctlGrid::~ctlGrid() {
    // The table and an open editor go while the grid is still whole: their last focus and key events
    // must find nothing to commit and nobody to tell.
    disconnect(m_focusWatch);
    m_edit = Edit{};
    // The view is deleted here instead of being left to ~QWidget's child cleanup. That cleanup
    // runs only after this body, when members such as m_columns are already destroyed.
    delete m_view;
    m_view = nullptr;
}

void ctlGrid::SetUp(qint32 options, QWidget* saveButton, qint16 cancelKey, bool enterMovesOn) {
    // The values are only stored here; nothing in this code reacts to them when they are set.
    m_options = options;
    m_saveButton = saveButton;
    m_cancelKey = cancelKey;
    m_enterMovesOn = enterMovesOn;
}

int ctlGrid::Rows() const {
    return m_view->rowCount();
}

void ctlGrid::setRows(int rows) {
    // The count is checked before discardEdit, so a refused count leaves an open edit as it was.
    if (rows < m_fixedRows)
        throw std::invalid_argument("the grid cannot have fewer rows than its fixed rows");
    discardEdit();
    const int before = Rows();
    if (rows == before)
        return;
    {
        // Silently raises m_silent for the resize, so cursor moves the view makes while rows come
        // or go raise no event.
        const Silently quiet(m_silent);
        m_view->setRowCount(rows);
    }
    // Each new row copies the editors of the row above it, chained, so all the new rows end with
    // the last old row's editors. Starting at m_fixedRows + 1 keeps a fixed row from being a
    // source. Example: 1 fixed row, 2 rows grown to 4 copies 1→2, then 2→3.
    for (int r = std::max(before, m_fixedRows + 1); r < rows; ++r)
        copyEditors(r - 1, r);
    ensureCurrent();
}

int ctlGrid::Cols() const {
    return m_view->columnCount();
}

void ctlGrid::setCols(int cols) {
    if (cols < m_fixedCols)
        throw std::invalid_argument("the grid cannot have fewer columns than its fixed columns");
    discardEdit();
    {
        const Silently quiet(m_silent);
        m_view->setColumnCount(cols);
    }
    // Resized after the view: the settings of removed columns go, and added columns start
    // unlocked, with kind 0 and twips -1.
    m_columns.resize(cols);
    updateHeadings();
    ensureCurrent();
}

void ctlGrid::setFixedRows(int rows) {
    if (rows < 0 || rows > Rows())
        throw std::invalid_argument("fixed rows must be between 0 and the number of rows");
    discardEdit();
    m_fixedRows = rows;
    for (int r = 0; r < Rows(); ++r)
        m_view->setRowHidden(r, r < rows);
    updateHeadings();
    ensureCurrent();
}

void ctlGrid::setFixedCols(int cols) {
    if (cols < 0 || cols > Cols())
        throw std::invalid_argument("fixed columns must be between 0 and the number of columns");
    discardEdit();
    m_fixedCols = cols;
    ensureCurrent();
    // Fixed columns are drawn differently, so the viewport is repainted.
    m_view->viewport()->update();
}

QString ctlGrid::Text() const {
    const int row = Row();
    const int col = Col();
    // With no current cell this gives an empty text, whereas setText throws.
    return row < 0 || col < 0 ? QString() : rawText(row, col);
}

void ctlGrid::setText(const QString& text) {
    const int row = Row();
    const int col = Col();
    if (row < 0 || col < 0)
        throw std::out_of_range("the grid has no current cell");
    writeCell(row, col, text);
}

QString ctlGrid::CellText(int row, int col) const {
    checkCell(row, col);
    return rawText(row, col);
}

void ctlGrid::SetCellText(int row, int col, const QString& text) {
    checkCell(row, col);
    writeCell(row, col, text);
}

void ctlGrid::SetCellText(int row, int col, double value) {
    SetCellText(row, col, rules::numberText(value));
}

void ctlGrid::SetCellText(int row, int col, int value) {
    SetCellText(row, col, QString::number(value));
}

double ctlGrid::ColumnTotal(int col, int firstRow, int lastRow) const {
    if (col < 0 || col >= Cols())
        return 0.0;
    double total = 0.0;
    // The range is clipped to the grid. Example: rows -5..100 of a 6-row grid sum rows 0..5, and
    // firstRow > lastRow sums nothing. An out-of-range column gives 0 instead of throwing.
    for (int r = std::max(firstRow, 0); r <= std::min(lastRow, Rows() - 1); ++r)
        total += rules::cellNumber(rawText(r, col));
    return total;
}

void ctlGrid::SetColumnWidths(const QVector<int>& twips) {
    for (int c = 0; c < std::min<int>(twips.size(), Cols()); ++c) {
        // A negative width is clamped to 0, which applyWidth turns into a hidden column. Widths
        // beyond Cols() are ignored.
        m_columns[c].twips = std::max(0, twips.at(c));
        applyWidth(c);
    }
    ensureCurrent();
}

int ctlGrid::ColumnWidth(int col) const {
    // Row 0 serves only to range-check the column, so this throws for any column when the grid has
    // no rows.
    checkCell(0, col);
    const int twips = m_columns.at(col).twips;
    if (twips >= 0)
        return twips;
    // A width never set is worked out from pixels. Example: 100 pixels at 96 per inch gives 100 *
    // 1440 / 96 = 1500 twips; the max() keeps a 0 ppi from dividing by zero.
    return m_view->columnWidth(col) * 1440 / std::max(1, m_view->pixelsPerInch());
}

void ctlGrid::applyWidth(int col) {
    const int pixels = rules::twipsToPixels(m_columns.at(col).twips, m_view->pixelsPerInch());
    // A width that comes to 0 pixels hides the column rather than giving it width 0. A later
    // positive width shows it again.
    m_view->setColumnHidden(col, pixels == 0);
    if (pixels > 0)
        m_view->setColumnWidth(col, pixels);
}

void ctlGrid::SetCellEditor(int row, int col, qint32 kind, const QString& items) {
    checkCell(row, col);
    QTableWidgetItem* item = ensureItem(row, col);
    item->setData(EditorKindRole, kind);
    // The items are stored already split, so editorItems reads a string list back.
    item->setData(EditorItemsRole, rules::listItems(items));
}

void ctlGrid::SetColumnFormat(int col, qint32 kind) {
    checkCell(0, col);
    m_columns[col].kind = kind;
    m_view->viewport()->update();
}

void ctlGrid::SetColumnRefusal(int col, const QString& message) {
    checkCell(0, col);
    m_columns[col].refusal = message;
}

void ctlGrid::SetColumnMaxLength(int col, int length) {
    checkCell(0, col);
    m_columns[col].maxLength = std::max(0, length);
}

int ctlGrid::columnMaxLength(int col) const {
    // A column out of range has no limit (0).
    return col >= 0 && col < m_columns.size() ? m_columns.at(col).maxLength : 0;
}

QString ctlGrid::columnRefusal(int col) const {
    const QString own = col >= 0 && col < m_columns.size() ? m_columns.at(col).refusal : QString();
    // An empty refusal, set or never set, falls back to the default words.
    return own.isEmpty() ? QStringLiteral("Please enter a number.") : own;
}

void ctlGrid::LockColumn(int col) {
    checkCell(0, col);
    m_columns[col].locked = true;
    m_view->viewport()->update();
}

void ctlGrid::UnlockColumn(int col) {
    checkCell(0, col);
    m_columns[col].locked = false;
    m_view->viewport()->update();
}

bool ctlGrid::IsColumnLocked(int col) const {
    checkCell(0, col);
    return m_columns.at(col).locked;
}

void ctlGrid::SetCellLocked(int row, int col, bool locked) {
    checkCell(row, col);
    ensureItem(row, col)->setData(LockRole, locked);
    m_view->viewport()->update();
}

void ctlGrid::ResetCellLock(int row, int col) {
    checkCell(row, col);
    if (QTableWidgetItem* item = cellItem(row, col))
        item->setData(LockRole, QVariant());
    m_view->viewport()->update();
}

bool ctlGrid::IsCellLocked(int row, int col) const {
    checkCell(row, col);
    return lockedAt(row, col);
}

bool ctlGrid::lockedAt(int row, int col) const {
    // Order of precedence: a fixed cell is locked; otherwise the cell's own lock if one was set;
    // otherwise the column's. Example: a locked column with a cell set unlocked gives false for
    // that cell.
    if (isFixed(row, col))
        return true;
    if (const QTableWidgetItem* item = cellItem(row, col)) {
        const QVariant own = item->data(LockRole);
        if (own.isValid())
            return own.toBool();
    }
    return m_columns.at(col).locked;
}

void ctlGrid::ClearGrid() {
    discardEdit();
    for (int r = 0; r < Rows(); ++r) {
        for (int c = 0; c < Cols(); ++c) {
            if (QTableWidgetItem* item = cellItem(r, c)) {
                // Written straight to the item rather than through writeCell, so clearing raises
                // no CellChange. Fixed rows are emptied too, hence updateHeadings below.
                item->setText(QString());
                item->setData(EditorKindRole, QVariant());
                item->setData(EditorItemsRole, QVariant());
                item->setData(LockRole, QVariant());
            }
        }
    }
    updateHeadings();
}

void ctlGrid::Refresh() {
    m_view->viewport()->update();
    m_view->horizontalHeader()->viewport()->update();
}

bool ctlGrid::event(QEvent* event) {
    // F3 and Enter belong to the grid while it has the focus, whatever shortcut the window gives them.
    if (event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Accepting the ShortcutOverride keeps the window's shortcut from taking these keys, so
        // they reach the grid as an ordinary key press.
        if (key == Qt::Key_F3 || key == Qt::Key_Return || key == Qt::Key_Enter) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

bool ctlGrid::isEditing() const {
    return !m_edit.editor.isNull();
}

QTableWidgetItem* ctlGrid::cellItem(int row, int col) const {
    return m_view->item(row, col);
}

QTableWidgetItem* ctlGrid::ensureItem(int row, int col) {
    QTableWidgetItem* item = m_view->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        m_view->setItem(row, col, item);
    }
    return item;
}

QString ctlGrid::rawText(int row, int col) const {
    const QTableWidgetItem* item = cellItem(row, col);
    return item ? item->text() : QString();
}

void ctlGrid::writeRaw(int row, int col, const QString& text) {
    // An item is created only when the text differs, so writing an empty text to a cell that has
    // no item creates none.
    if (rawText(row, col) != text)
        ensureItem(row, col)->setText(text);
}

void ctlGrid::writeCell(int row, int col, const QString& text) {
    if (rawText(row, col) == text)
        return;
    writeRaw(row, col, text);
    if (row < m_fixedRows)
        updateHeadings();
    else if (!(m_validating && row == m_commitRow && col == m_commitCol))
        raiseCellChange(row, col); // the commit raises the edited cell's change once validation is over
}

void ctlGrid::raiseCellChange(int row, int col) {
    // Both signals carry the same cell; CellChange comes first.
    Q_EMIT CellChange(row, col);
    Q_EMIT CellChanged(row, col);
}

void ctlGrid::checkCell(int row, int col) const {
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols())
        throw std::out_of_range(QStringLiteral("the grid has no cell at row %1, column %2 (it has %3 rows, %4 columns)")
                                    .arg(row)
                                    .arg(col)
                                    .arg(Rows())
                                    .arg(Cols())
                                    .toStdString());
}

void ctlGrid::updateHeadings() {
    QHeaderView* header = m_view->horizontalHeader();
    // Each heading is its column's fixed-row texts joined by line breaks. Example: fixed rows
    // "Qty" and "each" give a two-line heading.
    header->setVisible(m_fixedRows > 0);
    for (int c = 0; c < Cols(); ++c) {
        QStringList lines;
        for (int r = 0; r < m_fixedRows; ++r)
            lines << rawText(r, c);
        QTableWidgetItem* heading = m_view->horizontalHeaderItem(c);
        if (!heading) {
            heading = new QTableWidgetItem;
            m_view->setHorizontalHeaderItem(c, heading);
        }
        heading->setText(lines.join(u'\n'));
    }
}

void ctlGrid::copyEditors(int fromRow, int toRow) {
    for (int c = 0; c < Cols(); ++c) {
        const QTableWidgetItem* from = cellItem(fromRow, c);
        // Only cells with an editor kind set are copied; text and locks stay behind.
        if (!from || !from->data(EditorKindRole).isValid())
            continue;
        QTableWidgetItem* to = ensureItem(toRow, c);
        to->setData(EditorKindRole, from->data(EditorKindRole));
        to->setData(EditorItemsRole, from->data(EditorItemsRole));
    }
}

bool ctlGrid::rowHasText(int row) const {
    for (int c = 0; c < Cols(); ++c)
        if (!rawText(row, c).trimmed().isEmpty())
            return true;
    return false;
}

bool ctlGrid::isShown(int col) const {
    return !m_view->isColumnHidden(col);
}

qint32 ctlGrid::editorKind(int row, int col) const {
    const QTableWidgetItem* item = cellItem(row, col);
    // Gives 0 both when there is no item and when no kind was set, since toInt of an invalid
    // QVariant is 0.
    return item ? item->data(EditorKindRole).toInt() : 0;
}

QStringList ctlGrid::editorItems(int row, int col) const {
    const QTableWidgetItem* item = cellItem(row, col);
    return item ? item->data(EditorItemsRole).toStringList() : QStringList();
}

bool ctlGrid::isNumberColumn(int col) const {
    // The range check lets callers pass any column and simply get false.
    return col >= 0 && col < m_columns.size() && m_columns.at(col).kind == NumberColumn;
}

} // namespace Tessellon
