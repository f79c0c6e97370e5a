#include "common/FileReplace.h"
#include "support/TestAppDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using Identity = std::pair<quint64, quint64>;
const Identity kNoFile{0, 0};

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// The two ways a finished work file goes to its name, on the system the
// program runs on (a plain rename replaces a file on Linux and refuses on
// Windows, so each way is the system's own call there).
TEST(FileReplace, RenameOverReplacesRenameNewNeverDoes)
{
    struct Case {
        const char *what;
        bool taken;          // a file has the name already
        bool replacing;      // renameOver, else renameNew
        bool placed;         // the work file's bytes end under the name
    };
    const Case cases[] = {
        {"renameOver onto a free name", false, true, true},
        {"renameOver onto an older file", true, true, true},
        {"renameNew onto a free name", false, false, true},
        {"renameNew onto a taken name", true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestAppDir dir(false);
        const QString work = dir.path("账户.xlsx.work"), target = dir.path("账户.xlsx");
        dir.write("账户.xlsx.work", "new");
        if (c.taken)
            dir.write("账户.xlsx", "old");
        bool done;
        if (c.replacing) {
            const auto why = filereplace::renameOver(work, target);
            done = !why;
            EXPECT_TRUE(done) << why.value_or(QString()).toStdString();
        } else {
            done = filereplace::renameNew(work, target);
        }
        EXPECT_EQ(done, c.placed);
        EXPECT_EQ(bytesOf(target), c.placed ? QByteArray("new") : QByteArray("old"));
        // The work file is gone either way: nothing of its own is left beside.
        EXPECT_FALSE(QFile::exists(work));
    }
}

TEST(FileReplace, RenameOverSaysWhyItFailed)
{
    TestAppDir dir(false);
    const auto why = filereplace::renameOver(dir.path("missing.work"), dir.path("x.pdf"));
    ASSERT_TRUE(why);
    EXPECT_FALSE(why->isEmpty());
    EXPECT_FALSE(QFile::exists(dir.path("x.pdf")));
}

// A file put in another's place has another identity; the same file keeps
// its own however often it is looked at, and no file has none.
TEST(FileReplace, IdentityTellsAFilePutInAnothersPlace)
{
    TestAppDir dir(false);
    const QString db = dir.path("zpdata.db");
    dir.write("zpdata.db", "first");
    const auto first = filereplace::fileIdentity(db);
    EXPECT_NE(first, kNoFile);
    EXPECT_EQ(filereplace::fileIdentity(db), first);
    // Written to in place it stays the same file.
    {
        QFile f(db);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("more");
    }
    EXPECT_EQ(filereplace::fileIdentity(db), first);
    dir.write("other.db", "second");
    ASSERT_FALSE(filereplace::renameOver(dir.path("other.db"), db));
    EXPECT_NE(filereplace::fileIdentity(db), first);
    EXPECT_EQ(filereplace::fileIdentity(dir.path("none.db")), kNoFile);
}
