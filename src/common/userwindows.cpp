#include "common/userwindows.h"

#include <QDialog>
#include <QList>
#include <QPointer>

namespace userwindows {

namespace {
QList<QPointer<QDialog>>& windows() {
    static QList<QPointer<QDialog>> list;
    return list;
}
} // namespace

void add(QDialog* window) {
    if (window && !windows().contains(window))
        windows().append(window);
}

void closeAll() {
    // A copy: a window's closing may build another window that adds itself.
    const QList<QPointer<QDialog>> open = windows();
    for (const QPointer<QDialog>& window : open) {
        if (window && window->isVisible())
            window->reject();
    }
}

} // namespace userwindows
