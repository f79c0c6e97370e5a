/*
 * Checks the two tests made on a bill's amount. readBillAmount reads typed text into whole cents
 * or gives an error stating the reason. It rounds to cents first, so 999999999.994 is kept while
 * 999999999.995 reaches a billion and is refused. amountDisagreement reads back every text that
 * carries the amount: the figures, the capitals, the capital boxes and both digit box groups. It
 * returns an empty string when all of them match the amount text, and otherwise a message quoting
 * or naming the text that differs.
 */
#include "render/AmountAgreement.h"

#include <gtest/gtest.h>

using render::AmountTexts;
using render::amountDisagreement;
using render::readBillAmount;

namespace {

TEST(BillAmount, ReadsWhatABillCanCarryAndSaysWhyNot)
{
    const struct {
        const char *text;
        qint64 cents;
        const char *reason; // empty: read
    } cases[] = {
        {"1,200.50", 120050, ""},
        {" .5 ", 50, ""},
        {"0", 0, ""},
        {"999999999.99", 99999999999, ""},
        {"999999999.994", 99999999999, ""},
        {"999999999.995", 0, "十亿"},
        {"1000000000", 0, "十亿"},
        {"1e308", 0, "不是有效的金额"},
        {"-5", 0, "负数"},
        {"NaN", 0, "不是有效的金额"},
        {"1,2,3", 0, "不是有效的金额"},
        {"", 0, "为空"},
        {"99999999999999999999999999999999999999", 0, "十亿"},
    };
    for (const auto &c : cases) {
        const auto a = readBillAmount(QString::fromUtf8(c.text));
        // An empty reason marks a case that must read; the other cases need only have the reason
        // somewhere in their error.
        if (*c.reason == 0) {
            EXPECT_TRUE(a.ok()) << c.text << " " << a.error.toStdString();
            EXPECT_EQ(a.cents, c.cents) << c.text;
        } else {
            EXPECT_TRUE(a.error.contains(QString::fromUtf8(c.reason))) << c.text << " " << a.error.toStdString();
        }
    }
    // text() writes the read amount back with two decimals and no separators, and keeps a missing
    // leading zero as it was typed.
    EXPECT_EQ(readBillAmount("1200.5").text(), "1200.50");
    EXPECT_EQ(readBillAmount(".5").text(), ".50");
}

// The bill as Enter leaves it for 1234.56 over 12 digit boxes and 8 capital boxes.
AmountTexts agreeingBill()
{
    AmountTexts t;
    t.amountText = "1234.56";
    t.figures = {"1,234.56"};
    t.capitals = {"壹仟贰佰叁拾肆元伍角陆分"};
    // Eight capital boxes for six digits: the two spare leading boxes hold ◎ and the digits, cents
    // included, run to the right end.
    t.capitalBoxes = {"◎", "◎", "壹", "贰", "叁", "肆", "伍", "陆"};
    // Twelve digit boxes: the six digits take boxes 7 to 12 and the sign stands just left of them.
    t.digitBoxes1 = {"", "", "", "", "", "￥", "1", "2", "3", "4", "5", "6"};
    return t;
}

TEST(AmountAgreement, EveryTextMustCarryTheBillsAmount)
{
    EXPECT_EQ(amountDisagreement(agreeingBill()), QString());

    // Each case spoils one text of the agreeing bill. An emptied capital or a cleared group is not
    // checked. A changed text must be quoted as written, or the message must hold the label of its
    // group or boxes.
    const struct {
        const char *what;
        void (*change)(AmountTexts &);
        const char *quoted; // empty: they agree
    } cases[] = {
        {"no capital item", [](AmountTexts &t) { t.capitals = {""}; }, ""},
        {"hidden digit group", [](AmountTexts &t) { t.digitBoxes1.clear(); }, ""},
        {"typed capital kept", [](AmountTexts &t) { t.capitals = {"999999999.995"}; }, "999999999.995"},
        {"figure edited", [](AmountTexts &t) { t.figures = {"1e308"}; }, "1e308"},
        {"another figure", [](AmountTexts &t) { t.figures = {"1,234.57"}; }, "1,234.57"},
        {"amount text unreadable", [](AmountTexts &t) { t.amountText = "-5.00"; }, "-5.00"},
        {"seal replaced the digits", [](AmountTexts &t) {
             // The sign moved one box right with the digits blanked no longer carries the amount,
             // so the bill does not agree.
             t.digitBoxes1 = {"", "", "", "", "", "", "￥", "", "", "", "", ""};
         }, "小写金额位"},
        {"one digit box typed over", [](AmountTexts &t) { t.digitBoxes1[10] = "9"; }, "￥123496"},
        {"two digits in one box", [](AmountTexts &t) { t.digitBoxes1[5] = "12"; }, "小写金额位"},
        {"second group blank", [](AmountTexts &t) { t.digitBoxes2 = QStringList(12, QString()); }, "第二组"},
        {"capital boxes of another amount", [](AmountTexts &t) { t.capitalBoxes[7] = "柒"; }, "大写金额格"},
        {"capital boxes too few", [](AmountTexts &t) {
             // Five capital boxes cannot hold the six digits of 1234.56, and that counts as a
             // disagreement on its own.
             t.capitalBoxes = {"贰", "叁", "肆", "伍", "陆"};
         }, "放不下"},
    };
    for (const auto &c : cases) {
        // A fresh copy per case, so each change is judged alone.
        AmountTexts t = agreeingBill();
        c.change(t);
        const QString message = amountDisagreement(t);
        if (*c.quoted == 0)
            EXPECT_EQ(message, QString()) << c.what;
        else
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.quoted))) << c.what << ": " << message.toStdString();
    }
}

TEST(AmountAgreement, CapitalsMayBeInEitherFormat)
{
    AmountTexts t;
    t.amountText = "1200.50";
    // With the flag unset, both the classic text with 零 and 整 and the new text without them are
    // accepted for 1200.50.
    for (const char *capital : {"壹仟贰佰元零伍角整", "壹仟贰佰元伍角"}) {
        t.capitals = {QString::fromUtf8(capital)};
        EXPECT_EQ(amountDisagreement(t), QString()) << capital;
    }
    // Once newCapitalFormat is set only the new text counts, and the message quotes the capital it
    // expected.
    t.newCapitalFormat = true;
    t.capitals = {"壹仟贰佰元整"};
    EXPECT_TRUE(amountDisagreement(t).contains("应为“壹仟贰佰元伍角”"));
}

TEST(AmountAgreement, ABillWithoutAmountMayHaveEmptyOrSealedBoxes)
{
    AmountTexts t;
    t.amountText = "0";
    t.figures = {""};
    t.capitals = {""};
    t.capitalBoxes = QStringList(8, QString());
    t.digitBoxes1 = QStringList(12, QString());
    // A zero amount may leave every box blank or show only the sign in box 7; a digit anywhere in
    // the group then disagrees.
    t.digitBoxes1[6] = "￥";
    EXPECT_EQ(amountDisagreement(t), QString());
    t.digitBoxes1[11] = "5";
    EXPECT_NE(amountDisagreement(t), QString());
}

} // namespace
