/*
 * Tests how the program picks its working folder, and how prepareAppFolder fills a per-user data
 * folder from the shipped files. chooseAppFolder is checked as a pure decision: it weighs whether
 * the program's own folder is writable and whether the shipped files lie in it. prepareAppFolder
 * then runs against temporary folders built with TestAppDir, so each case sees real copies,
 * permissions and a path that cannot be created. The later-start case runs prepareAppFolder twice
 * over the same facts and checks what the second run adds and what it keeps.
 */
#include "common/AppFolderChoice.h"
#include "support/TestAppDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

// A file that cannot be opened gives a marker text, so a missing copy fails the comparison with a
// readable value rather than an empty array.
static QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(AppFolderChoice, OwnFolderOnlyWhenPortableAndWritable)
{
    // writable and shippedBeside are the two inputs. expectOwn says whether the program's own
    // folder or the per-user data folder should win.
    struct Case { const char *what; bool writable; bool shippedBeside; bool expectOwn; };
    const Case cases[] = {
        {"portable, writable", true, true, true},
        {"portable, read-only", false, true, false},
        // Root can write into /usr/bin: the shipped files lying apart decide.
        {"installed, writable", true, false, false},
        {"installed, read-only", false, false, false},
    };
    for (const auto &c : cases) {
        AppFolderFacts facts;
        facts.ownFolder = QStringLiteral("/opt/zp/bin");
        facts.ownWritable = c.writable;
        // In the portable cases the shipped folder is the own folder written with a trailing
        // slash, so the choice must treat the two as one folder. In the installed cases it is a
        // separate share folder.
        facts.shippedFolder = c.shippedBeside ? QStringLiteral("/opt/zp/bin/") : QStringLiteral("/opt/zp/share/zhipiao");
        facts.dataFolder = QStringLiteral("/home/u/.local/share/zhipiao");
        // Only the portable, writable case keeps the own folder; every other case gets the data
        // folder.
        EXPECT_EQ(chooseAppFolder(facts), c.expectOwn ? facts.ownFolder : facts.dataFolder) << c.what;
    }
}

// The data folder of an installed program: a first start lays out the shipped
// files, a later one (after a package update) adds only what is new and keeps
// the user's records, templates and database.
TEST(AppFolderChoice, DataFolderGetsShippedFilesAndKeepsTheUsers)
{
    TestAppDir shipped(false), data(false);
    shipped.write("danju/danju.list", "shipped list");
    shipped.write("danju/新版支票/转账支票.dat", "shipped record");
    shipped.write("set/year.list", "shipped years");
    // The shipped list is made read-only so the test can check that its copy comes out writable
    // for the owner.
    QFile::setPermissions(shipped.path("set/year.list"), QFile::ReadOwner | QFile::ReadGroup);
    // This record already in the data folder stands for a file the user edited, which the first
    // preparation must keep.
    data.write("danju/新版支票/转账支票.dat", "the user's record");

    // The own folder is a bin subfolder, apart from the shipped root, so this is the installed
    // case and the data folder is chosen.
    AppFolderFacts facts{shipped.path("bin"), true, shipped.appDir().root(), data.appDir().root()};
    QString error;
    AppDir dir = prepareAppFolder(facts, &error);
    EXPECT_EQ(error, QString());
    EXPECT_EQ(dir.root(), data.appDir().root());
    EXPECT_EQ(readAll(data.path("danju/danju.list")), "shipped list");
    EXPECT_EQ(readAll(data.path("set/year.list")), "shipped years");
    EXPECT_TRUE(QFile::permissions(data.path("set/year.list")) & QFile::WriteOwner) << "the copy of a read-only shipped file";
    EXPECT_EQ(readAll(data.path("danju/新版支票/转账支票.dat")), "the user's record");
    // The data subfolder is created even though nothing was shipped into it.
    EXPECT_TRUE(QFileInfo(data.path("data")).isDir());

    // A later start: a newly shipped file arrives, the user's changed list stays.
    data.write("danju/danju.list", "the user's list");
    shipped.write("ts/tip9.txt", "new tip");
    // The error is not checked on this second run; only the resulting files are compared.
    prepareAppFolder(facts, &error);
    EXPECT_EQ(readAll(data.path("danju/danju.list")), "the user's list");
    EXPECT_EQ(readAll(data.path("ts/tip9.txt")), "new tip");
}

TEST(AppFolderChoice, PortableFolderIsLeftAsItIs)
{
    TestAppDir own(false);
    // Own folder and shipped root are the same and writable, so the portable folder wins and the
    // data path is left alone.
    AppFolderFacts facts{own.appDir().root(), true, own.appDir().root(), own.path("elsewhere")};
    // Preset to a non-empty value so the test shows that success clears the error.
    QString error = "unset";
    EXPECT_EQ(prepareAppFolder(facts, &error).root(), own.appDir().root());
    EXPECT_EQ(error, QString());
    EXPECT_FALSE(QFileInfo::exists(own.path("elsewhere")));
}

TEST(AppFolderChoice, ADataFolderThatCannotBeMadeIsReported)
{
    TestAppDir shipped(false), blocker(false);
    shipped.write("set/year.list", "x");
    // A plain file sits where a parent of the data folder should be, so the data folder cannot be
    // created.
    blocker.write("file", "a file where the data folder should be");
    // The own folder is not writable, which forces the choice onto the data folder that cannot be
    // made.
    AppFolderFacts facts{shipped.path("bin"), false, shipped.appDir().root(), blocker.path("file/zhipiao")};
    QString error;
    prepareAppFolder(facts, &error);
    EXPECT_FALSE(error.isEmpty());
}
