// The program's windows under the palette the desktop gives, light or dark: every label's text, as drawn,
// reads on its ground (a contrast of 4.5 : 1 at least), the designed colours of titles and warnings kept
// where they read (the light palette), the boxes the windows colour as the user works (the user logs' search
// box, Request Cancellation's quantity) reading in each of their colours, and the Package Request button
// readable in each phase of its blink.

#include "mainwindowrun.h"
#include "windowlook.h"
#include "support/fixture.h"

#include "app/allwindows.h"
#include "cashpatients/frmassessment.h"
#include "common/openers.h"
#include "patients/frmsearchpatient.h"
#include "platform/forms/modaltest.h"
#include "platform/forms/readablecolours.h"
#include "startup/frmmainmenu.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

using forms::test::ScriptedResponder;

namespace {

QPalette darkPalette() {
    QPalette p;
    const QColor ground(53, 53, 53);
    p.setColor(QPalette::Window, ground);
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, QColor(35, 35, 35));
    p.setColor(QPalette::AlternateBase, ground);
    p.setColor(QPalette::ToolTipBase, QColor(25, 25, 25));
    p.setColor(QPalette::ToolTipText, Qt::white);
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::PlaceholderText, QColor(160, 160, 160));
    p.setColor(QPalette::Button, ground);
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, QColor(42, 130, 218));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(127, 127, 127));
    return p;
}

QPalette paletteNamed(const QString& name) {
    return name == QLatin1String("dark") ? darkPalette() : QApplication::style()->standardPalette();
}

// A label's text as drawn in its window (over whatever its window draws beneath it; a label hidden now, as
// it draws itself), or a box's within its frame (`inset` pixels in from its edges): its ground is the colour most of its pixels take, its text the pixel that stands farthest
// from that ground.
struct Drawn {
    QColor ground;
    QColor text;
    double contrast = 1.0;
};

Drawn drawn(QWidget* label, int inset = 0) {
    QWidget* window = label->window();
    const QRect inside = label->rect().adjusted(inset, inset, -inset, -inset);
    const QImage picture = (label->isVisible() ? window->grab(inside.translated(label->mapTo(window, QPoint())))
                                               : inset ? label->grab(inside) : label->grab())
                               .toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y) | 0xff000000U];
    }
    Drawn d;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            d.ground = QColor::fromRgb(it.key());
        }
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double c = forms::contrast(QColor::fromRgb(it.key()), d.ground);
        if (c > d.contrast) {
            d.contrast = c;
            d.text = QColor::fromRgb(it.key());
        }
    }
    return d;
}

// Whether a label draws its text on the palette's ground (no ground of its own that the design fixes).
bool onPaletteGround(const QLabel* label) {
    return !label->autoFillBackground() && !label->styleSheet().contains(QLatin1String("background"));
}

// What a window's labels show: each label that shows text, or that shows a message on the palette's ground
// while empty now (a sample put in it meanwhile), with its text as drawn. Labels shut (disabled) are left out.
QHash<QString, Drawn> labelsOf(QWidget* window) {
    QHash<QString, Drawn> out;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isEnabled() || !label->pixmap().isNull() || label->objectName().isEmpty())
            continue;
        const QString text = label->text();
        if (text.isEmpty() && !onPaletteGround(label))
            continue;
        if (text.isEmpty())
            label->setText(QStringLiteral("Message"));
        if (label->width() > 1 && label->height() > 1)
            out.insert(label->objectName(), drawn(label));
        if (text.isEmpty())
            label->clear();
    }
    return out;
}

// The windows of the program whose forms were designed with colours of their own.
struct Opening {
    QString name;
    QString className;
    std::function<void()> open;
};

