/*
 * Widget-free rules of the code picker, each a pure function of its arguments.
 */
#include "common/frmsearchrules.h"

namespace search {

QVariantList boundValues(const QVariantList& values, const QString& criteria) {
    QVariantList bound = values;
    for (QVariant& v : bound) {
        // Values match by their text form; a null search text is bound as an empty string, not
        // null.
        if (v.toString() == Placeholder)
            v = criteria.isNull() ? QStringLiteral("") : criteria;
    }
    return bound;
}

QString typedCriteria(const QString& typed) {
    return typed.toUpper();
}

bool selectEnabled(int rows) {
    return rows > 0;
}

int columnWidth(int column) {
    // 1440 twips to the inch on a 96-dot screen.
    static constexpr int twips[] = {200, 4150, 1500};
    // Any column outside 0 to 2 gets width 0.
    return column >= 0 && column < 3 ? twips[column] / 15 : 0;
}

} // namespace search
