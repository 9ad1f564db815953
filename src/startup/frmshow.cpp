#include "startup/frmshow.h"

#include "common/artwork.h"
#include "platform/forms/boundary.h"
#include "ui_frmshow.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>

namespace {
int gDuration = 1000;
} // namespace

void frmshow::setDuration(int milliseconds) {
    gDuration = milliseconds;
}

int frmshow::duration() {
    return gDuration;
}

frmshow::frmshow(const QString& hospitalName, const QString& version, QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint), ui(std::make_unique<Ui::frmshow>()),
      m_hospitalName(hospitalName), m_version(version) {
    ui->setupUi(this);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setSingleShot(true);
    Timer1.setInterval(gDuration);
    forms::on(&Timer1, &QTimer::timeout, this, &frmshow::Timer1_Timer);
    Timer1.start();
}

frmshow::~frmshow() = default;

// The picture is drawn as the splash shows, not as it is made: its time then runs while it is drawn, and the
// main window comes that much sooner after it.
void frmshow::showEvent(QShowEvent* event) {
    if (ui->Image1->pixmap().isNull())
        ui->Image1->setPixmap(artwork::splash(m_hospitalName, m_version));
    QDialog::showEvent(event);
}

void frmshow::run(const std::function<void()>& whileShown) {
    QEventLoop loop;
    forms::on(this, &QDialog::finished, &loop, [&loop] { loop.quit(); });
    setWindowModality(Qt::ApplicationModal);
    bool done = !whileShown;
    const auto work = [&done, &whileShown] {
        if (done)
            return;
        done = true;
        whileShown();
    };
    show(); // showing may already deliver the tick, and close the splash before any loop waits for it
    if (!m_ended) {
        // Its turn comes once the splash is up; the loop ended, a turn not yet come is cancelled with it.
        QTimer::singleShot(0, &loop, work);
        loop.exec(QEventLoop::DialogExec);
    }
    work();
    hide();
}

void frmshow::Timer1_Timer() {
    m_ended = true;
    Q_EMIT closing();
    accept();
}
