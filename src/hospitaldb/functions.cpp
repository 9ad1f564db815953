#include "hospitaldb/procsupport.h"
#include "hospitaldb/registration.h"

namespace hospitaldb::detail {

void registerServerFunctions() {
    // getdate(): the server's clock, as the stand-in stores dates.
    db::registerServerFunction({QStringLiteral("getdate"), 0, false,
                                [](db::Connection&, const QVariantList&) { return QVariant(serverNow()); }});
}

} // namespace hospitaldb::detail
