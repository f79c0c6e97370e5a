#pragma once
#include "store/Database.h"
#include "support/TestAppDir.h"
#include "support/TestServer.h"

#include <QString>
#include <gtest/gtest.h>
#include <string>

// The store's tests run on both engines: the SQLite file and a PostgreSQL
// server this test program starts for itself (support/TestServer.h).
enum class StoreEngine { SQLite, PostgreSQL };

// The parameter's name in test names: "SQLite", "PostgreSQL".
std::string engineName(const ::testing::TestParamInfo<StoreEngine> &info);

// Skips the running test on PostgreSQL when no server can be started,
// printing why. True when the test goes on.
bool engineReady(StoreEngine engine);

// Connects db to a new database on the engine, its tables made from the
// schema script of the folder (SQLite: the file data/t.db in the folder).
void openTestDatabase(store::Database &db, StoreEngine engine, const TestAppDir &dir, const QString &schema);

// Copies the program's shipped schema script to data/zpdata.sql of the folder.
void copyShippedSchema(const TestAppDir &dir);

// Points the application folder at a new database on the engine: for
// PostgreSQL, data/connection.conf names it.
void useEngine(const TestAppDir &dir, StoreEngine engine);

// Takes the database away from under a connected db, as a desk meets it: the
// PostgreSQL server stops; an SQLite file has no server to lose, so its
// connection is closed instead.
void loseDatabase(store::Database &db, StoreEngine engine);
// Brings it back: the server starts again, and nothing else is done, so the
// next statement shows whether the connection finds it by itself; the SQLite
// connection opens again.
void restoreDatabase(store::Database &db, StoreEngine engine);
// Starts the PostgreSQL server again when a test that stopped it ends, however
// it ends, so the tests after it find it running.
struct ServerRestart {
    StoreEngine engine;
    ~ServerRestart()
    {
        if (engine == StoreEngine::PostgreSQL)
            TestServer::instance().start();
    }
};

#define ZP_STORE_ENGINES(Suite)                                                                                  \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values(StoreEngine::SQLite, StoreEngine::PostgreSQL),      \
                             engineName)

// In SetUp of a fixture over StoreEngine.
#define ZP_REQUIRE_ENGINE()                                                                                      \
    do {                                                                                                         \
        if (!engineReady(GetParam()))                                                                            \
            GTEST_SKIP() << TestServer::instance().unavailable().toStdString();                                  \
    } while (0)
