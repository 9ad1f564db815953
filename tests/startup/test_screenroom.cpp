// The room of a window on the screens the clerks have: 1366 x 768, 1280 x 720, 1024 x 768, and 1366 x 768
// at 125 % (1093 x 614 as the program sees it), the screen named by PULMO_TEST_SCREEN ("WIDTHxHEIGHT") and
// the scaling by QT_SCALE_FACTOR. The request windows, Cash Assessment Entry and Receivable Entry, loaded
// with a patient whose names are written by SQL as other systems write them (a family name of some 300
// characters among them), share the screen's width among their boxes: a short value (a number, a date, a
// code) shows whole, every other value whole or from its first letter with the whole value in its tip, at
// the width the window opens with and after every change of its width; the window and every button of it
// stand within the screen's width. The windows that show the user's name, the user's names some 300
// characters long, stand on the screen, title bar and all, and show the name from its first letter, whole in
// the box's tip; run on a desktop of its own (PULMO_TEST_DESKTOP, see main), the title bar is looked at where
// the window manager framed the window.

#include "../cashpatients/cashsupport.h"
#include "longnames.h"
#include "support/fixture.h"
#include "support/virtualdesktop.h"
#include "windowlook.h"

#include "app/allwindows.h"
#include "common/openers.h"
#include "common/sessionstate.h"
#include "platform/forms/modaltest.h"
#include "platform/forms/wholeboxes.h"
#include "suite/druglist.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>

using forms::test::ScriptedResponder;

namespace {

// How long a window is given to settle (its boxes filled, its room shared) before it is looked at.
constexpr int kSettleMs = 5000;

// A family name as long as another system of the hospital lets one be: some 300 characters.
const QString kLongFamily = QStringLiteral(" DE LOS REYES-MAGSAYSAY Y VILLANUEVA-CONCEPCION").repeated(5);

QString nameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// What of a window's room is wrong: the window or a button past the screen's width, a short value cut, a
// longer value cut that does not show its first letter or is not whole in its tip.
QStringList roomFaults(QWidget* window) {
    QStringList faults;
    const QRect area = windowlook::screenRoom();
    const int frameWidth = windowlook::frameOf(window).width();
    if (frameWidth > area.width())
        faults << QStringLiteral("the window is %1 px wide with its frame, the screen %2").arg(frameWidth).arg(area.width());
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->window() != window || !b->isVisible())
            continue;
        const QRect at(b->mapToGlobal(QPoint(0, 0)), b->size());
        if (at.left() < area.left() || at.right() > area.right())
            faults << QStringLiteral("button %1 (\"%2\") stands at %3 to %4, past the screen's width")
                          .arg(nameOf(b), b->text())
                          .arg(at.left())
                          .arg(at.right());
    }
    for (const QLineEdit* box : window->findChildren<QLineEdit*>()) {
        const QWidget* parent = box->parentWidget();
        if (box->window() != window || !box->isVisible() || box->text().isEmpty() ||
            box->echoMode() != QLineEdit::Normal || qobject_cast<const QAbstractSpinBox*>(parent) ||
            qobject_cast<const QComboBox*>(parent) || box->hasFocus())
            continue;
        const int needs = forms::boxNeeds(box);
        const int room = forms::boxRoom(box);
        if (needs <= room)
            continue;
        const QString what = QStringLiteral("%1: \"%2\" needs %3 px, has %4").arg(nameOf(box), box->text()).arg(needs).arg(room);
        if (windowlook::shortValue(box->text()))
            faults << what + QStringLiteral(", a short value cut");
        else if (box->cursorPosition() != 0)
            faults << what + QStringLiteral(", and it hides its first letters");
        else if (box->toolTip() != box->text())
            faults << what + QStringLiteral(", and its tip does not hold it whole");
    }
    return faults;
}

