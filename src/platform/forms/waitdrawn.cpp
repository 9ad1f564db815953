/*
 * Runs a nested event loop for a set time, so windows stay drawn and usable, calling `say` every
 * 100 ms with the time left and ending early once the watched window closes; also words the
 * remaining wait in whole seconds.
 */
#include "platform/forms/waitdrawn.h"

#include "platform/forms/clock.h"

#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace forms {

bool waitDrawn(QWidget* window, qint64 ms, const std::function<void(qint64 leftMs)>& say) {
    const QPointer<QWidget> watched(window);
    // A null window counts as open throughout; QPointer catches a deleted one.
    const auto open = [&watched, window] { return !window || (watched && watched->isVisible()); };
    const qint64 start = Clock::steadyMs();
    const auto waited = [start] { return Clock::steadyMs() - start; };
    QEventLoop loop;
    QTimer tick;
    const auto look = [&] {
        const qint64 left = ms - waited();
        if (left <= 0 || !open()) {
            loop.quit();
            return;
        }
        if (say)
            say(left);
    };
    QObject::connect(&tick, &QTimer::timeout, &loop, look);
    if (auto* dialog = qobject_cast<QDialog*>(window))
        QObject::connect(dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    // The first check runs before the timer starts, so an already-expired wait never enters the
    // loop.
    look();
    tick.start(100);
    if (waited() < ms && open())
        loop.exec();
    return open();
}

QString checkedIn(qint64 leftMs) {
    // Rounds up: 1001 ms shows 2 s, 1000 ms shows 1 s.
    return QStringLiteral("A wrong password was given before: this try is checked in %1 s.").arg((leftMs + 999) / 1000);
}

} // namespace forms
