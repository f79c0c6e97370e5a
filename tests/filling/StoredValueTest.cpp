/*
 * Checks filling::storedValue over a table of cases. Number kinds turn amounts with thousands
 * separators into doubles, and the Bcd case keeps its text. A text that is not a well-formed
 * amount, or any text in a Text field, comes back unchanged.
 */
#include "filling/StoredValue.h"

#include <gtest/gtest.h>

using store::FieldKind;

TEST(StoredValue, NumberColumnsTakeAmountsWithThousandsSeparators)
{
    const struct {
        FieldKind kind;
        const char *text;
        QVariant expected;
    } cases[] = {
        {FieldKind::Float, "1,200.50", 1200.5},
        {FieldKind::Currency, "1,234,567.00", 1234567.0},
        {FieldKind::Bcd, "12.5", QString("12.5")},
        {FieldKind::Integer, "1,200", 1200.0},
        // Not an amount: left for the dataset to refuse in its own words.
        {FieldKind::Float, "12,00", QString("12,00")},
        {FieldKind::Text, "1,200.50", QString("1,200.50")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(filling::storedValue(c.kind, QString::fromUtf8(c.text)), c.expected) << c.text;
}
