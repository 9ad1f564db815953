#include "common/frmdateentryrules.h"

#include "platform/compat/vbdates.h"

namespace dateentry {

Range accepted(const QDate& start, const QDate& end) {
    return {compat::shortDate(start), compat::shortDate(end)};
}

QString notADateText(const QString& typed, bool start) {
    return QStringLiteral("%1 is not a date. Please type the %2 date as mm/dd/yyyy.")
        .arg(typed, start ? QStringLiteral("start") : QStringLiteral("end"));
}

} // namespace dateentry
