#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QPair>
#include <QPointF>
#include <QQueue>
#include <QRegion>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

// A small announcer of our own: a drawn character with a speech balloon. Show, Hide, MoveTo, Play and
// Speak are queued requests that run one after the other on the character's own timer; Stop ends the
// running request, StopAll empties the queue as well.
//
// Given a host widget, the character lives inside it, in the room the host gives it: it stands under every
// other window, so it never hides a work window or a message, and it keeps off the host's own controls.
// Without a host it is a frameless window of its own that stays on top.
//
// Only the character itself takes clicks. The balloon lets input pass through, and the character is
// shaped to its picture, so a click beside it or on the balloon reaches whatever lies beneath. A drag
// moves the character (within its room); a click that does not move it is a click.
namespace agent {

class Balloon;
class FrameClock;

class Character : public QWidget {
    Q_OBJECT
public:
    enum class Look { Wizard, Robot };

    Character(const QString& name, Look look, QWidget* host = nullptr);
    ~Character() override;

    QString name() const { return m_name; }

    void Show();
    void Hide();
    // Screen pixels; a point off the screen, or outside the room its host gives it, is pulled back so the
    // whole character stays visible there.
    void MoveTo(int x, int y);
    // The part of the host the character may stand in, in the host's coordinates (all of it when not given).
    void setRoom(std::function<QRect()> room) { m_room = std::move(room); }
    // Named animations: "Wave", "MailCheckFull", "MailNext", "MailReturn", "GetAttention", "announce",
    // "idle1_1"; any other name is a short pause.
    void Play(const QString& animation);
    void Speak(const QString& text);
    void Stop();
    void StopAll();

    // True while a request runs or waits.
    bool isBusy() const { return m_running || !m_queue.isEmpty(); }
    int pendingRequests() const { return int(m_queue.size()) + (m_running ? 1 : 0); }
    // Whether the character is on screen once the requests run so far have run.
    bool isShown() const { return m_shown; }
    QString balloonText() const { return m_balloon; }
    // The balloon's window; shown while the character speaks.
    QWidget* balloon() const;
    // Where the character is drawn, in the window's coordinates: what a click must hit to count.
    QRegion hitArea() const;
    // Every text spoken since the character was created (tests, the diagnostics of a run).
    const QStringList& spoken() const { return m_spoken; }
    // How many pictures of the character, and of its balloon, have been drawn since it was created (the
    // diagnostics of a run: a repaint that shows a picture drawn before draws none).
    int picturesDrawn() const { return m_picturesDrawn; }
    int balloonPicturesDrawn() const;

    // How many times the one clock of every character's frames has woken the program since it started (the
    // diagnostics of a run).
    static int frameClockTicks();

    // Scales every duration (tests run the queue quickly).
    static void setPace(double factor);

Q_SIGNALS:
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend class FrameClock;
    struct Request {
        std::function<int()> start; // runs the request, returns its duration in ms
    };
    void enqueue(std::function<int()> start);
    void runNext();
    void finishCurrent();
    // The clock's frames since the last it gave: the pose moves on, a walk takes its steps, the frame is shown.
    void advance(int frames);
    // The frames run on the one clock of every character, or stop.
    void startFrames();
    void stopFrames();
    // What a frame shows: the body's lift and the arm's swing (in 64ths of a pixel and of a degree, as the
    // painter places a point; whole pixels and degrees as posed), the envelope and the sparkle.
    struct Pose {
        int lift;
        int swing;
        bool envelope;
        bool sparkle;
        bool operator==(const Pose&) const = default;
    };
    // A frame's picture, cut to the pixels it draws, and the window's shape for it.
    struct Shaped {
        Pose pose;
        QRegion shape; // the window's coordinates
        QImage image;  // the picture within the shape's bounding rectangle
    };
    static quint64 keyOf(const Pose& p);
    Pose pose() const;
    Pose poseAt(qint64 frame) const;
    // How many frames from now the character shows another picture (at most `most`).
    int framesToChange(int most) const;
    const Shaped& shaped() const;
    const Shaped& shapedFor(const Pose& p) const;
    QRegion reach() const;
    QRect differing(const Shaped& from, const Shaped& to) const;
    void showFrame();
    void paintCharacter(QPainter& p, const Pose& pose) const;
    void drawWizard(QPainter& p, const QRectF& body, const Pose& pose) const;
    void drawRobot(QPainter& p, const QRectF& body, const Pose& pose) const;
    void showBalloon();
    // Where the character may stand: its host's room, or the screen, in the coordinates move() takes.
    QRect room() const;
    QPoint clamped(QPoint topLeft) const;

    QString m_name;
    Look m_look;
    QQueue<Request> m_queue;
    bool m_running = false;
    bool m_shown = false;
    QTimer m_requestTimer; // ends the running request
    qint64 m_frame = 0;
    QString m_animation;
    QString m_balloon;
    std::unique_ptr<Balloon> m_balloonWindow;
    QStringList m_spoken;
    QPointF m_moveFrom;
    QPointF m_moveTo;
    int m_moveFrames = 0;
    int m_moveFrame = 0;
    std::function<QRect()> m_room;
    // A press on the character: where it was, and whether the pointer has moved it since.
    std::optional<QPoint> m_pressedAt;
    QPoint m_pressedPos;
    bool m_dragged = false;
    // The frames drawn so far, by pose; the least recently shown let go first past their cost (kilobytes).
    mutable QCache<quint64, Shaped> m_frames;
    std::optional<Pose> m_shownPose;
    // Within a host: the shape of each motion (by its name, lowercase), and where two frames differ.
    mutable QHash<QString, QRegion> m_reach;
    mutable QHash<QPair<quint64, quint64>, QRect> m_differing;
    mutable int m_picturesDrawn = 0;
};

} // namespace agent
