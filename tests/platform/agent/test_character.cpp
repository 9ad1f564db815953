#include "platform/agent/character.h"
#include "platform/forms/modaltest.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

// The announcer characters, on their own or hosted by a window. A click on a character opens its list; a
// click on its speech balloon, or beside it, belongs to what lies beneath; a drag moves the character.
namespace {

QtMessageHandler gDefaultHandler = nullptr;

// The offscreen platform says, each time, that it cannot shape or raise a window; that is known here.
void quietAboutOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QStringLiteral("This plugin does not support")))
        return;
    gDefaultHandler(type, context, message);
}

// Counts the paint events a widget receives, and the pixels they repaint.
class Paints : public QObject {
public:
    explicit Paints(QWidget* w) { w->installEventFilter(this); }
    int count = 0;
    qint64 pixels = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++count;
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                pixels += qint64(r.width()) * r.height();
        }
        return false;
    }
};

// A host for a character, shown, with something drawn beneath the character, as the logo lies beneath it on the
// main window.
struct Desk {
    explicit Desk(QSize size) {
        host.resize(size);
        host.setAutoFillBackground(true);
        beneath.setGeometry(QRect(QPoint(), size));
        beneath.setAlignment(Qt::AlignCenter);
        host.show();
    }
    QWidget host;
    QLabel beneath{QStringLiteral("Pulmonary Section"), &host};
};

// Runs `then` after each paint event a widget receives.
class AfterEachPaint : public QObject {
public:
    AfterEachPaint(QWidget* w, std::function<void()> then) : m_then(std::move(then)) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            m_then();
        return false;
    }

private:
    std::function<void()> m_then;
};

} // namespace

