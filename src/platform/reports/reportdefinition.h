#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

// A report-definition file of the Reports folder: a header of '#' comment lines saying what the report
// selects, then one JSON object. The object names the report's parameters in their order, the tables it
// reads with their locations, the SQL of its data set and the bands of its layout. Positions are in
// character cells: "at" and "width" count columns of the page's grid, a row is one line high unless it
// says otherwise, or holds an item that grows.
namespace reports {

// A definition that cannot be read, a missing file, a value of the wrong type, a failed log-on.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

enum class ParameterType { Text, Date, Number };

// What a parameter field stands for when its caller gives it no value: nothing, the server's date when
// the report is filled ("today"), or the name of the user the report is printed for ("user").
enum class ParameterDefault { None, Today, User };

struct ParameterField {
    QString name;
    ParameterType type = ParameterType::Text;
    QString prompt; // how the report shows the parameter when it lists them
    ParameterDefault fallback = ParameterDefault::None;
};

// One table of the report: its name in the SQL ({Name}) and where it lives, "DATABASE.dbo.object".
struct ReportTable {
    QString name;
    QString location;
    QString logOnDatabase; // the database the table was last logged on to
    // False for a master of another hospital database that the report joins ("relocate": false): opening
    // the report at one database points its own tables there and leaves such a master where it lives.
    bool relocatable = true;
};

enum class ItemKind { Text, Field, Sum, Count, Line, DoubleLine };
enum class Align { Left, Right, Center };

struct Item {
    ItemKind kind = ItemKind::Text;
    int at = 0;
    int width = 0;
    QString text;    // a template: literal text with {Name} or {Name:format} placeholders
    QString field;   // Field and Sum: the data set's column
    QString format;  // Field and Sum: "0.00", "##,###.00", "mm/dd/yyyy"...
    QString caption; // Field: the column's heading in a spreadsheet export
    Align align = Align::Left;
    bool bold = false;
    double size = 1.0; // relative to the page's text size
    // "grow": true: a text or field that may hold more than its width (a typed interpretation, a remark)
    // is wrapped at word boundaries over as many lines as it needs, its row, band and page growing with it,
    // instead of being cut.
    bool grow = false;
};

struct Row {
    int height = 1;
    QList<Item> items;
    // "pages": "later": a row of a page's heading that prints on every page but the first, where the report's
    // heading stands above it (the patient a result's later pages belong to).
    bool laterPagesOnly = false;
};

using Band = QList<Row>;

struct Group {
    QString field;
    QString format;  // the group breaks when the field's value, so formatted, changes ("mm/dd/yyyy": per day)
    QString label;   // a template naming the group in the viewer's group tree
    QString caption; // when set, a spreadsheet export gives the group a column of its own under this heading
    Band header;
    Band footer;
};

struct PageSetup {
    QString size = QStringLiteral("Letter"); // Letter, Legal, A4, A5
    bool landscape = false;
    int columns = 96;
    int lines = 60;
};

struct ReportDefinition {
    QString fileName;
    QString title;
    PageSetup page;
    QList<ParameterField> parameters;
    QList<ReportTable> tables;
    QString sql;
    QString emptyText; // printed in place of the detail when the data set has no rows
    Band reportHeader;
    Band pageHeader;
    QList<Group> groups;
    Band detail;
    Band reportFooter;
    Band pageFooter;

    // The band's height as written: a row holding a growing item may print taller.
    int bandHeight(const Band& band) const;
    // The detail's field items, in their order: the columns of a spreadsheet export.
    QList<Item> detailFields() const;
};

// Reads a definition from text; throws ReportError naming the file and what is wrong. The shared rules its
// data set uses ({Rule(alias)}) are read from rulesFolder.
ReportDefinition parseDefinition(const QString& text, const QString& fileName = {}, const QString& rulesFolder = {});
// Reads a report file; its shared rules are those of the folder Shared beside it.
ReportDefinition loadDefinition(const QString& path);

// The {Name} and {Name:format} placeholders of a template, in order: pairs of name and format.
QList<QPair<QString, QString>> placeholders(const QString& templ);

} // namespace reports
