#include "platform/compat/vbnumbers.h"

#include "platform/compat/numberpatterns.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace compat {

// Arithmetic leaves such tails: 0.1 + 0.2 is 0.30000000000000004, which writes "0.3" with 15
// digits and reads back as 0.3. NaN and infinities are returned unchanged.
double asWritten(double value) {
    if (!std::isfinite(value))
        return value;
    // QString reads and writes numbers in the C locale, whatever the workstation's.
    return QString::number(value, 'g', 15).toDouble();
}

double val(const QString& text) {
    // Blanks are removed before anything else, so "1 2" reads as 12.
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            s.append(c);
    }
    if (s.startsWith(u"&H", Qt::CaseInsensitive) || s.startsWith(u"&O", Qt::CaseInsensitive)) {
        // Digits are taken until the first one the base does not allow: "&HFF" is 255, "&O17" is
        // 15 and "&H1G" is 1.
        const int base = s.at(1).toUpper() == u'H' ? 16 : 8;
        qint64 v = 0;
        for (int i = 2; i < s.size(); ++i) {
            bool ok = false;
            const int d = QString(s.at(i)).toInt(&ok, base);
            if (!ok)
                break;
            v = v * base + d;
        }
        return static_cast<double>(v);
    }
    int i = 0;
    QString num;
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-'))
        num.append(s.at(i++));
    bool digits = false;
    while (i < s.size() && s.at(i).isDigit()) {
        num.append(s.at(i++));
        digits = true;
    }
    if (i < s.size() && s.at(i) == u'.') {
        num.append(s.at(i++));
        while (i < s.size() && s.at(i).isDigit()) {
            num.append(s.at(i++));
            digits = true;
        }
    }
    // A sign or a point without any digit reads as 0.
    if (!digits)
        return 0.0;
    // "D" is rewritten as "e" for the conversion; an exponent with no digits is dropped, so "12e"
    // reads as 12.
    if (i < s.size() && (s.at(i).toUpper() == u'E' || s.at(i).toUpper() == u'D')) {
        int j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < s.size() && (s.at(j) == u'+' || s.at(j) == u'-'))
            exp.append(s.at(j++));
        bool expDigits = false;
        while (j < s.size() && s.at(j).isDigit()) {
            exp.append(s.at(j++));
            expDigits = true;
        }
        if (expDigits)
            num.append(exp);
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    return ok ? v : 0.0;
}

namespace {

// A whole part without commas, or one whose commas stand between groups of three digits after a first
// group of one to three ("1,234", "12,345,678"); a sign may stand in front.
bool isGroupedInThrees(const QString& whole) {
    if (!whole.contains(u','))
        return true;
    // Built once and shared by every call.
    static const QRegularExpression grouped(QStringLiteral("^[+-]?[0-9]{1,3}(,[0-9]{3})+$"));
    return grouped.match(whole).hasMatch();
}

} // namespace

