// Every window of the program, opened on the demo data as a user opens it: from the main window's button
// bar, menu bar and keys, and the windows those open through the same openers with the members their
// openers hand over. Each window as it shows must fit a 1366 x 768 screen below a 40-pixel panel, with its
// title bar and borders, and carry a title of its own; the announcing characters, speaking meanwhile, stand
// over none of its work; its boxes, labels and list columns show what it put in them whole, its lists within
// the window as far as the screen lets it grow, the master tables holding the longest names a hospital's
// hold (a value longer than the screen lets a box show stands at its first letter, whole in the box's tip).
// Every message the walk brings up, and every refusal of the log-in dialog, shows whole as it first shows.
// On 1280 x 720, 1024 x 768 and 1366 x 768 at 125 % (each a run of its own) every window fits the screen
// too, every button and total of it in view and every short value (a number, a date, a code) whole. A run
// may walk only the windows PULMO_TEST_WINDOWS names.

#include "mainwindowrun.h"
#include "windowlook.h"
#include "longnames.h"
#include "support/fixture.h"

#include "app/allwindows.h"
#include "admin/windows.h"
#include "cashpatients/windows.h"
#include "chargeslips/windows.h"
#include "charging/frmcdfviewing.h"
#include "charging/windows.h"
#include "common/frmdeletepassword.h"
#include "common/frmpasscode.h"
#include "common/frmtransaction_uservalidation.h"
#include "common/openers.h"
#include "common/sessionstate.h"
#include "outpatient/windows.h"
#include "patients/frmaddwalkin.h"
#include "patients/frmdisplayoutpatient.h"
#include "patients/frmprecautions.h"
#include "patients/frmsearchpatient.h"
#include "patients/frmwalkinupdate.h"
#include "patients/windows.h"
#include "platform/agent/character.h"
#include "platform/forms/entryguard.h"
#include "platform/forms/modaltest.h"
#include "platform/forms/msgbox.h"
#include "receivables/windows.h"
#include "resultlayouts/windows.h"
#include "results/windows.h"
#include "siteresults/windows.h"
#include "startup/frmmainmenu.h"
#include "startup/windows.h"
#include "suite/currentuser.h"
#include "suite/frmlogin.h"
#include "supplies/windows.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcutEvent>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <functional>

using forms::test::ScriptedResponder;
using namespace windowlook;

namespace {

// A window as it showed.
struct Shown {
    QString className;
    QString title;
    QSize frame;
    // Each button's Alt key that did nothing, and said nothing, from a place the keyboard reaches.
    QStringList deadKeys;
    // Whether Esc closed the window or brought up what it asks first.
    bool escapeAnswered = false;
    // The work of the window that a speaking character stood over.
    QStringList covered{};
    // The boxes whose value, as the window showed it, did not fit the box.
    QStringList cutBoxes{};
    // The labels that did not show their text whole, and the list columns cut short or out of view.
    QStringList cutLabels{};
    QStringList cutLists{};
    // The text boxes that took a control or an invisible character, or refused one without naming themselves.
    QStringList invisibleTaken{};
    // Where the keyboard rested as the window opened, when a user could not see it there.
    QString keyboardUnseen{};
    // The buttons and totals the user does not see whole on the screen, and the short values cut.
    QStringList outOfView{};
};

// Where the keyboard rests as a window opens, when a user cannot see that it does: on a part of the window
// that is hidden or stands outside it, or on a button that saves, prints or commits drawn without its focus
// frame (one Space would act on it unseen). Empty when the user sees it. Looked at once the window system has
// handed the window the keyboard (it does so as the window shows, a moment later), as the user's first key
// finds it.
QString keyboardRestsUnseen(QWidget* window) {
    const QPointer<QWidget> shown(window);
    const bool active = QTest::qWaitFor(
        [&shown] { return !shown || !shown->isVisible() || QApplication::activeWindow() == shown; },
        forms::test::windowWaitMs());
    if (!shown || !shown->isVisible())
        return {};
    if (!active)
        return QStringLiteral("never: the window was not handed the keyboard within %1 s (%2 has it)")
            .arg(forms::test::windowWaitMs() / 1000)
            .arg(QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle() : QStringLiteral("none"));
    QWidget* at = QApplication::focusWidget();
    if (!at || at->window() != window)
        return {};
    const QString name = at->objectName().isEmpty() ? QString::fromLatin1(at->metaObject()->className())
                                                     : at->objectName();
    if (!at->isVisible())
        return QStringLiteral("on %1, which is hidden").arg(name);
    if (!window->rect().contains(QRect(at->mapTo(window, QPoint(0, 0)), at->size())))
        return QStringLiteral("on %1, outside the window").arg(name);
    const auto* button = qobject_cast<QAbstractButton*>(at);
    if (!button)
        return {};
    static const QRegularExpression acting(QStringLiteral("save|print|post|revoke|delete|cancel result|credit memo"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QString caption = QString(button->text()).remove(u'&');
    if (!caption.contains(acting) || window->testAttribute(Qt::WA_KeyboardFocusChange))
        return {};
    return QStringLiteral("on the button \"%1\" (%2), drawn without its focus frame").arg(caption, name);
}

// Counts the windows shown while it lives (a pick list or a prompt a key brings up answers the key).
class WindowsShown : public QObject {
public:
    WindowsShown() { qApp->installEventFilter(this); }
    ~WindowsShown() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        const auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup &&
            !w->inherits("agent::Character") && !w->inherits("QProgressDialog"))
            ++count;
        return false;
    }
};

// Takes the Shortcut event a button's Alt key sends it, so the walk sees which button a key reaches
// without the button acting.
class ButtonKeys : public QObject {
public:
    explicit ButtonKeys(const QList<QAbstractButton*>& buttons) {
        for (QAbstractButton* b : buttons)
            b->installEventFilter(this);
    }
    QObject* reached = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Shortcut)
            return false;
        if (!static_cast<QShortcutEvent*>(event)->isAmbiguous())
            reached = watched;
        return true;
    }
};

// The letter a button's caption underlines, if any.
QChar mnemonicOf(const QAbstractButton* b) {
    const QString t = b->text();
    for (int i = 0; i + 1 < t.size(); ++i) {
        if (t[i] != u'&')
            continue;
        if (t[i + 1] == u'&') {
            ++i;
            continue;
        }
        return t[i + 1].toUpper();
    }
    return {};
}

