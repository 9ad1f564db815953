/*
 * Adds Enter-to-choose and first-row standing to list grids. chooseOnEnter attaches a filter
 * object, owned by the grid, that turns a plain Enter on a current row into the chosen call.
 */
#include "suite/listkeys.h"

#include "platform/forms/boundary.h"

#include <QKeyEvent>
#include <QTableView>

namespace suite {

namespace {

class EnterChooser : public QObject {
public:
    EnterChooser(QTableView* view, std::function<void()> chosen)
        : QObject(view), m_view(view), m_chosen(std::move(chosen)) {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_view || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is masked off, so keypad Enter counts as plain Enter; Shift, Ctrl or Alt
        // with Enter lets the key pass.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || mods != Qt::NoModifier ||
            !m_view->currentIndex().isValid())
            return false;
        forms::guard(m_chosen);
        return true;
    }

private:
    QTableView* m_view;
    std::function<void()> m_chosen;
};

} // namespace

void chooseOnEnter(QTableView* view, std::function<void()> chosen) {
    // The filter's parent is the view, so it lives as long as the grid and needs no other owner.
    new EnterChooser(view, std::move(chosen));
}

void standOnFirstRow(QTableView* view) {
    const QAbstractItemModel* model = view->model();
    if (!model || model->rowCount() == 0 || view->currentIndex().isValid())
        return;
    // The first column that is not hidden is chosen, so the current cell is one the user can see.
    for (int c = 0; c < model->columnCount(); ++c) {
        if (!view->isColumnHidden(c)) {
            view->setCurrentIndex(model->index(0, c));
            return;
        }
    }
}

} // namespace suite
