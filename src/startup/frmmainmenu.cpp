#include "startup/frmmainmenu.h"

#include "startup/buildversion.h"

#include "charging/modstoredprocs.h"
#include "common/artwork.h"
#include "common/loginrow.h"
#include "common/modmain.h"
#include "common/openers.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "outpatient/windows.h"
#include "platform/agent/character.h"
#include "platform/compat/vbdates.h"
#include "platform/db/dberror.h"
#include "platform/forms/boundary.h"
#include "platform/forms/clock.h"
#include "platform/forms/layoutfit.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/readablecolours.h"
#include "platform/forms/readylayer.h"
#include "platform/forms/readylooks.h"
#include "platform/forms/status.h"
#include "startup/frmmainmenuqueries.h"
#include "startup/frmshow.h"
#include "startup/modmain.h"
#include "startup/modmainqueries.h"
#include "suite/druglist.h"
#include "ui_frmmainmenu.h"

#include <QApplication>
#include <QBackingStore>
#include <QPainter>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QStatusBar>
#include <algorithm>
#include <exception>
#include <functional>
#include <utility>

namespace {

// The pending-request signal's text in its designed colour where that reads on the signal's ground (the blink
// paints that ground and chooses the text again on each of its colours).
void showSignalText(QWidget* signal, const QColor& designed) {
    QPalette p = signal->palette();
    p.setColor(QPalette::WindowText,
               forms::readableOn(p.color(QPalette::Window), designed, p.color(QPalette::WindowText)));
    signal->setPalette(p);
}

frmMainMenu* gInstance = nullptr;

// A window that keeps the program running as long as it is shown: one of its own (no window above it),
// as the application counts the windows whose closing ends it.
bool keepsTheProgramRunning(const QWidget* w) {
    return w->isWindow() && w->isVisible() && !w->parentWidget() && w->testAttribute(Qt::WA_QuitOnClose) &&
           w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup;
}

bool otherWindowOpen(const QWidget* except) {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [except](const QWidget* w) { return w != except && keepsTheProgramRunning(w); });
}

// Waits, once the main window has closed, for the last window of the program to close, then ends the
// session once. A window's hiding is looked at when the events of that moment are done, so a window that
// closes as it opens another (the nurse list's Choose) does not end it; the program's own end does.
class ProgramEndWatch : public QObject {
public:
    ProgramEndWatch(QObject* parent, std::function<void()> atEnd) : QObject(parent), m_atEnd(std::move(atEnd)) {}

