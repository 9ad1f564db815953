/*
 * Keeps an opened report's parameter values, table locations and data set, and turns its SQL into
 * a statement that runs with bound values. Setting a parameter converts the value to the field's
 * type. Filling takes defaults for fields left without a value, rewrites the SQL's {Table} and
 * :Parameter marks, runs the statement on the connection and checks that every field the layout
 * names is in the rows. Setting the user name, a parameter or the connection, or logging a table
 * on, clears m_filled, so the next data() call fills again. statement() and boundValues() both
 * read prepared(), so the '?'s and the values come out in the same order.
 */
#include "platform/reports/report.h"

#include "platform/compat/vbdates.h"
#include "platform/compat/vbnumbers.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/sqlscanner.h"
#include "platform/reports/render.h"

#include <QDate>

namespace reports {

Report::Report(ReportDefinition definition, QString path)
    : m_definition(std::move(definition)), m_path(std::move(path)) {
    // Both lists stay indexed like the definition's parameters; QList::value() gives an empty
    // optional or an invalid variant for an index out of range.
    m_values.resize(m_definition.parameters.size());
    m_defaults.resize(m_definition.parameters.size());
}

void Report::setUserName(const QString& userName) {
    m_userName = userName;
    // A changed user name can change a User default, so the rows must be read again.
    m_filled = false;
}

void Report::setHeadingTexts(const QString& company, const QString& address1) {
    m_company = company;
    m_address1 = address1;
}

void Report::setParameterValue(int index, const QVariant& value) {
    if (index < 0 || index >= parameterCount())
        throw ReportError(QStringLiteral("The report has no parameter field %1.").arg(index));
    const ParameterField& f = parameterField(index);
    // Cleared before the conversion, so a value that throws still leaves the report to be filled
    // again.
    m_filled = false;
    // A blank text clears a date or number field, but a text field keeps it as given, so "  "
    // stays "  ".
    const bool emptyText = value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty();
    if (value.isNull() || (emptyText && f.type != ParameterType::Text)) {
        m_values[index].reset();
        return;
    }
    switch (f.type) {
    case ParameterType::Text:
        // A date given to a text field is stored as the short date text the report prints.
        if (value.typeId() == QMetaType::QDate)
            m_values[index] = compat::shortDate(value.toDate());
        else
            m_values[index] = value.toString();
        return;
    case ParameterType::Date: {
        // A date-time keeps only its date.
        if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) {
            m_values[index] = value.toDate();
            return;
        }
        const auto d = compat::parseDateTime(value.toString());
        if (!d)
            throw ReportError(
                QStringLiteral("The value \"%1\" of parameter %2 is not a date.").arg(value.toString(), f.name));
        m_values[index] = d->date();
        return;
    }
    case ParameterType::Number: {
        bool ok = false;
        double n = value.toDouble(&ok);
        if (value.typeId() == QMetaType::QString) {
            const auto parsed = compat::toDouble(value.toString());
            ok = parsed.has_value();
            n = parsed.value_or(0);
        }
        if (!ok)
            throw ReportError(
                QStringLiteral("The value \"%1\" of parameter %2 is not a number.").arg(value.toString(), f.name));
        m_values[index] = n;
        return;
    }
    }
}

QVariant Report::parameterValue(int index) const {
    const auto& v = m_values.value(index);
    // A given value wins; otherwise the default from the last fill, which is invalid before any
    // fill.
    return v ? *v : m_defaults.value(index);
}

