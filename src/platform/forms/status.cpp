#include "platform/forms/status.h"

#include <QApplication>
#include <QBackingStore>
#include <QThread>
#include <QWidget>

namespace forms {

namespace {

StatusListener& listener() {
    static StatusListener l;
    return l;
}

StatusListener& threadListener() {
    thread_local StatusListener l;
    return l;
}

} // namespace

StatusListener setThreadStatusListener(StatusListener l) {
    StatusListener before = std::move(threadListener());
    threadListener() = std::move(l);
    return before;
}

StatusListener setStatusListener(StatusListener l) {
    StatusListener before = std::move(listener());
    listener() = std::move(l);
    return before;
}

void showStatus(const QString& text, int timeoutMs) {
    if (!text.isEmpty())
        qInfo("status: %s", qPrintable(text));
    if (const StatusListener& own = threadListener()) {
        own(text, timeoutMs);
        return;
    }
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread() || !listener())
        return;
    listener()(text, timeoutMs);
    // What says a status is waiting (for the database to be opened again, for another workstation's work to
    // end), and no event is handled meanwhile: the windows are drawn now, so that they show the status and
    // are not left blank where another window stood over them.
    drawWindows();
}

bool windowsDrawnHere() {
    const QCoreApplication* app = QCoreApplication::instance();
    return qobject_cast<const QApplication*>(app) && QThread::currentThread() == app->thread();
}

void drawWindows() {
    static bool drawing = false;
    if (drawing || !windowsDrawnHere())
        return;
    drawing = true;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        w->repaint();
        // A repaint sends to the screen only what it painted, and it leaves a list's rows (drawn by a child
        // of their own) as they were drawn last. Where a dialog was just closed the screen still shows the
        // dialog until the window beneath sends that part again, which it does only when it next handles
        // events: the whole window is sent to the screen now, as it is drawn.
        if (QBackingStore* store = w->backingStore(); store && w->windowHandle())
            store->flush(QRegion(w->rect()), w->windowHandle());
    }
    drawing = false;
}

} // namespace forms
