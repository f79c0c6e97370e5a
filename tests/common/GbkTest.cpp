#include "common/Gbk.h"
#include "common/TextFile.h"
#include "support/TestAppDir.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(Gbk, CutNeverSplitsACharacter)
{
    struct Case { QString text; int max; QByteArray expected; };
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

TEST(TextFile, WritesCrLfGbkAndReadsBack)
{
    TestAppDir dir(false);
    QString p = dir.path("x.list");
    ASSERT_TRUE(textfile::writeGbkLines(p, {QString::fromUtf8("新版支票"), QString::fromUtf8("\t转账支票")}));
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes, gbk::encode(QString::fromUtf8("新版支票")) + "\r\n" + "\t" + gbk::encode(QString::fromUtf8("转账支票")) + "\r\n");
    auto lines = textfile::readGbkLines(p);
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->value(1), QString::fromUtf8("\t转账支票"));
    EXPECT_FALSE(textfile::readGbkLines(dir.path("missing.txt")));
}
