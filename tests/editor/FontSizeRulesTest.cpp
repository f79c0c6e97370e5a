/*
 * Fixes, for each item group, which stored entries a size or font change made on item 2 writes,
 * and which entry the dialog shows its font from. Each case fills four entries with distinct
 * rectangles and font names, so that an untouched entry keeps a value that tells it apart from the
 * rest. It then calls storeWidth, storeHeight and storeFont with 3 boxes on the canvas. Entry 4
 * sits past those 3 boxes and never changes.
 */
#include "editor/FontSizeRules.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct EntriesCase {
    ItemGroup group;
    // The sets name the entries, among 1 to 4, that must change; any entry not in a set must keep
    // its original value.
    std::set<int> sizeEntries; // after a change made on item 2, 3 boxes on the canvas
    std::set<int> fontEntries;
    int shownFrom;             // the entry the dialog shows the font of, opened on item 2
};

class StoredEntries : public ::testing::TestWithParam<EntriesCase> {};

TEST_P(StoredEntries, ChangesReachTheEntriesOfTheScope)
{
    const EntriesCase &c = GetParam();
    TemplateRecord record;
    for (int j = 1; j <= 4; ++j) {
        // Entry j gets Left and Top j and font name Fj, so a shown or stored font identifies its
        // entry.
        record.setRect(c.group, j, {j, j, 20, 20});
        record.setFont(c.group, j, {QStringLiteral("F%1").arg(j), 9});
    }
    EXPECT_EQ(fontsize::dialogFont(record, c.group, 2).Name, QStringLiteral("F%1").arg(c.shownFrom));

    // The last argument, 3, is the number of boxes on the canvas, which limits the box groups to
    // entries 1 to 3.
    fontsize::storeWidth(record, c.group, 2, 30, 3);
    fontsize::storeHeight(record, c.group, 2, 40, 3);
    fontsize::storeFont(record, c.group, 2, {QStringLiteral("黑体"), 14}, 3);
    for (int j = 1; j <= 4; ++j) {
        SCOPED_TRACE(j);
        const bool sized = c.sizeEntries.count(j) > 0;
        EXPECT_EQ(record.rect(c.group, j), (ItemRect{j, j, sized ? 30 : 20, sized ? 40 : 20}));
        const bool font = c.fontEntries.count(j) > 0;
        const ItemFont expected = font ? ItemFont{QStringLiteral("黑体"), 14} : ItemFont{QStringLiteral("F%1").arg(j), 9};
        EXPECT_EQ(record.font(c.group, j), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(FontSizeRules, StoredEntries,
    ::testing::Values(EntriesCase{ItemGroup::Payee, {2}, {2}, 2}, EntriesCase{ItemGroup::Remitter, {2}, {2}, 2},
        EntriesCase{ItemGroup::AttachedTable1, {2}, {2}, 2}, EntriesCase{ItemGroup::AttachedTable2, {2}, {2}, 2},
        EntriesCase{ItemGroup::PasswordBoxes1, {1, 2, 3}, {1, 2, 3}, 2},
        EntriesCase{ItemGroup::PasswordBoxes2, {1, 2, 3}, {1, 2, 3}, 2},
        EntriesCase{ItemGroup::DigitBoxes1, {1, 2, 3}, {1, 2, 3}, 2},
        EntriesCase{ItemGroup::DigitBoxes2, {1, 2, 3}, {1, 2, 3}, 2},
        EntriesCase{ItemGroup::CapitalBoxes, {1}, {1, 2, 3}, 1},
        EntriesCase{ItemGroup::AttachedTable1DigitBoxes, {1}, {1}, 1},
        EntriesCase{ItemGroup::AttachedTable2DigitBoxes, {1}, {1}, 1}));

} // namespace
