// What the window learns of a charge save that did not finish: refused, failed, or committed without an
// answer and looked for again.

#include "charging/chargesaverun.h"

#include "charging/chargesavequeries.h"
#include "platform/db/dberror.h"
#include "platform/db/unknownoutcome.h"

#include <QHash>

namespace charging::saving {

ChargeSaveResult unchanged(const ChargeSaveInput& in, const ChargeMessage& message) {
    ChargeSaveResult r;
    r.ChargeSlipNumber = in.ChargeSlipNumber;
    r.lines = in.lines;
    r.message = message;
    r.unconfirmed = in.unconfirmed;
    return r;
}

namespace {

// A save whose COMMIT went unanswered, looked for by its own mark alone: kept (`kept`), with the slip and the
// request numbers the mark holds; not kept, with none. The look-up writes the mark as not kept when the save's
// is not there, so that the save, were it still under way on the server, can no longer be kept; one the
// server still holds is waited for as long as a lock is. Throws db::DbError while the database cannot be
// asked, or cannot tell yet (the wait for a save still held gave up).
UnconfirmedSave lookedFor(db::Connection& c, const UnconfirmedSave& u, bool& kept) {
    kept = false;
    UnconfirmedSave found = u;
    found.RequestNumbers.clear();
    c.execute(savequeries::SaveMarkLookedFor.sql, {u.SaveMark, u.MarkedAt});
    const db::Recordset rs = c.open(savequeries::SaveMarkFound.sql, {u.SaveMark});
    if (rs.eof() || rs.rows().first().value(0).toInt() != 1)
        return found;
    kept = true;
    const QVariantList& mark = rs.rows().first();
    found.ChargeSlipNumber = mark.value(1).toString().trimmed();
    const qint64 first = mark.value(2).toLongLong();
    for (int i = 0; i < mark.value(3).toInt(); ++i)
        found.RequestNumbers << QString::number(first + i);
    return found;
}

// Looks for a save whose COMMIT went unanswered: how many of its lines the database holds under its
// charge slip, request numbers, patient and items. Throws db::DbError while the database cannot be asked.
int linesKept(db::Connection& c, const UnconfirmedSave& u) {
    if (u.RequestNumbers.isEmpty())
        return 0;
    const db::Recordset rs = c.open(savequeries::SavedUnderSlip.sql, {u.ChargeSlipNumber});
    int kept = 0;
    for (const QVariantList& row : rs.rows()) {
        const int i = int(u.RequestNumbers.indexOf(row.value(0).toString()));
        if (i >= 0 && row.value(1).toString().trimmed() == u.IdNum && row.value(2).toString().trimmed() == u.ItemIDs[i])
            ++kept;
    }
    return kept;
}

// A save found kept may have been let go by its COMMIT before its log was on the disk: it is told kept only
// once the server's log is on the disk as far as now.
void waitForTheDiskIfKept(db::Connection& c, bool kept) {
    if (kept)
        c.waitForTheDisk();
}

// " under charge slip C1257PA", or nothing while the save's slip is not known.
QString underSlip(const UnconfirmedSave& u) {
    return u.ChargeSlipNumber.isEmpty() ? QString() : QStringLiteral(" under charge slip ") + u.ChargeSlipNumber;
}

ChargeMessage unknownMessage(const UnconfirmedSave& u, const QString& details) {
    return {QStringLiteral("The connection to the hospital database was lost as the save was being committed, and the "
                           "database does not answer yet: whether the lines were saved%1 cannot "
                           "be told. The lines are still in the window. Press Save again once the database answers: "
                           "the save is looked for first, and the lines are saved only if it is not there.")
                .arg(underSlip(u)),
            QStringLiteral("Message"), forms::Icon::Critical, details};
}

} // namespace

// What the window learns of a save whose COMMIT went unanswered, once the database has been asked.
// `again`: the save is an earlier one, found by the window's next Save.
std::optional<ChargeSaveResult> settled(db::Connection& c, const ChargeSaveInput& in, const UnconfirmedSave& given,
                                        const QString& details, bool again) {
    int kept = 0;
    bool found = false;
    UnconfirmedSave u = given;
    try {
        u = lookedFor(c, given, found);
        kept = linesKept(c, u);
        waitForTheDiskIfKept(c, found);
    } catch (const db::DbError& e) {
        ChargeSaveResult r = unchanged(in, unknownMessage(given, details + u'\n' + e.message()));
        r.unconfirmed = given;
        return r;
    }
    const qsizetype saved = u.RequestNumbers.size();
    if (found && kept == saved) {
        ChargeSaveResult r;
        r.ChargesSaved = true;
        r.ChargeSlipNumber = u.ChargeSlipNumber;
        r.lines = u.savedLines;
        r.RequestNumbers = u.RequestNumbers;
        QString text = u.savedMessage + u.ChargeSlipNumber + QStringLiteral("\n\n");
        text += again ? QStringLiteral("These lines had been saved when the connection to the hospital database was "
                                       "lost; they were not saved again.")
                      : QStringLiteral("The connection to the hospital database was lost as the save was being "
                                       "committed; the database, asked again, holds every line of it.");
        if (again && in.lines != u.givenLines)
            text += QStringLiteral(" The changes made to the lines after that save were not saved: enter them in a new "
                                   "request.");
        r.message = {text, QStringLiteral("Message"), forms::Icon::Information, {}};
        return r;
    }
    if (found)
        return unchanged(in,
                         {QStringLiteral("The hospital database holds only %1 of the %2 lines saved%3 when the "
                                         "connection was lost. Nothing more was saved: call the system administrator "
                                         "before saving these lines again.")
                              .arg(kept)
                              .arg(saved)
                              .arg(underSlip(u)),
                          QStringLiteral("Message"), forms::Icon::Critical, details});
    if (again)
        return std::nullopt; // not kept: the lines are saved now
    ChargeSaveResult r = unchanged(
        in, {QStringLiteral("The connection to the hospital database was lost as the save was being committed. The "
                            "database, asked again, holds nothing of it: nothing was kept and no number was used. The "
                            "lines are still in the window: save them again."),
             QStringLiteral("Message"), forms::Icon::Critical, details});
    r.unconfirmed.reset();
    return r;
}

ChargeSaveResult undecided(const ChargeSaveInput& in, const UnconfirmedSave& u, const QString& details) {
    ChargeSaveResult r = unchanged(
        in, {db::undecidedCommitText(QStringLiteral("the lines were saved") + underSlip(u),
                                     QStringLiteral("The lines are still in the window. Once the disk is checked, "
                                                    "press Save again: the save is looked for first, and the lines are "
                                                    "saved only if it is not there. If the program stops before then, "
                                                    "look for the patient's charges%1 before entering these lines "
                                                    "again.")
                                         .arg(underSlip(u))),
             QStringLiteral("Message"), forms::Icon::Critical, details});
    r.unconfirmed = u;
    return r;
}

} // namespace charging::saving

