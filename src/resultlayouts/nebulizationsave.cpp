#include "resultlayouts/nebulizationsave.h"

#include "platform/db/connection.h"
#include "resultlayouts/frmnebulizationqueries.h"

namespace nebulization {

namespace {

Therapists storedTherapists(db::Connection& c, const QString& idNum) {
    const db::Recordset now = c.open(queries::Therapists.sql, {idNum});
    if (now.isEmpty())
        return {};
    return {now.text(QStringLiteral("PulmoTherapist1")), now.text(QStringLiteral("PulmoTherapist2")),
            now.text(QStringLiteral("PulmoTherapist3"))};
}

} // namespace

Therapists saveTherapists(db::Connection& c, const QString& idNum, const Therapists& shown, const Therapists& loaded) {
    const bool changed1 = shown.shift1 != loaded.shift1;
    const bool changed2 = shown.shift2 != loaded.shift2;
    const bool changed3 = shown.shift3 != loaded.shift3;
    if (!changed1 && !changed2 && !changed3)
        return storedTherapists(c, idNum);
    db::Transaction tx(c);
    c.lockTable(queries::TherapistTable);
    const Therapists stored = storedTherapists(c, idNum);
    const QVariantList values = therapistValues(idNum, changed1 ? shown.shift1 : stored.shift1,
                                                changed2 ? shown.shift2 : stored.shift2,
                                                changed3 ? shown.shift3 : stored.shift3);
    c.call(queries::SaveTherapists, values);
    tx.commit();
    return {values.value(1).toString(), values.value(2).toString(), values.value(3).toString()};
}

int saveEntry(db::Connection& c, Entry e, const Therapists& shown, const Therapists& loaded) {
    db::Transaction tx(c);
    if (e.counter <= 0) {
        // Read committed lets a second workstation read the same highest number until this one commits:
        // the table is held first, so the highest read here stays this save's.
        c.lockTable(queries::SheetTable);
        e.counter = nextCounter(c.scalar(queries::HighestCounter.sql, {e.idNum}));
    }
    c.call(queries::SaveEntry, entryValues(e));
    saveTherapists(c, e.idNum, shown, loaded);
    tx.commit();
    return e.counter;
}

} // namespace nebulization
