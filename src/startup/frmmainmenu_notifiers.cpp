// The notifiers of the main window: the timers that poll for pending nurse requests, discharge notices
// and package requests, the blinking signals and the two announcing characters. Every poll is one small
// query; a poll that fails is reported once (status bar and log) and polling goes on.

#include "common/commandrights.h"
#include "common/connections.h"
#include "common/openers.h"
#include "common/sessionstate.h"
#include "platform/agent/character.h"
#include "platform/db/dberror.h"
#include "platform/forms/msgbox.h"
#include "startup/frmmainmenu.h"
#include "startup/frmmainmenuqueries.h"
#include "ui_frmmainmenu.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

void paint(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::Button, colour);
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

void frmMainMenu::pollSucceeded(const QString& poll) {
    if (m_failedPolls.remove(poll) == 0)
        return;
    ui->panelNotice->setText(m_failedPolls.isEmpty() ? QString()
                                                   : QStringLiteral("Cannot check ") + m_failedPolls.keys().first() +
                                                         QStringLiteral(": ") + m_failedPolls.values().first());
}

void frmMainMenu::pollFailed(const QString& poll, const QString& message) {
    if (m_failedPolls.contains(poll))
        return;
    m_failedPolls.insert(poll, message);
    ++m_pollFailureReports;
    qWarning("cannot check %s: %s", qPrintable(poll), qPrintable(message));
    ui->panelNotice->setText(QStringLiteral("Cannot check ") + poll + QStringLiteral(": ") + message);
}

void frmMainMenu::Timer1_Timer() {
    showPending(readPending());
}

frmMainMenu::PollAnswer frmMainMenu::readPending() {
    return readCount(common::sharedConnection, mainmenu::queries::CheckPending, QStringLiteral("TotalPending"));
}

// The connection is asked for inside, since asking for it may fail too (a closed one) and is a failed poll.
frmMainMenu::PollAnswer frmMainMenu::readCount(db::Connection& (*connection)(), const QString& procedure,
                                              const QString& column) {
    PollAnswer answer;
    try {
        const db::Recordset rs = connection().call(procedure);
        answer.count = rs.eof() ? 0 : rs.value(column).toInt();
    } catch (const db::DbError& e) {
        answer.failed = true;
        answer.failure = e.message();
    }
    return answer;
}

void frmMainMenu::showPending(const PollAnswer& answer) {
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
    QWidget* target = settings().IsCommunicationButtonEnable ? static_cast<QWidget*>(ui->cmdCommunication)
                                                             : static_cast<QWidget*>(ui->Label1);
    paint(target, mainmenu::blinkColour(m_blinkStep));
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
    return readCount(common::userConnection, mainmenu::queries::DischargeNoticeCount, QStringLiteral("recCount"));
}

// Shows what the discharge-notice poll read, and waits for the next.
void frmMainMenu::showNotices(const PollAnswer& answer) {
    if (answer.failed) {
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

int frmMainMenu::countPackages() {
    return common::sharedConnection()
        .scalar(mainmenu::queries::PackageCount.sql, {QStringLiteral("PA"), QStringLiteral("X")})
        .toInt();
}

void frmMainMenu::Timer7_Timer() {
    try {
        const int count = countPackages();
        pollSucceeded(kPackagePoll);
        if (count > 0) {
            Timer8.start();
            ui->cmdPackage->setVisible(true);
        } else {
            Timer8.stop();
            ui->cmdPackage->setVisible(false);
        }
    } catch (const db::DbError& e) {
        pollFailed(kPackagePoll, e.message());
    }
}

void frmMainMenu::Timer8_Timer() {
    if (m_packageBlink) {
        for (int step = 0; step < 12; ++step)
            paint(ui->cmdPackage, mainmenu::blinkColour(step));
    } else {
        paint(ui->cmdPackage, QColor(64, 64, 0));
    }
    m_packageBlink = !m_packageBlink;
    try {
        const int count = countPackages();
        pollSucceeded(kPackagePoll);
        if (count > 0) {
            ui->cmdPackage->setVisible(true);
        } else {
            ui->cmdPackage->setVisible(false);
            Timer8.stop();
        }
    } catch (const db::DbError& e) {
        // Blinking stops until the six-second poll finds the database again.
        Timer8.stop();
        pollFailed(kPackagePoll, e.message());
    }
}

void frmMainMenu::tmrLight_Timer() {
    const QString text = QStringLiteral("Today is Holiday");
    if (m_marquee > text.size()) {
        m_marquee = 1;
        return;
    }
    ui->labelnext->setText(text.left(m_marquee));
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
