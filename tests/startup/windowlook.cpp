/*
 * Measures a shown window against the smallest screen the program targets and returns one line of
 * text per problem, so a test can compare the list with an empty one. frameOf gives the window's
 * size with its frame, and boxesCutShort and columnsOutOfView use it to tell whether the window
 * could still grow. Each check walks the window's child widgets and skips any that are hidden or
 * belong to another top-level window. Text boxes are measured through forms::boxRoom and
 * forms::boxNeeds, and labels and list columns through font metrics. useScreen and useLaptopScreen
 * only set the platform's environment variable, so they must run before the application object
 * exists.
 */
#include "windowlook.h"

#include "platform/forms/wholeboxes.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace windowlook {

namespace {

// Widgets without an object name, such as the inner parts Qt builds, are reported by their class
// name instead.
QString nameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The width a text needs in a cell or a heading: the text itself, to the part of a pixel it lays out to, and
// the style's margins either side.
int needed(const QFont& font, const QString& text, int margin) {
    // Example: an advance of 41.3 px with a margin of 3 gives ceil(41.3) = 42 plus 6, so 48 px;
    // rounding up keeps a fraction of a pixel from passing as fitting.
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + 2 * margin;
}

QFont fontOf(const QModelIndex& index, const QFont& viewFont) {
    const QVariant f = index.data(Qt::FontRole);
    // A font the model sets for a cell, such as a bold row's, overrides only the attributes it
    // specifies; resolve fills every other attribute from the view's font.
    return f.isValid() ? f.value<QFont>().resolve(viewFont) : viewFont;
}

// Only tables and trees give a horizontal header here; any other item view gives null, and the
// column checks then report nothing for it.
QHeaderView* columnsOf(QAbstractItemView* view) {
    if (auto* table = qobject_cast<QTableView*>(view))
        return table->horizontalHeader();
    if (auto* tree = qobject_cast<QTreeView*>(view))
        return tree->header();
    return nullptr;
}

} // namespace

