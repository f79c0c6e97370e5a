// Two programs posting print records on one database file.
#include "store/StoreError.h"
#include "store/OfficeData.h"
#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"

#include <gtest/gtest.h>

namespace {

struct Program {
    ScriptedPrompter prompter;
    OfficeData data{prompter};

    explicit Program(const TestAppDir &dir)
    {
        data.mainWindow.selectedBill = [] {
            return std::optional<OfficeData::SelectedBill>({QStringLiteral("新版支票"), QStringLiteral("转账支票")});
        };
        data.mainWindow.dateOnScreen = [] { return OfficeData::ScreenDate{2026, 3, 5}; };
        data.connectDatabase(dir.appDir());
        // Waiting for the other program's write is what a clash looks like; keep it short here.
        data.database.execute(QStringLiteral("pragma busy_timeout = 200"));
        data.openPrintRecords(QStringLiteral("新版支票"), QStringLiteral("转账支票"));
    }
};

TEST(SerialRace, TwoProgramsNeverTakeOneSerial)
{
    TestAppDir dir;
    Program a(dir), b(dir);

    // b looks its serial up and, before it writes, a posts at the same moment:
    // a has to wait for b's write and then takes the next number.
    store::Dataset &bs = b.data.printRecords;
    auto rule = bs.events.beforePost;
    bool aPostedMeanwhile = false;
    bs.events.beforePost = [&](store::Dataset &ds) {
        rule(ds);
        a.data.printRecords.append();
        EXPECT_THROW(a.data.printRecords.post(), store::DatabaseError); // the file is b's until b has written
        aPostedMeanwhile = true;
    };
    bs.append();
    bs.post();
    EXPECT_TRUE(aPostedMeanwhile);
    bs.events.beforePost = rule;
    EXPECT_EQ(bs.text("打印序号"), QStringLiteral("20260305_0001"));

    // a's refused post left its row as typed; posting again now takes the next serial.
    ASSERT_EQ(a.data.printRecords.state(), store::Dataset::State::Insert);
    a.data.printRecords.post();
    EXPECT_EQ(a.data.printRecords.text("打印序号"), QStringLiteral("20260305_0002"));
}

TEST(SerialRace, TheDatabaseRefusesASerialTwice)
{
    TestAppDir dir;
    Program a(dir), b(dir);
    a.data.printRecords.append();
    a.data.printRecords.post();
    const QString taken = a.data.printRecords.text("打印序号");

    // A serial typed by the operator is kept, unless another record has it.
    store::Dataset &bs = b.data.printRecords;
    bs.append();
    bs.setValue("打印序号", taken);
    bs.setValue("收款人全称", QStringLiteral("乙公司"));
    EXPECT_THROW(bs.post(), store::DatabaseError);
    EXPECT_EQ(bs.state(), store::Dataset::State::Insert);
    EXPECT_EQ(bs.text("收款人全称"), QStringLiteral("乙公司"));
    EXPECT_EQ(b.data.database.scalar(QStringLiteral("select count(*) from 打印数据"), {}).toInt(), 1);
}

TEST(SerialRace, APostRefusedAtCommitTakesItsSerialAfresh)
{
    TestAppDir dir;
    Program a(dir), b(dir);
    // b is reading the file: a can write but not commit until b is done.
    b.data.database.execute(QStringLiteral("begin"));
    b.data.database.scalar(QStringLiteral("select count(*) from 打印数据"));
    store::Dataset &as = a.data.printRecords;
    as.append();
    as.setValue("收款人全称", QStringLiteral("甲公司"));
    EXPECT_THROW(as.post(), store::DatabaseError);
    ASSERT_EQ(as.state(), store::Dataset::State::Insert);
    EXPECT_EQ(as.text("收款人全称"), QStringLiteral("甲公司"));
    EXPECT_EQ(as.text("打印序号"), QString()); // the serial taken in the refused write is not kept
    b.data.database.execute(QStringLiteral("commit"));

    // a's refused write left the file free: b posts first and takes the first serial.
    b.data.printRecords.append();
    b.data.printRecords.post();
    EXPECT_EQ(b.data.printRecords.text("打印序号"), QStringLiteral("20260305_0001"));
    as.post();
    EXPECT_EQ(as.text("打印序号"), QStringLiteral("20260305_0002"));
    EXPECT_EQ(a.data.database.scalar(QStringLiteral("select count(*) from 打印数据"), {}).toInt(), 2);
}

} // namespace
