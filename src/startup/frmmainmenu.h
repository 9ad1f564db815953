#pragma once

#include "startup/frmmainmenurules.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

class QKeyEvent;
class QLabel;
class QMenu;
class QAction;
class QPushButton;
class QToolButton;
class QWidget;
namespace Ui {
class frmMainMenu;
}
namespace agent {
class Character;
}
namespace db {
class Connection;
class DbError;
} // namespace db
namespace forms {
class ReadyLayer;
}
namespace suite {
class DrugList;
}

// The program's one long-lived window: the button bar and its dispatcher, the menu bar, the notifiers
// with their two characters, and the status bar. Showing it the first time runs its load; closing it
// writes the last click-trail text, closes the user's log-in row and, with no window left, ends the
// program.
class frmMainMenu : public QMainWindow {
    Q_OBJECT
public:
    static frmMainMenu& instance();
    // Tests: destroys the window without its unload, so the next instance() starts a new run.
    static void resetInstance();

    // What the load creates by name; tests put their own in place.
    using DrugListFactory = std::function<std::shared_ptr<suite::DrugList>(bool byGeneric)>;
    static void setDrugListFactory(DrugListFactory factory);

    void setVisible(bool visible) override;
    bool isLoaded() const { return m_loaded; }
    // While the log-in dialog waits for the user: what the window's load and first drawing would otherwise
    // do after the log-in and needs no session (the button bar with its first group open, the styles and
    // the layout of the hidden window).
    void readyWhileWaiting();
    // The counts the first polls read (pending nurse requests, discharge notices), on a connection.
    static int countPending(db::Connection& c);
    static int countNotices(db::Connection& c);

    // The "Bonzi" character, which the out-patient request window stops when it closes.
    agent::Character& Bonzi() const { return *m_bonzi; }
    agent::Character& Merlin() const { return *m_merlin; }
    // How many times the logo's drawing has been played since the window was made, onto the window or onto a
    // picture of it (the diagnostics of a run).
    int logoDrawings() const;
    // A report launched as the menus launch it (the census refreshed first), shown in the viewer until it is
    // closed: the menus' one road to the report engine, which the launch probe also takes.
    void launchReport(const mainmenu::ReportLaunch& launch);

    // Button bar.
    int openGroup() const { return m_openGroup; }
    void cmdMainMenu_Click(int index);
    void fltSubMenu_Click(int index);
    void RunSubMenu(int index);

    // Dispatcher actions written out in the window itself.
    void OpenChargeEntry();
    void OpenDischargeNotice();
    // The characters' clicks: the discharge notices (behind their right) and the pending nurse requests.
    void Agent1_Click();
    void Agent2_Click();
    void btnTransaction_Click();
    void cmdPackage_Click();

    // Notifiers.
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer7_Timer();
    void Timer8_Timer();
    void tmrNotice_Timer();
    void tmrMerlin_Timer();
    void tmrLight_Timer();
    void BonziAnnouncePending();
    void MerlinAnnounceDischarge();
    void OpenPendingRequests();
    void cmdCommunication_Click();
    void cmdPending_Click();
    // Polls that failed since the last success, each reported once.
    int pollFailureReports() const { return m_pollFailureReports; }

    // Menu bar: the items the window handles itself.
    void mnuInRequest_Click();
    void mnuCancellation_Click();
    void mnuCancelResult_Click();
    void mnuLedger_Click();
    void mnuLock_Click();
    void mnuUserLog_Click();
    void mnuPending_Click();
    void mnuPharma_Click();
    void mnuCSR_Click();
    // The report launchers of the menus, by the item's name.
    void runReportLauncher(const QString& control);

