// The helpers that tests drive modal windows with: a watcher acts only in the test that armed it, and the
// spy sees (and closes) a window that opens where a watcher's timer could not tick.

#include "platform/forms/modaltest.h"

#include <QDialog>
#include <QTest>
#include <QTimer>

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

    void spySeesNothingWhenNothingOpens() {
        const forms::test::ModalSpy spy;
        QTest::qWait(20);
        QCOMPARE(spy.seen(), 0);
    }
};

QTEST_MAIN(TestModalWatch)
#include "test_modalwatch.moc"
