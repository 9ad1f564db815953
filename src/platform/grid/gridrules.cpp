/*
 * Free functions with no shared state: list items split from one text, twips turned into pixels,
 * and cell numbers written, read for sums (money::parse) and checked at a commit
 * (compat::typedNumber).
 */
#include "platform/grid/gridrules.h"

#include "platform/compat/money.h"
#include "platform/compat/vbnumbers.h"

#include <cmath>

namespace Tessellon::rules {

QStringList listItems(const QString& items) {
    return items.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

int twipsToPixels(int twips, int dotsPerInch) {
    if (twips <= 0)
        return 0;
    // 1440 twips make an inch: 720 twips at 96 dpi give 48 pixels, while 5 twips give 0.33,
    // rounded to 0 and raised to 1.
    return std::max(1, static_cast<int>(std::lround(twips * static_cast<double>(dotsPerInch) / 1440.0)));
}

QString numberText(double value) {
    if (value == 0.0)
        return QStringLiteral("0"); // never "-0"
    return QString::number(value, 'g', 15);
}

double cellNumber(const QString& text) {
    return money::parse(text);
}

// Text of only spaces passes as empty.
bool isPlainNumber(const QString& text) {
    return text.trimmed().isEmpty() || compat::typedNumber(text).has_value();
}

} // namespace Tessellon::rules
