/*
 * Lets one store test run on either engine: each function branches on StoreEngine, with SQLite
 * using a file in the test folder and PostgreSQL the one shared TestServer, so stopping that
 * server drops every PostgreSQL connection at once.
 */
#include "StoreEngines.h"

#include <QFile>

std::string engineName(const ::testing::TestParamInfo<StoreEngine> &info)
{
    return info.param == StoreEngine::SQLite ? "SQLite" : "PostgreSQL";
}

bool engineReady(StoreEngine engine)
{
    // SQLite is always ready; PostgreSQL only when the server reports no reason for being
    // unavailable.
    return engine == StoreEngine::SQLite || TestServer::instance().unavailable().isEmpty();
}

void openTestDatabase(store::Database &db, StoreEngine engine, const TestAppDir &dir, const QString &schema)
{
    if (engine == StoreEngine::SQLite)
        db.openOrCreate(dir.path(QStringLiteral("data/t.db")), dir.path(schema));
    else
        db.connectServer(TestServer::instance().newDatabase(), dir.path(schema));
}

void copyShippedSchema(const TestAppDir &dir)
{
    QFile schema(QStringLiteral(ZP_ASSETS_DIR) + "/data/zpdata.sql");
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
    dir.write(QStringLiteral("data/zpdata.sql"), schema.readAll());
}

void useEngine(const TestAppDir &dir, StoreEngine engine)
{
    // Each call creates another database on the server, so the connection file names a fresh,
    // empty one.
    if (engine == StoreEngine::PostgreSQL)
        dir.write(QStringLiteral("data/connection.conf"), TestServer::instance().newDatabase().toUtf8() + '\n');
}

void loseDatabase(store::Database &db, StoreEngine engine)
{
    if (engine == StoreEngine::PostgreSQL)
        TestServer::instance().stop();
    else
        db.close();
}

void restoreDatabase(store::Database &db, StoreEngine engine)
{
    // The connection finds the server back by itself, at its next statement.
    if (engine == StoreEngine::SQLite)
        db.reopen();
    else
        TestServer::instance().start();
}
