/*
 * Resolves department codes. exactRevenueCode and exactRevenueCodes answer, without any window,
 * whether a code names exactly one department. ValidateRevenue first tries the exact check, then
 * counts partial matches, and offers the search picker; it re-checks the picked code exactly. The
 * shared RevenueCodeObj keeps the last row accepted.
 */
#include "charging/clsrevenuecode.h"

#include "charging/chargesavequeries.h"
#include "common/connections.h"
#include "common/frmsearch.h"
#include "platform/forms/msgbox.h"

namespace charging {

namespace {

RevenueCodeRow rowOf(const db::Recordset& rs) {
    return RevenueCodeRow{rs.text(QStringLiteral("RevenueID")),  rs.text(QStringLiteral("Revenue")),
                          rs.text(QStringLiteral("WithItems")),  rs.value(QStringLiteral("SearchInventory")).toBool(),
                          rs.text(QStringLiteral("LocationID")), rs.text(QStringLiteral("InvCode"))};
}

} // namespace

std::optional<RevenueCodeRow> exactRevenueCode(db::Connection& connection, const QString& code) {
    // Mode "1" of the search procedure. Zero rows or several rows both give no value.
    const db::Recordset rs = connection.call(savequeries::kSearchRevenue, {QStringLiteral("1"), code});
    if (rs.recordCount() != 1)
        return std::nullopt;
    return rowOf(rs);
}

QHash<QString, std::optional<RevenueCodeRow>> exactRevenueCodes(db::Connection& connection, const QStringList& codes) {
    QHash<QString, std::optional<RevenueCodeRow>> out;
    QStringList asked;
    // Every code as given, duplicates and padding included, becomes a key with no value. The query
    // gets each trimmed code once, so "PA" and " PA" are asked for once.
    for (const QString& code : codes) {
        out.insert(code, std::nullopt);
        if (!asked.contains(code.trimmed()))
            asked.append(code.trimmed());
    }
    // An empty list returns all keys empty without running a statement.
    if (asked.isEmpty())
        return out;
    const QString sql = savequeries::withCodeList(savequeries::DepartmentsOfLines.sql, asked);
    db::Recordset rs = connection.open(sql, QVariantList(asked.begin(), asked.end()));
    // A department code is its table's key, compared without regard to case as the engines compare it.
    QHash<QString, RevenueCodeRow> found;
    for (; !rs.eof(); rs.moveNext())
        found.insert(rs.text(QStringLiteral("RevenueID")).toUpper(), rowOf(rs));
    for (auto it = out.begin(); it != out.end(); ++it) {
        const auto f = found.constFind(it.key().trimmed().toUpper());
        if (f != found.constEnd())
            it.value() = f.value();
    }
    return out;
}

} // namespace charging

bool clsRevenueCode::ValidateRevenue(const QString& code) {
    db::Connection& c = common::sharedConnection();
    if (const auto row = charging::exactRevenueCode(c, code)) {
        m_row = *row;
        return true;
    }
    // Mode "2" answers a count. No row, or a count of zero, means not even a partial match.
    const db::Recordset count = c.call(charging::savequeries::kSearchRevenue, {QStringLiteral("2"), code});
    if (count.eof() || count.value(QStringLiteral("recCount")).toLongLong() <= 0) {
        forms::msgBox(QStringLiteral("Item does not exists."), forms::Buttons::Ok, forms::Icon::Exclamation);
        return false;
    }
    frmSearch& picker = frmSearch::instance();
    picker.setSearchCaption(QStringLiteral("Revenue Codes"));
    picker.setCriteria(code);
    picker.setQuery(SearchQuery::RevenueCodes());
    picker.setDisableSearch(false); // another caller may have left the text box closed
    picker.exec();
    // A cancelled picker returns false and leaves the held row as it was.
    if (!picker.Valid())
        return false;
    // The picker lists departments in part; the one chosen is taken only when it is one exactly.
    const auto row = charging::exactRevenueCode(c, picker.ResultCode());
    if (!row)
        return false;
    m_row = *row;
    return true;
}

// Built on first call and kept for the rest of the run.
clsRevenueCode& RevenueCodeObj() {
    static clsRevenueCode instance;
    return instance;
}
