#include "platform/reports/render.h"

#include "platform/compat/vbdates.h"
#include "platform/compat/vbnumbers.h"
#include "platform/forms/clock.h"
#include "platform/reports/report.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>

namespace reports {

namespace {

// What a template, field or total reads from: the row it stands on and the rows its totals cover.
struct Scope {
    int row = -1;
    int from = 0;
    int to = 0;
    int page = 0;
    int pages = 0;
};

class Layouter {
public:
    Layouter(Report& report, int totalPages)
        : m_report(report), m_def(report.definition()), m_rows(report.data()), m_totalPages(totalPages) {
        m_doc.setup = m_def.page;
        m_doc.title = m_def.title;
        m_footerHeight = m_def.bandHeight(m_def.pageFooter);
    }

    Document run() {
        const int n = m_rows.recordCount();
        const int levels = int(m_def.groups.size());
        QList<int> groupStart(levels, 0);
        newPage(n > 0 ? 0 : -1);
        if (n == 0 && !m_def.emptyText.isEmpty()) {
            Row row;
            Item item;
            item.width = m_def.page.columns;
            item.text = m_def.emptyText;
            item.align = Align::Center;
            row.items << item;
            place({row}, Scope{-1, 0, 0, 0, 0});
        }
        const int detailHeight = m_def.bandHeight(m_def.detail);
        for (int i = 0; i < n; ++i) {
            int changed = 0;
            if (i > 0) {
                changed = levels;
                for (int g = 0; g < levels; ++g) {
                    if (key(i, g) != key(i - 1, g)) {
                        changed = g;
                        break;
                    }
                }
                for (int g = levels - 1; g >= changed; --g)
                    place(m_def.groups[g].footer, Scope{i - 1, groupStart[g], i, 0, 0});
            }
            for (int g = changed; g < levels; ++g) {
                groupStart[g] = i;
                place(m_def.groups[g].header, Scope{i, i, i + 1, 0, 0}, detailHeight);
                m_doc.marks << GroupMark{g, evaluate(m_def.groups[g].label, Scope{i, i, i + 1, 0, 0}),
                                         int(m_doc.pages.size()) - 1};
            }
            place(m_def.detail, Scope{i, i, i + 1, 0, 0});
        }
        if (n > 0) {
            for (int g = levels - 1; g >= 0; --g)
                place(m_def.groups[g].footer, Scope{n - 1, groupStart[g], n, 0, 0});
        }
        place(m_def.reportFooter, Scope{n - 1, 0, n, 0, 0});
        finishPage(n > 0 ? n - 1 : -1);
        return m_doc;
    }

    QList<Element> band(const Band& band, const Scope& scope) {
        m_doc.pages.append(Page{});
        m_y = 0;
        put(band, scope);
        return m_doc.pages.takeLast().elements;
    }

private:
    QString key(int row, int level) const {
        QString k;
        for (int g = 0; g <= level; ++g)
            k += formatValue(m_rows.at(row, m_rows.indexOf(m_def.groups[g].field)), m_def.groups[g].format) + u'\x1f';
        return k;
    }

    Scope pageScope(int row) const {
        return Scope{row, 0, m_rows.recordCount(), int(m_doc.pages.size()), m_totalPages};
    }

    void newPage(int row) {
        m_doc.pages.append(Page{});
        m_y = 0;
        if (m_doc.pages.size() == 1)
            put(m_def.reportHeader, pageScope(row));
        put(m_def.pageHeader, pageScope(row));
        m_headerEnd = m_y;
        m_lastRow = row;
    }

    void finishPage(int row) {
        Page& page = m_doc.pages.last();
        page.bodyEnd = m_y;
        page.footerTop = m_def.page.lines - m_footerHeight;
        m_y = page.footerTop;
        put(m_def.pageFooter, pageScope(row));
    }

    void place(const Band& band, const Scope& scope, int keepWithNext = 0) {
        const int h = m_def.bandHeight(band);
        if (h == 0)
            return;
        if (m_y + h + keepWithNext > m_def.page.lines - m_footerHeight && m_y > m_headerEnd) {
            finishPage(m_lastRow);
            newPage(scope.row);
        }
        put(band, scope);
        if (scope.row >= 0)
            m_lastRow = scope.row;
    }

    void put(const Band& band, const Scope& scope) {
        Page& page = m_doc.pages.last();
        for (const Row& r : band) {
            for (const Item& item : r.items) {
                Element e;
                e.column = item.at;
                e.line = m_y;
                e.width = item.width;
                e.height = r.height;
                e.align = item.align;
                e.bold = item.bold;
                e.size = item.size;
                if (item.kind == ItemKind::Line || item.kind == ItemKind::DoubleLine) {
                    e.kind = item.kind == ItemKind::Line ? Element::Kind::Line : Element::Kind::DoubleLine;
                } else {
                    e.value = rawValue(item, scope);
                    e.field = item.field;
                    e.format = formatOf(item);
                    e.text = item.kind == ItemKind::Text ? evaluate(item.text, scope) : formatValue(e.value, e.format);
                }
                page.elements << e;
            }
            m_y += r.height;
        }
    }

