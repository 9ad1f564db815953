// The notifiers of the main window: the timers that poll for pending nurse requests, discharge notices
// and package requests, the blinking signals and the two announcing characters. Every poll is one small
// query; a poll that fails is reported once (status bar and log) and polling goes on. A poll that finds
// the connection at work on a long statement (a report's data being read) waits for its next turn and
// says so on the status line, as a wait and not a failure. A poll that finds the database gone tries to
// open it again only briefly (Connection::asPoll): the half minute of tries is left to the user's next step.

#include "common/commandrights.h"
#include "common/connections.h"
#include "common/openers.h"
#include "common/sessionstate.h"
#include "platform/agent/character.h"
#include "platform/db/dberror.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/readablecolours.h"
#include "startup/frmmainmenu.h"
#include "startup/frmmainmenuqueries.h"
#include "ui_frmmainmenu.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// A blink's colour as the widget's ground, its text in its designed colour where that reads on it, else in
// the one that does, whatever the desktop's palette: every phase of the blink can be read.
void paint(QWidget* w, const QColor& colour, const QColor& designedText) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::Button, colour);
    const QColor plain = QApplication::palette(w).color(QPalette::ButtonText);
    const QColor text = forms::readableOn(colour, designedText, plain);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::ButtonText, text);
    w->setPalette(p);
}

const QString kPendingPoll = QStringLiteral("pending nurse requests");
const QString kNoticePoll = QStringLiteral("discharge notices");
const QString kPackagePoll = QStringLiteral("package requests");

} // namespace

void frmMainMenu::startNotifiers(const PollAnswer& pending, const PollAnswer& notices) {
    tmrNotice.stop();
    showNotices(notices);
    if (settings().IsCommunicationButtonEnable)
        ui->cmdCommunication->setVisible(true);
    showPending(pending);
    Timer1.start();
    Timer7.start();
    Timer8.start();
}

// The status line's word on the polls: the first failure standing, in red; else the polls waiting for the
// connection, in the line's own colour; else nothing.
void frmMainMenu::showPollState() {
    QPalette p = ui->panelNotice->palette();
    const QColor plain = ui->panelUser->palette().color(QPalette::WindowText);
    p.setColor(QPalette::WindowText,
               m_failedPolls.isEmpty()
                   ? plain
                   : forms::readableOn(ui->panelUser->palette().color(QPalette::Window), QColor(160, 16, 16), plain));
    ui->panelNotice->setPalette(p);
    if (!m_failedPolls.isEmpty()) {
        const auto first = m_failedPolls.constBegin();
        ui->panelNotice->setText(QStringLiteral("Cannot check ") + first.key() + QStringLiteral(": ") + first.value());
    } else if (!m_waitingPolls.isEmpty()) {
        QStringList polls = m_waitingPolls;
        const QString last = polls.takeLast();
        const QString named = polls.isEmpty() ? last : polls.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
        ui->panelNotice->setText(QStringLiteral("A report is being read: ") + named +
                                 QStringLiteral(" are checked again once it is read."));
    } else {
        ui->panelNotice->setText(QString());
    }
}

void frmMainMenu::pollSucceeded(const QString& poll) {
    const bool failed = m_failedPolls.remove(poll) > 0;
    const bool waited = m_waitingPolls.removeAll(poll) > 0;
    if (failed || waited)
        showPollState();
}

void frmMainMenu::pollFailed(const QString& poll, const QString& message) {
    m_waitingPolls.removeAll(poll);
    if (m_failedPolls.contains(poll))
        return;
    m_failedPolls.insert(poll, message);
    ++m_pollFailureReports;
    qWarning("cannot check %s: %s", qPrintable(poll), qPrintable(message));
    showPollState();
}

void frmMainMenu::Timer1_Timer() {
    showPending(readPending());
}

frmMainMenu::PollAnswer frmMainMenu::readPending() {
    return readCount(common::sharedConnection, countPending);
}

int frmMainMenu::countPending(db::Connection& c) {
    const db::Recordset rs = c.call(mainmenu::queries::CheckPending);
    return rs.eof() ? 0 : rs.value(QStringLiteral("TotalPending")).toInt();
}

