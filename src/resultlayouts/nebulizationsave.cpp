#include "resultlayouts/nebulizationsave.h"

#include "common/actionrights.h"
#include "platform/db/connection.h"
#include "resultlayouts/frmnebulizationqueries.h"

#include <optional>

namespace nebulization {

namespace {

// A null, told apart from an empty text: a control character no value can hold.
const QString kNull = QString(QChar(1));

// A shift changed on the sheet is written only over what the sheet read.
void refuseChangedShift(bool changed, const QString& stored, const QString& loaded, const QString& shift) {
    if (changed && stored != loaded)
        throw ChangedElsewhere(therapistChangedElsewhereText(shift, stored));
}

// The values of an edited entry: each field the panel changed as the panel shows it, every other as it is
// stored; none when the panel changed nothing.
std::optional<QVariantList> editedValues(const Entry& e, const EntryAsRead& read) {
    const QVariantList typed = entryValues(e);
    const QVariantList opened = entryValues(read.shown);
    // Where each sent value (IdNum, order date, date given, time given, medicine, user, counter, remarks)
    // is stored in the sheet's row.
    const int storedAt[] = {0, 1, 3, 4, 5, -1, 8, 6};
    QVariantList values = typed;
    bool changed = false;
    for (int i = 0; i < typed.size(); ++i) {
        if (storedAt[i] < 0 || i == 0 || i == 6)
            continue;
        if (typed[i] != opened[i]) {
            changed = true;
            continue;
        }
        const QString stored = read.row.value(storedAt[i]);
        values[i] = stored == kNull ? QVariant() : QVariant(stored);
    }
    if (!changed)
        return std::nullopt;
    return values;
}

} // namespace

std::optional<Therapists> storedTherapists(db::Connection& c, const QString& idNum) {
    const db::Recordset now = c.open(queries::Therapists.sql, {idNum});
    if (now.isEmpty())
        return std::nullopt;
    return Therapists{now.text(QStringLiteral("PulmoTherapist1")), now.text(QStringLiteral("PulmoTherapist2")),
                      now.text(QStringLiteral("PulmoTherapist3"))};
}

QStringList rowTexts(const QVariantList& row) {
    QStringList out;
    for (const QVariant& v : row)
        out << (v.isNull() ? kNull : v.toString());
    return out;
}

Therapists saveTherapists(db::Connection& c, const QString& idNum, const Therapists& shown, const Therapists& loaded) {
    const bool changed1 = shown.shift1 != loaded.shift1;
    const bool changed2 = shown.shift2 != loaded.shift2;
    const bool changed3 = shown.shift3 != loaded.shift3;
    if (!changed1 && !changed2 && !changed3)
        return storedTherapists(c, idNum).value_or(Therapists{});
    rights::Passage tx = rights::Gate(rights::Action::NebulizationSave).enter(c);
    c.lockTable(queries::TherapistTable);
    const Therapists stored = storedTherapists(c, idNum).value_or(Therapists{});
    refuseChangedShift(changed1, stored.shift1, loaded.shift1, QStringLiteral("7-3"));
    refuseChangedShift(changed2, stored.shift2, loaded.shift2, QStringLiteral("3-11"));
    refuseChangedShift(changed3, stored.shift3, loaded.shift3, QStringLiteral("11-7"));
    const QVariantList values = therapistValues(idNum, changed1 ? shown.shift1 : stored.shift1,
                                                changed2 ? shown.shift2 : stored.shift2,
                                                changed3 ? shown.shift3 : stored.shift3);
    c.call(queries::SaveTherapists, values);
    tx.commit();
    return {values.value(1).toString(), values.value(2).toString(), values.value(3).toString()};
}

SavedEntry saveEntry(db::Connection& c, Entry e, const Therapists& shown, const Therapists& loaded,
                     const EntryAsRead* read) {
    rights::Passage tx = rights::Gate(rights::Action::NebulizationSave).enter(c);
    SavedEntry saved;
    if (e.counter <= 0) {
        // Read committed lets a second workstation read the same highest number until this one commits:
        // the table is held first, so the highest read here stays this save's.
        c.lockTable(queries::SheetTable);
        e.counter = nextCounter(c.scalar(queries::HighestCounter.sql, {e.idNum}));
        c.call(queries::SaveEntry, entryValues(e));
        saved.entryWritten = true;
    } else if (read) {
        // The entry's row is held before it is compared, so that a second workstation's save of it waits
        // for this one and then finds it changed.
        const db::Recordset now = c.open(queries::EntryHeld.sql, {e.idNum, e.counter});
        if (now.isEmpty() || rowTexts(now.rows().value(0)) != read->row)
            throw ChangedElsewhere(entryChangedElsewhereText());
        if (const auto values = editedValues(e, *read)) {
            c.call(queries::SaveEntry, *values);
            saved.entryWritten = true;
        }
    } else {
        c.call(queries::SaveEntry, entryValues(e));
        saved.entryWritten = true;
    }
    saveTherapists(c, e.idNum, shown, loaded);
    saved.therapistsWritten =
        shown.shift1 != loaded.shift1 || shown.shift2 != loaded.shift2 || shown.shift3 != loaded.shift3;
    tx.commit();
    saved.counter = e.counter;
    return saved;
}

QString entryChangedElsewhereText() {
    return QStringLiteral("Another workstation changed this entry after this sheet read it; the sheet now shows it as "
                          "it is stored. Nothing was saved, and what you changed is still in the entry. Save again to "
                          "store your changes over it.");
}

QString therapistChangedElsewhereText(const QString& shift, const QString& storedNow) {
    return QStringLiteral("Another workstation changed the %1 respiratory therapist to \"%2\" after this sheet read "
                          "it. Nothing was saved, and what you typed is still on the sheet. Save again to store what "
                          "the sheet shows.")
        .arg(shift, storedNow);
}

} // namespace nebulization
