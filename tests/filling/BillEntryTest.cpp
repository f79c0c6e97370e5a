/*
 * Drives the bill binding through keyboard entry, new bill, write-back, currency change and
 * remitter-account choice, checking editor texts, the binding's state, the print-records dataset
 * and the prompter's notices. The two fixtures are parameterised over the store engines through
 * ZP_STORE_ENGINES. ChequeTest loads the shipped cheque record in SetUp. RemitterTest builds small
 * templates with addItem. Every test arranges the template record and table rows before calling
 * start(), because start() builds the canvas and binding from the record as it stands then.
 */
#include "BillFixture.h"

#include "common/CommandError.h"
#include "store/StoreError.h"

#include <QTest>

namespace {

// The shipped cheque: payee 收款人全称, 金额大写, 金额, 用途; remitter 汇出银行,
// 汇出账号, 年大写, 月大写, 日大写, 年, 月, 日; twelve digit boxes and sixteen
// password boxes.
class ChequeTest : public BillFixture {
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        // Stops here when the base setup has skipped the test, as the fixture asks of derived
        // fixtures.
        if (IsSkipped())
            return;
        loadShippedCheque();
    }
    // Matches on the tooltip, which these tests use as the item name. It returns null when nothing
    // matches, and callers use the result directly.
    ItemEdit *payee(const QString &name) const
    {
        for (ItemEdit *e : canvas->editors(ItemGroup::Payee))
            if (e->toolTip() == name)
                return e;
        return nullptr;
    }
    // Sets the whole text before pressing Return, so the binding's Return handling sees the
    // finished entry rather than each keystroke.
    void type(ItemEdit *e, const QString &text)
    {
        e->setText(text);
        QTest::keyClick(e, Qt::Key_Return);
    }
};

ZP_STORE_ENGINES(ChequeTest);

TEST_P(ChequeTest, EnterTurnsTheTypedFiguresIntoCapitalsAmountAndBoxes)
{
    start();
    // Worked example: 1200.5 gives the capitals with 零 and 整, 1,200.50 in the figure item and
    // 1200.50 as the state's amount. In the twelve boxes it gives the digits 120050,
    // right-aligned, with the sign in box 6 just before them.
    type(payee("金额大写"), "1200.5");
    EXPECT_EQ(payee("金额大写")->text(), "壹仟贰佰元零伍角整");
    EXPECT_EQ(payee("金额")->text(), "1,200.50");
    EXPECT_EQ(binding->state().amountText, "1200.50");
    EXPECT_EQ(texts(ItemGroup::DigitBoxes1),
              (QStringList{"", "", "", "", "", "￥", "1", "2", "0", "0", "5", "0"}));
    // After the capital item, Return moves focus on to the 金额 item.
    EXPECT_EQ(window.focusWidget(), payee("金额"));

    // With print flag 64 set, the same amount typed with a thousands comma is expected without the
    // 零 and 整.
    record.setPrintFlag(64, true);
    type(payee("金额大写"), "1,200.50");
    EXPECT_EQ(payee("金额大写")->text(), "壹仟贰佰元伍角");
}

TEST_P(ChequeTest, EnterWithAnAmountTheBillCannotCarryChangesNothingAndSaysWhy)
{
    start();
    // Makes 12 the last accepted amount, so each refused case can be checked against 12.00 and
    // against the box texts saved here.
    type(payee("金额大写"), "12");
    const QStringList boxes = texts(ItemGroup::DigitBoxes1);
    const struct {
        const char *typed;
        const char *reason;
    } cases[] = {
        {"abc", "不是有效的金额"},
        {"NaN", "不是有效的金额"},
        {"1,2,3", "不是有效的金额"},
        {"1e308", "不是有效的金额"},
        {"-5", "负数"},
        {"1000000000", "十亿"},
        // Rounded to cents it is a thousand million.
        {"999999999.995", "十亿"},
    };
    for (const auto &c : cases) {
        // Cleared so that the first notice read below belongs to this case.
        prompter.shown.clear();
        type(payee("金额大写"), c.typed);
        // A refused entry leaves the typed text standing in the capital item.
        EXPECT_EQ(payee("金额大写")->text(), c.typed) << c.typed;
        EXPECT_EQ(payee("金额")->text(), "12.00") << c.typed;
        EXPECT_EQ(binding->state().amountText, "12.00") << c.typed;
        EXPECT_EQ(texts(ItemGroup::DigitBoxes1), boxes) << c.typed;
        const QString notice = prompter.texts("notice").value(0);
        // The notice must name both the typed text and the reason.
        EXPECT_TRUE(notice.contains(c.typed) && notice.contains(c.reason)) << notice.toStdString();
    }
}

