#include "platform/reports/jobprogress.h"

#include <QApplication>
#include <QProgressDialog>

namespace reports {

namespace {
// A program without windows (a check or a tool that reads or writes a report) has nowhere to show a bar:
// its job goes on without one.
bool canShowBar() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}
} // namespace

JobProgress::JobProgress(QWidget* parent, QString label, int threshold)
    : m_parent(parent), m_label(std::move(label)), m_threshold(threshold) {}

JobProgress::~JobProgress() = default;

Progress JobProgress::callback() {
    return [this](int done, int total) { return step(done, total); };
}

bool JobProgress::step(int done, int total) {
    if (total < m_threshold || !canShowBar())
        return true;
    if (!m_dialog) {
        m_dialog = std::make_unique<QProgressDialog>(m_label, QObject::tr("Cancel"), 0, total, m_parent.data());
        m_dialog->setObjectName(QStringLiteral("dlgReportProgress"));
        m_dialog->setWindowTitle(m_label);
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setAutoReset(false);
        m_dialog->setAutoClose(false);
        // A job that ends within a moment never shows the bar.
        m_dialog->setMinimumDuration(300);
    }
    // A modal progress dialog handles the pending events in setValue: the windows repaint and Cancel
    // is heard.
    m_dialog->setValue(qMin(done, total));
    m_shown = m_shown || m_dialog->isVisible();
    if (m_dialog->wasCanceled())
        return false;
    if (done >= total)
        m_dialog->hide();
    return true;
}

QueryProgress::QueryProgress(QWidget* parent, QString label) : m_parent(parent), m_label(std::move(label)) {
    m_clock.start();
}

QueryProgress::~QueryProgress() = default;

std::function<bool()> QueryProgress::waiting() {
    return [this] { return step(); };
}

bool QueryProgress::step() {
    // Until the bar shows, nothing else runs: no click reaches a window while its report is being read.
    if (!m_dialog && (m_clock.elapsed() < kShowAfterMs || !canShowBar()))
        return true;
    if (!m_dialog) {
        m_dialog = std::make_unique<QProgressDialog>(m_label, QObject::tr("Cancel"), 0, 0, m_parent.data());
        m_dialog->setObjectName(QStringLiteral("dlgReportReading"));
        m_dialog->setWindowTitle(m_label);
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setAutoReset(false);
        m_dialog->setAutoClose(false);
        m_dialog->setMinimumDuration(0);
        m_dialog->setValue(0);
        m_dialog->show();
    }
    QCoreApplication::processEvents();
    return !m_dialog->wasCanceled();
}

} // namespace reports
