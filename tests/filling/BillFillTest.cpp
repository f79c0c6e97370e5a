/*
 * Checks how a print record is shown on the canvas. The amount becomes figures, capitals and digit
 * boxes, other columns show their values, and attached-table rows fill two groups. start() alone
 * leads to a fill, as the first test shows, and fillBillFromRecord can also be called directly.
 * BillFillTest puts the amount on both sides and adds a 手续费 DECIMAL column to the table.
 * AttachedRowsTest builds two attached groups of three rows and one main record, and its fill()
 * calls start() and then fills once more. Rows are put into the tables before start() so that the
 * first fill already sees them.
 */
#include "BillFixture.h"

namespace {

// A bill with the amount on both sides: payee items with a raw amount and a
// decimal column, remitter items with the capital text, the amount, a tick and
// the same decimal column.
class BillFillTest : public BillFixture {
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        if (IsSkipped())
            return;
        // A non-amount decimal column, showing raw on the payee side (12.5) and with two places on
        // the remitter side (12.50).
        data.database.execute(QStringLiteral("alter table 打印数据 add 手续费 DECIMAL"));
        addItem(ItemGroup::Payee, "收款人全称");
        addItem(ItemGroup::Payee, "金额");
        addItem(ItemGroup::Payee, "手续费");
        addItem(ItemGroup::Remitter, "金额大写");
        addItem(ItemGroup::Remitter, "金额");
        addItem(ItemGroup::Remitter, "手续费");
        addItem(ItemGroup::Remitter, "对勾");
        addItem(ItemGroup::Remitter, "汇出银行");
        // Twelve digit boxes and eight capital boxes for the amount.
        addBoxes(ItemGroup::DigitBoxes1, 12);
        addBoxes(ItemGroup::CapitalBoxes, 8);
    }
};

ZP_STORE_ENGINES(BillFillTest);

TEST_P(BillFillTest, ShowsTheRecordWithItsAmountInCapitalsFiguresAndBoxes)
{
    putRecord("20100105_0001", {{"金额", 1234.56}, {"收款人全称", "甲公司"}, {"手续费", 12.5},
                                {"汇出银行", "工行"}, {"对勾", "x"}});
    start();
    EXPECT_EQ(binding->state().amountText, "1234.56");
    // The 金额 item shows the amount as typing it does, on either side.
    EXPECT_EQ(texts(ItemGroup::Payee), (QStringList{"甲公司", "1,234.56", "12.5"}));
    // The remitter 金额 is formatted like the payee one, and 对勾 stored as x shows as a tick.
    EXPECT_EQ(texts(ItemGroup::Remitter), (QStringList{"壹仟贰佰叁拾肆元伍角陆分", "1,234.56", "12.50", "√", "工行"}));
    EXPECT_EQ(texts(ItemGroup::DigitBoxes1),
              (QStringList{"", "", "", "", "", "￥", "1", "2", "3", "4", "5", "6"}));
    // Worked example: 1234.56 in eight capital boxes puts its six digits right-aligned and fills
    // the two leading boxes with ◎.
    EXPECT_EQ(texts(ItemGroup::CapitalBoxes), (QStringList{"◎", "◎", "壹", "贰", "叁", "肆", "伍", "陆"}));
    // The binding keeps the dataset's field names as its own.
    EXPECT_EQ(binding->state().fieldNames, data.printRecords.fieldNames());
}

TEST_P(BillFillTest, ZeroAmountAndZeroDecimalLeaveTheRemitterItemsAndBoxesBlank)
{
    // A record with an amount sits beside the zero one, so moving onto the zero record shows that
    // the blanking overwrites the earlier fill.
    putRecord("20100105_0002", {{"金额", 1234.56}, {"收款人全称", "乙"}});
    putRecord("20100105_0001", {{"金额", 0}, {"手续费", 0}});
    start();
    data.printRecords.next(); // the record of 0, after one with an amount
    EXPECT_EQ(binding->state().amountText, "0");
    // Other payee items show the raw values; a blank payee column blanks its
    // item; no amount leaves 金额 blank on both sides.
    EXPECT_EQ(texts(ItemGroup::Payee), (QStringList{"", "", "0"}));
    // Only the tick survives on the remitter side. 手续费 of 0 blanks there, while the payee side
    // shows 0.
    EXPECT_EQ(texts(ItemGroup::Remitter), (QStringList{"", "", "", "√", ""}));
    EXPECT_EQ(texts(ItemGroup::DigitBoxes1), QStringList(12, QString()));
    EXPECT_EQ(texts(ItemGroup::CapitalBoxes), QStringList(8, QString()));
}

