#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// A statement, procedure or connection failed. The text is the database's own; the statement's text is
// kept for the developer (it holds no values: values are always bound).
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, const QString& statement = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_statement(statement) {}
    QString message() const { return m_message; }
    QString statement() const { return m_statement; }

private:
    QString m_message;
    QString m_statement;
};

} // namespace db
