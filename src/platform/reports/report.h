#pragma once

#include "platform/db/recordset.h"
#include "platform/reports/reportdefinition.h"

#include <QVariant>
#include <memory>
#include <optional>

namespace db {
class Connection;
}

namespace reports {

// An opened report: its definition, the two heading texts, the values of its parameter fields, where its
// tables live, and the rows of its data set once filled. The data set runs on the program's connection
// with the parameter values bound; nothing a user typed ever becomes part of the statement's text.
class Report {
public:
    explicit Report(ReportDefinition definition, QString path = {});

    const ReportDefinition& definition() const { return m_definition; }
    QString path() const { return m_path; }
    QString title() const { return m_definition.title; }

    // The hospital name and address that the report prints in its heading.
    void setHeadingTexts(const QString& company, const QString& address1);
    QString company() const { return m_company; }
    QString address1() const { return m_address1; }

    // The name of the user the report is printed for: what a field defaulting to the user stands for.
    void setUserName(const QString& userName);

    // Parameter fields, in the report's order. A field without a value binds as NULL and prints empty,
    // unless it has a default: that is taken when the report is filled.
    int parameterCount() const { return int(m_definition.parameters.size()); }
    const ParameterField& parameterField(int index) const { return m_definition.parameters.at(index); }
    // Converts to the field's type; a text that is not a date (or number) for a date (or number) field
    // throws ReportError. An empty text leaves the field without a value.
    void setParameterValue(int index, const QVariant& value);
    // Whether the caller gave the field a value (a default taken at the filling is not one).
    bool hasValue(int index) const { return m_values.value(index).has_value(); }
    // The value the report works with: the one given, else the default taken at the last filling.
    QVariant parameterValue(int index) const;
    // The value by the field's name (without regard to case); invalid when there is no such field.
    QVariant parameter(const QString& name) const;
    // The value as the report prints it (dates as mm/dd/yyyy).
    QString parameterText(int index) const;

    // Tables. The connection serves every database the hospital has; a table is "logged on" to one of them.
    QList<ReportTable>& tables() { return m_definition.tables; }
    const QList<ReportTable>& tables() const { return m_definition.tables; }
    ReportTable* table(const QString& name);
    void setConnection(std::shared_ptr<db::Connection> connection);
    std::shared_ptr<db::Connection> connection() const { return m_connection; }
    // Logs the table on to `database` on the report's connection; throws when there is no open connection
    // or the hospital has no such database.
    void logOn(ReportTable& table, const QString& database);
    // Points the table at `database`, keeping the part of its location from the first "." on
    // (X.dbo.T at CLINICAL_AREA is CLINICAL_AREA.dbo.T); a location without a "." throws.
    static void relocate(ReportTable& table, const QString& database);

    // The statement as it runs (objects named, values as '?') and the values in their order.
    QString statement() const;
    QVariantList boundValues() const;

    // Runs the data set now (again) and checks that every field the layout names is there.
    void fill();
    bool isFilled() const { return m_filled; }
    // The rows, filling first when needed.
    const db::Recordset& data();
    const db::Recordset& rows() const { return m_rows; }

private:
    struct Prepared {
        QString sql;
        QStringList parameters; // the names of the '?'s, in order
    };
    Prepared prepared() const;
    QVariant bindValue(int index) const;
    void checkFields() const;
    // Takes the defaults of the fields without a value: the server's date, the user's name.
    void takeDefaults();

    ReportDefinition m_definition;
    QString m_path;
    QString m_company;
    QString m_address1;
    QList<std::optional<QVariant>> m_values;
    QList<QVariant> m_defaults;
    QString m_userName;
    std::shared_ptr<db::Connection> m_connection;
    db::Recordset m_rows;
    bool m_filled = false;
};

} // namespace reports
