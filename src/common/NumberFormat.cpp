#include "common/NumberFormat.h"

#include <QList>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace numfmt {

namespace {

struct Pattern {
    int minIntDigits = 0;
    bool grouped = false;
    int minFracDigits = 0;
    int maxFracDigits = 0;
};

Pattern parsePattern(QStringView text)
{
    Pattern p;
    qsizetype point = text.indexOf(u'.');
    QStringView intPart = point < 0 ? text : text.left(point);
    QStringView fracPart = point < 0 ? QStringView() : text.mid(point + 1);
    for (QChar c : intPart) {
        if (c == u'0')
            ++p.minIntDigits;
        else if (c == u',')
            p.grouped = true;
        else if (c != u'#')
            throw std::invalid_argument("unsupported number pattern: " + text.toString().toStdString());
    }
    for (qsizetype i = 0; i < fracPart.size(); ++i) {
        // The last '0' sets the fixed count, so "0.0#" always writes 1 decimal digit and writes a
        // second only when it is not zero.
        if (fracPart[i] == u'0')
            p.minFracDigits = int(i) + 1;
        else if (fracPart[i] != u'#')
            throw std::invalid_argument("unsupported number pattern: " + text.toString().toStdString());
    }
    p.maxFracDigits = int(fracPart.size());
    return p;
}

// Adds one to a string of decimal digits.
void increment(std::string &digits)
{
    // Carries from the right: "129" becomes "130", and all nines, as in "99", become "100" through
    // the leading '1'.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// |value| * 10^decimals rounded the FormatFloat way, as a string of digits.
std::string scaledDigits(double magnitude, int decimals)
{
    if (magnitude == 0)
        return "0";
    // 18 significant digits: d.ddddddddddddddddde±x
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17e", magnitude);
    std::string text(buf);
    std::string mantissa;
    mantissa += text[0];
    mantissa += text.substr(2, 17);
    int exponent = std::stoi(text.substr(text.find('e') + 1));
    // Digits of the mantissa that lie before the rounding place.
    long keep = long(exponent) + 1 + decimals;
    std::string out;
    // Past the 18 digits, the scaled value is padded with zeros: 1e20 at 2 decimals has keep 23,
    // so 5 zeros are added.
    if (keep >= long(mantissa.size())) {
        out = mantissa;
        out.append(size_t(keep - long(mantissa.size())), '0');
    } else if (keep >= 0) {
        out = mantissa.substr(0, size_t(keep));
        if (mantissa[size_t(keep)] >= '5')
            increment(out);
    }
    // 0.0001 at 2 decimals has keep -1 and writes "0", while 0.005 has keep 0 and rounds the empty
    // cut up to "1".
    if (out.empty())
        out.push_back('0');
    return out;
}

} // namespace

QString formatFloat(QStringView pattern, double value)
{
    const Pattern p = parsePattern(pattern);
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    std::string digits = scaledDigits(std::fabs(value), p.maxFracDigits);
    // Padding keeps at least one integer digit before the fraction: 0.5 at "##.00" gives "50",
    // padded to "050" and split into "0" and "50".
    if (digits.size() < size_t(p.maxFracDigits) + 1)
        digits.insert(0, size_t(p.maxFracDigits) + 1 - digits.size(), '0');
    std::string intPart = digits.substr(0, digits.size() - size_t(p.maxFracDigits));
    std::string fracPart = digits.substr(intPart.size());
    // This is checked on the rounded digits, so -0.001 at "#0.00" is written with no minus sign.
    const bool isZero = digits.find_first_not_of('0') == std::string::npos;

    size_t firstNonZero = intPart.find_first_not_of('0');
    // Leading zeros are removed, then minIntDigits puts them back: "##.00" leaves "" and writes
    // ".50", while "#0.00" writes "0.50".
    intPart = firstNonZero == std::string::npos ? std::string() : intPart.substr(firstNonZero);
    if (intPart.size() < size_t(p.minIntDigits))
        intPart.insert(0, size_t(p.minIntDigits) - intPart.size(), '0');
    while (fracPart.size() > size_t(p.minFracDigits) && fracPart.back() == '0')
        fracPart.pop_back();

    if (p.grouped) {
        // Commas go in from the right: "1234567" takes one at position 4, then one at position 1.
        for (long i = long(intPart.size()) - 3; i > 0; i -= 3)
            intPart.insert(size_t(i), 1, ',');
    }

    std::string out;
    if (value < 0 && !isZero)
        out += '-';
    out += intPart;
    if (!fracPart.empty())
        out += '.' + fracPart;
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

QString amountText(double value)
{
    return formatFloat(u"##.00", value);
}

std::optional<double> parseAmount(QStringView text)
{
    text = text.trimmed();
    qsizetype point = text.indexOf(u'.');
    QStringView intPart = point < 0 ? text : text.left(point);
    QStringView fracPart = point < 0 ? QStringView() : text.mid(point + 1);
    // Only an empty text or a lone point has both parts empty.
    if (intPart.isEmpty() && fracPart.isEmpty())
        return std::nullopt;
    for (QChar c : fracPart)
        if (c < u'0' || c > u'9')
            return std::nullopt;

    QString plain;
    if (intPart.contains(u',')) {
        // Groups of three after a leading group of one to three digits.
        const auto groups = intPart.split(u',');
        for (qsizetype i = 0; i < groups.size(); ++i) {
            const QStringView g = groups[i];
            // "1,200" passes; "12,00" fails on the size of its second group, and ",100" fails on
            // its empty first group.
            const bool sizeOk = i == 0 ? (g.size() >= 1 && g.size() <= 3) : g.size() == 3;
            if (!sizeOk)
                return std::nullopt;
            plain += g;
        }
    } else {
        plain = intPart.toString();
    }
    for (QChar c : plain)
        if (c < u'0' || c > u'9')
            return std::nullopt;

    if (plain.isEmpty())
        plain = QStringLiteral("0");
    if (!fracPart.isEmpty())
        plain += u'.' + fracPart.toString();
    bool ok = false;
    double value = plain.toDouble(&ok);
    // A digit string too large for a double is refused by one of these two checks.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace numfmt
