#include "platform/agent/character.h"

#include "platform/forms/copyrepainted.h"

#include <QApplication>
#include <QBitmap>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QtMath>

namespace agent {

namespace {

double gPace = 1.0;
int gClockTicks = 0;
constexpr int kFrameMs = 40;
constexpr int kWidth = 250;
constexpr int kHeight = 230;
constexpr int kBalloonHeight = 96;

int paced(int ms) {
    return qMax(1, int(ms * gPace));
}

// A window stands on the desktop shaped to the opaque pixels of its picture, without a box around it even
// where no compositor blends translucent windows. Its pictures are drawn once and shown again: the window is
// repainted whenever what lies beneath or above it is, and the character's frames come round every second or
// two.
QRegion shapeOf(const QImage& picture) {
    return QRegion(QBitmap::fromImage(picture.createAlphaMask()));
}

QImage blankFrame(const QSize& size) {
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    return frame;
}

// What a window shows outside its shape is never seen: the picture is kept within the shape's bounds.
QImage within(const QImage& picture, const QRegion& shape) {
    return picture.copy(shape.boundingRect());
}

// Within a host, the widgets beneath a window are told to redraw `changed` (the host's coordinates): the host
// alone is told of what a window's last shape uncovered otherwise, and a widget that covers the host there
// with a picture of its own (the logo, kept ready) would keep showing the old frame.
void repaintBeneath(QWidget* w, const QRect& changed) {
    QWidget* host = w->isWindow() ? nullptr : w->parentWidget();
    if (!host || !w->isVisible() || changed.isEmpty())
        return;
    // The host's children stand in the order they are stacked, the lowest first.
    for (QObject* child : host->children()) {
        if (child == w)
            break;
        auto* beneath = qobject_cast<QWidget*>(child);
        if (beneath && beneath->isVisible() && !beneath->isWindow() && beneath->geometry().intersects(changed))
            beneath->update(changed.translated(-beneath->pos()) & beneath->rect());
    }
}

// Shapes a window to the picture it shows now, and within a host has the rectangle its last shape and its
// new one take together redrawn beneath it. One rectangle is copied at once where the outline of a frame, row
// by row, would be copied piece by piece.
void shapeTo(QWidget* w, const QRegion& shape) {
    const QRegion before = w->mask();
    if (shape == before)
        return;
    w->setMask(shape);
    // A window without a shape covers the whole of its rectangle.
    repaintBeneath(w, ((before.isEmpty() ? QRegion(w->rect()) : before) | shape).boundingRect().translated(w->pos()));
}

struct Motion {
    int durationMs;
    double bounce;   // pixels up and down
    double armSwing; // degrees
    bool envelope;
    bool sparkle;
};

Motion motionOf(const QString& animation) {
    const QString a = animation.toLower();
    if (a == QLatin1String("wave"))
        return {1400, 0, 50, false, false};
    if (a == QLatin1String("mailcheckfull"))
        return {1200, 4, 10, true, false};
    if (a == QLatin1String("mailnext"))
        return {900, 2, 25, true, false};
    if (a == QLatin1String("mailreturn"))
        return {800, 0, -20, true, false};
    if (a == QLatin1String("getattention"))
        return {1200, 12, 35, false, true};
    if (a == QLatin1String("announce"))
        return {1300, 3, 60, false, true};
    if (a == QLatin1String("idle1_1"))
        return {1500, 1.5, 0, false, false};
    return {400, 0, 0, false, false};
}

} // namespace

// The one clock that moves every character: each frame of every character that moves comes in the same turn,
// so the window they stand on is brought up to date, and sent to the screen, once a frame for all of them.
// The clock wakes the program only for a frame that differs from the one shown: a character that stands still
// (its bob moves it by a whole pixel a few times a second) wakes it a few times a second, not every frame.
// Frames are counted on the clock's own time since it started, so a wake-up that comes late on a busy machine
// catches up rather than slowing the characters down.
class FrameClock : public QObject {
public:
    static void start(Character* c) {
        if (!clock())
            clock() = new FrameClock(QCoreApplication::instance());
        clock()->join(c);
    }

    static void stop(Character* c) {
        if (clock())
            clock()->leave(c);
    }

private:
    // However still the characters stand, the clock looks again after this many frames.
    static constexpr int kMostFramesAhead = 25;

    explicit FrameClock(QObject* parent) : QObject(parent) {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &FrameClock::tick);
        m_since.start();
    }