QString nameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Walks the window with the keyboard: from every place the Tab key reaches, and from inside each grid's
// cell editor, each enabled button's Alt key must reach its button, or a message must say why it cannot.
QStringList deadButtonKeys(QWidget* window, ScriptedResponder& answers) {
    // The offscreen platform activates the main window's character as it shows, which a desktop does not.
    if (QApplication::activeWindow() != window)
        window->activateWindow();
    if (!QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, forms::test::windowWaitMs()))
        return {QStringLiteral("the window did not become active; %1 is")
                    .arg(QApplication::activeWindow() ? nameOf(QApplication::activeWindow()) : QStringLiteral("none"))};
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->window() == window && b->isVisible() && b->isEnabled() && !mnemonicOf(b).isNull())
            buttons << b;
    }
    QList<QPointer<QWidget>> places;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() == window && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !w->focusProxy() &&
            !qobject_cast<QAbstractItemView*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
            places << w;
    }
    QStringList dead;
    auto tryKeys = [&](QWidget* place, const QString& where) {
        for (QAbstractButton* b : buttons) {
            if (!place || !place->isVisible())
                return;
            place->setFocus(Qt::TabFocusReason);
            // A pick list that leaving a field brings up, once closed, may leave the offscreen platform with
            // no active window.
            if (QApplication::activeWindow() != window) {
                window->activateWindow();
                if (!QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, forms::test::windowWaitMs()))
                    return;
            }
            ButtonKeys keys(buttons);
            WindowsShown shown;
            const qsizetype said = answers.prompts().size();
            QTest::keyClick(place, mnemonicOf(b).toLatin1(), Qt::AltModifier);
            if (keys.reached != b && answers.prompts().size() == said && shown.count == 0)
                dead << QStringLiteral("Alt+%1 (%2) from %3").arg(mnemonicOf(b)).arg(nameOf(b), where);
        }
    };
    for (const QPointer<QWidget>& place : places)
        tryKeys(place, nameOf(place));
    // Inside the cell editor of each grid that opens one when a user types into it.
    for (const QPointer<QWidget>& grid : places) {
        if (!grid || !grid->isVisible() ||
            !(qobject_cast<QAbstractItemView*>(grid) || grid->inherits("Tessellon::ctlGrid")))
            continue;
        grid->setFocus(Qt::TabFocusReason);
        QTest::keyClick(grid, Qt::Key_1);
        QWidget* editor = QApplication::focusWidget();
        if (editor && editor != grid && editor->window() == window && !places.contains(editor))
            tryKeys(editor, nameOf(grid) + QStringLiteral("'s open cell"));
    }
    return dead;
}

// The places of a window that show work: its enabled controls, the labels that show a text, and the
// visible cells of its lists and previews, in screen coordinates.
QList<std::pair<QString, QRect>> workPlaces(QWidget* window) {
    QList<std::pair<QString, QRect>> places;
    auto add = [&places](QWidget* w, const QRect& local) {
        if (!local.isEmpty())
            places.append({nameOf(w), QRect(w->mapToGlobal(local.topLeft()), local.size())});
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisible())
            continue;
        bool ofCharacter = false;
        for (QWidget* p = w; p && !ofCharacter; p = p->parentWidget())
            ofCharacter = p->inherits("agent::Character") || p->objectName() == u"balloon";
        if (ofCharacter)
            continue;
        if (qobject_cast<QHeaderView*>(w))
            continue;
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            // The cells that show, as far as rows reach down the viewport.
            const QAbstractItemModel* m = view->model();
            if (!m || m->rowCount() == 0 || m->columnCount() == 0)
                continue;
            QRect cells;
            for (int r = 0; r < m->rowCount(); ++r) {
                const QRect row = view->visualRect(m->index(r, 0));
                if (row.top() > view->viewport()->height())
                    break;
                cells |= QRect(0, row.top(), view->viewport()->width(), row.height());
            }
            add(view->viewport(), cells & view->viewport()->rect());
        } else if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
            add(area->viewport(), area->viewport()->rect());
        } else if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                   qobject_cast<QAbstractSpinBox*>(w)) {
            if (w->isEnabled())
                add(w, w->rect());
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            if (!label->text().trimmed().isEmpty())
                add(w, w->rect());
        }
    }
    return places;
}

// What a speaking character stands over in a window: its area and its balloon's count where they show above
// the window, that is when they are windows of their own (which stay on top of every window) or lie within
// this very window.
QStringList coveredByCharacters(frmMainMenu& main, QWidget* window) {
    const QList<std::pair<QString, QRect>> places = workPlaces(window);
    QStringList covered;
    for (agent::Character* c : {&main.Merlin(), &main.Bonzi()}) {
        // The announcement as the timers make it, quickly; then a speech that stays while the window is
        // looked at.
        if (c == &main.Merlin())
            main.MerlinAnnounceDischarge();
        else
            main.BonziAnnouncePending();
        // A character still busy after this speaks over its announcement; what it covers is checked either way.
        static_cast<void>(QTest::qWaitFor([c] { return !c->isBusy(); }, forms::test::windowWaitMs()));
        agent::Character::setPace(1.0);
        c->Speak(QStringLiteral("You have a pending request!"));
        agent::Character::setPace(0.01);
        QWidget* balloon = c->balloon();
        QRegion area;
        if (c->isVisible() && (c->isWindow() || c->window() == window))
            area += c->hitArea().translated(c->mapToGlobal(QPoint(0, 0)));
        if (balloon->isVisible() && (balloon->isWindow() || balloon->window() == window))
            area += QRect(balloon->mapToGlobal(QPoint(0, 0)), balloon->size());
        for (const auto& [name, rect] : places) {
            if (area.intersects(rect))
                covered << QStringLiteral("%1 over %2").arg(c->name(), name);
        }
        if (!c->balloon()->isVisible())
            covered << QStringLiteral("%1 did not speak").arg(c->name());
        c->StopAll();
        c->Hide();
    }
    return covered;
}

// The width a desktop's title bar needs for a title: the text in a bold face, the window's icon and its
// three buttons.
int titleBarWidth(const QString& title) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(title) + 140;
}

// Why a message, shown as it shows without a responder, is cut short, or nothing when it shows whole.
QStringList messageCutShort(const forms::Prompt& prompt) {
    const std::unique_ptr<QMessageBox> box = forms::messageBoxFor(prompt);
    box->show();
    // Offscreen a window may never be exposed; its geometry is what is measured.
    static_cast<void>(QTest::qWaitForWindowExposed(box.get()));
    QStringList cut;
    if (box->frameGeometry().width() < titleBarWidth(prompt.title))
        cut << QStringLiteral("title \"%1\" in a box %2 wide").arg(prompt.title).arg(box->frameGeometry().width());
    for (const QLabel* label : box->findChildren<QLabel*>()) {
        if (label->isVisible())
            if (const QString why = cutShort(label); !why.isEmpty())
                cut << why;
    }
    box->hide();
    return cut;
}

