// Restore and compaction beside another program saving bills on the same
// database file: the other program runs in a process of its own (this test
// program again, running only OtherProgram.SavingBills).
#include "MaintenanceFixture.h"
#include "maintenance/FileCommands.h"
#include "store/FileUseLock.h"
#include "store/StoreError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <cstdio>
#include <gtest/gtest.h>

using namespace maintenance;

namespace {

const char *kFolderVariable = "ZP_SAVING_PROGRAM_FOLDER";
const char *kWaitVariable = "ZP_SAVING_PROGRAM_WAIT";

void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

// The other program: saves bills one after another, saying so once each save
// has been reported done, until the file "stop" appears in the folder.
TEST(OtherProgram, SavingBills)
{
    const QString folder = qEnvironmentVariable(kFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "the other program the TwoPrograms tests start";
    const AppDir appDir(folder);
    ScriptedPrompter prompter;
    OfficeData data(prompter);
    data.mainWindow.selectedBill = [] {
        return std::optional(OfficeData::SelectedBill{MaintenanceFixture::kBank, MaintenanceFixture::kBill});
    };
    data.mainWindow.dateOnScreen = [] { return OfficeData::ScreenDate{2026, 3, 5}; };
    if (qEnvironmentVariableIsSet(kWaitVariable))
        data.database.setReplacementWait(qEnvironmentVariableIntValue(kWaitVariable));
    try {
        data.connectDatabase(appDir);
        data.openPrintRecords(MaintenanceFixture::kBank, MaintenanceFixture::kBill);
    } catch (const store::DatabaseError &e) {
        say("refused " + e.text());
        return;
    }
    say("ready");
    for (int i = 0; i < 5000 && !QFileInfo::exists(appDir.path("stop")); ++i) {
        try {
            data.printRecords.append();
            data.printRecords.setValue("用途", QStringLiteral("第%1张").arg(i));
            data.printRecords.post();
            say("saved " + data.printRecords.text("打印序号"));
        } catch (const store::DatabaseError &e) {
            data.printRecords.cancel();
            say("failed " + e.text());
        }
    }
}

namespace {

struct TwoPrograms : MaintenanceFixture {
    QProcess other;
    QByteArray output;

    ~TwoPrograms() override
    {
        if (other.state() != QProcess::NotRunning) {
            other.kill();
            other.waitForFinished(10000);
        }
    }
    void start(int waitMs = -1)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kFolderVariable, dir.appDir().root());
        if (waitMs >= 0)
            env.insert(kWaitVariable, QString::number(waitMs));
        other.setProcessEnvironment(env);
        other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        output.clear();
        other.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=OtherProgram.SavingBills"});
    }
    // Reads the other program's lines until `count` lines start with `mark`
    // (or it ends); the lines so far.
    QStringList waitFor(const QByteArray &mark, int count = 1)
    {
        for (;;) {
            int found = 0;
            for (const QByteArray &line : output.split('\n'))
                found += line.startsWith(mark) ? 1 : 0;
            if (found >= count || !other.waitForReadyRead(60000))
                break;
            output += other.readAllStandardOutput();
        }
        return lines();
    }
    QStringList lines() const { return QString::fromUtf8(output).split('\n', Qt::SkipEmptyParts); }
    void stop()
    {
        dir.write("stop", {});
        ASSERT_TRUE(other.waitForFinished(60000));
        output += other.readAllStandardOutput();
        EXPECT_EQ(other.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(other.exitCode(), 0) << output.toStdString();
    }
    // The serials the other program was told were saved.
    QStringList saved() const
    {
        QStringList out;
        for (const QString &line : lines())
            if (line.startsWith("saved "))
                out << line.mid(6);
        return out;
    }
    void expectAllThere(const QStringList &serials)
    {
        QSet<QString> there;
        data.printRecords.close();
        data.openPrintRecords(kBank, kBill);
        for (data.printRecords.first(); !data.printRecords.eof(); data.printRecords.next())
            there << data.printRecords.text("打印序号");
        for (const QString &s : serials)
            EXPECT_TRUE(there.contains(s)) << s.toStdString();
    }
};

TEST_F(TwoPrograms, RestoreAndCompactionWaitUntilTheOtherProgramHasEnded)
{
    addRecords(3);
    prompter.fileNames = {dir.path("b.db")};
    backupDatabaseFile(data, prompter, dir.appDir());
    start();
    ASSERT_TRUE(waitFor("ready").contains("ready")) << output.toStdString();
    waitFor("saved ", 20);

    // Nothing is closed and nothing replaced while the other program saves.
    prompter.shown.clear();
    EXPECT_FALSE(compactDatabaseFile(data, prompter, dir.appDir()));
    prompter.answers = {true};
    prompter.fileNames = {dir.path("b.db")};
    EXPECT_FALSE(restoreDatabaseFile(data, prompter, dir.appDir()));
    EXPECT_EQ(prompter.texts("message"),
              QStringList(2, store::FileUseLock::otherProgramsText()));
    EXPECT_TRUE(prompter.texts("message").value(0).startsWith("其他程序正在使用数据库"));
    EXPECT_TRUE(data.printRecords.isOpen());
    EXPECT_FALSE(QFileInfo::exists(dir.path("data/zpdata.before-restore.db")));
    waitFor("saved ", 40);
    stop();
    const QStringList serials = saved();
    ASSERT_GE(serials.size(), 40);
    for (const QString &line : lines())
        EXPECT_FALSE(line.startsWith("failed")) << line.toStdString();

    // The other program has ended: compaction runs, and keeps every bill.
    prompter.shown.clear();
    EXPECT_TRUE(compactDatabaseFile(data, prompter, dir.appDir()));
    EXPECT_EQ(prompter.texts("message"), QStringList{"操作成功"});
    EXPECT_EQ(count(), 3 + serials.size());
    expectAllThere(serials);
}

// A program that ended without closing anything (killed, crashed) holds the
// file no longer: maintenance runs, and what it saved is there.
TEST_F(TwoPrograms, AProgramThatCrashedBlocksNothing)
{
    start();
    waitFor("saved ", 5);
    other.kill();
    ASSERT_TRUE(other.waitForFinished(10000));
    output += other.readAllStandardOutput();
    const QStringList serials = saved();
    ASSERT_GE(serials.size(), 5);

    EXPECT_TRUE(compactDatabaseFile(data, prompter, dir.appDir()));
    EXPECT_EQ(prompter.texts("message"), QStringList{"操作成功"});
    expectAllThere(serials);
}

// While a restore or a compaction holds the file, a program starting waits
// for it, and says why when it waited too long.
TEST_F(TwoPrograms, AProgramStartingWhileTheFileIsReplacedWaits)
{
    ASSERT_EQ(data.database.takeSoleUse(), "");
    start(300);
    ASSERT_TRUE(other.waitForFinished(60000));
    output += other.readAllStandardOutput();
    EXPECT_EQ(lines().filter(QRegularExpression("^(refused|ready)")),
              QStringList{"refused 无法打开数据库文件“" + database() + "”：" + store::FileUseLock::beingReplacedText()});

    start();
    data.database.endSoleUse();
    EXPECT_TRUE(waitFor("saved ").contains("ready")) << output.toStdString();
    stop();
    // Back to sharing: no sole use while the other program was there.
    EXPECT_EQ(data.database.takeSoleUse(), "");
    data.database.endSoleUse();
}

// A file replaced under a program by other means than the program's own
// commands (by hand, say): its writes would go to a file that no longer has
// a name, and are refused with the reason instead.
TEST_F(TwoPrograms, AFileReplacedUnderTheProgramIsNotWrittenTo)
{
    addRecords(2);
    prompter.fileNames = {dir.path("b.db")};
    backupDatabaseFile(data, prompter, dir.appDir());
    addRecords(1, 9);
#ifdef Q_OS_WIN
    // Windows refuses to remove a file a program has open: the program's file
    // stays in place and its writes go on.
    EXPECT_FALSE(QFile::remove(database()));
    data.printRecords.append();
    data.printRecords.post();
    EXPECT_EQ(count(), 4);
    return;
#endif
    ASSERT_TRUE(QFile::remove(database()));
    ASSERT_TRUE(QFile::copy(dir.path("b.db"), database()));

    data.printRecords.append();
    data.printRecords.setValue("用途", "新的");
    try {
        data.printRecords.post();
        ADD_FAILURE() << "saved into a replaced file";
    } catch (const store::DatabaseError &e) {
        EXPECT_EQ(e.text(), store::Database::fileReplacedText());
    }
    EXPECT_THROW(data.database.execute("delete from 打印数据", {}), store::DatabaseError);
    data.printRecords.cancel();
    data.reconnectDatabase();
    EXPECT_EQ(count(), 2);
    data.printRecords.append();
    data.printRecords.post();
    EXPECT_EQ(count(), 3);
}

} // namespace
