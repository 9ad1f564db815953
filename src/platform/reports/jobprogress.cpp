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

// A modal progress dialog titled with its label, wide enough for a window manager's title bar to show that
// title whole beside its icon and buttons (the label alone would leave the title cut short).
std::unique_ptr<QProgressDialog> makeDialog(QWidget* parent, const QString& label, int maximum, const char* name) {
    auto dialog = std::make_unique<QProgressDialog>(label, QObject::tr("Cancel"), 0, maximum, parent);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setWindowTitle(label);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setAutoReset(false);
    dialog->setAutoClose(false);
    QFont title = dialog->font();
    title.setBold(true);
    constexpr int kTitleBarRoom = 140; // the window's icon and three buttons, with the bar's margins
    dialog->setMinimumWidth(QFontMetrics(title).horizontalAdvance(label) + kTitleBarRoom);
    return dialog;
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
        m_dialog = makeDialog(m_parent.data(), m_label, total, "dlgReportProgress");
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
        m_dialog = makeDialog(m_parent.data(), m_label, 0, "dlgReportReading");
        m_dialog->setMinimumDuration(0);
        m_dialog->setValue(0);
        m_dialog->show();
    }
    QCoreApplication::processEvents();
    return !m_dialog->wasCanceled();
}

} // namespace reports
