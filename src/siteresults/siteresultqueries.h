#pragma once

#include "platform/db/query.h"
#include "results/frmresultver3queries.h"

// The site result windows read and write through the result window's procedures
// (results/frmresultver3queries.h); what is their own is the values each site's procedure takes. Example
// values come from the demo data set (request 5007 has a stored result).
namespace siteresults::queries {

inline db::Queries all() {
    return {};
}

inline db::Queries procedures() {
    QVariantList fifteen{"1", "5007"};
    for (int i = 1; i <= 15; ++i)
        fifteen << QString::number(i);
    fifteen << "D2"
            << "1001";
    QVariantList collected = fifteen;
    collected << "03/16/2026 9:15:00 AM";
    QVariantList sample{"1", "5007", "S-1", "A-1", "03/16/2026 9:00:00 AM", "03/16/2026 8:55:00 AM", "ARTERIAL", "37"};
    for (int i = 0; i < 18; ++i)
        sample << (i < 4 || (i >= 6 && i < 11) ? QString::number(i) : QString());
    sample << "NORMAL"
           << "21";
    QVariantList eight{"1", "5007", "NORMAL"};
    for (int i = 0; i < 20; ++i)
        eight << (i < 8 ? QString::number(i) : QString());
    eight << "D2"
          << "1001";
    return {{QStringLiteral("fifteen-value result: the values saved"), resultver3::queries::SaveValues, fifteen},
            {QStringLiteral("fifteen-value result with collection time: the values saved"),
             resultver3::queries::SaveValues, collected},
            {QStringLiteral("sample-detail result: the values saved"), resultver3::queries::SaveValues, sample},
            {QStringLiteral("eight-value result: the values saved"), resultver3::queries::SaveValues, eight}};
}

} // namespace siteresults::queries