// Each text box a user can type into, a text pasted into it with a control character or an invisible one (a
// mark that turns the text's direction, a line separator, a zero-width space, a byte-order mark), and the
// invisible ones typed as keys: the box must keep what it held and say why, naming itself. A box that checks
// its text otherwise (a date's digits) is left to that check; in a box of lines a line separator is a line
// break, which such a box takes.
QStringList invisibleCharactersTaken(QWidget* window, ScriptedResponder& answers) {
    QStringList taken;
    const QList<std::pair<QString, QChar>> characters{{QStringLiteral("a bell"), QChar(0x07)},
                                                      {QStringLiteral("a right-to-left override"), QChar(0x202E)},
                                                      {QStringLiteral("a line separator"), QChar(0x2028)},
                                                      {QStringLiteral("a zero-width space"), QChar(0x200B)},
                                                      {QStringLiteral("a byte-order mark"), QChar(0xFEFF)}};
    const auto said = [&](qsizetype before) {
        if (answers.prompts().size() == before)
            return QStringLiteral("said nothing");
        const QString text = answers.prompts().last().text;
        static const QRegularExpression naming(QStringLiteral("^The box \"[^\"]+\" "));
        return naming.match(text).hasMatch() ? QString() : QStringLiteral("said \"%1\"").arg(text.left(60));
    };
    // Brings the character to the box by the road, and says what the box did with it.
    const auto tryRoad = [&](QWidget* box, const std::function<QString()>& held, const QString& what,
                             const std::function<void()>& bring) {
        const QString before = held();
        const qsizetype prompts = answers.prompts().size();
        box->setFocus(Qt::OtherFocusReason);
        bring();
        if (held() != before)
            taken << nameOf(box) + QStringLiteral(" took ") + what;
        else if (const QString why = said(prompts); !why.isEmpty())
            taken << nameOf(box) + QStringLiteral(" refused ") + what + u' ' + why;
    };
    const auto everyRoad = [&](QWidget* box, const std::function<QString()>& held, const std::function<void()>& paste) {
        const bool lines = qobject_cast<QPlainTextEdit*>(box) != nullptr;
        for (const auto& [name, c] : characters) {
            if (lines && c.category() == QChar::Separator_Line)
                continue;
            tryRoad(box, held, name + QStringLiteral(" pasted"), [&, c = c] {
                QGuiApplication::clipboard()->setText(QStringLiteral("A") + c + QStringLiteral("B"));
                paste();
            });
            if (c.unicode() < 0x20)
                continue; // a key's own control character is the key
            tryRoad(box, held, name + QStringLiteral(" typed"), [&, c = c] {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(box, &key);
            });
        }
    };
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (box->window() != window || !box->isVisible() || !box->isEnabled() || box->isReadOnly() ||
            !box->inputMask().isEmpty() || qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
            continue;
        if (box->validator() && !dynamic_cast<const forms::EntryValidator*>(box->validator()))
            continue;
        everyRoad(box, [box] { return box->text(); }, [box] { box->paste(); });
    }
    for (QPlainTextEdit* box : window->findChildren<QPlainTextEdit*>()) {
        if (box->window() != window || !box->isVisible() || !box->isEnabled() || box->isReadOnly())
            continue;
        everyRoad(box, [box] { return box->toPlainText(); }, [box] { box->paste(); });
    }
    return taken;
}

// Esc, pressed where the keyboard stands (twice from an open cell: the first leaves the cell), closes the
// window or brings up what it asks first.
bool escapeCloses(QWidget* window, ScriptedResponder& answers) {
    window->activateWindow();
    if (!QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, forms::test::windowWaitMs()))
        return false;
    const qsizetype said = answers.prompts().size();
    WindowsShown shown;
    for (int press = 0; press < 2 && window->isVisible(); ++press) {
        QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        QTest::keyClick(at, Qt::Key_Escape);
        QTest::qWait(10);
    }
    return !window->isVisible() || answers.prompts().size() > said || shown.count > 0;
}

// Records every window shown (other than the main window) and closes it, as a user looks at a window and
// closes it again.
class Recorder : public QObject {
public:
    Recorder(frmMainMenu& mainWindow, ScriptedResponder& answers) : m_main(mainWindow), m_answers(answers) {
        qApp->installEventFilter(this);
    }
    ~Recorder() override { qApp->removeEventFilter(this); }
    QList<Shown> take() { return std::exchange(m_shown, {}); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow() || w == &m_main || qobject_cast<QMenu*>(w) || w->windowType() == Qt::ToolTip ||
            w->windowType() == Qt::Popup || w->inherits("agent::Character") || w->inherits("QProgressDialog"))
            return false;
        // Looked at once it stands shown (its loading done), then closed.
        QPointer<QWidget> shown(w);
        QTimer::singleShot(0, this, [this, shown] {
            if (!shown || !shown->isVisible())
                return;
            Shown seen{QString::fromLatin1(shown->metaObject()->className()), shown->windowTitle(), frameOf(shown), {}};
            seen.outOfView = controlsOutOfView(shown) + shortValuesCut(shown);
            seen.keyboardUnseen = keyboardRestsUnseen(shown);
            seen.cutBoxes = boxesCutShort(shown);
            seen.cutLabels = labelsCutShort(shown);
            seen.cutLists = listsCutShort(shown);
            seen.covered = coveredByCharacters(m_main, shown);
            // Windows shown while one is walked are looked at only.
            if (!m_walking) {
                m_walking = true;
                seen.invisibleTaken = invisibleCharactersTaken(shown, m_answers);
                seen.deadKeys = deadButtonKeys(shown, m_answers);
                seen.escapeAnswered = shown && escapeCloses(shown, m_answers);
                m_walking = false;
            }
            m_shown << seen;
            if (!shown)
                return;
            if (auto* dialog = qobject_cast<QDialog*>(shown.data()))
                dialog->reject();
            else
                shown->close();
        });
        return false;
    }

private:
    frmMainMenu& m_main;
    ScriptedResponder& m_answers;
    QList<Shown> m_shown;
    bool m_walking = false;
};

// A window of the table: the class that shows, the title it must carry, how a user opens it.
struct Opening {
    QString name;
    QString className;
    QString title;
    std::function<void(frmMainMenu&, db::Connection&)> open;
};

void bar(frmMainMenu& w, int group, int item) {
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdMainMenu_%1").arg(group)), Qt::LeftButton);
    QTest::mouseClick(w.findChild<QToolButton*>(QStringLiteral("fltSubMenu_%1").arg(item)), Qt::LeftButton);
}

