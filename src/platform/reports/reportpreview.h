#pragma once

#include "platform/reports/render.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;

namespace reports {

class Report;

// The report-viewer control: the pages of a report as images, with page navigation, zoom and an optional
// group tree that jumps to the page where a group begins.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreview(QWidget* parent = nullptr);
    ~ReportPreview() override;

    // Counts the report's pages (filling it when needed) and shows its first page; a long report's
    // counting shows a progress bar. False when the user cancelled the counting: nothing is shown then.
    bool setReportSource(std::shared_ptr<Report> report);
    std::shared_ptr<Report> reportSource() const { return m_report; }
    // The pages, each laid out when it is shown or printed; null without a report.
    const PagedReport* pages() const { return m_pages.get(); }

    int pageCount() const { return m_pages ? m_pages->pageCount() : 0; }
    // Zero-based.
    int currentPage() const { return m_page; }
    void setCurrentPage(int page);
    // Percent of the page's real size.
    int zoom() const { return m_zoom; }
    void setZoom(int percent);
    void setGroupTreeVisible(bool visible);
    bool isGroupTreeVisible() const;

public Q_SLOTS:
    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void cboZoom_Click();
    void tvwGroups_ItemClicked(QTreeWidgetItem* item);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    std::shared_ptr<Report> m_report;
    std::unique_ptr<PagedReport> m_pages;
    int m_page = 0;
    int m_zoom = 100;
    // The page and zoom the image on view was drawn for; none after the pages changed.
    struct Drawn {
        int page = -1;
        int zoom = 0;
    } m_drawn;
    QPushButton* m_first;
    QPushButton* m_previous;
    QPushButton* m_next;
    QPushButton* m_last;
    QLabel* m_pageLabel;
    QComboBox* m_zoomBox;
    QTreeWidget* m_groups;
    QScrollArea* m_scroll;
    QLabel* m_image;
};

} // namespace reports
