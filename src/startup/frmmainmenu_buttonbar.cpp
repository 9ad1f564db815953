// The accordion button bar of the main window: five group buttons, one open group, and up to seven item
// buttons with caption labels under the open group's button. Positions are designed in twips.

#include "common/artwork.h"
#include "platform/forms/boundary.h"
#include "platform/forms/readablecolours.h"
#include "startup/frmmainmenu.h"
#include "ui_frmmainmenu.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <algorithm>

namespace {

// 1440 twips to the inch on a 96-dot screen.
constexpr int twips(int t) {
    return t / 15;
}

constexpr int kGroupHeight = 480;
constexpr int kItemHeight = 600;
constexpr int kItemPitch = 800;
constexpr int kItemWidth = 66;
constexpr int kItemSlots = 7;
// An item's caption under its button: as designed, or a line of the caption's font where that is taller (the
// letters that reach below the line would be cut).
constexpr int kCaptionHeight = 14;
int captionHeight(const QWidget* caption) {
    return std::max(kCaptionHeight, caption->fontMetrics().height());
}
// The shortest an item is made, its button and its caption, where the screen is short (its button and its
// picture made smaller with it, its caption kept whole).
constexpr int kLeastItemPitch = 40;
constexpr int kIconSize = 34;

// The bar's least height: every group's button and the most items a group has at their shortest.
int leastBarHeight(const QWidget* bar) {
    return int(mainmenu::groups().size()) * twips(kGroupHeight) + twips(600) +
           kItemSlots * std::max(kLeastItemPitch, captionHeight(bar) + 1) + twips(60);
}

const char* kGroupStyle =
    "QPushButton { text-align: left; padding-left: 14px; font-weight: bold; color: #1f3440;"
    " border: none; border-top: 1px solid #ffffff; border-bottom: 1px solid #b9c6cf;"
    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f7fafc, stop:1 #d9e3ea); }"
    "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #e3edf3); }"
    "QPushButton:pressed { background: #cdd9e1; }"
    // The keyboard's place: a bar at the left edge and a deeper face, the caption where it was.
    "QPushButton:focus { border-left: 4px solid #1f6fa8; padding-left: 10px;"
    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e4f0f8, stop:1 #c3d9e8); }";
const char* kItemStyle = "QToolButton { border: 2px solid transparent; border-radius: 8px; }"
                         "QToolButton:hover { border: 2px solid #9fb6c4; background: rgba(255, 255, 255, 150); }"
                         "QToolButton:pressed { background: rgba(0, 0, 0, 25); }"
                         "QToolButton:focus { border: 2px solid #1f6fa8; background: rgba(31, 111, 168, 40); }";

} // namespace

void frmMainMenu::BuildMainMenu() {
    if (!m_cmdMainMenu.isEmpty())
        return;
    QStringList captions;
    for (const mainmenu::Group& g : mainmenu::groups())
        captions << g.caption;
    CreateMainButtons(captions);
}

void frmMainMenu::CreateMainButtons(const QStringList& captions) {
    auto makeGroupButton = [this](int n) {
        auto* b = new QPushButton(ui->picMainMenu);
        b->setObjectName(QStringLiteral("cmdMainMenu_%1").arg(n));
        b->setStyleSheet(QString::fromLatin1(kGroupStyle));
        b->setGeometry(0, 0, ui->picMainMenu->width(), twips(kGroupHeight));
        b->setCursor(artwork::cursor(101));
        b->setVisible(false);
        // A group chosen with its key (Alt+D) or a click hands the keyboard to its first item, so that
        // Tab, Shift+Tab and Space go on among the items the user now sees.
        forms::on(b, &QPushButton::clicked, this, [this, n] {
            cmdMainMenu_Click(n);
            if (!m_fltSubMenu.isEmpty() && m_fltSubMenu[0]->isVisible())
                m_fltSubMenu[0]->setFocus(Qt::ShortcutFocusReason);
        });
        m_cmdMainMenu.append(b);
        return b;
    };
    // The bar fits a short screen (1366 x 768 at 125 %): its items close up rather than push the lower
    // groups below the screen.
    ui->picMainMenu->setMinimumHeight(leastBarHeight(ui->picMainMenu));
    QPushButton* first = makeGroupButton(0);
    first->setText(QStringLiteral("Main Menu"));
    for (int n = 0; n < captions.size(); ++n) {
        QPushButton* b = m_cmdMainMenu[n];
        b->move(first->x(), b->y() + first->height());
        b->setVisible(true);
        b->setText(captions[n]);
        makeGroupButton(n + 1);
    }

    for (int i = 0; i < kItemSlots; ++i) {
        auto* b = new QToolButton(ui->picMainMenu);
        b->setObjectName(QStringLiteral("fltSubMenu_%1").arg(i));
        b->setStyleSheet(QString::fromLatin1(kItemStyle));
        b->setGeometry((ui->picMainMenu->width() - kItemWidth) / 2, 0, kItemWidth, twips(kItemHeight));
        b->setIconSize(QSize(kIconSize, kIconSize));
        b->setAutoRaise(true);
        b->setCursor(artwork::cursor(101));
        b->setVisible(false);
        b->installEventFilter(this);
        forms::on(b, &QToolButton::clicked, this, [this, i] { fltSubMenu_Click(i); });
        m_fltSubMenu.append(b);

        auto* l = new QLabel(QStringLiteral("Sub Menus"), ui->picMainMenu);
        l->setObjectName(QStringLiteral("lblSubMenus_%1").arg(i));
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        l->setGeometry(0, 0, ui->picMainMenu->width(), captionHeight(l));
        l->setVisible(false);
        m_lblSubMenus.append(l);
        markSubMenuCaption(i, false);
    }
}