QSize frameOf(const QWidget* w) {
    // A maximized or full-screen window takes the whole usable screen, capped at the target 1366 x
    // 728 even when the real screen is larger.
    if (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return {std::min(kScreenWidth, screenRoom().width()), std::min(kUsableHeight, screenRoom().height())};
    // The frame added on each axis is the larger of the assumed 8 x 34 and what the platform
    // reports; for example, an 800 x 600 window whose frame geometry equals its size counts as 808
    // x 634.
    return w->size() + QSize(2 * kBorder, kTitleBar + kBorder).expandedTo(w->frameGeometry().size() - w->size());
}

QString cutShort(const QLabel* label) {
    // The plain-text metrics used below do not lay out rich text, so rich-text labels are never
    // reported, and neither are empty ones.
    if (label->text().isEmpty() || Qt::mightBeRichText(label->text()))
        return {};
    const QRect room = label->contentsRect().marginsRemoved(QMargins(label->margin(), label->margin(),
                                                                     label->margin(), label->margin()));
    // The label's own alignment, wrapping and tab expansion are passed so the bounding box is laid
    // out as the label draws it; with wrapping on, a long text grows in height rather than width.
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextExpandTabs;
    const QRect needs = label->fontMetrics().boundingRect(room, flags, label->text());
    // Both width and height must fit, so a wrapped label with too many lines fails on its height
    // alone.
    if (needs.width() <= room.width() && needs.height() <= room.height())
        return {};
    return QStringLiteral("\"%1\" needs %2 x %3, has %4 x %5")
        .arg(label->text())
        .arg(needs.width())
        .arg(needs.height())
        .arg(room.width())
        .arg(room.height());
}

QStringList boxesCutShort(QWidget* window) {
    QStringList cut;
    // Whether the window could still grow, with its frame, within the screen.
    const int spare = kScreenWidth - frameOf(window).width();
    // findChildren also reaches into windows nested in this one, hence the check that each box
    // belongs to this window; password boxes show no value and are skipped.
    for (const QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (box->window() != window || !box->isVisible() || box->text().isEmpty() ||
            box->echoMode() != QLineEdit::Normal)
            continue;
        const int room = forms::boxRoom(box);
        const int needs = forms::boxNeeds(box);
        // From here on the box is too narrow; it is listed when the window has more than 2 px left
        // to grow, or else when it is unfocused with its cursor away from the start, or else when
        // its tip differs from its text.
        if (needs <= room)
            continue;
        // A box with no name, like the line edit inside a date or drop-down box, is reported under
        // its parent's name.
        const QWidget* named = box->objectName().isEmpty() && box->parentWidget() ? box->parentWidget() : box;
        const QString what =
            QStringLiteral("%1: \"%2\" needs %3 px, has %4").arg(nameOf(named), box->text()).arg(needs).arg(room);
        // A value longer than the screen lets the box be shows from its first letter (the user not in the
        // box), and its tip holds it whole.
        if (spare > 2)
            cut << what + QStringLiteral(", while the window could grow %1").arg(spare);
        else if (!box->hasFocus() && box->cursorPosition() != 0)
            cut << what + QStringLiteral(", and it hides its first letters");
        else if (box->toolTip() != box->text())
            cut << what + QStringLiteral(", and its tip does not hold it whole");
    }
    return cut;
}

QRect screenRoom() {
    // Only the primary screen is read, and its available geometry leaves out the space that panels
    // take.
    return QGuiApplication::primaryScreen()->availableGeometry();
}

bool shortValue(const QString& text) {
    // Once trimmed, up to 12 characters counts as short whatever it holds, and up to 24 if it
    // holds a digit: "ROOM 1234 BED 12" (16 characters with digits) is short, while "PULSE
    // OXIMETER RENTAL" (21 characters, no digit) is not.
    const QString value = text.trimmed();
    return value.size() <= 12 ||
           (value.size() <= 24 && std::any_of(value.begin(), value.end(), [](QChar c) { return c.isDigit(); }));
}

QStringList controlsOutOfView(QWidget* window) {
    // Totals are found by name alone: any widget whose name begins with txt or lbl followed by
    // Gross, Amount, Total or NetHospBill, and each must show whole like a Save button.
    static const QRegularExpression total(QStringLiteral("^(txt|lbl)(Gross|Amount|Total|NetHospBill)"));
    // Buttons whose text, with the mnemonic ampersand removed, contains save, print or close in
    // any case must show whole inside the window; other buttons need only stand within the screen.
    static const QRegularExpression always(QStringLiteral("save|print|close"), QRegularExpression::CaseInsensitiveOption);
    const QRect screen = screenRoom();
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const auto* button = qobject_cast<QAbstractButton*>(w);
        const bool isTotal = total.match(w->objectName()).hasMatch();
        // Only buttons and the named totals are checked, and only the visible ones of this window.
        if ((!button && !isTotal) || w->window() != window || !w->isVisible())
            continue;
        // What of it the window shows: its place clipped by every part it stands in.
        const QRect whole(w->mapTo(window, QPoint(0, 0)), w->size());
        QRect shown = whole;
        bool scrolls = false;
        // A parent that is a scroll area's viewport marks the control as standing in a scrolling
        // body.
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
            shown &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
            scrolls = scrolls || (p->parentWidget() && qobject_cast<QAbstractScrollArea*>(p->parentWidget()) &&
                                  static_cast<QAbstractScrollArea*>(p->parentWidget())->viewport() == p);
        }
        // The window's own rectangle clips last, so any part past the window's edge counts as not
        // shown.
        shown &= window->rect();
        const bool inView = isTotal || always.match(QString(button->text()).remove(u'&')).hasMatch();
        const QString name = QStringLiteral("%1 (\"%2\")").arg(nameOf(w), button ? button->text() : QString());
        // A control clipped wholly out of sight inside a scrolling body can be reached by
        // scrolling, so it is skipped unless it is one that must show whole.
        if (shown.isEmpty() && scrolls && !inView)
            continue;
        // A control that must show whole is reported when any part of it is clipped, so half a
        // Save button counts.
        if (inView && shown != whole)
            out << QStringLiteral("%1 shows %2 x %3 of its %4 x %5 in the window")
                       .arg(name)
                       .arg(shown.width())
                       .arg(shown.height())
                       .arg(whole.width())
                       .arg(whole.height());
        // Only the part the window shows is tested against the screen, in global coordinates; a
        // control with nothing shown is not tested here.
        const QRect onScreen = shown.translated(window->mapToGlobal(QPoint(0, 0)));
        if (!shown.isEmpty() && !screen.contains(onScreen))
            out << QStringLiteral("%1 stands at %2,%3 to %4,%5, past the screen's %6 x %7")
                       .arg(name)
                       .arg(onScreen.left())
                       .arg(onScreen.top())
                       .arg(onScreen.right())
                       .arg(onScreen.bottom())
                       .arg(screen.width())
                       .arg(screen.height());
    }
    return out;
}

QStringList shortValuesCut(QWidget* window) {
    QStringList cut;
    for (const QLineEdit* box : window->findChildren<QLineEdit*>()) {
        // Unlike boxesCutShort this does not ask whether the window could grow: any short value
        // that does not fit its box is listed.
        if (box->window() != window || !box->isVisible() || box->echoMode() != QLineEdit::Normal ||
            !shortValue(box->text()) || forms::boxNeeds(box) <= forms::boxRoom(box))
            continue;
        const QWidget* named = box->objectName().isEmpty() && box->parentWidget() ? box->parentWidget() : box;
        cut << QStringLiteral("%1: \"%2\" needs %3 px, has %4, a short value cut")
                   .arg(nameOf(named), box->text())
                   .arg(forms::boxNeeds(box))
                   .arg(forms::boxRoom(box));
    }
    return cut;
}

