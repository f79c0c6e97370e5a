/*
 * Tests the backup, restore and compaction commands against a fixture database, with a prompter
 * object supplying the user's choices. Its fileNames and answers lists feed the dialogs, and its
 * shown list records each prompt by kind. Each test drives one command, then checks the prompts,
 * the files left in the folders, and whether the connected database and its datasets still work.
 * The helpers read a file's bytes, count the print records of another database file through a
 * second store::Database, and check that the current data is as it was and still open.
 */
#include "MaintenanceFixture.h"
#include "maintenance/DatabaseFiles.h"
#include "maintenance/FileCommands.h"
#include "store/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace maintenance;

namespace {

struct FileCommands : MaintenanceFixture {
    QByteArray read(const QString &path) const
    {
        QFile f(path);
        // The result of open is not checked; a file that cannot be opened reads as empty bytes,
        // which a comparison then reports.
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // The print records in a database file other than the connected one.
    int recordsIn(const QString &file) const
    {
        // A second connection is used so that the count comes from what is in the file itself, not
        // from the fixture's connection.
        store::Database other;
        other.open(file);
        return other.scalar("select count(*) from 打印数据").toInt();
    }
    // Nothing of the current data changed and the program still works on it.
    void expectUntouched(int records)
    {
        // Both the connection and the print records dataset are checked, since a command could
        // leave one of them usable and not the other.
        EXPECT_TRUE(data.database.isOpen());
        EXPECT_EQ(count(), records);
        EXPECT_TRUE(data.printRecords.isOpen());
        EXPECT_EQ(data.printRecords.recordCount(), records);
    }
};

TEST_F(FileCommands, BackupWhileARecordIsBeingEditedHoldsTheCommittedRows)
{
    addRecords(3);
    data.openPrintRecords(kBank, kBill);
    // The edit is left unposted, so the backup must hold only committed rows; the value set here
    // must not appear in it.
    data.printRecords.edit();
    data.printRecords.setValue("用途", "未保存的修改");
    QDir().mkpath(dir.path("backup"));
    // The name is given without an extension; the command appends .db.
    prompter.fileNames = {dir.path("backup/三月")};

    const QString done = backupDatabaseFile(data, prompter, dir.appDir());

    EXPECT_EQ(prompter.texts("save"), QStringList{"请输入新生成的备份文件名称"});
    EXPECT_EQ(prompter.texts("message"), QStringList{"备份成功！"});
    const QString backup = dir.path("backup/三月.db"); // the default extension added
    EXPECT_EQ(done, "已备份到 " + QDir::toNativeSeparators(backup));
    // The chooser opened in the documents folder; the next opens where this one went.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The first chooser starts in the documents folder, or in the home folder when that location
    // is not a directory.
    EXPECT_EQ(prompter.chooserFolders, QStringList{QFileInfo(documents).isDir() ? documents : QDir::homePath()});
    // fileNames is used up, so the second chooser is cancelled and the command returns an empty
    // string. The second chooser still opened in the folder the first backup went to.
    EXPECT_EQ(backupDatabaseFile(data, prompter, dir.appDir()), ""); // cancelled
    EXPECT_EQ(prompter.chooserFolders.value(1), dir.path("backup"));
    EXPECT_EQ(checkProgramDatabase(backup), "");
    EXPECT_EQ(recordsIn(backup), 3);
    store::Database other;
    other.open(backup);
    EXPECT_EQ(other.scalar("select count(*) from 打印数据 where 用途 = '未保存的修改'").toInt(), 0);
    // Only the finished backup is in the folder, so no work file is left behind.
    EXPECT_EQ(QDir(dir.path("backup")).entryList(QDir::Files), QStringList{"三月.db"});
    // The edit goes on as it was.
    EXPECT_EQ(data.printRecords.state(), store::Dataset::State::Edit);
    data.printRecords.cancel();
    // A record added after the cancel reaches the database, so writes still work: 3 + 1 = 4.
    addRecords(1, 9);
    EXPECT_EQ(count(), 4);
}

TEST_F(FileCommands, BackupOverAnExistingFileAsksAndKeepsItWhenTheCopyFails)
{
    addRecords(2);
    const QString target = dir.path("old.db");
    dir.write("old.db", "an older backup");

    prompter.fileNames = {target};
    // Answering no to the overwrite question writes nothing and shows no message.
    prompter.answers = {false};
    backupDatabaseFile(data, prompter, dir.appDir());
    EXPECT_EQ(prompter.texts("ask"), QStringList{"文件已经存在，要覆盖吗?"});
    EXPECT_TRUE(prompter.texts("message").isEmpty());
    EXPECT_EQ(read(target), "an older backup");

    // The work file cannot be made (a folder is in its place): the old file stays.
    dir.write("old.db.part/x", "");
    // With a folder at old.db.part, the copy cannot be written beside the target first. The
    // failure message is shown and the old backup's bytes are kept.
    prompter.fileNames = {target};
    prompter.answers = {true};
    backupDatabaseFile(data, prompter, dir.appDir());
    ASSERT_EQ(prompter.texts("message").size(), 1);
    EXPECT_TRUE(prompter.texts("message")[0].startsWith("备份失败！"));
    EXPECT_EQ(read(target), "an older backup");

    QDir(dir.path("old.db.part")).removeRecursively();
    // shown is cleared so that texts("message") sees only this attempt's prompts.
    prompter.shown.clear();
    prompter.fileNames = {target};
    prompter.answers = {true};
    backupDatabaseFile(data, prompter, dir.appDir());
    EXPECT_EQ(prompter.texts("message"), QStringList{"备份成功！"});
    EXPECT_EQ(recordsIn(target), 2);
}

TEST_F(FileCommands, BackupRefusesTheDatabaseItselfAndAnOpenWrite)
{
    addRecords(2);
    // Renaming a copy over the open file would leave the program writing to
    // a file without a name: everything written after it would be lost.
    prompter.fileNames = {database()};
    // The database file exists, so the overwrite question is asked and answered yes; the refusal
    // must still come.
    prompter.answers = {true};
    backupDatabaseFile(data, prompter, dir.appDir());
    ASSERT_EQ(prompter.texts("message").size(), 1);
    EXPECT_TRUE(prompter.texts("message")[0].startsWith("备份失败！"));
    // The record added after the refused backup must reach the file: counted through another
    // connection after disconnecting, 2 + 1 = 3.
    addRecords(1, 50);
    data.disconnectDatabase();
    EXPECT_EQ(recordsIn(database()), 3);
    data.reconnectDatabase();

    // Inside a write the copy would hold rows not yet committed.
    data.database.beginWrite();
    data.database.execute("delete from 打印数据", {});
    prompter.shown.clear();
    prompter.fileNames = {dir.path("b.db")};
    backupDatabaseFile(data, prompter, dir.appDir());
    ASSERT_EQ(prompter.texts("message").size(), 1);
    EXPECT_TRUE(prompter.texts("message")[0].startsWith("备份失败！"));
    // The target file is not even created.
    EXPECT_FALSE(QFileInfo::exists(dir.path("b.db")));
    data.database.rollbackWrite();

    prompter.shown.clear();
    // fileNames is empty again, so the save chooser is cancelled and its prompt is the only one
    // recorded.
    backupDatabaseFile(data, prompter, dir.appDir()); // cancelled
    EXPECT_EQ(prompter.all(), QStringList{"请输入新生成的备份文件名称"});
}

TEST_F(FileCommands, RestoreRefusesWhatIsNotABackupBeforeAnythingChanges)
{
    addRecords(4);
    data.openPrintRecords(kBank, kBill);
    dir.write("notes.db", "not a database at all");
    {
        // other.db is a real SQLite database with one table of the expected name but none of the
        // program's other tables.
        sqlite3 *db = nullptr;
        sqlite3_open(dir.path("other.db").toUtf8().constData(), &db);
        sqlite3_exec(db, "create table 打印数据 (ID integer primary key, 金额 number)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // A backup cut short: its header promises pages that are not there.
    const QByteArray whole = read(database());
    dir.write("cut.db", whole.left(whole.size() / 2));

    const struct {
        const char *file, *why;
    } cases[] = {{"notes.db", "这个文件不是本程序的数据库，或者已经损坏：请选择本程序的数据库文件或它的备份。\nfile is not a database"},
                 {"other.db", "缺少数据表"}, {"cut.db", ""}, {"missing.db", "找不到文件"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.path(c.file);
        prompter.shown.clear();
        prompter.answers = {true};
        prompter.fileNames = {path};
        EXPECT_FALSE(restoreDatabaseFile(data, prompter, dir.appDir()));
        ASSERT_EQ(prompter.texts("message").size(), 1);
        const QString shown = prompter.texts("message")[0];
        EXPECT_TRUE(shown.startsWith("“" + path + "”不是有效的数据库备份。")) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.why))) << shown.toStdString();
        // After each refusal there is no safety copy, and the data folder holds only zpdata.db. So
        // each check runs before the live file is copied or moved.
        expectUntouched(4);
        EXPECT_FALSE(QFileInfo::exists(safetyCopyFile(dir.appDir())));
        EXPECT_EQ(QDir(dir.path("data")).entryList({"*.db*"}, QDir::Files), QStringList{"zpdata.db"});
    }

    // 否 at the question: no file is asked for.
    prompter.shown.clear();
    prompter.answers = {false};
    EXPECT_FALSE(restoreDatabaseFile(data, prompter, dir.appDir()));
    // Only the confirming question was shown: the file chooser was never reached.
    EXPECT_EQ(prompter.all(), QStringList{"恢复数据将覆盖现在的数据，继续吗?"});
    expectUntouched(4);
}

TEST_F(FileCommands, RestorePutsTheBackupInPlaceAndKeepsTheDataItReplaced)
{
    addRecords(2);
    prompter.fileNames = {dir.path("b.db")};
    // The backup holds two records; three more are added afterwards, so the live file holds five
    // when the restore runs.
    backupDatabaseFile(data, prompter, dir.appDir());
    addRecords(3, 10);

    prompter.shown.clear();
    prompter.answers = {true};
    prompter.fileNames = {dir.path("b.db")};
    EXPECT_TRUE(restoreDatabaseFile(data, prompter, dir.appDir()));

    EXPECT_EQ(prompter.texts("open"), QStringList{"请选择一个过去备份的数据库文件"});
    const QString safety = safetyCopyFile(dir.appDir());
    EXPECT_EQ(prompter.texts("message"), QStringList{"数据已经恢复。恢复前的数据保存在“" + safety + "”。"});
    EXPECT_TRUE(data.database.isOpen());
    EXPECT_EQ(count(), 2);
    // The safety copy holds the five records that were live, while the chosen backup is left with
    // its two.
    EXPECT_EQ(recordsIn(safety), 5);
    EXPECT_EQ(recordsIn(dir.path("b.db")), 2);
    // The safety copy sits beside zpdata.db in the data folder, and no other database file is left
    // there.
    EXPECT_EQ(QDir(dir.path("data")).entryList({"*.db*"}, QDir::Files),
              (QStringList{"zpdata.before-restore.db", "zpdata.db"}));

    // The safety copy is itself a backup: restoring it brings the five back.
    prompter.answers = {true};
    prompter.fileNames = {safety};
    EXPECT_TRUE(restoreDatabaseFile(data, prompter, dir.appDir()));
    EXPECT_EQ(count(), 5);
    // Restoring the safety copy puts the two-record data in its place, so the safety copy now
    // counts 2.
    EXPECT_EQ(recordsIn(safety), 2);
}

TEST_F(FileCommands, CompactionShrinksTheFileAndKeepsEveryRow)
{
    // 3000 rows are added and all but the first 100 deleted, which leaves free pages in the file.
    // The compacted file must fall below a fifth of the size measured here.
    addRecords(3000);
    data.database.execute("delete from 打印数据 where ID > 100", {});
    const qint64 before = QFileInfo(database()).size();
    const double total = data.database.scalar("select sum(金额) from 打印数据").toDouble();
    // One left by a run that stopped half-way is removed first.
    dir.write("data/new.db", "stale");

    EXPECT_TRUE(compactDatabaseFile(data, prompter, dir.appDir()));

    EXPECT_EQ(prompter.texts("message"), QStringList{"操作成功"});
    EXPECT_TRUE(data.database.isOpen());
    EXPECT_LT(QFileInfo(database()).size(), before / 5);
    EXPECT_EQ(count(), 100);
    EXPECT_DOUBLE_EQ(data.database.scalar("select sum(金额) from 打印数据").toDouble(), total);
    // The three indexes on the print table must still exist after the file is rebuilt.
    EXPECT_EQ(data.database
                  .scalar("select count(*) from sqlite_master where type = 'index' and tbl_name = '打印数据'")
                  .toInt(),
              3);
    // The work file new.db is removed once compaction finishes.
    EXPECT_FALSE(QFileInfo::exists(compactionWorkFile(dir.appDir())));
    // The records are open again, from the compacted file.
    ASSERT_TRUE(data.printRecords.isOpen());
    EXPECT_EQ(data.printRecords.recordCount(), 100);
}

// Every dataset open before a restore or a compaction is open again after
// it, on its row; the operator's row above all, which the password change
// edits ("数据集“operators”没有打开。" until a restart otherwise).
TEST_F(FileCommands, RestoreAndCompactionOpenAgainEveryDatasetThatWasOpen)
{
    // Two operators and an attached row are added before the backup, so the restore brings back
    // the rows the checks below look for.
    addRecords(5);
    data.database.execute("insert into 用户权限管理 (操作员姓名, 密码) values ('甲', 'x'), ('乙', 'y')", {});
    data.database.execute("insert into 附表 (打印序号1, 金额) values ('20240501_0003', 7)", {});
    prompter.fileNames = {dir.path("b.db")};
    backupDatabaseFile(data, prompter, dir.appDir());

    // The datasets are opened again at the top of each pass, so both commands start from the same
    // open state.
    for (const char *command : {"整理压缩数据文件", "恢复数据库文件"}) {
        SCOPED_TRACE(command);
        data.openPrintRecords(kBank, kBill);
        data.printRecords.moveTo(3); // 20240501_0003, with its attached row
        // The operators dataset is opened through a query with a parameter, so reopening it must
        // keep both its command text and its parameter value.
        data.operators.setCommandLines({"Select * from 用户权限管理", "where 操作员姓名 = ?"}, {"乙"});
        data.operators.open();
        data.openPayeeAccounts();
        data.openRemitterAccounts();
        data.dictionaryValues("币种");
        ASSERT_EQ(data.attachedRows.recordCount(), 1);

        prompter.answers = {true};
        prompter.fileNames = {dir.path("b.db")};
        EXPECT_TRUE(qstrcmp(command, "整理压缩数据文件") == 0 ? compactDatabaseFile(data, prompter, dir.appDir())
                                                              : restoreDatabaseFile(data, prompter, dir.appDir()));

        // Datasets that were open before the command must be open after it; those never opened
        // must stay closed.
        for (store::Dataset *ds : {&data.printRecords, &data.attachedRows, &data.operators, &data.payeeAccounts,
                 &data.remitterAccounts, &data.dictionary})
            EXPECT_TRUE(ds->isOpen()) << ds->objectName().toStdString();
        for (store::Dataset *ds : {&data.structureTable, &data.scratch, &data.totals, &data.valueChoices,
                 &data.accountLookup, &data.importTable})
            EXPECT_FALSE(ds->isOpen()) << ds->objectName().toStdString();
        EXPECT_EQ(data.printRecords.text("打印序号"), "20240501_0003");
        EXPECT_EQ(data.attachedRows.text("金额"), "7");
        EXPECT_EQ(data.operators.text("操作员姓名"), "乙");
        // A post through the reopened operators dataset must reach the connected file.
        data.operators.edit();
        data.operators.setValue("密码", "z");
        data.operators.post();
        EXPECT_EQ(data.database.scalar("select 密码 from 用户权限管理 where 操作员姓名 = '乙'").toString(), "z");
    }
}

TEST_F(FileCommands, FailedCompactionLeavesTheFileAndReconnects)
{
    addRecords(20);
    const QByteArray before = read(database());
    // A folder in the work file's place cannot be removed.
    dir.write("data/new.db/x", "");

    // The command returns true even when compaction fails; the failure shows only in the message.
    EXPECT_TRUE(compactDatabaseFile(data, prompter, dir.appDir()));

    ASSERT_EQ(prompter.texts("message").size(), 1);
    EXPECT_TRUE(prompter.texts("message")[0].startsWith("操作失败"));
    // The file's bytes are exactly as they were before the command.
    EXPECT_EQ(read(database()), before);
    EXPECT_TRUE(data.database.isOpen());
    EXPECT_EQ(count(), 20);
}

} // namespace
