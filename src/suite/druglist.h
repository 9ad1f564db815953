#pragma once

#include "platform/db/connection.h"

#include <QString>
#include <memory>

// The suite's drug-list components: the main window connects one of them (by generic name or by brand)
// when it loads, and the request windows pick medicines and supplies through it.
namespace suite {
class DrugList {
public:
    virtual ~DrugList() = default;
    // True when the component can work on the connection.
    virtual bool InitConnection(std::shared_ptr<db::Connection> connection);
    virtual bool byGeneric() const = 0;
    std::shared_ptr<db::Connection> connection() const { return m_connection; }

    // The pick list's title (empty: "Medicines and Supplies").
    QString ListTitle;
    // Kept for the callers, who set it before each list; the list is chosen by the location.
    bool DrugsORCSR = false;

    // Shows the pick list of the active items (of the location, when one is given) narrowed by the text,
    // by brand name or by generic name as the component lists them; the code of the item the user picked,
    // or an empty text when the list was closed. The second value is kept for the callers: every list
    // shows active items only.
    QString ShowList(QString& text, bool flag = true, const QString& location = QString());

protected:
    std::shared_ptr<db::Connection> m_connection;
};

// True when a component may use the connection: it is open, and not lost (found gone and not opened again).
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