    static QString formatOf(const Item& item) {
        // A total without a format of its own is money.
        return item.kind == ItemKind::Sum && item.format.isEmpty() ? QStringLiteral("#,##0.00") : item.format;
    }

    // A field's, total's or count's value; invalid for the other items.
    QVariant rawValue(const Item& item, const Scope& scope) const {
        switch (item.kind) {
        case ItemKind::Field:
            return fieldValue(item.field, scope.row);
        case ItemKind::Sum: {
            const int c = m_rows.indexOf(item.field);
            double total = 0;
            for (int i = scope.from; i < scope.to; ++i)
                total += m_rows.at(i, c).toDouble();
            return total;
        }
        case ItemKind::Count:
            return scope.to - scope.from;
        case ItemKind::Text:
        case ItemKind::Line:
        case ItemKind::DoubleLine:
            break;
        }
        return {};
    }

    QVariant fieldValue(const QString& name, int row) const {
        if (row < 0)
            return {};
        return m_rows.at(row, m_rows.indexOf(name));
    }

    QVariant special(const QString& name, const Scope& scope) const {
        const QString n = name.toLower();
        if (n == u"@company")
            return m_report.company();
        if (n == u"@address1")
            return m_report.address1();
        if (n == u"@title")
            return m_def.title;
        if (n == u"@page")
            return scope.page;
        if (n == u"@pages")
            return scope.pages;
        if (n == u"@printdate")
            return Clock::now();
        if (n == u"@recordcount")
            return m_rows.recordCount();
        if (n == u"@rownumber")
            return scope.row + 1;
        return {};
    }

    QString evaluate(const QString& templ, const Scope& scope) const {
        QString out;
        qsizetype pos = 0;
        static const QRegularExpression re(QStringLiteral(R"(\{(@?[A-Za-z_][A-Za-z0-9_]*)(?::([^}]*))?\})"));
        auto it = re.globalMatch(templ);
        while (it.hasNext()) {
            const auto m = it.next();
            out += templ.mid(pos, m.capturedStart() - pos);
            pos = m.capturedEnd();
            const QString name = m.captured(1);
            QVariant v;
            if (name.startsWith(u'@')) {
                v = special(name, scope);
            } else {
                bool isParameter = false;
                for (int p = 0; p < m_report.parameterCount(); ++p) {
                    if (m_report.parameterField(p).name.compare(name, Qt::CaseInsensitive) == 0) {
                        isParameter = true;
                        v = m_report.parameterValue(p);
                    }
                }
                if (!isParameter)
                    v = fieldValue(name, scope.row);
            }
            out += formatValue(v, m.captured(2));
        }
        out += templ.mid(pos);
        return out;
    }