void menu(frmMainMenu& w, const char* action) {
    w.findChild<QAction*>(QString::fromLatin1(action))->trigger();
}

// A request of the demo data awaiting its result, as the result work list hands it to the result windows.
openers::ResultWindowMembers awaitingResult(db::Connection& db) {
    const db::Recordset rs =
        db.open(QStringLiteral("SELECT HospNum, IDNum, RequestNum FROM CLINICAL_AREA..tbPulmoMaster "
                               "WHERE RequestStatus = 'X' AND ItemID = 'PA001' ORDER BY RequestNum"));
    return {rs.value(0).toString(), rs.value(1).toString(), rs.value(2).toString(), false};
}

template <typename Members>
std::function<void(frmMainMenu&, db::Connection&)> result(openers::Window<Members>& (*window)()) {
    return [window](frmMainMenu&, db::Connection& db) { window().open(awaitingResult(db)); };
}

QList<Opening> openings() {
    using F = std::function<void(frmMainMenu&, db::Connection&)>;
    auto onBar = [](int g, int i) -> F { return [g, i](frmMainMenu& w, db::Connection&) { bar(w, g, i); }; };
    auto onMenu = [](const char* a) -> F { return [a](frmMainMenu& w, db::Connection&) { menu(w, a); }; };
    auto plain = [](openers::Window<openers::NoMembers>& (*window)()) -> F {
        return [window](frmMainMenu&, db::Connection&) { window().show(); };
    };
    return {
        {QStringLiteral("Cash Assessment Entry"), QStringLiteral("frmAssessment"),
         QStringLiteral("Cash Assessment Entry"), onBar(0, 0)},
        {QStringLiteral("In-Patient Request Entry"), QStringLiteral("frmListPatient"),
         QStringLiteral("List of Patients"), onBar(0, 2)},
        {QStringLiteral("Discharge Notice"), QStringLiteral("frmDischargeNotice"), QStringLiteral("Discharge Notice"),
         onBar(0, 3)},
        {QStringLiteral("Pharmacy Request"), QStringLiteral("frmPHEntry"), QStringLiteral("Pharmacy Request Entry"),
         onBar(0, 4)},
        {QStringLiteral("CSR Request"), QStringLiteral("frmCSEntry"), QStringLiteral("CSS Request Entry"), onBar(0, 5)},
        {QStringLiteral("Result Entry"), QStringLiteral("frmResultEntry"), QStringLiteral("List of Patients "),
         onBar(1, 0)},
        {QStringLiteral("Result Inquiry"), QStringLiteral("frmResultInquiry"), QStringLiteral("List of Patients"),
         onBar(1, 1)},
        {QStringLiteral("Re-Printing"), QStringLiteral("frmRePrinting"), QStringLiteral("Re-Printing of ChargeSlip"),
         onBar(2, 1)},
        {QStringLiteral("Patient Ledger"), QStringLiteral("frmPatientLedger"), QStringLiteral("Patient's KLV Ledger"),
         onBar(2, 2)},
        {QStringLiteral("Census by Station"), QStringLiteral("frmReportViewer"), QStringLiteral("Census by Station"),
         onBar(2, 3)},
        {QStringLiteral("Receivable Entry"), QStringLiteral("frmReceivableSearch"),
         QStringLiteral("Billed Patient Search"), onBar(2, 5)},
        {QStringLiteral("Audit Report"), QStringLiteral("frmDailyReport"), QStringLiteral("Daily Transaction Report"),
         onBar(3, 0)},
        {QStringLiteral("Statistical Report"), QStringLiteral("frmDateEntry"), QStringLiteral("Date Entry"),
         onBar(3, 1)},
        {QStringLiteral("Assessment Status"), QStringLiteral("frmListAssessment"),
         QStringLiteral("List of Assessment Entries"), onBar(3, 4)},
        {QStringLiteral("Pharmacy Status"), QStringLiteral("frmPHStatus"), QStringLiteral("Pharmacy Requests"),
         onBar(3, 5)},
        {QStringLiteral("CSR Status"), QStringLiteral("frmPHStatus"), QStringLiteral("CSR Requests"), onBar(3, 6)},
        {QStringLiteral("User Rights"), QStringLiteral("frmPassEntry"), QStringLiteral("Password Entry"), onBar(4, 1)},
        {QStringLiteral("Result Cancellation"), QStringLiteral("frmCancelResult"), QStringLiteral("Cancel Result"),
         onMenu("mnuCancelResult")},
        {QStringLiteral("Change Chargeslip Settings"), QStringLiteral("frmChargeslipsetting"),
         QStringLiteral("Change Chargeslip Settings"), onMenu("mnuChargeslip")},
        {QStringLiteral("Search ChargeSlip"), QStringLiteral("frmChargeSlipSearch"),
         QStringLiteral("Search ChargeSlip"), onMenu("mnuSearchCSlip")},
        {QStringLiteral("Nebulization"), QStringLiteral("frmNebulization"), QStringLiteral("Nebulization"),
         onMenu("mnuNebulazation")},
        {QStringLiteral("Lock"), QStringLiteral("frmStandBy"), QStringLiteral("Stand By"), onMenu("mnuLock")},
        {QStringLiteral("Communication File"), QStringLiteral("frmCommunication"), QStringLiteral("Communication File"),
         onMenu("mnuPending")},
        {QStringLiteral("Package Request"), QStringLiteral("frmListOfPackage"), QStringLiteral("Package Charges"),
         plain(openers::packageList)},
        {QStringLiteral("Request Entry"), QStringLiteral("frmRequest"), QStringLiteral("Request Entry"),
         [](frmMainMenu&, db::Connection&) {
             openers::request().open(
                 {QStringLiteral("250101"), false, {}, 0.0, QStringLiteral("I"), false, {}, {}, {}});
         }},
        {QStringLiteral("OutPatient Request Entry"), QStringLiteral("frmOutRequest"),
         QStringLiteral("OutPatient Request Entry"),
         [](frmMainMenu&, db::Connection&) {
             openers::outRequest().open({QStringLiteral("310201B"), false, {}, 0.0, false, true, {}, {}, {}});
         }},
        {QStringLiteral("Pulmonary Result"), QStringLiteral("frmResultVer3"), QStringLiteral("Pulmonary Result"),
         result(openers::resultVer3)},
        {QStringLiteral("Result ZOB"), QStringLiteral("frmResultVer1"), QStringLiteral("Result Entry"),
         result(openers::resultVer1)},
        {QStringLiteral("Result NOREB"), QStringLiteral("frmResultVer2"), QStringLiteral("Pulmonary Result"),
         result(openers::resultVer2)},
        {QStringLiteral("Result QVLB"), QStringLiteral("frmResult_QVLB"), QStringLiteral("Result Entry"),
         result(openers::resultQVLB)},
        {QStringLiteral("Result ABG"), QStringLiteral("frmABGResult"), QStringLiteral("Pulmonary Result"),
         result(openers::abgResult)},
        {QStringLiteral("Result PNLVZ"), QStringLiteral("frmResult_PNLVZ"), QStringLiteral("ABG Result"),
         result(openers::resultPNLVZ)},
        {QStringLiteral("Result ZAQ"), QStringLiteral("frmResult_ZAQ"), QStringLiteral("Result Entry"),
         result(openers::resultZAQ)},
        {QStringLiteral("Result PXN"), QStringLiteral("frmResult_PXN"), QStringLiteral("Result Entry"),
         result(openers::resultPXN)},
        {QStringLiteral("Result peak flow"), QStringLiteral("frmResultPeak"), QStringLiteral("Pulmonary Result"),
         result(openers::resultPeak)},
        {QStringLiteral("Cash In-Patients"), QStringLiteral("frmListCashInPatient"), QStringLiteral("List of Patients"),
         [](frmMainMenu&, db::Connection&) {
             openers::cashInPatientList().open({QStringLiteral("OR1"), 100.0});
         }},
        {QStringLiteral("Older pharmacy list"), QStringLiteral("frmListPharmacy"), QStringLiteral("List of Patients"),
         plain(openers::olderPharmacyList)},
        {QStringLiteral("Send to Pharmacy"), QStringLiteral("frmSendPharmacy"),
         QStringLiteral("Send Request to Pharmacy"),
         [](frmMainMenu&, db::Connection&) {
             openers::sendPharmacy().open({QStringLiteral("250101"), QStringLiteral("I")});
         }},
        {QStringLiteral("Older receivable entry"), QStringLiteral("frmReceivableEntry"),
         QStringLiteral("Receivable Entry"),
         [](frmMainMenu&, db::Connection&) {
             openers::receivableEntry().open({QStringLiteral("250101"), false, false, {}});
         }},
        {QStringLiteral("User Logs Viewer"), QStringLiteral("frmUserLogs"), QStringLiteral("User Logs Viewer"),
         plain(openers::userLogsViewer)},
        {QStringLiteral("User Logs"), QStringLiteral("frmPulmoUserLogs"), QStringLiteral("User Logs"),
         plain(openers::pulmoUserLogs)},
        {QStringLiteral("Monthly period"), QStringLiteral("frmExport"), QStringLiteral("Date Entry"),
         plain(openers::monthlyReportPeriod)},
        {QStringLiteral("Stat request form"), QStringLiteral("frmStatForm"), QStringLiteral("STAT REQUEST FORM"),
         plain(openers::statForm)},
        {QStringLiteral("Clear Patient"), QStringLiteral("frmClearPatient"), QStringLiteral("Clear Patient"),
         [](frmMainMenu&, db::Connection&) {
             openers::clearPatient().open({QStringLiteral("250101"), QStringLiteral("1001")});
         }},
        {QStringLiteral("Prepaid transactions"), QStringLiteral("frmTransaction"),
         QStringLiteral("Prepaid Transactions"), plain(openers::prepaidTransactions)},
        {QStringLiteral("List of Interpretations"), QStringLiteral("frmListInterpretations"),
         QStringLiteral("List of Interpretations"),
         [](frmMainMenu&, db::Connection&) { openers::interpretations().open({}); }},
        {QStringLiteral("Request Cancellation"), QStringLiteral("frmCancel"), QStringLiteral("Request Cancellation"),
         [](frmMainMenu&, db::Connection& db) {
             const auto r = awaitingResult(db);
             openers::requestCancel().open({r.PatHospNum, r.PatIdNum, r.PatRequestNum});
         }},
        {QStringLiteral("Receivable Request"), QStringLiteral("frmReceivableRequest"),
         QStringLiteral("Receivable Entry"),
         [](frmMainMenu&, db::Connection&) {
             openers::receivableRequest().open({QStringLiteral("250101"), QStringLiteral("I")});
         }},
        {QStringLiteral("Cash Link"), QStringLiteral("frmListCashComm"), QStringLiteral("List of Cash Patients"),
         plain(openers::cashLinkList)},
        {QStringLiteral("Program Settings"), QStringLiteral("frmProgSettings"),
         QStringLiteral("RADIOLOGY: Access Settings"), plain(openers::programSettings)},
        {QStringLiteral("User Rights window"), QStringLiteral("frmUserRights"), QStringLiteral("User Rights"),
         plain(openers::userRights)},
        {QStringLiteral("User Audit Trails"), QStringLiteral("frmTrails"), QStringLiteral("User Audit Trails"),
         plain(openers::userLog)},
        {QStringLiteral("Charge Entry"), QStringLiteral("frmRegisteredOPD"), QStringLiteral("Registered Outpatients"),
         onBar(0, 1)},
        {QStringLiteral("Precautions"), QStringLiteral("frmPrecautions"), QStringLiteral("Precautions Entry"),
         [](frmMainMenu&, db::Connection&) { frmPrecautions::instance().exec(); }},
        {QStringLiteral("CDF"), QStringLiteral("frmCdfViewing"), QStringLiteral("CDF"),
         [](frmMainMenu&, db::Connection&) { frmCdfViewing::instance().exec(); }},
        {QStringLiteral("Add Walk-In"), QStringLiteral("frmAddWalkIn"), QStringLiteral("Walk-In Patients"),
         [](frmMainMenu&, db::Connection&) { frmAddWalkIn::instance().exec(); }},
        {QStringLiteral("Walk-In Update"), QStringLiteral("frmWalkInUpdate"), QStringLiteral("Update Walk-In File"),
         [](frmMainMenu&, db::Connection&) { frmWalkInUpdate::instance().exec(); }},
        {QStringLiteral("Patient List"), QStringLiteral("frmSearchPatient"), QStringLiteral("Patient List"),
         [](frmMainMenu&, db::Connection&) { frmSearchPatient::instance().exec(); }},
        {QStringLiteral("Displayer"), QStringLiteral("frmDisplayOutPatient"), QStringLiteral("Displayer Window"),
         [](frmMainMenu&, db::Connection&) { frmDisplayOutPatient::instance().exec(); }},
        {QStringLiteral("Access code"), QStringLiteral("frmTransaction_UserValidation"),
         QStringLiteral("Access Code Entry"),
         [](frmMainMenu&, db::Connection&) { frmTransaction_UserValidation::instance().exec(); }},
        {QStringLiteral("PassCode"), QStringLiteral("frmPassCode"), QStringLiteral("PassCode"),
         [](frmMainMenu&, db::Connection&) { frmPassCode::instance().exec(); }},
        {QStringLiteral("Password Verification"), QStringLiteral("frmDeletePassword"),
         QStringLiteral("Password Verification"),
         [](frmMainMenu&, db::Connection&) { frmDeletePassword::instance().exec(); }},
    };
}

