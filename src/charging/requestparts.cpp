/*
 * Runs the session's code search on the doctors' list and returns its record, or none when nothing
 * was taken.
 */
#include "charging/requestparts.h"

#include "common/sessionstate.h"
#include "platform/db/dberror.h"
#include "platform/forms/msgbox.h"

namespace charging {

std::optional<suite::DoctorRecord> pickRequestingDoctor(const QString& text, bool alwaysList) {
    const auto& component = session().CodeSearch;
    if (!component)
        throw db::DbError(QStringLiteral("The code search is not available."));
    Lunadrel::clsCodeSearch& search = *component;
    // The search mode is the inverse of alwaysList.
    search.SearchMode = !alwaysList;
    QString criteria = text;
    if (search.SearchListing(criteria, suite::DoctorList))
        return search.DoctorRecord;
    // Only a cancelled list warns; any other search that finds nothing returns none without a
    // message.
    if (search.Cancelled)
        forms::msgBox(QStringLiteral("You must fill in the Requesting Doctor First!"), forms::Buttons::Ok,
                      forms::Icon::Critical, QStringLiteral("DoctorId"));
    return std::nullopt;
}

} // namespace charging
