// The data module on a PostgreSQL server shared by several desks.
#include "store/StoreError.h"
#include "store/OfficeData.h"
#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"
#include "StoreEngines.h"

#include <QFile>
#include <QSet>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kBank = QStringLiteral("新版支票");
const QString kBill = QStringLiteral("转账支票");

// One desk: its own data module and connection on the shared database.
struct Desk {
    ScriptedPrompter prompter;
    OfficeData data{prompter};
    OfficeData::ScreenDate date{2026, 3, 5};

    explicit Desk(const TestAppDir &dir)
    {
        data.mainWindow.selectedBill = [] { return std::optional<OfficeData::SelectedBill>({kBank, kBill}); };
        data.mainWindow.dateOnScreen = [this] { return date; };
        data.connectDatabase(dir.appDir());
        data.openPrintRecords(kBank, kBill);
    }
    QString post()
    {
        data.printRecords.append();
        data.printRecords.post();
        return data.printRecords.text("打印序号");
    }
};

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!engineReady(StoreEngine::PostgreSQL))
            GTEST_SKIP() << TestServer::instance().unavailable().toStdString();
        QFile schema(QStringLiteral(ZP_ASSETS_DIR) + "/data/zpdata.sql");
        ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
        dir.write("data/zpdata.sql", schema.readAll());
        useEngine(dir, StoreEngine::PostgreSQL);
    }
    TestAppDir dir{false};
};

} // namespace

TEST_F(ServerTest, PostgreSQLAFirstStartMakesTheTablesOnce)
{
    Desk a(dir), b(dir); // the second desk finds them made
    QStringList tables = b.data.database.tableNames();
    EXPECT_EQ(tables.size(), 6);
    EXPECT_FALSE(QFile::exists(dir.path("data/zpdata.db")));
    EXPECT_EQ(b.data.dictionaryValues("币种"), (QStringList{"￥", "$"}));
    EXPECT_EQ(a.data.printRecords.fieldKind("金额"), store::FieldKind::Float);
    a.data.attachedRows.close();
    EXPECT_EQ(a.data.database.columns("附表").at(7).kind, store::FieldKind::Currency);
}

// Desks of the program wait for each other's writes (DesksAtOnce); a writer
// that does not, such as another program on the server, can still take the
// serial a post looked up before the post writes it.
TEST_F(ServerTest, PostgreSQLASerialTakenByAnotherWriterIsCountedOn)
{
    Desk a(dir), b(dir);
    // b looks its serial up; before it writes, another writer stores the same number.
    store::Dataset &bs = b.data.printRecords;
    auto rule = bs.events.beforePost;
    QString taken;
    bs.events.beforePost = [&](store::Dataset &ds) {
        rule(ds);
        if (taken.isEmpty()) {
            taken = ds.text("打印序号");
            a.data.database.execute("insert into 打印数据 (打印序号, 年月日, 银行名称, 票据名称) values (?, ?, ?, ?)",
                                    {taken, "2026-03-05", kBank, kBill});
        }
    };
    const QString bSerial = b.post();
    bs.events.beforePost = rule;
    EXPECT_EQ(taken, "20260305_0001");
    EXPECT_EQ(bSerial, "20260305_0002"); // b lost the race and counted on
    EXPECT_EQ(a.data.database.scalar("select count(*) from 打印数据").toInt(), 2);
    const QString aSerial = taken;

    // A serial typed by the operator is not renumbered: the post is refused
    // and the row stays as typed.
    bs.append();
    bs.setValue("打印序号", aSerial);
    bs.setValue("收款人全称", QStringLiteral("乙公司"));
    EXPECT_THROW(bs.post(), store::UniqueConflict);
    EXPECT_EQ(bs.state(), store::Dataset::State::Insert);
    EXPECT_EQ(bs.text("打印序号"), aSerial);
    EXPECT_EQ(bs.text("收款人全称"), QStringLiteral("乙公司"));
}

TEST_F(ServerTest, PostgreSQLTwoProgramsPostingAtOnceLoseNothing)
{
    constexpr int kEach = 1000;
    QStringList serials[2];
    QString failures[2];
    auto desk = [&](int n) {
        try {
            Desk d(dir);
            d.data.printRecords.events.afterScroll = {};
            for (int i = 0; i < kEach; ++i)
                serials[n] << d.post();
        } catch (const store::DatabaseError &e) {
            failures[n] = QStringLiteral("after %1 posts: %2").arg(serials[n].size()).arg(e.text());
        }
    };
    // Threads of Qt's own: a desk's Qt objects made in a thread Qt did not
    // start crashed Qt on Windows when the thread ended.
    const std::unique_ptr<QThread> one(QThread::create(desk, 0)), two(QThread::create(desk, 1));
    one->start();
    two->start();
    one->wait();
    two->wait();
    EXPECT_EQ(failures[0], QString());
    EXPECT_EQ(failures[1], QString());
    QSet<QString> distinct;
    for (const QStringList &s : serials)
        for (const QString &serial : s)
            distinct.insert(serial);
    EXPECT_EQ(distinct.size(), 2 * kEach); // no serial twice
    Desk check(dir);
    EXPECT_EQ(check.data.database.scalar("select count(*) from 打印数据").toInt(), 2 * kEach); // none lost
    EXPECT_EQ(check.data.database.scalar("select count(distinct 打印序号) from 打印数据").toInt(), 2 * kEach);
}

TEST_F(ServerTest, PostgreSQLAServerStoppedUnderAnOpenDatasetLosesNoPost)
{
    Desk a(dir);
    a.post();
    store::Dataset &ds = a.data.printRecords;
    ds.append();
    ds.setValue("收款人全称", QStringLiteral("甲公司"));
    TestServer::instance().stop();
    try {
        ds.post();
        ADD_FAILURE() << "posted with the server stopped";
    } catch (const store::DatabaseError &e) {
        EXPECT_FALSE(e.text().isEmpty()); // the connection's own message
    }
    EXPECT_THROW(a.data.database.tableNames(), store::DatabaseError);
    // The row waits, as typed, for the server.
    EXPECT_EQ(ds.state(), store::Dataset::State::Insert);
    EXPECT_EQ(ds.text("收款人全称"), QStringLiteral("甲公司"));
    TestServer::instance().start();
    ds.post();
    EXPECT_EQ(ds.text("打印序号"), "20260305_0002");
    EXPECT_EQ(a.data.database.scalar("select count(*) from 打印数据").toInt(), 2);
}

TEST_F(ServerTest, PostgreSQLAServerThatCannotBeReachedIsReportedAtEveryAction)
{
    TestAppDir nowhere(false);
    nowhere.write("data/zpdata.sql", "create table 字典 (字段名称 varchar(50), 字典内容 varchar(100));\n");
    nowhere.write("data/connection.conf", "# no server listens there\nhost=" + nowhere.path("data").toUtf8()
                                              + " port=5999 dbname=zhipiao user=postgres connect_timeout=2\n");
    ScriptedPrompter prompter;
    OfficeData data(prompter);
    try {
        data.connectDatabase(nowhere.appDir());
        ADD_FAILURE() << "connected to no server";
    } catch (const store::DatabaseError &e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("无法连接数据库服务器："))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("5999")) << e.text().toStdString(); // libpq's own words
    }
    EXPECT_FALSE(QFile::exists(nowhere.path("data/zpdata.db"))); // no file instead
    EXPECT_THROW(data.openPrintRecords(kBank, kBill), store::DatabaseError);
    EXPECT_THROW(data.dictionaryValues("币种"), store::DatabaseError);
}
