#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

namespace db {

// One statement of the program, named, in the form the dialect translates (hospital names, portable SQL,
// bound values only). A window keeps its statements together in its queries header and lists them in
// all(), which the query-plan test walks with the example values, so the statements it checks are the
// ones the program runs.
struct Query {
    QString name;         // "in-patient list: by name"
    QString sql;          // the statement's text
    QVariantList example; // values the query-plan test binds (a patient, a date of the demo set)
};

using Queries = QList<Query>;

} // namespace db
