// The progress of reading a report's data where no window can show a bar: a check or a tool that reads a
// report's data set in a program without windows. The reading goes on, as it does behind the bar.

#include "platform/reports/jobprogress.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

class TestQueryProgress : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void longReadingWithoutWindows() {
        reports::QueryProgress progress(nullptr, QStringLiteral("Reading"));
        const std::function<bool()> waiting = progress.waiting();
        QElapsedTimer reading;
        reading.start();
        // A statement that runs well past the moment a bar would show.
        while (reading.elapsed() < 3 * reports::QueryProgress::kShowAfterMs) {
            QVERIFY(waiting());
            QThread::msleep(10);
        }
    }
};

QTEST_GUILESS_MAIN(TestQueryProgress)
#include "test_queryprogress.moc"
