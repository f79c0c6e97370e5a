/*
 * Checks the Chinese capital text written for an amount in the classic and new formats;
 * capitalAmount(amount, true) gives the new one and false gives the classic one. Amounts are
 * rounded to cents first, so 0.125 reads as 13 cents and 999999999.994 still fits nine places. Any
 * amount that is negative after rounding, not a number, infinite or at least 1000000000 after
 * rounding throws CommandError, and the message carries the amount with two decimals.
 */
#include "render/CapitalAmount.h"

#include "common/CommandError.h"

#include <gtest/gtest.h>
#include <limits>

TEST(CapitalAmount, ClassicAndNewFormats)
{
    // amount, classic, new (nullptr: same as classic)
    struct Case { double amount; const char *classic; const char *fresh; };
    // The formats differ only where the jiao digit is not zero. Classic writes 零 before that digit
    // after a zero units place, and 整 after it when no fen follows; new writes neither. For 10.50
    // that gives 壹拾元零伍角整 against 壹拾元伍角.
    const Case cases[] = {
        {0, "元整", nullptr},
        {0.05, "伍分", nullptr},
        {0.50, "伍角整", "伍角"},
        {0.15, "壹角伍分", nullptr},
        {1, "壹元整", nullptr},
        {1.01, "壹元零壹分", nullptr},
        {1.10, "壹元壹角整", "壹元壹角"},
        {1.11, "壹元壹角壹分", nullptr},
        {10, "壹拾元整", nullptr},
        {10.05, "壹拾元零伍分", nullptr},
        {10.50, "壹拾元零伍角整", "壹拾元伍角"},
        {10.55, "壹拾元零伍角伍分", "壹拾元伍角伍分"},
        {1001, "壹仟零壹元整", nullptr},
        {1010, "壹仟零壹拾元整", nullptr},
        {1200.50, "壹仟贰佰元零伍角整", "壹仟贰佰元伍角"},
        {3000.03, "叁仟元零叁分", nullptr},
        {100000, "壹拾万元整", nullptr},
        {100010, "壹拾万零壹拾元整", nullptr},
        {1010000, "壹佰零壹万元整", nullptr},
        {1000001.01, "壹佰万零壹元零壹分", nullptr},
        {10001000, "壹仟万零壹仟元整", nullptr},
        {20000000.30, "贰仟万元零叁角整", "贰仟万元叁角"},
        {100000001, "壹亿零壹元整", nullptr},
        {100100000, "壹亿零壹拾万元整", nullptr},
        {101000000, "壹亿零壹佰万元整", nullptr},
        {123456789.12, "壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元壹角贰分", nullptr},
        {999999999.99, "玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分", nullptr},
        // Rounded to cents on the way in.
        {999999999.994, "玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分", nullptr},
        {0.125, "壹角叁分", nullptr},
    };
    // Every case goes through both direct functions and through both choices of capitalAmount.
    for (const auto &c : cases) {
        const QString classic = QString::fromUtf8(c.classic);
        const QString fresh = QString::fromUtf8(c.fresh ? c.fresh : c.classic);
        EXPECT_EQ(capitalAmountClassic(c.amount), classic) << c.amount;
        EXPECT_EQ(capitalAmountNew(c.amount), fresh) << c.amount;
        EXPECT_EQ(capitalAmount(c.amount, true), fresh) << c.amount;
        EXPECT_EQ(capitalAmount(c.amount, false), classic) << c.amount;
    }
}

TEST(CapitalAmount, AmountsOutsideTheNinePlacesFailWhole)
{
    // 999999999.995 rounds up to 1000000000 and fails the same way; -0.01 is a whole negative cent
    // and fails too.
    const double cases[] = {1000000000, 999999999.995, 1e15, -5, -0.01,
                            std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity()};
    for (double amount : cases) {
        EXPECT_THROW(capitalAmountClassic(amount), CommandError) << amount;
        EXPECT_THROW(capitalAmountNew(amount), CommandError) << amount;
    }
    // The message must hold the amount written as -5.00.
    try {
        capitalAmountClassic(-5);
        FAIL();
    } catch (const CommandError &e) {
        EXPECT_TRUE(e.text().contains(QString::fromUtf8("大写"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("-5.00")) << e.text().toStdString();
    }
    // A negative amount that rounds to zero cents is zero.
    EXPECT_EQ(capitalAmountClassic(-0.001), QString::fromUtf8("元整"));
}
