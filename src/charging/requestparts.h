#pragma once

#include "suite/codesearch.h"

#include <QString>
#include <optional>

// Pieces of the request windows' headers that both windows run alike.
namespace charging {

// The requesting doctor through the code search's doctor list: the record found or picked, or none. With
// `alwaysList` the list opens whatever the text (the doctor button); otherwise a code that names one
// doctor is taken without it (Enter in the doctor-code box). A list closed without a choice says "You must
// fill in the Requesting Doctor First!". Throws db::DbError.
std::optional<suite::DoctorRecord> pickRequestingDoctor(const QString& text, bool alwaysList);

} // namespace charging
