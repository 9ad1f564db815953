#pragma once

#include "platform/db/connection.h"

#include <QString>
#include <memory>

// The suite's drug-list components: the main window connects one of them (by generic name or by brand)
// when it loads, and the pick lists of the request windows list drugs through it.
namespace suite {
class DrugList {
public:
    virtual ~DrugList() = default;
    // True when the component can work on the connection.
    virtual bool InitConnection(std::shared_ptr<db::Connection> connection);
    virtual bool byGeneric() const = 0;
    std::shared_ptr<db::Connection> connection() const { return m_connection; }

protected:
    std::shared_ptr<db::Connection> m_connection;
};

// True when a component may use the connection: it is open and answers a statement.
bool connectionUsable(const std::shared_ptr<db::Connection>& connection);
} // namespace suite

namespace Brevanok {
class clsListdrugs : public suite::DrugList {
public:
    explicit clsListdrugs(const QString& serverName = {}) : m_serverName(serverName) {}
    bool byGeneric() const override { return false; }

private:
    QString m_serverName;
};
} // namespace Brevanok

namespace Corliss {
class clsListGeneric : public suite::DrugList {
public:
    explicit clsListGeneric(const QString& serverName = {}) : m_serverName(serverName) {}
    bool byGeneric() const override { return true; }

private:
    QString m_serverName;
};
} // namespace Corliss
