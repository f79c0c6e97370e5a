// Two desks on one database, each a process of its own: this test's main
// window, and the other desk (this test program again, running only
// OtherDesk.Writes) adding, changing and deleting records of the template the
// window shows. While the clerk browses, the window follows within seconds,
// on the record the clerk stood on; a bill being typed is left alone.
//
// This file sorts after ServerLibraryTest.cpp on purpose: that test wants the
// server's client library not loaded yet, and these load it.
#include "app/EngineAppRun.h"
#include "app/PanelStatusBar.h"
#include "filling/BillBinding.h"
#include "search/SearchRun.h"
#include "views/DatasetGrid.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

const char *kFolderVariable = "ZP_OTHER_DESK_FOLDER";

} // namespace

// The other desk: one change to the records of the template named, then it
// ends. ZP_OTHER_DESK_DO holds "post|bank|bill|payee|amount",
// "void|bank|bill|serial|reason", "rename|serial|payee" or "delete|serial".
TEST(OtherDesk, Writes)
{
    const QString folder = qEnvironmentVariable(kFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "the other desk the WithOtherDesks tests start";
    const QStringList order = qEnvironmentVariable("ZP_OTHER_DESK_DO").split('|');
    ScriptedPrompter prompter;
    OfficeData data(prompter);
    data.connectDatabase(AppDir(folder));
    if (order[0] == "post") {
        data.mainWindow.selectedBill = [&] { return std::optional(OfficeData::SelectedBill{order[1], order[2]}); };
        data.openPrintRecords(order[1], order[2]);
        data.printRecords.append();
        data.printRecords.setValue("收款人全称", order[3]);
        data.printRecords.setValue("金额", order[4].toDouble());
        data.printRecords.post();
        return;
    }
    if (order[0] == "void") {
        data.mainWindow.selectedBill = [&] { return std::optional(OfficeData::SelectedBill{order[1], order[2]}); };
        data.openPrintRecords(order[1], order[2]);
        for (int i = 1; i <= data.printRecords.recordCount() && data.printRecords.text("打印序号") != order[3]; ++i)
            data.printRecords.moveTo(i);
        ASSERT_EQ(data.printRecords.text("打印序号"), order[3]);
        data.voidCurrentRecord(order[4]);
        return;
    }
    store::Database &db = data.database;
    if (order[0] == "rename")
        ASSERT_EQ(db.execute("update 打印数据 set 收款人全称 = ? where 打印序号 = ?", {order[2], order[1]}), 1);
    else
        ASSERT_EQ(db.execute("delete from 打印数据 where 打印序号 = ?", {order[1]}), 1);
}

namespace {

class WithOtherDesks : public EngineAppRun {
protected:
    void SetUp() override
    {
        EngineAppRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        bank = data.printRecords.commandValues().value(0).toString();
        bill = data.printRecords.commandValues().value(1).toString();
        // The wide sample bill on paper of its own: no question about items off the page.
        w->command(QStringLiteral("自动设置打印机"))->trigger();
    }

    // Runs the other desk to its end.
    void otherDesk(const QStringList &order)
    {
        QProcess other;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kFolderVariable, dir.appDir().root());
        env.insert("ZP_OTHER_DESK_DO", order.join('|'));
        other.setProcessEnvironment(env);
        other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        other.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=OtherDesk.Writes"});
        ASSERT_TRUE(other.waitForFinished(60000));
        const QByteArray said = other.readAllStandardOutput();
        ASSERT_EQ(other.exitCode(), 0) << said.toStdString();
        ASSERT_TRUE(said.contains("[  PASSED  ] 1 test")) << said.toStdString();
    }
    void otherDeskPosts(const QString &payeeName, int amount)
    {
        otherDesk({"post", bank, bill, payeeName, QString::number(amount)});
    }
    // The clerk's own bill, saved: the bill then shows its record.
    void saveBill(const QString &payeeName, const QString &amount)
    {
        typeBill(payeeName, amount);
        w->saveButton->click();
        ASSERT_TRUE(prompter.texts("error").isEmpty()) << prompter.all().join('|').toStdString();
    }
    bool listShows(int records)
    {
        return QTest::qWaitFor([&] { return data.printRecords.recordCount() == records; }, 10000);
    }
    QString position() const { return w->statusPanels()->panelText(3); }
    QString serial() const { return data.printRecords.text("打印序号"); }

    QString bank, bill;
};

ZP_STORE_ENGINES(WithOtherDesks);

// Added, changed and deleted at the other desk: the list, the count, the
// position, the bill read from the clerk's record and the date range's total
// follow, the clerk staying on the record they were on.
TEST_P(WithOtherDesks, ABrowsingDeskFollowsTheOtherDesk)
{
    saveBill(QStringLiteral("甲公司"), "100");
    saveBill(QStringLiteral("乙公司"), "200");
    saveBill(QStringLiteral("丙公司"), "300");
    w->setDateRangeToThisMonth();
    w->runDateRange(); // in serial order: 甲 乙 丙, and their total
    ASSERT_EQ(data.printRecords.recordCount(), 3);
    EXPECT_EQ(w->statusPanels()->panelText(1), search::totalText(600));
    data.printRecords.moveTo(2);
    const QString mine = serial();
    ASSERT_EQ(payee("收款人全称")->text(), QStringLiteral("乙公司"));
    ASSERT_FALSE(w->binding().billTyped());

    otherDeskPosts(QStringLiteral("丁公司"), 400);
    ASSERT_TRUE(listShows(4)) << position().toStdString();
    EXPECT_EQ(serial(), mine);
    EXPECT_EQ(position(), "2/4");
    EXPECT_EQ(w->recordGrid->model()->rowCount(), 4);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->statusPanels()->panelText(1) == search::totalText(1000); }, 5000))
        << w->statusPanels()->panelText(1).toStdString();

    otherDesk({"rename", mine, QStringLiteral("乙公司改名")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return payee("收款人全称")->text() == QStringLiteral("乙公司改名"); }, 10000));
    EXPECT_EQ(data.printRecords.text("收款人全称"), QStringLiteral("乙公司改名"));
    EXPECT_EQ(serial(), mine);

    // The record before the clerk's goes: the clerk's moves up, the clerk stays on it.
    data.printRecords.first();
    const QString oldest = serial();
    data.printRecords.moveTo(2);
    otherDesk({"delete", oldest});
    ASSERT_TRUE(listShows(3));
    EXPECT_EQ(serial(), mine);
    EXPECT_EQ(position(), "1/3");
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->statusPanels()->panelText(1) == search::totalText(900); }, 5000));
    EXPECT_TRUE(prompter.texts("error").isEmpty()) << prompter.all().join('|').toStdString();
}

