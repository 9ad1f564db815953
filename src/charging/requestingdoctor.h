#pragma once

#include "platform/db/connection.h"

#include <QString>
#include <optional>
#include <stdexcept>

// The requesting doctor a save names: the code box's limit, and the check every save that stores a
// requesting doctor's code makes of it (the request windows, the cash assessment, the older receivable
// entry), so that no line is attributed to a doctor the doctors' commission report cannot find.
namespace charging {

// The doctors' codes are no longer than this: a requesting doctor's code box refuses a longer code whole.
inline constexpr int kDoctorCodeLength = 20;

// A code that the masters' keys can hold: 1 to 20 visible characters without blanks. No master holds
// any other.
bool isPlainCode(const QString& code);

// A requesting doctor's code must be one the doctors' master holds, as the result windows ask of theirs;
// "0" marks a doctor whose name was typed by hand, and no code names none. The message that refuses any
// other code (trimmed), read on `connection`; none when the code passes.
std::optional<QString> unknownDoctorProblem(db::Connection& connection, const QString& txtDoctorID);

// A save stopped by its requesting doctor's code, inside its transaction, which rolled back: nothing was
// written. what() is the message (UTF-8).
class UnknownDoctor : public std::runtime_error {
public:
    explicit UnknownDoctor(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Throws UnknownDoctor with unknownDoctorProblem's message when there is one.
void requireKnownDoctor(db::Connection& connection, const QString& txtDoctorID);

} // namespace charging
