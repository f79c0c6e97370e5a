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

// The counter with leading zeros up to four digits.
QString counterText(int counter);

// The greatest counter a serial has: four digits keep the serial at 13
// characters, which the server's column holds and which sort in counter order.
constexpr int kLastCounter = 9999;

// The serial's last four characters as a number; nothing when the serial is
// not 13 characters, or they are not digits.
std::optional<int> counterOf(const QString &serial);

// The serial for a new record of the date, given the greatest serial found
// after base(date) (of this date or any later one), if any, and the greatest
// of the date itself (the same one when the greatest found is of the date).
struct NextSerial {
    QString serial; // empty when none can be made
    bool usedUp = false; // none, because the date holds the last counter
};
// With nothing found, the date's first serial "_0001" and the counter is
// left alone. Otherwise the run's counter moves on to the largest of
// counter + 1, N + 1 and D + 1, N being the found serial's counter and D the
// date's own (0 when the date has none), so a new serial sorts after every
// serial of its date. Where that passes kLastCounter (a later date, or the
// run's counter, went that far), D + 1 is taken and the counter left alone;
// where D is kLastCounter, the date's serials are used up. None can be made
// either when a found serial is not one (counterOf).
NextSerial next(const QDate &date, const std::optional<QString> &greatestFound,
                const std::optional<QString> &greatestOfDate, int &counter);

} // namespace serial
