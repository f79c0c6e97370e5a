/*
 * Tests numfmt's pattern formatting, its amount text and its parser for typed amounts. formatFloat
 * is driven by a table of pattern, value and expected text. The table covers a leading # that
 * drops a zero integer part, grouping commas, four fixed places, optional places, and rounding
 * from the double actually stored. parseAmount is driven by a table of accepted and refused
 * inputs, where a refused input gives an empty optional.
 */
#include "common/NumberFormat.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(NumberFormat, PatternsAndRounding)
{
    struct Case { const char *pattern; double value; const char *expected; };
    // With ##.00 a zero integer part is left out, so 0.5 gives .50 and -0.125 gives -.13, while
    // #0.00 keeps the zero. 999999999.995 carries into a new digit and gives 1000000000.00.
    // 0.00005 rounds up into the fourth place.
    const Case cases[] = {
        {"##.00", 1234.5, "1234.50"},
        {"##.00", 0.5, ".50"},
        {"##.00", 0, ".00"},
        {"##.00", 0.004, ".00"},
        {"##.00", 0.005, ".01"},         // 0.005000000000000000104 -> up
        {"##.00", 0.125, ".13"},         // exact half, away from zero
        {"##.00", -0.125, "-.13"},
        {"##.00", 1.005, "1.00"},        // stored just below the half
        {"##.00", 2.675, "2.67"},
        {"##.00", 999999999.995, "1000000000.00"},
        {"##.00", 999999999.994, "999999999.99"},
        {"##.00", -0.001, ".00"},        // rounds to zero: no minus sign
        {"##.00", 123456789012.34, "123456789012.34"},
        {"#0.00", 0.5, "0.50"},
        {"#0.00", 0, "0.00"},
        {"#0.00", -3.456, "-3.46"},
        {"#,##0.00", 0, "0.00"},
        {"#,##0.00", 999.999, "1,000.00"},
        {"#,##0.00", 1200.5, "1,200.50"},
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0.00", -1234567.891, "-1,234,567.89"},
        {"#,##0.00", 100000, "100,000.00"},
        {"0.0000", 0.17, "0.1700"},
        {"0.0000", 0.00005, "0.0001"},
        {"0.0000", 12.345678, "12.3457"},
        {"0.##", 1.5, "1.5"},
        {"0.##", 2, "2"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(numfmt::formatFloat(QString::fromLatin1(c.pattern), c.value), QString::fromLatin1(c.expected))
            << c.pattern << " " << c.value;
    // For this value amountText gives the same text as the ##.00 pattern, with no leading zero.
    EXPECT_EQ(numfmt::amountText(0.5), ".50");
    // A pattern with an exponent part is refused with std::invalid_argument rather than formatted.
    EXPECT_THROW(numfmt::formatFloat(u"0.00E+00", 1), std::invalid_argument);
}

TEST(NumberFormat, ParsesTypedAmountsAndRefusesTheRest)
{
    struct Case { const char *text; std::optional<double> expected; };
    // Commas are accepted only in groups of three that follow at least one digit. Surrounding
    // spaces are trimmed, and leading zeros and a leading or trailing point are allowed. A sign,
    // an exponent, a space inside the number, nan and inf are all refused.
    const Case cases[] = {
        {"1200.5", 1200.5},
        {"1,200.50", 1200.5},
        {"1,234,567", 1234567},
        {" 42 ", 42},
        {".50", 0.5},
        {"12.", 12},
        {"0", 0},
        {"007.10", 7.1},
        {"", std::nullopt},
        {" ", std::nullopt},
        {".", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"1e3", std::nullopt},
        {"12,00", std::nullopt},
        {",200", std::nullopt},
        {"1,2000", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1.2,3", std::nullopt},
        {"12a", std::nullopt},
        {"1 200", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(numfmt::parseAmount(QString::fromLatin1(c.text)), c.expected) << "'" << c.text << "'";
}
