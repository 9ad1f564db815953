/*
 * Keeps one process-wide table from window names to openers; open runs the opener provided for a
 * name or, failing that, shows the not-available message built from the caption.
 */
#include "startup/placeholder.h"

#include "platform/forms/msgbox.h"

#include <QHash>

namespace placeholder {

namespace {
QHash<QString, std::function<void()>>& openers() {
    static QHash<QString, std::function<void()>> table;
    return table;
}
} // namespace

void notAvailableYet(const QString& what) {
    forms::msgBox(what + QStringLiteral(" is not available yet."), forms::Buttons::Ok, forms::Icon::Information);
}

void provide(const QString& window, std::function<void()> opener) {
    openers().insert(window, std::move(opener));
}

void open(const QString& window, const QString& caption) {
    // A name whose stored opener is empty falls back to the message, just as a name never provided
    // does.
    const auto it = openers().constFind(window);
    if (it != openers().constEnd() && *it)
        (*it)();
    else
        notAvailableYet(caption);
}

void clearProvided() {
    openers().clear();
}

} // namespace placeholder