// The windows this run walks: every opening, or those PULMO_TEST_WINDOWS names ("name|name|...").
QList<Opening> walkedOpenings() {
    const QString named = qEnvironmentVariable("PULMO_TEST_WINDOWS");
    if (named.isEmpty())
        return openings();
    const QStringList names = named.split(u'|');
    QList<Opening> walked;
    for (const Opening& o : openings()) {
        if (names.contains(o.name))
            walked << o;
    }
    return walked;
}

} // namespace

// The panel below a desktop's windows.
constexpr int kPanel = 768 - kUsableHeight;

// Whether the windows are looked at on the 1366 x 768 screen at its own scaling.
bool atLaptopScreen() {
    return qEnvironmentVariable("PULMO_TEST_SCREEN", QStringLiteral("1366x768")) == u"1366x768" &&
           qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble() == 1.0;
}

class TestEveryWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    // What each opening showed, walked once for the whole run, and every message it brought up.
    QHash<QString, QList<Shown>> m_shown;
    QList<forms::Prompt> m_prompts;
    // The main window's size with its frame as it first opened.
    QSize m_mainAsOpened;

    void walkOnce() {
        if (!m_shown.isEmpty())
            return;
        ScriptedResponder answers;
        frmMainMenu& w = mainwindowrun::open(*m_fx);
        QVERIFY(QTest::qWaitForWindowExposed(&w, forms::test::windowWaitMs()));
        m_mainAsOpened = frameOf(&w);
        // The main window as a user has it: as large as the screen below the panel allows, with its frame.
        const QRect room = screenRoom();
        w.setGeometry(QRect(room.left(), room.top(), room.width() - 2 * kBorder, room.height() - kTitleBar - kBorder));
        QVERIFY(QTest::qWaitForWindowExposed(&w, forms::test::windowWaitMs()));
        // The character greets the user first; the offscreen platform hands it the activation as it shows.
        QTest::qWait(300);
        w.activateWindow();
        QVERIFY(QTest::qWaitFor([&w] { return QApplication::activeWindow() == &w; }, forms::test::windowWaitMs()));
        Recorder recorder(w, answers);
        for (const Opening& o : walkedOpenings()) {
            o.open(w, m_fx->db());
            QVERIFY2(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, forms::test::windowWaitMs()), qPrintable(o.name));
            QTest::qWait(20);
            m_shown.insert(o.name, recorder.take());
        }
        w.activateWindow();
        Shown main{QStringLiteral("frmMainMenu"), w.windowTitle(), frameOf(&w), deadButtonKeys(&w, answers)};
        main.outOfView = controlsOutOfView(&w) + shortValuesCut(&w);
        main.covered = coveredByCharacters(w, &w);
        m_shown.insert(QStringLiteral("main window"), {main});
        m_prompts = answers.prompts();
    }

    void table() {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("title");
        for (const Opening& o : walkedOpenings())
            QTest::newRow(qPrintable(o.name)) << o.className << o.title;
    }

    // The window of the class that the opening showed.
    std::optional<Shown> shownBy(const QString& className) {
        walkOnce();
        for (const Shown& s : m_shown.value(QString::fromLatin1(QTest::currentDataTag()))) {
            if (s.className == className)
                return s;
        }
        return std::nullopt;
    }

    QString seen() {
        QStringList out;
        for (const Shown& s : m_shown.value(QString::fromLatin1(QTest::currentDataTag())))
            out << s.className + QStringLiteral(" \"") + s.title + u'"';
        return out.join(QStringLiteral(", "));
    }