QList<Opening> openings() {
    return {
        {QStringLiteral("Cash Assessment Entry"), QStringLiteral("frmAssessment"),
         [] { frmAssessment::instance().open(); }},
        {QStringLiteral("Request Entry"), QStringLiteral("frmRequest"),
         [] {
             openers::request().open({QStringLiteral("250101"), false, {}, 0.0, QStringLiteral("I"), false, {}, {}, {}});
         }},
        {QStringLiteral("OutPatient Request Entry"), QStringLiteral("frmOutRequest"),
         [] { openers::outRequest().open({QStringLiteral("310201B"), false, {}, 0.0, false, true, {}, {}, {}}); }},
        {QStringLiteral("Receivable Request"), QStringLiteral("frmReceivableRequest"),
         [] { openers::receivableRequest().open({QStringLiteral("250101"), QStringLiteral("I")}); }},
        {QStringLiteral("Cash Link"), QStringLiteral("frmListCashComm"), [] { openers::cashLinkList().show(); }},
        {QStringLiteral("Patient List"), QStringLiteral("frmSearchPatient"),
         [] { frmSearchPatient::instance().exec(); }},
    };
}

// A request of the demo data awaiting its result, as the work lists hand it on.
openers::RequestCancelMembers awaitingResult(db::Connection& db) {
    const db::Recordset rs =
        db.open(QStringLiteral("SELECT HospNum, IDNum, RequestNum FROM CLINICAL_AREA..tbPulmoMaster "
                               "WHERE RequestStatus = 'X' AND ItemID = 'PA001' ORDER BY RequestNum"));
    return {rs.value(0).toString(), rs.value(1).toString(), rs.value(2).toString()};
}

// The boxes the windows colour as the user works, each in each of its colours, as drawn: the user logs'
// search box as the user comes into it and after CANCEL, Request Cancellation's quantity after Credit Memo.
QHash<QString, Drawn> colouredBoxes(db::Connection& db) {
    QHash<QString, Drawn> out;
    const auto box = [](QWidget* w, const char* name) { return w->findChild<QLineEdit*>(QString::fromLatin1(name)); };
    // A box's text on its ground, within its frame, the keyboard gone from it (its cursor drawn inverted
    // is no text).
    const auto text = [](QLineEdit* b) {
        b->clearFocus();
        return drawn(b, 3);
    };
    const auto click = [](QWidget* w, const char* name) {
        QTest::mouseClick(w->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    };
    for (const char* window : {"User Logs Viewer", "User Logs"}) {
        forms::test::whenModalShown([&](QWidget* w) {
            QLineEdit* search = box(w, "txtSearch");
            search->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(search, QStringLiteral("1001"));
            out.insert(QString::fromLatin1(window) + QStringLiteral(" search box, typed into"), text(search));
            click(w, "cmdNo");
            search->setText(QStringLiteral("1001"));
            out.insert(QString::fromLatin1(window) + QStringLiteral(" search box, after CANCEL"), text(search));
        });
        if (QByteArrayView(window) == "User Logs")
            openers::pulmoUserLogs().show();
        else
            openers::userLogsViewer().show();
    }
    forms::test::whenModalShown([&](QWidget* w) {
        click(w, "cmdCM");
        QLineEdit* quantity = box(w, "txtQuantity");
        if (quantity->text().isEmpty())
            quantity->setText(QStringLiteral("1"));
        out.insert(QStringLiteral("Request Cancellation quantity, after Credit Memo"), text(quantity));
    });
    openers::requestCancel().open(awaitingResult(db));
    return out;
}

// Looks at each window of the given class as it stands shown, then closes it.
class Recorder : public QObject {
public:
    Recorder() { qApp->installEventFilter(this); }
    ~Recorder() override { qApp->removeEventFilter(this); }
    QHash<QString, QHash<QString, Drawn>> seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow() || w->inherits("frmMainMenu") || w->windowType() == Qt::ToolTip ||
            w->windowType() == Qt::Popup || w->inherits("agent::Character") || w->inherits("QMenu"))
            return false;
        const QPointer<QWidget> shown(w);
        QTimer::singleShot(0, this, [this, shown] {
            if (!shown || !shown->isVisible())
                return;
            seen.insert(QString::fromLatin1(shown->metaObject()->className()), labelsOf(shown));
            if (auto* dialog = qobject_cast<QDialog*>(shown.data()))
                dialog->reject();
            else
                shown->close();
        });
        return false;
    }
};

} // namespace

