#pragma once

#include "platform/reports/render.h"

#include <QPointer>
#include <QString>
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

} // namespace reports
