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
        data.ADOConnection1.execute(QStringLiteral("alter table 打印数据 add 手续费 DECIMAL"));
        addItem(ItemGroup::skr, "收款人全称");
        addItem(ItemGroup::skr, "金额");
        addItem(ItemGroup::skr, "手续费");
        addItem(ItemGroup::hkr, "金额大写");
        addItem(ItemGroup::hkr, "金额");
        addItem(ItemGroup::hkr, "手续费");
        addItem(ItemGroup::hkr, "对勾");
        addItem(ItemGroup::hkr, "汇出银行");
        addBoxes(ItemGroup::XiaoXie1, 12);
        addBoxes(ItemGroup::DaXie, 8);
    }
};

TEST_F(BillFillTest, ShowsTheRecordWithItsAmountInCapitalsFiguresAndBoxes)
{
    putRecord("20100105_0001", {{"金额", 1234.56}, {"收款人全称", "甲公司"}, {"手续费", 12.5},
                                {"汇出银行", "工行"}, {"对勾", "x"}});
    start();
    EXPECT_EQ(binding->state().amountText, "1234.56");
    // The 金额 item shows the amount as typing it does, on either side.
    EXPECT_EQ(texts(ItemGroup::skr), (QStringList{"甲公司", "1,234.56", "12.5"}));
    EXPECT_EQ(texts(ItemGroup::hkr), (QStringList{"壹仟贰佰叁拾肆元伍角陆分", "1,234.56", "12.50", "√", "工行"}));
    EXPECT_EQ(texts(ItemGroup::XiaoXie1),
              (QStringList{"", "", "", "", "", "￥", "1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(texts(ItemGroup::DaXie), (QStringList{"◎", "◎", "壹", "贰", "叁", "肆", "伍", "陆"}));
    EXPECT_EQ(binding->state().fieldNames, data.ZpDataSet.fieldNames());
}

TEST_F(BillFillTest, ZeroAmountAndZeroDecimalLeaveTheRemitterItemsAndBoxesBlank)
{
    putRecord("20100105_0002", {{"金额", 1234.56}, {"收款人全称", "乙"}});
    putRecord("20100105_0001", {{"金额", 0}, {"手续费", 0}});
    start();
    data.ZpDataSet.next(); // the record of 0, after one with an amount
    EXPECT_EQ(binding->state().amountText, "0");
    // Other payee items show the raw values; a blank payee column blanks its
    // item; no amount leaves 金额 blank on both sides.
    EXPECT_EQ(texts(ItemGroup::skr), (QStringList{"", "", "0"}));
    EXPECT_EQ(texts(ItemGroup::hkr), (QStringList{"", "", "", "√", ""}));
    EXPECT_EQ(texts(ItemGroup::XiaoXie1), QStringList(12, QString()));
    EXPECT_EQ(texts(ItemGroup::DaXie), QStringList(8, QString()));
}

TEST_F(BillFillTest, FillEndsTheNewBillAndTheNamesShown)
{
    putRecord("20100105_0001", {{"金额", 5}});
    start();
    binding->OpenButtonClick();
    canvas->set_Edit_Label();
    ASSERT_TRUE(binding->state().newBill);
    binding->DataTo_ZhiPiao();
    EXPECT_FALSE(binding->state().newBill);
    EXPECT_FALSE(canvas->namesShown());
    EXPECT_EQ(text(ItemGroup::hkr, 2), "5.00");
}

TEST_F(BillFillTest, NoRecordsLeavesTheBillBlankExceptTheRemitterItems)
{
    start();
    binding->DataTo_ZhiPiao();
    EXPECT_EQ(texts(ItemGroup::skr), QStringList(3, QString()));
    // The remitter items keep what they show from one bill to the next.
    EXPECT_EQ(text(ItemGroup::hkr, 5), "汇出银行");
}

TEST_F(BillFillTest, AnAmountTheBillCannotShowIsReportedAndTheRestIsFilled)
{
    putRecord("20100105_0001", {{"金额", -3}, {"收款人全称", "丙"}});
    start();
    EXPECT_EQ(prompter.texts("error").size(), 1);
    EXPECT_EQ(text(ItemGroup::skr, 1), "丙");
    EXPECT_EQ(text(ItemGroup::hkr, 1), "");
}

// Attached rows: group 1 of three rows (name, number, amount, quantity, boxes)
// and group 2 of three rows (voucher, amount, boxes).
class AttachedRowsTest : public BillFixture {
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        addItem(ItemGroup::skr, "收款人全称");
        for (const char *n : {"付款人名称", "序号", "金额", "课税数量"})
            addItem(ItemGroup::fb1, n);
        for (const char *n : {"凭证号码", "金额"})
            addItem(ItemGroup::fb2, n);
        record.set_fb1_Rows(3);
        record.set_fb2_Rows(3);
        record.set_fb1_RowSpace(50);
        record.set_fb2_RowSpace(50);
        addBoxes(ItemGroup::fb1_XiaoXie, 6);
        addBoxes(ItemGroup::fb2_XiaoXie, 6);
        putRecord("20100105_0001", {{"金额", 0}, {"收款人全称", "甲"}});
    }
    void putRows(int n)
    {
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
        binding->DataTo_ZhiPiao();
    }
};

TEST_F(AttachedRowsTest, GroupOneShowsTheRowsNumberedWithTheirFormatsAndDigits)
{
    putRows(3);
    fill();
    EXPECT_EQ(row(ItemGroup::fb1, 1), (QStringList{"张", "1", "12.50", "1,234.50"}));
    // The first item is empty: nothing of the row prints but its digits.
    EXPECT_EQ(row(ItemGroup::fb1, 2), (QStringList{"", "", "", ""}));
    EXPECT_EQ(row(ItemGroup::fb1, 3), (QStringList{"李", "3", "", "2.00"}));
    EXPECT_EQ(row(ItemGroup::fb1_XiaoXie, 1), (QStringList{"", "", "1", "2", "5", "0"}));
    EXPECT_EQ(row(ItemGroup::fb1_XiaoXie, 2), (QStringList{"", "", "", "3", "0", "0"}));
    EXPECT_EQ(row(ItemGroup::fb1_XiaoXie, 3), QStringList(6, QString()));
    // Group 2 continues after group 1's rows: none remain.
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(row(ItemGroup::fb2, r), (QStringList{"", ""})) << r;
    EXPECT_TRUE(prompter.all().isEmpty());
}

TEST_F(AttachedRowsTest, GroupTwoRepeatsTheRowsInTheSameOrderWithoutBlankingZeros)
{
    record.set_fb2_Same_Order(true);
    putRows(3);
    fill();
    EXPECT_EQ(row(ItemGroup::fb2, 1), (QStringList{"A1", "12.50"}));
    EXPECT_EQ(row(ItemGroup::fb2, 2), (QStringList{"A2", "3.00"}));
    EXPECT_EQ(row(ItemGroup::fb2, 3), (QStringList{"A3", "0.00"}));
    EXPECT_EQ(row(ItemGroup::fb2_XiaoXie, 3), (QStringList{"", "", "", "", "0", "0"}));
}

TEST_F(AttachedRowsTest, GroupTwoTakesTheRowsAfterGroupOne)
{
    record.set_fb1_Rows(1);
    putRows(3);
    fill();
    EXPECT_EQ(row(ItemGroup::fb1, 1), (QStringList{"张", "1", "12.50", "1,234.50"}));
    EXPECT_EQ(row(ItemGroup::fb2, 1), (QStringList{"A2", "3.00"}));
    EXPECT_EQ(row(ItemGroup::fb2, 2), (QStringList{"A3", "0.00"}));
    EXPECT_EQ(row(ItemGroup::fb2, 3), (QStringList{"", ""}));
}

TEST_F(AttachedRowsTest, MoreRowsThanTheBillPrintsAreRefusedWithTheMainItemsFilled)
{
    record.set_fb2_Rows(0);
    putRows(4);
    start();
    binding->OpenButtonClick();
    binding->DataTo_ZhiPiao();
    EXPECT_EQ(prompter.texts("notice").value(0), "附表记录超过单据打印范围！");
    EXPECT_EQ(text(ItemGroup::skr, 1), "甲");
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(row(ItemGroup::fb1, r), QStringList(4, QString())) << r;
        EXPECT_EQ(row(ItemGroup::fb1_XiaoXie, r), QStringList(6, QString())) << r;
    }
    // The fill stopped before ending the new bill.
    EXPECT_TRUE(binding->state().newBill);
}

} // namespace