    static QPointer<FrameClock>& clock() {
        static QPointer<FrameClock> theClock;
        return theClock;
    }

    qint64 frameNow() const { return m_since.elapsed() / kFrameMs; }

    // A character that starts moving, or starts another animation, may change its frame sooner than the clock
    // was to look again: the others are brought up to now first, and the clock looks again for all of them.
    void join(Character* c) {
        if (m_moving.isEmpty())
            m_frame = frameNow();
        else
            advanceOthers(c);
        if (!m_moving.contains(c))
            m_moving.append(c);
        schedule();
    }

    void leave(Character* c) {
        m_moving.removeOne(c);
        if (m_moving.isEmpty())
            m_timer.stop();
    }

    void advanceOthers(const Character* joining) {
        const qint64 now = frameNow();
        const int frames = int(now - m_frame);
        if (frames <= 0)
            return;
        m_frame = now;
        const QList<Character*> moving = m_moving;
        for (Character* c : moving) {
            if (c != joining && m_moving.contains(c))
                c->advance(frames);
        }
    }

    void tick() {
        ++gClockTicks;
        const qint64 now = frameNow();
        const int frames = int(qMax<qint64>(1, now - m_frame));
        m_frame += frames;
        // A character's frame may stop another's frames (or its own).
        const QList<Character*> moving = m_moving;
        for (Character* c : moving) {
            if (m_moving.contains(c))
                c->advance(frames);
        }
        schedule();
    }

    void schedule() {
        if (m_moving.isEmpty()) {
            m_timer.stop();
            return;
        }
        int ahead = kMostFramesAhead;
        for (const Character* c : std::as_const(m_moving))
            ahead = qMin(ahead, c->framesToChange(ahead));
        const qint64 due = (m_frame + ahead) * kFrameMs;
        m_timer.start(int(qMax<qint64>(0, due - m_since.elapsed())));
    }

    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_frame = 0; // the frame every moving character stands at, counted from the clock's start
    QList<Character*> m_moving;
};

// The speech balloon, above the character, takes no input at all, neither clicks nor focus, so what lies
// beneath it stays usable while the character talks. Beside a character of its own window it is a tool
// tip's kind of window: no platform gives it the activation when it shows, as some do with any other kind.
class Balloon : public QWidget {
public:
    explicit Balloon(QWidget* host)
        : QWidget(host, host ? Qt::WindowFlags()
                             : Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                   Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput) {
        setObjectName(QStringLiteral("balloon"));
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_QuitOnClose, false);
        setFixedSize(kWidth, kBalloonHeight);
    }

    void setText(const QString& text) {
        if (text == m_text)
            return;
        m_text = text;
        if (isVisible())
            shapeTo(picture());
        update();
    }

    int picturesDrawn() const { return m_picturesDrawn; }

protected:
    // Shaped as it shows, and for each new text as it comes, rather than while it paints.
    void showEvent(QShowEvent* event) override {
        shapeTo(picture());
        QWidget::showEvent(event);
    }

    void paintEvent(QPaintEvent* event) override {
        const Picture& shown = picture();
        QPainter p(this);
        forms::copyRepainted(p, event->region(), shown.shape.boundingRect().topLeft(), shown.image);
    }

    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::FontChange) {
            m_pictures.clear();
            if (isVisible())
                shapeTo(picture());
        }
        QWidget::changeEvent(event);
    }

private:
    struct Picture {
        QRegion shape;
        QImage image; // within the shape's bounds
    };

    // The balloon with its text, drawn once for each text (the few spoken last are kept).
    const Picture& picture() {
        if (const Picture* kept = m_pictures.object(m_text))
            return *kept;
        QImage frame = blankFrame(size());
        {
            QPainter p(&frame);
            p.setRenderHint(QPainter::Antialiasing);
            draw(p);
        }
        ++m_picturesDrawn;
        const QRegion shape = shapeOf(frame);
        m_pictures.insert(m_text, new Picture{shape, within(frame, shape)});
        return *m_pictures.object(m_text);
    }

    void shapeTo(const Picture& shown) { agent::shapeTo(this, shown.shape); }

    void draw(QPainter& p) {
        const QRectF box(6, 4, kWidth - 12, kBalloonHeight - 16);
        QPainterPath path;
        path.addRoundedRect(box, 12, 12);
        QPainterPath tail;
        tail.moveTo(kWidth / 2.0 - 10, box.bottom() - 1);
        tail.lineTo(kWidth / 2.0, box.bottom() + 14);
        tail.lineTo(kWidth / 2.0 + 10, box.bottom() - 1);
        tail.closeSubpath();
        path = path.united(tail);
        p.setPen(QPen(QColor(120, 120, 120), 1.2));
        p.setBrush(QColor(255, 255, 225));
        p.drawPath(path);
        QFont f = font();
        f.setPointSizeF(10);
        p.setFont(f);
        p.setPen(QColor(30, 30, 30));
        p.drawText(box.adjusted(10, 6, -10, -6), Qt::AlignCenter | Qt::TextWordWrap, m_text);
    }

    QString m_text;
    QCache<QString, Picture> m_pictures{8};
    int m_picturesDrawn = 0;
};

