/*
 * Keeps a line edit, and where a window has one a combo box, laid over the current cell of a
 * QTableWidget as its editor. It maps the windows' counting (row 0 the header, lines from 1) onto
 * the table's rows, which start one lower. The constructor wires the table's cursor, click and
 * scroll signals, and one event filter watches all three widgets; editor keys and focus go through
 * editorKey to the host. While a Silently scope holds m_silent above zero, a cursor move or a tab
 * into the grid opens no editor, so the grid's own cursor changes do not reopen editors.
 */
#include "cashpatients/flexentrygrid.h"

#include "platform/forms/boundary.h"
#include "platform/forms/msgbox.h"
#include "suite/recordsetmodel.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>

namespace cashpatients {

namespace {

bool isEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// A focus the user gave (a click, Tab, the program moving it), not the window coming back to the front after
// a message box.
bool focusGiven(const QEvent* event) {
    // Window activation and popup closing are left out, so a message box or combo list closing
    // does not run the host's focus handler again.
    const auto reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// Moves the grid's cursor without the grid telling anyone.
class Silently {
public:
    // Counts up for its scope and back down on leaving it, even through an exception; nested
    // scopes stack, and only a count of zero lets cursor moves react.
    explicit Silently(int& depth) : m_depth(depth) { ++m_depth; }
    ~Silently() { --m_depth; }
    Silently(const Silently&) = delete;
    Silently& operator=(const Silently&) = delete;

private:
    int& m_depth;
};

} // namespace

FlexEntryGrid::FlexEntryGrid(QTableWidget* grid, QLineEdit* txtEntry, QComboBox* cboEntry, FlexEntryHost& host,
                             QObject* parent)
    : QObject(parent), m_grid(grid), m_txtEntry(txtEntry), m_cboEntry(cboEntry), m_gridObject(grid),
      m_txtObject(txtEntry), m_cboObject(cboEntry), m_host(host) {
    // The table's own editing is off; typing goes to the overlaid editors instead.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    m_grid->horizontalHeader()->setHighlightSections(false);
    // Tab leaves the table instead of walking its cells; editorKey lets Tab through for the same
    // reason.
    m_grid->setTabKeyNavigation(false);
    m_grid->installEventFilter(this);
    m_txtEntry->hide();
    // The text editor stands out over the cell it edits.
    QPalette cyan = m_txtEntry->palette();
    cyan.setColor(QPalette::Base, QColor(0, 255, 255));
    m_txtEntry->setPalette(cyan);
    m_txtEntry->setFrame(false);
    m_txtEntry->installEventFilter(this);
    forms::on(m_txtEntry.data(), &QLineEdit::textChanged, this, [this](const QString& text) {
        // Only a visible editor writes to the cell; EnterCell also blocks signals while it loads a
        // cell's text, so that load is not written back.
        if (m_txtEntry->isVisible())
            setText(text);
    });
    if (m_cboEntry) {
        m_cboEntry->hide();
        m_cboEntry->installEventFilter(this);
        forms::on(m_cboEntry.data(), &QComboBox::currentTextChanged, this,
                  [this](const QString& text) { m_host.comboTextChanged(text); });
        // activated also fires when the same entry is picked again, which currentTextChanged does
        // not report.
        forms::on(m_cboEntry.data(), &QComboBox::activated, this,
                  [this] { m_host.comboTextChanged(m_cboEntry->currentText()); });
    }
    forms::on(m_grid.data(), &QTableWidget::currentCellChanged, this,
              [this](int row, int col, int, int) { gridCursorMoved(row, col); });
    forms::on(m_grid.data(), &QTableWidget::cellClicked, this, [this](int, int col) {
        if (col > 0)
            EnterCell();
    });
    const auto follow = [this] {
        if (m_txtEntry->isVisible())
            place(m_txtEntry);
        if (m_cboEntry && m_cboEntry->isVisible())
            place(m_cboEntry);
    };
    forms::on(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, follow);
    forms::on(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, follow);
}

void FlexEntryGrid::setUp(const QStringList& headers, const QVector<int>& twips, int rows) {
    // The whole rebuild runs silent, so clearing the table and setting the current cell opens no
    // editor.
    const Silently quiet(m_silent);
    m_grid->clear();
    m_grid->setColumnCount(int(headers.size()));
    m_grid->setHorizontalHeaderLabels(headers);
    setRows(rows);
    for (int c = 0; c < headers.size(); ++c) {
        const int width = twips.value(c);
        m_grid->setColumnHidden(c, width == 0);
        m_grid->setColumnWidth(c, suite::twipsToPixels(m_grid, width));
    }
    ColLocked = QVector<bool>(headers.size(), false);
    ColLookup = QVector<bool>(headers.size(), false);
    ColKeyFilter = QVector<int>(headers.size(), 0);
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentCell(0, headers.size() > 1 ? 1 : 0);
}

void FlexEntryGrid::setColumnAlignment(int col, Qt::Alignment alignment) {
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        if (QTableWidgetItem* item = m_grid->item(r, col))
            item->setTextAlignment(alignment);
    }
    // The alignment is also stored as a table property named alignN, so setTextMatrix applies it
    // to cells created later.
    m_grid->setProperty(QStringLiteral("align%1").arg(col).toLatin1().constData(), int(alignment));
}

int FlexEntryGrid::Rows() const {
    return m_grid->rowCount() + 1;
}

void FlexEntryGrid::setRows(int rows) {
    const Silently quiet(m_silent);
    const int before = m_grid->rowCount();
    // rows includes the header, so setRows(5) makes 4 table rows and 0 or 1 makes none; existing
    // rows keep their items, and shrinking drops the rows past the end.
    m_grid->setRowCount(std::max(0, rows - 1));
    // The fixed column looks like the header it stands beside.
    for (int r = before; r < m_grid->rowCount(); ++r) {
        // Only new rows get a fixed cell: enabled but not selectable, painted with the button
        // brush.
        auto* fixed = new QTableWidgetItem;
        fixed->setFlags(Qt::ItemIsEnabled);
        fixed->setBackground(m_grid->palette().button());
        m_grid->setItem(r, 0, fixed);
    }
}

int FlexEntryGrid::Cols() const {
    return m_grid->columnCount();
}

int FlexEntryGrid::Row() const {
    return std::max(0, m_grid->currentRow()) + 1;
}

int FlexEntryGrid::Col() const {
    return std::max(0, m_grid->currentColumn());
}

void FlexEntryGrid::setRow(int row) {
    const Silently quiet(m_silent);
    m_grid->setCurrentCell(row - 1, Col());
}

void FlexEntryGrid::setCol(int col) {
    const Silently quiet(m_silent);
    m_grid->setCurrentCell(Row() - 1, col);
}

QString FlexEntryGrid::TextMatrix(int row, int col) const {
    // Row 0 reads the header labels; a cell never written, or one out of range, reads as empty.
    if (row == 0) {
        const QTableWidgetItem* header = m_grid->horizontalHeaderItem(col);
        return header ? header->text() : QString();
    }
    const QTableWidgetItem* item = m_grid->item(row - 1, col);
    return item ? item->text() : QString();
}

void FlexEntryGrid::setTextMatrix(int row, int col, const QString& text) {
    // The header row and cells outside the grid are ignored without a word.
    if (row < 1 || row >= Rows() || col < 0 || col >= Cols())
        return;
    QTableWidgetItem* item = m_grid->item(row - 1, col);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        const QVariant align = m_grid->property(QStringLiteral("align%1").arg(col).toLatin1().constData());
        if (align.isValid())
            item->setTextAlignment(Qt::Alignment(align.toInt()));
        m_grid->setItem(row - 1, col, item);
    }
    item->setText(text);
}

