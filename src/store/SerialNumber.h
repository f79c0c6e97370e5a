#pragma once
#include <QDate>
#include <QString>
#include <optional>

// Print serial numbers (打印序号): the bill date as yyyymmdd, "_" and a
// four-digit counter, 13 characters that sort as text in date and counter order.
namespace serial {

// The bill date of a record (年月日): year, month and day separated by "-",
// month and day with one or two digits. Nothing when it is not a real date.
std::optional<QDate> parseBillDate(const QString &text);

// Y + MM + DD: the year unpadded, month and day with two digits.
QString datePart(const QDate &date);

// The text every serial of the date sorts after: datePart + "_0000".
QString base(const QDate &date);

// The counter with leading zeros up to four digits; longer ones as they are.
QString counterText(int counter);

// The serial for a new record of the date, given the greatest serial found
// after base(date) (of this date or any later one), if any. With none, the
// date's first serial "_0001" and the counter is left alone. Otherwise the
// run's counter moves on to the larger of counter + 1 and N + 1, N being the
// found serial's counter. Empty when no serial can be made: the found serial
// is not 13 characters, or its last four are not digits.
QString next(const QDate &date, const std::optional<QString> &greatestFound, int &counter);

} // namespace serial