void Character::setPace(double factor) {
    gPace = factor;
}

int Character::frameClockTicks() {
    return gClockTicks;
}

Character::Character(const QString& name, Look look, QWidget* host)
    : QWidget(host, host
                        ? Qt::WindowFlags()
                        : Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      m_name(name), m_look(look), m_frames(32 * 1024) {
    setObjectName(name);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // A character on screen must not keep the program running once its last window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
    setToolTip(name);
    m_requestTimer.setSingleShot(true);
    connect(&m_requestTimer, &QTimer::timeout, this, &Character::finishCurrent);
    m_balloonWindow = std::make_unique<Balloon>(host);
    hide();
    m_balloonWindow->hide();
}

Character::~Character() {
    stopFrames();
}

void Character::startFrames() {
    FrameClock::start(this);
}

void Character::stopFrames() {
    FrameClock::stop(this);
}

QWidget* Character::balloon() const {
    return m_balloonWindow.get();
}

int Character::balloonPicturesDrawn() const {
    return m_balloonWindow->picturesDrawn();
}

void Character::showBalloon() {
    if (m_balloon.isEmpty() || !isVisible()) {
        m_balloonWindow->hide();
        m_balloonWindow->setText(m_balloon);
        return;
    }
    m_balloonWindow->setText(m_balloon);
    m_balloonWindow->move(pos());
    m_balloonWindow->show();
    m_balloonWindow->raise();
}

void Character::enqueue(std::function<int()> start) {
    m_queue.enqueue(Request{std::move(start)});
    if (!m_running)
        runNext();
}

void Character::runNext() {
    // Requests that take no time (Hide) run at once, so the queue is idle as soon as they are done.
    while (!m_queue.isEmpty()) {
        m_running = true;
        const Request r = m_queue.dequeue();
        const int ms = r.start();
        if (ms > 0) {
            m_requestTimer.start(paced(ms));
            return;
        }
    }
    m_running = false;
    m_animation.clear();
    m_balloon.clear();
    showBalloon();
    if (m_shown && m_moveFrames == 0)
        stopFrames();
    showFrame();
}

void Character::finishCurrent() {
    m_animation.clear();
    m_balloon.clear();
    showBalloon();
    runNext();
}

void Character::Show() {
    enqueue([this] {
        m_shown = true;
        showFrame();
        show();
        raise();
        startFrames();
        return 250;
    });
}

void Character::Hide() {
    enqueue([this] {
        m_shown = false;
        stopFrames();
        hide();
        return 0;
    });
}

QRect Character::room() const {
    if (QWidget* host = parentWidget())
        return m_room ? m_room() : host->rect();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QPoint Character::clamped(QPoint topLeft) const {
    const QRect area = room();
    if (area.isEmpty())
        return topLeft;
    return {qBound(area.left(), topLeft.x(), qMax(area.left(), area.right() + 1 - width())),
            qBound(area.top(), topLeft.y(), qMax(area.top(), area.bottom() + 1 - height()))};
}

void Character::MoveTo(int x, int y) {
    enqueue([this, x, y] {
        m_moveFrom = pos();
        // A hosted character takes the point on the screen as the place in its host that shows there.
        const QPoint asked = parentWidget() ? parentWidget()->mapFromGlobal(QPoint(x, y)) : QPoint(x, y);
        m_moveTo = clamped(asked);
        m_moveFrames = qMax(1, paced(600) / kFrameMs);
        m_moveFrame = 0;
        if (isVisible()) {
            startFrames();
        } else {
            move(m_moveTo.toPoint());
            m_moveFrames = 0;
        }
        return 600;
    });
}

void Character::Play(const QString& animation) {
    enqueue([this, animation] {
        m_animation = animation;
        m_frame = 0;
        if (m_shown)
            startFrames();
        return motionOf(animation).durationMs;
    });
}

void Character::Speak(const QString& text) {
    enqueue([this, text] {
        m_balloon = text;
        m_spoken.append(text);
        showBalloon();
        showFrame();
        return qMax(1600, 70 * int(text.size()));
    });
}

void Character::Stop() {
    if (!m_running)
        return;
    m_requestTimer.stop();
    finishCurrent();
}

void Character::StopAll() {
    m_queue.clear();
    m_requestTimer.stop();
    m_running = false;
    m_animation.clear();
    m_balloon.clear();
    showBalloon();
    m_moveFrames = 0;
    showFrame();
}

void Character::advance(int frames) {
    m_frame += frames;
    if (m_moveFrames > 0) {
        m_moveFrame += frames;
        const double t = qMin(1.0, double(m_moveFrame) / m_moveFrames);
        const double eased = t * t * (3 - 2 * t);
        move((m_moveFrom + (m_moveTo - m_moveFrom) * eased).toPoint());
        if (m_moveFrame >= m_moveFrames)
            m_moveFrames = 0;
    }
    showFrame();
}

void Character::mousePressEvent(QMouseEvent* event) {
    // The shape keeps clicks beside the character away on most desktops; where a platform still delivers
    // them, they are not the character's.
    if (event->button() != Qt::LeftButton || !hitArea().contains(event->position().toPoint())) {
        event->ignore();
        return;
    }
    m_pressedAt = event->globalPosition().toPoint();
    m_pressedPos = pos();
    m_dragged = false;
}

void Character::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressedAt || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint by = event->globalPosition().toPoint() - *m_pressedAt;
    if (!m_dragged && by.manhattanLength() < QApplication::startDragDistance())
        return;
    // The user puts the character elsewhere: a walk it was on stops where the user leaves it.
    m_dragged = true;
    m_moveFrames = 0;
    move(clamped(m_pressedPos + by));
}

void Character::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressedAt || event->button() != Qt::LeftButton)
        return;
    const bool click = !m_dragged;
    m_pressedAt.reset();
    m_dragged = false;
    if (click)
        Q_EMIT Click();
}