namespace charging {

using saving::linesKept;
using saving::lookedFor;
using saving::underSlip;
using saving::waitForTheDiskIfKept;

EarlierSaveOutcome settleEarlierSave(db::Connection& c, const UnconfirmedSave& given, const QString& request) {
    int kept = 0;
    bool found = false;
    UnconfirmedSave u = given;
    try {
        u = lookedFor(c, given, found);
        kept = linesKept(c, u);
        waitForTheDiskIfKept(c, found);
    } catch (const db::DbError& e) {
        return {false,
                {QStringLiteral("The connection to the hospital database was lost as the lines of %1 were being "
                                "saved%2, and the database does not answer yet: whether they "
                                "were saved cannot be told. It is looked for again at the next Save, before anything "
                                "else is saved.")
                     .arg(request, underSlip(given)),
                 QStringLiteral("Message"), forms::Icon::Critical, e.message()}};
    }
    const qsizetype saved = u.RequestNumbers.size();
    if (found && kept < saved)
        return {true,
                {QStringLiteral("The hospital database holds only %1 of the %2 lines of %3 saved%4 when the "
                                "connection was lost. Call the system administrator before saving those lines again.")
                     .arg(kept)
                     .arg(saved)
                     .arg(request, underSlip(u)),
                 QStringLiteral("Message"),
                 forms::Icon::Critical,
                 {}}};
    QString text = QStringLiteral("The save of the lines of %1%2, whose outcome could not be told "
                                  "when the connection to the hospital database was lost, ")
                       .arg(request, underSlip(u));
    if (found)
        return {true,
                {text + QStringLiteral("was kept: the database holds every line of it."),
                 QStringLiteral("Message"),
                 forms::Icon::Information,
                 {}}};
    text += QStringLiteral("was not kept: nothing of it was saved and no number was used. Enter those lines again in "
                           "a new request for %1.")
                .arg(request);
    return {true, {text, QStringLiteral("Message"), forms::Icon::Critical, {}}};
}

} // namespace charging
