#pragma once

#include "platform/db/connection.h"
#include "platform/db/registry.h"

#include <QVariantList>

// Small helpers for writing the stand-in's procedures.
namespace hospitaldb::detail {

// Argument i as text ("" when absent or null), trimmed or not.
QString arg(const QVariantList& args, int i);
QVariant argValue(const QVariantList& args, int i);

// Throws when fewer than `min` or more than `max` values came.
void expectArgs(const QString& procedure, const QVariantList& args, int min, int max);

// The server's clock as the stand-in stores it (ISO text).
QString serverNow();

} // namespace hospitaldb::detail
