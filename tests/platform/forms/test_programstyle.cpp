#include "platform/forms/modaltest.h"
#include "platform/forms/programstyle.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The style Qt chose, counting what it is asked for the bars' overflow arrows.
class CountingStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    mutable int arrowsAsked = 0;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
        if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
            ++arrowsAsked;
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

// A window with what the program's windows are made of: a menu bar with menus, a tool bar, buttons, a
// line of text and a status bar.
std::unique_ptr<QMainWindow> sampleWindow() {
    auto window = std::make_unique<QMainWindow>();
    QMenu* file = window->menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("Open"));
    window->menuBar()->addMenu(QStringLiteral("&Reports"));
    QToolBar* tools = window->addToolBar(QStringLiteral("tools"));
    tools->addAction(QStringLiteral("Print"));
    auto* centre = new QWidget;
    auto* layout = new QVBoxLayout(centre);
    layout->addWidget(new QLabel(QStringLiteral("Hospital number")));
    layout->addWidget(new QLineEdit(QStringLiteral("0001234")));
    layout->addWidget(new QPushButton(QStringLiteral("&Save")));
    auto* check = new QToolButton;
    check->setText(QStringLiteral("Check"));
    check->setCheckable(true);
    check->setChecked(true);
    layout->addWidget(check);
    window->setCentralWidget(centre);
    window->statusBar()->showMessage(QStringLiteral("Ready"));
    window->resize(420, 260);
    return window;
}

QImage drawn(QWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestProgramStyle : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The program's style is the one Qt chose, under it: the same palette, and every window drawn to the
    // same pixels; made again, it stays the one style.
    void isTheStyleQtChose() {
        QStyle* chosen = QApplication::style();
        const QString chosenClass = QString::fromLatin1(chosen->metaObject()->className());
        const QPalette palette = QApplication::palette();
        auto before = sampleWindow();
        before->show();
        QVERIFY(QTest::qWaitForWindowExposed(before.get()));
        const QImage expected = drawn(*before);
        const QImage menu = drawn(*before->menuBar());
        before.reset();

        forms::useProgramStyle();
        auto* style = qobject_cast<forms::ProgramStyle*>(QApplication::style());
        QVERIFY(style);
        QCOMPARE(style->baseStyle(), chosen);
        QCOMPARE(QString::fromLatin1(style->baseStyle()->metaObject()->className()), chosenClass);
        QCOMPARE(QApplication::palette(), palette);
        forms::useProgramStyle();
        QCOMPARE(QApplication::style(), style);

        auto after = sampleWindow();
        after->show();
        QVERIFY(QTest::qWaitForWindowExposed(after.get()));
        QCOMPARE(drawn(*after->menuBar()), menu);
        QCOMPARE(drawn(*after), expected);
    }

    // A menu bar made and drawn under the program's style does not ask for its overflow arrow; the arrow,
    // asked for when it is wanted, is the chosen style's, at every size and in every mode. Asked with an
    // option (as a tool bar asks), it is made at once.
    void menuBarTakesItsArrowWhenWanted() {
        auto* counting = new CountingStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        auto* style = new forms::ProgramStyle(counting);
        QApplication::setStyle(style);

        QMainWindow window;
        window.menuBar()->addMenu(QStringLiteral("&File"));
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, forms::test::windowWaitMs()));
        window.grab();
        QCOMPARE(counting->arrowsAsked, 0);

        const QIcon own = counting->baseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        const QIcon ownVertical = counting->baseStyle()->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton);
        QVERIFY(!own.isNull());
        auto* arrow = window.menuBar()->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        QVERIFY(arrow);
        const QIcon deferred = arrow->icon();
        const QIcon vertical = style->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton);
        QCOMPARE(counting->arrowsAsked, 0);
        QVERIFY(!deferred.isNull());
        QCOMPARE(counting->arrowsAsked, 1);
        QCOMPARE(deferred.availableSizes(), own.availableSizes());
        for (const int side : {8, 12, 16, 24, 32, 48}) {
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
                const QSize size(side, side);
                QCOMPARE(deferred.actualSize(size, mode), own.actualSize(size, mode));
                QCOMPARE(deferred.pixmap(size, mode).toImage(), own.pixmap(size, mode).toImage());
                QCOMPARE(deferred.pixmap(size, 2.0, mode).toImage(), own.pixmap(size, 2.0, mode).toImage());
                QCOMPARE(vertical.pixmap(size, mode).toImage(), ownVertical.pixmap(size, mode).toImage());
            }
        }
        QCOMPARE(counting->arrowsAsked, 2);

        QStyleOption option;
        QVERIFY(!style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &option).isNull());
        QCOMPARE(counting->arrowsAsked, 3);
    }
};

QTEST_MAIN(TestProgramStyle)
#include "test_programstyle.moc"