class TestDarkPalette : public QObject {
    Q_OBJECT
    // What each window's labels showed, under each palette: walked once a palette.
    QHash<QString, QHash<QString, QHash<QString, Drawn>>> m_seen;
    // The boxes the windows colour, under each palette.
    QHash<QString, QHash<QString, Drawn>> m_boxes;
    // Each phase of the main window's blinking signals, under each palette: the widget, its ground and its text.
    QHash<QString, QStringList> m_phases;

    // The Package Request button's blink turned by hand, phase by phase.
    static QStringList blinkPhases(frmMainMenu& main, testsupport::Fixture& fixture) {
        pendingwork::addPackageLines(fixture.db(), 1);
        main.Timer7_Timer();
        main.Timer7.stop();
        main.Timer8.stop();
        QStringList phases;
        const auto phase = [&phases](QWidget* w, QPalette::ColorRole ground, QPalette::ColorRole text) {
            const QColor g = w->palette().color(ground);
            const QColor t = w->palette().color(text);
            phases << QStringLiteral("%1 %2 on %3: %4")
                          .arg(w->objectName(), t.name(), g.name())
                          .arg(forms::contrast(t, g), 0, 'f', 2);
        };
        auto* package = main.findChild<QPushButton*>(QStringLiteral("cmdPackage"));
        for (int turn = 0; turn < 2; ++turn) {
            main.Timer8_Timer();
            main.Timer8.stop();
            phase(package, QPalette::Button, QPalette::ButtonText);
        }
        return phases;
    }

    const QHash<QString, QHash<QString, Drawn>>& walked(const QString& paletteName) {
        if (m_seen.contains(paletteName))
            return m_seen[paletteName];
        const QPalette before = QApplication::palette();
        QApplication::setPalette(paletteNamed(paletteName));
        auto fixture = mainwindowrun::newRun(QStringLiteral("DEMO"), testsupport::Fixture::Data::Demo);
        app::provideAllWindows();
        {
            ScriptedResponder answers;
            frmMainMenu& main = mainwindowrun::open(*fixture);
            Recorder recorder;
            for (const Opening& o : openings()) {
                o.open();
                if (!QTest::qWaitFor([&recorder, &o] { return recorder.seen.contains(o.className); },
                                     forms::test::windowWaitMs()))
                    qWarning("%s did not show", qPrintable(o.name));
                if (!QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, forms::test::windowWaitMs()))
                    qWarning("%s did not close", qPrintable(o.name));
            }
            recorder.seen.insert(QStringLiteral("frmMainMenu"), labelsOf(&main));
            m_seen.insert(paletteName, recorder.seen);
            m_phases.insert(paletteName, blinkPhases(main, *fixture));
        }
        {
            ScriptedResponder answers;
            m_boxes.insert(paletteName, colouredBoxes(fixture->db()));
        }
        openers::resetAll();
        mainwindowrun::endRun(fixture);
        QApplication::setPalette(before);
        return m_seen[paletteName];
    }

