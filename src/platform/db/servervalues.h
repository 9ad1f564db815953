#pragma once

#include "platform/db/pqlib.h"

#include <QByteArray>
#include <QList>
#include <QVariant>
#include <vector>

namespace db {

class Dialect;

// A statement's values as the server is sent them: text in the form the server reads for the type it
// gives the marker, bytes as bytes, a null as a null.
struct ServerValues {
    QList<QByteArray> data;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;

    ServerValues(const Dialect& dialect, const QVariantList& params);
};

// The statement's text with its markers numbered ($1, $2, …) as the server takes them.
QByteArray numberedMarkers(const QString& translated);

// One value of a server's answer as the program reads it: as the driver would hand it over (by the
// column's type: whole numbers, reals, text, dates as text) and the dialect would read it. A null keeps
// its column's type, as the driver's does.
QVariant serverValue(const PGresult* r, int row, int column, Oid type);

// Every row of a server's answer, `width` values each.
void readServerRows(const PGresult* r, int width, QList<QVariantList>& rows);

// The first value of a server's answer, or a null value.
QVariant firstServerValue(const PGresult* r);

// The number of rows a server's statement changed.
int serverRowsChanged(PGresult* r);

} // namespace db
