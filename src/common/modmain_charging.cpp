/*
 * Runs modMain's charging look-ups on the current user's connection: the holiday greeting, the
 * database server's clock and whether its day is a Sunday, the active department of each stock
 * card, and the two duplicate-request checks. Each routine runs one statement or procedure from
 * modmainqueries and looks only at the first row it returns, and a failing statement throws out of
 * the routine. Dates the server returns as text are reformatted for display by shown(). The
 * duplicate checks show message boxes, so they need the user interface.
 */
#include "common/connections.h"
#include "common/modmain.h"
#include "common/modmainqueries.h"
#include "common/sessionstate.h"
#include "platform/compat/vbdates.h"
#include "platform/db/dberror.h"
#include "platform/forms/msgbox.h"

namespace modMain {

namespace {

namespace q = modmainqueries;

// A date the server answered, as the workstation shows it.
QString shown(const QString& value) {
    const QString text = value.trimmed();
    const auto d = compat::parseDateTime(text);
    // Text that parses as a date comes back in the general date form; anything else, such as an
    // empty value, comes back trimmed.
    return d ? compat::generalDate(*d) : text;
}

// Returns the lowest active RevenueID on the stock card, because of the ORDER BY, or "" when no
// active row matches.
QString activeStockDepartment(const QString& stockCard) {
    const db::Recordset rs = common::userConnection().open(q::stockCardRevenue.sql, {stockCard});
    return rs.eof() ? QString() : rs.text(QStringLiteral("RevenueID"));
}

} // namespace

QString GetHolidayGreeting() {
    const db::Recordset rs = common::userConnection().call(q::kVerifyHoliday);
    // With no holiday row, only a Sunday by the server's clock gets a greeting, and checking that
    // costs a second query.
    if (rs.eof())
        return IsSunday() ? QStringLiteral("Today is Sunday.") : QString();
    const QString greeting = rs.text(QStringLiteral("HolidayGreeting"));
    // A holiday with an empty greeting falls back to its name: HolidayName "Labor Day" with
    // greeting "" gives "Today is Labor Day."
    if (!greeting.isEmpty())
        return greeting;
    return QStringLiteral("Today is ") + rs.text(QStringLiteral("HolidayName")) + u'.';
}

QDateTime GetServerDate(db::Connection& connection) {
    const QVariant v = connection.scalar(q::serverClock.sql);
    // The driver may return the column as a date-time or as text. Text goes through the same
    // parser as shown(), and text it cannot read becomes a DbError.
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    const auto parsed = compat::parseDateTime(v.toString());
    if (!parsed)
        throw db::DbError(QStringLiteral("The server's clock answered \"%1\", which is no date.").arg(v.toString()));
    return *parsed;
}

void GetServerDate() {
    session().ServerDateValue = GetServerDate(common::userConnection());
}

QDateTime ServerNow() {
    return GetServerDate(common::userConnection());
}

bool IsSunday() {
    // Asks the server on every call instead of reading ServerDateValue, so the answer follows the
    // server's current day.
    return ServerNow().date().dayOfWeek() == Qt::Sunday;
}

void LoadStockCardRevenueIDs() {
    SessionState& s = session();
    s.StockCardRevenueCS = activeStockDepartment(QStringLiteral("CS"));
    s.StockCardRevenuePH = activeStockDepartment(QStringLiteral("PH"));
}

bool CheckExamAlreadyRequested(const QString& IdNum, const QString& ItemCode, const QString& RequestKind) {
    const db::Recordset rs =
        common::userConnection().call(q::kExamStatus, {IdNum.trimmed(), ItemCode.trimmed(), RequestKind.trimmed()});
    // No row means no earlier request, so the caller may add the item without a message.
    if (rs.eof())
        return false;
    forms::msgBox(QStringLiteral("Item is already requested. Time: ") + shown(rs.text(QStringLiteral("RequestDate"))),
                  forms::Buttons::Ok, forms::Icon::None, QStringLiteral("Message"));
    return true;
}

bool CheckExamPostedToday(const QString& IdNum, const QString& ItemCode, const QString& RequestKind) {
    const db::Recordset rs =
        common::userConnection().call(q::kExamPosted, {IdNum.trimmed(), ItemCode.trimmed(), RequestKind.trimmed()});
    if (rs.eof())
        return false;
    // Only an explicit No returns true. Yes lets the caller repeat the item.
    return forms::msgBox(QStringLiteral("This Request has been PROCCESSED TODAY AT ") +
                             shown(rs.text(QStringLiteral("processdate"))) +
                             QStringLiteral("! Do you wish to REPEAT it ?"),
                         forms::Buttons::YesNo, forms::Icon::Critical, QStringLiteral("Message ")) == forms::Answer::No;
}

} // namespace modMain