TEST_P(BillFillTest, FillEndsTheNewBillAndTheNamesShown)
{
    putRecord("20100105_0001", {{"金额", 5}});
    start();
    binding->newBillClicked();
    canvas->showItemNames();
    ASSERT_TRUE(binding->state().newBill);
    // A direct fill clears the new-bill flag and hides the item names.
    binding->fillBillFromRecord();
    EXPECT_FALSE(binding->state().newBill);
    EXPECT_FALSE(canvas->namesShown());
    EXPECT_EQ(text(ItemGroup::Remitter, 2), "5.00");
}

TEST_P(BillFillTest, NoRecordsLeavesTheBillBlankExceptTheRemitterItems)
{
    start();
    // With no record to fill from, the payee items are blanked.
    binding->fillBillFromRecord();
    EXPECT_EQ(texts(ItemGroup::Payee), QStringList(3, QString()));
    // The remitter items keep what they show from one bill to the next.
    EXPECT_EQ(text(ItemGroup::Remitter, 5), "汇出银行");
}

TEST_P(BillFillTest, AnAmountTheBillCannotShowIsReportedAndTheRestIsFilled)
{
    putRecord("20100105_0001", {{"金额", -3}, {"收款人全称", "丙"}});
    start();
    // A stored -3 raises one error, yet the payee name still fills and the capital item stays
    // empty.
    EXPECT_EQ(prompter.texts("error").size(), 1);
    EXPECT_EQ(text(ItemGroup::Payee, 1), "丙");
    EXPECT_EQ(text(ItemGroup::Remitter, 1), "");
}

// Attached rows: group 1 of three rows (name, number, amount, quantity, boxes)
// and group 2 of three rows (voucher, amount, boxes).
class AttachedRowsTest : public BillFixture {
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        if (IsSkipped())
            return;
        addItem(ItemGroup::Payee, "收款人全称");
        for (const char *n : {"付款人名称", "序号", "金额", "课税数量"})
            addItem(ItemGroup::AttachedTable1, n);
        for (const char *n : {"凭证号码", "金额"})
            addItem(ItemGroup::AttachedTable2, n);
        // Three rows per group, with a row spacing so that each row has its own editors.
        record.setAttachedTable1Rows(3);
        record.setAttachedTable2Rows(3);
        record.setAttachedTable1RowSpace(50);
        record.setAttachedTable2RowSpace(50);
        addBoxes(ItemGroup::AttachedTable1DigitBoxes, 6);
        addBoxes(ItemGroup::AttachedTable2DigitBoxes, 6);
        // The main record that every attached row points to through 打印序号1.
        putRecord("20100105_0001", {{"金额", 0}, {"收款人全称", "甲"}});
    }
    void putRows(int n)
    {
        // Four rows: the second has an empty name, the third a zero amount, and the fourth is only
        // used for the overflow case.
        const QVariantMap rows[] = {
            {{"付款人名称", "张"}, {"金额", 12.5}, {"课税数量", 1234.5}, {"凭证号码", "A1"}},
            {{"付款人名称", ""}, {"金额", 3}, {"课税数量", 0}, {"凭证号码", "A2"}},
            {{"付款人名称", "李"}, {"金额", 0}, {"课税数量", 2}, {"凭证号码", "A3"}},
            {{"付款人名称", "王"}, {"金额", 1}, {"课税数量", 1}, {"凭证号码", "A4"}},
        };
        for (int i = 0; i < n; ++i)
            putAttached("20100105_0001", rows[i]);
    }
    QStringList row(ItemGroup g, int r) const
    {
        QStringList out;
        for (int k = 1; k <= canvas->builtCount(g); ++k)
            out << text(g, k, r);
        return out;
    }
    void fill()
    {
        start();
        binding->fillBillFromRecord();
    }
};