std::optional<double> toDouble(const QString& text) {
    // Steps run in this order: blanks trimmed, parentheses taken as a minus sign, one leading "$"
    // dropped, commas checked and removed, then the conversion. "($1,250.50)" gives -1250.5.
    QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (s.startsWith(u'(') && s.endsWith(u')')) {
        negative = true;
        s = s.mid(1, s.size() - 2).trimmed();
    }
    if (s.startsWith(u'$'))
        s = s.mid(1);
    // A comma groups the whole part in threes ("12,345.50") and stands nowhere else: "1234,50" is no number.
    const int point = s.indexOf(u'.');
    const QString whole = point < 0 ? s : s.left(point);
    const QString rest = point < 0 ? QString() : s.mid(point);
    // A comma after the point is rejected ("1.2,3"), and so is a whole part not grouped in threes
    // ("12,34").
    if (rest.contains(u',') || !isGroupedInThrees(whole))
        return std::nullopt;
    QString cleaned = whole;
    cleaned.remove(u',');
    cleaned += rest;
    if (cleaned.isEmpty() || cleaned == u"." || cleaned == u"-" || cleaned == u"+")
        return std::nullopt;
    // Letters other than e/E, and any leftover blank or "$", end the reading; several points or a
    // misplaced sign are left for the C-locale conversion to reject.
    for (QChar c : cleaned) {
        if (!(c.isDigit() || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E'))
            return std::nullopt;
    }
    bool ok = false;
    double v = QLocale::c().toDouble(cleaned, &ok);
    if (!ok)
        return std::nullopt;
    return negative ? -v : v;
}

std::optional<double> typedNumber(const QString& text) {
    static const QRegularExpression plain(
        QStringLiteral("^\\s*[+-]?([0-9]+|[0-9]{1,3}(,[0-9]{3})+)?(\\.[0-9]*)?\\s*$"));
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    // The pattern also matches "", "." and "+", so at least one digit is required as well; the
    // pattern itself rejects exponents, parentheses and "$".
    if (!plain.match(text).hasMatch() || !text.contains(digit))
        return std::nullopt;
    QString digits = text.trimmed();
    digits.remove(u',');
    bool ok = false;
    const double v = QLocale::c().toDouble(digits, &ok);
    // Far more than 300 whole digits would overflow to infinity, which is refused.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString ungrouped(const QString& typed) {
    // Text without a comma, or text that is no typed number, comes back as it was, blanks
    // included; only a changed text is trimmed.
    if (!typed.contains(u',') || !typedNumber(typed))
        return typed;
    QString plain = typed.trimmed();
    return plain.remove(u',');
}

bool isNumeric(const QString& text) {
    return toDouble(text).has_value();
}

double roundHalfEven(double value) {
    const double v = asWritten(value);
    const double floorV = std::floor(v);
    const double diff = v - floorV;
    if (diff > 0.5)
        return floorV + 1.0;
    if (diff < 0.5)
        return floorV;
    // A half goes to the even floor or the even ceiling: 2.5 gives 2 and 3.5 gives 4. fmod keeps
    // the sign, so for -2.5 the floor -3 leaves -1 and the result is -2.
    return std::fmod(floorV, 2.0) == 0.0 ? floorV : floorV + 1.0;
}

double roundHalfEven(double value, int digits) {
    const double scale = std::pow(10.0, digits);
    // asWritten is applied after scaling: Round(2.675, 2) scales to 267.49999999999997, which is
    // read as 267.5, goes to the even 268 and gives 2.68.
    return roundHalfEven(asWritten(value * scale)) / scale;
}

std::optional<qint16> toInt16(double value) {
    const double r = roundHalfEven(value);
    // The check is made on the rounded value: 32767.5 rounds to the even 32768, which is out of
    // range, and NaN or an infinity fails isfinite.
    if (!std::isfinite(r) || r < std::numeric_limits<qint16>::min() || r > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<qint16>(r);
}

std::optional<qint32> toInt32(double value) {
    const double r = roundHalfEven(value);
    if (!std::isfinite(r) || r < std::numeric_limits<qint32>::min() || r > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(r);
}

int shownDecimals(const QString& pattern) {
    const qsizetype point = pattern.indexOf(u'.');
    // Every character after the point counts, whether "0" or "#".
    return point < 0 ? 0 : int(pattern.size() - point - 1);
}

bool showsAsStored(const QString& pattern) {
    const qsizetype point = pattern.indexOf(u'.');
    // "0." has no decimals, so it does not show a value as stored; "0.##0" fails the loop below.
    if (point < 0 || point == pattern.size() - 1)
        return false;
    for (qsizetype i = point + 1; i < pattern.size(); ++i) {
        if (pattern.at(i) != u'#')
            return false;
    }
    return true;
}

double roundAsShown(double value, const QString& pattern) {
    if (showsAsStored(pattern))
        return asWritten(value);
    const double scale = std::pow(10.0, shownDecimals(pattern));
    const double v = asWritten(value);
    // The same arithmetic as formatNumber's fixed-decimal branch, 1e-9 included: 83.525 × 100 is
    // 8352.4999…, which floors to 8353 after the nudge, giving 83.53; -83.525 gives -83.53.
    const double scaled = std::floor(std::fabs(v) * scale + 0.5 + 1e-9);
    return std::copysign(scaled / scale, v);
}

QString formatNumber(double value, const QString& pattern) {
    const int point = int(pattern.indexOf(u'.'));
    const int decimals = shownDecimals(pattern);
    // The decimals written "0" are always shown; those written "#" only where they are not a trailing 0.
    int required = 0;
    // The "0" decimals are counted only from the point on, up to the first "#": "#####.00" has 2,
    // "0.###" has 0.
    while (required < decimals && pattern.at(point + 1 + required) == u'0')
        ++required;
    const bool grouped = pattern.contains(u',');
    // Mandatory whole digit: "0.00" and "#,##0.00" keep a 0 before the point; "#####.00" does not.
    const QString wholePart = point < 0 ? pattern : pattern.left(point);
    const bool leadingZero = wholePart.endsWith(u'0');

    const double v = asWritten(value);
    const bool negative = v < 0;
    QString wholeText;
    QString fraction;
    bool zero = v == 0;
    if (showsAsStored(pattern)) {
        // Every decimal the value holds, as written, whatever the count of "#": 0.0004 is not 0.
        const QString digits = QString::number(std::fabs(v), 'f', QLocale::FloatingPointShortest);
        wholeText = digits.section(u'.', 0, 0);
        fraction = digits.section(u'.', 1);
    } else {
        const double scale = std::pow(10.0, decimals);
        // With "#,##0.00", 1250.05 scales to 125005: the whole part is 1250 and the remainder 5 is
        // padded to "05".
        const double scaled = std::floor(std::fabs(v) * scale + 0.5 + 1e-9);
        const double whole = std::floor(scaled / scale);
        wholeText = QString::number(whole, 'f', 0);
        if (decimals > 0)
            fraction = QString::number(scaled - whole * scale, 'f', 0).rightJustified(decimals, u'0');
        // Zero is judged after rounding, so -0.001 with "0.00" shows "0.00" with no minus sign.
        zero = scaled == 0;
    }
    // "#####.00" gives ".00" for zero because its whole part has no mandatory 0.
    if (wholeText == u"0" && !leadingZero)
        wholeText.clear();
    if (grouped && wholeText.size() > 3) {
        // Commas go in from the right every three digits: "1234567" becomes "1234,567" and then
        // "1,234,567".
        for (int i = int(wholeText.size()) - 3; i > 0; i -= 3)
            wholeText.insert(i, u',');
    }
    QString out = wholeText;
    if (decimals > 0) {
        // Only "#" decimals may be dropped: with "0.###", 2.5 keeps "5" and 3 keeps nothing, so
        // the point is left out.
        while (fraction.size() > required && fraction.endsWith(u'0'))
            fraction.chop(1);
        if (!fraction.isEmpty())
            out += u'.' + fraction;
        else if (out.isEmpty())
            out = QStringLiteral("0");
    }
    if (negative && !zero)
        out.prepend(u'-');
    return out;
}

} // namespace compat
