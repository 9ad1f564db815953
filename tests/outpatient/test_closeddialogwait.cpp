// A question answered over a list, and the step then waiting for another workstation: on a real X display
// (a virtual one the test starts, drawn as a desktop without a compositor draws it), the screen where the
// question box stood shows the list beneath it again while the step waits, not the box. Read from the
// display itself, by a connection of its own, in the middle of the wait; the revocation is then read back.

#include "charging/frmrequest.h"
#include "outpatient/frmcommunication.h"
#include "outpatientsupport.h"
#include "platform/db/connection.h"
#include "platform/forms/modaltest.h"
#include "suite/recordsetmodel.h"
#include "support/virtualdesktop.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <xcb/xcb.h>

using namespace chargingtest;
using namespace outpatienttest;

namespace {

// How long the other workstation holds the nurse's request (and, on the embedded file, the file).
constexpr int kHeldMs = 4000;
// When the screen is read, after the question was answered.
constexpr int kReadAfterMs = 1500;

// What the display shows in a rectangle of its screen, read by a connection of its own (from any thread).
QImage shownOnDisplay(const QRect& r) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    QImage out;
    if (!xcb_connection_has_error(c)) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_get_image_reply_t* reply =
            xcb_get_image_reply(c,
                                xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, qint16(r.x()), qint16(r.y()),
                                              quint16(r.width()), quint16(r.height()), ~0u),
                                nullptr);
        if (reply && xcb_get_image_data_length(reply) >= r.width() * r.height() * 4)
            out = QImage(xcb_get_image_data(reply), r.width(), r.height(), r.width() * 4, QImage::Format_RGB32)
                      .copy();
        free(reply);
    }
    xcb_disconnect(c);
    return out;
}

// Of the pixels where the box differed from the window beneath it, the share the screen still shows as the
// box showed them.
double shareOfTheBoxStillShown(const QImage& beneath, const QImage& box, const QImage& during) {
    int differing = 0;
    int stillBox = 0;
    for (int y = 0; y < box.height(); ++y) {
        for (int x = 0; x < box.width(); ++x) {
            const QRgb shownByBox = box.pixel(x, y) & RGB_MASK;
            if (shownByBox == (beneath.pixel(x, y) & RGB_MASK))
                continue;
            ++differing;
            stillBox += (during.pixel(x, y) & RGB_MASK) == shownByBox ? 1 : 0;
        }
    }
    return differing == 0 ? 1.0 : double(stillBox) / differing;
}

// Clicks a button of the message box that is up, as soon as one is, and runs `before` on it first.
void answerBoxWhenShown(QMessageBox::StandardButton button, const std::function<void(QMessageBox*)>& before) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, button, before] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !box->button(button))
            return;
        poll->stop();
        poll->deleteLater();
        if (before)
            before(box);
        QTest::mouseClick(box->button(button), Qt::LeftButton);
    });
    poll->start(50);
}

} // namespace

class TestClosedDialogWait : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;
    db::Connection& db() { return m_fixture->db(); }

private Q_SLOTS:
    void init() {
        m_fixture = outPatientSession();
        frmRequest::instance().resetMembers();
        charging::provideWindows();
    }
    void cleanup() {
        if (frmCommunication::instance().isVisible())
            frmCommunication::instance().reject();
        m_fixture.reset();
    }

    void answeredQuestionGoneFromTheScreenWhileTheStepWaits() {
        frmCommunication& list = frmCommunication::instance();
        list.open();
        QVERIFY(QTest::qWaitForWindowExposed(&list, forms::test::windowWaitMs()));
        list.mfgrdPatient()->setCurrentIndex(list.model()->index(0, 0));
        QCOMPARE(list.model()->text(0, 0), QStringLiteral("250102"));
        QImage beneath;
        QImage box;
        QImage during;
        QRect boxAt;
        std::atomic<bool> held{false};
        std::atomic<bool> answered{false};
        // Another workstation holds the request's rows from now until kHeldMs after the question is answered.
        std::thread other([&, fixture = m_fixture.get()] {
            auto another = fixture->openAnother();
            db::Transaction tx(*another);
            another->execute(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET Printed = Printed WHERE "
                                            "IdNum = '250102'"));
            held = true;
            for (int i = 0; i < 600 && !answered; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::this_thread::sleep_for(std::chrono::milliseconds(kHeldMs));
        });
        std::thread reader;
        QElapsedTimer sinceAnswer;
        QTRY_VERIFY_WITH_TIMEOUT(held, 30000);
        answerBoxWhenShown(QMessageBox::Yes, [&](QMessageBox* question) {
            QVERIFY(QTest::qWaitForWindowExposed(question, forms::test::windowWaitMs()));
            QTest::qWait(300); // drawn on the display
            boxAt = question->geometry();
            box = shownOnDisplay(boxAt);
            // The list beneath, as it draws itself there.
            beneath = list.grab(QRect(list.mapFromGlobal(boxAt.topLeft()), boxAt.size()))
                          .toImage()
                          .convertToFormat(QImage::Format_RGB32);
            answered = true;
            sinceAnswer.start();
            reader = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(kReadAfterMs));
                during = shownOnDisplay(boxAt);
            });
        });
        answerBoxWhenShown(QMessageBox::Ok, {});
        QTest::mouseClick(child<QPushButton>(&list, "cmdRevoke"), Qt::LeftButton);
        const qint64 waitedMs = sinceAnswer.isValid() ? sinceAnswer.elapsed() : -1;
        other.join();
        if (reader.joinable())
            reader.join();
        QVERIFY2(waitedMs >= kReadAfterMs, qPrintable(QString::number(waitedMs)));
        QVERIFY(!box.isNull() && !beneath.isNull() && !during.isNull());
        if (!qEnvironmentVariableIsEmpty("PULMO_TEST_PICTURES")) {
            const QString folder = qEnvironmentVariable("PULMO_TEST_PICTURES");
            box.save(folder + QStringLiteral("/question.png"));
            beneath.save(folder + QStringLiteral("/beneath.png"));
            during.save(folder + QStringLiteral("/during.png"));
        }
        const double still = shareOfTheBoxStillShown(beneath, box, during);
        QVERIFY2(still < 0.05, qPrintable(QStringLiteral("%1 % of the question box (%2 x %3 at %4,%5) still on the "
                                                         "screen %6 ms into a wait of %7 ms")
                                              .arg(still * 100, 0, 'f', 1)
                                              .arg(boxAt.width())
                                              .arg(boxAt.height())
                                              .arg(boxAt.x())
                                              .arg(boxAt.y())
                                              .arg(kReadAfterMs)
                                              .arg(waitedMs)));
        QCOMPARE(rowsOf(db(),
                        "SELECT RequestNum, RecordStatus, RevokedBy FROM STATION..tbNurseCommunicationFile WHERE "
                        "IdNum = '250102' ORDER BY RequestNum"),
                 (QList<QStringList>{{"88101", "R", "1001"}, {"88102", "R", "1001"}, {"88103", "R", "1001"}}));
    }
};

// The test's own X display, started before the application connects to it.
int main(int argc, char** argv) {
    testsupport::VirtualDesktop display;
    if (!display.startForApplication(QSize(1366, 768), false)) {
        std::fprintf(stderr, "test_closeddialogwait: %s\n", qPrintable(display.why()));
        return 1;
    }
    QApplication app(argc, argv);
    TestClosedDialogWait test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_closeddialogwait.moc"