class TestCharacter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { gDefaultHandler = qInstallMessageHandler(quietAboutOffscreen); }
    void init() { agent::Character::setPace(1.0); }

    void onlyTheCharacterTakesClicks_data() {
        QTest::addColumn<int>("look");
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("clicks");
        for (const auto look : {agent::Character::Look::Wizard, agent::Character::Look::Robot}) {
            const char* name = look == agent::Character::Look::Wizard ? "wizard" : "robot";
            QTest::addRow("%s: on the character", name) << int(look) << "character" << 1;
            QTest::addRow("%s: on the balloon", name) << int(look) << "balloon" << 0;
            QTest::addRow("%s: beside the character", name) << int(look) << "beside" << 0;
        }
    }
    void onlyTheCharacterTakesClicks() {
        QFETCH(int, look);
        QFETCH(QString, where);
        QFETCH(int, clicks);
        agent::Character c(QStringLiteral("merlin"), agent::Character::Look(look));
        c.Show();
        c.MoveTo(200, 1);
        c.Speak(QStringLiteral("You have discharge notice."));
        QTRY_VERIFY_WITH_TIMEOUT(c.balloon()->isVisible(), forms::test::windowWaitMs());
        QVERIFY(QTest::qWaitForWindowExposed(&c, forms::test::windowWaitMs()));

        const QPoint balloonCentre = c.mapFromGlobal(c.balloon()->geometry().center());
        const QPoint point = where == u"character" ? QPoint(c.width() / 2, c.height() - 40)
                             : where == u"balloon" ? balloonCentre
                                                   : QPoint(8, c.height() - 8);
        QSignalSpy clicked(&c, &agent::Character::Click);
        QTest::mouseClick(&c, Qt::LeftButton, {}, point);
        QCOMPARE(clicked.count(), clicks);
        // The window is shaped to what takes clicks, so the window system sends the rest elsewhere.
        QCOMPARE(c.mask().contains(point), clicks == 1);
    }

    // Offscreen windows get their input straight from the test, so letting a click through to the window
    // beneath cannot be shown here; what decides it on a desktop is that the balloon's window is
    // transparent for input and lies over that window, which is checked instead.
    void balloonLetsInputThrough() {
        QPushButton beneath(QStringLiteral("File Maintenance"));
        beneath.setGeometry(200, 20, 240, 60);
        beneath.show();
        QVERIFY(QTest::qWaitForWindowExposed(&beneath, forms::test::windowWaitMs()));

        agent::Character c(QStringLiteral("merlin"), agent::Character::Look::Wizard);
        c.Show();
        c.MoveTo(200, 1);
        c.Speak(QStringLiteral("You have discharge notice."));
        QTRY_VERIFY_WITH_TIMEOUT(c.balloon()->isVisible(), forms::test::windowWaitMs());
        QWidget* balloon = c.balloon();
        QVERIFY(balloon->isWindow());
        QVERIFY(balloon->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(balloon->windowHandle());
        QVERIFY(balloon->windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
        QVERIFY(balloon->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
        QCOMPARE(balloon->pos(), c.pos());
        QVERIFY(balloon->geometry().intersects(beneath.geometry()));
        QVERIFY(!c.windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));

        // A click on the button under the balloon is the button's.
        QSignalSpy pressed(&beneath, &QPushButton::clicked);
        QSignalSpy characterClicked(&c, &agent::Character::Click);
        QTest::mouseClick(&beneath, Qt::LeftButton);
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(characterClicked.count(), 0);
    }

    // A balloon that comes up while the user types leaves the keyboard where it was.
    void balloonLeavesTheActiveWindowActive() {
        QLineEdit working;
        working.show();
        working.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&working, forms::test::windowWaitMs()));
        agent::Character c(QStringLiteral("Bonzi"), agent::Character::Look::Robot);
        c.Show();
        QTest::qWait(50);
        working.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&working, forms::test::windowWaitMs()));
        c.Speak(QStringLiteral("You have a pending request!"));
        QTRY_VERIFY_WITH_TIMEOUT(c.balloon()->isVisible(), forms::test::windowWaitMs());
        QTest::qWait(50);
        QCOMPARE(QGuiApplication::focusWindow(), working.windowHandle());
        QVERIFY(working.isActiveWindow());
    }

    void balloonGoesWithTheSpeech() {
        agent::Character c(QStringLiteral("Bonzi"), agent::Character::Look::Robot);
        c.Show();
        QTRY_VERIFY_WITH_TIMEOUT(c.isVisible(), forms::test::windowWaitMs());
        QVERIFY(!c.balloon()->isVisible());
        c.Speak(QStringLiteral("You have a pending request!"));
        QTRY_VERIFY_WITH_TIMEOUT(c.balloon()->isVisible(), forms::test::windowWaitMs());
        c.MoveTo(400, 300);
        QTRY_COMPARE_WITH_TIMEOUT(c.balloon()->pos(), c.pos(), forms::test::windowWaitMs());
        c.StopAll();
        QVERIFY(!c.balloon()->isVisible());

        c.Speak(QStringLiteral("Check your pending request list!"));
        QTRY_VERIFY_WITH_TIMEOUT(c.balloon()->isVisible(), forms::test::windowWaitMs());
        c.Hide();
        c.Stop();
        QTRY_VERIFY_WITH_TIMEOUT(!c.isVisible(), forms::test::windowWaitMs());
        QVERIFY(!c.balloon()->isVisible());
    }
    // A character that stands talking bobs by a whole pixel now and then: it is drawn, and the program woken
    // for it, only when its picture changes, a few times a second, not 25; an animation still moves every
    // frame.
    void standingStillIsDrawnOnlyWhenItChanges() {
        QWidget host;
        host.resize(900, 600);
        host.setAutoFillBackground(true);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host, forms::test::windowWaitMs()));
        agent::Character c(QStringLiteral("merlin"), agent::Character::Look::Wizard, &host);
        // Shown and talking at once, as the main window has it announce: about four seconds of talking.
        c.Show();
        c.Speak(QStringLiteral("You have discharge notice. You have discharge notice. Again."));
        QTRY_VERIFY_WITH_TIMEOUT(c.balloon()->isVisible(), forms::test::windowWaitMs());
        const Paints character(&c);
        const int ticks = agent::Character::frameClockTicks();
        QElapsedTimer talking;
        talking.start();
        QTest::qWait(3000);
        const qint64 seconds = qMax<qint64>(1, (talking.elapsed() + 500) / 1000);
        QVERIFY(c.isBusy());
        // The bob's four changes in two seconds, a repaint for the balloon's showing and one to spare.
        QVERIFY2(character.count <= 2 * seconds + 2 && agent::Character::frameClockTicks() - ticks <= 2 * seconds + 2,
                 qPrintable(QStringLiteral("%1 repaints and %2 wake-ups of the frame clock in %3 s of standing")
                                .arg(character.count)
                                .arg(agent::Character::frameClockTicks() - ticks)
                                .arg(seconds)));
        c.StopAll();

        const Paints waving(&c);
        const Paints beneath(&host);
        c.Play(QStringLiteral("Wave"));
        QTRY_VERIFY_WITH_TIMEOUT(!c.isBusy(), forms::test::windowWaitMs());
        // 35 frames in 1.4 s, of which a busy machine may draw fewer; each has the window redraw where the arm
        // was and is, not the whole of the character's rectangle (the wave lifts no body: the first frame and
        // the last, back to the bob, redraw it whole).
        QVERIFY2(waving.count >= 10, qPrintable(QStringLiteral("%1 repaints of a wave").arg(waving.count)));
        const qint64 whole = qint64(c.width()) * c.height();
        QVERIFY2(beneath.pixels <= 2 * whole + (waving.count - 2) * whole / 3,
                 qPrintable(QStringLiteral("%1 repaints of a wave redrew %2 pixels beneath it, %3 its rectangle")
                                .arg(waving.count)
                                .arg(beneath.pixels)
                                .arg(whole)));
    }

    // A frame redrawn only where it differs from the last leaves nothing of the last behind: at any moment of
    // a wave or an announcement, what the window shows is what the host and the character draw afresh.
    void framesRedrawnInPartLeaveNothingBehind() {
        Desk desk(QSize(700, 500));
        QWidget& host = desk.host;
        QVERIFY(QTest::qWaitForWindowExposed(&host, forms::test::windowWaitMs()));
        agent::Character c(QStringLiteral("merlin"), agent::Character::Look::Wizard, &host);
        c.Show();
        c.Play(QStringLiteral("Wave"));
        c.Play(QStringLiteral("announce"));
        c.Speak(QStringLiteral("You have discharge notice."));
        QTRY_VERIFY_WITH_TIMEOUT(c.isVisible(), forms::test::windowWaitMs());
        // Right after each repaint of the character, while neither its clock nor its requests have moved it
        // since (the next request's start hides the balloon, drawn at the window's next repaint): the window's
        // picture against the host and the character drawn afresh.
        const auto shownAsDrawn = [&host] {
            const QImage shown = host.screen()
                                     ->grabWindow(host.winId(), 0, 0, host.width(), host.height())
                                     .toImage()
                                     .convertToFormat(QImage::Format_RGB32);
            return shown == host.grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        int compared = 0;
        QStringList traces;
        QElapsedTimer going;
        going.start();
        const AfterEachPaint check(&c, [&] {
            const int ticks = agent::Character::frameClockTicks();
            const int requests = c.pendingRequests();
            QTimer::singleShot(0, &host, [&, ticks, requests] {
                if (agent::Character::frameClockTicks() != ticks || c.pendingRequests() != requests)
                    return;
                ++compared;
                if (!shownAsDrawn())
                    traces << QString::number(going.elapsed());
            });
        });
        QTRY_VERIFY_WITH_TIMEOUT(!c.isBusy(), 20000);
        QVERIFY2(traces.isEmpty(), qPrintable(QStringLiteral("the last frame left a trace after %1 ms, of %2 compared")
                                                  .arg(traces.join(QStringLiteral(", ")))
                                                  .arg(compared)));
        QVERIFY(compared >= 20);
    }

    // A character on the main window's desk moves 25 times a second while it announces, and the balloon
    // above it is repainted with it. Each of its pictures is drawn once and shown again when it comes round:
    // an animation's frames come round every second, the idle bob's three heights every two, so however long
    // the character goes on, it draws at most those frames, and the balloon draws each text once.
    void eachPictureDrawnOnce_data() {
        QTest::addColumn<int>("look");
        QTest::addColumn<QString>("animation");
        // The frames of one cycle of the animation, and the idle bob's three heights.
        QTest::addColumn<int>("poses");
        QTest::addRow("wizard announcing") << int(agent::Character::Look::Wizard) << "announce" << 25 + 3;
        QTest::addRow("robot waving") << int(agent::Character::Look::Robot) << "Wave" << 25 + 3;
    }
    void eachPictureDrawnOnce() {
        QFETCH(int, look);
        QFETCH(QString, animation);
        QFETCH(int, poses);
        Desk desk(QSize(900, 600));
        QWidget& host = desk.host;
        QVERIFY(QTest::qWaitForWindowExposed(&host, forms::test::windowWaitMs()));
        agent::Character c(QStringLiteral("merlin"), agent::Character::Look(look), &host);
        c.MoveTo(host.mapToGlobal(QPoint(300, 200)).x(), host.mapToGlobal(QPoint(300, 200)).y());
        c.Show();
        QTRY_VERIFY_WITH_TIMEOUT(c.isVisible(), forms::test::windowWaitMs());
        const Paints character(&c);
        const Paints balloon(c.balloon());
        const QStringList texts{QStringLiteral("You have a pending request!"),
                                QStringLiteral("Check your pending request list!")};
        // Three times the frames there are to draw, shown one after the other.
        QElapsedTimer waited;
        waited.start();
        int speeches = 0;
        while (character.count < 3 * poses && waited.elapsed() < 60000) {
            if (!c.isBusy()) {
                c.Play(animation);
                for (const QString& text : texts)
                    c.Speak(text);
                speeches += int(texts.size());
            }
            QTest::qWait(20);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!c.isBusy(), 20000);
        QVERIFY2(character.count >= 3 * poses, qPrintable(QStringLiteral("%1 repaints").arg(character.count)));
        QVERIFY(balloon.count >= speeches);
        const QString drawn = QStringLiteral("%1 pictures of the character drawn for %2 repaints, %3 of the balloon "
                                             "for %4 repaints of %5 speeches of %6 texts")
                                  .arg(c.picturesDrawn())
                                  .arg(character.count)
                                  .arg(c.balloonPicturesDrawn())
                                  .arg(balloon.count)
                                  .arg(speeches)
                                  .arg(texts.size());
        QVERIFY2(c.picturesDrawn() <= poses && c.balloonPicturesDrawn() == int(texts.size()), qPrintable(drawn));
        QCOMPARE(c.spoken().size(), speeches);
        // The shape holds the frame shown.
        QTRY_VERIFY_WITH_TIMEOUT((c.hitArea() - c.mask()).isEmpty(), forms::test::windowWaitMs());
    }

    // Given a host, a character lives inside it, in the room the host gives it, whatever point of the screen
    // it is sent to (a work window above the host stands above the character too). A drag moves it within
    // that room and is no click; a press and release without a move is a click.
    void hostedCharacterKeepsToItsRoomAndMovesWhenDragged() {
        QWidget host;
        host.resize(900, 600);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host, forms::test::windowWaitMs()));
        agent::Character c(QStringLiteral("merlin"), agent::Character::Look::Wizard, &host);
        const QRect room(20, 60, 860, 520);
        c.setRoom([room] { return room; });
        c.Show();
        c.MoveTo(-500, -500);
        c.Speak(QStringLiteral("You have discharge notice."));
        QTRY_VERIFY_WITH_TIMEOUT(c.balloon()->isVisible(), forms::test::windowWaitMs());
        QVERIFY(!c.isWindow());
        QVERIFY(!c.balloon()->isWindow());
        QCOMPARE(c.window(), &host);
        // The move is drawn over a few frames, which a busy machine may still be drawing as the speech starts.
        QTRY_COMPARE_WITH_TIMEOUT(c.pos(), room.topLeft(), forms::test::windowWaitMs());
        QTRY_COMPARE_WITH_TIMEOUT(c.balloon()->pos(), c.pos(), forms::test::windowWaitMs());
        QTRY_VERIFY_WITH_TIMEOUT(!c.isBusy(), forms::test::windowWaitMs());

        QSignalSpy clicked(&c, &agent::Character::Click);
        const QPoint at = c.hitArea().boundingRect().center();
        QVERIFY(c.hitArea().contains(at));
        QTest::mousePress(&c, Qt::LeftButton, {}, at);
        QTest::mouseMove(&c, at + QPoint(120, 80));
        QTest::mouseRelease(&c, Qt::LeftButton, {}, at + QPoint(120, 80));
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(c.pos(), room.topLeft() + QPoint(120, 80));
        // Dragged past the room's edge, it stops at the edge.
        const QPoint from = c.hitArea().boundingRect().center();
        QTest::mousePress(&c, Qt::LeftButton, {}, from);
        QTest::mouseMove(&c, from + QPoint(2000, 2000));
        QTest::mouseRelease(&c, Qt::LeftButton, {}, from + QPoint(2000, 2000));
        QCOMPARE(clicked.count(), 0);
        QVERIFY(room.contains(c.geometry()));
        QTest::mouseClick(&c, Qt::LeftButton, {}, c.hitArea().boundingRect().center());
        QCOMPARE(clicked.count(), 1);
    }
};

QTEST_MAIN(TestCharacter)
#include "test_character.moc"