// A bill being typed is left as it is while the other desk posts; the list
// follows once the clerk has saved it, with both bills stored once.
TEST_P(WithOtherDesks, ABillBeingTypedIsNotDisturbed)
{
    saveBill(QStringLiteral("甲公司"), "100");
    typeBill(QStringLiteral("正在输入的公司"), "250");
    ASSERT_TRUE(w->binding().billTyped());
    const QString position = this->position();
    otherDeskPosts(QStringLiteral("另一台的公司"), 400);
    QTest::qWait(3000);
    EXPECT_EQ(data.printRecords.recordCount(), 1);
    EXPECT_EQ(this->position(), position);
    EXPECT_EQ(payee("收款人全称")->text(), QStringLiteral("正在输入的公司"));
    EXPECT_EQ(payee("金额")->text(), QStringLiteral("250.00"));

    w->saveButton->click();
    EXPECT_TRUE(prompter.texts("error").isEmpty()) << prompter.all().join('|').toStdString();
    ASSERT_TRUE(listShows(3));
    EXPECT_EQ(data.printRecords.text("收款人全称"), QStringLiteral("正在输入的公司"));
    for (const char *name : {"甲公司", "正在输入的公司", "另一台的公司"})
        EXPECT_EQ(data.database.scalar("select count(*) from 打印数据 where 收款人全称 = ?", {QString::fromUtf8(name)}).toInt(), 1)
            << name;
}

// The server restarts while the clerk browses: the first command afterwards
// works without a word, and the desk follows the other one again, the changes
// made while it was away included.
TEST_P(WithOtherDesks, AfterAServerRestartTheFirstCommandWorksAndTheDesksSeeEachOtherAgain)
{
    if (GetParam() != StoreEngine::PostgreSQL)
        GTEST_SKIP() << "a file has no server to restart";
    saveBill(QStringLiteral("甲公司"), "100");
    TestServer::instance().stop();
    QTest::qWait(1500); // the desk's poll meets the closed connection
    TestServer::instance().start();
    otherDeskPosts(QStringLiteral("重启后的公司"), 400);
    prompter.shown.clear();
    w->newBillButton->click();
    typeBill(QStringLiteral("乙公司"), "200");
    w->saveButton->click();
    EXPECT_TRUE(prompter.texts("error").isEmpty()) << prompter.all().join('|').toStdString();
    ASSERT_TRUE(listShows(3)) << position().toStdString();
    otherDeskPosts(QStringLiteral("再一家公司"), 500);
    EXPECT_TRUE(listShows(4));
}

// A bill voided at the other desk is not printed here, though this desk's
// list was read before: the paper stays blank and the record as it was.
TEST_P(WithOtherDesks, ABillVoidedAtTheOtherDeskIsNotPrinted)
{
    saveBill(QStringLiteral("甲公司"), "100");
    const QString spoiled = serial();
    otherDesk({"void", bank, bill, spoiled, QStringLiteral("卡纸")});
    prompter.shown.clear();
    w->printButton->click(); // before the desk has followed the other one
    ASSERT_EQ(prompter.texts("notice").size(), 1) << prompter.all().join('|').toStdString();
    EXPECT_TRUE(prompter.texts("notice")[0].contains(QStringLiteral("作废"))) << prompter.texts("notice")[0].toStdString();
    EXPECT_TRUE(prompter.texts("error").isEmpty()) << prompter.all().join('|').toStdString();
    EXPECT_FALSE(QFile::exists(dir.path("bill.pdf")));
    EXPECT_EQ(data.database.scalar("select 打印次数 from 打印数据 where 打印序号 = ?", {spoiled}).toInt(), 0);
    EXPECT_EQ(data.database.scalar("select 作废原因 from 打印数据 where 打印序号 = ?", {spoiled}).toString(),
              QStringLiteral("卡纸"));
}

// A connection file holding a password that other users may read is warned
// of once, at start, and the program goes on.
TEST(ConnectionFileWarning, ShownOnceAtStart)
{
    if (!engineReady(StoreEngine::PostgreSQL))
        GTEST_SKIP() << TestServer::instance().unavailable().toStdString();
    AppRun run;
    run.dir.write("data/connection.conf",
                  TestServer::instance().newDatabase().toUtf8() + " password=geheim\n");
    QFile::setPermissions(run.dir.path("data/connection.conf"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    run.start();
    const QStringList warned = run.prompter.texts("message").filter(".pgpass");
    EXPECT_EQ(warned.size(), 1) << run.prompter.all().join('|').toStdString();
    EXPECT_TRUE(run.data.printRecords.isOpen());
}

} // namespace
