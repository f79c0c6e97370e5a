// A backup offered for restore holds only what the program makes.
#include "MaintenanceFixture.h"
#include "maintenance/DatabaseFiles.h"
#include "maintenance/FileCommands.h"
#include "maintenance/ProgramSchema.h"
#include "maintenance/StructureRules.h"
#include "store/Database.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace maintenance;

namespace {

// The dialogs of backup and restore are answered by the prompter: the file chosen comes from
// fileNames and yes or no from answers. The prompts shown are kept in shown, which each helper
// empties.
struct RestoreSchema : MaintenanceFixture {
    // A backup of the current data, then changed by statements run on it
    // outside the program.
    QString backupWith(const QString &name, const char *statements)
    {
        const QString path = dir.path(name);
        // The backup's save dialog is answered with this path, so the copy is written where the
        // test then changes it.
        prompter.fileNames = {path};
        backupDatabaseFile(data, prompter, dir.appDir());
        // The copy is opened with the SQLite library directly, not through the data module, so the
        // statements reach the file without passing through the program.
        sqlite3 *db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        char *error = nullptr;
        // If a statement failed, the backup would stay a plain copy and the case would prove
        // nothing. The message carries SQLite's own error text.
        EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
        // The backup's own prompts are dropped, so only the restore's messages are left to
        // compare.
        prompter.shown.clear();
        return path;
    }
    bool restore(const QString &path)
    {
        // Emptied again so each case sees only its own prompts. The single true answers the
        // question asked before the data is replaced.
        prompter.shown.clear();
        prompter.answers = {true};
        prompter.fileNames = {path};
        return restoreDatabaseFile(data, prompter, dir.appDir());
    }
};

TEST_F(RestoreSchema, ObjectsTheProgramDoesNotMakeAreRefusedAndNothingChanges)
{
    addRecords(3);
    data.database.execute("insert into 收款人帐户信息 (收款人全称) values ('甲公司')", {});
    const struct {
        const char *statements, *why;
    } cases[] = {
        // The trigger of the hostile backup: the next save would have deleted
        // the other records, emptied the accounts and planted a password.
        {"create trigger 清理 after insert on 打印数据 begin delete from 打印数据 where ID <> new.ID; "
         "delete from 收款人帐户信息; update 用户权限管理 set 密码 = 'planted'; end",
         "文件中有本程序不建立的触发器“清理”。"},
        {"create view 全部 as select * from 打印数据", "文件中有本程序不建立的视图“全部”。"},
        {"create table 其他 (a varchar(10))", "文件中有本程序不建立的数据表“其他”。"},
        {"create index 打印数据_用途 on 打印数据 (用途)", "文件中有本程序不建立的索引“打印数据_用途”。"},
        // One of the program's index names over other columns, or with a condition.
        {"drop index 附表_打印序号1; create index 附表_打印序号1 on 附表 (金额)",
         "文件中有本程序不建立的索引“附表_打印序号1”。"},
        {"drop index 字典_字段名称; create index 字典_字段名称 on 字典 (字段名称) where 字典内容 <> ''",
         "文件中有本程序不建立的索引“字典_字段名称”。"},
        {"alter table 字典 add column 长度 number as (length(字典内容))", "数据表“字典”的字段“长度”不是本程序建立的。"},
        {"alter table 字典 add column 备注 varchar(10) default 'x'", "数据表“字典”的字段“备注”不是本程序建立的。"},
        {"alter table 字典 add column 备注 varchar(10) not null default 'x'", "数据表“字典”的字段“备注”不是本程序建立的。"},
        {"drop table 字典; create table 字典 (字段名称 varchar(50), 字典内容 varchar(100) check (字典内容 <> 'x'))",
         "数据表“字典”的定义中有本程序不用的“check”。"},
        {"drop table 字典; create table 字典 (字段名称 varchar(50) references 打印数据 (ID) on delete cascade, "
         "字典内容 varchar(100))",
         "数据表“字典”的定义中有本程序不用的“references”。"},
    };
    // Each case writes its own file (hostile0.db, hostile1.db, and so on), so no case restores a
    // file changed by an earlier one.
    int i = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.statements);
        const QString backup = backupWith(QStringLiteral("hostile%1.db").arg(i++), c.statements);
        EXPECT_FALSE(restore(backup));
        // A refused restore shows exactly one message: the file and then the reason on its own
        // line. The checks below then show that nothing changed: the database is open with three
        // records and one account, and the records are open. No trigger or view was carried over,
        // and the data folder holds only zpdata.db, with no copy left beside it.
        EXPECT_EQ(prompter.texts("message"),
                  QStringList{"“" + backup + "”不是有效的数据库备份。\n" + QString::fromUtf8(c.why)});
        EXPECT_TRUE(data.database.isOpen());
        EXPECT_EQ(count(), 3);
        EXPECT_EQ(count("收款人帐户信息"), 1);
        EXPECT_TRUE(data.printRecords.isOpen());
        EXPECT_EQ(
            data.database.scalar("select count(*) from sqlite_master where type in ('trigger', 'view')").toInt(), 0);
        EXPECT_EQ(QDir(dir.path("data")).entryList({"*.db*"}, QDir::Files), QStringList{"zpdata.db"});
    }
}

// What the program itself does to its tables: columns added and retyped by
// the structure editor, and an older file without the search index.
TEST_F(RestoreSchema, TheProgramsOwnChangesAreRestored)
{
    addRecords(2);
    store::Database &db = data.database;
    // These are the statements the structure editor runs. The restore must accept their columns
    // and the retyped field as the program's own.
    db.execute(*addFieldStatement("打印数据", "用途2", 0, 40));
    db.execute(*addFieldStatement("附表", "日期1", 2, 0));
    db.changeColumnType("收款人帐户信息", "收款人简称", "varchar(80)");
    // Dropping the search index in the backup makes it look like an older file that never had one.
    const QString backup = backupWith("changed.db", "drop index 打印数据_日期");
    // One record is added after the backup, with serial 0009. A count of two after the restore
    // shows that the backup's rows replaced the live ones.
    addRecords(1, 9);

    EXPECT_TRUE(restore(backup));
    EXPECT_TRUE(prompter.texts("message").value(0).startsWith("数据已经恢复。")) << prompter.all().join('|').toStdString();
    EXPECT_EQ(count(), 2);
    EXPECT_TRUE(db.hasColumn("打印数据", "用途2"));
    EXPECT_TRUE(db.hasColumn("附表", "日期1"));
}

// bareWords keeps only the bare words of a statement. Quoted names of all three kinds, string
// literals, comments, numbers and punctuation drop out, and letter case stays. A word inside
// parentheses, as in check(a>0), is kept, so a check written only in a name, a default or a
// comment is never taken for a constraint.
TEST(ProgramSchemaWords, StringsQuotedNamesAndCommentsAreNoWords)
{
    const struct {
        const char *sql, *words;
    } cases[] = {
        {"CREATE TABLE 字典 (字段名称 VARCHAR(50), 字典内容 VARCHAR(100))", "CREATE TABLE 字典 字段名称 VARCHAR 字典内容 VARCHAR"},
        {"create table \"a \"\" check\" ([b check] number, `c check` number)", "create table number number"},
        {"create table t (a int default 'check''s' -- check\n, b /* check */ int)", "create table t a int default b int"},
        {"create table t (a varchar(10, 2) null)", "create table t a varchar null"},
        {"create table t (a int check(a>0))", "create table t a int check a"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(bareWords(QString::fromUtf8(c.sql)).join(' '), QString::fromUtf8(c.words)) << c.sql;
}

} // namespace
