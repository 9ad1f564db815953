#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {

class Connection;

// Within its scope, on a server, a write held for the next exchange (Connection::executeUnawaited) whose
// values hold the save's provisional numbers goes with them replaced, on the server, by what an earlier
// statement of the same transaction set (set_config with is_local): a text value that holds `slip` gets the
// text set under `slipSetting` in its place; a value that is one of `numbers` (whole numbers as text) less
// the number set under `shiftSetting`. Rows written after a statement that draws the numbers, in the same
// exchange, so carry numbers the workstation learns only from that exchange's answer. Nothing else changes:
// a write run at once (the embedded engine, outside a transaction) keeps its values. Scopes do not nest on
// one connection.
struct ProvisionalNumbers {
    QString slip;        // empty: no slip to replace
    QStringList numbers; // empty: no number to shift
    QString slipSetting;
    QString shiftSetting;
};

class ValuesNumberedOnServer {
public:
    ValuesNumberedOnServer(const Connection& connection, const ProvisionalNumbers& numbers);
    ~ValuesNumberedOnServer();
    ValuesNumberedOnServer(const ValuesNumberedOnServer&) = delete;
    ValuesNumberedOnServer& operator=(const ValuesNumberedOnServer&) = delete;

private:
    const Connection& m_connection;
};

// A held write's statement and values as the scope above sends them (unchanged outside one).
void numberOnServer(const Connection& connection, QString& sql, QVariantList& params);

} // namespace db
