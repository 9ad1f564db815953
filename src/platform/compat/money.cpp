#include "platform/compat/money.h"

#include "platform/compat/vbnumbers.h"

#include <cmath>

namespace money {

double roundCent(double value) {
    const double normalised = compat::asWritten(value);
    // The 1e-9 lifts a half that arithmetic left just below: 2.675 × 100 is 267.4999…, and adding
    // 0.5 and 1e-9 floors to 268, which gives 2.68; copysign then carries the sign back, so -2.675
    // gives -2.68.
    const double scaled = std::floor(std::fabs(normalised) * 100.0 + 0.5 + 1e-9);
    return std::copysign(scaled / 100.0, normalised);
}

double parse(const QString& text) {
    return compat::toDouble(text).value_or(0.0);
}

QString plain(double value) {
    return compat::formatNumber(value, QStringLiteral("0.00"));
}

QString price(double value) {
    return compat::formatNumber(value, QStringLiteral("#####.00"));
}

QString total(double value) {
    return compat::formatNumber(value, QStringLiteral("##,###.00"));
}

QString grouped(double value) {
    return compat::formatNumber(value, QStringLiteral("#,##0.00"));
}

} // namespace money
