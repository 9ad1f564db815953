#include "platform/grid/gridview.h"

#include "platform/forms/boundary.h"
#include "platform/forms/entryguard.h"
#include "platform/grid/ctlgrid.h"
#include "platform/grid/gridrules.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

namespace Tessellon {

GridView::GridView(ctlGrid* grid) : QTableWidget(grid), m_grid(grid) {
    setFocusPolicy(Qt::NoFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false); // a heading click would put the cursor on the column
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void GridView::closeCellEditor(QWidget* editor) {
    QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void GridView::openCellEditor(const QModelIndex& index) {
    edit(index, QAbstractItemView::AllEditTriggers, nullptr);
}

void GridView::tableKey(QKeyEvent* event) {
    QTableWidget::keyPressEvent(event);
}

void GridView::keyPressEvent(QKeyEvent* event) {
    // The table never holds the focus: a key here is one an open editor left, and it goes on to the grid.
    event->ignore();
}

void GridView::mousePressEvent(QMouseEvent* event) {
    bool eaten = true;
    forms::guard([&] { eaten = m_grid->handleViewMousePress(event); });
    if (!eaten)
        QTableWidget::mousePressEvent(event);
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
    forms::guard([&] { m_grid->handleViewDoubleClick(event); });
}

QModelIndex GridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    QModelIndex next = QTableWidget::moveCursor(action, modifiers);
    if (!next.isValid())
        return current;
    // The fixed rows and columns never take the cursor.
    int row = std::max(next.row(), m_grid->FixedRows());
    int col = next.column();
    if (col < m_grid->FixedCols())
        col = current.isValid() && action == MoveLeft ? current.column() : m_grid->firstShownCol();
    if (row >= rowCount() || col < 0)
        return current;
    return model()->index(row, col);
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableWidget::currentChanged(current, previous);
    if (m_grid->m_silent == 0)
        forms::guard([&] { m_grid->userMoved(previous, current); });
}

void GridView::commitData(QWidget* editor) {
    // The grid writes a cell itself when its edit is committed; the model path would skip the events.
    Q_UNUSED(editor);
}

void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Closed by the table itself (never by the grid, which closes through closeCellEditor): the edit ends
    // as Esc ends it, and no hint moves the cursor behind the grid's back.
    Q_UNUSED(hint);
    if (editor == m_grid->m_edit.editor)
        m_grid->m_edit = ctlGrid::Edit{};
    QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
}

GridDelegate::GridDelegate(ctlGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    Q_UNUSED(option);
    const int row = index.row();
    const int col = index.column();
    if (m_grid->editorKind(row, col) == ctlGrid::DropDownList) {
        auto* list = new QComboBox(parent);
        list->setFrame(false);
        list->addItems(m_grid->editorItems(row, col));
        return list;
    }
    auto* line = new QLineEdit(parent);
    line->setFrame(false);
    // A refusal names the cell by its column's caption.
    line->setAccessibleName(m_grid->CellText(0, col).trimmed());
    forms::guardEntry(line, m_grid->columnMaxLength(col));
    if (m_grid->isNumberColumn(col))
        line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return line;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(text);
    else if (auto* list = qobject_cast<QComboBox*>(editor))
        list->setCurrentIndex(list->findText(text));
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    Q_UNUSED(editor);
    Q_UNUSED(model);
    Q_UNUSED(index);
}

void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const int row = index.row();
    const int col = index.column();
    if (m_grid->isFixed(row, col))
        option->backgroundBrush = option->palette.button();
    else if (m_grid->lockedAt(row, col))
        option->backgroundBrush = option->palette.alternateBase();
    if (m_grid->isNumberColumn(col))
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    if (m_grid->hasFocus() && index == m_grid->m_view->currentIndex())
        option->state |= QStyle::State_HasFocus;
}

bool GridDelegate::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_grid->m_edit.editor.data())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return forms::guardFilter([&] { return m_grid->handleEditorKey(static_cast<QKeyEvent*>(event)); });
    case QEvent::ShortcutOverride: {
        // The keys of the edit cycle belong to the open cell, not to a shortcut of the window.
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = keyEvent->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F3) {
            event->accept();
            return true;
        }
        // A button's Alt key (Save, Print ...) acts on the lines as they show: the open cell is committed
        // first, as a click on the button commits it. A cell that refuses its text keeps the key.
        const bool modifierOnly = key == Qt::Key_Alt || key == Qt::Key_Shift || key == Qt::Key_Control ||
                                  key == Qt::Key_Meta || key == Qt::Key_AltGr;
        if ((keyEvent->modifiers() & Qt::AltModifier) && !modifierOnly) {
            bool committed = false;
            forms::guard([&] { committed = m_grid->commitEdit(ctlGrid::Trigger::Leave); });
            if (!committed) {
                event->accept();
                return true;
            }
        }
        return false;
    }
    case QEvent::FocusOut:
        forms::guard([&] { m_grid->handleEditorFocusOut(static_cast<QFocusEvent*>(event)); });
        return false;
    default:
        return false;
    }
}

} // namespace Tessellon
