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

QString next(const QDate &date, const std::optional<QString> &greatestFound, int &counter)
{
    if (!greatestFound)
        return datePart(date) + QStringLiteral("_0001");
    const QString &s = *greatestFound;
    if (s.size() != 13)
        return {};
    static const QRegularExpression digits(QStringLiteral("^\\d{4}$"));
    const QString tail = s.right(4);
    if (!digits.match(tail).hasMatch())
        return {};
    const int n = tail.toInt();
    counter = std::max(counter + 1, n + 1);
    return datePart(date) + QLatin1Char('_') + counterText(counter);
}

} // namespace serial
