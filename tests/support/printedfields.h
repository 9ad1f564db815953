#pragma once

#include "platform/reports/render.h"

#include <QPageLayout>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

// What a report's PDF shows in each of its fields. pdftotext gives every word of the PDF with its box; each
// word is put in the field (the element's line) that holds its middle, and each field's words, in their order
// on the line, must be the words the layout gave it: a word cut, overlapping its neighbour or drawn twice, or
// a word that stands outside every field, is found in the field it belongs to, not somewhere else on the page.
namespace testsupport {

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
// field whose words differ or overflow its box, and per word that no field holds. Empty when they agree.
inline QStringList pdfFieldMismatches(const reports::Document& document, const QString& pdf) {
    const QList<QList<PdfWord>> pages = pdfWords(pdf);
    if (pages.size() != document.pages.size())
        return {QStringLiteral("the PDF has %1 pages, the report %2").arg(pages.size()).arg(document.pages.size())};
    QList<PrintedField> fields = printedFields(document);
    QStringList problems;
    // Half a point: what a glyph's box may stand beyond its field without touching the next one.
    const double slack = 0.5;
    for (int p = 0; p < pages.size(); ++p) {
        for (const PdfWord& w : pages[p]) {
            PrintedField* holder = nullptr;
            for (PrintedField& f : fields) {
                if (f.page == p && f.box.contains(w.box.center()))
                    holder = &f;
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
        if (shown != wordsOf(f.text))
            problems << QStringLiteral("page %1: the field \"%2\" shows \"%3\"")
                            .arg(f.page + 1)
                            .arg(f.text.trimmed(), shown.join(u' '));
    }
    return problems;
}

} // namespace testsupport
