/*
 * Shows a report's pages one at a time as images: a bar of page buttons, a page label and a zoom
 * box sits above a splitter holding a group tree, hidden at first, and a scroll area with the
 * page. setReportSource counts the pages into a PagedReport, builds the tree from its group marks
 * and goes back to the first page. Buttons, keys, tree clicks and zoom all end in setCurrentPage
 * or setZoom, which clamp the value and call refresh. refresh updates the label and the buttons,
 * and redraws the image only when the page or zoom differs from m_drawn.
 */
#include "platform/reports/reportpreview.h"

#include "platform/reports/jobprogress.h"
#include "platform/reports/report.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace reports {

namespace {

// The preview's resolution at 100 %: a screen's.
constexpr int kScreenDpi = 96;
// The zoom box's choices; setZoom also takes other percents from 10 to 400, and the box then keeps
// its last choice.
const QList<int> kZooms = {50, 75, 100, 125, 150, 200};

} // namespace

ReportPreview::ReportPreview(QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    // Each button is a 40-pixel child of the preview, so Qt deletes it with the preview.
    auto button = [this, bar](const QString& name, const QString& text, const QString& tip) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setFixedWidth(40);
        bar->addWidget(b);
        return b;
    };
    m_first = button(QStringLiteral("cmdFirst"), QStringLiteral("|<"), tr("First page"));
    m_previous = button(QStringLiteral("cmdPrevious"), QStringLiteral("<"), tr("Previous page"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_pageLabel->setMinimumWidth(110);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_pageLabel);
    m_next = button(QStringLiteral("cmdNext"), QStringLiteral(">"), tr("Next page"));
    m_last = button(QStringLiteral("cmdLast"), QStringLiteral(">|"), tr("Last page"));
    bar->addSpacing(16);
    bar->addWidget(new QLabel(tr("Zoom"), this));
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("cboZoom"));
    for (int z : kZooms)
        m_zoomBox->addItem(QStringLiteral("%1%").arg(z), z);
    // Starts at 100 % to match m_zoom's initial value.
    m_zoomBox->setCurrentIndex(int(kZooms.indexOf(100)));
    bar->addWidget(m_zoomBox);
    bar->addStretch();
    outer->addLayout(bar);

    auto* split = new QSplitter(this);
    m_groups = new QTreeWidget(split);
    m_groups->setObjectName(QStringLiteral("tvwGroups"));
    m_groups->setHeaderHidden(true);
    m_groups->setVisible(false);
    m_groups->setEnabled(false);
    m_scroll = new QScrollArea(split);
    m_scroll->setObjectName(QStringLiteral("scrPage"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // The page takes the keyboard for the preview: the arrows scroll it, Page Down and Page Up scroll it
    // and turn to the next or previous page at its end, Home and End go to the first and last page.
    setFocusProxy(m_scroll);
    // The scroll area holds the focus, so its key presses pass through eventFilter, which takes
    // only Page Down and Page Up at a scroll edge.
    m_scroll->installEventFilter(this);
    m_image = new QLabel;
    m_image->setObjectName(QStringLiteral("lblPageImage"));
    m_scroll->setWidget(m_image);
    split->setStretchFactor(1, 1);
    split->setSizes({200, 800});
    outer->addWidget(split, 1);

    connect(m_first, &QPushButton::clicked, this, &ReportPreview::cmdFirst_Click);
    connect(m_previous, &QPushButton::clicked, this, &ReportPreview::cmdPrevious_Click);
    connect(m_next, &QPushButton::clicked, this, &ReportPreview::cmdNext_Click);
    connect(m_last, &QPushButton::clicked, this, &ReportPreview::cmdLast_Click);
    // cboZoom_Click calls setZoom only when the value differs, which ends the round trip that
    // setZoom starts by moving the box.
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this, &ReportPreview::cboZoom_Click);
    connect(m_groups, &QTreeWidget::itemClicked, this, &ReportPreview::tvwGroups_ItemClicked);
    // With no report, refresh shows "No pages" and disables all four buttons.
    refresh();
}

ReportPreview::~ReportPreview() = default;