// The faults of a window once it settled, as it opened and after its width changed: made as narrow as it
// goes, then back as wide as it was.
QStringList lookAt(QWidget* w) {
    QStringList faults;
    static_cast<void>(QTest::qWaitFor([&] { return (faults = roomFaults(w)).isEmpty(); }, kSettleMs));
    if (!faults.isEmpty())
        return QStringList{QStringLiteral("as it opened:")} + faults;
    const int width = w->width();
    for (const int to : {w->minimumSizeHint().width(), width}) {
        w->resize(to, w->height());
        static_cast<void>(QTest::qWaitFor([&] { return (faults = roomFaults(w)).isEmpty(); }, kSettleMs));
        if (!faults.isEmpty())
            return QStringList{QStringLiteral("at %1 px wide:").arg(w->width())} + faults;
    }
    return {};
}

struct Opening {
    std::function<void()> open;
    std::function<void(QWidget*)> load = {};
};

// A request of the demo data awaiting its result, as the result work list hands it to the result windows.
openers::ResultWindowMembers awaitingResult(db::Connection& db) {
    const db::Recordset rs =
        db.open(QStringLiteral("SELECT HospNum, IDNum, RequestNum FROM CLINICAL_AREA..tbPulmoMaster "
                               "WHERE RequestStatus = 'X' AND ItemID = 'PA001' ORDER BY RequestNum"));
    return {rs.value(0).toString(), rs.value(1).toString(), rs.value(2).toString(), false};
}

// Whether the test runs on a desktop of its own, whose window manager frames and places the windows (see
// main), rather than on the offscreen platform.
bool onDesktop() {
    return QGuiApplication::platformName() == u"xcb";
}

// Where the window stands on the screen with its frame: as the window system framed it, or with a desktop's
// title bar and borders where the platform draws none.
QRect framedOnScreen(const QWidget* w) {
    if (w->frameGeometry() != w->geometry())
        return w->frameGeometry();
    return w->geometry().adjusted(-windowlook::kBorder, -windowlook::kTitleBar, windowlook::kBorder,
                                  windowlook::kBorder);
}

const QHash<QString, Opening>& openings() {
    static const QHash<QString, Opening> table{
        {QStringLiteral("Request Entry"),
         {[] {
              openers::request().open({QStringLiteral("250101"), false, {}, 0.0, QStringLiteral("I"), true,
                                       QStringLiteral("N. SALVADOR, RN"), QStringLiteral("NEBULIZE Q6H WITH VENTOLIN"),
                                       QStringLiteral("NR-24017")});
          }}},
        {QStringLiteral("OutPatient Request Entry"),
         {[] {
              openers::outRequest().open({QStringLiteral("310201B"), false, {}, 0.0, true, false,
                                          QStringLiteral("OPD NURSE R. TAN"), QStringLiteral("PRE-EMPLOYMENT PFT"),
                                          QStringLiteral("NR-24019")});
          }}},
        {QStringLiteral("Receivable Entry"),
         {[] { openers::receivableRequest().open({QStringLiteral("250101"), QStringLiteral("I")}); }}},
        {QStringLiteral("Cash Assessment Entry"),
         {[] { openers::assessment().show(); },
          [](QWidget* w) {
              // The walk-in's name, longer now, is chosen from the list its first letters bring up.
              forms::test::whenModalShown([](QWidget* list) {
                  QTest::keyClick(list->findChild<QWidget*>(QStringLiteral("grdTable")), Qt::Key_Return);
              });
              cashtest::walkInWithDoctor(*static_cast<frmAssessment*>(w), QStringLiteral("corpuz"),
                                         QStringLiteral("D101"));
          }}},
    };
    return table;
}

} // namespace

class TestScreenRoom : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;

