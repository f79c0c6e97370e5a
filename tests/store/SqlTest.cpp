/*
 * Checks the SQL text helpers. Values and identifiers are quoted by doubling their quote
 * character, and lines are joined with CRLF. Only plain decimal numbers may go into SQL unquoted,
 * and plain names are told apart from anything else.
 */
#include "store/Sql.h"

#include <gtest/gtest.h>

TEST(Sql, ValuesAreLiteralsWhateverTheyHold)
{
    EXPECT_EQ(sql::quoted("O'Brien"), "'O''Brien'");
    EXPECT_EQ(sql::quoted("''"), "''''''");
    EXPECT_EQ(sql::quoted("新版支票"), "'新版支票'");
    EXPECT_EQ(sql::identifier("a\"b"), "\"a\"\"b\"");
    EXPECT_EQ(sql::join({"Select * from 打印数据", "where 1"}), "Select * from 打印数据\r\nwhere 1");
}

TEST(Sql, NumbersComparedWithoutQuotesMustBeNumbers)
{
    struct Case { const char *text; const char *literal; };
    // Surrounding blanks are trimmed. An exponent, a grouping comma, empty text or trailing SQL
    // gives no literal (nullptr).
    const Case cases[] = {{"100", "100"}, {" 100.5 ", "100.5"}, {".5", ".5"}, {"-2", "-2"},
                          {"1e3", nullptr}, {"100 or 1=1", nullptr}, {"", nullptr}, {"1,000", nullptr}};
    for (const Case &c : cases) {
        auto l = sql::numberLiteral(c.text);
        if (c.literal)
            EXPECT_EQ(l, std::optional<QString>(c.literal)) << c.text;
        else
            EXPECT_FALSE(l) << c.text;
    }
}

TEST(Sql, PlainNamesOnly)
{
    for (const char *ok : {"用途2", "金额", "abc_1", "收款人其他1"})
        EXPECT_TRUE(sql::isPlainName(QString::fromUtf8(ok))) << ok;
    // Blanks, quotes, brackets, dots, dashes, commas and operators each make a name not plain.
    for (const char *bad : {"", "a b", "x;drop", "a'b", "a\"b", "f(x)", "a,b", "a.b", "a-b", "[a]", "a=1"})
        EXPECT_FALSE(sql::isPlainName(QString::fromUtf8(bad))) << bad;
}