ZP_STORE_ENGINES(AttachedRowsTest);

TEST_P(AttachedRowsTest, GroupOneShowsTheRowsNumberedWithTheirFormatsAndDigits)
{
    putRows(3);
    fill();
    // 序号 numbers the row, 金额 shows two places and 课税数量 shows a thousands separator.
    EXPECT_EQ(row(ItemGroup::AttachedTable1, 1), (QStringList{"张", "1", "12.50", "1,234.50"}));
    // The first item is empty: nothing of the row prints but its digits.
    EXPECT_EQ(row(ItemGroup::AttachedTable1, 2), (QStringList{"", "", "", ""}));
    // In group 1 a zero amount blanks the 金额 item and its boxes.
    EXPECT_EQ(row(ItemGroup::AttachedTable1, 3), (QStringList{"李", "3", "", "2.00"}));
    // 12.50 appears right-aligned in six boxes as the digits 1250.
    EXPECT_EQ(row(ItemGroup::AttachedTable1DigitBoxes, 1), (QStringList{"", "", "1", "2", "5", "0"}));
    EXPECT_EQ(row(ItemGroup::AttachedTable1DigitBoxes, 2), (QStringList{"", "", "", "3", "0", "0"}));
    EXPECT_EQ(row(ItemGroup::AttachedTable1DigitBoxes, 3), QStringList(6, QString()));
    // Group 2 continues after group 1's rows: none remain.
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(row(ItemGroup::AttachedTable2, r), (QStringList{"", ""})) << r;
    EXPECT_TRUE(prompter.all().isEmpty());
}

TEST_P(AttachedRowsTest, GroupTwoRepeatsTheRowsInTheSameOrderWithoutBlankingZeros)
{
    // Makes group 2 show group 1's rows again instead of continuing after them.
    record.setAttachedTable2SameRows(true);
    putRows(3);
    fill();
    EXPECT_EQ(row(ItemGroup::AttachedTable2, 1), (QStringList{"A1", "12.50"}));
    EXPECT_EQ(row(ItemGroup::AttachedTable2, 2), (QStringList{"A2", "3.00"}));
    EXPECT_EQ(row(ItemGroup::AttachedTable2, 3), (QStringList{"A3", "0.00"}));
    // Unlike group 1, group 2 shows a zero amount as 0.00, and 00 in the boxes.
    EXPECT_EQ(row(ItemGroup::AttachedTable2DigitBoxes, 3), (QStringList{"", "", "", "", "0", "0"}));
}

TEST_P(AttachedRowsTest, GroupTwoTakesTheRowsAfterGroupOne)
{
    // Group 1 takes one row, so group 2 starts at the second row.
    record.setAttachedTable1Rows(1);
    putRows(3);
    fill();
    EXPECT_EQ(row(ItemGroup::AttachedTable1, 1), (QStringList{"张", "1", "12.50", "1,234.50"}));
    EXPECT_EQ(row(ItemGroup::AttachedTable2, 1), (QStringList{"A2", "3.00"}));
    EXPECT_EQ(row(ItemGroup::AttachedTable2, 2), (QStringList{"A3", "0.00"}));
    EXPECT_EQ(row(ItemGroup::AttachedTable2, 3), (QStringList{"", ""}));
}

TEST_P(AttachedRowsTest, MoreRowsThanTheBillPrintsAreRefusedWithTheMainItemsFilled)
{
    // Group 2 prints no rows, so the bill holds three and the fourth row overflows.
    record.setAttachedTable2Rows(0);
    putRows(4);
    start();
    // A new bill is started first so the test can see the fill stop before ending it.
    binding->newBillClicked();
    binding->fillBillFromRecord();
    EXPECT_EQ(prompter.texts("notice").value(0), "附表记录超过单据打印范围！");
    EXPECT_EQ(text(ItemGroup::Payee, 1), "甲");
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(row(ItemGroup::AttachedTable1, r), QStringList(4, QString())) << r;
        EXPECT_EQ(row(ItemGroup::AttachedTable1DigitBoxes, r), QStringList(6, QString())) << r;
    }
    // The fill stopped before ending the new bill.
    EXPECT_TRUE(binding->state().newBill);
}

} // namespace
