#pragma once

#include <QHash>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QXmlStreamReader>

// Reads back the first sheet of a workbook the export wrote, as a spreadsheet program would show it: each
// cell's text or number, its number format and whether it is bold. A workbook is a zip of XML parts;
// unzip takes them out.
class WorkbookReader {
public:
    struct Cell {
        bool exists = false;
        bool isNumber = false;
        QString text; // the text, or the number as written
        double number = 0;
        QString numberFormat; // "General" when none
        bool bold = false;
    };

    // False when the file cannot be read as a workbook.
    bool read(const QString& path) {
        const QString strings = part(path, QStringLiteral("xl/sharedStrings.xml"));
        const QString styles = part(path, QStringLiteral("xl/styles.xml"));
        const QString sheet = part(path, QStringLiteral("xl/worksheets/sheet1.xml"));
        if (sheet.isEmpty() || styles.isEmpty())
            return false;
        readStrings(strings);
        readStyles(styles);
        readSheet(sheet);
        return true;
    }

    // A cell by its reference, "A1".
    Cell cell(const QString& ref) const { return m_cells.value(ref); }
    Cell cell(int row, int column) const { return cell(reference(row, column)); }
    // Rows count from 1, columns from 0 (A).
    static QString reference(int row, int column) { return QString(QChar(u'A' + column)) + QString::number(row); }
    int lastRow() const { return m_lastRow; }
    // The first row (from 1) holding a cell with exactly this text; 0 when there is none.
    int rowOf(const QString& text) const {
        for (int r = 1; r <= m_lastRow; ++r) {
            for (int c = 0; c < 26; ++c) {
                if (cell(r, c).exists && !cell(r, c).isNumber && cell(r, c).text == text)
                    return r;
            }
        }
        return 0;
    }
    // The texts of a row's cells, from column A to its last cell ("" for a gap).
    QStringList rowTexts(int row) const {
        QStringList out;
        for (int c = 0; c < 26; ++c) {
            if (cell(row, c).exists) {
                while (out.size() < c)
                    out << QString();
                out << cell(row, c).text;
            }
        }
        return out;
    }

private:
    static QString part(const QString& path, const QString& name) {
        QProcess p;
        p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, name});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    void readStrings(const QString& xml) {
        QXmlStreamReader x(xml);
        QString current;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"si")
                current.clear();
            else if (x.isStartElement() && x.name() == u"t")
                current += x.readElementText();
            else if (x.isEndElement() && x.name() == u"si")
                m_strings << current;
        }
    }

    void readStyles(const QString& xml) {
        // The formats every workbook knows by number, of those the export may use.
        QHash<int, QString> formats{{0, QStringLiteral("General")},  {1, QStringLiteral("0")},
                                    {2, QStringLiteral("0.00")},     {3, QStringLiteral("#,##0")},
                                    {4, QStringLiteral("#,##0.00")}, {14, QStringLiteral("m/d/yy")}};
        QList<bool> fontBold;
        QXmlStreamReader x(xml);
        QString section;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                const auto name = x.name();
                if (name == u"numFmts" || name == u"fonts" || name == u"cellXfs" || name == u"cellStyleXfs")
                    section = name.toString();
                else if (name == u"numFmt")
                    formats.insert(x.attributes().value(QStringLiteral("numFmtId")).toInt(),
                                   x.attributes().value(QStringLiteral("formatCode")).toString());
                else if (name == u"font" && section == u"fonts")
                    fontBold << false;
                else if (name == u"b" && section == u"fonts" && !fontBold.isEmpty())
                    fontBold.last() = true;
                else if (name == u"xf" && section == u"cellXfs")
                    m_styles << Style{
                        formats.value(x.attributes().value(QStringLiteral("numFmtId")).toInt(), QStringLiteral("?")),
                        fontBold.value(x.attributes().value(QStringLiteral("fontId")).toInt())};
            } else if (x.isEndElement() && x.name().toString() == section) {
                section.clear();
            }
        }
    }

    void readSheet(const QString& xml) {
        QXmlStreamReader x(xml);
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement() || x.name() != u"c")
                continue;
            const QString ref = x.attributes().value(QStringLiteral("r")).toString();
            const QString type = x.attributes().value(QStringLiteral("t")).toString();
            const Style style = m_styles.value(x.attributes().value(QStringLiteral("s")).toInt(),
                                               Style{QStringLiteral("General"), false});
            Cell c;
            c.exists = true;
            c.numberFormat = style.format;
            c.bold = style.bold;
            while (!(x.isEndElement() && x.name() == u"c") && !x.atEnd()) {
                x.readNext();
                if (x.isStartElement() && (x.name() == u"v" || x.name() == u"t")) {
                    const QString v = x.readElementText();
                    if (type == u"s") {
                        c.text = m_strings.value(v.toInt());
                    } else if (type == u"str" || type == u"inlineStr") {
                        c.text = v;
                    } else {
                        c.isNumber = true;
                        c.number = v.toDouble();
                        c.text = v;
                    }
                }
            }
            m_cells.insert(ref, c);
            QString digits = ref;
            digits.remove(QRegularExpression(QStringLiteral("[A-Z]")));
            m_lastRow = qMax(m_lastRow, digits.toInt());
        }
    }

    struct Style {
        QString format;
        bool bold = false;
    };
    QStringList m_strings;
    QList<Style> m_styles;
    QHash<QString, Cell> m_cells;
    int m_lastRow = 0;
};
