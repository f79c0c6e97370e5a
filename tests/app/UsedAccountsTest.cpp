// The accounts the pickers offer come from the bills the office uses: a
// printed bill adds its payee and remitter as a saved one does, once.
//
// This file sorts after ServerLibraryTest.cpp on purpose: that test wants the
// server's client library not loaded yet, and these load it.
#include "app/EngineAppRun.h"
#include "editor/ItemEdit.h"

#include <QAction>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class UsedAccounts : public EngineAppRun {
protected:
    void SetUp() override
    {
        EngineAppRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The wide sample bill on paper of its own: no printer dialog, no question.
        w->command(QStringLiteral("自动设置打印机"))->trigger();
        // The sample cheque prints the remitter's bank, not its name: an item for it.
        TemplateRecord &r = w->record();
        const int remitterItems = r.count(ItemGroup::Remitter) + 1;
        r.setCount(ItemGroup::Remitter, remitterItems);
        r.setName(ItemGroup::Remitter, remitterItems, QStringLiteral("汇出公司名称"));
        r.setRect(ItemGroup::Remitter, remitterItems, {40, 10, 110, 20});
        w->rebuildCanvas();
        prompter.shown.clear();
    }
    int accounts(const char *table, const char *nameColumn, const QString &name) const
    {
        return data.database
            .scalar(QStringLiteral("select count(*) from %1 where %2 = ?").arg(table, nameColumn), {name})
            .toInt();
    }
    int payees(const QString &name) const { return accounts("收款人帐户信息", "收款人全称", name); }
    int remitters(const QString &name) const { return accounts("汇款人帐户信息", "汇出公司名称", name); }
    void typeRemitter(const QString &name)
    {
        ItemEdit *remitter = item(ItemGroup::Remitter, QStringLiteral("汇出公司名称"));
        ASSERT_NE(remitter, nullptr);
        remitter->setText(name);
    }
};

ZP_STORE_ENGINES(UsedAccounts);

TEST_P(UsedAccounts, APrintedBillAddsItsPayeeAndRemitterOnce)
{
    typeBill(QStringLiteral("甲公司"), QStringLiteral("100"));
    typeRemitter(QStringLiteral("乙公司"));
    w->printBillButton->click();
    ASSERT_TRUE(prompter.texts("error").isEmpty()) << prompter.all().join('|').toStdString();
    EXPECT_EQ(payees(QStringLiteral("甲公司")), 1);
    EXPECT_EQ(remitters(QStringLiteral("乙公司")), 1);
    EXPECT_EQ(data.database.scalar("select 收款人全称 from 打印数据").toString(), QStringLiteral("甲公司"));

    // The same names again, printed and saved: still one account each.
    typeBill(QStringLiteral("甲公司"), QStringLiteral("200"));
    typeRemitter(QStringLiteral("乙公司"));
    w->printBillButton->click();
    w->saveButton->click();
    EXPECT_TRUE(prompter.texts("error").isEmpty()) << prompter.all().join('|').toStdString();
    EXPECT_EQ(data.database.scalar("select count(*) from 打印数据").toInt(), 2);
    EXPECT_EQ(payees(QStringLiteral("甲公司")), 1);
    EXPECT_EQ(remitters(QStringLiteral("乙公司")), 1);

    // A bill the printer dialog cancelled was not printed and adds nobody.
    w->command(QStringLiteral("自动设置打印机"))->trigger();
    typeBill(QStringLiteral("丙公司"), QStringLiteral("300"));
    w->printBillButton->click();
    EXPECT_EQ(prompter.texts("printer").size(), 1);
    EXPECT_EQ(payees(QStringLiteral("丙公司")), 0);
}

} // namespace