void frmMainMenu::markSubMenuCaption(int index, bool focused) {
    QLabel* l = m_lblSubMenus.value(index);
    if (!l)
        return;
    QFont font = l->font();
    font.setBold(focused);
    l->setFont(font);
    forms::designedText(l, focused ? QColor(0x1f, 0x6f, 0xa8) : QColor(0x22, 0x34, 0x3f));
}

void frmMainMenu::cmdMainMenu_Click(int index) {
    if (index == m_openGroup)
        return;
    m_openGroup = index;
    StackMainButtons(index);
    FillSubMenu();
}

void frmMainMenu::StackMainButtons(int index) {
    if (m_cmdMainMenu.size() < 6)
        return;
    const int h = m_cmdMainMenu.last()->height();
    const int panel = ui->picMainMenu->height();
    for (int i = 0; i <= index; ++i)
        m_cmdMainMenu[i]->move(m_cmdMainMenu[i]->x(), i * h);
    int top = panel - twips(60) - h;
    for (int i = 4; i > index; --i) {
        m_cmdMainMenu[i]->move(m_cmdMainMenu[i]->x(), top);
        top -= h;
    }
}

void frmMainMenu::FillSubMenu() {
    if (m_openGroup < 0 || m_openGroup >= mainmenu::groups().size())
        return;
    const mainmenu::Group& g = mainmenu::groups()[m_openGroup];
    m_iconBase = g.iconBase;
    QStringList captions;
    QStringList tips;
    for (const mainmenu::Item& item : g.items) {
        captions << item.caption;
        tips << item.tip;
    }
    ShowSubMenu(captions);
    SetSubMenuTips(tips);
}

void frmMainMenu::ShowSubMenu(const QStringList& captions) {
    const int start = m_cmdMainMenu[m_openGroup]->y() + twips(600);
    // The items stand between the open group's button and the next group's (or the panel's foot), at their
    // designed pitch where there is room, closed up where the panel is short.
    const QPushButton* next = m_cmdMainMenu.value(m_openGroup + 1);
    const int end = next && next->isVisible() ? next->y() : ui->picMainMenu->height();
    const int count = std::max(1, int(std::min(captions.size(), m_fltSubMenu.size())));
    const int pitch = std::min(twips(kItemPitch), (end - start) / count);
    const int caption = captionHeight(m_lblSubMenus[0]);
    const int height = std::clamp(pitch - caption, std::max(1, kLeastItemPitch - caption), twips(kItemHeight));
    const int icon = std::min(kIconSize, height - 6);
    QFont font(QStringLiteral("Ms Sans Serif"));
    for (int i = 0; i < captions.size() && i < m_fltSubMenu.size(); ++i) {
        const int p = start + pitch * i;
        QToolButton* b = m_fltSubMenu[i];
        b->setFont(font);
        b->setGeometry(m_fltSubMenu[0]->x(), p, m_fltSubMenu[0]->width(), height);
        b->setIconSize(QSize(icon, icon));
        b->setIcon(artwork::icon(m_iconBase + i));
        b->setVisible(true);
        QLabel* l = m_lblSubMenus[i];
        l->setText(captions[i]);
        l->move(l->x(), p + height);
        l->setVisible(true);
    }
    for (int i = int(captions.size()); i < m_fltSubMenu.size(); ++i) {
        m_fltSubMenu[i]->setVisible(false);
        m_lblSubMenus[i]->setVisible(false);
    }
}

void frmMainMenu::SetSubMenuTips(const QStringList& tips) {
    for (int i = 0; i < tips.size() && i < m_fltSubMenu.size(); ++i)
        m_fltSubMenu[i]->setToolTip(tips[i]);
}

void frmMainMenu::fltSubMenu_Click(int index) {
    QToolButton* b = m_fltSubMenu.value(index);
    if (!b)
        return;
    // Whether the item was run from the keyboard: it held it, and the pointer was not on it.
    m_keyboardItem = b->hasFocus() && !b->underMouse() ? b : nullptr;
    b->setEnabled(false);
    // The button works again however the item ended, a failure included. Closed to clicks, it gave the
    // keyboard to the next item: it takes it back, so that the user's next key acts where the last one did.
    const auto enable = qScopeGuard([this, b] {
        m_keyboardItem = nullptr;
        b->setEnabled(true);
        if (b->isVisible())
            b->setFocus(Qt::OtherFocusReason);
    });
    RunSubMenu(index);
}

void frmMainMenu::fltSubMenu_MouseOver(int index) {
    if (QToolButton* b = m_fltSubMenu.value(index))
        b->setCursor(artwork::cursor(101));
}
