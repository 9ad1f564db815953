// The cursor, the edit cycle and the keys of ctlGrid (the order of the events is told in ctlgrid.h).
#include "platform/grid/ctlgrid.h"

#include "platform/forms/boundary.h"
#include "platform/forms/entryguard.h"
#include "platform/forms/msgbox.h"
#include "platform/grid/gridrules.h"
#include "platform/grid/gridview.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <stdexcept>

namespace Tessellon {

int ctlGrid::Row() const {
    if (m_phase == Phase::Commit)
        return m_commitRow;
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.row() : -1;
}

int ctlGrid::Col() const {
    if (m_phase == Phase::Commit)
        return m_commitCol;
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.column() : -1;
}

QString ctlGrid::TextBeforeEdit() const {
    return m_phase == Phase::Commit ? m_commitBefore : QString();
}

void ctlGrid::setRow(int row) {
    if (row < m_fixedRows || row >= Rows())
        throw std::out_of_range(QStringLiteral("row %1 is not a line of the grid").arg(row).toStdString());
    requestMove(row, -1);
}

void ctlGrid::setCol(int col) {
    if (col < m_fixedCols || col >= Cols())
        throw std::out_of_range(QStringLiteral("column %1 cannot take the cursor").arg(col).toStdString());
    requestMove(-1, col);
}

// A handler of the commit chooses where the cursor goes once the commit is over; anywhere else the cursor
// moves now. -1 keeps the row or the column.
void ctlGrid::requestMove(int row, int col) {
    if (m_phase == Phase::Commit) {
        if (!m_moveRequested) {
            m_pendingRow = m_commitRow;
            m_pendingCol = m_commitCol;
            m_moveRequested = true;
        }
        if (row >= 0)
            m_pendingRow = row;
        if (col >= 0)
            m_pendingCol = col;
        return;
    }
    discardEdit();
    const int r = row >= 0 ? row : Row();
    const int c = col >= 0 ? col : std::max(Col(), firstShownCol());
    if (r < 0 || c < 0)
        throw std::out_of_range("the grid has no line for the cursor");
    moveSilently(r, c);
}

void ctlGrid::moveSilently(int row, int col) {
    const Silently quiet(m_silent);
    m_view->setCurrentCell(row, col);
}

// A move in the flow of editing: the blank row follows a line the cursor leaves, then EnterCell.
void ctlGrid::goTo(int row, int col) {
    const int fromRow = Row();
    if (row == fromRow && col == Col())
        return;
    appendBlankRowIfLeaving(fromRow, row);
    moveSilently(row, col);
    raiseEnterCell();
}

void ctlGrid::userMoved(const QModelIndex& previous, const QModelIndex& current) {
    if (!current.isValid())
        return;
    if (previous.isValid())
        appendBlankRowIfLeaving(previous.row(), current.row());
    raiseEnterCell();
}

void ctlGrid::raiseEnterCell() {
    for (int round = 0; round < kEnterCellRounds; ++round) {
        const int row = Row();
        const int col = Col();
        if (row < 0)
            return;
        {
            const Phase outer = std::exchange(m_phase, Phase::EnterCell);
            const auto restore = qScopeGuard([&] { m_phase = outer; });
            Q_EMIT EnterCell();
        }
        if (Row() == row && Col() == col)
            return;
    }
}

void ctlGrid::ensureCurrent() {
    const QModelIndex current = m_view->currentIndex();
    const int first = firstShownCol();
    if (Rows() <= m_fixedRows || first < 0) {
        if (current.isValid()) {
            const Silently quiet(m_silent);
            m_view->setCurrentIndex(QModelIndex());
        }
        return;
    }
    int row = current.isValid() ? std::clamp(current.row(), m_fixedRows, lastRow()) : m_fixedRows;
    int col = current.isValid() ? current.column() : first;
    if (col < m_fixedCols || col >= Cols() || !isShown(col))
        col = first;
    if (!current.isValid() || row != current.row() || col != current.column())
        moveSilently(row, col);
}

int ctlGrid::firstShownCol() const {
    for (int c = m_fixedCols; c < Cols(); ++c)
        if (isShown(c))
            return c;
    return m_fixedCols < Cols() ? m_fixedCols : -1;
}

void ctlGrid::appendBlankRowIfLeaving(int fromRow, int toRow) {
    if (fromRow >= m_fixedRows && fromRow == lastRow() && toRow != fromRow && rowHasText(fromRow))
        appendBlankRow();
}

void ctlGrid::appendBlankRow() {
    {
        const Silently quiet(m_silent);
        m_view->setRowCount(Rows() + 1);
    }
    if (lastRow() - 1 >= m_fixedRows)
        copyEditors(lastRow() - 1, lastRow());
}

bool ctlGrid::findNextOpenCell(int row, int col, int& nextRow, int& nextCol) const {
    for (int r = row; r <= lastRow(); ++r) {
        for (int c = r == row ? col + 1 : m_fixedCols; c < Cols(); ++c) {
            if (c >= m_fixedCols && isShown(c) && !lockedAt(r, c)) {
                nextRow = r;
                nextCol = c;
                return true;
            }
        }
    }
    return false;
}

// Enter outside an edit, or after a commit: the next open cell; past a filled last line, the new blank
// row; past the blank row, the Save button.
void ctlGrid::advance() {
    const int row = Row();
    if (row < 0)
        return;
    int nextRow = -1;
    int nextCol = -1;
    if (findNextOpenCell(row, Col(), nextRow, nextCol)) {
        goTo(nextRow, nextCol);
        return;
    }
    if (rowHasText(lastRow())) {
        appendBlankRow();
        if (!findNextOpenCell(lastRow(), m_fixedCols - 1, nextRow, nextCol))
            nextCol = firstShownCol();
        goTo(lastRow(), nextCol);
        return;
    }
    if (m_saveButton && m_saveButton->isVisible() && m_saveButton->isEnabled())
        m_saveButton->setFocus(Qt::TabFocusReason);
}

void ctlGrid::moveRow(int delta) {
    const int row = Row();
    if (row < 0)
        return;
    int target = row + delta;
    if (target > lastRow()) {
        if (!rowHasText(row))
            return;
        appendBlankRow();
        target = lastRow();
    }
    if (target < m_fixedRows)
        return;
    goTo(target, Col());
}

bool ctlGrid::beginEdit(int row, int col, const QString& initial, bool showList) {
    if (isEditing() || m_phase == Phase::Commit || row < 0 || col < 0 || lockedAt(row, col))
        return false;
    ensureItem(row, col);
    m_edit = Edit{row, col, rawText(row, col), {}};
    const QModelIndex index = m_view->model()->index(row, col);
    m_view->openCellEditor(index);
    m_edit.editor = m_view->indexWidget(index);
    if (!m_edit.editor) {
        m_edit = Edit{};
        return false;
    }
    if (auto* line = qobject_cast<QLineEdit*>(m_edit.editor.data())) {
        line->setText(initial);
    } else if (auto* list = qobject_cast<QComboBox*>(m_edit.editor.data())) {
        int pick = list->findText(initial);
        if (pick < 0 && !initial.isEmpty())
            pick = list->findText(initial, Qt::MatchStartsWith);
        if (pick >= 0)
            list->setCurrentIndex(pick);
        if (showList)
            list->showPopup();
    }
    return true;
}

// Esc: the editor goes, the cell keeps its text, nothing is raised.
void ctlGrid::discardEdit() {
    closeEditorWidget();
    m_edit = Edit{};
}

void ctlGrid::closeEditorWidget() {
    QWidget* editor = m_edit.editor.data();
    m_edit.editor = nullptr; // from here its focus leaving is no commit
    if (!editor)
        return;
    if (editor->hasFocus() || editor->isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::OtherFocusReason);
    m_view->closeCellEditor(editor);
}

QString ctlGrid::editorText() const {
    if (const auto* line = qobject_cast<const QLineEdit*>(m_edit.editor.data()))
        return line->text();
    if (const auto* list = qobject_cast<const QComboBox*>(m_edit.editor.data()))
        return list->currentIndex() >= 0 ? list->currentText() : m_edit.before;
    return m_edit.before;
}

// True when the edit was committed (or there was none); false when it is still open.
bool ctlGrid::commitEdit(Trigger trigger) {
    if (!isEditing())
        return true;
    if (m_phase == Phase::Commit)
        return false;
    const Edit edit = m_edit;
    const QString typed = editorText();
    closeEditorWidget();
    m_edit = Edit{};

    // A number column takes a number or nothing: any other text is refused as it stands, never read for
    // the number it starts with, and no handler sees it.
    if (isNumberColumn(edit.col) && editorKind(edit.row, edit.col) != DropDownList && !rules::isPlainNumber(typed)) {
        forms::msgBox(columnRefusal(edit.col), forms::Buttons::Ok, forms::Icon::Information);
        giveBack(edit, typed, trigger);
        return false;
    }

    const Phase outer = std::exchange(m_phase, Phase::Commit);
    auto endPhase = qScopeGuard([&] { m_phase = outer; });
    m_commitRow = edit.row;
    m_commitCol = edit.col;
    m_commitBefore = edit.before;
    m_moveRequested = false;

    writeRaw(edit.row, edit.col, typed);
    bool cancel = false;
    try {
        m_validating = true;
        const auto validated = qScopeGuard([&] { m_validating = false; });
        Q_EMIT ValidateEdit(cancel);
    } catch (...) {
        m_phase = outer;
        giveBack(edit, typed, trigger);
        throw;
    }
    if (cancel) {
        m_phase = outer;
        giveBack(edit, typed, trigger);
        return false;
    }
    const bool cellThere = edit.row < Rows() && edit.col < Cols();
    if (cellThere && rawText(edit.row, edit.col) != edit.before)
        raiseCellChange(edit.row, edit.col);
    Q_EMIT AfterEdit();
    m_phase = outer;
    endPhase.dismiss();
    settleAfterCommit(trigger);
    return true;
}

// A refused validation: the cell keeps its earlier text and the edit opens again with what was typed. When
// the focus had left the grid it stays where the user put it.
void ctlGrid::giveBack(const Edit& edit, const QString& typed, Trigger trigger) {
    if (edit.row >= Rows() || edit.col >= Cols())
        return;
    writeRaw(edit.row, edit.col, edit.before);
    const QPointer<QWidget> focused = QApplication::focusWidget();
    m_reopening = true;
    const auto done = qScopeGuard([&] { m_reopening = false; });
    moveSilently(edit.row, edit.col);
    if (!beginEdit(edit.row, edit.col, typed))
        return;
    if (trigger == Trigger::Leave && focused && !contains(focused))
        focused->setFocus(Qt::OtherFocusReason);
}

void ctlGrid::settleAfterCommit(Trigger trigger) {
    ensureCurrent();
    if (Row() < 0)
        return;
    if (m_moveRequested) {
        m_moveRequested = false;
        if (m_pendingRow >= m_fixedRows && m_pendingRow < Rows() && m_pendingCol >= m_fixedCols &&
            m_pendingCol < Cols())
            goTo(m_pendingRow, m_pendingCol);
        return;
    }
    switch (trigger) {
    case Trigger::Enter:
        if (m_enterMovesOn)
            advance();
        break;
    case Trigger::Up:
        moveRow(-1);
        break;
    case Trigger::Down:
        moveRow(1);
        break;
    case Trigger::Leave:
        break;
    }
}

void ctlGrid::DeleteLine() {
    if (m_phase == Phase::Commit)
        throw std::logic_error("a line cannot be deleted while an edit of the grid is being committed");
    discardEdit();
    const int row = Row();
    const int col = Col();
    if (row < 0)
        return;
    if (row == lastRow()) {
        if (!rowHasText(row))
            return;
        for (int c = 0; c < Cols(); ++c) {
            writeRaw(row, c, QString());
            ResetCellLock(row, c);
        }
    } else {
        {
            const Silently quiet(m_silent);
            m_view->removeRow(row);
        }
        moveSilently(row, col);
        Q_EMIT LineDeleted(row);
    }
    raiseCellChange(row, col);
    raiseEnterCell();
}

void ctlGrid::keyPressEvent(QKeyEvent* event) {
    if (m_passingKey) {
        event->ignore(); // a key the editor left, on its way up to the window
        return;
    }
    forms::guard([&] {
        if (isEditing()) {
            // A key sent to the grid while a cell is open is typed into it.
            m_passingKey = true;
            const auto passed = qScopeGuard([&] { m_passingKey = false; });
            QCoreApplication::sendEvent(m_edit.editor.data(), event);
            event->accept(); // whatever it was, it has been up the chain already
        } else if (!handleViewKey(event)) {
            m_view->tableKey(event);
        }
    });
}

bool ctlGrid::handleViewKey(QKeyEvent* event) {
    const int row = Row();
    const int col = Col();
    if (row < 0)
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool plain = modifiers == Qt::NoModifier;
    switch (event->key()) {
    case Qt::Key_F3:
        if (plain) {
            DeleteLine();
            return true;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (plain) {
            advance();
            return true;
        }
        break;
    case Qt::Key_Escape:
        event->ignore(); // the window's: nothing is being edited
        return true;
    case Qt::Key_F2:
        beginEdit(row, col, rawText(row, col));
        return true;
    case Qt::Key_F4:
        beginEdit(row, col, rawText(row, col), true);
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        beginEdit(row, col, QString());
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (modifiers == Qt::AltModifier && event->key() == Qt::Key_Down) {
            beginEdit(row, col, rawText(row, col), true);
            return true;
        }
        if (plain) {
            moveRow(event->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
        break;
    default:
        break;
    }
    const QString text = event->text();
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (forms::holdsInvisibleCharacter(text)) {
        // Refused as the cell's editor refuses it, naming the cell by its column; no edit begins.
        forms::msgBox(forms::invisibleCharacterRefusal(CellText(0, col).trimmed()), forms::Buttons::Ok,
                      forms::Icon::Exclamation);
        return true;
    }
    if (!text.isEmpty() && text.at(0).isPrint()) {
        beginEdit(row, col, text);
        return true;
    }
    return false;
}

bool ctlGrid::handleEditorKey(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        commitEdit(Trigger::Enter);
        return true;
    case Qt::Key_Escape:
        discardEdit();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (commitEdit(Trigger::Leave))
            focusNextPrevChild(event->key() == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier));
        return true;
    case Qt::Key_F3:
        DeleteLine();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (modifiers == Qt::NoModifier && qobject_cast<QLineEdit*>(m_edit.editor.data())) {
            commitEdit(event->key() == Qt::Key_Up ? Trigger::Up : Trigger::Down);
            return true;
        }
        return false;
    default:
        return false;
    }
}

// The focus leaving an open cell for another control commits it where it stands. A popup of the cell's
// own list, another window coming up, or a click elsewhere in the grid (the click itself commits) is no
// leaving.
void ctlGrid::handleEditorFocusOut(QFocusEvent* event) {
    if (m_phase != Phase::Idle || m_reopening || !isEditing())
        return;
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    if (contains(QApplication::focusWidget()))
        return;
    commitEdit(Trigger::Leave);
}

bool ctlGrid::handleViewMousePress(QMouseEvent* event) {
    if (isEditing() && !commitEdit(Trigger::Leave)) {
        if (m_edit.editor)
            m_edit.editor->setFocus(Qt::MouseFocusReason);
        return true; // the open cell refused its text: it keeps the cursor
    }
    const QModelIndex index = m_view->indexAt(event->position().toPoint());
    if (!index.isValid() || isFixed(index.row(), index.column()))
        return true;
    setFocus(Qt::MouseFocusReason);
    return false;
}

// Opens the cell with its text, once the cursor stands on it (an EnterCell handler may send it elsewhere).
bool ctlGrid::handleViewDoubleClick(QMouseEvent* event) {
    const QModelIndex index = m_view->indexAt(event->position().toPoint());
    if (!index.isValid() || isFixed(index.row(), index.column()) || isEditing())
        return true;
    setFocus(Qt::MouseFocusReason);
    goTo(index.row(), index.column());
    if (m_view->currentIndex() == index)
        beginEdit(index.row(), index.column(), rawText(index.row(), index.column()));
    return true;
}

// From another control of the window. The focus coming back with the window (after a message box or
// another window) comes from no control, and is no GotFocus.
void ctlGrid::focusChanged(QWidget* old, QWidget* now) {
    if (m_reopening)
        return; // the refused edit taking the focus for a moment is no arrival
    if (old && contains(now) && !contains(old) && old->window() == window())
        Q_EMIT GotFocus();
}

// Inside the grid, its editors and their list popups included (a popup is a window of its own).
bool ctlGrid::contains(const QWidget* widget) const {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == this)
            return true;
    return false;
}

} // namespace Tessellon
