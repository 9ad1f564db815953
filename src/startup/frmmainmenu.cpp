#include "startup/frmmainmenu.h"

#include "charging/modstoredprocs.h"
#include "common/artwork.h"
#include "common/modmain.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "platform/agent/character.h"
#include "platform/compat/vbdates.h"
#include "platform/db/dberror.h"
#include "platform/forms/clock.h"
#include "platform/forms/msgbox.h"
#include "startup/frmshow.h"
#include "startup/modmain.h"
#include "suite/druglist.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

frmMainMenu* gInstance = nullptr;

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

constexpr int kBarWidth = 210;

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

frmMainMenu::frmMainMenu() {
    setObjectName(QStringLiteral("frmMainMenu"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    for (auto [timer, name, interval] :
         {std::tuple{&Timer1, "Timer1", 1000}, std::tuple{&Timer2, "Timer2", 50}, std::tuple{&Timer7, "Timer7", 6000},
          std::tuple{&Timer8, "Timer8", 200}, std::tuple{&tmrNotice, "tmrNotice", 3000},
          std::tuple{&tmrMerlin, "tmrMerlin", 3000}, std::tuple{&tmrLight, "tmrLight", 50}}) {
        timer->setObjectName(QString::fromLatin1(name));
        timer->setInterval(interval);
    }
    connect(&Timer1, &QTimer::timeout, this, &frmMainMenu::Timer1_Timer);
    connect(&Timer2, &QTimer::timeout, this, &frmMainMenu::Timer2_Timer);
    connect(&Timer7, &QTimer::timeout, this, &frmMainMenu::Timer7_Timer);
    connect(&Timer8, &QTimer::timeout, this, &frmMainMenu::Timer8_Timer);
    connect(&tmrNotice, &QTimer::timeout, this, &frmMainMenu::tmrNotice_Timer);
    connect(&tmrMerlin, &QTimer::timeout, this, &frmMainMenu::tmrMerlin_Timer);
    connect(&tmrLight, &QTimer::timeout, this, &frmMainMenu::tmrLight_Timer);
    m_clock.setInterval(1000);
    connect(&m_clock, &QTimer::timeout, this, &frmMainMenu::updateClock);

    m_merlin = std::make_unique<agent::Character>(QStringLiteral("merlin"), agent::Character::Look::Wizard);
    m_bonzi = std::make_unique<agent::Character>(QStringLiteral("Bonzi"), agent::Character::Look::Robot);
    connect(m_merlin.get(), &agent::Character::Click, this, [this] { OpenDischargeNotice(); });
    connect(m_bonzi.get(), &agent::Character::Click, this, [this] { OpenPendingRequests(); });

    buildControls();
    buildMenus();
}

frmMainMenu::~frmMainMenu() = default;

void frmMainMenu::buildControls() {
    setWindowIcon(artwork::icon(3));
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_picMainMenu = new QWidget(central);
    m_picMainMenu->setObjectName(QStringLiteral("picMainMenu"));
    m_picMainMenu->setFixedWidth(kBarWidth);
    m_picMainMenu->setMinimumHeight(560);
    m_picMainMenu->setAutoFillBackground(true);
    QPalette bar = m_picMainMenu->palette();
    bar.setColor(QPalette::Window, QColor(234, 240, 244));
    m_picMainMenu->setPalette(bar);
    m_picMainMenu->installEventFilter(this);
    row->addWidget(m_picMainMenu);

    auto* rule = new QWidget(central);
    rule->setFixedWidth(1);
    rule->setStyleSheet(QStringLiteral("background: #c5d0d8;"));
    row->addWidget(rule);

    m_desk = new QWidget(central);
    m_desk->setObjectName(QStringLiteral("desk"));
    m_desk->setAutoFillBackground(true);
    QPalette desk = m_desk->palette();
    desk.setColor(QPalette::Window, QColor(250, 252, 253));
    m_desk->setPalette(desk);
    row->addWidget(m_desk, 1);

    auto* deskLayout = new QVBoxLayout(m_desk);
    deskLayout->setContentsMargins(18, 14, 18, 10);
    auto* notices = new QHBoxLayout;
    notices->setSpacing(10);

    m_cmdCommunication = new QToolButton(m_desk);
    m_cmdCommunication->setObjectName(QStringLiteral("cmdCommunication"));
    m_cmdCommunication->setToolTip(QStringLiteral("Nurse Pending Requests"));
    m_cmdCommunication->setIcon(artwork::icon(2));
    m_cmdCommunication->setIconSize(QSize(32, 32));
    m_cmdCommunication->setAutoFillBackground(true);
    m_cmdCommunication->setVisible(false);
    connect(m_cmdCommunication, &QToolButton::clicked, this, &frmMainMenu::cmdCommunication_Click);

    m_Label1 = new QLabel(QStringLiteral("Nurse Pending Requests"), m_desk);
    m_Label1->setObjectName(QStringLiteral("Label1"));
    m_Label1->setAutoFillBackground(true);
    m_Label1->setMargin(6);
    m_Label1->setCursor(Qt::PointingHandCursor);
    QFont bold = m_Label1->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() + 1);
    m_Label1->setFont(bold);
    QPalette red = m_Label1->palette();
    red.setColor(QPalette::WindowText, QColor(160, 20, 20));
    m_Label1->setPalette(red);
    m_Label1->installEventFilter(this);
    m_Label1->setVisible(false);

    m_cmdPending = new QToolButton(m_desk);
    m_cmdPending->setObjectName(QStringLiteral("cmdPending"));
    m_cmdPending->setToolTip(QStringLiteral("Nurse Pending Requests"));
    m_cmdPending->setIcon(artwork::icon(4));
    m_cmdPending->setIconSize(QSize(32, 32));
    m_cmdPending->setVisible(false);
    connect(m_cmdPending, &QToolButton::clicked, this, &frmMainMenu::cmdPending_Click);

    m_cmdPackage = new QPushButton(artwork::icon(6), QStringLiteral("Package Request"), m_desk);
    m_cmdPackage->setObjectName(QStringLiteral("cmdPackage"));
    m_cmdPackage->setToolTip(QStringLiteral("Prepaid Requests"));
    m_cmdPackage->setAutoFillBackground(true);
    m_cmdPackage->setVisible(false);
    connect(m_cmdPackage, &QPushButton::clicked, this, &frmMainMenu::cmdPackage_Click);

    m_btnTransaction = new QToolButton(m_desk);
    m_btnTransaction->setObjectName(QStringLiteral("btnTransaction"));
    m_btnTransaction->setToolTip(QStringLiteral("Prepaid Transactions"));
    m_btnTransaction->setIcon(artwork::icon(21));
    m_btnTransaction->setIconSize(QSize(32, 32));
    m_btnTransaction->setVisible(false);
    connect(m_btnTransaction, &QToolButton::clicked, this, &frmMainMenu::btnTransaction_Click);

    m_Label2 = new QLabel(QStringLiteral("Print Request Form"), m_desk);
    m_Label2->setObjectName(QStringLiteral("Label2"));
    m_Label2->setVisible(false);
    m_Label4 = new QLabel(QStringLiteral("Next Chargeslip # :"), m_desk);
    m_Label4->setObjectName(QStringLiteral("Label4"));
    m_Label4->setVisible(false);
    m_lblChargeslip = new QLabel(m_desk);
    m_lblChargeslip->setObjectName(QStringLiteral("lblChargeslip"));
    m_lblChargeslip->setVisible(false);
    // The second charge-slip counter shows here whenever a window refreshes it.
    modStoredProcs::setNextChargeSlipDisplay([label = QPointer<QLabel>(m_lblChargeslip)](const QString& number) {
        if (label)
            label->setText(number);
    });
    m_labelnext = new QLabel(QStringLiteral("Today is Holiday"), m_desk);
    m_labelnext->setObjectName(QStringLiteral("labelnext"));

    for (QWidget* w : std::initializer_list<QWidget*>{m_cmdCommunication, m_Label1, m_cmdPending, m_cmdPackage,
                                                      m_btnTransaction, m_Label2})
        notices->addWidget(w);
    notices->addStretch(1);
    notices->addWidget(m_labelnext);
    notices->addWidget(m_Label4);
    notices->addWidget(m_lblChargeslip);
    deskLayout->addLayout(notices);

    m_picLogo = new QLabel(m_desk);
    m_picLogo->setObjectName(QStringLiteral("picLogo"));
    m_picLogo->setAlignment(Qt::AlignCenter);
    deskLayout->addWidget(m_picLogo, 1);
    setCentralWidget(central);

    m_panelUser = new QLabel(this);
    m_panelUser->setObjectName(QStringLiteral("panelUser"));
    m_panelServer = new QLabel(this);
    m_panelServer->setObjectName(QStringLiteral("panelServer"));
    m_panelNotice = new QLabel(this);
    m_panelNotice->setObjectName(QStringLiteral("panelNotice"));
    m_panelNotice->setStyleSheet(QStringLiteral("color: #a01010;"));
    m_panelDate = new QLabel(this);
    m_panelDate->setObjectName(QStringLiteral("panelDate"));
    m_panelTime = new QLabel(this);
    m_panelTime->setObjectName(QStringLiteral("panelTime"));
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(m_panelUser, 2);
    statusBar()->addWidget(m_panelServer, 3);
    statusBar()->addWidget(m_panelNotice, 3);
    statusBar()->addPermanentWidget(m_panelDate);
    statusBar()->addPermanentWidget(m_panelTime);
    for (QLabel* l : {m_panelUser, m_panelServer, m_panelDate, m_panelTime})
        l->setContentsMargins(6, 0, 6, 0);
    resize(1100, 720);
}

void frmMainMenu::buildMenus() {
    QMenuBar* bar = menuBar();
    auto menu = [this](QWidget* parent, const char* name, const char* caption) {
        auto* m = new QMenu(QString::fromLatin1(caption), parent);
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        m_menus.insert(QString::fromLatin1(name), m);
        return m;
    };
    auto action = [this](QMenu* m, const char* name, const char* caption, const QKeySequence& key = {},
                         bool visible = true) {
        QAction* a = m->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        a->setVisible(visible);
        connect(a, &QAction::triggered, this, [this, a] { menuItemNotBuilt(a); });
        return a;
    };
    auto sub = [&](QMenu* parent, const char* name, const char* caption, bool visible = true) {
        QMenu* m = menu(parent, name, caption);
        parent->addMenu(m);
        m->menuAction()->setVisible(visible);
        return m;
    };

    QMenu* stat = menu(bar, "mnuStat", "Statistical Report");
    action(stat, "mnuProcedureStatistical", "Procedure");
    action(stat, "mnuMedsStat", "Medicines and Supplies");
    QMenu* audit = menu(bar, "mnuAuditReport", "AuditReport");
    action(audit, "mnuInPatient", "In-Patient");
    action(audit, "mnuOutPatient", "Out-Patient");

    QMenu* reports = menu(bar, "mnuReportMonthly", "Reports");
    QMenu* procedure = sub(reports, "mnuProcedure", "Procedures", false);
    action(procedure, "mnuABGMonth", "ABG Monthly");
    action(procedure, "mnuABGDaily", "ABG Daily");
    action(procedure, "mnuProcedureStat", "Statistical Report");
    QMenu* meds = sub(reports, "mnuMedsSupplies", "Medicines and Supplies", false);
    action(meds, "mnuMedsSuppliesDaily", "Daily Report");
    action(meds, "mnuMedsSuppliesStat", "Statistical Report");
    QAction* sep = reports->addSeparator();
    sep->setObjectName(QStringLiteral("mnuMedsSupsSep"));
    sep->setVisible(false);
    action(reports, "mnuDoctorContribution", "Doctor Contribution Report", {}, false);
    action(reports, "mnuMonthRepMonth", "Monthly Report");
    action(reports, "mnuMonthDiagnostic", "Diagnostic Report", {}, false);
    QMenu* income = sub(reports, "mnuMonthIncome", "Income Report");
    action(income, "menuIncomeReportDetailed", "Detailed");
    action(income, "menuIncomeReportSummary", "Summary");
    action(reports, "mnuCommission", "Commission Report", {}, false);
    action(reports, "mnuPharmaRequest", "Requesting Status Report", {}, false);
    action(reports, "mnuABGReport", "Monthly ABG Report");
    QMenu* census = sub(reports, "mnuCensus", "Monthly Census Report");
    action(census, "mnuABGExam", "ABG Exam");
    action(census, "mnuProcedureCensus", "Procedure Census Report");
    action(census, "mnuSuppliesCensus", "Supplies Census Report");
    action(reports, "mnuPromissory", "Promissory Note Reports");
    QMenu* summary = sub(reports, "mnuSummary", "Pulmonary Summary Report");
    action(summary, "mnuInSummary", "In Patient Summary Report");
    action(summary, "mnuOutSummary", "Out Patient Summary Report");
    action(summary, "mnuCashSummary", "Cash Patient Summary Report");
    action(summary, "mnuPrepaid", "Prepaid Summary Report");
    action(reports, "menuRental", "Equipment Rental Report");
    action(reports, "mnuMonthlyReportSupplies", "Pulmonary Monthly Report Supplies");
    action(reports, "mnuStation", "Requests From Stations");
    action(reports, "mnuStockCard", "Pulmonary On-Hand Stockcard Report");
    reports->addSeparator()->setObjectName(QStringLiteral("mnu2"));
    action(reports, "mnuLedger", "Patient Ledger", QKeySequence(Qt::CTRL | Qt::Key_P));

    QMenu* daily = menu(bar, "mnuReport", "Daily Income Report");
    action(daily, "mnuCharge", "Charge Patients (In/Out)");
    action(daily, "mnuCash", "Cash Patients");
    action(daily, "mnuAll", "All Patients", {}, false);

    QMenu* others = menu(bar, "mnuOthers", "Others");
    action(others, "mnuNebulazation", "Nebulization", QKeySequence(Qt::CTRL | Qt::Key_N));

    QMenu* maintenance = menu(bar, "mnuMaintenance", "File Maintenance");
    action(maintenance, "mnuChargeslip", "Change Chargeslip Settings", QKeySequence(Qt::CTRL | Qt::Key_C), false);
    action(maintenance, "mnuCancelResult", "Result Cancellation");
    QAction* lock = action(maintenance, "mnuLock", "Lock Computer", QKeySequence(Qt::CTRL | Qt::Key_L));
    maintenance->addSeparator()->setObjectName(QStringLiteral("mnu3"));
    maintenance->actions().last()->setVisible(false);
    action(maintenance, "mnuPending", "Pending Request", QKeySequence(Qt::Key_F1));
    // F2 belongs to the window's own key handler (the pending-request list), so the item shows no key.
    QAction* inRequest = action(maintenance, "mnuInRequest", "In-Patient Request Entry");
    action(maintenance, "mnuPharma", "Pharmacy Request Entry", QKeySequence(Qt::Key_F3));
    action(maintenance, "mnuCSR", "CSR Request Entry", QKeySequence(Qt::Key_F4));
    action(maintenance, "mnuCancellation", "Request Cancellation", QKeySequence(Qt::Key_F5));
    action(maintenance, "mnuSearchCSlip", "Search ChargeSlip", QKeySequence(Qt::Key_F6), false);
    for (QAction* a : {lock, inRequest})
        disconnect(a, &QAction::triggered, this, nullptr);
    connect(lock, &QAction::triggered, this, &frmMainMenu::mnuLock_Click);
    connect(inRequest, &QAction::triggered, this, &frmMainMenu::mnuInRequest_Click);

    bar->addMenu(stat);
    bar->addMenu(audit);
    bar->addMenu(reports);
    bar->addMenu(daily);
    QAction* userLog = bar->addAction(QStringLiteral("User Log"));
    userLog->setObjectName(QStringLiteral("mnuUserLog"));
    connect(userLog, &QAction::triggered, this, &frmMainMenu::mnuUserLog_Click);
    bar->addMenu(others);
    bar->addMenu(maintenance);
    for (QMenu* hidden : {stat, audit, daily})
        hidden->menuAction()->setVisible(false);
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
    m_panelUser->setText(QStringLiteral("USER: ") + (user ? user->employeename() : QString()));
    m_panelServer->setText(QStringLiteral("SERVER: ") + (user ? user->ServerName() : QString()));
    updateClock();
    m_clock.start();

    if (mainmenu::isGreenSite(hs.ClientName)) {
        m_picLogo->setVisible(false);
        QPalette desk = m_desk->palette();
        desk.setBrush(QPalette::Window, QBrush(artwork::siteBackground(QSize(1600, 1200))));
        m_desk->setPalette(desk);
        QPalette green = m_picMainMenu->palette();
        green.setColor(QPalette::Window, QColor(128, 255, 128));
        m_picMainMenu->setPalette(green);
        QPalette black = m_Label1->palette();
        black.setColor(QPalette::WindowText, Qt::black);
        m_Label1->setPalette(black);
    } else {
        m_picLogo->setVisible(true);
        m_picLogo->setPixmap(artwork::logo(QSize(520, 390), hs.Company));
    }

    frmshow splash(hs.Company, QStringLiteral(PULMO_VERSION));
    connect(&splash, &frmshow::closing, this, [this] { m_labelnext->setVisible(false); });
    splash.exec();

    BuildMainMenu();
    m_openGroup = 4;
    cmdMainMenu_Click(0);
    if (mainmenu::isGreenSite(hs.ClientName)) {
        for (QToolButton* b : m_fltSubMenu) {
            b->setAutoFillBackground(true);
            QPalette p = b->palette();
            p.setColor(QPalette::Button, QColor(128, 255, 128));
            p.setColor(QPalette::Window, QColor(128, 255, 128));
            b->setPalette(p);
        }
    }

    bool byGeneric = false;
    try {
        if (user && user->sqlconnection()) {
            const db::Recordset rs =
                user->sqlconnection()->open(QStringLiteral("SELECT ByGeneric FROM PATIENT_DATA..tbHospitalInfo"));
            if (!rs.eof())
                byGeneric = rs.value(0).toInt() != 0;
        }
    } catch (const db::DbError& e) {
        qWarning("ByGeneric not read: %s", qPrintable(e.message()));
    }
    settingsForWriting().ByGeneric = byGeneric;

    m_drugList = makeDrugList(byGeneric);
    const auto connection = user ? user->sqlconnection() : nullptr;
    if (!m_drugList->InitConnection(connection)) {
        forms::msgBox(QStringLiteral("Cannot load supplies list."), forms::Buttons::Ok, forms::Icon::Critical);
        Form_Unload();
        return;
    }
    s.DrugList = m_drugList;
    if (!s.DrugObj)
        s.DrugObj = std::make_shared<Zembrak::clsDrug>();
    if (!s.DrugObj->InitConnect(connection)) {
        forms::msgBox(QStringLiteral("Cannot load supplies information."), forms::Buttons::Ok, forms::Icon::Critical);
        Form_Unload();
        return;
    }

    startNotifiers();
    applySiteSwitches();
    try {
        modMain::CheckHolidayToday();
    } catch (const db::DbError& e) {
        qWarning("holiday not checked: %s", qPrintable(e.message()));
    }
    setWindowTitle(QStringLiteral("Torvessa. Version: ") + QStringLiteral(PULMO_VERSION));
    tmrLight.start();
}

void frmMainMenu::applySiteSwitches() {
    for (const auto& [name, visible] : mainmenu::siteSwitches(settings().ClientName))
        setNamedVisible(name, visible);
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
    m_panelDate->setText(compat::formatDate(now.date(), QStringLiteral("mm/dd/yyyy")));
    m_panelTime->setText(compat::formatDate(now, QStringLiteral("hh:mmAM/PM")));
}

void frmMainMenu::Form_KeyDown(int keyCode) {
    if (keyCode == 113)
        cmdCommunication_Click();
}

void frmMainMenu::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F2) {
        Form_KeyDown(113);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void frmMainMenu::Form_Unload() {
    if (m_unloaded)
        return;
    m_unloaded = true;
    for (QTimer* t : {&Timer1, &Timer2, &Timer7, &Timer8, &tmrNotice, &tmrMerlin, &tmrLight, &m_clock})
        t->stop();
    m_merlin->StopAll();
    m_merlin->hide();
    m_bonzi->StopAll();
    m_bonzi->hide();
    SessionTrail().Update_LogFile(session().EmployeeCode, QStringLiteral("Exit program;"));
    if (session().LoginConnection) {
        try {
            session().LoginConnection->call(QStringLiteral("Clinical_Area..SP_KLV_UserLogin_Update"),
                                            {session().EmployeeCode});
        } catch (const db::DbError& e) {
            qWarning("log-in row not closed: %s", qPrintable(e.message()));
        }
    }
    m_drugList.reset();
    session().DrugList.reset();
}

void frmMainMenu::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
}

void frmMainMenu::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
}

bool frmMainMenu::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_Label1 && event->type() == QEvent::MouseButtonRelease) {
        cmdCommunication_Click();
        return true;
    }
    // The lower group buttons sit at the foot of the panel, wherever that is now.
    if (watched == m_picMainMenu && event->type() == QEvent::Resize && !m_cmdMainMenu.isEmpty()) {
        StackMainButtons(m_openGroup);
        FillSubMenu();
    }
    if (event->type() == QEvent::Enter) {
        const int index = int(m_fltSubMenu.indexOf(qobject_cast<QToolButton*>(watched)));
        if (index >= 0)
            fltSubMenu_MouseOver(index);
    }
    return QMainWindow::eventFilter(watched, event);
}