TEST_P(ChequeTest, ABillWhoseAmountsDisagreeIsNeitherWrittenNorItsAmountTurnedIntoZero)
{
    // Inserted straight into the table, so no binding check sees the negative amount.
    putRecord("20100101_0001", {{"金额", -5}, {"收款人全称", "甲"}});
    start();
    ASSERT_EQ(data.printRecords.recordCount(), 1);
    prompter.shown.clear();
    // A stored negative amount cannot be shown, and is refused rather than written back as 0.
    EXPECT_THROW(binding->writeBillToRecord(), CommandError);
    // Reopened so that the value checked is the one in the table.
    data.openPrintRecords(bank, bill);
    EXPECT_EQ(data.printRecords.asFloat("金额"), -5);

    // The capitals for 100 are accepted. The figure item is then overwritten without Return, so
    // the two items disagree when the bill is written back.
    binding->newBillClicked();
    type(payee("金额大写"), "100");
    payee("金额")->setText("1e308");
    try {
        binding->writeBillToRecord();
        ADD_FAILURE() << "a figure item of 1e308 beside 壹佰元整 was written";
    } catch (const CommandError &e) {
        EXPECT_TRUE(e.text().contains("1e308")) << e.text().toStdString();
    }
    // The refused write neither appends a record nor leaves the dataset inserting.
    EXPECT_EQ(data.printRecords.recordCount(), 1);
    EXPECT_FALSE(data.printRecords.state() == store::Dataset::State::Insert);
}

TEST_P(ChequeTest, EnterMovesOnThroughPayeeThenPasswordAndRemitterThenPayee)
{
    start();
    // Return on 用途, the last payee item, jumps to the first password box.
    QTest::keyClick(payee("用途"), Qt::Key_Return);
    EXPECT_EQ(window.focusWidget(), edit(ItemGroup::PasswordBoxes1, 1));
    QTest::keyClick(edit(ItemGroup::Remitter, 1), Qt::Key_Return);
    EXPECT_EQ(window.focusWidget(), edit(ItemGroup::Remitter, 2));
    // Return on the eighth and last remitter item wraps round to the first payee item.
    QTest::keyClick(edit(ItemGroup::Remitter, 8), Qt::Key_Return);
    EXPECT_EQ(window.focusWidget(), edit(ItemGroup::Payee, 1));
}

TEST_P(ChequeTest, NewBillBlanksThePayeeAndFillsRemitterAccountDateAndSeal)
{
    // The account row that the new bill's remitter bank and account items are expected to take.
    // The date items come from the fixture's today.
    data.database.execute("insert into 汇款人帐户信息 (汇出银行, 汇出账号) values ('工行', '6222')");
    putRecord("20100101_0001", {{"金额", 88}, {"收款人全称", "甲"}});
    start();
    // Names are shown first so that the test can see a new bill hide them.
    canvas->showItemNames();
    binding->newBillClicked();
    EXPECT_EQ(texts(ItemGroup::Payee), QStringList(4, QString()));
    EXPECT_EQ(texts(ItemGroup::Remitter),
              (QStringList{"工行", "6222", "贰零壹零", "零壹", "零伍", "2010", "01", "05"}));
    EXPECT_EQ(billDate, today);
    EXPECT_TRUE(binding->state().newBill);
    EXPECT_EQ(binding->state().amountText, "0");
    EXPECT_FALSE(canvas->namesShown());
    // Seal "千" over twelve boxes: the sign alone in box 7.
    QStringList seal(12, QString());
    seal[6] = "￥";
    EXPECT_EQ(texts(ItemGroup::DigitBoxes1), seal);
}

