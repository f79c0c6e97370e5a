/*
 * Checks the bill-template catalogue, a tree of banks that each hold their bills. The tree is
 * flattened so that every bank and every bill gets one absolute index, with a bank's index
 * followed by those of its bills. nodeAt and indexOf convert both ways, by names or by rows, and
 * refuse anything past either end. The same tree is written out as the GBK template list. The last
 * opened node and the template paths are kept under the danju folder.
 */
#include "templates/Catalogue.h"
#include "common/Gbk.h"
#include "support/TestAppDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace catalogue;

TEST(Catalogue, AbsoluteIndicesBothWays)
{
    struct Case {
        int index;
        const char *bank;
        const char *bill; // empty for a bank node
    };
    const Case cases[] = {
        {0, "新版支票", ""},
        {1, "新版支票", "转账支票"},
        {4, "新版支票", "背书"},
        {5, "中国建设银行", ""},
        {6, "中国建设银行", "转账支票"},
        {9, "中国建设银行", "无存根转账支票"},
        {33, "中国招商银行", "支票广东"},
    };
    for (const Case &c : cases) {
        auto node = nodeAt(c.index);
        ASSERT_TRUE(node) << c.index;
        EXPECT_EQ(node->bank, QString::fromUtf8(c.bank)) << c.index;
        EXPECT_EQ(node->bill, QString::fromUtf8(c.bill)) << c.index;
        EXPECT_EQ(node->isBill(), *c.bill != 0);
        EXPECT_EQ(indexOf(QString::fromUtf8(c.bank), QString::fromUtf8(c.bill)), c.index);
        EXPECT_EQ(indexOf(node->bankRow, node->billRow), c.index);
    }
    // Every node maps back to itself; nothing lies past the end.
    const int n = nodeCount();
    // The default tree holds 97 nodes, so index 96 is the last one and 97 is the first that is
    // refused.
    EXPECT_EQ(n, 20 + 77);
    for (int i = 0; i < n; ++i) {
        auto node = nodeAt(i);
        ASSERT_TRUE(node);
        EXPECT_EQ(indexOf(node->bankRow, node->billRow), i);
    }
    auto last = nodeAt(n - 1);
    EXPECT_EQ(last->bank, "华夏银行");
    EXPECT_EQ(last->bill, "背书");
    EXPECT_FALSE(nodeAt(n));
    EXPECT_FALSE(nodeAt(-1));
    EXPECT_FALSE(indexOf("华夏银行", "现金支票"));
    EXPECT_FALSE(indexOf("无此银行", ""));
    // The first bank owns indices 1 to 4, which are four bills, so bill row 4 lies past them. Bank
    // row 20 lies past the last bank.
    EXPECT_FALSE(indexOf(0, 4));
    EXPECT_FALSE(indexOf(20, -1));
}

TEST(Catalogue, AnEditedTreeIsIndexedAsItStands)
{
    // Indices run bank first, then its bills: 甲 0, 一 1, 二 2, 乙 3 with no bills, 丙 4, 三 5, which
    // gives a count of 6.
    Tree tree = {{"甲", {"一", "二"}}, {"乙", {}}, {"丙", {"三"}}};
    EXPECT_EQ(nodeCount(tree), 6);
    EXPECT_EQ(nodeAt(3, tree)->bank, "乙");
    EXPECT_FALSE(nodeAt(3, tree)->isBill());
    EXPECT_EQ(nodeAt(5, tree)->bill, "三");
    EXPECT_EQ(indexOf("丙", "三", tree), 5);
}

TEST(Catalogue, TemplateListIsGbkWithTabsAndCrLf)
{
    TestAppDir dir(false);
    QDir().mkpath(dir.path("danju"));
    ASSERT_FALSE(writeTemplateList(dir.appDir()));
    QFile f(dir.path("danju/danju.list"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    QByteArray head = gbk::encode(u"新版支票\r\n\t转账支票\r\n\t现金支票\r\n\t无存根支票\r\n\t背书\r\n"
                                  u"中国建设银行\r\n\t转账支票\r\n");
    EXPECT_TRUE(bytes.startsWith(head));
    EXPECT_TRUE(bytes.endsWith(gbk::encode(u"华夏银行\r\n\t转账支票\r\n\t无存根转账支票\r\n\t背书\r\n")));
    // Both counts equal the node count, so each node has a line of its own and no line ends in a
    // bare LF.
    EXPECT_EQ(bytes.count("\r\n"), nodeCount());
    EXPECT_EQ(bytes.count('\n'), nodeCount());
}

TEST(Catalogue, LastTemplateNodeReadAndWrite)
{
    TestAppDir dir(false);
    QDir().mkpath(dir.path("danju"));
    // With no Dj_No.txt the read still succeeds and falls back to index 1.
    EXPECT_TRUE(readLastTemplateNode(dir.appDir()).ok());
    EXPECT_EQ(readLastTemplateNode(dir.appDir()).index, 1);

    struct Case {
        QByteArray content;
        bool ok;
        int index;
    };
    // The first line is trimmed and must be a whole decimal number that names an existing node, 0
    // to 96. Later lines are ignored and a bare LF is accepted. Every refusal carries an error
    // text.
    const Case cases[] = {
        {"5\r\n", true, 5},
        {"0", true, 0},
        {" 12 \r\nignored\r\n", true, 12},
        {"96\n", true, 96},
        {"97\r\n", false, 0},  // names no node
        {"-1\r\n", false, 0},
        {"abc\r\n", false, 0},
        {"5x\r\n", false, 0},
        {"", false, 0},
        {"99999999999999\r\n", false, 0},
    };
    for (const Case &c : cases) {
        dir.write("danju/Dj_No.txt", c.content);
        LastTemplateNode no = readLastTemplateNode(dir.appDir());
        EXPECT_EQ(no.ok(), c.ok) << c.content.toStdString();
        if (c.ok) {
            EXPECT_EQ(no.index, c.index) << c.content.toStdString();
        } else {
            EXPECT_FALSE(no.error.isEmpty());
        }
    }

    ASSERT_FALSE(writeLastTemplateNode(dir.appDir(), 37));
    QFile f(dir.path("danju/Dj_No.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The index is written alone, followed by CRLF.
    EXPECT_EQ(f.readAll(), "37\r\n");
    EXPECT_EQ(readLastTemplateNode(dir.appDir()).index, 37);
}

TEST(Catalogue, TemplatePathsUnderTheBankFolder)
{
    // A path is the app folder, then danju, then the bank folder, then the bill name with the
    // given extension.
    AppDir app("/srv/zp");
    EXPECT_EQ(templatePath(app, "中国建设银行", "转账支票", ".dat"),
              "/srv/zp/danju/中国建设银行/转账支票.dat");
    EXPECT_EQ(templatePath(app, "新版支票", "背书", ".jpg"), "/srv/zp/danju/新版支票/背书.jpg");
    EXPECT_EQ(bankFolder(app, "信用社"), "/srv/zp/danju/信用社");
}
