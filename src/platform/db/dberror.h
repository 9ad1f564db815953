#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// A statement, procedure or connection failed. The text is the database's own; the statement's text is
// kept for the developer (it holds no values: values are always bound).
class DbError : public std::runtime_error {
public:
    // What the failure means for the work in hand:
    // - Statement: the database refused this statement; the connection is as it was.
    // - ConnectionLost: the connection went away. A transaction that was open went with it, undone by the
    //   database; nothing of it was kept.
    // - CommitUnknown: the connection went away after the transaction's COMMIT was sent and before its
    //   answer came: the transaction may or may not have been kept, and only a look at the data tells.
    enum class Kind { Statement, ConnectionLost, CommitUnknown };

    explicit DbError(const QString& message, const QString& statement = {}, Kind kind = Kind::Statement)
        : std::runtime_error(message.toStdString()), m_message(message), m_statement(statement), m_kind(kind) {}
    QString message() const { return m_message; }
    QString statement() const { return m_statement; }
    Kind kind() const { return m_kind; }
    bool connectionLost() const { return m_kind != Kind::Statement; }

private:
    QString m_message;
    QString m_statement;
    Kind m_kind;
};

} // namespace db