TEST_P(ChequeTest, WriteBackAppendsTheNewBillWhichGetsItsSerialOnPosting)
{
    start();
    binding->newBillClicked();
    // The quote in the payee checks that the text is stored unchanged.
    payee("收款人全称")->setText("O'Brien 贸易");
    payee("用途")->setText("货款");
    type(payee("金额大写"), "1200.5");
    binding->writeBillToRecord();

    store::Dataset &ds = data.printRecords;
    ASSERT_EQ(ds.recordCount(), 1);
    // The serial is built from the fixture's today plus sequence 0001 and is given when the record
    // is posted.
    EXPECT_EQ(ds.text("打印序号"), "20100105_0001");
    EXPECT_EQ(ds.asFloat("金额"), 1200.5);
    EXPECT_EQ(ds.text("收款人全称"), "O'Brien 贸易");
    EXPECT_EQ(ds.text("金额大写"), "壹仟贰佰元零伍角整");
    EXPECT_EQ(ds.text("年大写"), "贰零壹零");
    EXPECT_EQ(ds.text("日"), "05");
    EXPECT_FALSE(binding->state().newBill);
    // The after-scroll event is expected to have fired, and the bill is refilled from the stored
    // record.
    EXPECT_TRUE(ds.events.afterScroll);
    // Refilled from the record.
    EXPECT_EQ(payee("金额")->text(), "1,200.50");
    EXPECT_EQ(texts(ItemGroup::DigitBoxes1),
              (QStringList{"", "", "", "", "", "￥", "1", "2", "0", "0", "5", "0"}));

    // Printing again changes the same record; an emptied item keeps its value.
    payee("用途")->clear();
    payee("收款人全称")->setText("丁");
    binding->writeBillToRecord();
    // Reopened so that the checks read what the second write stored.
    data.openPrintRecords(bank, bill);
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.text("用途"), "货款");
    EXPECT_EQ(ds.text("收款人全称"), "丁");
}

TEST_P(ChequeTest, WriteBackWithoutAmountShowsTheSealAndARefusedPostKeepsTheScrollReaction)
{
    start();
    binding->newBillClicked();
    payee("收款人全称")->setText("甲");
    binding->writeBillToRecord();
    EXPECT_EQ(data.printRecords.asFloat("金额"), 0);
    // With no amount, 0 is stored, yet the seal still shows: the sign alone in box 7, as in the
    // new-bill test.
    EXPECT_EQ(text(ItemGroup::DigitBoxes1, 7), "￥");

    // Makes the main window report no selected bill.
    billSelected = false;
    binding->newBillClicked();
    EXPECT_THROW(binding->writeBillToRecord(), store::Abort);
    EXPECT_EQ(prompter.texts("notice").value(0), "未选择票据！");
    // The after-scroll reaction is still in place after the refused post.
    EXPECT_TRUE(data.printRecords.events.afterScroll);
}

