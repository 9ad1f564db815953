#pragma once

#include <QString>

// The rules of the approval prompts, without widgets or statements.
namespace approval {

// The accepted user's name as the prompts hand it on: "Last, First Middle" (an empty part stays empty).
QString fullName(const QString& last, const QString& first, const QString& middle);

// The password as it goes to the check procedures: scrambled with the hospital's key, as typed. A secret is
// never changed, so blanks around it are part of it here as at the log-in. A password the scramble cannot
// carry goes as an empty scramble, which no user record accepts.
QString scrambled(const QString& password);

// The rights gate: the site code followed by the out-patient password of the hospital information,
// compared exactly (case counts, no trimming). No hospital row accepts nothing and says nothing; a site
// without an out-patient password of its own refuses every password, since the site code alone would
// otherwise open the gate.
enum class GateAnswer { NoHospitalRow, Accepted, Refused };
struct HospitalRow {
    QString clientName;
    QString opdPassword;
};
GateAnswer gateAnswer(const HospitalRow* row, const QString& typed);

// Compares without an early exit, so the time taken says nothing about how much of a password matched.
bool sameText(const QString& a, const QString& b);

// The rights gate as its tries are kept in the log-in log: by its window's title.
inline const QString kGateDoor = QStringLiteral("Password Entry");

} // namespace approval
