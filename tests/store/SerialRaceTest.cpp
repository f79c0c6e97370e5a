// Two programs posting print records on one database file.
#include "store/StoreError.h"
#include "store/TDataModule1.h"
#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"

#include <gtest/gtest.h>

namespace {

struct Program {
    ScriptedPrompter prompter;
    TDataModule1 dm{prompter};

    explicit Program(const TestAppDir &dir)
    {
        dm.mainWindow.selectedBill = [] {
            return std::optional<TDataModule1::SelectedBill>({QStringLiteral("新版支票"), QStringLiteral("转账支票")});
        };
        dm.mainWindow.dateOnScreen = [] { return TDataModule1::ScreenDate{2026, 3, 5}; };
        dm.connectDatabase(dir.appDir());
        // Waiting for the other program's write is what a clash looks like; keep it short here.
        dm.ADOConnection1.execute(QStringLiteral("pragma busy_timeout = 200"));
        dm.Open_Data(QStringLiteral("新版支票"), QStringLiteral("转账支票"));
    }
};

TEST(SerialRace, TwoProgramsNeverTakeOneSerial)
{
    TestAppDir dir;
    Program a(dir), b(dir);

    // b looks its serial up and, before it writes, a posts at the same moment:
    // a has to wait for b's write and then takes the next number.
    store::Dataset &bs = b.dm.ZpDataSet;
    auto rule = bs.events.beforePost;
    bool aPostedMeanwhile = false;
    bs.events.beforePost = [&](store::Dataset &ds) {
        rule(ds);
        a.dm.ZpDataSet.append();
        EXPECT_THROW(a.dm.ZpDataSet.post(), store::DatabaseError); // the file is b's until b has written
        aPostedMeanwhile = true;
    };
    bs.append();
    bs.post();
    EXPECT_TRUE(aPostedMeanwhile);
    bs.events.beforePost = rule;
    EXPECT_EQ(bs.text("打印序号"), QStringLiteral("20260305_0001"));

    // a's refused post left its row as typed; posting again now takes the next serial.
    ASSERT_EQ(a.dm.ZpDataSet.state(), store::Dataset::State::Insert);
    a.dm.ZpDataSet.post();
    EXPECT_EQ(a.dm.ZpDataSet.text("打印序号"), QStringLiteral("20260305_0002"));
}

TEST(SerialRace, TheDatabaseRefusesASerialTwice)
{
    TestAppDir dir;
    Program a(dir), b(dir);
    a.dm.ZpDataSet.append();
    a.dm.ZpDataSet.post();
    const QString taken = a.dm.ZpDataSet.text("打印序号");

    // A serial typed by the operator is kept, unless another record has it.
    store::Dataset &bs = b.dm.ZpDataSet;
    bs.append();
    bs.setValue("打印序号", taken);
    bs.setValue("收款人全称", QStringLiteral("乙公司"));
    EXPECT_THROW(bs.post(), store::DatabaseError);
    EXPECT_EQ(bs.state(), store::Dataset::State::Insert);
    EXPECT_EQ(bs.text("收款人全称"), QStringLiteral("乙公司"));
    EXPECT_EQ(b.dm.ADOConnection1.scalar(QStringLiteral("select count(*) from 打印数据"), {}).toInt(), 1);
}

TEST(SerialRace, APostRefusedAtCommitTakesItsSerialAfresh)
{
    TestAppDir dir;
    Program a(dir), b(dir);
    // b is reading the file: a can write but not commit until b is done.
    b.dm.ADOConnection1.execute(QStringLiteral("begin"));
    b.dm.ADOConnection1.scalar(QStringLiteral("select count(*) from 打印数据"));
    store::Dataset &as = a.dm.ZpDataSet;
    as.append();
    as.setValue("收款人全称", QStringLiteral("甲公司"));
    EXPECT_THROW(as.post(), store::DatabaseError);
    ASSERT_EQ(as.state(), store::Dataset::State::Insert);
    EXPECT_EQ(as.text("收款人全称"), QStringLiteral("甲公司"));
    EXPECT_EQ(as.text("打印序号"), QString()); // the serial taken in the refused write is not kept
    b.dm.ADOConnection1.execute(QStringLiteral("commit"));

    // a's refused write left the file free: b posts first and takes the first serial.
    b.dm.ZpDataSet.append();
    b.dm.ZpDataSet.post();
    EXPECT_EQ(b.dm.ZpDataSet.text("打印序号"), QStringLiteral("20260305_0001"));
    as.post();
    EXPECT_EQ(as.text("打印序号"), QStringLiteral("20260305_0002"));
    EXPECT_EQ(a.dm.ADOConnection1.scalar(QStringLiteral("select count(*) from 打印数据"), {}).toInt(), 2);
}

} // namespace