void Report::takeDefaults() {
    std::optional<QDate> today;
    for (int i = 0; i < parameterCount(); ++i) {
        // Cleared on every fill, so a field that has a value gets no default and a default is
        // always read afresh.
        m_defaults[i] = QVariant();
        if (hasValue(i))
            continue;
        switch (parameterField(i).fallback) {
        case ParameterDefault::None:
            break;
        case ParameterDefault::User:
            if (!m_userName.isEmpty())
                m_defaults[i] = m_userName;
            break;
        case ParameterDefault::Today:
            // The server's day, the one its rows are stamped with, read once for every field.
            if (!today) {
                if (!m_connection || !m_connection->isOpen())
                    throw ReportError(QStringLiteral("Report %1: there is no open connection to read the date from.")
                                          .arg(m_definition.fileName));
                const auto now = asDate(m_connection->scalar(QStringLiteral("SELECT getdate()")));
                if (!now)
                    throw ReportError(
                        QStringLiteral("Report %1: the server did not say today's date.").arg(m_definition.fileName));
                today = now->date();
            }
            m_defaults[i] = *today;
            break;
        }
    }
}

QVariant Report::parameter(const QString& name) const {
    for (int i = 0; i < parameterCount(); ++i) {
        // The first field whose name matches is used.
        if (parameterField(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return parameterValue(i);
    }
    return {};
}

QString Report::parameterText(int index) const {
    const QVariant v = parameterValue(index);
    if (v.typeId() == QMetaType::QDate)
        return compat::shortDate(v.toDate());
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest);
    return v.toString();
}

ReportTable* Report::table(const QString& name) {
    for (ReportTable& t : m_definition.tables) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

void Report::setConnection(std::shared_ptr<db::Connection> connection) {
    m_connection = std::move(connection);
    m_filled = false;
}

void Report::logOn(ReportTable& table, const QString& database) {
    if (!m_connection || !m_connection->isOpen())
        throw ReportError(
            QStringLiteral("Report %1: log-on failed, the program has no open connection.").arg(m_definition.fileName));
    // The name is checked in upper case against the hospital's databases; only the table's log-on
    // name is stored, and the connection itself is left as it is.
    if (!db::dialect::hospitalDatabases().contains(database.toUpper()))
        throw ReportError(QStringLiteral("Report %1: log-on failed, there is no database \"%2\".")
                              .arg(m_definition.fileName, database));
    table.logOnDatabase = database;
    m_filled = false;
}

void Report::relocate(ReportTable& table, const QString& database) {
    // From the first dot on the location is kept: "X.dbo.T" gives ".dbo.T", so relocating to
    // CLINICAL_AREA gives "CLINICAL_AREA.dbo.T".
    const qsizetype dot = table.location.indexOf(u'.');
    if (dot < 0)
        throw ReportError(QStringLiteral("Table \"%1\" has the location \"%2\", which names no database part.")
                              .arg(table.name, table.location));
    table.location = database + table.location.mid(dot);
}

Report::Prepared Report::prepared() const {
    // {Table} becomes the table's location and :Parameter a '?'; literals, quoted names and comments pass
    // through untouched, read by the same scanner as the dialect's.
    const QList<db::sql::Token> tokens = db::sql::scan(m_definition.sql);
    Prepared out;
    out.sql.reserve(m_definition.sql.size() + 64);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const db::sql::Token& t = tokens[i];
        // The tokens between the braces, joined and trimmed, name the table; a "{" with no closing
        // "}" throws the same error as an unknown name.
        if (t.isSymbol(u"{")) {
            qsizetype end = i + 1;
            while (end < tokens.size() && !tokens[end].isSymbol(u"}"))
                ++end;
            const QString name = db::sql::join(tokens, i + 1, end).trimmed();
            const ReportTable* table = nullptr;
            // When several tables share the name, the last one in the definition is taken.
            for (const ReportTable& candidate : m_definition.tables) {
                if (candidate.name.compare(name, Qt::CaseInsensitive) == 0)
                    table = &candidate;
            }
            if (!table || end >= tokens.size())
                throw ReportError(QStringLiteral("Report %1: the data set names an unknown table {%2}.")
                                      .arg(m_definition.fileName, name));
            QString location = table->location;
            // A bare name gets the default schema and a leading dot gets a database: "Patients"
            // becomes "CLINICAL_AREA.dbo.Patients" when the table is not logged on, else the
            // log-on database's.
            if (!location.contains(u'.'))
                location = QStringLiteral(".dbo.") + location;
            if (location.startsWith(u'.'))
                location = (table->logOnDatabase.isEmpty() ? QStringLiteral("CLINICAL_AREA") : table->logOnDatabase) +
                           location;
            out.sql += location;
            // Jumps to the "}", so the loop's ++i moves past it.
            i = end;
        } else if (t.isSymbol(u":") && i + 1 < tokens.size() && tokens[i + 1].kind == db::sql::Kind::Word) {
            out.sql += u'?';
            out.parameters << tokens[i + 1].text;
            ++i;
        } else {
            out.sql += t.text;
        }
    }
    return out;
}

QString Report::statement() const {
    return prepared().sql;
}

QVariantList Report::boundValues() const {
    QVariantList values;
    // Each name is matched without regard to case; with duplicate field names the last match
    // binds. A name used twice binds its value twice.
    for (const QString& name : prepared().parameters) {
        int index = -1;
        for (int p = 0; p < parameterCount(); ++p) {
            if (parameterField(p).name.compare(name, Qt::CaseInsensitive) == 0)
                index = p;
        }
        if (index < 0)
            throw ReportError(QStringLiteral("Report %1: the data set names an unknown parameter :%2.")
                                  .arg(m_definition.fileName, name));
        values << bindValue(index);
    }
    return values;
}

QVariant Report::bindValue(int index) const {
    const QVariant v = parameterValue(index);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate(); // the connection's dialect binds it in the stored form
    return v;
}

void Report::fill() {
    // Cleared first, so a throw from the defaults, the query or the field check leaves the report
    // unfilled.
    m_filled = false;
    takeDefaults();
    // A blank statement gives empty rows and needs no connection; checkFields() then checks
    // nothing.
    if (m_definition.sql.trimmed().isEmpty()) {
        m_rows = db::Recordset();
    } else {
        if (!m_connection || !m_connection->isOpen())
            throw ReportError(QStringLiteral("Report %1: there is no open connection to read its data from.")
                                  .arg(m_definition.fileName));
        // The statement and its values come from two scans of the same SQL.
        m_rows = m_connection->open(statement(), boundValues());
    }
    checkFields();
    m_filled = true;
}

const db::Recordset& Report::data() {
    if (!m_filled)
        fill();
    return m_rows;
}

void Report::checkFields() const {
    if (m_definition.sql.trimmed().isEmpty())
        return;
    // Names beginning with '@' and parameter names are never looked up in the rows; a recordset
    // that lists no columns lets every name pass.
    auto check = [this](const QString& name) {
        if (name.startsWith(u'@'))
            return;
        for (const ParameterField& p : m_definition.parameters) {
            if (p.name.compare(name, Qt::CaseInsensitive) == 0)
                return;
        }
        if (m_rows.columns().isEmpty() || m_rows.indexOf(name) >= 0)
            return;
        throw ReportError(
            QStringLiteral("Report %1: its data set has no field \"%2\".").arg(m_definition.fileName, name));
    };
    auto checkBand = [&](const Band& band) {
        for (const Row& r : band) {
            for (const Item& i : r.items) {
                if (i.kind == ItemKind::Field || i.kind == ItemKind::Sum)
                    check(i.field);
                // Names written as placeholders in an item's text must also be in the rows;
                // p.first is the name.
                for (const auto& p : placeholders(i.text))
                    check(p.first);
            }
        }
    };
    checkBand(m_definition.reportHeader);
    checkBand(m_definition.pageHeader);
    checkBand(m_definition.detail);
    checkBand(m_definition.reportFooter);
    checkBand(m_definition.pageFooter);
    // A group's own field is checked as well as its header and footer.
    for (const Group& g : m_definition.groups) {
        check(g.field);
        checkBand(g.header);
        checkBand(g.footer);
    }
}

} // namespace reports