    Report& m_report;
    const ReportDefinition& m_def;
    const db::Recordset& m_rows;
    int m_totalPages;
    Document m_doc;
    int m_footerHeight = 0;
    int m_headerEnd = 0;
    int m_y = 0;
    int m_lastRow = -1;
};

QPageSize pageSizeOf(const PageSetup& setup) {
    const QString s = setup.size.toLower();
    if (s == u"a4")
        return QPageSize(QPageSize::A4);
    if (s == u"a5")
        return QPageSize(QPageSize::A5);
    if (s == u"legal")
        return QPageSize(QPageSize::Legal);
    return QPageSize(QPageSize::Letter);
}

const QMarginsF kMarginsMm(12, 12, 12, 12);

} // namespace

bool isDateFormat(const QString& format) {
    const QString f = format.toLower();
    return f.contains(u"yy") || f.contains(u"dd") || f.contains(u"hh") || f.contains(u"mmmm");
}

QString formatValue(const QVariant& value, const QString& format) {
    if (value.isNull() || !value.isValid())
        return {};
    if (format.isEmpty()) {
        switch (value.typeId()) {
        case QMetaType::Double:
            return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
        case QMetaType::QDate:
            return compat::shortDate(value.toDate());
        case QMetaType::QDateTime:
            return compat::generalDate(value.toDateTime());
        default:
            return value.toString();
        }
    }
    if (isDateFormat(format)) {
        const auto d = asDate(value);
        return d ? compat::formatDate(*d, format) : value.toString();
    }
    const auto n = asNumber(value);
    return n ? compat::formatNumber(*n, format) : value.toString();
}

std::optional<QDateTime> asDate(const QVariant& value) {
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    return compat::parseDateTime(value.toString());
}

std::optional<double> asNumber(const QVariant& value) {
    if (value.typeId() == QMetaType::QString)
        return compat::toDouble(value.toString());
    bool ok = false;
    const double n = value.toDouble(&ok);
    return ok ? std::optional<double>(n) : std::nullopt;
}

Document layOut(Report& report) {
    report.data();
    // The first pass counts the pages, so "Page n of m" can print m on every page.
    const int pages = int(Layouter(report, 0).run().pages.size());
    return Layouter(report, pages).run();
}

QList<Element> layOutBand(Report& report, const Band& band, int row, int from, int to) {
    return Layouter(report, 1).band(band, Scope{row, from, to, 1, 1});
}

QString toText(const Document& document) {
    const int columns = document.setup.columns;
    QStringList out;
    for (int p = 0; p < document.pages.size(); ++p) {
        const Page& page = document.pages[p];
        const int lines = document.setup.lines;
        QList<QString> grid(lines, QString(columns, u' '));
        for (const Element& e : page.elements) {
            if (e.line < 0 || e.line >= lines)
                continue;
            QString& line = grid[e.line];
            QString text;
            if (e.kind == Element::Kind::Line)
                text = QString(e.width, u'-');
            else if (e.kind == Element::Kind::DoubleLine)
                text = QString(e.width, u'=');
            else
                text = e.text.left(e.width);
            int start = e.column;
            if (e.align == Align::Right)
                start += e.width - int(text.size());
            else if (e.align == Align::Center)
                start += (e.width - int(text.size())) / 2;
            line.replace(start, text.size(), text);
        }
        if (p > 0)
            out << QStringLiteral("\f");
        // The plain text leaves out the blank stretch between the body and the page footer.
        for (int l = 0; l < lines; ++l) {
            if (l >= page.bodyEnd && l < page.footerTop)
                continue;
            QString line = grid[l];
            while (line.endsWith(u' '))
                line.chop(1);
            out << line;
        }
    }
    return out.join(u'\n') + u'\n';
}

QString renderText(Report& report) {
    return toText(layOut(report));
}

void paintPage(QPainter& painter, const Document& document, int page, const QRectF& area) {
    if (page < 0 || page >= document.pages.size())
        return;
    const double cw = area.width() / document.setup.columns;
    const double lh = area.height() / document.setup.lines;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QPen pen(Qt::black);
    pen.setWidthF(qMax(1.0, lh * 0.05));
    painter.setPen(pen);
    for (const Element& e : document.pages[page].elements) {
        const QRectF box(area.left() + e.column * cw, area.top() + e.line * lh, e.width * cw, e.height * lh);
        if (e.kind != Element::Kind::Text) {
            const double y = box.center().y();
            if (e.kind == Element::Kind::Line) {
                painter.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
            } else {
                painter.drawLine(QPointF(box.left(), y - lh * 0.1), QPointF(box.right(), y - lh * 0.1));
                painter.drawLine(QPointF(box.left(), y + lh * 0.1), QPointF(box.right(), y + lh * 0.1));
            }
            continue;
        }
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(qMax(1, int(lh * 0.66 * e.size)));
        font.setBold(e.bold);
        painter.setFont(font);
        const QFontMetricsF fm(font);
        const QString text = fm.elidedText(e.text, Qt::ElideRight, box.width());
        Qt::Alignment align = Qt::AlignVCenter;
        align |= e.align == Align::Right ? Qt::AlignRight : e.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
        painter.drawText(box, int(align) | Qt::TextSingleLine, text);
    }
    painter.restore();
}

QImage pageImage(const Document& document, int page, int dpi) {
    QPageLayout layout(pageSizeOf(document.setup),
                       document.setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, kMarginsMm,
                       QPageLayout::Millimeter);
    const QRect full = layout.fullRectPixels(dpi);
    const QRect paint = layout.paintRectPixels(dpi);
    QImage image(full.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(int(dpi / 0.0254));
    image.setDotsPerMeterY(int(dpi / 0.0254));
    QPainter painter(&image);
    paintPage(painter, document, page, QRectF(paint));
    return image;
}

void setUpDevice(QPagedPaintDevice& device, const PageSetup& setup) {
    device.setPageLayout(QPageLayout(pageSizeOf(setup),
                                     setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, kMarginsMm,
                                     QPageLayout::Millimeter));
}

namespace {

void paintAll(const Document& document, QPagedPaintDevice& device, QPainter& painter) {
    const int dpi = device.logicalDpiX();
    const QRectF area(QPointF(0, 0), QSizeF(device.pageLayout().paintRectPixels(dpi).size()));
    for (int p = 0; p < document.pages.size(); ++p) {
        if (p > 0)
            device.newPage();
        paintPage(painter, document, p, area);
    }
}

} // namespace

void printDocument(const Document& document, QPrinter& printer) {
    setUpDevice(printer, document.setup);
    printer.setDocName(document.title);
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("The printer could not start printing \"%1\".").arg(document.title));
    paintAll(document, printer, painter);
    painter.end();
}

void writePdf(const Document& document, const QString& path) {
    QPdfWriter writer(path);
    writer.setTitle(document.title);
    writer.setCreator(QStringLiteral("pulmo"));
    writer.setResolution(300);
    setUpDevice(writer, document.setup);
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportError(QStringLiteral("The file %1 could not be written.").arg(QDir::toNativeSeparators(path)));
    paintAll(document, writer, painter);
    if (!painter.end())
        throw ReportError(QStringLiteral("The file %1 could not be written.").arg(QDir::toNativeSeparators(path)));
}

void renderPdf(Report& report, const QString& path) {
    writePdf(layOut(report), path);
}

} // namespace reports
