/*
 * Lays out a bill amount, written as "##.00" text, over the figure groups and the capital
 * character boxes, and places the currency sign for a seal position. spreadAmountOverBoxes parses
 * the amount once and rewrites it through numfmt::amountText. It hands that same text to
 * spreadCapitals and to spreadDigits for each group, so all groups show one amount. Every result
 * has exactly count entries, and each rule keeps its box numbers inside the group before calling
 * box(), which does no check of its own.
 */
#include "render/DigitBoxes.h"

#include "common/CommandError.h"
#include "common/Gbk.h"
#include "common/NumberFormat.h"

#include <algorithm>

namespace render {

namespace {

const QString kDigitWords = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
const QString kFiller = QStringLiteral("◎");

// A sign of three GBK bytes ("USD", "HK$") is printed one byte per box. Only
// single-byte characters can be split that way; a sign of a double-byte
// character and one more byte would be cut in the middle of the character,
// so it is kept whole in one box.
bool splitsOverThreeBoxes(const QString &sign)
{
    // Example: "USD" is three characters and three GBK bytes, so it splits. Three characters that
    // include a double-byte one encode to four bytes, so that sign stays whole.
    return sign.size() == 3 && gbk::encode(sign).size() == 3;
}

DigitBox &box(DigitGroup &group, int number)
{
    // Converts a 1-based box number to an index with no range check; callers keep the number in
    // 1..size.
    return group[size_t(number - 1)];
}

} // namespace

DigitGroup blankDigitGroup(int count)
{
    // A negative count gives an empty group instead of wrapping to a huge size_t.
    DigitGroup group(size_t(std::max(count, 0)));
    for (size_t i = 0; i < group.size(); ++i)
        group[i].fontElement = int(i) + 1;
    return group;
}

int signFontSize(int element1Size)
{
    // Example: element 1 at 12 points gives 9; a size of 3 points or less is held at 1.
    return std::max(element1Size - 3, 1);
}

DigitGroup spreadDigits(int count, const QString &amountText, const QString &currencySign, bool withSign)
{
    DigitGroup group = blankDigitGroup(count);
    const int n = int(group.size());
    const int length = int(amountText.size());
    // Shorter than ".00", or with more than n - 2 integer digits (length > n + 1), the group stays
    // blank.
    if (length < 3 || length > n + 1)
        return group;
    const QString integerDigits = amountText.left(length - 3);

    // Example: n = 10 and "1234.50" (length 7). The digits go to boxes 5 to 8, the sign box is 4,
    // and 5 and 0 go to boxes 9 and 10.
    if (length < n + 1) {
        const int firstDigitBox = n - length + 2;
        for (int i = 0; i < integerDigits.size(); ++i)
            box(group, firstDigitBox + i).text = integerDigits[i];
        const int signBox = n - length + 1;
        box(group, signBox).signSize = true;
        if (withSign) {
            // With sign box 4, "USD" takes boxes 2, 3 and 4. Box 4 then drops the sign size and
            // takes element 3's font. Without two boxes free left of the sign box, the whole sign
            // goes into the sign box.
            if (splitsOverThreeBoxes(currencySign) && signBox - 2 >= 1) {
                for (int i = 0; i < 3; ++i)
                    box(group, signBox - 2 + i).text = currencySign[i];
                box(group, signBox).signSize = false;
                box(group, signBox).fontElement = signBox - 1;
            } else {
                box(group, signBox).text = currencySign;
            }
        }
    } else {
        // With exactly n - 2 integer digits there is no free box, so no sign is written even when
        // withSign is set.
        for (int i = 0; i < integerDigits.size(); ++i)
            box(group, 1 + i).text = integerDigits[i];
    }
    box(group, n - 1).text = amountText[length - 2];
    box(group, n).text = amountText[length - 1];
    return group;
}

QStringList spreadCapitals(int count, const QString &amountText)
{
    count = std::max(count, 0);
    const int length = int(amountText.size());
    const int integerDigits = length - 3;
    // count < 2 leaves no room for jiao and fen; more integer digits than count - 2 do not fit
    // either.
    if (count < 2 || integerDigits < 0 || integerDigits > count - 2)
        return QStringList(count, QString());

    QStringList boxes(count, kFiller);
    // From the fen digit leftwards, skipping the point.
    int target = count - 1;
    // Example: count 8 and "12.50" give ◎◎◎◎壹贰伍零. The point is skipped, so target moves only on
    // digits.
    for (int i = length - 1; i >= 0; --i) {
        if (amountText[i] == u'.')
            continue;
        boxes[target--] = kDigitWords[amountText[i].digitValue()];
    }
    return boxes;
}

QStringList spreadAttachedRowDigits(int count, double amount, bool blankZero)
{
    count = std::max(count, 0);
    QStringList boxes(count, QString());
    const QString a = numfmt::amountText(amount);
    const int length = int(a.size());
    // Zero is recognised by the text amountText writes for it, so only an amount written as ".00"
    // is blanked.
    const bool zero = a == u".00";
    if (count < 2 || a.startsWith(u'-') || length - 3 > count - 2 || (zero && blankZero))
        return boxes;
    int target = count - 1;
    // Same right-to-left placement as spreadCapitals, but with plain digits and no filler.
    for (int i = length - 1; i >= 0; --i) {
        if (a[i] != u'.')
            boxes[target--] = a[i];
    }
    return boxes;
}

AmountBoxes spreadAmountOverBoxes(const QString &currentAmountText, const QString &currencySign,
                             const QString &billTypeName, const AmountBoxCounts &counts)
{
    // Parsed and rewritten before any group is laid out, so a text like "1,200.50" reaches every
    // group in one form.
    const auto amount = numfmt::parseAmount(currentAmountText);
    if (!amount)
        throw CommandError(QStringLiteral("金额不是有效的数字：%1").arg(currentAmountText));
    const QString a = numfmt::amountText(*amount);

    AmountBoxes boxes;
    boxes.capitalBoxes = spreadCapitals(counts.capitalBoxes, a);
    boxes.digitBoxes1 = spreadDigits(counts.digitBoxes1, a, currencySign, true);
    // Only group ② depends on the bill type; an invoice type leaves it without a sign.
    const bool invoice = billTypeName.contains(QStringLiteral("发票"));
    boxes.digitBoxes2 = spreadDigits(counts.digitBoxes2, a, currencySign, !invoice);
    return boxes;
}

const QStringList &sealPositions()
{
    static const QStringList names = {QStringLiteral("千"),   QStringLiteral("万"),   QStringLiteral("十万"),
                                      QStringLiteral("百万"), QStringLiteral("千万"), QStringLiteral("亿")};
    return names;
}

int sealPosition(const QString &entry)
{
    return int(sealPositions().indexOf(entry));
}

std::optional<DigitGroup> sealDigitGroup(int count, int position, const QString &currencySign)
{
    if (count <= 5)
        return std::nullopt;
    if (position < 0 || position >= sealPositions().size())
        position = 0;
    DigitGroup group = blankDigitGroup(count);
    // Example: count 10 and position 1 ("万") give sign box 4. Position 5 ("亿") gives 0, so the
    // blank group is returned.
    const int signBox = count - 5 - position;
    if (signBox < 1)
        return group;

    box(group, signBox).signSize = true;
    if (!splitsOverThreeBoxes(currencySign)) {
        box(group, signBox).text = currencySign;
        return group;
    }
    // Bytes that would fall left of box 1 are not shown.
    for (int i = 0; i < 3; ++i) {
        const int number = signBox - 2 + i;
        if (number >= 1) {
            box(group, number).text = currencySign[i];
            box(group, number).signSize = true;
        }
    }
    return group;
}

} // namespace render
