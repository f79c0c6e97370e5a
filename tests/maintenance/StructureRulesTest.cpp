/*
 * These tests check the structure editor's rules as plain functions: which field names and lengths
 * pass, and the add and drop statements built from a type choice. They also check the type shown
 * for each field kind and the columns the program keeps for itself. A second fixture creates a
 * three-row table on the SQLite file or on a PostgreSQL server and runs the built statements
 * there. It shows that names are kept as typed and that the count of values longer than a length
 * is the same on both engines.
 */
#include "maintenance/StructureRules.h"
#include "store/Sql.h"
#include "store/StoreEngines.h"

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
    // Sixty-four characters pass and sixty-five do not.
    EXPECT_TRUE(checkFieldName(QString(64, QLatin1Char('a'))).isEmpty());
    EXPECT_FALSE(checkFieldName(QString(65, QLatin1Char('a'))).isEmpty());
    // The message names what was typed.
    EXPECT_TRUE(checkFieldName("a b").contains("“a b”"));
}

TEST(StructureRules, LengthIsANumberFromOneTo4000)
{
    // The text is trimmed and must be a whole number from 1 to 4000. Anything else gives no value.
    EXPECT_EQ(fieldLength("60"), 60);
    EXPECT_EQ(fieldLength(" 1 "), 1);
    EXPECT_EQ(fieldLength("4000"), 4000);
    for (const char *bad : {"0", "4001", "", "abc", "-5", "12a", "1.5", "99999"})
        EXPECT_FALSE(fieldLength(bad)) << bad;
}

TEST(StructureRules, StatementsQuoteTheNamesAndFollowTheTypeChoice)
{
    // Names are double-quoted and text adds varchar(n) null. A number ignores the length and a
    // date takes none.
    EXPECT_EQ(addFieldStatement("打印数据", "用途2", 0, 40), "alter Table \"打印数据\" add \"用途2\" varchar(40) null");
    EXPECT_EQ(addFieldStatement("打印数据", "数9", 1, 40), "alter Table \"打印数据\" add \"数9\" number");
    EXPECT_EQ(addFieldStatement("打印数据", "到期", 2, 0), "alter Table \"打印数据\" add \"到期\" date");
    // A choice outside 0 to 2 yields no statement at all.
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
    // Every kind other than text, number and date is shown as 未知类型.
    for (FieldKind k : {FieldKind::Integer, FieldKind::AutoNumber, FieldKind::Currency, FieldKind::Bcd,
                        FieldKind::Memo, FieldKind::Boolean, FieldKind::Unknown})
        EXPECT_EQ(typeChoiceFor(k), "未知类型");

    // The program's columns are matched without regard to letter case, and only in their own
    // table. 打印序号 belongs to 打印数据, but in 附表 only 打印序号1 does.
    for (const char *c : {"ID", "打印序号", "年月日", "金额", "银行名称", "票据名称", "id"})
        EXPECT_TRUE(isProgramColumn("打印数据", c)) << c;
    EXPECT_TRUE(isProgramColumn("附表", "打印序号1"));
    EXPECT_TRUE(isProgramColumn("用户权限管理", "密码"));
    EXPECT_FALSE(isProgramColumn("打印数据", "用途"));
    EXPECT_FALSE(isProgramColumn("附表", "打印序号"));
    EXPECT_FALSE(isProgramColumn("其他表", "ID"));
}

namespace {

// The rules' statements as the database runs them, on the SQLite file and on
// a PostgreSQL server: what they make and count is the same on both.
struct StructureStatements : ::testing::TestWithParam<StoreEngine> {
    TestAppDir dir{false};
    store::Database db;

    void SetUp() override
    {
        ZP_REQUIRE_ENGINE();
        // Three rows: one with every value, one with no date, and one with only the ID.
        dir.write("data/s.sql", "create table 表 (ID integer primary key autoincrement, 名 varchar(20), 数 number, 日 date);\n"
                                "insert into 表 (名, 数, 日) values ('O''Brien 公司', 1234.5, '2024-05-01');\n"
                                "insert into 表 (名, 数, 日) values ('甲', 3, NULL);\n"
                                "insert into 表 (名, 数, 日) values (NULL, NULL, NULL);\n");
        // This opens the script on the engine given, after ZP_REQUIRE_ENGINE has skipped an engine
        // that cannot be had.
        openTestDatabase(db, GetParam(), dir, "data/s.sql");
    }
    store::ColumnInfo column(const QString &name) const
    {
        for (const store::ColumnInfo &c : db.columns("表"))
            if (c.name == name)
                return c;
        return {};
    }
};

ZP_STORE_ENGINES(StructureStatements);

TEST_P(StructureStatements, AddedFieldsKeepTheirNameAsTypedAndDropAgain)
{
    const struct {
        const char *name;
        int type;
        store::FieldKind kind;
    } cases[] = {
        {"Memo2", 0, store::FieldKind::Text},
        {"到期", 2, store::FieldKind::Date},
        {"数9", 1, store::FieldKind::Float},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db.execute(*addFieldStatement("表", c.name, c.type, 40));
        // Letter case kept: the server would fold a bare Memo2 to memo2.
        EXPECT_EQ(column(c.name).kind, c.kind);
        // The new field is NULL in all three rows. The name is quoted the same way here, so a
        // mixed-case name is found on the server.
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from 表 where %1 is null").arg(sql::identifier(c.name)))
                      .toInt(),
                  3);
        db.execute(dropFieldStatement("表", c.name));
        EXPECT_FALSE(db.hasColumn("表", c.name));
    }
}

TEST_P(StructureStatements, LongerValuesAreCountedAsTextNumbersAndDatesToo)
{
    const struct {
        const char *column;
        int length, rows;
    } cases[] = {
        {"名", 1, 1},  {"名", 10, 0}, {"名", 9, 1}, // O'Brien 公司: 10 characters, the quote one of them
        {"数", 1, 1},  {"数", 5, 1},  {"数", 6, 0}, // 1234.5 and 3 as they read as text
        {"日", 9, 1},  {"日", 10, 0},                // a date as yyyy-mm-dd; no value is never longer
    };
    // The length is passed as a bound parameter to the built statement, and the count of longer
    // rows is read back.
    for (const auto &c : cases)
        EXPECT_EQ(db.scalar(longerValuesStatement("表", c.column), {c.length}).toInt(), c.rows)
            << c.column << " " << c.length;
    // The question takes the field, the count of longer rows and the length, in that order.
    EXPECT_EQ(cutValuesQuestion("用途", 3, 20), "字段“用途”有3条记录超过20个字，修改后超出的部分将被截掉，继续吗?");
}

} // namespace