private Q_SLOTS:
    void init() {
        m_fx = std::make_unique<testsupport::Fixture>(testsupport::Fixture::Data::Demo);
        m_fx->logIn();
        SessionState& s = session();
        s.DrugObj->InitConnect(s.SharedConnection);
        s.DrugList = std::make_shared<Brevanok::clsListdrugs>();
        s.DrugList->InitConnection(s.SharedConnection);
        app::provideAllWindows();
        db::Connection& db = m_fx->db();
        longnames::write(db);
        db.execute(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET LastName = LastName || ?"), {kLongFamily});
    }
    void cleanup() {
        openers::resetAll();
        m_fx.reset();
    }

    // The user's names as long as another system of the hospital lets them be: each window that shows them
    // stands on the screen with its title bar, and shows them from their first letter, whole in the tip.
    // Each window is opened a few times: where a window manager frames it, it does so at its own pace.
    void aLongUserNameKeepsTheWindowOnTheScreen_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("box");
        for (const char* window : {"Pulmonary Result", "ABG site result"}) {
            for (int opening = 1; opening <= 5; ++opening)
                QTest::addRow("%s, opening %d", window, opening)
                    << QString::fromLatin1(window) << QStringLiteral("Pulmonary Result") << QStringLiteral("txtUserName");
        }
    }
    void aLongUserNameKeepsTheWindowOnTheScreen() {
        QFETCH(QString, window);
        QFETCH(QString, title);
        QFETCH(QString, box);
        const QHash<QString, std::function<void(db::Connection&)>> openings{
            {QStringLiteral("Pulmonary Result"),
             [](db::Connection& db) { openers::resultVer3().open(awaitingResult(db)); }},
            {QStringLiteral("ABG site result"), [](db::Connection& db) { openers::abgResult().open(awaitingResult(db)); }},
        };
        const auto open = openings.value(window);
        const QString last = QStringLiteral("SALVADOR-VILLANUEVA Y CONCEPCION DE LOS REYES ").repeated(7).left(300);
        const QString first = QStringLiteral("MARIA CONCEPCION ").repeated(18).left(300);
        m_fx->db().execute(QStringLiteral("UPDATE PASSWORD..tbPasswordMaster SET LastName = ?, FirstName = ?, "
                                          "MiddleName = ? WHERE EmployeeID = ?"),
                           {last, first, QStringLiteral("DELA PAZ"), QStringLiteral("1001")});
        // The session reads the user's names as the user logs in.
        m_fx->logIn();
        // A window of the program's already on the screen, as the main window stands behind every work window.
        QWidget behind;
        behind.setWindowTitle(QStringLiteral("Behind"));
        behind.resize(windowlook::screenRoom().size() / 2);
        behind.show();
        QVERIFY(QTest::qWaitForWindowActive(&behind, kSettleMs));
        QVERIFY(QTest::qWaitFor([&] { return !onDesktop() || behind.frameGeometry() != behind.geometry(); }, kSettleMs));
        ScriptedResponder answers;
        QString shownTitle;
        QString shown;
        QStringList faults{QStringLiteral("no window opened")};
        forms::test::whenModalShown([&](QWidget* w) {
            shownTitle = w->windowTitle();
            auto* nameBox = w->findChild<QLineEdit*>(box);
            QVERIFY(nameBox);
            static_cast<void>(QTest::qWaitFor([&] { return nameBox->text().contains(last.trimmed()); }, kSettleMs));
            shown = nameBox->text();
            faults = lookAt(w);
            // Placed once the window manager has framed it, on a desktop that has one.
            const QRect area = windowlook::screenRoom();
            if (onDesktop() && !QTest::qWaitFor([&] { return w->frameGeometry() != w->geometry(); }, kSettleMs))
                faults << QStringLiteral("the window manager did not frame the window within %1 ms").arg(kSettleMs);
            static_cast<void>(QTest::qWaitFor([&] { return area.contains(framedOnScreen(w)); }, kSettleMs));
            const QRect framed = framedOnScreen(w);
            if (!area.contains(framed))
                faults << QStringLiteral("the window stands at %1,%2 to %3,%4 with its frame, the screen %5,%6 to %7,%8")
                              .arg(framed.left())
                              .arg(framed.top())
                              .arg(framed.right())
                              .arg(framed.bottom())
                              .arg(area.left())
                              .arg(area.top())
                              .arg(area.right())
                              .arg(area.bottom());
        });
        open(m_fx->db());
        QCOMPARE(shownTitle, title);
        // Nothing of the names is lost.
        QVERIFY2(shown.contains(last.trimmed()) && shown.contains(first.trimmed()), qPrintable(u'"' + shown + u'"'));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 on %2 x %3: ")
                                                  .arg(title)
                                                  .arg(windowlook::screenRoom().width())
                                                  .arg(windowlook::screenRoom().height()) +
                                              faults.join(u'\n')));
    }

    // A window taller than its screen, of either kind, placed as it shows (its body scrolls, and it is moved up
    // to the screen's top): its frame, title bar and all, stands within the screen once the window manager
    // framed it.
    void aTallWindowShowsItsTitleBar_data() {
        QTest::addColumn<bool>("dialog");
        QTest::newRow("window") << false;
        QTest::newRow("dialog") << true;
    }
    void aTallWindowShowsItsTitleBar() {
        QFETCH(bool, dialog);
        const QRect area = windowlook::screenRoom();
        QWidget tall(nullptr, dialog ? Qt::Dialog : Qt::Window);
        tall.setWindowTitle(QStringLiteral("Tall"));
        auto* layout = new QVBoxLayout(&tall);
        for (int i = 0; i * 40 < area.height() * 2; ++i) {
            auto* group = new QGroupBox(QStringLiteral("Group %1").arg(i), &tall);
            (new QVBoxLayout(group))->addWidget(new QLineEdit(QStringLiteral("value %1").arg(i), group));
            layout->addWidget(group);
        }
        layout->addWidget(new QPushButton(QStringLiteral("Close"), &tall));
        tall.resize(area.width() / 2, area.height() * 2);
        tall.move(area.topLeft() + QPoint(40, 40));
        tall.show();
        if (onDesktop())
            QVERIFY2(QTest::qWaitFor([&] { return tall.frameGeometry() != tall.geometry(); }, kSettleMs),
                     "the window manager did not frame the window");
        static_cast<void>(QTest::qWaitFor([&] { return area.contains(framedOnScreen(&tall)); }, kSettleMs));
        const QRect framed = framedOnScreen(&tall);
        QVERIFY2(area.contains(framed), qPrintable(QStringLiteral("the window stands at %1,%2 to %3,%4 with its frame")
                                                       .arg(framed.left())
                                                       .arg(framed.top())
                                                       .arg(framed.right())
                                                       .arg(framed.bottom())));
    }

    void boxesShareTheScreen_data() {
        QTest::addColumn<QString>("window");
        QStringList names = openings().keys();
        names.sort();
        for (const QString& name : names)
            QTest::newRow(qPrintable(name)) << name;
    }
    void boxesShareTheScreen() {
        QFETCH(QString, window);
        const Opening& opening = openings().value(window);
        ScriptedResponder answers;
        QString title;
        QStringList faults{QStringLiteral("no window opened")};
        forms::test::whenModalShown([&](QWidget* w) {
            title = w->windowTitle();
            if (opening.load)
                opening.load(w);
            faults = lookAt(w);
        });
        opening.open();
        QCOMPARE(title, window);
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 on %2 x %3: ")
                                                  .arg(window)
                                                  .arg(windowlook::screenRoom().width())
                                                  .arg(windowlook::screenRoom().height()) +
                                              faults.join(u'\n')));
    }
};

// The offscreen platform's screen made the one PULMO_TEST_SCREEN names (1366 x 768 when it names none). With
// PULMO_TEST_DESKTOP set, the windows are shown instead on a virtual display of that size with a window
// manager (Xvfb and openbox, started here and stopped at the end), which frames and places them as a clerk's
// desktop does; where those are not installed, the run is skipped (exit code 77).
int main(int argc, char** argv) {
    QTemporaryDir config;
    const QStringList size = qEnvironmentVariable("PULMO_TEST_SCREEN", QStringLiteral("1366x768")).split(u'x');
    const QSize screen(size.value(0).toInt(), size.value(1).toInt());
    testsupport::VirtualDesktop desktop;
    if (!qEnvironmentVariableIsEmpty("PULMO_TEST_DESKTOP") && !desktop.startForApplication(screen, true)) {
        std::fprintf(stderr, "test_screenroom: skipped on a desktop: %s\n", qPrintable(desktop.why()));
        return testsupport::VirtualDesktop::available(true) ? 1 : 77;
    }
    windowlook::useScreen(config, screen);
    QApplication app(argc, argv);
    TestScreenRoom test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_screenroom.moc"
