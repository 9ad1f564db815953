// The main window as its user sees it: the place of the keyboard drawn on every control of the button bar
// and on the menus' items, the keyboard kept on the item that ran, the menu bar taken by the keyboard as it
// shows and every menu command reached by its keys, and a window that keeps the size its user gave it
// whatever its status line says while a long report is read.

#include "mainwindowrun.h"
#include "support/fixture.h"
#include "support/session.h"

#include "app/allwindows.h"
#include "common/frmdateentry.h"
#include "common/openers.h"
#include "platform/forms/modaltest.h"
#include "platform/forms/programstyle.h"
#include "platform/reports/modmain.h"
#include "startup/frmmainmenu.h"
#include "startup/modmain.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <atomic>
#include <exception>
#include <optional>
#include <thread>

using forms::test::ModalSpy;
using forms::test::ScriptedResponder;

namespace {

QImage pictureOf(QWidget* w) {
    return w->grab().toImage();
}

bool waitForFocus(QWidget* w) {
    return QTest::qWaitFor([w] { return w->hasFocus(); }, 5000);
}

// The focus leaves `w` for a control outside the button bar.
bool focusAway(frmMainMenu& main, QWidget* w) {
    auto* elsewhere = main.findChild<QPushButton*>(QStringLiteral("cmdPackage"));
    elsewhere->setFocusPolicy(Qt::StrongFocus);
    elsewhere->setVisible(true);
    elsewhere->setFocus(Qt::OtherFocusReason);
    return QTest::qWaitFor([w] { return !w->hasFocus(); }, 5000);
}

// A report whose data takes as long as it is let: the statement runs until it is stopped.
QString writeLongReport(const QString& folder) {
    const QString data = testsupport::Fixture::onServer()
                             ? QStringLiteral("SELECT CAST(pg_sleep(120) AS text) AS Total")
                             : QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
                                              "SELECT COUNT(*) AS Total FROM n");
    const QString path = folder + QStringLiteral("/LongReport.rpt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QStringLiteral("{\"title\": \"Three years\", \"page\": {\"size\": \"Letter\", \"orientation\": "
                              "\"portrait\", \"columns\": 80, \"lines\": 60}, \"parameters\": [], \"tables\": [], "
                              "\"data\": [\"%1\"], \"detail\": [[{\"at\": 0, \"width\": 20, \"field\": \"Total\"}]]}")
                   .arg(data)
                   .toUtf8());
    return path;
}

// The entries of a menu or of the bar that show, separators left out.
QList<QAction*> shownEntries(const QList<QAction*>& actions) {
    QList<QAction*> shown;
    for (QAction* a : actions) {
        if (a->isVisible() && !a->isSeparator())
            shown << a;
    }
    return shown;
}

// The entries of one level without a key of their own, or with a key another entry there has (or one of
// `taken`), named by `level`.
QStringList keyClashes(const QString& level, const QList<QAction*>& entries, QString taken = {}) {
    QStringList wrong;
    for (QAction* a : entries) {
        const QChar key = mainmenu::keyOf(a->text());
        if (key.isNull())
            wrong << QStringLiteral("%1: \"%2\" has no key").arg(level, a->text());
        else if (taken.contains(key))
            wrong << QStringLiteral("%1: \"%2\" has a key that is taken (%3)").arg(level, a->text()).arg(key);
        else
            taken += key;
    }
    return wrong;
}

// Each command below a menu with the keys that reach it from its menu: its own and those of the submenus
// on the way.
void commandsOf(QMenu* menu, const QString& keys, QList<std::pair<QAction*, QString>>& out) {
    for (QAction* a : shownEntries(menu->actions())) {
        if (a->menu())
            commandsOf(a->menu(), keys + mainmenu::keyOf(a->text()), out);
        else
            out.append({a, keys + mainmenu::keyOf(a->text())});
    }
}

// Closes the window that opens next as it shows, counting it; a date prompt is answered with its dates, and
// the window that follows it (the report's viewer) is closed in turn.
void closeAsShown(int& opened) {
    forms::test::whenModalShown([&opened](QWidget* shown) {
        ++opened;
        if (qobject_cast<frmDateEntry*>(shown)) {
            closeAsShown(opened);
            QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("cmdDate_0")), Qt::LeftButton);
        }
    });
}

// What the user sees of a status text that begins with `begins`, as the status bar stands: whether the
// whole text shows, and where and in how much room, for a failure to name; nothing when the bar does not
// show such a text at all.
struct StatusSeen {
    QString text;
    bool whole = false;
    QString how;
};

