#pragma once

#include <functional>

namespace db {

class Connection;

// A check the outermost level of a connection's transactions runs first, inside the transaction it began
// (the hospital's: that its schema is still the one the program was built for, which a newer program may
// have upgraded since the connection opened). What it throws ends the transaction before any statement of
// it, with its words. One check a connection; it goes with the connection.
void checkEveryTransaction(const Connection& connection, std::function<void(Connection&)> check);

namespace detail {
// The connection's check, or an empty one (Connection::begin(); forgotten by its destructor).
std::function<void(Connection&)> transactionCheck(const Connection& connection);
void forgetTransactionCheck(const Connection& connection);
} // namespace detail

} // namespace db
