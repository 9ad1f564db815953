#include "platform/forms/status.h"

#include <QCoreApplication>
#include <QThread>

namespace forms {

namespace {

StatusListener& listener() {
    static StatusListener l;
    return l;
}

} // namespace

StatusListener setStatusListener(StatusListener l) {
    StatusListener before = std::move(listener());
    listener() = std::move(l);
    return before;
}

void showStatus(const QString& text, int timeoutMs) {
    if (!text.isEmpty())
        qInfo("status: %s", qPrintable(text));
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread() || !listener())
        return;
    listener()(text, timeoutMs);
}

} // namespace forms
