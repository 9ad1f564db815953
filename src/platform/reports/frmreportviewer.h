#pragma once

#include <QDialog>
#include <memory>

class QPrinter;
namespace Ui {
class frmReportViewer;
}

namespace reports {
class Report;
class ReportPreview;
} // namespace reports

// The report viewer: a new window for every report shown. It previews CurrentReport (pages, zoom, the
// group tree when asked for), prints it, and exports its detail to a workbook from the panel that More
// opens. Closing it releases CurrentReport.
class frmReportViewer : public QDialog {
    Q_OBJECT
public:
    explicit frmReportViewer(QWidget* parent = nullptr);
    ~frmReportViewer() override;

    void setShowGroupTree(bool value) { m_showGroupTree = value; }
    bool ShowGroupTree() const { return m_showGroupTree; }
    void setDirectPrint(bool value) { m_directPrint = value; }
    bool DirectPrint() const { return m_directPrint; }
    // Setting the caption loads the window, as it did in the program's first form.
    void setCaption(const QString& caption);
    // The viewer control's display call: shows the given page (1 the first).
    void display(int page);

    reports::ReportPreview* viewer() const;
    bool isLoaded() const { return m_loaded; }
    // The user cancelled the counting of the pages: the viewer has nothing to show.
    bool wasCancelled() const { return m_cancelled; }

public Q_SLOTS:
    void cmdPrint_Click();
    void cmdMore_Click();
    void imgExcel_Click();

protected:
    void done(int result) override;

private:
    void Form_Load();
    void release();
    // Prints the pages with a progress bar for a long report; false when the user cancelled.
    bool print(QPrinter& printer);

    std::unique_ptr<Ui::frmReportViewer> ui;
    std::shared_ptr<reports::Report> m_report;
    bool m_showGroupTree = false;
    bool m_directPrint = false;
    bool m_loaded = false;
    bool m_cancelled = false;
};
