#include "platform/forms/wholecolumns.h"

#include "platform/forms/layoutfit.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

namespace forms {

namespace {

// A desktop draws borders around a window; where the window system does not say them yet (before the
// window is first shown), this much is kept for them.
constexpr int kLeastFrame = 8;
// A column the form keeps out of sight is a line wide at the most.
constexpr int kSliver = 2;

QHeaderView* columnsOf(const QAbstractItemView* view) {
    if (const auto* table = qobject_cast<const QTableView*>(view))
        return table->horizontalHeader();
    if (const auto* tree = qobject_cast<const QTreeView*>(view))
        return tree->header();
    return nullptr;
}

// The option a list draws a cell with, as far as its width goes.
QStyleOptionViewItem cellOption(const QAbstractItemView* view) {
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.font = view->font();
    option.fontMetrics = QFontMetrics(option.font);
    const int icon = view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
    option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(icon, icon);
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.textElideMode = Qt::ElideNone;
    option.features = QStyleOptionViewItem::None;
    return option;
}

// How far a tree indents the rows of a level: the tree's decoration and the levels above it.
int indentOf(const QAbstractItemView* view, const QModelIndex& index) {
    const auto* tree = qobject_cast<const QTreeView*>(view);
    if (!tree || index.column() != 0)
        return 0;
    int depth = tree->rootIsDecorated() ? 1 : 0;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        ++depth;
    return depth * tree->indentation();
}

// What a table draws inside each cell's width besides the cell: its grid's line.
int gridLine(const QAbstractItemView* view) {
    const auto* table = qobject_cast<const QTableView*>(view);
    return table && table->showGrid() ? 1 : 0;
}

// The width the rows `first` to `last` of a column need.
int rowsWidth(const QAbstractItemView* view, int column, int first, int last) {
    const QAbstractItemModel* model = view->model();
    const QStyleOptionViewItem option = cellOption(view);
    int need = 0;
    for (int r = std::max(0, first); r <= last && r < model->rowCount(); ++r) {
        const QModelIndex index = model->index(r, column);
        if (index.data(Qt::DisplayRole).toString().isEmpty() && !index.data(Qt::DecorationRole).isValid())
            continue;
        QAbstractItemDelegate* delegate = view->itemDelegateForIndex(index);
        if (!delegate)
            continue;
        need = std::max(need, delegate->sizeHint(option, index).width() + indentOf(view, index) + gridLine(view));
    }
    return need;
}

int headingWidth(const QAbstractItemView* view, int column) {
    const QHeaderView* header = columnsOf(view);
    const QString heading = view->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    return header && !heading.trimmed().isEmpty() ? header->sectionSizeHint(column) : 0;
}

// Widens the columns of `view` that the rows `first` to `last` (and the headings) do not fit.
void widenColumns(QAbstractItemView* view, int first, int last, int firstColumn, int lastColumn) {
    QHeaderView* header = columnsOf(view);
    const QAbstractItemModel* model = view->model();
    if (!header || !model)
        return;
    for (int c = std::max(0, firstColumn); c <= lastColumn && c < model->columnCount(); ++c) {
        const QHeaderView::ResizeMode mode = header->sectionResizeMode(c);
        if (header->isSectionHidden(c) || header->sectionSize(c) <= kSliver ||
            (mode != QHeaderView::Interactive && mode != QHeaderView::Fixed))
            continue;
        const int need = std::max(headingWidth(view, c), rowsWidth(view, c, first, last));
        if (need > header->sectionSize(c))
            header->resizeSection(c, need);
    }
}

// Grows a window, within its screen, by what its lists lack to show their columns. A window not yet shown
// keeps its middle where it was placed; one the user sees keeps its left edge. Either stays on the screen.
void growToShowColumns(QWidget* window, bool showing) {
    if (!window || (!window->isVisible() && !showing) ||
        (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    int lacking = 0;
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        const QHeaderView* header = columnsOf(view);
        if (header && view->window() == window && view->isVisibleTo(window))
            lacking = std::max(lacking, header->length() - view->viewport()->width());
    }
    const QScreen* screen = window->screen();
    if (lacking <= 0 || !screen)
        return;
    const QRect room = screen->availableGeometry();
    const int frame = std::max(kLeastFrame, window->frameGeometry().width() - window->width());
    const int width = std::min({window->width() + lacking, room.width() - frame, window->maximumWidth()});
    if (width <= window->width())
        return;
    QPoint at = window->frameGeometry().topLeft();
    if (showing)
        at.rx() -= (width - window->width()) / 2;
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - width - frame)));
    window->resize(width, window->height());
    placeFrame(window, at);
}