private Q_SLOTS:
    void initTestCase() {
        mainwindowrun::quicken();
        frmMainMenu::setDrugListFactory({});
    }

    void cleanupTestCase() { openers::resetAll(); }

    // Every label's text reads on its ground, in the light palette and in a dark one.
    void labelsReadOnTheirGround_data() {
        QTest::addColumn<QString>("paletteName");
        QTest::addColumn<QString>("className");
        for (const QString& paletteName : {QStringLiteral("light"), QStringLiteral("dark")}) {
            for (const Opening& o : openings())
                QTest::newRow(qPrintable(paletteName + u' ' + o.name)) << paletteName << o.className;
            QTest::newRow(qPrintable(paletteName + QStringLiteral(" main window")))
                << paletteName << QStringLiteral("frmMainMenu");
        }
    }

    void labelsReadOnTheirGround() {
        QFETCH(QString, paletteName);
        QFETCH(QString, className);
        const auto& seen = walked(paletteName);
        QVERIFY2(seen.contains(className), qPrintable(className + QStringLiteral(" did not show")));
        const QHash<QString, Drawn>& labels = seen[className];
        QVERIFY(!labels.isEmpty());
        QStringList unreadable;
        for (auto it = labels.cbegin(); it != labels.cend(); ++it) {
            if (it->contrast < forms::kReadableContrast)
                unreadable << QStringLiteral("%1 (%2 on %3: %4 : 1)")
                                  .arg(it.key(), it->text.name(), it->ground.name())
                                  .arg(it->contrast, 0, 'f', 2);
        }
        unreadable.sort();
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral("; "))));
    }

    // A box the window colours as the user works reads in each of its colours, in the light palette and in
    // a dark one.
    void colouredBoxesRead_data() {
        QTest::addColumn<QString>("paletteName");
        QTest::addColumn<QString>("box");
        for (const QString& paletteName : {QStringLiteral("light"), QStringLiteral("dark")}) {
            for (const char* box : {"User Logs Viewer search box, typed into", "User Logs Viewer search box, after CANCEL",
                                    "User Logs search box, typed into", "User Logs search box, after CANCEL",
                                    "Request Cancellation quantity, after Credit Memo"})
                QTest::newRow(qPrintable(paletteName + u' ' + QString::fromLatin1(box)))
                    << paletteName << QString::fromLatin1(box);
        }
    }

    void colouredBoxesRead() {
        QFETCH(QString, paletteName);
        QFETCH(QString, box);
        walked(paletteName);
        QVERIFY2(m_boxes.value(paletteName).contains(box), qPrintable(box + QStringLiteral(" was not looked at")));
        const Drawn d = m_boxes.value(paletteName).value(box);
        QVERIFY2(d.contrast >= forms::kReadableContrast,
                 qPrintable(QStringLiteral("%1 on %2: %3 : 1").arg(d.text.name(), d.ground.name()).arg(d.contrast, 0, 'f', 2)));
    }

    // Every phase of the blink reads: the Package Request button's caption on its pale yellow and on its dark
    // olive.
    void blinkPhasesRead_data() {
        QTest::addColumn<QString>("paletteName");
        QTest::newRow("light") << QStringLiteral("light");
        QTest::newRow("dark") << QStringLiteral("dark");
    }

    void blinkPhasesRead() {
        QFETCH(QString, paletteName);
        walked(paletteName);
        const QStringList phases = m_phases.value(paletteName);
        QCOMPARE(phases.size(), 2);
        QStringList unreadable;
        for (const QString& p : phases) {
            if (p.section(u' ', -1).toDouble() < forms::kReadableContrast)
                unreadable << p;
        }
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral("; "))));
    }

    // Where the designed colour of a title or a warning reads, it is the colour drawn.
    void designedColoursKeptInTheLightPalette_data() {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("assessment title") << QStringLiteral("frmAssessment") << QStringLiteral("Label1_1")
                                          << QColor(0, 0, 128);
        QTest::newRow("assessment holiday") << QStringLiteral("frmAssessment") << QStringLiteral("lblHoliday")
                                            << QColor(192, 0, 0);
        QTest::newRow("request holiday") << QStringLiteral("frmRequest") << QStringLiteral("lblHoliday")
                                         << QColor(0, 0, 160);
        QTest::newRow("request velanto") << QStringLiteral("frmRequest") << QStringLiteral("lblVelanto")
                                         << QColor(192, 0, 0);
        QTest::newRow("cash link title") << QStringLiteral("frmListCashComm") << QStringLiteral("Label1")
                                         << QColor(0, 0, 128);
    }

    void designedColoursKeptInTheLightPalette() {
        QFETCH(QString, className);
        QFETCH(QString, label);
        QFETCH(QColor, colour);
        const auto& seen = walked(QStringLiteral("light"));
        QVERIFY(seen.value(className).contains(label));
        QCOMPARE(seen.value(className).value(label).text.name(), colour.name());
    }
};

// The windows looked at on the smallest desktop the program is made for, a 1366 x 768 screen.
int main(int argc, char** argv) {
    QTemporaryDir config;
    windowlook::useLaptopScreen(config);
    QApplication app(argc, argv);
    TestDarkPalette test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_darkpalette.moc"
