#pragma once

#include "common/openers.h"
#include "platform/db/recordset.h"
#include "results/resultswitchrules.h"

#include <QString>

// The result window switch: picks the result window for one request by site and form type, hands it the
// request's numbers and ShowRecord, and shows it modally. It keeps no state of its own.
namespace ResultWindowSwitch {

// The opener of each result window.
openers::Window<openers::ResultWindowMembers>& openerOf(ResultWindow window);

// The first row of a request or log-book read as the switch uses it; no value when the read is empty.
std::optional<SourceRow> sourceOf(const db::Recordset& rows);

// The result-entry form: the request as Process of the work list read it (status 'X'; it may hold no row).
void runForResultEntry(const db::Recordset& request);

// The inquiry form: the request number chosen in the saved-results list, read here as it stands now.
void runForInquiry(const QString& requestNum);

} // namespace ResultWindowSwitch
