#include "startup/frmshow.h"

#include "common/artwork.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {
int gDuration = 1000;
} // namespace

void frmshow::setDuration(int milliseconds) {
    gDuration = milliseconds;
}

frmshow::frmshow(const QString& hospitalName, const QString& version, QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmshow"));
    setModal(true);
    auto* picture = new QLabel(this);
    picture->setPixmap(artwork::splash(hospitalName, version));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);
    setFixedSize(455, 207);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setSingleShot(true);
    timer->setInterval(gDuration);
    connect(timer, &QTimer::timeout, this, &frmshow::Timer1_Timer);
    timer->start();
}

void frmshow::Timer1_Timer() {
    Q_EMIT closing();
    accept();
}
