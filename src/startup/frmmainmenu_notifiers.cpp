// The notifiers of the main window: the timers that poll for pending nurse requests, discharge notices
// and package requests, the blinking signals and the two announcing characters. Every poll is one small
// query; a poll that fails is reported once (status bar and log) and polling goes on.

#include "common/connections.h"
#include "common/openers.h"
#include "common/sessionstate.h"
#include "platform/agent/character.h"
#include "platform/db/dberror.h"
#include "platform/forms/msgbox.h"
#include "startup/frmmainmenu.h"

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

void frmMainMenu::startNotifiers() {
    tmrNotice_Timer();
    if (settings().IsCommunicationButtonEnable)
        m_cmdCommunication->setVisible(true);
    Timer1_Timer();
    Timer1.start();
    Timer7.start();
    Timer8.start();
}

void frmMainMenu::pollSucceeded(const QString& poll) {
    if (m_failedPolls.remove(poll) == 0)
        return;
    m_panelNotice->setText(m_failedPolls.isEmpty() ? QString()
                                                   : QStringLiteral("Cannot check ") + m_failedPolls.keys().first() +
                                                         QStringLiteral(": ") + m_failedPolls.values().first());
}

void frmMainMenu::pollFailed(const QString& poll, const QString& message) {
    if (m_failedPolls.contains(poll))
        return;
    m_failedPolls.insert(poll, message);
    ++m_pollFailureReports;
    qWarning("cannot check %s: %s", qPrintable(poll), qPrintable(message));
    m_panelNotice->setText(QStringLiteral("Cannot check ") + poll + QStringLiteral(": ") + message);
}

void frmMainMenu::Timer1_Timer() {
    int total = 0;
    try {
        const db::Recordset rs = common::sharedConnection().call(QStringLiteral("Clinical_area..sp_PulmoCheckPending"));
        total = rs.eof() ? 0 : rs.value(QStringLiteral("TotalPending")).toInt();
        pollSucceeded(kPendingPoll);
    } catch (const db::DbError& e) {
        pollFailed(kPendingPoll, e.message());
        return;
    }
    if (total > 0) {
        m_cmdCommunication->setVisible(settings().IsCommunicationButtonEnable);
        m_Label1->setVisible(true);
        if (!Timer2.isActive())
            Timer2.start();
        if (settings().IsAllowBonzi && mainmenu::shouldAnnounce(m_bonzi->isBusy(), total, m_lastPending))
            BonziAnnouncePending();
    } else {
        Timer2.stop();
        m_Label1->setVisible(false);
        m_cmdCommunication->setVisible(false);
        m_bonzi->StopAll();
        m_bonzi->Hide();
    }
    m_lastPending = total;
}

void frmMainMenu::Timer2_Timer() {
    QWidget* target = settings().IsCommunicationButtonEnable ? static_cast<QWidget*>(m_cmdCommunication)
                                                             : static_cast<QWidget*>(m_Label1);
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
    try {
        const db::Recordset rs =
            common::userConnection().call(QStringLiteral("Clinical_Area..sp_Pulmo_LoadDischargeNoticeCount"));
        const int count = rs.eof() ? 0 : rs.value(QStringLiteral("recCount")).toInt();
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
    } catch (const db::DbError& e) {
        pollFailed(kNoticePoll, e.message());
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
        .scalar(QStringLiteral("SELECT COUNT(*) AS RecCount FROM STATION..tbNurseLogBook A "
                               "WHERE A.PackageID <> '' AND A.RevenueID = ? AND A.RecordStatus = ? "
                               "AND A.RequestPrintDate IS NULL"),
                {QStringLiteral("PA"), QStringLiteral("X")})
        .toInt();
}

void frmMainMenu::Timer7_Timer() {
    try {
        const int count = countPackages();
        pollSucceeded(kPackagePoll);
        if (count > 0) {
            Timer8.start();
            m_cmdPackage->setVisible(true);
        } else {
            Timer8.stop();
            m_cmdPackage->setVisible(false);
        }
    } catch (const db::DbError& e) {
        pollFailed(kPackagePoll, e.message());
    }
}

void frmMainMenu::Timer8_Timer() {
    if (m_packageBlink) {
        for (int step = 0; step < 12; ++step)
            paint(m_cmdPackage, mainmenu::blinkColour(step));
    } else {
        paint(m_cmdPackage, QColor(64, 64, 0));
    }
    m_packageBlink = !m_packageBlink;
    try {
        const int count = countPackages();
        pollSucceeded(kPackagePoll);
        if (count > 0) {
            m_cmdPackage->setVisible(true);
        } else {
            m_cmdPackage->setVisible(false);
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
    m_labelnext->setText(text.left(m_marquee));
    ++m_marquee;
}

void frmMainMenu::showPendingList(const QString& procedure, bool touchBonzi, bool informationIcon) {
    try {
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
    } catch (const db::DbError& e) {
        // The button, the label and F2 trap nothing by design, but a handler must never take the
        // program down: their failure is shown like the others'.
        forms::msgBox(e.message());
    }
}

void frmMainMenu::OpenPendingRequests() {
    showPendingList(QStringLiteral("Clinical_Area..sp_pulmoCommunication"), true, false);
}

void frmMainMenu::cmdCommunication_Click() {
    showPendingList(QStringLiteral("Clinical_Area..sp_PulmoCommunication"), true, true);
}

void frmMainMenu::cmdPending_Click() {
    showPendingList(QStringLiteral("Clinical_Area..sp_PulmoCommunication"), false, true);
}