void FlexEntryGrid::setRedraw(bool redraw) {
    m_grid->setUpdatesEnabled(redraw);
}

bool FlexEntryGrid::editorOpen() const {
    return m_txtEntry->isVisible() || (m_cboEntry && m_cboEntry->isVisible());
}

void FlexEntryGrid::EnterCell() {
    const int col = Col();
    // No editor opens on the fixed column, on a column past ColLocked (every column before setUp
    // sizes it), on a locked column, or where the host refuses the cell.
    if (col <= 0 || col >= ColLocked.size() || ColLocked[col] || !m_host.cellEditable(Row(), col))
        return;
    if (m_cboEntry && col == m_listColumn) {
        m_txtEntry->hide();
        const QString text = Text();
        // A text not in the list gives index -1, which leaves the combo with no entry chosen.
        m_cboEntry->setCurrentIndex(m_cboEntry->findText(text));
        place(m_cboEntry);
        m_cboEntry->show();
        m_cboEntry->raise();
        if (m_cboEntry->isEnabled())
            giveFocus(m_cboEntry);
        return;
    }
    if (m_cboEntry)
        m_cboEntry->hide();
    // Loading with signals blocked keeps the load from being written back; selectAll then lets the
    // first key replace the text.
    m_txtEntry->blockSignals(true);
    m_txtEntry->setText(Text());
    m_txtEntry->blockSignals(false);
    place(m_txtEntry);
    m_txtEntry->show();
    m_txtEntry->raise();
    m_txtEntry->selectAll();
    if (m_txtEntry->isEnabled())
        giveFocus(m_txtEntry);
}

// An editor placed while a pick list still holds the keyboard gets its focus only when the window is active
// again; that focus counts as given by the grid, so the editor does what entering its cell does.
void FlexEntryGrid::giveFocus(QWidget* editor) {
    // When the window is not active the focus cannot arrive yet, so the editor is remembered and
    // the filter treats its later activation focus as given.
    m_focusAwaited = editor->window()->isActiveWindow() ? nullptr : editor;
    editor->setFocus(Qt::OtherFocusReason);
}

