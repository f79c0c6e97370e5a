/*
 * Checks how an amount is laid out box by box. spreadAmountOverBoxes reads the amount text into
 * cents and fills the capital boxes and two digit groups from the counts given, throwing
 * CommandError for text that is no amount. spreadDigits lays out one group with its sign and the
 * font element and size of each box. sealDigitGroup puts only the sign at the place chosen by
 * sealPosition, and spreadAttachedRowDigits fills a row of digits from a double. Wherever there
 * are digits, the cents sit in the last two boxes, and a group or row too small for them is left
 * blank.
 */
#include "render/DigitBoxes.h"

#include "common/CommandError.h"

#include <gtest/gtest.h>

using render::DigitGroup;

// Readable box texts in failure messages.
static void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

// Box texts written as words separated by spaces, "_" for an empty box.
QStringList boxes(const char *words)
{
    // SkipEmptyParts drops empty words, so empty boxes are written as "_" and turned back into
    // empty strings here.
    QStringList out = QString::fromUtf8(words).split(u' ', Qt::SkipEmptyParts);
    for (QString &w : out)
        if (w == "_")
            w.clear();
    return out;
}

QStringList texts(const DigitGroup &group)
{
    QStringList out;
    for (const auto &b : group)
        out << b.text;
    return out;
}

QString u(const char *s) { return QString::fromUtf8(s); }

} // namespace

TEST(DigitBoxes, AmountSpreadOverTheGroups)
{
    struct Case {
        const char *what;
        int capitalBoxes, digitBoxes1, digitBoxes2;
        const char *amount, *sign, *billType;
        const char *capitals, *group1, *group2;
    };
    // The digits are the amount in cents without separators: 1234.56 gives six and 0.5 gives only
    // 5 and 0. The sign needs a spare box and is left out when the digits fill the group. Capital
    // boxes pad the left with ◎ and write zero digits as 零. USD takes one box per byte when there
    // is room and otherwise shares one box, 港$ always stays in one box, and the invoice types
    // leave the sign out of group ②.
    const Case cases[] = {
        {"twelve boxes", 0, 12, 0, "1234.56", "￥", "转账支票", "", "_ _ _ _ _ ￥ 1 2 3 4 5 6", ""},
        {"below one", 0, 12, 0, "0.5", "￥", "转账支票", "", "_ _ _ _ _ _ _ _ _ ￥ 5 0", ""},
        {"zero", 0, 4, 0, "0", "￥", "转账支票", "", "_ ￥ 0 0", ""},
        {"typed with separators", 0, 8, 0, "1,200.5", "$", "转账支票", "", "_ $ 1 2 0 0 5 0", ""},
        {"digits fill the group, no sign", 0, 6, 0, "1234.56", "￥", "转账支票", "", "1 2 3 4 5 6", ""},
        {"too many digits for ①, ② still shows the amount", 0, 5, 12, "1234.56", "￥", "转账支票", "",
         "_ _ _ _ _", "_ _ _ _ _ ￥ 1 2 3 4 5 6"},
        {"too many digits for ②", 0, 12, 5, "1234.56", "￥", "转账支票", "",
         "_ _ _ _ _ ￥ 1 2 3 4 5 6", "_ _ _ _ _"},
        {"capital boxes", 8, 0, 0, "1234.56", "￥", "转账支票", "◎ ◎ 壹 贰 叁 肆 伍 陆", "", ""},
        {"capital boxes exactly filled", 6, 0, 0, "1034.5", "￥", "转账支票", "壹 零 叁 肆 伍 零", "", ""},
        {"capital boxes below one", 2, 0, 0, ".05", "￥", "转账支票", "零 伍", "", ""},
        {"capital boxes too few", 5, 0, 0, "1234.56", "￥", "转账支票", "_ _ _ _ _", "", ""},
        {"a single capital box", 1, 0, 0, "0.5", "￥", "转账支票", "_", "", ""},
        {"invoice: no sign in ②", 0, 12, 12, "1234.56", "￥", "增值税发票", "",
         "_ _ _ _ _ ￥ 1 2 3 4 5 6", "_ _ _ _ _ _ 1 2 3 4 5 6"},
        {"three-byte sign", 0, 12, 0, "1234.56", "USD", "转账支票", "", "_ _ _ U S D 1 2 3 4 5 6", ""},
        {"three-byte sign without room", 0, 8, 0, "1234.56", "USD", "转账支票", "", "_ USD 1 2 3 4 5 6", ""},
        {"three bytes of a double-byte character", 0, 12, 0, "1234.56", "港$", "转账支票", "",
         "_ _ _ _ _ 港$ 1 2 3 4 5 6", ""},
        {"invoice with a three-byte sign", 0, 0, 12, "1234.56", "USD", "发票", "", "",
         "_ _ _ _ _ _ 1 2 3 4 5 6"},
        {"no boxes at all", 0, 0, 0, "1234.56", "￥", "转账支票", "", "", ""},
    };
    for (const auto &c : cases) {
        // The three counts are the capital boxes, then digit groups ① and ②.
        const auto result = render::spreadAmountOverBoxes(
            u(c.amount), u(c.sign), u(c.billType), {c.capitalBoxes, c.digitBoxes1, c.digitBoxes2});
        EXPECT_EQ(result.capitalBoxes, boxes(c.capitals)) << c.what;
        EXPECT_EQ(texts(result.digitBoxes1), boxes(c.group1)) << c.what;
        EXPECT_EQ(texts(result.digitBoxes2), boxes(c.group2)) << c.what;
    }
}

