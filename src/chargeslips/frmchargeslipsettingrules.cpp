/*
 * Converts between charge-slip numbers and texts for the counter set-up. It checks the typed
 * number, builds the "C…W" register key and the "C…R" counter slip, and parses a slip back to its
 * number. It also splits a run of numbers into text ranges that a comparison of references can
 * scan.
 */
#include "chargeslips/frmchargeslipsettingrules.h"

#include <QRegularExpression>

namespace chargeslipsetting {

std::optional<qint64> counterValue(const QString& typed) {
    // Nine digits at most keeps toLongLong within range; leading zeros pass, so "007" gives 7,
    // while "0" is refused below.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
    if (!digits.match(typed).hasMatch())
        return std::nullopt;
    const qint64 number = typed.toLongLong();
    if (number < 1)
        return std::nullopt;
    return number;
}

QString checkKey(qint64 number) {
    return QStringLiteral("C%1W").arg(number);
}

QString counterSlip(qint64 number) {
    return QStringLiteral("C%1R").arg(number);
}

std::optional<qint64> counterSlipNumber(const QString& reference) {
    // The match is trimmed and case-insensitive and allows no leading zero, so "C0123R" gives
    // none; digits too long for qint64 fail toLongLong and also give none.
    static const QRegularExpression slip(QStringLiteral("^C([1-9]\\d*)R$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = slip.match(reference.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 number = m.captured(1).toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

QList<std::pair<QString, QString>> slipRanges(qint64 first, qint64 last) {
    QList<std::pair<QString, QString>> out;
    // A first below 1 starts at 1; a first above last gives an empty list.
    qint64 from = std::max<qint64>(first, 1);
    while (from <= last) {
        // The largest number with as many digits as `from`.
        qint64 top = 9;
        // top grows 9, 99, 999 and so on until it is at least from: from 95 gives 99.
        while (top < from)
            top = top * 10 + 9;
        const qint64 to = std::min(top, last);
        out.append({counterSlip(from), counterSlip(to)});
        from = to + 1;
    }
    return out;
}

QString takenText() {
    return QStringLiteral("Charge Slip Number Already Exist, Try Another One.");
}

QString noNumberText() {
    return QStringLiteral("Please enter the next charge slip number.");
}

QString alreadyGivenText(const QString& slip, qint64 firstFree) {
    return QStringLiteral("Charge slip %1 was already given, and the counter would give it again. Enter %2 or a "
                          "higher number.")
        .arg(slip)
        .arg(firstFree);
}

} // namespace chargeslipsetting
