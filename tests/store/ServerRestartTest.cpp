// A PostgreSQL connection across a server that stops and comes back, or that
// cuts a statement off: the first action after the server is back works, a
// transaction that went with the connection is not finished in a new session,
// and only a statement that changes nothing is sent twice.
#include "store/Database.h"
#include "store/LibPq.h"
#include "store/PostgresEngine.h"
#include "store/StoreError.h"
#include "support/TestAppDir.h"
#include "StoreEngines.h"

#include <QRegularExpression>
#include <QThread>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using namespace store;

namespace {

class ServerRestartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!engineReady(StoreEngine::PostgreSQL))
            GTEST_SKIP() << TestServer::instance().unavailable().toStdString();
        dir.write("data/s.sql", "create table 打印数据 (ID integer primary key autoincrement, 用途 varchar(30));\n");
        connection = TestServer::instance().newDatabase();
        db.connectServer(connection, dir.path("data/s.sql"));
    }
    void restartServer()
    {
        TestServer::instance().stop();
        TestServer::instance().start();
    }
    int rows(const QString &purpose)
    {
        return db.scalar("select count(*) from 打印数据 where 用途 = ?", {purpose}).toInt();
    }

    TestAppDir dir{false};
    QString connection;
    Database db;
    ServerRestart restart{StoreEngine::PostgreSQL};
};

} // namespace

// Whatever the first action after a restart is, it works at once and the
// session has the settings of the first one; a write is stored once.
TEST_F(ServerRestartTest, TheFirstActionAfterTheServerIsBackWorks)
{
    const QString kept = QStringLiteral("select count(*) from 打印数据");
    struct Case {
        const char *name;
        std::function<void(Database &)> action;
    };
    int written = 0;
    const Case cases[] = {
        {"a query prepared before the restart", [&](Database &d) { EXPECT_EQ(d.scalar(kept).toInt(), written); }},
        {"a new query", [&](Database &d) { EXPECT_EQ(d.scalar("select count(*) from 打印数据 where ID > ?", {0}).toInt(), written); }},
        {"a write",
         [&](Database &d) {
             EXPECT_EQ(d.execute("insert into 打印数据 (用途) values (?)", {QStringLiteral("写")}), 1);
             ++written;
         }},
        {"a write transaction",
         [&](Database &d) {
             d.beginWrite();
             d.execute("insert into 打印数据 (用途) values (?)", {QStringLiteral("写")});
             d.commitWrite();
             ++written;
         }},
        {"the table names", [](Database &d) { EXPECT_EQ(d.tableNames(), QStringList{"打印数据"}); }},
        {"a change of structure", [](Database &d) { d.execute("alter table 打印数据 add 备注 varchar(10)"); }},
    };
    EXPECT_EQ(db.scalar(kept).toInt(), 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restartServer();
        try {
            c.action(db);
        } catch (const DatabaseError &e) {
            ADD_FAILURE() << e.text().toStdString();
        }
        EXPECT_EQ(rows(QStringLiteral("写")), written);
        EXPECT_EQ(db.scalar("show client_min_messages").toString(), "warning");
        EXPECT_EQ(db.scalar("show client_encoding").toString(), "UTF8");
    }
}

// While the server is away every action fails with libpq's message, and the
// first one after it is back works.
TEST_F(ServerRestartTest, EveryActionWhileTheServerIsAwayFailsWithItsMessage)
{
    TestServer::instance().stop();
    for (int action = 0; action < 3; ++action) {
        try {
            db.execute("insert into 打印数据 (用途) values (?)", {QStringLiteral("停")});
            ADD_FAILURE() << "wrote with the server stopped";
        } catch (const DatabaseError &e) {
            EXPECT_TRUE(e.text().contains("connection") || e.text().contains("server")) << e.text().toStdString();
        }
    }
    TestServer::instance().start();
    EXPECT_EQ(db.execute("insert into 打印数据 (用途) values (?)", {QStringLiteral("停")}), 1);
    EXPECT_EQ(rows(QStringLiteral("停")), 1);
}

// A transaction whose connection was lost is over: what was left of it fails
// instead of running in a new session on its own, nothing of it is stored, and
// once it is rolled back the next action connects anew.
TEST_F(ServerRestartTest, ATransactionLostWithTheConnectionIsNotFinishedInANewSession)
{
    struct Case {
        const char *name;
        std::function<void(Database &)> afterRestart;
    };
    const Case cases[] = {
        {"its next statement", [](Database &d) { d.execute("insert into 打印数据 (用途) values (?)", {QStringLiteral("后")}); }},
        {"its commit", [](Database &d) { d.commitWrite(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.beginWrite();
        db.execute("insert into 打印数据 (用途) values (?)", {QStringLiteral("前")});
        restartServer();
        EXPECT_THROW(c.afterRestart(db), DatabaseError);
        db.rollbackWrite();
        EXPECT_EQ(rows(QStringLiteral("前")), 0);
        EXPECT_EQ(rows(QStringLiteral("后")), 0);
    }
}

// A statement the server cut off while running it (its session ended by
// another): a query runs once more on a new connection and answers; a write
// is not sent again (it might have been stored), it fails and stays unwritten.
TEST_F(ServerRestartTest, AStatementCutOffIsSentAgainOnlyWhenItChangesNothing)
{
    Database other;
    other.connectServer(connection, dir.path("data/s.sql"));
    auto cutOff = [&](const std::function<void()> &statement) {
        std::atomic<bool> done{false};
        // Cut off while it runs (sleeps), not while it is being prepared.
        // A thread of Qt's own: one Qt did not start crashed Qt on Windows
        // when it ended.
        const std::unique_ptr<QThread> killer(QThread::create([&] {
            while (!done && other.scalar("select count(pg_terminate_backend(pid)) from pg_stat_activity "
                                         "where pid <> pg_backend_pid() and wait_event = 'PgSleep' and query like ?",
                                         {QStringLiteral("%zp-cut%")})
                                    .toInt()
                        == 0) {
            }
        }));
        killer->start();
        try {
            statement();
        } catch (const DatabaseError &e) {
            ADD_FAILURE() << e.text().toStdString();
        }
        done = true;
        killer->wait();
    };

    cutOff([&] { EXPECT_EQ(db.scalar("select 7 from pg_sleep(1) where 'zp-cut' <> ''").toInt(), 7); });

    cutOff([&] {
        try {
            db.execute("insert into 打印数据 (用途) select 'zp-cut' from pg_sleep(1)", {});
            ADD_FAILURE() << "the write was not cut off, or was sent again";
        } catch (const DatabaseError &e) {
            EXPECT_FALSE(e.text().isEmpty());
        }
    });
    EXPECT_EQ(rows(QStringLiteral("zp-cut")), 0);
}

// A server host that does not answer is given up after a few seconds at each
// action, unless the connection string says how long to wait.
TEST_F(ServerRestartTest, AServerThatDoesNotAnswerIsGivenUpAfterAFewSeconds)
{
    QString plain = connection;
    plain.remove(QRegularExpression(QStringLiteral("\\s*connect_timeout=\\d+")));
    const struct {
        QString connection;
        const char *wait;
    } cases[] = {{plain, "5"}, {plain + " connect_timeout=3", "3"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.connection.toStdString());
        PostgresEngine engine(c.connection);
        PQconninfoOption *options = libPq().PQconninfo(engine.connection());
        QByteArray wait;
        for (PQconninfoOption *o = options; o && o->keyword; ++o)
            if (qstrcmp(o->keyword, "connect_timeout") == 0)
                wait = o->val;
        libPq().PQconninfoFree(options);
        EXPECT_EQ(wait, c.wait);
    }
}
