#include "platform/forms/ahead.h"
#include "platform/forms/boundary.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

class TestAhead : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The work goes on beside the caller, which goes on at once; the handle waits for its end.
    void runsBesideTheCaller() {
        std::atomic<bool> release{false};
        std::atomic<bool> done{false};
        Qt::HANDLE worker = nullptr;
        const std::shared_future<void> handle = forms::ahead([&] {
            worker = QThread::currentThreadId();
            // Bounded, so that work done at once on this thread ends and fails the test instead of waiting.
            for (int i = 0; i < 3000 && !release; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            done = true;
        });
        // Returned before the work could end: it waits for this thread.
        QVERIFY(!done);
        QCOMPARE(handle.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
        release = true;
        handle.wait();
        QVERIFY(done);
        QVERIFY(worker != nullptr);
        QVERIFY(worker != QThread::currentThreadId());
    }

    // Waiting for all of it waits for every work still going, a failed one included, whose failure stays
    // in its handle.
    void finishWaitsForEveryWork() {
        std::atomic<int> ended{0};
        QList<std::shared_future<void>> handles;
        for (int ms : {40, 10, 25})
            handles << forms::ahead([&ended, ms] {
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                ++ended;
            });
        const std::shared_future<void> failing = forms::ahead([&ended] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            ++ended;
            throw std::runtime_error("the picture could not be drawn");
        });
        forms::finishAhead();
        QCOMPARE(ended.load(), 4);
        for (const auto& h : handles)
            QCOMPARE(h.wait_for(std::chrono::seconds(0)), std::future_status::ready);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, failing.get());
    }

    // A program with a plain application (a test's, a tool's) has its work ahead end before the application
    // does too: what the work uses may go with it, and the rest of the program's statics after it.
    void plainApplicationsEndWaitsForWorkAhead() {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--plain-application")});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
                 QStringList({QStringLiteral("work ended"), QStringLiteral("application gone")}));
    }
};

namespace {

int plainApplication(int argc, char** argv) {
    {
        QCoreApplication app(argc, argv);
        forms::ahead([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            std::fputs("work ended\n", stdout);
            std::fflush(stdout);
        });
    }
    std::fputs("application gone\n", stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--plain-application") == 0)
        return plainApplication(argc, argv);
    forms::Application app(argc, argv);
    TestAhead t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "test_ahead.moc"
