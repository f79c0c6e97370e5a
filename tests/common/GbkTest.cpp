/*
 * Checks the GBK helpers and the GBK text-file reader and writer. encodeCut must stop before any
 * character whose bytes would pass the limit. encode and decode must match fixed byte sequences in
 * both directions. The line writer must end every line with CR LF, and the reader must read back
 * what was written.
 */
#include "common/Gbk.h"
#include "common/TextFile.h"
#include "support/TestAppDir.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(Gbk, CutNeverSplitsACharacter)
{
    struct Case { QString text; int max; QByteArray expected; };
    // A two-byte character that would end past the limit is dropped whole: with a limit of 3, 中文
    // keeps only 中, and a中 with a limit of 2 keeps only a.
    const Case cases[] = {
        {"abc", 2, "ab"},
        {QString::fromUtf8("中文"), 3, gbk::encode(QString::fromUtf8("中"))},
        {QString::fromUtf8("中文"), 4, gbk::encode(QString::fromUtf8("中文"))},
        {QString::fromUtf8("a中"), 2, "a"},
        {"", 5, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gbk::encodeCut(c.text, c.max), c.expected) << c.text.toStdString() << " " << c.max;
}

// The bytes themselves, both ways: the Windows build converts through the
// system's code page 936 rather than Qt's codec, and must give the same.
TEST(Gbk, KnownBytesBothWays)
{
    struct Case { const char *utf8; QByteArray gbk; };
    const Case cases[] = {
        {"中文", "\xd6\xd0\xce\xc4"},
        {"壹仟贰佰圆整", "\xd2\xbc\xc7\xaa\xb7\xa1\xb0\xdb\xd4\xb2\xd5\xfb"},
        {"工商银行 No.1", "\xb9\xa4\xc9\xcc\xd2\xf8\xd0\xd0 No.1"},
        {"", ""},
    };
    for (const auto &c : cases) {
        // Each direction is compared with fixed bytes, not only with the other direction.
        EXPECT_EQ(gbk::encode(QString::fromUtf8(c.utf8)), c.gbk) << c.utf8;
        EXPECT_EQ(gbk::decode(c.gbk), QString::fromUtf8(c.utf8)) << c.utf8;
    }
}

TEST(TextFile, WritesCrLfGbkAndReadsBack)
{
    TestAppDir dir(false);
    QString p = dir.path("x.list");
    ASSERT_TRUE(textfile::writeGbkLines(p, {QString::fromUtf8("新版支票"), QString::fromUtf8("\t转账支票")}));
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    // The leading tab of the second line is kept as a byte, and every line, the last one included,
    // ends with CR LF.
    EXPECT_EQ(bytes, gbk::encode(QString::fromUtf8("新版支票")) + "\r\n" + "\t" + gbk::encode(QString::fromUtf8("转账支票")) + "\r\n");
    auto lines = textfile::readGbkLines(p);
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->value(1), QString::fromUtf8("\t转账支票"));
    // A file that cannot be read gives an empty optional rather than an empty list.
    EXPECT_FALSE(textfile::readGbkLines(dir.path("missing.txt")));
}
