// The engines' failures as the clerk reads them: the common ones in a Chinese
// sentence that says what to do, the engine's own text on the line after it.
#include "store/EngineErrors.h"
#include "store/SqliteEngine.h"
#include "store/StoreError.h"
#include "support/TestAppDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using store::EngineFailure;

// Each failure is built through the engine's own factory: SQLite failures from a result code,
// server failures from a connection flag or a SQLSTATE. Several codes share one sentence, for
// example both read-only SQLite codes and all four connection cases, so a sentence is tied to a
// group of codes rather than to one code.
TEST(EngineErrors, TheCommonFailuresOfBothEnginesGetTheClerksSentence)
{
    // Only the opening of each sentence is given, because the sentence goes on after it; the
    // connection cases end their opening with a colon.
    const struct {
        const char *what;
        EngineFailure failure;
        const char *sentenceStart; // nullptr: the engine's text alone
    } cases[] = {
        {"not a database", EngineFailure::sqlite(SQLITE_NOTADB, "file is not a database"), "这个文件不是本程序的数据库"},
        {"damaged", EngineFailure::sqlite(SQLITE_CORRUPT, "database disk image is malformed"), "数据库文件已经损坏"},
        {"busy", EngineFailure::sqlite(SQLITE_BUSY, "database is locked"), "数据库正被另一个程序使用"},
        {"locked", EngineFailure::sqlite(SQLITE_LOCKED, "database table is locked"), "数据被锁定"},
        {"disk full", EngineFailure::sqlite(SQLITE_FULL, "database or disk is full"), "磁盘已满"},
        {"read-only", EngineFailure::sqlite(SQLITE_READONLY, "attempt to write a readonly database"),
         "数据库文件只能读"},
        {"read-only folder", EngineFailure::sqlite(SQLITE_READONLY_DIRECTORY, "attempt to write a readonly database"),
         "数据库文件只能读"},
        {"cannot open", EngineFailure::sqlite(SQLITE_CANTOPEN, "unable to open database file"), "无法打开数据库文件"},
        {"sqlite other", EngineFailure::sqlite(SQLITE_ERROR, "no such column: x"), nullptr},
        {"sqlite unique", EngineFailure::sqlite(SQLITE_CONSTRAINT_UNIQUE, "UNIQUE constraint failed"), nullptr},
        {"server refused", EngineFailure::postgres(true, {}, "connection to server failed: Connection refused"),
         "无法连接数据库服务器："},
        {"server lost", EngineFailure::postgres(true, {}, "server closed the connection unexpectedly"),
         "无法连接数据库服务器："},
        {"connection class", EngineFailure::postgres(false, "08006", "connection failure"), "无法连接数据库服务器："},
        {"server shut down", EngineFailure::postgres(false, "57P01", "terminating connection due to administrator command"),
         "无法连接数据库服务器："},
        {"server disk full", EngineFailure::postgres(false, "53100", "could not extend file"), "数据库服务器的磁盘已满"},
        {"lock not available", EngineFailure::postgres(false, "55P03", "could not obtain lock"), "数据被另一个工作站锁定"},
        {"deadlock", EngineFailure::postgres(false, "40P01", "deadlock detected"), "数据被另一个工作站锁定"},
        {"server read-only", EngineFailure::postgres(false, "25006", "cannot execute INSERT in a read-only transaction"),
         "数据库服务器现在只能读"},
        {"no privilege", EngineFailure::postgres(false, "42501", "permission denied for table 打印数据"),
         "登录数据库服务器的用户没有这项权限"},
        {"server other", EngineFailure::postgres(false, "42703", "column \"x\" does not exist"), nullptr},
        {"server unique", EngineFailure::postgres(false, "23505", "duplicate key value"), nullptr},
    };
    // Every case goes through clerkText alone, so the table sets the mapping for both engines
    // without opening either one.
    for (const auto &c : cases) {
        // The trace names the case, so a failed expectation inside the loop shows which failure
        // produced it.
        SCOPED_TRACE(c.what);
        const QString text = store::clerkText(c.failure);
        if (!c.sentenceStart) {
            // An unrecognised failure, such as a unique violation or a missing column, must come
            // back exactly as the engine worded it, with no sentence and no added line.
            EXPECT_EQ(text, c.failure.engineText);
            continue;
        }
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.sentenceStart))) << text.toStdString();
        // What to do, then the engine's own words on a line of their own.
        const QStringList lines = text.split('\n');
        // This is an ASSERT and not an EXPECT so that lines[1] is never read when the split gives
        // a single line.
        ASSERT_EQ(lines.size(), 2) << text.toStdString();
        // The first line must contain 请, so every common sentence asks the clerk to do something
        // rather than only naming the failure.
        EXPECT_TRUE(lines[0].contains("请")) << text.toStdString();
        EXPECT_EQ(lines[1], c.failure.engineText);
    }
    // A failure without the engine's words: the sentence alone.
    EXPECT_FALSE(store::clerkText(EngineFailure::sqlite(SQLITE_FULL, {})).contains('\n'));
}

// The engine itself says it so: a file that is no database, opened.
TEST(EngineErrors, TheSqliteEngineSaysItOfAFileThatIsNoDatabase)
{
    TestAppDir dir(false);
    // The 37-byte phrase repeated 40 times makes 1480 bytes of plain text. SQLite treats a
    // zero-length file as a new empty database, so the file must be non-empty for SQLite to reject
    // it.
    dir.write("notes.db", QByteArray("just some text, not a database at all").repeated(40));
    try {
        // The constructor is expected to throw. Reaching the next line means the file was opened,
        // and the test fails there.
        store::SqliteEngine engine(dir.path("notes.db"));
        FAIL() << "opened";
    } catch (const store::DatabaseError &e) {
        // The error thrown by the engine carries the same two-line form as clerkText: the sentence
        // first, then SQLite's own message after the newline.
        EXPECT_TRUE(e.text().startsWith("这个文件不是本程序的数据库")) << e.text().toStdString();
        EXPECT_TRUE(e.text().endsWith("\nfile is not a database")) << e.text().toStdString();
    }
}
