/*
 * Checks the editor's move rules as plain functions in moving::, with no canvas built. It covers
 * how moving one item drags the rest of its group, which rows may be moved, and how far each
 * attached row sits below the first. It also covers which rects a move writes back to the
 * TemplateRecord, the position readout text, and how focus steps through the two password groups.
 * Parameterised suites sweep the groups with the result each one expects.
 */
#include "editor/MoveRules.h"

#include <gtest/gtest.h>

#include <vector>

using moving::GroupPositions;
using moving::Moment;

namespace {

// Turns a UTF-8 source literal into a QString, so the Chinese names and readouts compare as text
// rather than as bytes.
QString u(const char *s) { return QString::fromUtf8(s); }

// Three editors per row, item j of row r at (10 j, 100 + 20 (r − 1)).
GroupPositions grid(int rows)
{
    // Positions go in row by row, so with two rows index 3 is item 1 of row 2, at (10, 120).
    GroupPositions p{3, rows, {}};
    for (int r = 1; r <= rows; ++r)
        for (int j = 1; j <= 3; ++j)
            p.at.push_back(QPoint(10 * j, 100 + 20 * (r - 1)));
    return p;
}

struct GroupRuleCase {
    ItemGroup group;
    int rows;
    std::vector<QPoint> expected; // after moving item 2 of the first row to (25, 90)
};

class GroupRule : public ::testing::TestWithParam<GroupRuleCase> {};

TEST_P(GroupRule, MovesWhatTheGroupMovesTogether)
{
    const GroupRuleCase &c = GetParam();
    GroupPositions p = grid(c.rows);
    // Moves item 2 of row 1 to (25, 90) with row offsets 0 and 20. In the attached cases row 2's
    // item 2 ends at (25, 90 + 20) = (25, 110), keeping the 20-pixel pitch. In the attached digit
    // cases the whole of row 2 ends at y 110.
    moving::moveGroup(p, c.group, 2, QPoint(25, 90), {0, 20});
    EXPECT_EQ(p.at, c.expected);
}

INSTANTIATE_TEST_SUITE_P(MoveRules, GroupRule,
    ::testing::Values(
        // a named item moves alone
        GroupRuleCase{ItemGroup::Payee, 1, {{10, 100}, {25, 90}, {30, 100}}},
        GroupRuleCase{ItemGroup::Remitter, 1, {{10, 100}, {25, 90}, {30, 100}}},
        // an attached item takes its column along, rows keeping their pitch
        GroupRuleCase{ItemGroup::AttachedTable1, 2, {{10, 100}, {25, 90}, {30, 100}, {10, 120}, {25, 110}, {30, 120}}},
        GroupRuleCase{ItemGroup::AttachedTable2, 2, {{10, 100}, {25, 90}, {30, 100}, {10, 120}, {25, 110}, {30, 120}}},
        // a box moves sideways alone, the whole line follows it up or down
        GroupRuleCase{ItemGroup::DigitBoxes1, 1, {{10, 90}, {25, 90}, {30, 90}}},
        GroupRuleCase{ItemGroup::DigitBoxes2, 1, {{10, 90}, {25, 90}, {30, 90}}},
        GroupRuleCase{ItemGroup::CapitalBoxes, 1, {{10, 90}, {25, 90}, {30, 90}}},
        GroupRuleCase{ItemGroup::PasswordBoxes1, 1, {{10, 90}, {25, 90}, {30, 90}}},
        GroupRuleCase{ItemGroup::PasswordBoxes2, 1, {{10, 90}, {25, 90}, {30, 90}}},
        // attached digits: the column sideways, every row up or down
        GroupRuleCase{
            ItemGroup::AttachedTable1DigitBoxes, 2, {{10, 90}, {25, 90}, {30, 90}, {10, 110}, {25, 110}, {30, 110}}},
        GroupRuleCase{
            ItemGroup::AttachedTable2DigitBoxes, 2, {{10, 90}, {25, 90}, {30, 90}, {10, 110}, {25, 110}, {30, 110}}}));

TEST(MoveRules, OnlyTheFirstRowOfAnAttachedGroupMoves)
{
    // Row 1 of every group is movable; only the later rows of attached groups are refused, since
    // they follow row 1.
    for (ItemGroup g : AllItemGroups)
        EXPECT_TRUE(moving::isMovable(g, 1));
    EXPECT_FALSE(moving::isMovable(ItemGroup::AttachedTable1, 2));
    EXPECT_FALSE(moving::isMovable(ItemGroup::AttachedTable2DigitBoxes, 3));
}

TEST(MoveRules, RowOffsetFollowsTheRowPitchRoundedHalfToEven)
{
    TemplateRecord record;
    record.setAttachedTable1RowSpace(50);   // 18.9 pixels a row
    record.setAttachedTable2RowSpace(250);  // 94.5 pixels: a half, to the even 94
    // The table-1 digit rect set here does not change the offsets. The digit rows use table 1's
    // pitch, so three rows give two pitches, 37.8, rounded to 38.
    record.setAttachedTable1DigitBoxesRect(1, {0, 40, 9, 12});
    EXPECT_EQ(moving::rowOffset(record, ItemGroup::AttachedTable1, 1), 0);
    EXPECT_EQ(moving::rowOffset(record, ItemGroup::AttachedTable1, 2), 19);
    EXPECT_EQ(moving::rowOffset(record, ItemGroup::AttachedTable1DigitBoxes, 3), 38);
    EXPECT_EQ(moving::rowOffset(record, ItemGroup::AttachedTable2, 2), 94);
    EXPECT_EQ(moving::rowOffset(record, ItemGroup::Payee, 2), 0);
}

// The record after moving item 2 to (−4, 7) with 3 boxes on the canvas; the
// record holds 4 items, so the 4th stands for items the canvas did not build.
class WriteMove : public ::testing::TestWithParam<ItemGroup> {};

TEST_P(WriteMove, WritesTheMovedItemAndTheLineTopsOnly)
{
    const ItemGroup g = GetParam();
    TemplateRecord record;
    for (int j = 1; j <= 4; ++j)
        record.setRect(g, j, {10 * j, 50, 8 + j, 14});
    moving::writeMove(record, g, 2, QPoint(-4, 7), 3);

    // Named and attached groups write only the moved item. Box lines also set Top on every built
    // box, 1 to 3, and leave item 4, which the canvas never built, at its old Top of 50.
    const bool line = g != ItemGroup::Payee && g != ItemGroup::Remitter && g != ItemGroup::AttachedTable1
        && g != ItemGroup::AttachedTable2;
    for (int j = 1; j <= 4; ++j) {
        SCOPED_TRACE(j);
        ItemRect r = record.rect(g, j);
        EXPECT_EQ(r.Left, j == 2 ? -4 : 10 * j);
        EXPECT_EQ(r.Top, j == 2 || (line && j <= 3) ? 7 : 50);
        // Width and Height never change, and a negative Left is written as given.
        EXPECT_EQ(r.Width, 8 + j);
        EXPECT_EQ(r.Height, 14);
    }
}

INSTANTIATE_TEST_SUITE_P(MoveRules, WriteMove, ::testing::ValuesIn(AllItemGroups));

struct ReadoutCase {
    ItemGroup group;
    Moment when;
    QPoint at;
    const char *expected;
};

class Readout : public ::testing::TestWithParam<ReadoutCase> {};

TEST_P(Readout, TextAndNumberFormat)
{
    const ReadoutCase &c = GetParam();
    // Every case passes the count 3 and a name. Box groups show the count in their label only on
    // Press. The attached tables print a 0 before the decimal point where the other groups drop
    // it, giving 0.53mm against .53mm.
    EXPECT_EQ(moving::readout(c.group, 3, u("收款人"), c.at, c.when), u(c.expected));
}

// 2 pixels are 0.529… mm, 189 pixels exactly 50 mm, 5 pixels 1.32 mm.
INSTANTIATE_TEST_SUITE_P(
    MoveRules, Readout,
    ::testing::Values(
        ReadoutCase{ItemGroup::Payee, Moment::Press, {2, 0}, "当前位置 收款人（  .53mm, .00mm  ）"},
        ReadoutCase{ItemGroup::Remitter, Moment::Move, {189, 5}, "当前位置 收款人（  50.00mm, 1.32mm  ）"},
        ReadoutCase{ItemGroup::AttachedTable1, Moment::Press, {2, 0}, "当前位置 收款人（  0.53mm, 0.00mm  ）"},
        ReadoutCase{ItemGroup::AttachedTable2, Moment::Move, {2, 189}, "当前位置 收款人（  0.53mm, 50.00mm  ）"},
        ReadoutCase{ItemGroup::Payee, Moment::Move, {-2, -189}, "当前位置 收款人（  -.53mm, -50.00mm  ）"},
        ReadoutCase{ItemGroup::DigitBoxes1, Moment::Press, {2, 5}, "当前位置 小写金额：3位（  .53mm, 1.32mm  ）"},
        ReadoutCase{ItemGroup::DigitBoxes1, Moment::Move, {2, 5}, "当前位置 （  .53mm, 1.32mm  ）"},
        ReadoutCase{ItemGroup::DigitBoxes2, Moment::Press, {2, 5}, "当前位置 ②小写金额：3位（  .53mm, 1.32mm  ）"},
        ReadoutCase{ItemGroup::DigitBoxes2, Moment::Move, {2, 5}, "当前位置 （  .53mm, 1.32mm  ）"},
        ReadoutCase{ItemGroup::AttachedTable1DigitBoxes, Moment::Press, {2, 5}, "附表１小写金额：3位（  .53mm, 1.32mm  ）"},
        ReadoutCase{ItemGroup::AttachedTable2DigitBoxes, Moment::Press, {2, 5}, "附表１小写金额：3位（  .53mm, 1.32mm  ）"},
        ReadoutCase{ItemGroup::AttachedTable2DigitBoxes, Moment::Move, {2, 5}, "当前位置 （  .53mm, 1.32mm  ）"},
        ReadoutCase{ItemGroup::CapitalBoxes, Moment::Press, {2, 5}, "大写金额数字：3位（  .53mm, 1.32mm  ）"},
        ReadoutCase{ItemGroup::CapitalBoxes, Moment::Move, {2, 5}, "当前位置 （  .53mm, 1.32mm  ）"},
        ReadoutCase{ItemGroup::PasswordBoxes1, Moment::Press, {2, 5}, "当前位置 （密码一排   .53mm, 1.32mm  ）"},
        ReadoutCase{ItemGroup::PasswordBoxes1, Moment::Move, {2, 5}, "当前位置 （ 密码一排  .53mm, 1.32mm  ）"},
        ReadoutCase{ItemGroup::PasswordBoxes2, Moment::Press, {2, 5}, "当前位置 （密码二排   .53mm, 1.32mm  ）"},
        ReadoutCase{ItemGroup::PasswordBoxes2, Moment::Move, {2, 5}, "当前位置 （ 密码二排  .53mm, 1.32mm  ）"}));

TEST(MoveRules, PasswordFocusRunsThroughBothGroups)
{
    using moving::BoxRef;
    // The arguments are the current group and box, then the box counts of group 1 and group 2. The
    // last box of group 1 passes to group 2's first box, or stays put when group 2 has no boxes.
    // The last box of group 2 stays where it is.
    EXPECT_EQ(moving::nextPasswordBox(ItemGroup::PasswordBoxes1, 1, 3, 2), (BoxRef{ItemGroup::PasswordBoxes1, 2}));
    EXPECT_EQ(moving::nextPasswordBox(ItemGroup::PasswordBoxes1, 3, 3, 2), (BoxRef{ItemGroup::PasswordBoxes2, 1}));
    EXPECT_EQ(moving::nextPasswordBox(ItemGroup::PasswordBoxes1, 3, 3, 0), (BoxRef{ItemGroup::PasswordBoxes1, 3}));
    EXPECT_EQ(moving::nextPasswordBox(ItemGroup::PasswordBoxes2, 1, 3, 2), (BoxRef{ItemGroup::PasswordBoxes2, 2}));
    EXPECT_EQ(moving::nextPasswordBox(ItemGroup::PasswordBoxes2, 2, 3, 2), (BoxRef{ItemGroup::PasswordBoxes2, 2}));
}

} // namespace