void Character::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    m_balloonWindow->move(pos());
}

void Character::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_balloonWindow->hide();
}

// A pose is whole pixels of lift and whole degrees of swing: a frame between two of them would be drawn, and
// the window repainted, for a change no eye follows.
Character::Pose Character::poseAt(qint64 frame) const {
    const Motion m = motionOf(m_animation);
    const double phase = frame * kFrameMs / 1000.0 * 2 * M_PI;
    const double lift = m_animation.isEmpty() ? 1.2 * qSin(phase * 0.5) : m.bounce * qAbs(qSin(phase));
    const double swing = m_animation.isEmpty() ? 0 : m.armSwing * qSin(phase);
    return {qRound(lift) * 64, qRound(swing) * 64, m.envelope, m.sparkle};
}

Character::Pose Character::pose() const {
    return poseAt(m_frame);
}

int Character::framesToChange(int most) const {
    if (m_moveFrames > 0)
        return 1;
    const Pose now = pose();
    for (int ahead = 1; ahead < most; ++ahead) {
        if (!(poseAt(m_frame + ahead) == now))
            return ahead;
    }
    return most;
}

quint64 Character::keyOf(const Pose& p) {
    return (quint64(quint32(p.lift)) << 32) | (quint64(quint16(p.swing)) << 16) | (quint64(p.envelope) << 1) |
           quint64(p.sparkle);
}

// The frame of the pose the character stands in, drawn the first time the pose comes.
const Character::Shaped& Character::shaped() const {
    return shapedFor(pose());
}

const Character::Shaped& Character::shapedFor(const Pose& p) const {
    const quint64 key = keyOf(p);
    if (const Shaped* kept = m_frames.object(key); kept && kept->pose == p)
        return *kept;
    QImage image = blankFrame(size());
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paintCharacter(painter, p);
    }
    ++m_picturesDrawn;
    const QRegion shape = shapeOf(image);
    QImage kept = within(image, shape);
    const qsizetype kilobytes = qMax<qsizetype>(1, kept.sizeInBytes() / 1024);
    m_frames.insert(key, new Shaped{p, shape, std::move(kept)}, kilobytes);
    return *m_frames.object(key);
}