std::optional<StatusSeen> statusSeen(QStatusBar* bar, const QString& begins) {
    // The date and time keep their place at the bar's right, whatever it says.
    QRect kept;
    for (const char* name : {"panelDate", "panelTime"}) {
        const auto* panel = bar->findChild<QLabel*>(QString::fromLatin1(name));
        if (panel && panel->isVisible())
            kept |= panel->geometry();
    }
    for (QLabel* label : bar->findChildren<QLabel*>()) {
        if (!label->isVisible() || !label->text().startsWith(begins))
            continue;
        const QRect room(label->mapTo(bar, label->contentsRect().topLeft()), label->contentsRect().size());
        const QRect needs = label->fontMetrics().boundingRect(
            QRect(0, 0, label->wordWrap() ? room.width() : 100000, 100000),
            int(Qt::AlignLeft | Qt::AlignTop) | (label->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine),
            label->text());
        const bool whole =
            needs.width() <= room.width() && needs.height() <= room.height() && bar->rect().contains(room) &&
            !room.intersects(kept) &&
            bar->window()->rect().contains(QRect(bar->mapTo(bar->window(), room.topLeft()), room.size()));
        return StatusSeen{label->text(), whole,
                          QStringLiteral("in %1, %2 x %3 px at %4,%5 of a bar of %6 x %7 (the date and time at %8 "
                                         "to %9); needs %10 x %11")
                              .arg(label->objectName())
                              .arg(room.width())
                              .arg(room.height())
                              .arg(room.x())
                              .arg(room.y())
                              .arg(bar->width())
                              .arg(bar->height())
                              .arg(kept.left())
                              .arg(kept.right())
                              .arg(needs.width())
                              .arg(needs.height())};
    }
    const QString message = bar->currentMessage();
    if (!message.startsWith(begins))
        return std::nullopt;
    // The bar's own message is drawn on one line from its left edge to the first panel it keeps.
    const int room = (kept.isValid() ? kept.left() - 2 : bar->width() - 12) - 6;
    const int needs = bar->fontMetrics().horizontalAdvance(message);
    return StatusSeen{message, needs <= room,
                      QStringLiteral("as the bar's message, %1 px left of the date and time in a bar %2 px wide; "
                                     "needs %3 px")
                          .arg(room)
                          .arg(bar->width())
                          .arg(needs)};
}

// Each drawing of the status bar while it says a text that begins with `begins`, and what the user saw of it.
class StatusDrawings : public QObject {
public:
    StatusDrawings(QStatusBar* bar, QString begins) : m_bar(bar), m_begins(std::move(begins)) {
        bar->installEventFilter(this);
    }
    ~StatusDrawings() override {
        if (m_bar)
            m_bar->removeEventFilter(this);
    }
    int drawn = 0;
    QStringList cut;
    QString last;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || watched != m_bar)
            return false;
        const auto seen = statusSeen(m_bar, m_begins);
        if (!seen)
            return false;
        ++drawn;
        last = seen->text + QStringLiteral("\n  ") + seen->how;
        if (!seen->whole && cut.size() < 5)
            cut << last;
        return false;
    }

private:
    QPointer<QStatusBar> m_bar;
    QString m_begins;
};

} // namespace

class TestMainWindowLook : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;

    frmMainMenu& openActive() {
        frmMainMenu& w = mainwindowrun::open(*m_fx);
        w.activateWindow();
        static_cast<void>(QTest::qWaitFor([&w] { return QApplication::activeWindow() == &w; }, 5000));
        return w;
    }

