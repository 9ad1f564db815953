#pragma once

#include "common/actionrights.h"
#include "supplies/supplyrequestrules.h"

#include <stdexcept>
#include <utility>

namespace db {
class Connection;
}

namespace supplyrequest {

// The patient's account refuses the request as it stands at the save (billing or credit changed it since
// the patient was accepted): nothing was written.
class AccountRefused : public std::runtime_error {
public:
    explicit AccountRefused(AccountRefusal refusal)
        : std::runtime_error(refusal.text.toStdString()), m_refusal(std::move(refusal)) {}
    const AccountRefusal& refusal() const { return m_refusal; }

private:
    AccountRefusal m_refusal;
};

// The account gates the window ran when the patient was accepted, read again on the connection as they
// stand now, the account's flags held until the transaction ends: a confined patient's cash basis (and for the pharmacy a closed or red-tagged account), an
// out-patient's closed bill, cash basis and (central supply) revoked registration.
AccountRefusal accountRefusal(db::Connection& connection, Kind kind, const Header& header);

// Sends the complete lines of a request to the nursing station's log book, in one transaction on the
// connection through the action's gate (its right asked inside the transaction first: taken away,
// rights::Refused and nothing written): one line and one audit row per complete line, in grid order and under one server time, and
// for the pharmacy the user-update row. Every row or none: any failure rolls back what was written and
// throws db::DbError, leaving the caller's lines as they are. The patient's row is held first and the account
// gates read again inside the transaction, so that billing or credit closing the account, while the window
// was open or at the same moment on the server, refuses the request: AccountRefused, nothing written. Answers the number of lines sent; without a
// complete line nothing is written at all (0).
int SaveRequest(const rights::Gate& gate, db::Connection& connection, const Twin& twin, const Header& header,
                const QList<Line>& lines, const QString& user, const QString& clientName);

} // namespace supplyrequest