// The connection is asked for inside, since asking for it may fail too (a closed one) and is a failed poll.
frmMainMenu::PollAnswer frmMainMenu::readCount(db::Connection& (*connection)(),
                                              const std::function<int(db::Connection&)>& count) {
    PollAnswer answer;
    try {
        db::Connection& c = connection();
        if (c.isBusy()) {
            answer.busy = true;
            return answer;
        }
        c.asPoll([&] { answer.count = count(c); });
    } catch (const db::DbError& e) {
        answer.failed = true;
        answer.failure = e.message();
    }
    return answer;
}

// A poll that found its connection at work says that it waits; the signals stay as the last poll left them.
bool frmMainMenu::waitsForItsTurn(const QString& poll, const PollAnswer& answer) {
    if (!answer.busy)
        return false;
    if (!m_waitingPolls.contains(poll)) {
        m_waitingPolls << poll;
        showPollState();
    }
    return true;
}

void frmMainMenu::showPending(const PollAnswer& answer) {
    if (waitsForItsTurn(kPendingPoll, answer))
        return;
    if (answer.failed) {
        pollFailed(kPendingPoll, answer.failure);
        return;
    }
    pollSucceeded(kPendingPoll);
    const int total = answer.count;
    if (total > 0) {
        ui->cmdCommunication->setVisible(settings().IsCommunicationButtonEnable);
        ui->Label1->setVisible(true);
        if (!Timer2.isActive())
            Timer2.start();
        if (settings().IsAllowBonzi && mainmenu::shouldAnnounce(m_bonzi->isBusy(), total, m_lastPending))
            BonziAnnouncePending();
    } else {
        Timer2.stop();
        ui->Label1->setVisible(false);
        ui->cmdCommunication->setVisible(false);
        m_bonzi->StopAll();
        m_bonzi->Hide();
    }
    m_lastPending = total;
}

void frmMainMenu::Timer2_Timer() {
    if (settings().IsCommunicationButtonEnable)
        paint(ui->cmdCommunication, mainmenu::blinkColour(m_blinkStep),
              QApplication::palette(ui->cmdCommunication).color(QPalette::ButtonText));
    else
        paint(ui->Label1, mainmenu::blinkColour(m_blinkStep), m_signalText);
    m_blinkStep = (m_blinkStep + 1) % 12;
}

void frmMainMenu::BonziAnnouncePending() {
    agent::Character& b = *m_bonzi;
    const QString pending = QStringLiteral("You have a pending request!");
    const QString check = QStringLiteral("Check your pending request list!");
    b.Play(QStringLiteral("Wave"));
    b.Show();
    b.MoveTo(1150, 200);
    b.Play(QStringLiteral("MailCheckFull"));
    b.Speak(pending);
    b.Play(QStringLiteral("MailNext"));
    b.Speak(pending);
    b.Speak(pending);
    b.Play(QStringLiteral("MailReturn"));
    b.Play(QStringLiteral("GetAttention"));
    b.Speak(pending);
    b.Speak(check);
    b.Speak(pending);
    b.Speak(check);
    b.Play(QStringLiteral("idle1_1"));
}

void frmMainMenu::tmrNotice_Timer() {
    tmrNotice.stop();
    showNotices(readNotices());
}

frmMainMenu::PollAnswer frmMainMenu::readNotices() {
    return readCount(common::userConnection, countNotices);
}

int frmMainMenu::countNotices(db::Connection& c) {
    const db::Recordset rs = c.call(mainmenu::queries::DischargeNoticeCount);
    return rs.eof() ? 0 : rs.value(QStringLiteral("recCount")).toInt();
}

// Shows what the discharge-notice poll read, and waits for the next.
void frmMainMenu::showNotices(const PollAnswer& answer) {
    if (waitsForItsTurn(kNoticePoll, answer)) {
        // asked again at the next turn
    } else if (answer.failed) {
        pollFailed(kNoticePoll, answer.failure);
    } else {
        const int count = answer.count;
        pollSucceeded(kNoticePoll);
        if (count > 0) {
            tmrMerlin.stop();
            if (mainmenu::shouldAnnounce(m_merlin->isBusy(), count, m_lastNotices))
                MerlinAnnounceDischarge();
            tmrMerlin.start();
        } else {
            tmrMerlin.stop();
            m_merlin->StopAll();
            m_merlin->Hide();
        }
        m_lastNotices = count;
    }
    tmrNotice.start();
}

