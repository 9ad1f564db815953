/*
 * Opens the right result window for one request. The two entry points receive or read the request
 * rows, and also the log book at sites with a window of their own. They turn each first row into a
 * SourceRow and pass them to decide. run then either shows a message or sets the chosen opener's
 * members and shows it modally; the switch itself keeps nothing between runs.
 */
#include "results/resultswitch.h"

#include "common/connections.h"
#include "common/sessionstate.h"
#include "platform/forms/msgbox.h"
#include "results/resultswitchqueries.h"

namespace ResultWindowSwitch {

namespace {

void run(Form form, const std::optional<SourceRow>& logBook, const std::optional<SourceRow>& request) {
    const Decision d = decide(form, settings().ClientName, logBook, request);
    // With no row to open a window with, only the plain message is shown, without an icon.
    if (d.noDataFound) {
        forms::msgBox(QStringLiteral("No data found."), forms::Buttons::Ok, forms::Icon::None,
                      QStringLiteral("Message"));
        return;
    }
    // The no-window text uses the information icon, unlike the missing-data message.
    if (!d.noWindow.isEmpty()) {
        forms::msgBox(d.noWindow, forms::Buttons::Ok, forms::Icon::Information, QStringLiteral("Message"));
        return;
    }
    // A decision with neither a message nor a window opens nothing.
    if (d.window == ResultWindow::None)
        return;
    auto& opener = openerOf(d.window);
    // Every member is set before every opening, so nothing of an earlier opening carries over.
    openers::ResultWindowMembers& m = opener.members();
    m.PatHospNum = d.source.HospNum;
    m.PatIdNum = d.source.IDNum;
    m.PatRequestNum = d.source.Requestnum;
    m.ShowRecord = d.showRecord;
    opener.show(openers::Showing::Modal);
}

} // namespace

openers::Window<openers::ResultWindowMembers>& openerOf(ResultWindow window) {
    switch (window) {
    case ResultWindow::ResultVer1:
        return openers::resultVer1();
    case ResultWindow::ResultVer2:
        return openers::resultVer2();
    case ResultWindow::ResultQVLB:
        return openers::resultQVLB();
    case ResultWindow::ABGResult:
        return openers::abgResult();
    case ResultWindow::ResultPNLVZ:
        return openers::resultPNLVZ();
    case ResultWindow::ResultPeak:
        return openers::resultPeak();
    // ResultVer3 and None both fall through to the ResultVer3 opener, so every value gets an
    // opener; run returns before asking for None.
    case ResultWindow::ResultVer3:
    case ResultWindow::None:
        break;
    }
    return openers::resultVer3();
}

std::optional<SourceRow> sourceOf(const db::Recordset& rows) {
    if (rows.isEmpty())
        return std::nullopt;
    db::Recordset first = rows;
    first.moveFirst();
    SourceRow r;
    r.HospNum = first.text(QStringLiteral("HospNum"));
    r.IDNum = first.text(QStringLiteral("IDNum"));
    r.Requestnum = first.text(QStringLiteral("Requestnum"));
    // Formtype is read only when the row has that column. The log-book read selects none, so a
    // log-book source keeps an empty form type.
    if (first.hasField(QStringLiteral("Formtype")))
        r.Formtype = first.text(QStringLiteral("Formtype"));
    return r;
}

void runForResultEntry(const db::Recordset& request) {
    run(Form::ResultEntry, std::nullopt, sourceOf(request));
}

void runForInquiry(const QString& requestNum) {
    db::Connection& c = common::sharedConnection();
    // The log book matters only where the site has a window of its own.
    std::optional<SourceRow> logBook;
    if (siteWindow(settings().ClientName) != ResultWindow::None)
        logBook = sourceOf(c.open(queries::LogBookRow.sql, {requestNum}));
    const std::optional<SourceRow> request =
        sourceOf(c.open(queries::SavedRequest.sql, {requestNum, QStringLiteral("W")}));
    run(Form::Inquiry, logBook, request);
}

} // namespace ResultWindowSwitch
