/*
 * Checks the combined search over print records. Each ConditionRow holds a field, an operator, a
 * value and a relation joining it to the rows before. combinedQuery turns the rows into statement
 * lines with bound values, limited to the chosen bank and bill type. runCombinedQuery runs the
 * search through the fixture's data and prompter and gives a record count, or nothing when the
 * settings are refused with a message. The TEST_P cases are value-parameterised over the fixture.
 */
#include "SearchFixture.h"
#include "search/SearchStatement.h"

using search::ConditionRow;

namespace {

class CombinedQueryTest : public SearchFixture {
protected:
    // An empty result means the search was refused and nothing was listed.
    std::optional<int> run(const std::vector<ConditionRow> &rows)
    {
        return search::runCombinedQuery(*data, prompter, link, rows);
    }
};
ZP_STORE_ENGINES(CombinedQueryTest);

// One search per operator and per relation over the fixture: which records
// are found and their total. Records are named by their place in the fixture.
TEST_P(CombinedQueryTest, OperatorsAndRelationsFindTheirRecordsAndTotal)
{
    // A row with no relation starts the chain, 同时满足 joins with and, 一个满足 with or, and the chain is
    // bracketed after the bill type, so or never reaches other bill types. A row with an empty
    // value or an unknown text operator is skipped. Text matching ignores letter case, a number
    // field left empty neither contains nor lacks a value, and dates compare as dates. For
    // example, 1 and 3 (27000.50) or record 4 (800) total 27800.50.
    const CombinedCase cases[] = {
        {"no condition: the whole bill type", {}, {"1", "2", "3", "4", "5"}, "48300.50"},
        {"包含", {{"收款人全称", "包含", "甲", ""}}, {"1", "3"}, "27000.50"},
        {"不包含", {{"收款人全称", "不包含", "甲", ""}}, {"2", "4", "5"}, "21300.00"},
        {"前缀", {{"用途", "前缀", "货款", ""}}, {"1", "3"}, "27000.50"},
        {"后缀", {{"用途", "后缀", "运费", ""}}, {"3"}, "15000.50"},
        {"等于 on text", {{"收款人全称", "等于", "乙公司", ""}}, {"2"}, "500.00"},
        {"不等于 on text", {{"收款人全称", "不等于", "甲公司", ""}}, {"2", "4", "5"}, "21300.00"},
        {"金额 等于", {{"金额", "等于", "500", ""}}, {"2"}, "500.00"},
        {"金额 不等于", {{"金额", "不等于", "500", ""}}, {"1", "3", "4", "5"}, "47800.50"},
        {"金额 大于等于", {{"金额", "大于等于", "15000.5", ""}}, {"3", "5"}, "35000.50"},
        {"金额 小于", {{"金额", "小于", "800", ""}}, {"2"}, "500.00"},
        {"金额 小于等于", {{"金额", "小于等于", "800", ""}}, {"2", "4"}, "1300.00"},
        {"an operator outside the list adds nothing",
         {{"收款人全称", "包含", "甲", ""}, {"用途", "像", "x", "同时满足"}}, {"1", "3"}, "27000.50"},
        {"同时满足: over 10 000 with 货款 in the purpose",
         {{"金额", "大于等于", "10000", ""}, {"用途", "包含", "货款", "同时满足"}}, {"1", "3"}, "27000.50"},
        {"一个满足 stays within the bill type",
         {{"收款人全称", "包含", "甲", ""}, {"金额", "小于", "600", "一个满足"}}, {"1", "2", "3"}, "27500.50"},
        {"first row empty: the second row alone, within the bill type",
         {{"收款人全称", "包含", "", ""}, {"收款人全称", "包含", "甲", "一个满足"}}, {"1", "3"}, "27000.50"},
        {"and before or", 
         {{"金额", "大于等于", "10000", ""}, {"用途", "包含", "货款", "同时满足"},
          {"收款人全称", "等于", "O'Neil", "一个满足"}}, {"1", "3", "4"}, "27800.50"},
        {"a value of blanks is a value", {{"用途", "包含", " ", ""}}, {}, "0.00"},
        {"an unpadded date compares as a date", {{"年月日", "大于等于", "2024-10-1", ""}}, {"3", "4", "5"}, "35800.50"},
        {"dates across a year", {{"年月日", "大于等于", "2024-12-1", ""}, {"年月日", "小于", "2025-1-31", "同时满足"}},
         {"4", "5"}, "20800.00"},
        {"包含 on a number field", {{"数1", "包含", "12", ""}}, {"1", "5"}, "32000.00"},
        {"不包含 on a number field: an empty one neither contains nor lacks",
         {{"数1", "不包含", "12", ""}}, {"3"}, "15000.50"},
        {"前缀 on a number field", {{"数1", "前缀", "0.", ""}}, {"3"}, "15000.50"},
        {"后缀 on the key", {{"ID", "后缀", "5", ""}}, {"5"}, "20000.00"},
        {"大于等于 on a number field compares numbers, not texts", {{"数1", "大于等于", "100", ""}}, {"5"}, "20000.00"},
        {"小于 on the key", {{"ID", "小于", "3", ""}}, {"1", "2"}, "12500.00"},
        {"包含 in either letter case", {{"收款人简称", "包含", "abc", ""}}, {"5"}, "20000.00"},
        {"不包含 in either letter case", {{"收款人简称", "不包含", "TRAD", ""}}, {"1", "2", "3", "4"}, "28300.50"},
        {"前缀 in either letter case", {{"收款人全称", "前缀", "o'", ""}}, {"4"}, "800.00"},
        {"后缀 in either letter case", {{"收款人简称", "后缀", "MILE", ""}}, {"3"}, "15000.50"},
    };
    for (const CombinedCase &c : cases)
        expectFound(c);
    // None of these searches may show a message.
    EXPECT_TRUE(prompter.shown.empty()) << prompter.all().join('|').toStdString();
}

// Whatever is typed is searched for as it stands; a name that is no column
// and an amount that is no number are refused before anything runs.
TEST_P(CombinedQueryTest, HostileValuesAreSearchedForOrRefused)
{
    struct Case {
        const char *what;
        ConditionRow row;
        QStringList found; // empty with refused
        const char *refused;
    };
    // Every value is bound rather than written into the statement, so quotes, %, _ and backslashes
    // match only themselves. Amounts, number fields and the key must read as numbers and fields
    // must be real columns; otherwise the whole search is refused.
    const Case cases[] = {
        {"a quote", {"收款人全称", "包含", "O'Neil", ""}, {"4"}, nullptr},
        {"a quote with equality", {"收款人全称", "等于", "O'Neil", ""}, {"4"}, nullptr},
        {"a quote ending the literal", {"收款人全称", "等于", "x' or '1'='1", ""}, {}, nullptr},
        {"% is a character", {"用途", "包含", "50%", ""}, {"2"}, nullptr},
        {"_ is a character", {"用途", "包含", "_", ""}, {"4"}, nullptr},
        {"the escape character itself", {"用途", "包含", "\\", ""}, {}, nullptr},
        {"a prefix with %", {"用途", "前缀", "50%", ""}, {"2"}, nullptr},
        {"金额 not a number", {"金额", "等于", "abc", ""}, {}, "查询设置错误！"},
        {"金额 with SQL after the number", {"金额", "大于等于", "1 or 1=1", ""}, {}, "查询设置错误！"},
        {"a number field compared with no number", {"数1", "小于", "abc", ""}, {}, "查询设置错误！"},
        {"the key compared with SQL after the number", {"ID", "大于等于", "1 or 1=1", ""}, {}, "查询设置错误！"},
        {"an unknown field", {"收款人", "包含", "甲", ""}, {}, "查询设置错误！"},
        {"a field with SQL in it", {"金额 > 0 or 1", "等于", "1", ""}, {}, "查询设置错误！"},
        {"金额 with a text operator", {"金额", "包含", "5", ""}, {}, "金额查询条件错误！"},
        {"金额 with an operator outside the list", {"金额", "约等于", "5", ""}, {}, "金额查询条件错误！"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Reopening the records lists all five again and the total is set to a marker, so a
        // refused case can be seen to have changed neither.
        data->openPrintRecords(Bank, Bill);
        prompter.shown.clear();
        total = QStringLiteral("before");
        const auto count = run({c.row});
        if (c.refused) {
            EXPECT_FALSE(count);
            EXPECT_EQ(prompter.all(), QStringList{QString::fromUtf8(c.refused)});
            // Nothing ran: the records and the total are as they were.
            EXPECT_EQ(listed().size(), 5);
            EXPECT_EQ(total, "before");
        } else {
            ASSERT_TRUE(count);
            EXPECT_EQ(sorted(listed()), c.found);
            EXPECT_TRUE(prompter.shown.empty());
        }
    }
    // The table is whole after all of it.
    EXPECT_EQ(data->database.scalar("select count(*) from 打印数据").toInt(), 6);
}

TEST_P(CombinedQueryTest, AmountWithATextOperatorIsANoticeEvenWhenOtherRowsAreValid)
{
    // The text operator on 金额 is refused with a notice even though the first row is valid, and the
    // list stays as it was.
    run({{"收款人全称", "包含", "甲", ""}, {"金额", "前缀", "1", "同时满足"}});
    EXPECT_EQ(prompter.texts("notice"), QStringList{"金额查询条件错误！"});
    EXPECT_EQ(listed().size(), 5);
}

TEST_P(CombinedQueryTest, UnknownRelationAndNoBillTypeAreRefused)
{
    // An unknown relation is reported as a message and a missing bill type as a notice; both
    // return nothing and leave the five records listed.
    EXPECT_FALSE(run({{"收款人全称", "包含", "甲", ""}, {"用途", "包含", "货款", "都满足"}}));
    EXPECT_EQ(prompter.texts("message"), QStringList{"查询设置错误！"});
    prompter.shown.clear();
    billSelected = false;
    EXPECT_FALSE(run({}));
    EXPECT_EQ(prompter.texts("notice"), QStringList{"未选择票据！"});
    EXPECT_EQ(listed().size(), 5);
}

// The values go to the statement's marks, never into its text: the amount as
// a number, the others as typed, a like-value with its wildcards escaped and
// its letters A-Z small; every field name quoted as the table spells it; the
// conditions in brackets after the bill type.
TEST(CombinedQueryLines, ValuesBoundNamesQuotedConditionsBracketed)
{
    using store::FieldKind;
    const std::vector<store::ColumnInfo> columns = {{"ID", "", FieldKind::AutoNumber},
                                                    {"金额", "NUMBER", FieldKind::Float},
                                                    {"收款人全称", "VARCHAR(100)", FieldKind::Text, 100},
                                                    {"年月日", "VARCHAR(10)", FieldKind::Text, 10},
                                                    {"Memo2", "MEMO", FieldKind::Memo}};
    // Values follow the order of their marks, bank and bill first, then each row's value; so 100.5
    // appears once as a number for 金额 and once as text for the lower-case memo2, which still finds
    // Memo2.
    const auto s = search::combinedQuery(search::CombinedHead, {"新版支票", "转账支票"},
                                         {{"金额", "等于", "100.5", ""}, {"memo2", "等于", "100.5", "一个满足"}},
                                         columns);
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s.lines, (QStringList{"select *  from 打印数据", "where \"银行名称\" = ?", " and \"票据名称\" = ?",
                                    "and (\"金额\" = ?", "or \"Memo2\" = ?", ")", " order by \"打印序号\""}));
    EXPECT_EQ(s.values, (QVariantList{"新版支票", "转账支票", 100.5, "100.5"}));
    // For example, 5%_Ab is bound as %5\%\_ab%, the outer % giving 包含; the total head also has no
    // order by.
    const auto t = search::combinedQuery(search::TotalHead, {"O'Bank", "b"},
                                         {{"收款人全称", "包含", "5%_Ab", ""}}, columns);
    EXPECT_EQ(t.lines, (QStringList{"Select sum(\"金额\") as Total from 打印数据", "where \"银行名称\" = ?",
                                    " and \"票据名称\" = ?",
                                    "and (lower(cast(\"收款人全称\" as text) collate \"C\") like ? escape '\\'",
                                    ")"}));
    EXPECT_EQ(t.values, (QVariantList{"O'Bank", "b", "%5\\%\\_ab%"}));
}

} // namespace
