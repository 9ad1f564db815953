#pragma once

#include "platform/forms/modaltest.h"
#include "platform/reports/context.h"
#include "platform/reports/frmreportviewer.h"
#include "platform/reports/modmain.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "platform/reports/reportpreview.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRectF>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QXmlStreamReader>

// What a report's printed pages show in each of its fields. A report is printed as a user prints it: from the
// report viewer's Print, the print dialog answered with "Print to File", so that Qt's print engine writes the
// PDF a user's paper and a user's file come from. pdftotext gives every word of the PDF with its box; each word
// is put in the field (the element's line) that holds its middle, and each field's words, in their order on the
// line, must be the words the layout gave it: a word cut, overlapping its neighbour or drawn twice, or a word
// that stands outside every field, is found in the field it belongs to, not somewhere else on the page.
namespace testsupport {

// Presses Print in the report viewer on screen, its print dialog answered with "Print to File" into `pdf` (the
// printer seam stands for the dialog). Answers the pages the viewer printed, as the viewer laid them out.
inline reports::Document printFromViewer(QWidget* viewer, const QString& pdf) {
    auto* shown = qobject_cast<frmReportViewer*>(viewer);
    if (!shown || !shown->viewer()->pages()) {
        QTest::qFail("no report viewer with pages is showing", __FILE__, __LINE__);
        return {};
    }
    const reports::Document document = shown->viewer()->pages()->document();
    reports::setPrinterChooser([pdf](QPrinter& printer, bool) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("cmdPrint")), Qt::LeftButton);
    reports::setPrinterChooser({});
    return document;
}

// The queue the tests print to, when there is one (scripts/testcups.sh starts it), and the file its device
// writes each job into.
inline QString testQueue() {
    return qEnvironmentVariable("PULMO_TEST_PRINTER");
}
inline QString testQueueFile() {
    return qEnvironmentVariable("PULMO_TEST_PRINTER_FILE");
}

// Whether the test queue has printed everything it was given: no job left, and the file its device writes.
inline bool queueDone() {
    QProcess jobs;
    jobs.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), testQueue()});
    if (!jobs.waitForFinished(30000) || jobs.exitCode() != 0)
        return false;
    return jobs.readAllStandardOutput().trimmed().isEmpty() && QFile::exists(testQueueFile());
}

// The open report shown in the report viewer and printed from there to the test queue, its print dialog answered
// with the queue (the printer seam stands for the dialog). The queue's file is removed first.
inline void queuedReport(const QString& caption = QStringLiteral("Report")) {
    QFile::remove(testQueueFile());
    forms::test::whenModalShown([&](QWidget* viewer) {
        reports::setPrinterChooser([](QPrinter& printer, bool) {
            printer.setPrinterName(testQueue());
            return printer.outputFormat() == QPrinter::NativeFormat && printer.printerName() == testQueue();
        });
        QTest::mouseClick(viewer->findChild<QPushButton*>(QStringLiteral("cmdPrint")), Qt::LeftButton);
        reports::setPrinterChooser({});
    });
    modMain::ShowReport(false, caption, false);
}

// The open report shown in the report viewer as the windows show it and printed from there into `pdf`.
// Answers the pages printed; the viewer releases the report when it closes.
inline reports::Document printedReport(const QString& pdf, const QString& caption = QStringLiteral("Report")) {
    reports::Document printed;
    forms::test::whenModalShown([&](QWidget* viewer) { printed = printFromViewer(viewer, pdf); });
    modMain::ShowReport(false, caption, false);
    return printed;
}

struct PdfWord {
    QRectF box; // in points, from the page's top left
    QString text;
};

// The words of each page of a PDF, as pdftotext finds them; empty when pdftotext cannot read it.
inline QList<QList<PdfWord>> pdfWords(const QString& pdf) {
    QProcess extract;
    extract.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!extract.waitForFinished(120000))
        return {};
    QList<QList<PdfWord>> pages;
    QXmlStreamReader xml(extract.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"page") {
            pages.append(QList<PdfWord>());
        } else if (xml.name() == u"word" && !pages.isEmpty()) {
            const auto a = xml.attributes();
            const QPointF from(a.value(QLatin1String("xMin")).toDouble(), a.value(QLatin1String("yMin")).toDouble());
            const QPointF to(a.value(QLatin1String("xMax")).toDouble(), a.value(QLatin1String("yMax")).toDouble());
            pages.last().append(PdfWord{QRectF(from, to), xml.readElementText()});
        }
    }
    return pages;
}

// The words of a text as the PDF's words are cut: at blanks.
inline QStringList wordsOf(const QString& text) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.split(blanks, Qt::SkipEmptyParts);
}