TEST(DigitBoxes, SignFonts)
{
    // The sign box takes the smaller sign size; every other box its own font.
    DigitGroup g = render::spreadDigits(12, "1234.56", u("￥"), true);
    for (int k = 1; k <= 12; ++k) {
        EXPECT_EQ(g[k - 1].fontElement, k);
        EXPECT_EQ(g[k - 1].signSize, k == 6) << k;
    }
    // A sign in three boxes is written at the normal size: box 6 takes box 5's font.
    g = render::spreadDigits(12, "1234.56", "USD", true);
    EXPECT_EQ(g[5].fontElement, 5);
    EXPECT_FALSE(g[5].signSize);
    EXPECT_FALSE(g[3].signSize);
    // The invoice's group ② keeps the sign size in the empty sign box.
    g = render::spreadDigits(12, "1234.56", u("￥"), false);
    EXPECT_TRUE(g[5].signSize);
    EXPECT_TRUE(g[5].text.isEmpty());

    EXPECT_EQ(render::signFontSize(12), 9);
    EXPECT_EQ(render::signFontSize(3), 1);
}

TEST(DigitBoxes, AmountTextThatIsNoAmountIsRefusedWhole)
{
    // Exponent forms, negatives and empty text make the call throw instead of returning partly
    // filled boxes.
    for (const char *text : {"abc", "-5", "", "1e3"})
        EXPECT_THROW(render::spreadAmountOverBoxes(text, u("￥"), u("转账支票"), {8, 12, 12}), CommandError) << text;
}

TEST(DigitBoxes, SealPosition)
{
    struct Case { int count; const char *seal; const char *sign; const char *expected; };
    // The place fixes how many boxes lie right of the sign's last byte, whatever the group size: 千
    // leaves five, 万 six, 十万 seven, 亿 ten. So 亿 lands in box 1 of 11 boxes, and in 10 boxes it
    // falls off the left and leaves the group blank; bytes of a split sign that would lie left of
    // box 1 are dropped.
    const Case cases[] = {
        {12, "万", "￥", "_ _ _ _ _ ￥ _ _ _ _ _ _"},
        {12, "千", "￥", "_ _ _ _ _ _ ￥ _ _ _ _ _"},
        {12, "亿", "￥", "_ ￥ _ _ _ _ _ _ _ _ _ _"},
        {11, "亿", "￥", "￥ _ _ _ _ _ _ _ _ _ _"},
        {10, "亿", "￥", "_ _ _ _ _ _ _ _ _ _"},      // the place lies left of the group
        {6, "千", "￥", "￥ _ _ _ _ _"},
        {12, "千", "USD", "_ _ _ _ U S D _ _ _ _ _"},
        {9, "十万", "USD", "S D _ _ _ _ _ _ _"},     // the first byte would lie left of box 1
        {8, "十万", "USD", "D _ _ _ _ _ _ _"},
        {12, "万", "港$", "_ _ _ _ _ 港$ _ _ _ _ _ _"},
        {12, "", "￥", "_ _ _ _ _ _ ￥ _ _ _ _ _"},  // no entry chosen counts as 千
    };
    for (const auto &c : cases) {
        const auto group = render::sealDigitGroup(c.count, render::sealPosition(u(c.seal)), u(c.sign));
        ASSERT_TRUE(group) << c.count << " " << c.seal;
        EXPECT_EQ(texts(*group), boxes(c.expected)) << c.count << " " << c.seal << " " << c.sign;
        // Only the boxes holding sign text use the sign size.
        for (const auto &b : *group)
            EXPECT_EQ(b.signSize, !b.text.isEmpty());
    }
    // A five-box group with position 0 gives no group at all.
    EXPECT_FALSE(render::sealDigitGroup(5, 0, u("￥")));
    EXPECT_EQ(render::sealPosition(u("千万")), 4);
}

TEST(DigitBoxes, AttachedRowDigits)
{
    struct Case { int count; double amount; bool blankZero; const char *expected; };
    // The cents fill the last two boxes and the rest of the amount is right-aligned before them.
    // Too few boxes, a negative amount, or zero when blankZero is set leave the row blank;
    // otherwise zero shows as 0 0.
    const Case cases[] = {
        {8, 1234.5, true, "_ _ 1 2 3 4 5 0"},
        {6, 1234.5, true, "1 2 3 4 5 0"},
        {5, 1234.5, true, "_ _ _ _ _"},   // would run past box 1
        {4, 0.07, true, "_ _ 0 7"},
        {4, 0, true, "_ _ _ _"},
        {4, 0, false, "_ _ 0 0"},
        {4, -5, false, "_ _ _ _"},
        {1, 0.5, false, "_"},
        {0, 12, false, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(render::spreadAttachedRowDigits(c.count, c.amount, c.blankZero), boxes(c.expected))
            << c.count << " " << c.amount;
}
