#include "store/SerialNumber.h"

#include <initializer_list>

namespace serial {

namespace {

// As a pattern's \s and \d read them: ASCII blanks and digits only.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

// Read by hand, not by a pattern: every post reads a date and serials, and a
// pattern's match costs more than the rest of the rule.
std::optional<QDate> parseBillDate(const QString &text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    // Four digits, then one or two, then one or two, joined by '-'.
    constexpr int fewest[3] = {4, 1, 1}, most[3] = {4, 2, 2};
    int values[3] = {0, 0, 0};
    int part = 0, digits = 0;
    for (qsizetype i = from; i < to; ++i) {
        const QChar c = text[i];
        if (isDigit(c)) {
            if (++digits > most[part])
                return std::nullopt;
            values[part] = values[part] * 10 + (c.unicode() - u'0');
        } else if (c == u'-' && part < 2 && digits >= fewest[part]) {
            ++part;
            digits = 0;
        } else {
            return std::nullopt;
        }
    }
    if (part != 2 || digits < fewest[2])
        return std::nullopt;
    const QDate d(values[0], values[1], values[2]);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString datePart(const QDate &date)
{
    QString out = QString::number(date.year());
    for (const int n : {date.month(), date.day()}) {
        out += QChar(char16_t(u'0' + n / 10));
        out += QChar(char16_t(u'0' + n % 10));
    }
    return out;
}

QString base(const QDate &date)
{
    return datePart(date) + QStringLiteral("_0000");
}

QString counterText(int counter)
{
    return QStringLiteral("%1").arg(counter, 4, 10, QLatin1Char('0'));
}

std::optional<int> counterOf(const QString &serial)
{
    if (serial.size() != 13)
        return std::nullopt;
    int counter = 0;
    for (qsizetype i = 9; i < 13; ++i) {
        if (!isDigit(serial[i]))
            return std::nullopt;
        counter = counter * 10 + (serial[i].unicode() - u'0');
    }
    return counter;
}

NextSerial next(const QDate &date, const std::optional<QString> &greatestFound,
                const std::optional<QString> &greatestOfDate, int &counter)
{
    const QString prefix = datePart(date) + QLatin1Char('_');
    if (!greatestFound)
        return {prefix + QStringLiteral("0001")};
    const std::optional<int> found = counterOf(*greatestFound);
    const std::optional<int> ofDate = greatestOfDate ? counterOf(*greatestOfDate) : std::optional<int>(0);
    if (!found || !ofDate)
        return {};
    const int wanted = std::max({counter + 1, *found + 1, *ofDate + 1});
    if (wanted <= kLastCounter) {
        counter = wanted;
        return {prefix + counterText(counter)};
    }
    // A five-digit counter would make a serial the server's column refuses
    // and that sorts before the date's "_9999" on both engines: the next one
    // after the date's own greatest instead, while there is one.
    if (*ofDate < kLastCounter)
        return {prefix + counterText(*ofDate + 1)};
    return {QString(), true};
}

} // namespace serial