    void end() {
        if (m_ended)
            return;
        m_ended = true;
        qApp->removeEventFilter(this);
        forms::guard([this] { m_atEnd(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            QTimer::singleShot(0, this, [this] {
                if (!otherWindowOpen(nullptr))
                    end();
            });
        return false;
    }

private:
    std::function<void()> m_atEnd;
    bool m_ended = false;
};

frmMainMenu::DrugListFactory& drugListFactory() {
    static frmMainMenu::DrugListFactory factory;
    return factory;
}

std::shared_ptr<suite::DrugList> makeDrugList(bool byGeneric) {
    if (drugListFactory())
        return drugListFactory()(byGeneric);
    if (byGeneric)
        return std::make_shared<Corliss::clsListGeneric>(QString());
    return std::make_shared<Brevanok::clsListdrugs>(QString());
}

} // namespace

frmMainMenu& frmMainMenu::instance() {
    if (!gInstance)
        gInstance = new frmMainMenu;
    return *gInstance;
}

void frmMainMenu::resetInstance() {
    delete gInstance;
    gInstance = nullptr;
}

void frmMainMenu::setDrugListFactory(DrugListFactory factory) {
    drugListFactory() = std::move(factory);
}

frmMainMenu::frmMainMenu() : ui(std::make_unique<Ui::frmMainMenu>()) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The characters live on the desk, under every work window and message, and keep off its notices.
    m_merlin =
        std::make_unique<agent::Character>(QStringLiteral("merlin"), agent::Character::Look::Wizard, ui->desk);
    m_bonzi = std::make_unique<agent::Character>(QStringLiteral("Bonzi"), agent::Character::Look::Robot, ui->desk);
    for (agent::Character* c : {m_merlin.get(), m_bonzi.get()})
        c->setRoom([this] { return characterRoom(); });
    forms::on(m_merlin.get(), &agent::Character::Click, this, &frmMainMenu::Agent1_Click);
    forms::on(m_bonzi.get(), &agent::Character::Click, this, &frmMainMenu::Agent2_Click);
    wireTimers();
    wireControls();
    wireMenus();
    // The second charge-slip counter shows here whenever a window refreshes it.
    modStoredProcs::setNextChargeSlipDisplay([label = QPointer<QLabel>(ui->lblChargeslip)](const QString& number) {
        if (label)
            label->setText(number);
    });
    // The list of discharge notices silences the announcer while it is open; its closing polls again.
    openers::dischargeAnnouncer() = {[this] {
                                         m_merlin->StopAll();
                                         m_merlin->Hide();
                                         tmrMerlin.stop();
                                         tmrNotice.stop();
                                     },
                                     [this] { tmrNotice.start(); }};
    // The out-patient request window silences the pending-request character when it closes.
    outpatient::setPendingAnnouncer([bonzi = QPointer<agent::Character>(m_bonzi.get())] {
        if (bonzi)
            bonzi->StopAll();
    });
}

frmMainMenu::~frmMainMenu() {
    forms::setStatusListener({});
    openers::dischargeAnnouncer() = {};
}

int frmMainMenu::logoDrawings() const {
    return m_logo->drawings();
}

// The desk below its row of notices. The row keeps the height of its tallest signal even while none shows,
// so a notice that comes up later never shows under a character.
QRect frmMainMenu::characterRoom() const {
    constexpr int kNoticeRow = 48;
    const QMargins margins = ui->layDesk->contentsMargins();
    int top = margins.top() + kNoticeRow;
    for (int i = 0; i < ui->layNotices->count(); ++i) {
        if (const QWidget* w = ui->layNotices->itemAt(i)->widget(); w && w->isVisible())
            top = qMax(top, w->geometry().bottom() + 1);
    }
    const QRect desk = ui->desk->rect();
    return QRect(QPoint(margins.left(), top + 8),
                 QPoint(desk.right() - margins.right(), desk.bottom() - margins.bottom()));
}

void frmMainMenu::wireTimers() {
    for (auto [timer, name, interval] :
         {std::tuple{&Timer1, "Timer1", 1000}, std::tuple{&Timer2, "Timer2", 50}, std::tuple{&Timer7, "Timer7", 6000},
          std::tuple{&Timer8, "Timer8", 200}, std::tuple{&tmrNotice, "tmrNotice", 3000},
          std::tuple{&tmrMerlin, "tmrMerlin", 3000}, std::tuple{&tmrLight, "tmrLight", 50}}) {
        timer->setObjectName(QString::fromLatin1(name));
        timer->setInterval(interval);
    }
    forms::on(&Timer1, &QTimer::timeout, this, &frmMainMenu::Timer1_Timer);
    forms::on(&Timer2, &QTimer::timeout, this, &frmMainMenu::Timer2_Timer);
    forms::on(&Timer7, &QTimer::timeout, this, &frmMainMenu::Timer7_Timer);
    forms::on(&Timer8, &QTimer::timeout, this, &frmMainMenu::Timer8_Timer);
    forms::on(&tmrNotice, &QTimer::timeout, this, &frmMainMenu::tmrNotice_Timer);
    forms::on(&tmrMerlin, &QTimer::timeout, this, &frmMainMenu::tmrMerlin_Timer);
    forms::on(&tmrLight, &QTimer::timeout, this, &frmMainMenu::tmrLight_Timer);
    m_clock.setInterval(1000);
    forms::on(&m_clock, &QTimer::timeout, this, &frmMainMenu::updateClock);
}

// The form holds the layout; what changes at run time (colours the blink and the sites repaint, icons
// drawn at the screen's scale, the status bar's panels) is set here.
void frmMainMenu::wireControls() {
    setWindowIcon(artwork::icon(3));
    // The light grounds of the design, where the palette's text reads on them (a dark palette keeps its own).
    auto paintWindow = [](QWidget* w, const QColor& colour) {
        if (forms::contrast(colour, w->palette().color(QPalette::WindowText)) < forms::kReadableContrast)
            return;
        QPalette p = w->palette();
        p.setColor(QPalette::Window, colour);
        w->setPalette(p);
    };
    paintWindow(ui->picMainMenu, QColor(234, 240, 244));
    paintWindow(ui->desk, QColor(250, 252, 253));
    showSignalText(ui->Label1, m_signalText);
    ui->cmdCommunication->setIcon(artwork::icon(2));
    ui->cmdPending->setIcon(artwork::icon(4));
    ui->cmdPackage->setIcon(artwork::icon(6));
    ui->btnTransaction->setIcon(artwork::icon(21));
    ui->picMainMenu->installEventFilter(this);
    ui->Label1->installEventFilter(this);
    ui->labelnext->installEventFilter(this);
    // The logo lies beneath the characters: their frames have it copied beneath them rather than drawn again.
    m_logo = new forms::ReadyLayer(ui->picLogo);
    // The pending-request signal blinks through a few colours every 50 ms: each look is drawn once and shown
    // again after; so is the Package Request button's.
    for (QWidget* blinking : std::initializer_list<QWidget*>{ui->cmdCommunication, ui->Label1, ui->cmdPackage})
        new forms::ReadyLooks(blinking);
    forms::on(ui->cmdCommunication, &QToolButton::clicked, this, &frmMainMenu::cmdCommunication_Click);
    forms::on(ui->cmdPending, &QToolButton::clicked, this, &frmMainMenu::cmdPending_Click);
    forms::on(ui->cmdPackage, &QPushButton::clicked, this, &frmMainMenu::cmdPackage_Click);
    forms::on(ui->btnTransaction, &QToolButton::clicked, this, &frmMainMenu::btnTransaction_Click);

    QStatusBar* bar = ui->StatusBar1;
    // The user's name takes the room it needs first (as far as the bar has it: its least is still a few
    // letters, so the name never widens the window); the server and the notices share the rest.
    ui->panelUser->setSizePolicy(QSizePolicy::Preferred, ui->panelUser->sizePolicy().verticalPolicy());
    bar->addWidget(ui->panelUser, 0);
    bar->addWidget(ui->panelServer, 3);
    bar->addWidget(ui->panelNotice, 3);
    bar->addPermanentWidget(ui->panelDate);
    bar->addPermanentWidget(ui->panelTime);
    // What the program says while the user waits has a panel of its own, shown only while it speaks: it asks
    // for no width (the window never widens for it) and takes a second line where one is too short for it.
    bar->addWidget(ui->panelSaid, 1);
    ui->panelSaid->setWordWrap(true);
    ui->panelSaid->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ui->panelSaid->hide();
    for (QLabel* l : std::initializer_list<QLabel*>{ui->panelUser, ui->panelServer, ui->panelNotice, ui->panelSaid,
                                                    ui->panelDate, ui->panelTime})
        l->setContentsMargins(6, 0, 6, 0);
    m_saidFor.setSingleShot(true);
    forms::on(&m_saidFor, &QTimer::timeout, this, [this] { sayOnStatusLine({}, 0); });
}

// What the program says while the user waits (a lost connection opened again, another workstation's work
// waited for) stands whole on the status line: the user's, server's and notice panels give way to it, as
// they give way to any message of the bar, and come back when it goes; the date and time keep their place.
// It goes after its time, or when the next word comes.
void frmMainMenu::sayOnStatusLine(const QString& text, int timeoutMs) {
    m_saidFor.stop();
    const bool saying = !text.isEmpty();
    ui->panelSaid->setText(text);
    for (QWidget* panel : std::initializer_list<QWidget*>{ui->panelUser, ui->panelServer, ui->panelNotice})
        panel->setVisible(!saying);
    ui->panelSaid->setVisible(saying);
    if (saying && timeoutMs > 0)
        m_saidFor.start(timeoutMs);
    // The step that speaks waits, and no event is handled meanwhile: the bar and the window are laid out now,
    // so that the drawing that follows shows the text where it stands, at the height it takes.
    QCoreApplication::sendPostedEvents(ui->StatusBar1, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(this, QEvent::LayoutRequest);
}

void frmMainMenu::wireMenus() {
    // The menus answer to their names as the items do, so the site switches reach both alike.
    for (QMenu* m : findChildren<QMenu*>()) {
        m->menuAction()->setObjectName(m->objectName());
        m_menus.insert(m->objectName(), m);
    }
    // Hidden in the design: the pop-ups of the dispatcher and two sites' report groups.
    for (QMenu* hidden : {ui->mnuStat, ui->mnuAuditReport, ui->mnuReport, ui->mnuProcedure, ui->mnuMedsSupplies})
        hidden->menuAction()->setVisible(false);
    // "Daily Income Report" is reached only as the dispatcher's pop-up.
    ui->mnuReport->menuAction()->setEnabled(false);
    forms::on(ui->mnuLock, &QAction::triggered, this, &frmMainMenu::mnuLock_Click);
    forms::on(ui->mnuInRequest, &QAction::triggered, this, &frmMainMenu::mnuInRequest_Click);
    forms::on(ui->mnuUserLog, &QAction::triggered, this, &frmMainMenu::mnuUserLog_Click);
    forms::on(ui->mnuCancellation, &QAction::triggered, this, &frmMainMenu::mnuCancellation_Click);
    forms::on(ui->mnuCancelResult, &QAction::triggered, this, &frmMainMenu::mnuCancelResult_Click);
    forms::on(ui->mnuLedger, &QAction::triggered, this, &frmMainMenu::mnuLedger_Click);
    forms::on(ui->mnuChargeslip, &QAction::triggered, this, [] { openers::chargeSlipSetting().show(); });
    forms::on(ui->mnuSearchCSlip, &QAction::triggered, this, [] { openers::chargeSlipSearch().show(); });
    forms::on(ui->mnuNebulazation, &QAction::triggered, this, [] { openers::nebulization().show(); });
    forms::on(ui->mnuPending, &QAction::triggered, this, &frmMainMenu::mnuPending_Click);
    forms::on(ui->mnuPharma, &QAction::triggered, this, &frmMainMenu::mnuPharma_Click);
    forms::on(ui->mnuCSR, &QAction::triggered, this, &frmMainMenu::mnuCSR_Click);
    wireReportLaunchers();
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    forms::on(f10, &QShortcut::activated, this, &frmMainMenu::menuBarKey);
    menuBar()->installEventFilter(this);
}

// F10 does what a lone Alt does, as on other desktop programs: the menu bar takes the keyboard with its first
// title marked, and the same key gives the keyboard back. The bar watches its window for Alt pressed and let
// go with no other key between; it is handed those two.
void frmMainMenu::menuBarKey() {
    // The press as the window system hands it over: the Alt key itself, whose own press the event counts
    // among its modifiers.
    QKeyEvent pressed(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &pressed);
    QKeyEvent released(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &released);
}

// A title of the bar that is a command of its own ("User Log") runs on its letter once the bar has the
// keyboard, as an item of a menu does; the bar by itself would only mark it.
bool frmMainMenu::menuBarCommandKey(const QKeyEvent* key) {
    if (key->text().size() != 1 || (key->modifiers() & ~(Qt::AltModifier | Qt::ShiftModifier)))
        return false;
    const QChar letter = key->text().at(0).toUpper();
    QList<QAction*> titles;
    for (QAction* title : menuBar()->actions()) {
        if (title->isVisible() && title->isEnabled() && mainmenu::keyOf(title->text()) == letter)
            titles << title;
    }
    if (titles.size() != 1 || titles.first()->menu())
        return false;
    // The keyboard goes back where it was before the command's window opens over the window.
    QKeyEvent leave(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(menuBar(), &leave);
    titles.first()->trigger();
    return true;
}

void frmMainMenu::readyWhileWaiting() {
    if (m_loaded)
        return;
    openFirstGroup();
    m_barReady = true;
    // Its size on the screen it opens on, before its surface is made at that size.
    if (screen())
        forms::fitWithinScreen(this, screen()->availableGeometry());
    ensurePolished();
    if (QLayout* l = layout())
        l->activate();
    readyDrawingSurface();
}

// The hidden window's drawing surface is made at its size and the window drawn on it once: a fresh surface
// gets its memory from the system page by page as it is first written, which was most of the window's first
// drawing, and the fonts, glyphs and styles of its widgets are made at their first drawing. The first drawing
// after the log-in then finds them at hand. Nothing of it shows: the window draws all of itself again as it
// first shows, loaded.
void frmMainMenu::readyDrawingSurface() {
    create();
    QBackingStore* store = backingStore();
    if (!store)
        return;
    const QRect all(QPoint(0, 0), size());
    store->resize(all.size());
    store->beginPaint(all);
    if (QPaintDevice* device = store->paintDevice()) {
        QPainter p(device);
        render(&p, QPoint(), QRegion(), RenderFlags(DrawWindowBackground | DrawChildren));
    }
    store->endPaint();
}

// The bar's five groups, stacked for the first, "&Data Entry", with its items shown: the open group is set
// to the last and the first one's click run, as the load does.
void frmMainMenu::openFirstGroup() {
    BuildMainMenu();
    m_openGroup = 4;
    cmdMainMenu_Click(0);
}

void frmMainMenu::setVisible(bool visible) {
    if (visible && !m_loaded) {
        m_loaded = true;
        Form_Load();
        if (m_unloaded)
            return;
    }
    QMainWindow::setVisible(visible);
}

void frmMainMenu::Form_Load() {
    SessionState& s = session();
    const HospitalSettings& hs = settings();
    const auto& user = s.CurrentUser;
    // From its load on, the database layer says here when it opens a lost connection again or waits for
    // another workstation's work; the windows are drawn at once (forms::showStatus), since the statement
    // waits. Not before: the window is made while the log-in dialog waits, and what is said until the
    // log-in ends is the dialog's to say (it hands the line back as it found it when it closes).
    forms::setStatusListener([self = QPointer<frmMainMenu>(this)](const QString& text, int timeoutMs) {
        if (self)
            self->sayOnStatusLine(text, timeoutMs);
    });
    showCurrentUser();
    updateClock();
    m_clock.start();

    frmshow splash(hs.Company, QStringLiteral(PULMO_VERSION));
    forms::on(&splash, &frmshow::closing, this, [this] { ui->labelnext->setVisible(false); });
    // While the splash is up, within its time: what the window shows that needs no database, the first
    // polls' reads and the day's holiday. What the polls read is shown, and what failed is said, once the
    // splash is gone, as before; the holiday shows nowhere here (the request windows read it).
    PollAnswer pending;
    PollAnswer notices;
    std::exception_ptr failure;
    splash.run([&] {
        try {
            makeFace();
            notices = readNotices();
            pending = readPending();
        } catch (...) {
            failure = std::current_exception();
            return;
        }
        try {
            modMain::CheckHolidayToday();
        } catch (const db::DbError& e) {
            qWarning("holiday not checked: %s", qPrintable(e.message()));
        }
    });
    if (failure)
        std::rethrow_exception(failure);

    // Whether the pick lists list drugs by generic name: read with the hospital row at start-up.
    s.DrugList = makeDrugList(settings().ByGeneric);
    const auto connection = user ? user->sqlconnection() : nullptr;
    if (!s.DrugList->InitConnection(connection)) {
        forms::msgBox(QStringLiteral("Cannot load supplies list."), forms::Buttons::Ok, forms::Icon::Critical);
        Form_Unload();
        return;
    }
    if (!s.DrugObj)
        s.DrugObj = std::make_shared<Zembrak::clsDrug>();
    if (!s.DrugObj->InitConnect(connection)) {
        forms::msgBox(QStringLiteral("Cannot load supplies information."), forms::Buttons::Ok, forms::Icon::Critical);
        Form_Unload();
        return;
    }

    startNotifiers(pending, notices);
    applySiteSwitches();
    setWindowTitle(QStringLiteral("Torvessa. Version: ") + startup::packageVersion());
    tmrLight.start();
}

// The window's face: the logo or the site's background, and the button bar with its first group open.
void frmMainMenu::makeFace() {
    const HospitalSettings& hs = settings();
    if (mainmenu::isGreenSite(hs.ClientName)) {
        ui->picLogo->setVisible(false);
        QPalette desk = ui->desk->palette();
        desk.setBrush(QPalette::Window, QBrush(artwork::siteBackground(QSize(1600, 1200))));
        ui->desk->setPalette(desk);
        QPalette green = ui->picMainMenu->palette();
        green.setColor(QPalette::Window, QColor(128, 255, 128));
        ui->picMainMenu->setPalette(green);
        m_signalText = Qt::black;
        showSignalText(ui->Label1, m_signalText);
        // The captions are drawn on the green.
        for (int i = 0; i < m_lblSubMenus.size(); ++i)
            markSubMenuCaption(i, m_fltSubMenu[i]->hasFocus());
    } else {
        ui->picLogo->setVisible(true);
        ui->picLogo->setPicture(artwork::logo(QSize(520, 390), hs.Company));
        m_logo->changed();
    }

    // Nothing can have moved the bar of the hidden window since it was readied.
    if (!std::exchange(m_barReady, false))
        openFirstGroup();
    if (mainmenu::isGreenSite(hs.ClientName)) {
        for (QToolButton* b : m_fltSubMenu) {
            b->setAutoFillBackground(true);
            QPalette p = b->palette();
            p.setColor(QPalette::Button, QColor(128, 255, 128));
            p.setColor(QPalette::Window, QColor(128, 255, 128));
            b->setPalette(p);
        }
    }
}

void frmMainMenu::showCurrentUser() {
    const auto& user = session().CurrentUser;
    ui->panelUser->setText(QStringLiteral("USER: ") + (user ? user->employeename() : QString()));
    ui->panelServer->setText(QStringLiteral("SERVER: ") + (user ? user->ServerName() : QString()));
    // The server's panel keeps its text whole (a long user's name gives way, shown from its start and whole in
    // its tip), as far as a few hundred pixels: a server's address never widens the window.
    constexpr int kMostServerPanel = 480;
    ui->panelServer->ensurePolished();
    ui->panelServer->setMinimumWidth(std::min(ui->panelServer->sizeHint().width(), kMostServerPanel));
}

void frmMainMenu::applySiteSwitches() {
    for (const auto& [name, visible] : mainmenu::siteSwitches(settings().ClientName))
        setNamedVisible(name, visible);
    // The bar answers the Alt key of each of its titles, shown or not: a menu off the bar keeps no key, so
    // that no key opens a menu the user cannot see (its items stay in the button bar's pop-ups).
    for (QAction* title : menuBar()->actions()) {
        if (!title->isVisible())
            title->setText(mainmenu::withoutKey(title->text()));
    }
}

void frmMainMenu::setNamedVisible(const QString& name, bool visible) {
    if (auto* a = findChild<QAction*>(name)) {
        a->setVisible(visible);
        return;
    }
    if (auto* w = findChild<QWidget*>(name))
        w->setVisible(visible);
}

bool frmMainMenu::isNamedVisible(const QString& name) const {
    if (auto* a = findChild<QAction*>(name))
        return a->isVisible();
    if (auto* w = findChild<QWidget*>(name))
        return w->isVisibleTo(const_cast<frmMainMenu*>(this));
    return false;
}

void frmMainMenu::updateClock() {
    const QDateTime now = Clock::now();
    ui->panelDate->setText(compat::formatDate(now.date(), QStringLiteral("mm/dd/yyyy")));
    ui->panelTime->setText(compat::formatDate(now, QStringLiteral("hh:mmAM/PM")));
}

void frmMainMenu::Form_KeyDown(int keyCode) {
    if (keyCode == 113)
        cmdCommunication_Click();
}

void frmMainMenu::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_F2) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    forms::guard([this] { Form_KeyDown(113); });
}

void frmMainMenu::Form_Unload() {
    if (m_unloaded)
        return;
    m_unloaded = true;
    for (QTimer* t : {&Timer1, &Timer2, &Timer7, &Timer8, &tmrNotice, &tmrMerlin, &tmrLight, &m_clock})
        t->stop();
    m_marqueeWaits = false;
    m_merlin->StopAll();
    m_merlin->hide();
    m_bonzi->StopAll();
    m_bonzi->hide();
    // A window left open beside this one (the pending nurse-request list, a request window opened from it)
    // keeps the program, and the user's work, going: the log-in row closes when the program ends.
    if (otherWindowOpen(this)) {
        auto* watch = new ProgramEndWatch(this, [this] { EndSession(); });
        qApp->installEventFilter(watch);
        connect(qApp, &QCoreApplication::aboutToQuit, watch, &ProgramEndWatch::end);
        return;
    }
    EndSession();
}

void frmMainMenu::EndSession() {
    SessionTrail().Update_LogFile(session().EmployeeCode, QStringLiteral("Exit program;"));
    // Texts kept while another workstation held the database are written before the row closes.
    SessionTrail().writeKeptTexts();
    // Only this program's own row closes: a session that has none (its opening failed) closes no other.
    if (const QVariant row = loginrow::own(); session().LoginConnection && !row.isNull()) {
        try {
            session().LoginConnection->call(modMain::queries::UserLoginUpdate, {session().EmployeeCode, row});
        } catch (const db::DbError& e) {
            qWarning("log-in row not closed: %s", qPrintable(e.message()));
        }
    }
    session().DrugList.reset();
}

// The window closes whatever its last writes meet (their failures are logged, never shown).
// As large as designed where the screen allows it, else no larger than the screen's room with the frame
// (fitted as it is made; again here, for a screen that changed meanwhile).
void frmMainMenu::showEvent(QShowEvent* event) {
    if (!event->spontaneous() && screen())
        forms::fitWithinScreen(this, screen()->availableGeometry());
    QMainWindow::showEvent(event);
}

void frmMainMenu::closeEvent(QCloseEvent* event) {
    forms::guard([this] { Form_Unload(); });
    event->accept();
}

bool frmMainMenu::eventFilter(QObject* watched, QEvent* event) {
    const bool eaten = forms::guardFilter([&] {
        if (watched == menuBar() && event->type() == QEvent::KeyPress && menuBar()->hasFocus() &&
            !QApplication::activePopupWidget())
            return menuBarCommandKey(static_cast<QKeyEvent*>(event));
        if (watched == ui->labelnext && event->type() == QEvent::Show) {
            if (!m_marqueeText.isNull())
                ui->labelnext->setText(m_marqueeText);
            if (m_marqueeWaits) {
                m_marqueeWaits = false;
                tmrLight.start();
            }
        }
        if (watched == ui->Label1 && event->type() == QEvent::MouseButtonRelease) {
            cmdCommunication_Click();
            return true;
        }
        // The lower group buttons sit at the foot of the panel, wherever that is now.
        if (watched == ui->picMainMenu && event->type() == QEvent::Resize && !m_cmdMainMenu.isEmpty()) {
            StackMainButtons(m_openGroup);
            FillSubMenu();
        }
        if (event->type() == QEvent::Enter) {
            const int index = int(m_fltSubMenu.indexOf(qobject_cast<QToolButton*>(watched)));
            if (index >= 0)
                fltSubMenu_MouseOver(index);
        }
        // The caption of the item the keyboard is on stands out with its button.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            const int index = int(m_fltSubMenu.indexOf(qobject_cast<QToolButton*>(watched)));
            if (index >= 0)
                markSubMenuCaption(index, event->type() == QEvent::FocusIn);
        }
        return false;
    });
    return eaten || QMainWindow::eventFilter(watched, event);
}