bool ReportPreview::setReportSource(std::shared_ptr<Report> report) {
    m_report = std::move(report);
    m_pages.reset();
    // Cleared so that refresh draws the new report's first page even when the old report showed
    // page 0 at the same zoom.
    m_drawn = {};
    m_groups->clear();
    bool counted = true;
    if (m_report) {
        JobProgress progress(this, tr("Counting the pages of the report..."), JobProgress::kRows);
        m_pages = std::make_unique<PagedReport>(*m_report, progress.callback());
        // A cancelled count drops the pages, so pageCount is 0, nothing is shown and false is
        // returned.
        if (m_pages->cancelled()) {
            m_pages.reset();
            counted = false;
        }
    }
    // parents holds the last item at each level. For marks at levels 0, 1, 1, 0: A becomes a root,
    // B a child of A, and the next level-1 mark trims parents back to [A] and also joins A. The
    // last mark trims parents to nothing and becomes a root.
    QList<QTreeWidgetItem*> parents;
    const QList<GroupMark> marks = m_pages ? m_pages->marks() : QList<GroupMark>();
    for (const GroupMark& mark : marks) {
        parents.resize(mark.level);
        auto* item =
            mark.level == 0 || parents.isEmpty() ? new QTreeWidgetItem(m_groups) : new QTreeWidgetItem(parents.last());
        item->setText(0, mark.label);
        // tvwGroups_ItemClicked reads this page back.
        item->setData(0, Qt::UserRole, mark.page);
        parents.append(item);
    }
    m_groups->expandAll();
    m_page = 0;
    refresh();
    return counted;
}

void ReportPreview::setCurrentPage(int page) {
    // With 5 pages, 7 becomes 4 and -1 becomes 0; with no pages, every value becomes 0.
    m_page = qBound(0, page, qMax(0, pageCount() - 1));
    refresh();
}

void ReportPreview::setZoom(int percent) {
    const qsizetype index = kZooms.indexOf(percent);
    if (index >= 0 && m_zoomBox->currentIndex() != index)
        m_zoomBox->setCurrentIndex(int(index)); // comes back through cboZoom_Click
    // 300 is not one of the zoom box's choices, so the box stays where it is but the zoom still
    // becomes 300.
    m_zoom = qBound(10, percent, 400);
    refresh();
}

void ReportPreview::setGroupTreeVisible(bool visible) {
    m_groups->setVisible(visible);
    m_groups->setEnabled(visible);
}

bool ReportPreview::isGroupTreeVisible() const {
    // Reports the tree's own setting even while the preview itself is hidden.
    return m_groups->isVisibleTo(this);
}

void ReportPreview::cmdFirst_Click() {
    setCurrentPage(0);
}

void ReportPreview::cmdPrevious_Click() {
    setCurrentPage(m_page - 1);
}

void ReportPreview::cmdNext_Click() {
    setCurrentPage(m_page + 1);
}

void ReportPreview::cmdLast_Click() {
    setCurrentPage(pageCount() - 1);
}

void ReportPreview::cboZoom_Click() {
    const int z = m_zoomBox->currentData().toInt();
    if (z != m_zoom)
        setZoom(z);
}

void ReportPreview::tvwGroups_ItemClicked(QTreeWidgetItem* item) {
    if (item)
        setCurrentPage(item->data(0, Qt::UserRole).toInt());
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_scroll || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    // At the page's end Page Down turns to the next page, and at its top Page Up to the previous one.
    if (key->key() == Qt::Key_PageDown && bar->value() >= bar->maximum() && m_page + 1 < pageCount()) {
        cmdNext_Click();
        // The new page opens at its top.
        m_scroll->verticalScrollBar()->setValue(0);
        return true;
    }
    if (key->key() == Qt::Key_PageUp && bar->value() <= bar->minimum() && m_page > 0) {
        cmdPrevious_Click();
        // cmdPrevious_Click has already resized the image, so this maximum is the previous page's
        // bottom.
        m_scroll->verticalScrollBar()->setValue(m_scroll->verticalScrollBar()->maximum());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Page keys that reach the preview itself turn the page at once, however far the view is scrolled.
void ReportPreview::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageDown:
        cmdNext_Click();
        return;
    case Qt::Key_PageUp:
        cmdPrevious_Click();
        return;
    case Qt::Key_Home:
        cmdFirst_Click();
        return;
    case Qt::Key_End:
        cmdLast_Click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void ReportPreview::refresh() {
    const int n = pageCount();
    // m_page is zero-based, so the label adds one.
    m_pageLabel->setText(n == 0 ? tr("No pages") : tr("Page %1 of %2").arg(m_page + 1).arg(n));
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < n);
    m_last->setEnabled(m_page + 1 < n);
    if (n == 0) {
        m_image->clear();
        // Sized to nothing so that the old image's scroll range does not stay behind.
        m_image->resize(0, 0);
        m_drawn = {};
        return;
    }
    // Only the page on view is laid out and drawn, and only when it is not the one on view already: the
    // viewer sets its first page as the report is given to it, as it loads and again as it is shown.
    if (m_drawn.page == m_page && m_drawn.zoom == m_zoom)
        return;
    m_drawn = {m_page, m_zoom};
    // The drawing resolution follows the zoom: 150 % gives 144 dpi and 75 % gives 72.
    const QImage page = pageImage(m_pages->setup(), m_pages->page(m_page), kScreenDpi * m_zoom / 100);
    m_image->setPixmap(QPixmap::fromImage(page));
    // The label is resized to the image so that the scroll area's scroll range matches the page.
    m_image->resize(page.size());
}

} // namespace reports
