// Two programs started together on a folder without a database: each runs in
// a process of its own (this test program again, running only
// CreateRace.OneProgramStarting).
#include "store/StoreError.h"
#include "store/OfficeData.h"
#include "support/ProgramsAtOnce.h"
#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

const char *kFolderVariable = "ZP_CREATE_RACE_FOLDER";
const QByteArray kTablesMark = "tables: ";

QStringList programTables()
{
    QStringList t{"打印数据", "附表", "收款人帐户信息", "汇款人帐户信息", "字典", "用户权限管理"};
    t.sort();
    return t;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

TEST(CreateRace, OneProgramStarting)
{
    const QString folder = qEnvironmentVariable(kFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "one of the programs CreateRace.BothProgramsStartOnOneNewDatabase starts";
    // Both programs go at the same moment, whenever each got ready.
    const AppDir appDir(folder);
    waitToGo(appDir.path("go"));
    ScriptedPrompter prompter;
    OfficeData data(prompter);
    try {
        data.connectDatabase(appDir);
        std::printf(
            "%s%s\n", kTablesMark.constData(), sorted(data.database.tableNames()).join(',').toUtf8().constData());
    } catch (const store::DatabaseError &e) {
        ADD_FAILURE() << e.text().toStdString();
    }
}

TEST(CreateRace, BothProgramsStartOnOneNewDatabase)
{
    QFile schema(QStringLiteral(ZP_ASSETS_DIR) + "/data/zpdata.sql");
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
    const QByteArray schemaText = schema.readAll();
    const QByteArray expected = kTablesMark + programTables().join(',').toUtf8();

    for (int trial = 0; trial < 6; ++trial) {
        // Every other trial finds an empty file where the database belongs.
        const bool emptyFileThere = trial % 2 == 1;
        SCOPED_TRACE(testing::Message() << "trial " << trial << (emptyFileThere ? ", empty file there" : ""));
        TestAppDir dir(false);
        dir.write("data/zpdata.sql", schemaText);
        if (emptyFileThere)
            dir.write("data/zpdata.db", {});

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kFolderVariable, dir.appDir().root());
        ProgramsAtOnce programs(2, "CreateRace.OneProgramStarting", env);
        for (const QByteArray &output : programs.goAndFinish(dir.path("go")))
            EXPECT_TRUE(output.contains(expected)) << output.toStdString();

        // One database with the schema's tables, and no work file left beside it.
        EXPECT_EQ(QDir(dir.path("data")).entryList(QDir::Files), (QStringList{"zpdata.db", "zpdata.sql"}));
        store::Database db;
        db.open(dir.path("data/zpdata.db"));
        EXPECT_EQ(sorted(db.tableNames()), programTables());
    }
}