private Q_SLOTS:
    void initTestCase() {
        mainwindowrun::quicken();
        frmMainMenu::resetInstance();
        frmMainMenu::setDrugListFactory({});
        m_fx = std::make_unique<testsupport::Fixture>(testsupport::Fixture::Data::Demo);
        // Every box that shows a stored name shows the longest the master tables hold.
        longnames::write(m_fx->db());
        app::provideAllWindows();
    }

    void cleanupTestCase() {
        openers::resetAll();
        mainwindowrun::endRun(m_fx);
    }

    // On the other screens the clerks have, the windows are looked at for their room alone.
    void init() {
        const QByteArrayView test(QTest::currentTestFunction());
        if (!atLaptopScreen() && test != "everyWindowFitsTheScreen" && test != "mainWindowOpensWithinTheScreen")
            QSKIP("looked at on the 1366 x 768 screen");
    }

    // Every window fits the screen it opens on, with its frame; every button and total of it stands on the
    // screen, Save, Print, Close and the totals in view whatever part of the window scrolls; no short value
    // (a number, a date, a code) is cut.
    void everyWindowFitsTheScreen_data() {
        table();
        QTest::newRow("main window") << QStringLiteral("frmMainMenu") << QString();
    }
    void everyWindowFitsTheScreen() {
        QFETCH(QString, className);
        const auto shown = shownBy(className);
        QVERIFY2(shown, qPrintable(QStringLiteral("did not open; saw ") + seen()));
        const QRect room = screenRoom();
        QVERIFY2(shown->frame.width() <= room.width() && shown->frame.height() <= room.height(),
                 qPrintable(QStringLiteral("%1 x %2 with its frame on a screen of %3 x %4")
                                .arg(shown->frame.width())
                                .arg(shown->frame.height())
                                .arg(room.width())
                                .arg(room.height())));
        QVERIFY2(shown->outOfView.isEmpty(), qPrintable(shown->outOfView.join(u'\n')));
    }

    // The main window opens within the screen with its frame, as the log-in shows it.
    void mainWindowOpensWithinTheScreen() {
        walkOnce();
        const QRect room = screenRoom();
        QVERIFY2(m_mainAsOpened.width() <= room.width() && m_mainAsOpened.height() <= room.height(),
                 qPrintable(QStringLiteral("%1 x %2 with its frame on a screen of %3 x %4")
                                .arg(m_mainAsOpened.width())
                                .arg(m_mainAsOpened.height())
                                .arg(room.width())
                                .arg(room.height())));
    }

    void everyButtonKeyActsFromEveryPlace_data() {
        table();
        QTest::newRow("main window") << QStringLiteral("frmMainMenu") << QString();
    }
    void everyButtonKeyActsFromEveryPlace() {
        QFETCH(QString, className);
        const auto shown = shownBy(className);
        QVERIFY2(shown, qPrintable(QStringLiteral("did not open; saw ") + seen()));
        QVERIFY2(shown->deadKeys.isEmpty(), qPrintable(shown->deadKeys.join(u'\n')));
    }

    // No text box takes a control character or an invisible one: each refuses one pasted or typed into it,
    // naming itself.
    void everyBoxRefusesAnInvisibleCharacter_data() { table(); }
    void everyBoxRefusesAnInvisibleCharacter() {
        QFETCH(QString, className);
        const auto shown = shownBy(className);
        QVERIFY2(shown, qPrintable(QStringLiteral("did not open; saw ") + seen()));
        QVERIFY2(shown->invisibleTaken.isEmpty(), qPrintable(shown->invisibleTaken.join(u'\n')));
    }

    // Esc closes a window (or brings up what it asks first); the lock screen alone stays, for only a log-in
    // may lift it.
    void escapeClosesTheWindow_data() { table(); }
    void escapeClosesTheWindow() {
        QFETCH(QString, className);
        const auto shown = shownBy(className);
        QVERIFY2(shown, qPrintable(QStringLiteral("did not open; saw ") + seen()));
        QCOMPARE(shown->escapeAnswered, className != u"frmStandBy");
    }

    // The characters announce over the main window's free room and under every work window: at a 1366 x 768
    // screen, speaking, they stand over no enabled control, no text and no visible cell of any window.
    void noCharacterStandsOverTheWork_data() {
        table();
        QTest::newRow("main window") << QStringLiteral("frmMainMenu") << QString();
    }
    void noCharacterStandsOverTheWork() {
        QFETCH(QString, className);
        const auto shown = shownBy(className);
        QVERIFY2(shown, qPrintable(QStringLiteral("did not open; saw ") + seen()));
        QVERIFY2(shown->covered.isEmpty(), qPrintable(shown->covered.join(u'\n')));
    }

    // Every message the walk brought up, and the short ones whose titles are longer than their texts, shows
    // its title and its text whole in the box that opens.
    void everyMessageShowsWhole() {
        walkOnce();
        QList<forms::Prompt> prompts = m_prompts;
        const auto message = [](const QString& text, const QString& title, forms::Icon icon) {
            forms::Prompt p;
            p.text = text;
            p.title = title;
            p.icon = icon;
            return p;
        };
        prompts << message(QStringLiteral("Access denied"), forms::programTitle(), forms::Icon::Critical)
                << message(QStringLiteral("Invalid Password!"), QStringLiteral("Critical Error"),
                           forms::Icon::Information)
                << message(QStringLiteral("No Patient Found."), QStringLiteral("Message"), forms::Icon::None);
        QStringList cut;
        for (const forms::Prompt& p : prompts) {
            if (p.kind == forms::Prompt::Kind::Message)
                cut << messageCutShort(p);
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }

    // The log-in dialog says why a log-in cannot go on, whole, as it first says it: its text wraps and the
    // dialog grows to hold it.
    void logInRefusalShowsWhole_data() {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("says");
        QTest::newRow("server that answers no one") << "postgresql://pulmo@127.0.0.1:1/pulmo" << "port 1 failed";
        QTest::newRow("hospital without users") << "empty" << "pulmo-db create --demo";
        QTest::newRow("file that is no database") << "garbage" << "PULMO_DATABASE";
    }
    void logInRefusalShowsWhole() {
        QFETCH(QString, database);
        QFETCH(QString, says);
        QTemporaryDir folder;
        QString configured = database;
        if (!database.startsWith(QStringLiteral("postgresql:"))) {
            configured = folder.path() + QStringLiteral("/hospital folder with a long name for the message");
            QVERIFY(QDir().mkpath(configured));
            if (database == u"garbage") {
                QFile file(configured + QStringLiteral("/hospital.db"));
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(QByteArray("these are no database pages ").repeated(200));
            }
        }
        const QByteArray before = qgetenv("PULMO_DATABASE");
        qputenv("PULMO_DATABASE", configured.toUtf8());
        {
            Tavrin_User::clsCurrentUser user;
            Tavrin_User::frmLogin login(&user);
            login.show();
            QVERIFY(QTest::qWaitForWindowExposed(&login, forms::test::windowWaitMs()));
            const QSize first = login.size();
            QTest::keyClicks(login.findChild<QLineEdit*>(QStringLiteral("txtUserID")), QStringLiteral("1001"));
            QTest::keyClicks(login.findChild<QLineEdit*>(QStringLiteral("txtPassword")), QStringLiteral("secret"));
            QTest::mouseClick(login.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
            QTest::qWait(20);
            auto* message = login.findChild<QLabel*>(QStringLiteral("lblMessage"));
            QVERIFY2(message->text().contains(says), qPrintable(message->text()));
            QStringList cut;
            for (const QLabel* label : login.findChildren<QLabel*>()) {
                if (const QString why = cutShort(label); !why.isEmpty())
                    cut << why;
            }
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
            // It grew on the screen, not beyond it.
            QVERIFY(login.height() >= first.height());
            QVERIFY(frameOf(&login).width() <= kScreenWidth && frameOf(&login).height() <= kUsableHeight);
        }
        if (before.isNull())
            qunsetenv("PULMO_DATABASE");
        else
            qputenv("PULMO_DATABASE", before);
    }

    // Every box shows the value its window put in it whole, at the window's size.
    void everyBoxShowsItsValueWhole_data() { table(); }
    void everyBoxShowsItsValueWhole() {
        QFETCH(QString, className);
        const auto shown = shownBy(className);
        QVERIFY2(shown, qPrintable(QStringLiteral("did not open; saw ") + seen()));
        QVERIFY2(shown->cutBoxes.isEmpty(), qPrintable(shown->cutBoxes.join(u'\n')));
    }

    // Every label shows its text whole, at the window's size.
    void everyLabelShowsItsTextWhole_data() { table(); }
    void everyLabelShowsItsTextWhole() {
        QFETCH(QString, className);
        const auto shown = shownBy(className);
        QVERIFY2(shown, qPrintable(QStringLiteral("did not open; saw ") + seen()));
        QVERIFY2(shown->cutLabels.isEmpty(), qPrintable(shown->cutLabels.join(u'\n')));
    }

    // Every list shows each heading and value whole, every column as wide as what it holds, and its columns
    // within the list, the window grown within the screen to show them (a list whose columns the screen
    // cannot hold scrolls).
    void everyListShowsItsColumnsWhole_data() { table(); }
    void everyListShowsItsColumnsWhole() {
        QFETCH(QString, className);
        const auto shown = shownBy(className);
        QVERIFY2(shown, qPrintable(QStringLiteral("did not open; saw ") + seen()));
        QVERIFY2(shown->cutLists.isEmpty(), qPrintable(shown->cutLists.join(u'\n')));
    }

    // Every window opens with the keyboard where the user sees it: never on a hidden part, nor on a button
    // that saves, prints or commits without its focus frame drawn.
    void everyWindowOpensWithTheKeyboardInSight_data() { table(); }
    void everyWindowOpensWithTheKeyboardInSight() {
        QFETCH(QString, className);
        const auto shown = shownBy(className);
        QVERIFY2(shown, qPrintable(QStringLiteral("did not open; saw ") + seen()));
        QVERIFY2(shown->keyboardUnseen.isEmpty(), qPrintable(shown->keyboardUnseen));
    }

    void everyWindowCarriesItsTitle_data() { table(); }
    void everyWindowCarriesItsTitle() {
        QFETCH(QString, className);
        QFETCH(QString, title);
        const auto shown = shownBy(className);
        QVERIFY2(shown, qPrintable(QStringLiteral("did not open; saw ") + seen()));
        QVERIFY2(!shown->title.trimmed().isEmpty(), "an empty title shows as the program's name");
        QCOMPARE(shown->title, title);
    }

    // Enter (and the keypad's Enter) on a list does what a click or double-click on its row does, and the
    // list stands on its first row as it opens, so a user working by keyboard chooses a row at once. What
    // the choice shows is compared with the row the list stood on.
    void enterChoosesTheCurrentRow_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("key");
        for (const char* window :
             {"Package Charges", "List of Interpretations", "Patient List", "User Logs Viewer", "Access Settings"}) {
            QTest::addRow("%s, Return", window) << QString::fromLatin1(window) << int(Qt::Key_Return);
            QTest::addRow("%s, Enter", window) << QString::fromLatin1(window) << int(Qt::Key_Enter);
        }
    }
    void enterChoosesTheCurrentRow() {
        QFETCH(QString, window);
        QFETCH(int, key);
        walkOnce();
        struct List {
            std::function<void()> open;
            QString grid;
            // What the choice of the row shows, and what it shows when the row is chosen.
            std::function<QString(QWidget*)> shows;
            std::function<QString(const QAbstractItemModel*, int)> expected;
        };
        auto cell = [](int column) {
            return [column](const QAbstractItemModel* m, int row) {
                return m->index(row, column).data().toString().trimmed();
            };
        };
        auto text = [](const char* field) {
            return [field](QWidget* w) { return w->findChild<QLineEdit*>(QString::fromLatin1(field))->text(); };
        };
        const QHash<QString, List> lists{
            {QStringLiteral("Package Charges"),
             {[] { openers::packageList().show(); }, QStringLiteral("grdRequest"),
              [](QWidget* w) { return w->findChild<QLabel*>(QStringLiteral("lblDetails_0"))->text(); },
              [](const QAbstractItemModel* m, int row) {
                  return u'<' + m->index(row, 1).data().toString().trimmed() + u'>';
              }}},
            {QStringLiteral("List of Interpretations"),
             {[] { openers::interpretations().open({}); }, QStringLiteral("mshflxgrdInterpretation"),
              [](QWidget* w) {
                  // OK closes the picker and hands the full text of the row's code to its opener.
                  const auto& chosen = openers::interpretations().members();
                  return w->isVisible() || !chosen.Chosen ? QStringLiteral("(not chosen)") : chosen.Interpretation;
              },
              [this](const QAbstractItemModel* m, int row) {
                  return m_fx->db()
                      .scalar(QStringLiteral("SELECT Interpretation FROM CLINICAL_AREA..tbPulmoInterpretation "
                                             "WHERE Code = ?"),
                              {m->index(row, 0).data().toString().trimmed()})
                      .toString();
              }}},
            {QStringLiteral("Patient List"),
             {[] { frmSearchPatient::instance().exec(); }, QStringLiteral("MSHFlexList"),
              // The double-click marks the row it took.
              [](QWidget* w) { return w->findChild<QTableView*>(QStringLiteral("MSHFlexList"))->model()->index(
                                           frmSearchPatient::instance().markedRow(), 2).data().toString().trimmed(); },
              cell(2)}},
            {QStringLiteral("User Logs Viewer"),
             {[] { openers::userLogsViewer().show(); }, QStringLiteral("gridLog"), text("txtUserID"), cell(1)}},
            {QStringLiteral("Access Settings"),
             {[] { openers::programSettings().show(); }, QStringLiteral("grdAccess"), text("txtCode"), cell(0)}},
        };
        const List list = lists.value(window);
        ScriptedResponder answers;
        bool opened = false;
        int rowAtOpening = -1;
        QString shown;
        QString expected;
        forms::test::whenModalShown([&](QWidget* w) {
            opened = true;
            auto* grid = w->findChild<QTableView*>(list.grid);
            QVERIFY(grid);
            QVERIFY2(grid->model()->rowCount() > 0, "the demo data lists no row here");
            rowAtOpening = grid->currentIndex().row();
            grid->setFocus(Qt::TabFocusReason);
            QTest::keyClick(grid, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            QTest::qWait(20);
            expected = list.expected(grid->model(), std::max(rowAtOpening, 0));
            shown = list.shows(w);
        });
        list.open();
        QVERIFY(opened);
        QCOMPARE(rowAtOpening, 0);
        QVERIFY(!expected.isEmpty());
        QCOMPARE(shown, expected);
        QVERIFY2(answers.prompts().isEmpty(), qPrintable(answers.texts().join(u'\n')));
    }
};

// The offscreen platform's screen made the room below a 40-pixel panel of the screen PULMO_TEST_SCREEN
// names ("WIDTHxHEIGHT"; 1366 x 768, the smallest desktop the program is made for, when it names none), at
// the scaling QT_SCALE_FACTOR names.
int main(int argc, char** argv) {
    QTemporaryDir config;
    const QStringList size = qEnvironmentVariable("PULMO_TEST_SCREEN", QStringLiteral("1366x768")).split(u'x');
    windowlook::useScreen(config, QSize(size.value(0).toInt(), size.value(1).toInt() - kPanel));
    QApplication app(argc, argv);
    TestEveryWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_everywindow.moc"
