// The PostgreSQL client library is opened only when a server is asked for:
// this program is not linked with it, as the real one is not.
#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"
#include "store/StoreError.h"
#include "store/OfficeData.h"

#include <QFile>
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#endif

namespace {

bool libpqLoaded()
{
#ifdef _WIN32
    return GetModuleHandleW(L"libpq.dll") != nullptr;
#else
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libpq.so");
#endif
}

TEST(ServerLibrary, OpenedOnlyWhenAServerIsNamed)
{
    ScriptedPrompter prompter;
    {
        TestAppDir local(false);
        local.write("data/zpdata.sql", "create table 字典 (字段名称 varchar(50), 字典内容 varchar(100));\n");
        OfficeData data(prompter);
        data.connectDatabase(local.appDir());
        data.disconnectDatabase();
    }
    EXPECT_FALSE(libpqLoaded()) << "a desk on its own file loaded libpq";

    TestAppDir server(false);
    server.write("data/zpdata.sql", "create table 字典 (字段名称 varchar(50), 字典内容 varchar(100));\n");
    server.write("data/connection.conf", "host=" + server.path("data").toUtf8()
                                             + " port=5999 dbname=zhipiao user=postgres connect_timeout=2\n");
    OfficeData data(prompter);
    try {
        data.connectDatabase(server.appDir());
        ADD_FAILURE() << "connected to no server";
    } catch (const store::DatabaseError &e) {
        // libpq's own words about the socket it tried: the library was loaded and used.
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("无法连接数据库服务器："))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("5999")) << e.text().toStdString();
    }
    EXPECT_TRUE(libpqLoaded());
}

} // namespace
