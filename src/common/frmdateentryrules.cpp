/*
 * Converts both dates to text through compat::shortDate, in the order given.
 */
#include "common/frmdateentryrules.h"

#include "platform/compat/vbdates.h"

namespace dateentry {

Range accepted(const QDate& start, const QDate& end) {
    return {compat::shortDate(start), compat::shortDate(end)};
}

} // namespace dateentry