    // Tests and the dispatcher: visibility of a menu item or control by its name.
    bool isNamedVisible(const QString& name) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmMainMenu();
    ~frmMainMenu() override;
    void wireControls();
    void wireMenus();
    void wireReportLaunchers();
    void wireTimers();
    void Form_Load();
    void makeFace();
    void openFirstGroup();
    void readyDrawingSurface();
    void Form_KeyDown(int keyCode);
    void Form_Unload();
    // The user's session ends with the program: the trail's last text, the log-in row closed, the drug
    // list let go.
    void EndSession();
    void applySiteSwitches();
    void showCurrentUser();
    void setNamedVisible(const QString& name, bool visible);
    void updateClock();
    void sayOnStatusLine(const QString& text, int timeoutMs);
    void menuBarKey();
    bool menuBarCommandKey(const QKeyEvent* key);

    // Button bar (frmmainmenu_buttonbar.cpp).
    void BuildMainMenu();
    void CreateMainButtons(const QStringList& captions);
    void StackMainButtons(int index);
    // An item's caption in its colours: standing out while the keyboard is on its button.
    void markSubMenuCaption(int index, bool focused);
    void FillSubMenu();
    void ShowSubMenu(const QStringList& captions);
    void SetSubMenuTips(const QStringList& tips);
    void fltSubMenu_MouseOver(int index);

    // Dispatcher (frmmainmenu_dispatch.cpp).
    void runCensus(const mainmenu::ReportLaunch& launch);
    void runTransactionReport();
    void runStatisticalReport();
    void popUp(QMenu* menu);

    // Notifiers (frmmainmenu_notifiers.cpp). A poll reads its count, then shows what it read; the first two
    // read while the splash is up and show once it is gone. A poll that finds its connection at work on a
    // long statement (busy) reads nothing and waits for its next turn.
    struct PollAnswer {
        int count = 0;
        bool busy = false;
        bool failed = false;
        QString failure;
    };
    PollAnswer readPending();
    PollAnswer readNotices();
    PollAnswer readPackages();
    static PollAnswer readCount(db::Connection& (*connection)(), const std::function<int(db::Connection&)>& count);
    void showPending(const PollAnswer& answer);
    void showNotices(const PollAnswer& answer);
    void startNotifiers(const PollAnswer& pending, const PollAnswer& notices);
    bool waitsForItsTurn(const QString& poll, const PollAnswer& answer);
    void pollSucceeded(const QString& poll);
    void pollFailed(const QString& poll, const QString& message);
    void showPollState();
    void showPendingList(const QString& procedure, bool touchBonzi, bool informationIcon);

    bool m_loaded = false;
    bool m_barReady = false; // the bar built and its first group opened ahead of the load
    bool m_unloaded = false;
    int m_openGroup = 4;
    int m_iconBase = 1;

    std::unique_ptr<Ui::frmMainMenu> ui;
    // The button bar, built from the item table at the load.
    QList<QPushButton*> m_cmdMainMenu;
    QList<QToolButton*> m_fltSubMenu;
    // The item of the button bar run from the keyboard, while it runs.
    QPointer<QToolButton> m_keyboardItem;
    QList<QLabel*> m_lblSubMenus;
    QHash<QString, QMenu*> m_menus;

    QRect characterRoom() const;
    std::unique_ptr<agent::Character> m_merlin;
    std::unique_ptr<agent::Character> m_bonzi;

public:
    // The notifier timers, named as the window names them.
    QTimer Timer1;
    QTimer Timer2;
    QTimer Timer7;
    QTimer Timer8;
    QTimer tmrNotice;
    QTimer tmrMerlin;
    QTimer tmrLight;

private:
    QTimer m_clock;
    QTimer m_saidFor; // how long the status line's last word stands
    int m_blinkStep = 0;
    bool m_packageBlink = false;
    // The colour the pending-request signal's text is designed in (the site's); drawn in it on each colour of
    // the blink where it reads there.
    QColor m_signalText{160, 20, 20};
    int m_marquee = 0;
    QString m_marqueeText; // what the marquee has written last (null before its first tick)
    bool m_marqueeWaits = false; // stopped while its label is hidden, to run on once it shows
    int m_lastPending = -1;
    int m_lastNotices = -1;
    QHash<QString, QString> m_failedPolls;
    QStringList m_waitingPolls;
    int m_pollFailureReports = 0;
    forms::ReadyLayer* m_logo = nullptr; // the logo's label's
};