QStringList labelsCutShort(QWidget* window) {
    QStringList cut;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->window() != window || !label->isVisible())
            continue;
        // cutShort gives an empty string when the label fits, so only reasons are kept, each after
        // the label's name.
        if (const QString why = cutShort(label); !why.isEmpty())
            cut << nameOf(label) + QStringLiteral(": ") + why;
    }
    return cut;
}

QStringList columnsCutShort(QAbstractItemView* view) {
    QHeaderView* header = columnsOf(view);
    const QAbstractItemModel* model = view->model();
    if (!header || !model)
        return {};
    // A cell's text margin is the style's focus-frame margin plus one pixel on each side, and a
    // heading uses the header margin.
    const int cellMargin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int headMargin = view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // A tree's first column also holds the row's picture and the tree's indentation.
    int firstExtra = 0;
    // Example: with a 16 px small icon and an indentation of 20 on a tree whose root is decorated,
    // column 0 needs 40 px more than its text.
    if (auto* tree = qobject_cast<QTreeView*>(view))
        firstExtra = view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view) + 4 +
                     (tree->rootIsDecorated() ? tree->indentation() : 0);
    // A table draws its grid's line inside each cell's width.
    const auto* table = qobject_cast<QTableView*>(view);
    const int gridLine = table && table->showGrid() ? 1 : 0;
    QStringList cut;
    for (int c = 0; c < model->columnCount(); ++c) {
        // Hidden columns, and columns of 2 px or less, are left out.
        if (header->isSectionHidden(c) || header->sectionSize(c) <= 2)
            continue;
        const QString heading = model->headerData(c, Qt::Horizontal).toString().trimmed();
        // The need starts at the heading's width and rises to that of the widest value, and widest
        // keeps the text that set it so the report can name it.
        int need = needed(header->font(), heading, headMargin);
        QString widest = heading;
        // Only the rows under the model's root are measured, since index(r, c) is given no parent.
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex index = model->index(r, c);
            const QString text = index.data().toString();
            const int w = needed(fontOf(index, view->font()), text, cellMargin) + (c == 0 ? firstExtra : 0) + gridLine;
            if (w > need) {
                need = w;
                widest = text;
            }
        }
        // Example: a 60 px column whose widest value needs 72 px yields a line with the view, the
        // heading, 60, the value and 72.
        if (header->sectionSize(c) < need)
            cut << QStringLiteral("%1 %2: %3 px for \"%4\" (%5 px)")
                       .arg(nameOf(view), heading)
                       .arg(header->sectionSize(c))
                       .arg(widest)
                       .arg(need);
    }
    return cut;
}

QStringList columnsOutOfView(QWidget* window) {
    QStringList out;
    // This is the same room to grow that boxesCutShort uses: more than 2 px left means the list
    // could have been shown wider.
    const int room = kScreenWidth - frameOf(window).width();
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        QHeaderView* header = columnsOf(view);
        if (!header || view->window() != window || !view->isVisible() || header->isHidden())
            continue;
        const int shown = view->viewport()->width();
        // header->length() is the total width of all sections, and lists with a hidden header were
        // skipped above.
        if (header->length() > shown && room > 2)
            out << QStringLiteral("%1: its columns take %2 px, it shows %3, while the window could grow %4")
                       .arg(nameOf(view))
                       .arg(header->length())
                       .arg(shown)
                       .arg(room);
    }
    return out;
}

QStringList listsCutShort(QWidget* window) {
    QStringList cut;
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        if (view->window() == window && view->isVisible())
            cut << columnsCutShort(view);
    }
    // The cut columns of each visible list come first, then the lists whose columns run past their
    // view.
    return cut + columnsOutOfView(window);
}

void useLaptopScreen(const QTemporaryDir& folder) {
    // The 768 here is the full screen height; the 40 px panel is taken off only in kUsableHeight.
    useScreen(folder, QSize(kScreenWidth, 768));
}

void useScreen(const QTemporaryDir& folder, QSize size) {
    // This applies only when the variable is exactly offscreen; once it holds the configfile form,
    // a later call returns here and keeps the first screen.
    if (qEnvironmentVariable("QT_QPA_PLATFORM") != u"offscreen")
        return;
    const QString file = folder.filePath(QStringLiteral("screen.json"));
    QFile json(file);
    if (json.open(QIODevice::WriteOnly))
        json.write(QStringLiteral(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": %1, "height": %2}]})")
                       .arg(size.width())
                       .arg(size.height())
                       .toUtf8());
    json.close();
    // The platform plugin reads this variable when the application object is made, so this must
    // come first and the folder with the file must outlive the application.
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file).toUtf8());
}

} // namespace windowlook
