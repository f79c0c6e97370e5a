#include "store/SerialNumber.h"

#include <QRegularExpression>

namespace serial {

std::optional<QDate> parseBillDate(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})\\s*$"));
    auto m = shape.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString datePart(const QDate &date)
{
    return QString::number(date.year()) + QStringLiteral("%1%2")
                                              .arg(date.month(), 2, 10, QLatin1Char('0'))
                                              .arg(date.day(), 2, 10, QLatin1Char('0'));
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
    static const QRegularExpression digits(QStringLiteral("^\\d{4}$"));
    const QString tail = serial.right(4);
    if (serial.size() != 13 || !digits.match(tail).hasMatch())
        return std::nullopt;
    return tail.toInt();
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
