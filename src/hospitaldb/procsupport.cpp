#include "hospitaldb/procsupport.h"

#include "platform/compat/vbdates.h"
#include "platform/compat/vbnumbers.h"
#include "platform/db/dberror.h"
#include "platform/forms/clock.h"

namespace hospitaldb::detail {

QString arg(const QVariantList& args, int i) {
    if (i < 0 || i >= args.size() || args[i].isNull())
        return QString();
    return args[i].toString();
}

QVariant argValue(const QVariantList& args, int i) {
    return i >= 0 && i < args.size() ? args[i] : QVariant();
}

QString trimmedArg(const QVariantList& args, int i) {
    return arg(args, i).trimmed();
}

double numberArg(const QVariantList& args, int i) {
    const QVariant v = argValue(args, i);
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return v.toDouble();
    return compat::toDouble(v.toString().trimmed()).value_or(0.0);
}

void expectArgs(const QString& procedure, const QVariantList& args, int min, int max) {
    if (args.size() < min || args.size() > max) {
        throw db::DbError(QStringLiteral("Procedure or function %1 has too %2 arguments specified.")
                              .arg(procedure, args.size() < min ? QStringLiteral("few") : QStringLiteral("many")));
    }
}

QString serverNow() {
    return compat::toIso(Clock::now());
}

QDate serverToday() {
    return Clock::today();
}

QVariant isoOrNull(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant();
    const auto v = compat::parseDateTime(t);
    return v ? QVariant(compat::toIso(*v)) : QVariant(t);
}

QString isoDay(const QDate& day) {
    return compat::toIso(day);
}

std::pair<QString, QString> prefixRange(const QString& prefix) {
    // U+10FFFF sorts after every other character under BINARY and NOCASE (both compare UTF-8 bytes).
    return {prefix, prefix + QString::fromUcs4(U"\U0010FFFF")};
}

db::Recordset noRows(const QStringList& columns) {
    return db::Recordset(columns, {});
}

QString fullName(const QString& last, const QString& first, const QString& middle) {
    QString name = last.trimmed();
    const QString rest = (first.trimmed() + u' ' + middle.trimmed()).trimmed();
    if (!rest.isEmpty())
        name += QStringLiteral(", ") + rest;
    return name;
}

} // namespace hospitaldb::detail