TEST_P(ChequeTest, CurrencyChangeTakesTheSignSavesItsIndexAndReplacesTheSeal)
{
    start();
    sealPosition = 1; // 万
    currencyText = "$";
    binding->currencyChanged();
    EXPECT_EQ(binding->state().currencySign, "$");
    // The record keeps the sign's index in the link's currency items, with ￥ at 0 and $ at 1.
    EXPECT_EQ(record.currencySignIndex(), 1);
    TemplateRecord saved;
    // A false result counts as a successful read; the template file written on the change carries
    // the same index.
    ASSERT_FALSE(readTemplateRecordFile(app.path("danju/测试/票据.dat"), saved));
    EXPECT_EQ(saved.currencySignIndex(), 1);
    // With the seal at position 1, the sign moves from box 7 to box 6.
    EXPECT_EQ(text(ItemGroup::DigitBoxes1, 6), "$");

    currencyText = "€";
    binding->currencyChanged();
    // A sign that is not among the currency items gives index -1.
    EXPECT_EQ(record.currencySignIndex(), -1);
}

// Small bills for the remitter-side rules.
class RemitterTest : public BillFixture {
};

ZP_STORE_ENGINES(RemitterTest);

TEST_P(RemitterTest, AccountFillSkipsItemsThatAreNoAccountColumn)
{
    // One account row holding an account number and a 税号. The items 对勾 and 税限年 match no account
    // column.
    data.database.execute("insert into 汇款人帐户信息 (汇出账号, 税号) values ('6222', 'T1')");
    addItem(ItemGroup::Payee, "收款人全称");
    for (const char *n : {"年大写", "汇出账号", "对勾", "税限年", "税号"})
        addItem(ItemGroup::Remitter, n);
    // A December today, under which 税限年 is expected to show the following year.
    today = QDate(2010, 12, 3);
    start();
    edit(ItemGroup::Payee, 1)->setText("甲");
    binding->remitterAccountChosen();
    // 年大写 comes from today's year and the account and 税号 from the row; 对勾 becomes a tick and 税限年
    // the next year.
    EXPECT_EQ(texts(ItemGroup::Remitter), (QStringList{"贰零壹零", "6222", "√", "2011", "T1"}));
    // Choosing an account leaves the payee side, the bill date and the new-bill flag alone, and
    // raises no prompt.
    EXPECT_EQ(text(ItemGroup::Payee, 1), "甲");
    EXPECT_EQ(billDate, today);
    EXPECT_FALSE(binding->state().newBill);
    EXPECT_TRUE(prompter.all().isEmpty());
}

TEST_P(RemitterTest, EnterInTheRemitterCapitalItemAndInAPurposeTwoItem)
{
    addItem(ItemGroup::Payee, "用途");
    addItem(ItemGroup::Payee, "用途");
    addItem(ItemGroup::Remitter, "金额");
    addItem(ItemGroup::Remitter, "金额大写");
    addItem(ItemGroup::Remitter, "用途");
    // A pick-set count of 1, with set 3 named 用途2. The last part expects Return in the first payee
    // 用途 to copy its text into the second.
    record.setRemitterPickSetCount(1);
    record.setRemitterPickSetName(3, "用途2");
    start();

    edit(ItemGroup::Remitter, 2)->setText("0.5");
    QTest::keyClick(edit(ItemGroup::Remitter, 2), Qt::Key_Return);
    // Return in the remitter 金额 fills the remitter capital item. The 用途 item still shows its name.
    EXPECT_EQ(texts(ItemGroup::Remitter), (QStringList{"0.50", "伍角整", "用途"}));
    // For 0.5 the state's amount text drops the leading zero.
    EXPECT_EQ(binding->state().amountText, ".50");

    edit(ItemGroup::Remitter, 3)->setText("差旅");
    QTest::keyClick(edit(ItemGroup::Remitter, 3), Qt::Key_Return);
    EXPECT_EQ(texts(ItemGroup::Remitter), (QStringList{"0.50", "伍角整", "差旅"}));
    EXPECT_EQ(window.focusWidget(), edit(ItemGroup::Payee, 1));

    edit(ItemGroup::Payee, 1)->setText("办公");
    QTest::keyClick(edit(ItemGroup::Payee, 1), Qt::Key_Return);
    EXPECT_EQ(texts(ItemGroup::Payee), (QStringList{"办公", "办公"}));
}

} // namespace
