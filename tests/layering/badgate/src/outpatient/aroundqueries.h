#pragma once

// A statements header: one procedure that writes, one that only reads.
namespace around::queries {

inline const QString kMark = QStringLiteral("CLINICAL_AREA..sp_PulmoMarkAround");
inline const QString kRead = QStringLiteral("CLINICAL_AREA..sp_PulmoReadAround");

} // namespace around::queries
