/*
 * Checks two serial helpers. parseBillDate turns dashed year-month-day text into a date, or
 * refuses it. next makes a date's next serial from the greatest serial found, the date's own
 * greatest and a run counter, which it may move. The last two lines pin the text shapes of the
 * base serial and the counter.
 */
#include "store/SerialNumber.h"

#include <gtest/gtest.h>

TEST(SerialNumber, BillDatesAreYearMonthDayWithDashes)
{
    struct Case {
        const char *text;
        // An invalid date marks text that must be refused: the loop then expects an empty optional
        // instead of a date.
        QDate date; // invalid: refused
    };
    // Only ASCII blanks around the text are trimmed, and only ASCII digits count. A month or day
    // may drop its leading zero, but the year needs four digits and a month three is refused.
    const Case cases[] = {
        {"2024-03-05", QDate(2024, 3, 5)}, {"2024-3-5", QDate(2024, 3, 5)},   {" 2024-12-31 ", QDate(2024, 12, 31)},
        {"2024-02-29", QDate(2024, 2, 29)}, {"2023-02-29", QDate()},           {"2024/03/05", QDate()},
        {"2024.3.5", QDate()},              {"", QDate()},                     {"2024-13-01", QDate()},
        {"2024-003-05", QDate()},           {"24-3-5", QDate()},               {"2024-03-05 10:00", QDate()},
        // Blanks are ASCII ones; digits are ASCII ones.
        {"\t2024-3-5\r\n", QDate(2024, 3, 5)}, {"2024-3-5\u3000", QDate()},      {"\uff12\uff10\uff12\uff14-3-5", QDate()},
        {"2024--5", QDate()},               {"2024-3-", QDate()},               {"-2024-3-5", QDate()},
        {"2024-3-5-1", QDate()},            {"20245-3-5", QDate()},
    };
    for (const Case &c : cases) {
        auto d = serial::parseBillDate(c.text);
        if (c.date.isValid())
            EXPECT_EQ(d, c.date) << c.text;
        else
            EXPECT_FALSE(d) << c.text;
    }
}

TEST(SerialNumber, CounterMovesPastTheGreatestFoundAndNeverBack)
{
    struct Case {
        int counterBefore;
        std::optional<QString> greatest, greatestOfDate;
        QString expected; // empty: none can be made
        int counterAfter;
        bool usedUp = false;
    };
    const QDate day(2024, 3, 5);
    const std::optional<QString> none;
    // Each row gives the counter before the call, the two greatest serials found, the serial
    // expected and the counter after. Example: counter 0 and the date's greatest 20240305_0003
    // give 20240305_0004, and the counter becomes 4.
    const Case cases[] = {
        {7, none, none, "20240305_0001", 7}, // first of the date: counter untouched
        {0, "20240305_0003", "20240305_0003", "20240305_0004", 4},
        {5, "20240310_0001", none, "20240305_0006", 6},                   // the run's counter wins
        {0, "20240310_0002", "20240305_0005", "20240305_0006", 6},        // after the date's own greatest
        {0, "20240305_9998", "20240305_9998", "20240305_9999", 9999},     // the last counter
        {0, "20240305_9999", "20240305_9999", "", 0, true},               // used up
        {0, "20240310_9999", "20240305_0005", "20240305_0006", 0},        // a later date went past
        {9999, "20240305_0003", "20240305_0003", "20240305_0004", 9999},  // the run's counter went past
        {0, "20240310_9999", none, "20240305_0001", 0},
        {0, "20240305_10000", "20240305_10000", "", 0},                   // not 13 characters
        {0, "20240305_00a1", "20240305_00a1", "", 0},                     // no number at the end
        {0, "20240310_0001", "20240305_1x", "", 0},                       // nor the date's own
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.greatest.value_or("none").toStdString() + " / " + c.greatestOfDate.value_or("none").toStdString());
        // The counter is passed by reference, so next may change it; counterAfter is what it must
        // hold after the call.
        int counter = c.counterBefore;
        const serial::NextSerial made = serial::next(day, c.greatest, c.greatestOfDate, counter);
        EXPECT_EQ(made.serial, c.expected);
        EXPECT_EQ(made.usedUp, c.usedUp);
        EXPECT_EQ(counter, c.counterAfter);
    }
    // The base is yyyyMMdd, an underscore and four zeros, 13 characters in all.
    EXPECT_EQ(serial::base(QDate(2024, 1, 2)), "20240102_0000");
    // counterText pads to four digits, so 12 gives 0012.
    EXPECT_EQ(serial::counterText(12), "0012");
}
