/*
 * Checks the date-range and single-condition searches against the fixture's records on each store
 * engine. It checks which records each search finds and the total it reports through
 * link.showTotal. It checks the lines and bound values the date range builds. It checks that
 * refused searches leave the fixture's opening list of five untouched. It also checks that adding
 * the search indexes twice leaves one date index.
 */
#include "SearchFixture.h"
#include "search/SearchStatement.h"

#include <QCoreApplication>

using search::RangeDay;

namespace {

class DateRangeTest : public SearchFixture {};
ZP_STORE_ENGINES(DateRangeTest);

TEST_P(DateRangeTest, RangesFindTheirDaysAcrossMonthsAndYears)
{
    struct Case {
        const char *what;
        RangeDay from, to;
        QStringList found;
        QString total;
    };
    // Totals add the found amounts. March to mid October takes records 1, 2 and 3: 12000 + 500 +
    // 15000.50 = 27500.50. Record 6 also falls on 2024-10-02, but it is another bill type, so it
    // stays out. A from after its to finds nothing and totals 0.00.
    const Case cases[] = {
        {"March to mid October", {2024, 3, 1}, {2024, 10, 15}, {"1", "2", "3"}, "27500.50"},
        {"September into October", {2024, 9, 1}, {2024, 10, 15}, {"2", "3"}, "15500.50"},
        {"December into January", {2024, 12, 1}, {2025, 1, 31}, {"4", "5"}, "20800.00"},
        {"one day, both ends taken in", {2024, 12, 31}, {2024, 12, 31}, {"4"}, "800.00"},
        {"day 31 of a 30-day month ends the month", {2024, 9, 1}, {2024, 9, 31}, {"2"}, "500.00"},
        {"from after to", {2025, 1, 1}, {2024, 1, 1}, {}, "0.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        search::runDateRange(*data, prompter, link, c.from, c.to);
        // Sorted because this test checks which records are found, not the order they are listed
        // in.
        EXPECT_EQ(sorted(listed()), c.found);
        EXPECT_EQ(total, QStringLiteral("金额汇总：") + c.total + QStringLiteral("￥"));
    }
    // No case shows a prompt, not even the ones that find nothing.
    EXPECT_TRUE(prompter.shown.empty());
}

TEST(DateRangeLines, LinesPadMonthAndDay)
{
    const auto s = search::dateRange(search::ListHead, {"b", "x"}, {2024, 3, 1}, {2024, 3, 15});
    EXPECT_EQ(s.lines, (QStringList{"select * from 打印数据", "where \"年月日\" >= ?", "and \"年月日\" <= ?",
                                    "and \"银行名称\" = ?", " and \"票据名称\" = ?", " order by \"打印序号\""}));
    // The dates are bound as zero-padded text, ahead of the bank and the bill, in the order of the
    // placeholders above.
    EXPECT_EQ(s.values, (QVariantList{"2024-03-01", "2024-03-15", "b", "x"}));
    EXPECT_EQ(search::dayText({2024, 9, 5}), "2024-09-05");
}

TEST_P(DateRangeTest, NoBillTypeSelectedIsANoticeAndNothingRuns)
{
    // With no template from link.selectedTemplate, the search stops at the notice. The list SetUp
    // opened (five records) stays, and showTotal is never called.
    billSelected = false;
    search::runDateRange(*data, prompter, link, {2024, 1, 1}, {2024, 1, 2});
    EXPECT_EQ(prompter.texts("notice"), QStringList{"未选择票据！"});
    EXPECT_EQ(listed().size(), 5);
    EXPECT_TRUE(total.isEmpty());
}

class SingleConditionTest : public SearchFixture {};
ZP_STORE_ENGINES(SingleConditionTest);

TEST_P(SingleConditionTest, ContainsSearchesNewestFirst)
{
    struct Case {
        const char *field, *value;
        QStringList found; // in list order
        QString total;
    };
    // An empty value finds all five, listed newest first, 48300.50 in all. '%' and '_' match only
    // as typed: '50%' skips record 5's 服务费50元, and '_' finds only 办公_用品. 金额 '500' finds 15000.5
    // and 500 by their text.
    const Case cases[] = {
        {"票据号码", "", {"5", "4", "3", "2", "1"}, "48300.50"},
        {"用途", "货款", {"3", "1"}, "27000.50"},
        {"收款人全称", "O'Neil", {"4"}, "800.00"},
        {"用途", "50%", {"2"}, "500.00"},
        {"用途", "_", {"4"}, "800.00"},
        {"用途", "没有", {}, "0.00"},
        // Number fields are searched in the text they show.
        {"金额", "500", {"3", "2"}, "15500.50"},
        {"ID", "5", {"5"}, "20000.00"},
        {"数1", "12", {"5", "1"}, "32000.00"},
        {"数1", "0.2", {"3"}, "15000.50"},
        // Latin letters in either case; other letters as typed.
        {"收款人简称", "abc", {"5"}, "20000.00"},
        {"收款人简称", "TRADING", {"5"}, "20000.00"},
        {"收款人全称", "o'neil", {"4"}, "800.00"},
        {"收款人简称", "émile", {}, "0.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        search::runSingleCondition(*data, prompter, link, c.field, c.value);
        EXPECT_EQ(listed(), c.found);
        EXPECT_EQ(total, QStringLiteral("金额汇总：") + c.total + QStringLiteral("￥"));
    }
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_P(SingleConditionTest, UnknownFieldIsRefusedAndNothingRuns)
{
    // Set beforehand so the test can tell that showTotal was never called.
    total = "before";
    search::runSingleCondition(*data, prompter, link, "收款人' or 1=1 --", "甲");
    EXPECT_EQ(prompter.all(), QStringList{"查询设置错误！"});
    EXPECT_EQ(listed().size(), 5);
    EXPECT_EQ(total, "before");
}

} // namespace

#include "search/SearchIndexes.h"

namespace {

TEST_P(DateRangeTest, ADatabaseMadeBeforeGetsTheDateIndexOnce)
{
    const QString count = GetParam() == StoreEngine::SQLite
        ? "select count(*) from sqlite_master where type = 'index' and name = '打印数据_日期'"
        : "select count(*) from pg_indexes where schemaname = current_schema() and indexname = '打印数据_日期'";
    EXPECT_EQ(data->database.scalar(count).toInt(), 1); // the schema makes it
    data->printRecords.close();
    data->attachedRows.close();
    // The datasets are closed above before the index is dropped. The two calls below then check
    // that the index is made again once, not twice.
    data->database.execute("drop index 打印数据_日期");
    search::addSearchIndexes(data->database);
    search::addSearchIndexes(data->database);
    EXPECT_EQ(data->database.scalar(count).toInt(), 1);
}

} // namespace
