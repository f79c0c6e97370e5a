// News of print records another connection commits (the other desk), on both
// engines: the server says which template's records changed, the file only
// that something did; a desk hears nothing of its own writes, and the news
// goes on across a server restart.
#include "store/ConnectionFile.h"
#include "store/Database.h"
#include "store/PrintRecordNews.h"
#include "store/StoreError.h"
#include "StoreEngines.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace store;

namespace {

class PrintRecordNewsTest : public ::testing::TestWithParam<StoreEngine> {
protected:
    void SetUp() override
    {
        ZP_REQUIRE_ENGINE();
        dir.write("data/s.sql", "create table 打印数据 (ID integer primary key autoincrement, 打印序号 varchar(13), "
                                "银行名称 varchar(50), 票据名称 varchar(50), 用途 varchar(30));\n");
        openTestDatabase(desk, GetParam(), dir, "data/s.sql");
        if (GetParam() == StoreEngine::PostgreSQL)
            other.connectServer(connectionOf(desk), dir.path("data/s.sql"));
        else
            other.open(desk.filePath());
        PrintRecordNews::prepareServer(desk);
        PrintRecordNews::prepareServer(other); // made once, found by the second desk
        desk.watchCommits("zp_print_records");
    }
    static QString connectionOf(Database &db)
    {
        // The address the desk reached the server by: its socket folder, or
        // over the network the server's address and port.
        return db.scalar("select 'host=' || coalesce(host(inet_server_addr()), current_setting('unix_socket_directories')) "
                         "|| ' port=' || current_setting('port') || ' dbname=' || current_database() "
                         "|| ' user=' || current_user")
            .toString();
    }
    bool onServer() const { return GetParam() == StoreEngine::PostgreSQL; }
    // The news the desk hears within a few seconds (none: waits them out).
    QStringList newsWithin(int ms)
    {
        QStringList heard;
        (void)QTest::qWaitFor([&] {
            heard << desk.commitsElsewhere();
            return !heard.isEmpty();
        }, ms);
        heard.removeDuplicates();
        return heard;
    }
    void insert(Database &db, const QString &serial, const QString &bank, const QString &bill)
    {
        db.execute("insert into 打印数据 (打印序号, 银行名称, 票据名称) values (?, ?, ?)", {serial, bank, bill});
    }

    TestAppDir dir{false};
    Database desk, other;
    ServerRestart restart{GetParam()};
};

ZP_STORE_ENGINES(PrintRecordNewsTest);

// Each kind of change the other desk commits is heard, naming the templates
// whose records it touched (both, for a record moved to another template).
TEST_P(PrintRecordNewsTest, TheOtherDesksChangesAreHeardWithTheirTemplates)
{
    insert(other, "1", "工行", "转账支票");
    newsWithin(5000);
    const QString cheque = QStringLiteral("工行\n转账支票"), draft = QStringLiteral("工行\n汇票");
    const struct {
        const char *name;
        const char *statement;
        QStringList templates;
    } cases[] = {
        {"insert", "insert into 打印数据 (打印序号, 银行名称, 票据名称) values ('2', '工行', '转账支票')", {cheque}},
        {"update", "update 打印数据 set 用途 = '货款' where 打印序号 = '1'", {cheque}},
        {"moved", "update 打印数据 set 票据名称 = '汇票' where 打印序号 = '2'", {cheque, draft}},
        {"delete", "delete from 打印数据 where 打印序号 = '2'", {draft}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        other.execute(c.statement, {});
        QStringList heard = newsWithin(5000);
        heard.sort();
        QStringList expected = onServer() ? c.templates : QStringList{QString()};
        expected.sort();
        EXPECT_EQ(heard, expected);
        for (const QString &t : c.templates)
            EXPECT_TRUE(PrintRecordNews::concerns(heard, t.section('\n', 0, 0), t.section('\n', 1)));
        if (onServer()) {
            EXPECT_FALSE(PrintRecordNews::concerns(heard, "农行", "转账支票"));
        }
    }
    // A transaction of many rows is one notice per template.
    other.execute("begin");
    for (int i = 10; i < 60; ++i)
        insert(other, QString::number(i), "工行", "转账支票");
    other.execute("commit");
    EXPECT_EQ(newsWithin(5000), onServer() ? QStringList{cheque} : QStringList{QString()});
}

// The desk's own writes and a rolled-back write of the other are no news.
TEST_P(PrintRecordNewsTest, OwnWritesAndRolledBackOnesAreNoNews)
{
    insert(desk, "1", "工行", "转账支票");
    other.execute("begin");
    insert(other, "2", "工行", "转账支票");
    other.execute("rollback");
    EXPECT_EQ(newsWithin(1500), QStringList());
}

// The news goes on after the server restarted: the first statement connects
// anew and listens again, and says that news may have been missed meanwhile.
TEST_P(PrintRecordNewsTest, NewsGoesOnAfterTheServerRestarts)
{
    if (!onServer())
        GTEST_SKIP() << "a file has no server to restart";
    TestServer::instance().stop();
    EXPECT_EQ(desk.commitsElsewhere(), QStringList());
    TestServer::instance().start();
    EXPECT_EQ(desk.scalar("select count(*) from 打印数据").toInt(), 0);
    EXPECT_EQ(newsWithin(1000), QStringList{QString()});
    Database third;
    third.connectServer(connectionOf(desk), dir.path("data/s.sql"));
    insert(third, "3", "工行", "转账支票");
    EXPECT_EQ(newsWithin(5000), QStringList{QStringLiteral("工行\n转账支票")});
}

// The warning for a connection file with a password that other users may
// read: only the two together (on Windows, where the file's access list is
// not read, whenever it holds a password).
TEST(ConnectionFile, WarnsOfAPasswordOtherUsersMayRead)
{
    TestAppDir dir(false);
    const QString file = dir.path("data/connection.conf");
    const auto readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto own = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const struct {
        const char *text;
        QFileDevice::Permissions permissions;
        bool password;
        bool warned;
    } cases[] = {
        {"host=db dbname=zp user=zp password=geheim", readable, true, true},
        {"host=db dbname=zp user=zp password = 'a b'", QFileDevice::ReadOwner | QFileDevice::ReadGroup, true, true},
        {"postgresql://zp:geheim@db/zp", readable, true, true},
        {"host=db dbname=zp user=zp password=geheim", own, true, false},
        {"host=db dbname=zp user=zp", readable, false, false},
        {"host=db dbname=zp password=", readable, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        dir.write("data/connection.conf", c.text);
        ASSERT_TRUE(QFile::setPermissions(file, c.permissions));
        const QString warning = exposedPasswordWarning(file, QString::fromUtf8(c.text));
#ifdef Q_OS_WIN
        const bool warned = c.password;
#else
        const bool warned = c.warned;
#endif
        EXPECT_EQ(!warning.isEmpty(), warned) << warning.toStdString();
        if (warned) {
            EXPECT_TRUE(warning.contains("pgpass"));
            EXPECT_TRUE(warning.contains(QDir::toNativeSeparators(file)));
        }
    }
    EXPECT_EQ(exposedPasswordWarning(dir.path("data/none.conf"), "password=x"), QString());
}

} // namespace