void FlexEntryGrid::LeaveCell() {
    // The grid takes the keyboard before the editor goes, so the keyboard never passes to the next control.
    const Silently quiet(m_silent);
    m_focusAwaited = nullptr;
    if (m_grid->isEnabled() && m_grid->isVisible())
        m_grid->setFocus(Qt::OtherFocusReason);
    m_txtEntry->hide();
    if (m_cboEntry)
        m_cboEntry->hide();
}

std::optional<QChar> FlexEntryGrid::filterKey(int kind, QChar typed) {
    if (kind == 1)
        return typed.toUpper();
    // The comma is typed, never dropped: "1234,50" must not become 123450; the number's reading refuses it.
    if (kind == 2 && typed.unicode() >= 0x20 && !QStringLiteral("1234567890.+-,").contains(typed))
        return std::nullopt;
    // Kind 1 upper-cases ('a' becomes 'A'); kind 2 lets control characters through, refuses 'a'
    // and passes '5' or ','; any other kind passes every key unchanged.
    return typed;
}

void FlexEntryGrid::gridCursorMoved(int row, int col) {
    // A move made while silent, or one with no row (-1 after the table is cleared), is ignored.
    if (m_silent || row < 0)
        return;
    if (col == 0) {
        // The fixed column takes no cursor: the line's first cell does.
        setCol(1);
    }
    // The editor closes and reopens to follow the cell; setCol above is silent, so it does not run
    // this a second time.
    LeaveCell();
    EnterCell();
}

void FlexEntryGrid::place(QWidget* editor) {
    const QModelIndex index = m_grid->model()->index(Row() - 1, Col());
    // Scrolling first makes the cell visible, so its rectangle is the one on screen, mapped from
    // the viewport to the editor's parent.
    m_grid->scrollTo(index);
    const QRect cell = m_grid->visualRect(index);
    const QPoint topLeft = m_grid->viewport()->mapTo(editor->parentWidget(), cell.topLeft());
    // The combo keeps at least its preferred height, so a short row does not squash it.
    if (editor == m_cboEntry)
        editor->setGeometry(topLeft.x(), topLeft.y(), cell.width(), std::max(cell.height(), editor->sizeHint().height()));
    else
        editor->setGeometry(QRect(topLeft, cell.size()));
}

void FlexEntryGrid::moveRow(int delta) {
    const int row = Row() + delta;
    if (row < 1 || row >= Rows())
        return;
    LeaveCell();
    setRow(row);
    EnterCell();
}

bool FlexEntryGrid::editorKey(QObject* watched, QKeyEvent* key) {
    // Returns true when the key is used up here; Alt and Ctrl chords go on to the widget's usual
    // handling.
    if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
        return false;
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
        moveRow(key->key() == Qt::Key_Up ? -1 : 1);
        return true;
    }
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        return false;
    if (watched == m_cboEntry) {
        // The list editor takes what the window takes; every other key is dropped.
        m_host.comboKey(key);
        return true;
    }
    if (isEnter(key)) {
        m_host.editorEnter();
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        LeaveCell();
        return true;
    }
    const QString typed = key->text();
    // Keys without one printable character, such as Backspace, go on to the line edit.
    if (typed.size() != 1 || typed.at(0).unicode() < 0x20)
        return false;
    const int col = Col();
    // A column past ColKeyFilter gets kind 0, which passes every key.
    const auto passed = filterKey(col < ColKeyFilter.size() ? ColKeyFilter[col] : 0, typed.at(0));
    if (!passed) {
        forms::msgBox(m_host.refusedKeyText(col), forms::Buttons::Ok, forms::Icon::Information);
        return true;
    }
    if (*passed != typed.at(0)) {
        // A key the filter changed is typed as its new character, and the original is dropped.
        m_txtEntry->insert(QString(*passed));
        return true;
    }
    return false;
}

bool FlexEntryGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_gridObject) {
        // Tabbing into the grid opens the editor on its current cell, so the keyboard goes on typing.
        const auto reason = event->type() == QEvent::FocusIn ? static_cast<QFocusEvent*>(event)->reason()
                                                              : Qt::OtherFocusReason;
        if (!m_silent && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason))
            forms::guard([&] {
                if (!editorOpen())
                    EnterCell();
            });
        return false;
    }
    if (watched != m_txtObject && watched != m_cboObject)
        return QObject::eventFilter(watched, event);
    // A focus-in the user gave, or the one giveFocus awaited, runs the host's handler, and the
    // event still reaches the editor.
    if (event->type() == QEvent::FocusIn && (focusGiven(event) || watched == m_focusAwaited)) {
        m_focusAwaited = nullptr;
        forms::guard([&] {
            if (watched == m_txtObject)
                m_host.editorFocused();
            else
                m_host.comboFocused();
        });
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    return forms::guardFilter([&] { return editorKey(watched, static_cast<QKeyEvent*>(event)); });
}

} // namespace cashpatients
