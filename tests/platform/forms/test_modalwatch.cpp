// The helpers that tests drive modal windows with: a watcher acts only in the test that armed it, waits
// for its window as long as a busy machine may take and fails its test when none comes; the spy sees (and
// closes) a window that opens where a watcher's timer could not tick; neither takes a report's progress bar
// for the window; a window left open with nothing acting on it fails the test, named, and is closed.

#include "platform/forms/modaltest.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// The seconds a setting of the helpers gives, for one test.
class Seconds {
public:
    Seconds(const char* name, int seconds) : m_name(name) { qputenv(name, QByteArray::number(seconds)); }
    ~Seconds() { qunsetenv(m_name); }

private:
    const char* m_name;
};

// A report's bar as the reading of a long report shows it, over the windows.
std::unique_ptr<QProgressDialog> readingBar() {
    auto bar = std::make_unique<QProgressDialog>(QStringLiteral("Reading"), QStringLiteral("Cancel"), 0, 0);
    bar->setWindowModality(Qt::ApplicationModal);
    bar->setMinimumDuration(0);
    bar->show();
    return bar;
}

} // namespace

class TestModalWatch : public QObject {
    Q_OBJECT

    int m_staleActs = 0;

private Q_SLOTS:
    // A watcher armed with nothing opening before its test ends stays quiet in the next test's window.
    void watcherArmedHere() {
        forms::test::whenModalShown([this](QWidget*) { ++m_staleActs; });
    }
    void laterTestsWindowIsNotTheEarlierWatchers() {
        QDialog dialog;
        bool acted = false;
        forms::test::whenModalShown([&](QWidget* w) {
            acted = true;
            QCOMPARE(w, &dialog);
        });
        dialog.exec();
        QVERIFY(acted);
        QCOMPARE(m_staleActs, 0);
    }

    // Inside a watcher's action (a timer's tick) the spy still sees a window open, and closes it.
    void spySeesAWindowOpenedInsideAnAction() {
        QDialog outer;
        int seen = -1;
        forms::test::whenModalShown([&](QWidget*) {
            const forms::test::ModalSpy spy;
            QDialog inner;
            QTimer::singleShot(0, &inner, [&] { inner.exec(); });
            QTest::qWait(50);
            seen = spy.seen();
            QVERIFY(!inner.isVisible());
        });
        outer.exec();
        QCOMPARE(seen, 1);
    }

    // A program busy for longer than a turn or a few seconds before its window comes: the watcher still
    // acts on it.
    void watcherWaitsThroughABusyStretch() {
        QDialog dialog;
        bool acted = false;
        forms::test::whenModalShown([&](QWidget* w) { acted = w == &dialog; });
        // The event loop turns all along, as under a report's progress, with no window yet.
        QTest::qWait(6000);
        QTimer::singleShot(20000, &dialog, &QDialog::reject); // so that a lapsed watcher cannot hang the test
        dialog.exec();
        QVERIFY(acted);
    }

    // The progress bar of a report being read is not the window a watcher waits for: it acts on the
    // window that comes after, and the reading goes on.
    void watcherPassesOverAProgressBar() {
        const auto bar = readingBar();
        QWidget* actedOn = nullptr;
        forms::test::whenModalShown([&](QWidget* w) { actedOn = w; });
        QTest::qWait(6000); // the bar stands while a long report is read
        bar->hide();
        QDialog viewer;
        QTimer::singleShot(20000, &viewer, &QDialog::reject);
        viewer.exec();
        QCOMPARE(actedOn, &viewer);
        QVERIFY(!bar->wasCanceled());
    }

    void spyPassesOverAProgressBar() {
        const forms::test::ModalSpy spy;
        const auto bar = readingBar();
        QTest::qWait(300);
        QVERIFY(bar->isVisible());
        QVERIFY(!bar->wasCanceled());
        QCOMPARE(spy.seen(), 0);
    }

    // A watcher whose window never comes fails its test, saying where it was armed.
    void watcherWithoutItsWindowFails() {
        const Seconds wait("PULMO_TEST_WINDOW_WAIT", 1);
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(QStringLiteral("No modal window came within 1 s for the watcher "
                                                               "armed at .*test_modalwatch\\.cpp:\\d+")));
        QEXPECT_FAIL("", "the window the watcher waits for never comes", Continue);
        forms::test::whenModalShown([](QWidget*) {});
        QTest::qWait(3000);
    }

    // A window left open with nothing acting on it fails the test, named, and is closed, long before the
    // test runner would stop the test.
    void windowLeftOpenIsNamedAndClosed() {
        const Seconds stuck("PULMO_TEST_STUCK_WINDOW", 1);
        QDialog dialog;
        dialog.setObjectName(QStringLiteral("dlgLeftOpen"));
        dialog.setWindowTitle(QStringLiteral("Left open"));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("QDialog \"Left open\" \\(dlgLeftOpen\\)")));
        QEXPECT_FAIL("", "nothing acts on the window", Continue);
        QTimer::singleShot(20000, &dialog, &QDialog::reject);
        QElapsedTimer open;
        open.start();
        dialog.exec();
        QVERIFY2(open.elapsed() < 10000, qPrintable(QString::number(open.elapsed())));
    }

    void spySeesNothingWhenNothingOpens() {
        const forms::test::ModalSpy spy;
        QTest::qWait(20);
        QCOMPARE(spy.seen(), 0);
    }
};

QTEST_MAIN(TestModalWatch)
#include "test_modalwatch.moc"