// Within a host, the character is shaped to every place its motion takes it (each frame of one cycle of the
// animation, or of the idle bob), not to each frame: a new shape has the host redraw the whole of the
// character's rectangle, where the frames of a motion differ in a part of it (an arm, the body a pixel
// higher). A press on that shape beside the frame shown is not the character's and goes to the host.
QRegion Character::reach() const {
    const QString motion = m_animation.toLower();
    if (const auto kept = m_reach.constFind(motion); kept != m_reach.cend())
        return *kept;
    const int cycle = m_animation.isEmpty() ? 50 : 25;
    QRegion all;
    for (int frame = 0; frame < cycle; ++frame)
        all |= shapedFor(poseAt(frame)).shape;
    m_reach.insert(motion, all);
    return all;
}

// The rectangle within which two frames differ, pixel by pixel (the window's coordinates; empty when they do
// not): only it is drawn again, and sent to the screen, as one gives way to the other.
QRect Character::differing(const Shaped& from, const Shaped& to) const {
    const QPair<quint64, quint64> key(keyOf(from.pose), keyOf(to.pose));
    if (const auto kept = m_differing.constFind(key); kept != m_differing.cend())
        return *kept;
    const QRect a = from.shape.boundingRect();
    const QRect b = to.shape.boundingRect();
    const QRect all = a | b;
    const auto pixel = [](const QImage& image, const QRect& at, int x, int y) -> QRgb {
        if (!at.contains(x, y))
            return 0;
        return reinterpret_cast<const QRgb*>(image.constScanLine(y - at.top()))[x - at.left()];
    };
    QRect differs;
    for (int y = all.top(); y <= all.bottom(); ++y) {
        for (int x = all.left(); x <= all.right(); ++x) {
            if (pixel(from.image, a, x, y) != pixel(to.image, b, x, y))
                differs |= QRect(x, y, 1, 1);
        }
    }
    if (m_differing.size() > 4096)
        m_differing.clear();
    m_differing.insert(key, differs);
    return differs;
}

// Shapes the character to the frame it stands in now and has that frame drawn, unless it shows it already:
// only where it differs from the frame shown while the shape stays. Shaped here rather than while it paints:
// a new shape repaints what it uncovers and what it covers anew, in the same drawing as the frame.
void Character::showFrame() {
    const QRegion shape = isWindow() ? shaped().shape : reach();
    const Shaped& s = shaped();
    if (m_shownPose == s.pose && mask() == shape)
        return;
    QRect changed = rect();
    if (m_shownPose && mask() == shape) {
        if (const Shaped* was = m_frames.object(keyOf(*m_shownPose)); was && was->pose == *m_shownPose)
            changed = differing(*was, s);
    }
    m_shownPose = s.pose;
    if (mask() == shape) {
        repaintBeneath(this, changed.translated(pos()));
    } else {
        shapeTo(this, shape);
    }
    update(changed);
}

QRegion Character::hitArea() const {
    return shaped().shape;
}

// Draws the frame shown last, to which the character is shaped: a request that starts another motion between two
// frames changes the pose at once, and its first frame comes with the clock.
void Character::paintEvent(QPaintEvent* event) {
    const Shaped& s = m_shownPose ? shapedFor(*m_shownPose) : shaped();
    QPainter p(this);
    forms::copyRepainted(p, event->region(), s.shape.boundingRect().topLeft(), s.image);
}

void Character::paintCharacter(QPainter& p, const Pose& pose) const {
    const QRectF body(kWidth / 2.0 - 50, kBalloonHeight + 12 - pose.lift / 64.0, 100, kHeight - kBalloonHeight - 16);
    if (m_look == Look::Wizard)
        drawWizard(p, body, pose);
    else
        drawRobot(p, body, pose);
}

