/*
 * Drives the dialog that edits a template's payee or remitter print-item list and pick set,
 * pressing its buttons by caption. It then reads what the dialog saved into the TemplateRecord and
 * what it told the ScriptedPrompter. The fixture gives four payee items with the first in the pick
 * set, and messages are checked as the prompter's recorded texts.
 */
#include "editor/PrintItemsDialog.h"
#include "support/ScriptedPrompter.h"

#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

const QStringList PayeeFields{"ID", "收款人全称", "收款人账号", "年月日", "票据名称", "银行名称", "汇入省"};

struct PrintItems : ::testing::Test {
    TemplateRecord record;
    ScriptedPrompter prompter;
    void SetUp() override
    {
        record.setCount(ItemGroup::Payee, 4);
        for (int k = 1; k <= 4; ++k) {
            record.setName(ItemGroup::Payee, k, QStringLiteral("名%1").arg(k));
            record.setRect(ItemGroup::Payee, k, {k, k, 10, 10});
        }
        record.setPayeePickSetCount(1);
        record.setPayeePickSetName(1, "名1");
    }
    static void click(QDialog &d, const char *caption)
    {
        for (QPushButton *b : d.findChildren<QPushButton *>())
            if (b->text() == QString::fromUtf8(caption))
                return b->click();
        // Reached only when no button has the caption; FAIL returns from this helper, and the
        // failure is still recorded for the test.
        FAIL() << caption;
    }
};

TEST_F(PrintItems, ListsOpenFromTheRecordAndSaveBackInOrder)
{
    PrintItemsDialog d(PrintItemsDialog::Side::Payee, record, PayeeFields, prompter);
    EXPECT_EQ(d.printItemNames(), (QStringList{"名1", "名2", "名3", "名4"}));
    EXPECT_EQ(d.pickSetNames(), QStringList{"名1"});
    // Row 2 holds the third name, so deleting it leaves 名1, 名2, 名4.
    d.printItems()->setCurrentRow(2);
    click(d, "删除");
    d.addToPickSet(1);
    d.addToPickSet(1); // once only
    // Index 0 is 名1, which is already in the set, so the set grows only by 名2, to a count of 2.
    d.addToPickSet(0);
    click(d, "保存");
    EXPECT_EQ(record.count(ItemGroup::Payee), 3);
    // The old fourth name takes place 3, with place 3's position.
    EXPECT_EQ(record.name(ItemGroup::Payee, 3), "名4");
    EXPECT_EQ(record.rect(ItemGroup::Payee, 3).Left, 3);
    EXPECT_EQ(record.name(ItemGroup::Payee, 4), "名4"); // past the count, kept as it was
    EXPECT_EQ(record.payeePickSetCount(), 2);
    EXPECT_EQ(record.payeePickSetName(2), "名2");
}

TEST_F(PrintItems, AddingMovingAndTheirMessages)
{
    PrintItemsDialog payee(PrintItemsDialog::Side::Payee, record, PayeeFields, prompter);
    click(payee, "添加"); // nothing selected: the payee dialog says nothing
    for (int row : {0, 3, 4, 5}) { // the record's own columns are refused
        payee.allFields()->setCurrentRow(row);
        click(payee, "添加");
    }
    payee.allFields()->setCurrentRow(1);
    click(payee, "添加");
    EXPECT_EQ(payee.printItemNames().size(), 5);
    EXPECT_EQ(payee.printItemNames().last(), "收款人全称");
    payee.printItems()->setCurrentRow(0);
    // Moving up from the first row gives the payee run's only message; moving down then takes the
    // selection to row 1.
    click(payee, "上移");
    click(payee, "下移");
    EXPECT_EQ(payee.printItems()->currentRow(), 1);
    EXPECT_EQ(payee.printItemNames().mid(0, 2), (QStringList{"名2", "名1"}));
    click(payee, "全选"); // brings every field, the refused ones too
    EXPECT_EQ(payee.printItemNames(), PayeeFields);
    click(payee, "全删除");
    EXPECT_TRUE(payee.printItemNames().isEmpty());
    EXPECT_EQ(payee.pickSetNames(), QStringList{"名1"}); // the pick set stays
    EXPECT_EQ(prompter.texts("message"), QStringList{"已经到达最前边！"});

    prompter.shown.clear();
    PrintItemsDialog remitter(PrintItemsDialog::Side::Remitter, record, {"ID", "汇出公司名称"}, prompter);
    click(remitter, "添加");
    remitter.allFields()->setCurrentRow(0);
    click(remitter, "添加"); // the remitter dialog takes every name
    // Nothing is selected on the right, so deleting gives the second message.
    click(remitter, "删除");
    EXPECT_EQ(remitter.printItemNames(), QStringList{"ID"});
    EXPECT_EQ(prompter.texts("message"),
              (QStringList{"请在左边列表中选择一个字段！", "请在右边的列表中选择一个字段！"}));
}

TEST_F(PrintItems, TheSixtyFirstNameIsRefused)
{
    PrintItemsDialog d(PrintItemsDialog::Side::Remitter, record, {"汇出公司名称"}, prompter);
    d.allFields()->setCurrentRow(0);
    // Adds the same selected field until the capacity is reached, with no message along the way.
    while (d.printItemNames().size() < TemplateRecord::ItemCapacity)
        click(d, "添加");
    EXPECT_TRUE(prompter.texts("message").isEmpty());
    click(d, "添加");
    EXPECT_EQ(d.printItemNames().size(), 60);
    EXPECT_EQ(prompter.texts("message"), QStringList{"打印项目最多60个，不能再增加！"});
    click(d, "保存");
    EXPECT_EQ(record.count(ItemGroup::Remitter), 60);

    // The record refuses longer lists whole, whoever gives them.
    const QStringList many(61, "x");
    // saveItemLists returns the message and writes nothing when either list, the print items or
    // the pick set, holds 61 names.
    EXPECT_EQ(saveItemLists(record, ItemGroup::Remitter, many, {}), "打印项目最多60个，不能再增加！");
    EXPECT_EQ(saveItemLists(record, ItemGroup::Payee, {"a"}, many), "需一次选定的打印项目最多60个，不能再增加！");
    EXPECT_EQ(record.count(ItemGroup::Remitter), 60);
    EXPECT_EQ(record.count(ItemGroup::Payee), 4);
}

} // namespace
