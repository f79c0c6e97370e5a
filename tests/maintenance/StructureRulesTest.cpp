#include "maintenance/StructureRules.h"

#include <gtest/gtest.h>

using namespace maintenance;

TEST(StructureRules, FieldNamesArePlainNamesOnly)
{
    struct Case {
        const char *name;
        bool ok;
    } cases[] = {
        {"用途2", true},           {"Remark_1", true}, {"_x", true},           {"收款人其他4", true},
        {"", false},               {"a b", false},     {"[x]", false},         {"x'; drop table 打印数据;--", false},
        {"\"x\"", false},          {"2用途", false},   {"a-b", false},         {"a;b", false},
        {"a\tb", false},           {"金额(元)", false}, {"a.b", false},         {"用途 ", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(checkFieldName(QString::fromUtf8(c.name)).isEmpty(), c.ok) << c.name;
    EXPECT_TRUE(checkFieldName(QString(64, QLatin1Char('a'))).isEmpty());
    EXPECT_FALSE(checkFieldName(QString(65, QLatin1Char('a'))).isEmpty());
    // The message names what was typed.
    EXPECT_TRUE(checkFieldName("a b").contains("“a b”"));
}

TEST(StructureRules, LengthIsANumberFromOneTo4000)
{
    EXPECT_EQ(fieldLength("60"), 60);
    EXPECT_EQ(fieldLength(" 1 "), 1);
    EXPECT_EQ(fieldLength("4000"), 4000);
    for (const char *bad : {"0", "4001", "", "abc", "-5", "12a", "1.5", "99999"})
        EXPECT_FALSE(fieldLength(bad)) << bad;
}

TEST(StructureRules, StatementsQuoteTheNamesAndFollowTheTypeChoice)
{
    EXPECT_EQ(addFieldStatement("打印数据", "用途2", 0, 40), "alter Table \"打印数据\" add \"用途2\" varchar(40) null");
    EXPECT_EQ(addFieldStatement("打印数据", "数9", 1, 40), "alter Table \"打印数据\" add \"数9\" number");
    EXPECT_EQ(addFieldStatement("打印数据", "到期", 2, 0), "alter Table \"打印数据\" add \"到期\" date");
    EXPECT_FALSE(addFieldStatement("打印数据", "x", -1, 10));
    EXPECT_FALSE(addFieldStatement("打印数据", "x", 3, 10));
    EXPECT_EQ(dropFieldStatement("附表", "品目名称"), "alter Table \"附表\" DROP \"品目名称\"");
}

TEST(StructureRules, KindsShownAndColumnsTheProgramNeeds)
{
    using store::FieldKind;
    EXPECT_EQ(typeChoiceFor(FieldKind::Text), "字符串");
    EXPECT_EQ(typeChoiceFor(FieldKind::Float), "数字");
    EXPECT_EQ(typeChoiceFor(FieldKind::Date), "日期");
    for (FieldKind k : {FieldKind::Integer, FieldKind::AutoNumber, FieldKind::Currency, FieldKind::Bcd,
                        FieldKind::Memo, FieldKind::Boolean, FieldKind::Unknown})
        EXPECT_EQ(typeChoiceFor(k), "未知类型");

    for (const char *c : {"ID", "打印序号", "年月日", "金额", "银行名称", "票据名称", "id"})
        EXPECT_TRUE(isProgramColumn("打印数据", c)) << c;
    EXPECT_TRUE(isProgramColumn("附表", "打印序号1"));
    EXPECT_TRUE(isProgramColumn("用户权限管理", "密码"));
    EXPECT_FALSE(isProgramColumn("打印数据", "用途"));
    EXPECT_FALSE(isProgramColumn("附表", "打印序号"));
    EXPECT_FALSE(isProgramColumn("其他表", "ID"));
}
