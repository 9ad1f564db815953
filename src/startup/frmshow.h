#pragma once

#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>

namespace Ui {
class frmshow;
}

// The splash: one picture, shown for one second while the main window loads.
class frmshow : public QDialog {
    Q_OBJECT
public:
    frmshow(const QString& hospitalName, const QString& version, QWidget* parent = nullptr);
    ~frmshow() override;

    // How long the splash stays up (one second; tests shorten it).
    static void setDuration(int milliseconds);
    static int duration();

    // Shows the splash, modal, and returns when its time is up. Unlike exec(), this also returns when the time
    // ran out before the splash was on the screen (a busy machine): the splash then closes as it shows.
    // whileShown, if given, is done while the splash is up, within its time; it is done before this returns
    // however soon the time ran out.
    void run(const std::function<void()>& whileShown = {});

Q_SIGNALS:
    // The first tick, as the splash closes (the main window hides its holiday label).
    void closing();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Timer1_Timer();

    std::unique_ptr<Ui::frmshow> ui;
    QString m_hospitalName;
    QString m_version;
    QTimer Timer1;
    bool m_ended = false;
};
