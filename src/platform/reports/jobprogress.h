#pragma once

#include "platform/reports/render.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

namespace reports {

// The progress bar of a long report job (counting the pages of a long report, printing it, writing its
// PDF). It appears only for a job of at least `threshold` steps that lasts long enough to be noticed,
// keeps the windows painting while the job runs, and its Cancel button cancels the job.
class JobProgress {
public:
    JobProgress(QWidget* parent, QString label, int threshold);
    ~JobProgress();
    JobProgress(const JobProgress&) = delete;
    JobProgress& operator=(const JobProgress&) = delete;

    // The callback to hand to the job; valid while this object lives.
    Progress callback();
    bool wasShown() const { return m_shown; }

    // Pages from which printing and PDF writing show the bar, and rows from which counting pages does.
    static constexpr int kPages = 200;
    static constexpr int kRows = 8000;

private:
    bool step(int done, int total);

    QPointer<QWidget> m_parent;
    QString m_label;
    int m_threshold;
    std::unique_ptr<QProgressDialog> m_dialog;
    bool m_shown = false;
};

// The progress of reading a report's data: one statement whose length nobody knows beforehand. A bar
// without steps, with Cancel, shows as soon as the statement has run a moment (a fifth of a second, so a
// short report does not flash it) and keeps the windows painting; Cancel stops the statement.
class QueryProgress {
public:
    QueryProgress(QWidget* parent, QString label);
    ~QueryProgress();
    QueryProgress(const QueryProgress&) = delete;
    QueryProgress& operator=(const QueryProgress&) = delete;

    // What the connection asks while the statement runs (Connection::setWaiting); valid while this lives.
    std::function<bool()> waiting();

    static constexpr int kShowAfterMs = 200;

private:
    bool step();

    QPointer<QWidget> m_parent;
    QString m_label;
    QElapsedTimer m_clock;
    std::unique_ptr<QProgressDialog> m_dialog;
};

} // namespace reports