void Character::drawWizard(QPainter& p, const QRectF& b, const Pose& m) const {
    const double swing = m.swing / 64.0;
    // Robe.
    QPainterPath robe;
    robe.moveTo(b.center().x(), b.top() + 40);
    robe.lineTo(b.right() - 8, b.bottom());
    robe.lineTo(b.left() + 8, b.bottom());
    robe.closeSubpath();
    p.setPen(QPen(QColor(40, 50, 110), 1.5));
    p.setBrush(QColor(70, 90, 170));
    p.drawPath(robe);
    // Arm with a wand.
    p.save();
    p.translate(b.center().x() + 14, b.top() + 62);
    p.rotate(-30 - swing);
    p.setPen(QPen(QColor(70, 90, 170), 9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, 0), QPointF(30, 0));
    p.setPen(QPen(QColor(120, 80, 40), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(30, 0), QPointF(52, 0));
    if (m.sparkle) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 210, 60));
        p.drawEllipse(QPointF(55, 0), 5, 5);
    }
    p.restore();
    // Face and beard.
    const QPointF face(b.center().x(), b.top() + 36);
    p.setPen(QPen(QColor(150, 110, 90), 1));
    p.setBrush(QColor(250, 220, 195));
    p.drawEllipse(face, 17, 17);
    p.setBrush(QColor(245, 245, 245));
    p.setPen(QPen(QColor(200, 200, 200), 1));
    QPainterPath beard;
    beard.moveTo(face.x() - 15, face.y() + 4);
    beard.quadTo(face.x(), face.y() + 48, face.x() + 15, face.y() + 4);
    beard.closeSubpath();
    p.drawPath(beard);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 60));
    p.drawEllipse(QPointF(face.x() - 6, face.y() - 3), 2.2, 2.2);
    p.drawEllipse(QPointF(face.x() + 6, face.y() - 3), 2.2, 2.2);
    // Hat.
    QPainterPath hat;
    hat.moveTo(face.x() - 24, face.y() - 10);
    hat.lineTo(face.x() + 24, face.y() - 10);
    hat.lineTo(face.x() + 4, b.top() - 20);
    hat.closeSubpath();
    p.setPen(QPen(QColor(40, 50, 110), 1.5));
    p.setBrush(QColor(55, 70, 150));
    p.drawPath(hat);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 210, 60));
    p.drawEllipse(QPointF(face.x() + 2, face.y() - 24), 3, 3);
    if (m.envelope)
        p.drawRect(QRectF(b.left() - 4, b.top() + 70, 26, 17));
}

void Character::drawRobot(QPainter& p, const QRectF& b, const Pose& m) const {
    const double swing = m.swing / 64.0;
    const QColor shell(236, 240, 246);
    const QColor trim(0, 122, 140);
    p.setPen(QPen(trim, 2));
    // Body.
    p.setBrush(shell);
    p.drawRoundedRect(QRectF(b.left() + 18, b.top() + 52, b.width() - 36, b.height() - 58), 14, 14);
    p.setBrush(trim);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(b.center().x() - 9, b.top() + 72, 18, 6), 2, 2);
    p.drawRoundedRect(QRectF(b.center().x() - 2.5, b.top() + 66, 5, 18), 2, 2);
    // Waving arm.
    p.save();
    p.translate(b.right() - 20, b.top() + 62);
    p.rotate(-20 - swing);
    p.setPen(QPen(trim, 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, 0), QPointF(30, 0));
    p.restore();
    p.setPen(QPen(trim, 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(b.left() + 20, b.top() + 62), QPointF(b.left() + 4, b.top() + 92));
    // Head with a screen face.
    const QRectF head(b.center().x() - 30, b.top() + 2, 60, 46);
    p.setPen(QPen(trim, 2));
    p.setBrush(shell);
    p.drawRoundedRect(head, 14, 14);
    p.setBrush(QColor(30, 45, 60));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(head.adjusted(7, 7, -7, -7), 9, 9);
    p.setBrush(QColor(90, 230, 200));
    p.drawEllipse(QPointF(head.center().x() - 9, head.center().y() - 2), 4, 4);
    p.drawEllipse(QPointF(head.center().x() + 9, head.center().y() - 2), 4, 4);
    p.setPen(QPen(QColor(90, 230, 200), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(head.center().x() - 8, head.center().y() + 1, 16, 8), 200 * 16, 140 * 16);
    // Antenna.
    p.setPen(QPen(trim, 2));
    p.drawLine(QPointF(head.center().x(), head.top()), QPointF(head.center().x(), head.top() - 12));
    p.setPen(Qt::NoPen);
    p.setBrush(m.sparkle ? QColor(255, 80, 80) : QColor(255, 190, 60));
    p.drawEllipse(QPointF(head.center().x(), head.top() - 14), 4, 4);
    if (m.envelope) {
        p.setBrush(QColor(255, 255, 255));
        p.setPen(QPen(trim, 1.5));
        const QRectF env(b.left() - 8, b.top() + 90, 28, 19);
        p.drawRect(env);
        p.drawLine(env.topLeft(), env.center());
        p.drawLine(env.topRight(), env.center());
    }
}

} // namespace agent