private Q_SLOTS:
    void initTestCase() {
        mainwindowrun::quicken();
        // The style the program draws its windows in.
        forms::useProgramStyle();
    }
    void init() { m_fx = mainwindowrun::newRun(); }
    void cleanup() {
        openers::resetAll();
        mainwindowrun::endRun(m_fx);
    }

    // Each item's caption under its picture is as tall as its font's line: the letters that reach below the
    // line (g, p, q, y) are not cut, in every group of the bar.
    void buttonBarCaptionsShowWhole() {
        ScriptedResponder r;
        frmMainMenu& w = openActive();
        QStringList cut;
        const QList<QPushButton*> groups = w.findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^cmdMainMenu_\\d+$")));
        QVERIFY(!groups.isEmpty());
        for (QPushButton* group : groups) {
            QTest::mouseClick(group, Qt::LeftButton);
            for (const QLabel* l : w.findChildren<QLabel*>(QRegularExpression(QStringLiteral("^lblSubMenus_\\d+$")))) {
                if (l->isVisible() && l->fontMetrics().height() > l->height())
                    cut << QStringLiteral("%1 \"%2\": %3 px high, its line %4").arg(l->objectName(), l->text()).arg(l->height()).arg(l->fontMetrics().height());
            }
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }

    // Alt+D hands the keyboard to the first item; each Tab after it changes what the bar shows.
    void tabInTheButtonBarShows() {
        ScriptedResponder r;
        frmMainMenu& w = openActive();
        QVERIFY(QApplication::activeWindow() == &w);
        auto* bar = w.findChild<QWidget*>(QStringLiteral("picMainMenu"));
        QTest::keyClick(&w, Qt::Key_D, Qt::AltModifier);
        QVERIFY(waitForFocus(w.findChild<QToolButton*>(QStringLiteral("fltSubMenu_0"))));
        for (int tab = 1; tab <= 2; ++tab) {
            QWidget* before = QApplication::focusWidget();
            const QImage shown = pictureOf(bar);
            QTest::keyClick(before, Qt::Key_Tab);
            QVERIFY(QTest::qWaitFor([before] { return QApplication::focusWidget() != before; }, 5000));
            QVERIFY2(pictureOf(bar) != shown, qPrintable(QStringLiteral("Tab %1 changed nothing on the bar").arg(tab)));
        }
    }

    // An item run from the keyboard keeps it once it is done: its window closed, its report's viewer closed
    // (a pop-up's item chosen on the way), or its right refused. The item is closed to clicks while it
    // runs; the user's next key acts where the last one did, as Space then runs the same item again.
    void keyboardStaysOnTheItemThatRan_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("groupKey");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("popUpItem"); // the pop-up's item then chosen by its keys, by its name
        QTest::addColumn<QString>("refusal");    // the message a refused right shows; empty: a window opens
        QTest::newRow("In-Patient Request Entry, its list closed") << "1001" << int(Qt::Key_D) << 2 << "" << "";
        QTest::newRow("In-Patient Request Entry refused") << "1003" << int(Qt::Key_D) << 2 << "" << "Access denied";
        QTest::newRow("Census by Station, its viewer closed") << "1001" << int(Qt::Key_F) << 3 << "" << "";
        QTest::newRow("Monthly Report, its viewer closed") << "1001" << int(Qt::Key_E) << 2 << "mnuMonthRepMonth" << "";
        QTest::newRow("Daily Income Report refused") << "1003" << int(Qt::Key_E) << 3 << "" << "Access denied";
    }
    void keyboardStaysOnTheItemThatRan() {
        QFETCH(QString, user);
        QFETCH(int, groupKey);
        QFETCH(int, item);
        QFETCH(QString, popUpItem);
        QFETCH(QString, refusal);
        app::provideAllWindows();
        ScriptedResponder r;
        frmMainMenu& w = mainwindowrun::open(*m_fx, user);
        w.activateWindow();
        QVERIFY(QTest::qWaitFor([&w] { return QApplication::activeWindow() == &w; }, forms::test::windowWaitMs()));
        QTest::keyClick(&w, Qt::Key(groupKey), Qt::AltModifier);
        QVERIFY(waitForFocus(w.findChild<QToolButton*>(QStringLiteral("fltSubMenu_0"))));
        for (int tab = 0; tab < item; ++tab)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* ran = w.findChild<QToolButton*>(QStringLiteral("fltSubMenu_%1").arg(item));
        QVERIFY2(waitForFocus(ran), QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "none");

        int opened = 0;
        // A refused item opens nothing; an item that runs, its windows.
        std::optional<ModalSpy> unexpected;
        if (refusal.isEmpty())
            closeAsShown(opened);
        else
            unexpected.emplace();
        QTest::keyClick(ran, Qt::Key_Space);
        if (!popUpItem.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QMenu*>(QApplication::activePopupWidget()), forms::test::windowWaitMs());
            auto* popUp = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            for (int step = 0; step < 20 && (!popUp->activeAction() || popUp->activeAction()->objectName() != popUpItem);
                 ++step)
                QTest::keyClick(popUp, Qt::Key_Down);
            QCOMPARE(popUp->activeAction()->objectName(), popUpItem);
            QTest::keyClick(popUp, Qt::Key_Return);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), forms::test::windowWaitMs());
        if (refusal.isEmpty()) {
            QVERIFY2(opened > 0, qPrintable(r.texts().join(u'\n')));
        } else {
            QCOMPARE(unexpected->seen(), 0);
            QCOMPARE(r.texts(), QStringList{refusal});
        }
        QVERIFY(ran->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(w.focusWidget(), static_cast<QWidget*>(ran), forms::test::windowWaitMs());
    }

    // The status bar gives the user's name the room it needs, however long, before the panels beside it that
    // have less to say: on a window as wide as a 1366-pixel screen the name shows whole.
    void statusBarShowsTheUsersWholeName() {
        ScriptedResponder r;
        m_fx->db().execute(QStringLiteral("UPDATE PASSWORD..tbPasswordMaster SET LastName = ?, FirstName = ?, "
                                          "MiddleName = ? WHERE EmployeeID = ?"),
                           {QStringLiteral("DELA CRUZ-VILLAVICENCIO Y MONTEMAYOR"),
                            QStringLiteral("MARIA FERDINAND CONCEPCION"), QStringLiteral("SANTOS MAGBANUA"),
                            QStringLiteral("1001")});
        frmMainMenu& w = openActive();
        w.resize(1366 - 8, w.height());
        auto* user = w.findChild<QLabel*>(QStringLiteral("panelUser"));
        QVERIFY2(user->text().contains(QStringLiteral("MONTEMAYOR")), qPrintable(user->text()));
        const int needs = user->fontMetrics().horizontalAdvance(user->text());
        QTRY_VERIFY2_WITH_TIMEOUT(user->contentsRect().width() >= needs,
                                  qPrintable(QStringLiteral("\"%1\" needs %2 px, has %3")
                                                 .arg(user->text())
                                                 .arg(needs)
                                                 .arg(user->contentsRect().width())),
                                  forms::test::windowWaitMs());
    }

    // A user whose names are partly or wholly empty is named by the names there are: no lone comma.
    void statusBarNamesAUserByTheNamesThereAre_data() {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("middle");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no names") << "" << "" << "" << "USER: ";
        QTest::newRow("a family name alone") << "DELA CRUZ" << "" << "" << "USER: DELA CRUZ";
        QTest::newRow("given names alone") << "" << "MARIA" << "SANTOS" << "USER: MARIA SANTOS";
        QTest::newRow("every name") << "DELA CRUZ" << "MARIA" << "SANTOS" << "USER: DELA CRUZ, MARIA SANTOS";
    }
    void statusBarNamesAUserByTheNamesThereAre() {
        QFETCH(QString, last);
        QFETCH(QString, first);
        QFETCH(QString, middle);
        QFETCH(QString, shown);
        ScriptedResponder r;
        m_fx->db().execute(QStringLiteral("UPDATE PASSWORD..tbPasswordMaster SET LastName = ?, FirstName = ?, "
                                          "MiddleName = ? WHERE EmployeeID = ?"),
                           {last, first, middle, QStringLiteral("1001")});
        frmMainMenu& w = openActive();
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("panelUser"))->text(), shown);
    }

    // A user's name of 300 letters takes no panel's room: the server's panel keeps its text whole, the date
    // and time theirs, and the user's panel shows the name's start with the whole name in its tip, the window
    // no wider than the screen.
    void statusBarPanelsKeepTheirRoomBesideALongName() {
        ScriptedResponder r;
        const QString longName = QString(300, u'W');
        m_fx->db().execute(QStringLiteral("UPDATE PASSWORD..tbPasswordMaster SET LastName = ?, FirstName = ?, "
                                          "MiddleName = ? WHERE EmployeeID = ?"),
                           {longName, QString(), QString(), QStringLiteral("1001")});
        frmMainMenu& w = openActive();
        w.resize(1366 - 8, 768 - 40 - 34);
        auto* user = w.findChild<QLabel*>(QStringLiteral("panelUser"));
        QTRY_VERIFY_WITH_TIMEOUT(user->isVisible() && user->text().endsWith(longName), forms::test::windowWaitMs());
        QVERIFY(w.frameGeometry().width() <= 1366);
        QStringList cut;
        for (const char* name : {"panelServer", "panelDate", "panelTime"}) {
            auto* panel = w.findChild<QLabel*>(QString::fromLatin1(name));
            const QMargins m = panel->contentsMargins();
            const int needs = panel->fontMetrics().horizontalAdvance(panel->text()) + m.left() + m.right();
            if (panel->width() < needs)
                cut << QStringLiteral("%1 %2 of %3 px").arg(QString::fromLatin1(name)).arg(panel->width()).arg(needs);
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
        QVERIFY(user->width() < user->fontMetrics().horizontalAdvance(user->text()));
        QVERIFY(user->width() > 0);
        QCOMPARE(user->toolTip(), user->text());
    }

    // While a step waits for another workstation, the status line says so whole: on a window as wide as a
    // 1366-pixel screen and on one as small as the window may be made, every drawing of the wait shows the
    // text from its first letter to its last, the date and time beside it. Another workstation holds the
    // nurse's request that Communication File revokes; once it lets go the revocation is stored, the user's
    // panels are back and the window has kept its size. The program is started through its log-in.
    void statusLineShowsTheWholeWait_data() {
        QTest::addColumn<int>("width"); // 0: as small as the window may be made
        QTest::newRow("as wide as a 1366-pixel screen") << 1366 - 8;
        QTest::newRow("as small as it may be") << 0;
    }
    void statusLineShowsTheWholeWait() {
        QFETCH(int, width);
        constexpr int kHeldMs = 4000; // from the press of Revoke
        mainwindowrun::endRun(m_fx);
        m_fx = mainwindowrun::newRun(QStringLiteral("DEMO"), testsupport::Fixture::Data::Demo);
        app::provideAllWindows();
        ScriptedResponder r;
        // The program started as a user starts it: the main window made while the log-in dialog waits.
        testsupport::answerLogin(QStringLiteral("1001"), QStringLiteral("pulmo"));
        QVERIFY(modMain::Main());
        frmMainMenu& w = frmMainMenu::instance();
        w.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == &w, forms::test::windowWaitMs());
        if (width > 0)
            w.resize(width, 680);
        else
            w.resize(w.minimumSizeHint());
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QSize given = w.size();
        QStatusBar* bar = w.statusBar();
        auto* user = w.findChild<QLabel*>(QStringLiteral("panelUser"));
        QVERIFY(user->isVisible());

        // Communication File, from its menu entry, on the first nurse's request.
        w.findChild<QAction*>(QStringLiteral("mnuPending"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() &&
                                     QApplication::activeWindow()->objectName() == QStringLiteral("frmCommunication"),
                                 forms::test::windowWaitMs());
        QWidget* list = QApplication::activeWindow();
        auto* rows = list->findChild<QAbstractItemView*>(QStringLiteral("mfgrdPatient"));
        QVERIFY(rows && rows->model()->rowCount() > 0);
        rows->setCurrentIndex(rows->model()->index(0, 0));
        const QString patient = rows->model()->index(0, 0).data().toString();
        QVERIFY(!patient.isEmpty());
        const QString rowsOfThePatient =
            QStringLiteral("SELECT RequestNum, RecordStatus, RevokedBy FROM STATION..tbNurseCommunicationFile WHERE "
                           "IdNum = ? ORDER BY RequestNum");
        QList<QStringList> expected;
        for (db::Recordset rs = m_fx->db().open(rowsOfThePatient, {patient}); !rs.eof(); rs.moveNext())
            expected << QStringList{rs.value(0).toString(), QStringLiteral("R"), QStringLiteral("1001")};
        QVERIFY(!expected.isEmpty());

        StatusDrawings drawings(bar, QStringLiteral("Another workstation holds"));
        std::atomic<bool> held{false};
        std::atomic<bool> pressed{false};
        std::thread other([&, fixture = m_fx.get()] {
            auto another = fixture->openAnother();
            db::Transaction tx(*another);
            another->execute(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET Printed = Printed WHERE "
                                            "IdNum = ?"),
                             {patient});
            held = true;
            for (int i = 0; i < 1500 && !pressed; ++i)
                QThread::msleep(20);
            QThread::msleep(kHeldMs);
        });
        const auto joined = qScopeGuard([&] {
            pressed = true;
            if (other.joinable())
                other.join();
        });
        QTRY_VERIFY_WITH_TIMEOUT(held, 30000);
        pressed = true;
        QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("cmdRevoke")), Qt::LeftButton);
        other.join();

        QVERIFY2(drawings.drawn > 0, "the status bar was never drawn saying that the step waits");
        QVERIFY2(
            drawings.cut.isEmpty(),
            qPrintable(
                QStringLiteral("%1 of %2 drawings of the wait cut it:\n").arg(drawings.cut.size()).arg(drawings.drawn) +
                drawings.cut.join(u'\n')));
        qInfo("%d drawings of the wait, the last: %s", drawings.drawn, qPrintable(drawings.last));
        QList<QStringList> stored;
        for (db::Recordset rs = m_fx->db().open(rowsOfThePatient, {patient}); !rs.eof(); rs.moveNext())
            stored << QStringList{rs.value(0).toString(), rs.value(1).toString(), rs.value(2).toString()};
        QCOMPARE(stored, expected);
        // The wait's last word goes after a while; the user's panels come back.
        QTRY_VERIFY_WITH_TIMEOUT(user->isVisible() && !statusSeen(bar, QStringLiteral("Another workstation holds")),
                                 10000);
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(w.size(), given);
    }

    // A report launcher's pop-up menu opened from the keyboard shows at its button, never at the mouse
    // pointer wherever it rests, with its first entry marked, so that the arrow keys and Enter go on
    // from there; Esc closes it.
    void popUpFromTheKeyboardShowsAtItsButton_data() {
        QTest::addColumn<int>("item");
        QTest::newRow("Monthly Report") << 2;
        QTest::newRow("Daily Income Report") << 3;
    }
    void popUpFromTheKeyboardShowsAtItsButton() {
        QFETCH(int, item);
        app::provideAllWindows();
        ScriptedResponder r;
        frmMainMenu& w = mainwindowrun::open(*m_fx, QStringLiteral("1001"));
        w.activateWindow();
        QVERIFY(QTest::qWaitFor([&w] { return QApplication::activeWindow() == &w; }, forms::test::windowWaitMs()));
        // The pointer rests far from the button bar, in the window's other corner.
        QCursor::setPos(w.mapToGlobal(QPoint(w.width() - 5, w.height() - 5)));
        QTest::keyClick(&w, Qt::Key_E, Qt::AltModifier);
        QVERIFY(waitForFocus(w.findChild<QToolButton*>(QStringLiteral("fltSubMenu_0"))));
        for (int tab = 0; tab < item; ++tab)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* ran = w.findChild<QToolButton*>(QStringLiteral("fltSubMenu_%1").arg(item));
        QVERIFY(waitForFocus(ran));
        QTest::keyClick(ran, Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QMenu*>(QApplication::activePopupWidget()), forms::test::windowWaitMs());
        auto* popUp = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        const QRect button(ran->mapToGlobal(QPoint(0, 0)), ran->size());
        const QRect shown = popUp->geometry();
        const QList<QAction*> entries = shownEntries(popUp->actions());
        QAction* marked = popUp->activeAction();
        QTest::keyClick(popUp, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activePopupWidget(), forms::test::windowWaitMs());
        QVERIFY2(shown.adjusted(-2, -2, 2, 2).intersects(button),
                 qPrintable(QStringLiteral("the pop-up at %1,%2, its button at %3,%4 %5 x %6")
                                .arg(shown.x())
                                .arg(shown.y())
                                .arg(button.x())
                                .arg(button.y())
                                .arg(button.width())
                                .arg(button.height())));
        QVERIFY(!entries.isEmpty());
        QCOMPARE(marked, entries.first());
    }

    // F10, as a lone Alt, hands the menu bar the keyboard with its first menu's title drawn apart, so the
    // user sees where the keyboard went; the same key gives the keyboard back.
    void menuBarTakesTheKeyboardAsItShows_data() {
        QTest::addColumn<bool>("alone"); // a lone Alt; otherwise F10
        QTest::newRow("F10") << false;
        QTest::newRow("Alt") << true;
    }
    void menuBarTakesTheKeyboardAsItShows() {
        QFETCH(bool, alone);
        ScriptedResponder r;
        frmMainMenu& w = openActive();
        QVERIFY(QApplication::activeWindow() == &w);
        QTest::keyClick(&w, Qt::Key_D, Qt::AltModifier);
        auto* item = w.findChild<QToolButton*>(QStringLiteral("fltSubMenu_0"));
        QVERIFY(waitForFocus(item));
        QMenuBar* bar = w.menuBar();
        const QImage before = pictureOf(bar);
        auto press = [&](QWidget* at) {
            if (alone) {
                QTest::keyPress(at, Qt::Key_Alt, Qt::AltModifier);
                QTest::keyRelease(at, Qt::Key_Alt, Qt::NoModifier);
            } else {
                QTest::keyClick(at, Qt::Key_F10);
            }
        };
        press(item);
        QTRY_VERIFY_WITH_TIMEOUT(bar->hasFocus(), forms::test::windowWaitMs());
        QVERIFY(bar->activeAction());
        QCOMPARE(bar->activeAction()->objectName(), QStringLiteral("mnuReportMonthly"));
        QVERIFY2(pictureOf(bar) != before, "the bar looks as it did without the keyboard");
        QVERIFY(!QApplication::activePopupWidget());
        press(bar);
        QTRY_VERIFY_WITH_TIMEOUT(item->hasFocus(), forms::test::windowWaitMs());
        QVERIFY(!bar->activeAction());
        QCOMPARE(pictureOf(bar), before);
    }

    // "User Log", a command of the bar itself, is reached from F10 by its key or by the arrows: its password
    // gate opens.
    void f10ThenKeysReachTheUserLog_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::newRow("F10, U") << QList<int>{Qt::Key_F10, Qt::Key_U};
        QTest::newRow("F10, Right, Enter") << QList<int>{Qt::Key_F10, Qt::Key_Right, Qt::Key_Return};
    }
    void f10ThenKeysReachTheUserLog() {
        QFETCH(QList<int>, keys);
        app::provideAllWindows();
        ScriptedResponder r;
        frmMainMenu& w = openActive();
        QTest::keyClick(&w, Qt::Key_D, Qt::AltModifier);
        QVERIFY(waitForFocus(w.findChild<QToolButton*>(QStringLiteral("fltSubMenu_0"))));
        QString gate;
        forms::test::whenModalShown([&gate](QWidget* shown) {
            gate = shown->windowTitle();
            QTest::keyClick(shown, Qt::Key_Escape);
        });
        for (int key : keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QTRY_VERIFY_WITH_TIMEOUT(!gate.isEmpty() && !QApplication::activeModalWidget(), forms::test::windowWaitMs());
        QCOMPARE(gate, QStringLiteral("Password Entry"));
        QCOMPARE(r.texts(), QStringList{QStringLiteral("You are not authorized to edit USER SETTINGS.")});
    }

    // At every site each title of the bar and each item of its menus (and of the button bar's pop-ups)
    // underlines a letter of its own among those of its level, the bar's none that the button bar's groups
    // take; and from F10 the letters on the way choose each command of the menus.
    void everyMenuCommandHasItsOwnKey_data() {
        QTest::addColumn<QString>("site");
        for (const char* site : {"DEMO", "ZAQ", "GLIBOX", "QVLB", "YOP"})
            QTest::newRow(site) << QString::fromLatin1(site);
    }
    void everyMenuCommandHasItsOwnKey() {
        QFETCH(QString, site);
        m_fx = mainwindowrun::newRun(site);
        ScriptedResponder r;
        frmMainMenu& w = openActive();
        QMenuBar* bar = w.menuBar();
        QString groups;
        for (int g = 0; g < 5; ++g)
            groups += mainmenu::keyOf(w.findChild<QPushButton*>(QStringLiteral("cmdMainMenu_%1").arg(g))->text());
        QCOMPARE(groups.size(), 5);
        QStringList wrong = keyClashes(QStringLiteral("the bar"), shownEntries(bar->actions()), groups);
        QList<QMenu*> menus;
        for (QAction* title : shownEntries(bar->actions())) {
            if (title->menu())
                menus << title->menu();
        }
        for (const char* popUp : {"mnuStat", "mnuAuditReport", "mnuReport"}) {
            if (auto* menu = w.findChild<QMenu*>(QString::fromLatin1(popUp)); !menus.contains(menu))
                menus << menu;
        }
        for (int i = 0; i < menus.size(); ++i) {
            wrong << keyClashes(menus[i]->objectName(), shownEntries(menus[i]->actions()));
            for (QAction* a : shownEntries(menus[i]->actions())) {
                if (a->menu() && !menus.contains(a->menu()))
                    menus << a->menu();
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));

        // No other Alt key opens a menu, one off the bar included.
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            if (groups.contains(QChar::fromLatin1(letter)))
                continue;
            bool ofTheBar = false;
            for (QAction* title : shownEntries(bar->actions()))
                ofTheBar = ofTheBar || mainmenu::keyOf(title->text()) == QChar::fromLatin1(letter);
            if (ofTheBar)
                continue;
            QTest::keyClick(&w, letter, Qt::AltModifier);
            if (QWidget* open = QApplication::activePopupWidget()) {
                wrong << QStringLiteral("Alt+%1 opens %2").arg(QChar::fromLatin1(letter)).arg(open->objectName());
                open->close();
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));

        // Each command of the bar's menus, chosen by its letters; the command itself is held back.
        QSignalSpy chosen(bar, &QMenuBar::triggered);
        QStringList unreached;
        int commands = 0;
        for (QAction* title : shownEntries(bar->actions())) {
            if (!title->menu())
                continue;
            QList<std::pair<QAction*, QString>> reached;
            commandsOf(title->menu(), QString(mainmenu::keyOf(title->text())), reached);
            for (const auto& [command, letters] : reached) {
                ++commands;
                const QSignalBlocker held(command);
                chosen.clear();
                w.activateWindow();
                QVERIFY(QTest::qWaitFor([&w] { return QApplication::activeWindow() == &w; }, forms::test::windowWaitMs()));
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_F10);
                for (QChar letter : letters) {
                    QWidget* at = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                                    : QApplication::focusWidget();
                    QTest::keyClick(at, letter.toLower().toLatin1());
                }
                if (chosen.size() != 1 || chosen.first().first().value<QAction*>() != command)
                    unreached << QStringLiteral("%1 (%2)").arg(command->objectName(), letters);
                while (QWidget* open = QApplication::activePopupWidget())
                    open->close();
                if (bar->hasFocus())
                    QTest::keyClick(bar, Qt::Key_Escape);
            }
        }
        QVERIFY(commands > 8);
        QVERIFY2(unreached.isEmpty(), qPrintable(unreached.join(u'\n')));
    }

    // Every control of the bar, in every group, looks other with the keyboard on it than without.
    void everyControlOfTheBarShowsTheKeyboard() {
        ScriptedResponder r;
        frmMainMenu& w = openActive();
        QStringList unseen;
        for (int group = 0; group < 5; ++group) {
            w.cmdMainMenu_Click(group);
            QList<QWidget*> controls;
            for (int g = 0; g < 5; ++g)
                controls << w.findChild<QPushButton*>(QStringLiteral("cmdMainMenu_%1").arg(g));
            for (int i = 0; i < 7; ++i) {
                auto* item = w.findChild<QToolButton*>(QStringLiteral("fltSubMenu_%1").arg(i));
                if (item->isVisible())
                    controls << item;
            }
            for (QWidget* c : controls) {
                QVERIFY2(c->focusPolicy() & Qt::TabFocus, qPrintable(c->objectName()));
                QVERIFY(focusAway(w, c));
                const QImage without = pictureOf(c);
                c->setFocus(Qt::TabFocusReason);
                QVERIFY(waitForFocus(c));
                if (pictureOf(c) == without)
                    unseen << QStringLiteral("group %1: %2").arg(group).arg(c->objectName());
            }
        }
        QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(u'\n')));
    }

    // The blinking "Package Request" button shows the keyboard on it as plainly as the button bar's items do,
    // in either colour of its blink: a frame at least two pixels wide changes, not a one-pixel line. The
    // blink goes on showing meanwhile, with the keyboard on the button and without it.
    void packageButtonShowsTheKeyboard() {
        ScriptedResponder r;
        pendingwork::addPackageLines(m_fx->db(), 1);
        frmMainMenu& w = openActive();
        auto* package = w.findChild<QPushButton*>(QStringLiteral("cmdPackage"));
        w.Timer7_Timer();
        QTRY_VERIFY_WITH_TIMEOUT(package->isVisible(), forms::test::windowWaitMs());
        QVERIFY(package->focusPolicy() & Qt::TabFocus);
        // Drawn as it shows, before it blinks.
        static_cast<void>(pictureOf(package));
        // The blink held at one colour while the button is looked at, turned by hand.
        w.Timer7.stop();
        w.Timer8.stop();
        // Reached with Tab, as a user reaches it.
        auto* away = w.findChild<QToolButton*>(QStringLiteral("fltSubMenu_0"));
        QTest::keyClick(&w, Qt::Key_D, Qt::AltModifier);
        QVERIFY(waitForFocus(away));
        for (int tab = 0; tab < 30 && !package->hasFocus(); ++tab)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(package->hasFocus());
        QList<QImage> withouts;
        for (const char* colour : {"light", "dark"}) {
            w.Timer8_Timer();
            w.Timer8.stop();
            package->setFocus(Qt::TabFocusReason);
            QVERIFY(waitForFocus(package));
            const QImage with = pictureOf(package);
            away->setFocus(Qt::TabFocusReason);
            QVERIFY(waitForFocus(away));
            const QImage without = pictureOf(package);
            QCOMPARE(with.size(), without.size());
            int changed = 0;
            for (int y = 0; y < with.height(); ++y) {
                for (int x = 0; x < with.width(); ++x)
                    changed += with.pixel(x, y) != without.pixel(x, y) ? 1 : 0;
            }
            const int frame = 2 * 2 * (with.width() + with.height());
            QVERIFY2(changed >= frame, qPrintable(QStringLiteral("%1: %2 pixels change, a two-pixel frame is %3")
                                                       .arg(QString::fromLatin1(colour))
                                                       .arg(changed)
                                                       .arg(frame)));
            withouts << without;
        }
        QVERIFY2(withouts[0] != withouts[1], "the button looks the same in both colours of its blink");
    }

    // The item the keyboard stands on in a menu is drawn apart from the others, in every menu of the window.
    void menusShowTheItemTheKeyboardIsOn() {
        ScriptedResponder r;
        frmMainMenu& w = openActive();
        QStringList unseen;
        for (QMenu* menu : w.findChildren<QMenu*>()) {
            QList<QAction*> items;
            for (QAction* a : menu->actions()) {
                if (a->isVisible() && a->isEnabled() && !a->isSeparator())
                    items << a;
            }
            if (items.size() < 2)
                continue;
            menu->popup(w.mapToGlobal(QPoint(40, 40)));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            menu->setActiveAction(items[0]);
            const QImage first = pictureOf(menu);
            menu->setActiveAction(items[1]);
            if (pictureOf(menu) == first)
                unseen << menu->objectName();
            menu->hide();
            QVERIFY(QTest::qWaitFor([menu] { return !menu->isVisible(); }, 5000));
        }
        QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(u'\n')));
    }

    // While a long report is read, the polls of the main window meet a connection at work: the status line
    // says it waits, not that something failed, and the window keeps its size then and afterwards.
    void sizeKeptThroughALongReport() {
        ScriptedResponder r;
        pendingwork::addPendingRequests(m_fx->db(), 2);
        pendingwork::addDischargeNotices(m_fx->db(), 1);
        frmMainMenu& w = openActive();
        w.resize(1100, 680);
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QSize given = w.size();
        QCOMPARE(given, QSize(1100, 680));
        auto* notice = w.findChild<QLabel*>(QStringLiteral("panelNotice"));

        QTemporaryDir folder;
        const QString report = writeLongReport(folder.path());
        QVERIFY(!report.isEmpty());
        QStringList seen;
        // At each look the size of the window, and its least size where that is larger than the size given.
        QList<QSize> sizes;
        bool polled = false;
        QElapsedTimer reading;
        QTimer watch;
        watch.setInterval(50);
        connect(&watch, &QTimer::timeout, this, [&] {
            auto* bar = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (!bar)
                return;
            if (!polled) {
                polled = true;
                w.Timer1_Timer();
                w.tmrNotice_Timer();
                w.Timer7_Timer();
                QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                seen << notice->text();
                sizes << w.size() << w.minimumSizeHint().expandedTo(given);
                reading.start();
                return;
            }
            // The timers of the window poll on their own as well, for a second or two.
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            sizes << w.size() << w.minimumSizeHint().expandedTo(given);
            if (!notice->text().isEmpty() && !seen.contains(notice->text()))
                seen << notice->text();
            if (reading.elapsed() > 1500)
                bar->cancel();
        });
        watch.start();
        bool stopped = false;
        try {
            modMain::OpenReport(report, QStringLiteral("CLINICAL_AREA"), {});
        } catch (const std::exception&) {
            stopped = true;
        }
        watch.stop();
        QVERIFY2(polled, "the reading never showed its progress");
        QVERIFY(stopped);
        for (const QSize& s : sizes)
            QCOMPARE(s, given);
        QCOMPARE(w.pollFailureReports(), 0);
        for (const QString& text : seen)
            QVERIFY2(!text.contains(QStringLiteral("Cannot check")), qPrintable(text));

        // The polls after the reading find the database again, and the line says nothing more.
        w.Timer1_Timer();
        w.tmrNotice_Timer();
        w.Timer7_Timer();
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(notice->text(), QString());
        QCOMPARE(w.size(), given);
    }

    // A failure whose text is longer than the line shows as much of it as fits, the whole in its tool tip,
    // and a window as narrow as it may be keeps its size.
    void longFailureKeepsTheSize() {
        ScriptedResponder r;
        frmMainMenu& w = openActive();
        w.resize(w.minimumSizeHint());
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QSize given = w.size();
        auto* notice = w.findChild<QLabel*>(QStringLiteral("panelNotice"));
        // A table gone makes the package poll fail with the engine's text.
        m_fx->db().executeScript(QStringLiteral("DROP TABLE STATION..tbNurseLogBook"));
        w.Timer7_Timer();
        QCOMPARE(w.pollFailureReports(), 1);
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The window may not be made narrower than it is now, whatever the line says.
        QVERIFY2(w.minimumSizeHint().width() <= given.width(),
                 qPrintable(QStringLiteral("%1 px at the least").arg(w.minimumSizeHint().width())));
        QCOMPARE(w.size(), given);
        QVERIFY2(notice->toolTip().startsWith(QStringLiteral("Cannot check package requests: ")),
                 qPrintable(notice->toolTip()));
        QVERIFY(notice->toolTip().size() > QStringLiteral("Cannot check package requests: ").size());
    }
};

QTEST_MAIN(TestMainWindowLook)
#include "test_mainwindowlook.moc"