// A list as its model's and header's signals find it: none once it has begun to go. A model the list owns
// (a tree widget's) goes with the list's children and signals as it goes, after the list's own parts are
// gone; the list is then a bare widget, which the cast tells, where a pointer to the list would not.
class ListRef {
public:
    explicit ListRef(QAbstractItemView* view) : m_object(view) {}
    QAbstractItemView* get() const { return qobject_cast<QAbstractItemView*>(m_object.data()); }

private:
    QPointer<QObject> m_object;
};

// The lists of the application: each list followed as its model changes, each window grown as it shows
// and as its lists' columns widen.
class WholeColumns : public QObject {
public:
    void follow(QAbstractItemView* view) {
        if (!columnsOf(view) || m_followed.contains(view))
            return;
        m_followed.insert(view);
        connect(view, &QObject::destroyed, this, [this, view] {
            m_followed.remove(view);
            m_models.remove(view);
        });
        QHeaderView* header = columnsOf(view);
        const ListRef list(view);
        connect(header, &QHeaderView::sectionResized, this, [this, list] { growLater(list.get()); });
        connect(header, &QHeaderView::sectionCountChanged, this, [this, list] {
            if (QAbstractItemView* view = list.get())
                watchModel(view);
            growLater(list.get());
        });
        watchModel(view);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType())
            return false;
        if (event->type() == QEvent::Polish) {
            if (auto* view = qobject_cast<QAbstractItemView*>(watched))
                follow(view);
        } else if (event->type() == QEvent::Show && static_cast<QWidget*>(watched)->isWindow()) {
            auto* window = static_cast<QWidget*>(watched);
            for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
                if (m_followed.contains(view))
                    watchModel(view);
            }
            growToShowColumns(window, true);
        }
        return false;
    }

private:
    // The model a list shows, followed from the moment it is first seen with it (a list may be given its
    // model after it is made).
    void watchModel(QAbstractItemView* view) {
        QAbstractItemModel* model = view->model();
        if (!model || m_models.value(view) == model)
            return;
        if (QAbstractItemModel* before = m_models.value(view))
            disconnect(before, nullptr, this, nullptr);
        m_models.insert(view, model);
        const ListRef list(view);
        auto all = [list] {
            if (QAbstractItemView* view = list.get(); view && view->model())
                widenColumns(view, 0, view->model()->rowCount() - 1, 0, view->model()->columnCount() - 1);
        };
        connect(model, &QAbstractItemModel::modelReset, this, all);
        connect(model, &QAbstractItemModel::layoutChanged, this, all);
        connect(model, &QAbstractItemModel::headerDataChanged, this, all);
        connect(model, &QAbstractItemModel::rowsInserted, this, [list](const QModelIndex& parent, int first, int last) {
            if (QAbstractItemView* view = list.get(); view && view->model() && !parent.isValid())
                widenColumns(view, first, last, 0, view->model()->columnCount() - 1);
        });
        connect(model, &QAbstractItemModel::dataChanged, this,
                [list](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                    const bool shown = roles.isEmpty() || roles.contains(Qt::DisplayRole) ||
                                       roles.contains(Qt::FontRole) || roles.contains(Qt::DecorationRole);
                    QAbstractItemView* view = list.get();
                    if (view && shown && !topLeft.parent().isValid())
                        widenColumns(view, topLeft.row(), bottomRight.row(), topLeft.column(), bottomRight.column());
                });
        // The list's own entry goes with the list (see follow); a model that goes first leaves it.
        connect(model, &QObject::destroyed, this, [this, list] {
            if (QAbstractItemView* view = list.get())
                m_models.remove(view);
        });
        all();
    }

    // Once the events of the moment are done (a fill widens many columns at once).
    void growLater(QAbstractItemView* view) {
        if (!view || m_growing.contains(view->window()))
            return;
        QWidget* raw = view->window();
        m_growing.insert(raw);
        QTimer::singleShot(0, this, [this, raw, window = QPointer<QWidget>(raw)] {
            m_growing.remove(raw);
            growToShowColumns(window, false);
        });
    }

    QSet<QAbstractItemView*> m_followed;
    QHash<QAbstractItemView*, QPointer<QAbstractItemModel>> m_models;
    QSet<QWidget*> m_growing;
};

} // namespace

int columnContentWidth(const QAbstractItemView* view, int column) {
    if (!view || !view->model())
        return 0;
    return std::max(headingWidth(view, column), rowsWidth(view, column, 0, view->model()->rowCount() - 1));
}

void showEveryColumnWhole() {
    static QPointer<WholeColumns> every;
    if (every || !QCoreApplication::instance() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    every = new WholeColumns;
    every->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(every);
}

} // namespace forms

namespace {

// Every application of the program, and every test's, shows its lists' columns whole from its start.
void showColumnsFromTheStart() {
    forms::showEveryColumnWhole();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(showColumnsFromTheStart)
