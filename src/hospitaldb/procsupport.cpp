#include "hospitaldb/procsupport.h"

#include "platform/compat/vbdates.h"
#include "platform/db/dberror.h"
#include "platform/forms/clock.h"

namespace hospitaldb::detail {

QString arg(const QVariantList& args, int i) {
    if (i < 0 || i >= args.size() || args[i].isNull())
        return QString();
    return args[i].toString();
}

QVariant argValue(const QVariantList& args, int i) { return i >= 0 && i < args.size() ? args[i] : QVariant(); }

void expectArgs(const QString& procedure, const QVariantList& args, int min, int max) {
    if (args.size() < min || args.size() > max) {
        throw db::DbError(QStringLiteral("Procedure or function %1 has too %2 arguments specified.")
                              .arg(procedure, args.size() < min ? QStringLiteral("few") : QStringLiteral("many")));
    }
}

QString serverNow() { return compat::toIso(Clock::now()); }

} // namespace hospitaldb::detail
