#pragma once

#include "suite/patientrecords.h"

#include <QString>
#include <QVariant>
#include <optional>

// The rules of the assessment's in-patient cash picker, without its window.
namespace cashwalkin {

// An admission number is numeric; a visit number ends in "B".
bool isAdmission(const QString& idNum);

// The cash-basis test of a chosen patient: an in-patient whom the section cleared for credit (okeyklv) and an
// out-patient charged to an account that is no number (a company's) may have their charges posted, so the
// assessment refuses them. A patient without the record the test reads is not refused.
bool refusedInPatient(const std::optional<QVariant>& okeyklv);
bool refusedOutPatient(const std::optional<QVariant>& accountIsNumeric);

// The room class and room the assessment takes for the chosen ID (trimmed): an admission found by the
// master patient search gives its room and class; anything else (an out-patient, no ID, an admission not
// found) class "A" and no room.
struct RoomChoice {
    QString roomClass;
    QString roomId;
};
RoomChoice roomFor(const QString& idNum, const std::optional<suite::RoomRecord>& admissionRoom);

} // namespace cashwalkin