void frmMainMenu::tmrMerlin_Timer() {
    // The repeat waits for the last announcement to finish instead of queueing behind it.
    if (!m_merlin->isBusy())
        MerlinAnnounceDischarge();
}

void frmMainMenu::MerlinAnnounceDischarge() {
    agent::Character& m = *m_merlin;
    m.Show();
    m.MoveTo(200, 1);
    m.Play(QStringLiteral("announce"));
    m.Speak(QStringLiteral("You have discharge notice."));
}

frmMainMenu::PollAnswer frmMainMenu::readPackages() {
    return readCount(common::sharedConnection, [](db::Connection& c) {
        return c.scalar(mainmenu::queries::PackageCount.sql, {QStringLiteral("PA"), QStringLiteral("X")}).toInt();
    });
}

void frmMainMenu::Timer7_Timer() {
    const PollAnswer answer = readPackages();
    if (waitsForItsTurn(kPackagePoll, answer))
        return;
    if (answer.failed) {
        pollFailed(kPackagePoll, answer.failure);
        return;
    }
    pollSucceeded(kPackagePoll);
    if (answer.count > 0) {
        Timer8.start();
        ui->cmdPackage->setVisible(true);
    } else {
        Timer8.stop();
        ui->cmdPackage->setVisible(false);
    }
}

void frmMainMenu::Timer8_Timer() {
    // The blink's pass through its twelve colours ends on the last: no drawing comes between them, so the
    // button takes that one at once.
    paint(ui->cmdPackage, m_packageBlink ? mainmenu::blinkColour(11) : QColor(64, 64, 0),
          QApplication::palette(ui->cmdPackage).color(QPalette::ButtonText));
    m_packageBlink = !m_packageBlink;
    const PollAnswer answer = readPackages();
    if (waitsForItsTurn(kPackagePoll, answer))
        return;
    if (answer.failed) {
        // Blinking stops until the six-second poll finds the database again.
        Timer8.stop();
        pollFailed(kPackagePoll, answer.failure);
        return;
    }
    pollSucceeded(kPackagePoll);
    if (answer.count > 0) {
        ui->cmdPackage->setVisible(true);
    } else {
        ui->cmdPackage->setVisible(false);
        Timer8.stop();
    }
}

void frmMainMenu::tmrLight_Timer() {
    // Nothing shows the marquee once the splash has hidden it: it waits, where it is, until its label shows
    // again (see eventFilter), rather than wake the program twenty times a second for nothing seen.
    if (ui->labelnext->isHidden()) {
        tmrLight.stop();
        m_marqueeWaits = true;
        return;
    }
    const QString text = QStringLiteral("Today is Holiday");
    if (m_marquee > text.size()) {
        m_marquee = 1;
        return;
    }
    // Written into the label while it shows; kept for when it shows again (see eventFilter).
    m_marqueeText = text.left(m_marquee);
    if (ui->labelnext->isVisible())
        ui->labelnext->setText(m_marqueeText);
    ++m_marquee;
}

// A failing statement goes to the handler's boundary, which shows it once, whichever of the three
// openers ran.
void frmMainMenu::showPendingList(const QString& procedure, bool touchBonzi, bool informationIcon) {
    const db::Recordset rs = common::sharedConnection().call(procedure);
    if (rs.eof()) {
        if (touchBonzi) {
            m_bonzi->StopAll();
            m_bonzi->Hide();
        }
        forms::msgBox(QStringLiteral("No data found."), forms::Buttons::Ok,
                      informationIcon ? forms::Icon::Information : forms::Icon::None, QStringLiteral("Message"));
        return;
    }
    openers::communications().show(openers::Showing::Modeless);
}

void frmMainMenu::OpenPendingRequests() {
    showPendingList(mainmenu::queries::CommunicationForCharacter, true, false);
}

void frmMainMenu::cmdCommunication_Click() {
    showPendingList(mainmenu::queries::Communication, true, true);
}

void frmMainMenu::cmdPending_Click() {
    showPendingList(mainmenu::queries::Communication, false, true);
}

// A click on the discharge character is a road to the discharge notices, behind the same right as the
// button bar's item.
void frmMainMenu::Agent1_Click() {
    if (commands::mayRun(commands::Command::DischargeNotice))
        OpenDischargeNotice();
}

void frmMainMenu::Agent2_Click() {
    OpenPendingRequests();
}
