#pragma once

#include "platform/db/connection.h"
#include "common/sessionstate.h"

#include <stdexcept>

// A start-up step failed; the text names the failure.
class StartupError : public std::runtime_error {
public:
    explicit StartupError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

namespace common {

// Reads the hospital row and then the settings row. A missing row, or a null in any column but TinNo,
// stops start-up with a StartupError naming it.
HospitalSettings readHospitalSettings(db::Connection& connection);

} // namespace common
