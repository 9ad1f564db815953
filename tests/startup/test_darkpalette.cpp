// The program's windows under the palette the desktop gives, light or dark: every label's text, as drawn,
// reads on its ground (a contrast of 4.5 : 1 at least), the designed colours of titles and warnings kept
// where they read (the light palette), and the Package Request button readable in each phase of its blink.

#include "mainwindowrun.h"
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
#include <QPointer>
#include <QPushButton>
#include <QStyle>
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
// it draws itself): its ground is the colour most of its pixels take, its text the pixel that stands farthest
// from that ground.
struct Drawn {
    QColor ground;
    QColor text;
    double contrast = 1.0;
};

Drawn drawn(QLabel* label) {
    QWidget* window = label->window();
    const QImage picture = (label->isVisible() ? window->grab(QRect(label->mapTo(window, QPoint()), label->size()))
                                               : label->grab())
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

QTEST_MAIN(TestDarkPalette)
#include "test_darkpalette.moc"
