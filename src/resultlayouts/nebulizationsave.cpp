#include "resultlayouts/nebulizationsave.h"

#include "platform/db/connection.h"
#include "resultlayouts/frmnebulizationqueries.h"

namespace nebulization {

int saveEntry(db::Connection& c, Entry e, const Therapists& t, [[maybe_unused]] const Therapists& loaded) {
    db::Transaction tx(c);
    if (e.counter <= 0) {
        // Read committed lets a second workstation read the same highest number until this one commits:
        // the table is held first, so the highest read here stays this save's.
        c.lockTable(queries::SheetTable);
        e.counter = nextCounter(c.scalar(queries::HighestCounter.sql, {e.idNum}));
    }
    c.call(queries::SaveEntry, entryValues(e));
    c.call(queries::SaveTherapists, therapistValues(e.idNum, t.shift1, t.shift2, t.shift3));
    tx.commit();
    return e.counter;
}

} // namespace nebulization
