#include "platform/forms/ahead.h"

#include <QCoreApplication>
#include <QPointer>

#include <mutex>
#include <system_error>
#include <vector>

namespace forms {

namespace {

struct Started {
    std::mutex lock;
    std::vector<std::shared_future<void>> works;
    // The application whose end waits for the work; any application, not only the program's own.
    QPointer<QCoreApplication> waitingApplication;

    // The end of the program waits too, where no application did.
    ~Started() {
        for (const auto& w : works)
            w.wait();
    }
};

Started& started() {
    static Started s;
    return s;
}

} // namespace

std::shared_future<void> ahead(std::function<void()> work) {
    Started& s = started();
    std::shared_future<void> handle;
    try {
        handle = std::async(std::launch::async, work).share();
    } catch (const std::system_error&) {
        std::packaged_task<void()> now(std::move(work));
        handle = now.get_future().share();
        now();
    }
    const std::lock_guard<std::mutex> l(s.lock);
    s.works.push_back(handle);
    // Waited for at the start of the application's end, while what the work may use is still there; the
    // end of the program comes too late, its statics going in any order beside the work.
    QCoreApplication* const app = QCoreApplication::instance();
    if (app != nullptr && s.waitingApplication != app) {
        s.waitingApplication = app;
        qAddPostRoutine(finishAhead);
    }
    return handle;
}

void finishAhead() {
    Started& s = started();
    std::vector<std::shared_future<void>> works;
    {
        const std::lock_guard<std::mutex> l(s.lock);
        works.swap(s.works);
    }
    for (const auto& w : works)
        w.wait();
}

} // namespace forms
