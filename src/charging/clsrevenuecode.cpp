#include "charging/clsrevenuecode.h"

#include "charging/chargesavequeries.h"
#include "common/connections.h"
#include "common/frmsearch.h"
#include "platform/forms/msgbox.h"

namespace charging {

std::optional<RevenueCodeRow> exactRevenueCode(db::Connection& connection, const QString& code) {
    const db::Recordset rs = connection.call(savequeries::kSearchRevenue, {QStringLiteral("1"), code});
    if (rs.recordCount() != 1)
        return std::nullopt;
    return RevenueCodeRow{rs.text(QStringLiteral("RevenueID")),  rs.text(QStringLiteral("Revenue")),
                          rs.text(QStringLiteral("WithItems")),  rs.value(QStringLiteral("SearchInventory")).toBool(),
                          rs.text(QStringLiteral("LocationID")), rs.text(QStringLiteral("InvCode"))};
}

} // namespace charging

bool clsRevenueCode::ValidateRevenue(const QString& code) {
    db::Connection& c = common::sharedConnection();
    if (const auto row = charging::exactRevenueCode(c, code)) {
        m_row = *row;
        return true;
    }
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
    if (!picker.Valid())
        return false;
    // The picker lists departments in part; the one chosen is taken only when it is one exactly.
    const auto row = charging::exactRevenueCode(c, picker.ResultCode());
    if (!row)
        return false;
    m_row = *row;
    return true;
}

clsRevenueCode& RevenueCodeObj() {
    static clsRevenueCode instance;
    return instance;
}