// What keeps a PDF from reading back whole: a font that is not embedded, or has no map from its glyphs to the
// characters they draw, as pdffonts lists them; one line each. Empty when every font reads back.
inline QStringList pdfFontProblems(const QString& pdf) {
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {pdf});
    if (!fonts.waitForFinished(120000) || fonts.exitCode() != 0)
        return {QStringLiteral("pdffonts cannot read %1").arg(pdf)};
    QStringList problems;
    const QStringList lines = QString::fromUtf8(fonts.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // A heading, a rule, then a font a line ending in: embedded, subset, Unicode map (yes/no), object number.
    for (const QString& line : lines.mid(2)) {
        const QStringList columns = wordsOf(line);
        if (columns.size() < 5 || columns[columns.size() - 5] != u"yes" || columns[columns.size() - 3] != u"yes")
            problems << QStringLiteral("the font does not read back: %1").arg(line.simplified());
    }
    return problems;
}

// A text as a reader reads it: a letter with its accent typed as two characters reads as the one accented
// letter. Nothing else is folded: a ligature's character (U+FB01 for "fi") is not the letters a search looks for.
inline QString asRead(const QString& text) {
    return text.normalized(QString::NormalizationForm_C);
}

// A field of a page: one line of one text element, its box in points and the words it prints.
struct PrintedField {
    int page = 0;
    QRectF box;
    QString text;
    QList<PdfWord> found;
};

// The fields of a laid-out report: every line of every text element, page by page.
inline QList<PrintedField> printedFields(const reports::Document& document) {
    const QPageLayout layout = reports::pageLayout(document.setup);
    const QRectF area = layout.paintRect(QPageLayout::Point);
    const double cw = area.width() / document.setup.columns;
    const double lh = area.height() / document.setup.lines;
    QList<PrintedField> fields;
    for (int p = 0; p < document.pages.size(); ++p) {
        for (const reports::Element& e : document.pages[p].elements) {
            if (e.kind != reports::Element::Kind::Text)
                continue;
            const QStringList lines = e.lines.isEmpty() ? QStringList{reports::fitted(e.text, e.width)} : e.lines;
            const double height = e.lines.isEmpty() ? e.height : 1;
            for (int i = 0; i < lines.size(); ++i) {
                if (lines[i].trimmed().isEmpty())
                    continue;
                const QRectF box(area.left() + e.column * cw, area.top() + (e.line + i) * lh, e.width * cw,
                                 height * lh);
                fields.append({p, box, lines[i], {}});
            }
        }
    }
    return fields;
}

// What differs between the fields the layout made and the words the PDF shows in their boxes: one line per
// field whose words differ or overflow its box, per word that no field holds, and per font that does not read
// back. Empty when they agree.
inline QStringList pdfFieldMismatches(const reports::Document& document, const QString& pdf) {
    const QList<QList<PdfWord>> pages = pdfWords(pdf);
    if (pages.size() != document.pages.size())
        return {QStringLiteral("the PDF has %1 pages, the report %2").arg(pages.size()).arg(document.pages.size())};
    QStringList problems = pdfFontProblems(pdf);
    QList<PrintedField> fields = printedFields(document);
    QList<QList<PrintedField*>> onPage(pages.size());
    for (PrintedField& f : fields)
        onPage[f.page].append(&f);
    // Half a point: what a glyph's box may stand beyond its field without touching the next one.
    const double slack = 0.5;
    for (int p = 0; p < pages.size(); ++p) {
        for (const PdfWord& w : pages[p]) {
            PrintedField* holder = nullptr;
            for (PrintedField* f : std::as_const(onPage[p])) {
                if (f->box.contains(w.box.center()))
                    holder = f;
            }
            if (!holder) {
                problems << QStringLiteral("page %1: \"%2\" stands in no field").arg(p + 1).arg(w.text);
                continue;
            }
            holder->found.append(w);
            if (w.box.left() < holder->box.left() - slack || w.box.right() > holder->box.right() + slack)
                problems << QStringLiteral("page %1: \"%2\" runs out of its field \"%3\"")
                                .arg(p + 1)
                                .arg(w.text, holder->text.trimmed());
        }
    }
    for (PrintedField& f : fields) {
        std::sort(f.found.begin(), f.found.end(),
                  [](const PdfWord& a, const PdfWord& b) { return a.box.left() < b.box.left(); });
        QStringList shown;
        for (const PdfWord& w : f.found)
            shown << w.text;
        if (asRead(shown.join(u' ')) != wordsOf(asRead(f.text)).join(u' '))
            problems << QStringLiteral("page %1: the field \"%2\" shows \"%3\"")
                            .arg(f.page + 1)
                            .arg(f.text.trimmed(), shown.join(u' '));
    }
    return problems;
}

} // namespace testsupport
