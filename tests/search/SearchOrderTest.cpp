/*
 * Checks that the date range and the combined query list records by serial, oldest first, on each
 * engine, whatever order they were inserted in and whatever their amounts. SetUp makes a fresh
 * database from the shipped schema and inserts six records of one bank and bill over two days. It
 * gives link only a template. listed() joins the listed serials into one string, so a failure
 * prints the whole order.
 */
#include "search/SearchRun.h"
#include "search/SearchStatement.h"
#include "store/StoreEngines.h"
#include "store/OfficeData.h"
#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Records of one bill type over two days, inserted neither in serial order
// nor in amount order, on either engine.
class SearchOrder : public ::testing::TestWithParam<StoreEngine> {
protected:
    inline static const QString Bank = QStringLiteral("中国银行");
    inline static const QString Bill = QStringLiteral("转账支票");

    TestAppDir dir{false};
    ScriptedPrompter prompter;
    std::unique_ptr<OfficeData> data;
    search::SearchLink link;

    void SetUp() override
    {
        QFile schema(QStringLiteral(ZP_ASSETS_DIR) + "/data/zpdata.sql");
        ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
        dir.write("data/zpdata.sql", schema.readAll());
        ZP_REQUIRE_ENGINE();
        useEngine(dir, GetParam());
        data = std::make_unique<OfficeData>(prompter);
        data->connectDatabase(dir.appDir());
        // The rows are inserted out of serial order, and their amounts run in yet another order,
        // so neither insertion order nor amount order can pass the tests.
        const struct {
            const char *serial, *date;
            double amount;
        } rows[] = {
            {"20240305_0003", "2024-03-05", 80},    {"20240305_0001", "2024-03-05", 12000},
            {"20240306_0001", "2024-03-06", 1},     {"20240305_0004", "2024-03-05", 3000},
            {"20240305_0002", "2024-03-05", 500.5}, {"20240306_0002", "2024-03-06", 99999},
        };
        for (const auto &r : rows)
            data->database.execute(
                QStringLiteral("insert into 打印数据 (打印序号, 年月日, 金额, 银行名称, 票据名称) values (?, ?, ?, ?, ?)"),
                {QString::fromUtf8(r.serial), QString::fromUtf8(r.date), r.amount, Bank, Bill});
        // Always returns the same template, so no search stops for want of a bill type.
        link.selectedTemplate = [] { return std::optional<search::Template>(search::Template{Bank, Bill}); };
    }

    // The serials listed, in list order.
    std::string listed() const
    {
        QStringList out;
        const store::Dataset &ds = data->printRecords;
        // Unlike SearchFixture::listed, there is no check for a closed dataset here; each test
        // runs a search before reading the list.
        const int f = ds.fieldIndex(QStringLiteral("打印序号"));
        for (int r = 0; r < ds.rowCount(); ++r)
            out << ds.textAt(r, f);
        return out.join(' ').toStdString();
    }
};

// The date range shown at every start: a day's records in the order they
// were made, never by amount.
TEST_P(SearchOrder, TheDateRangeListsRecordsBySerialOldestFirst)
{
    // A single day, then the whole month: the 2024-03-06 records follow the 2024-03-05 ones
    // because their serials sort later.
    const struct {
        search::RangeDay from, to;
        QStringList serials;
    } cases[] = {
        {{2024, 3, 5}, {2024, 3, 5}, {"20240305_0001", "20240305_0002", "20240305_0003", "20240305_0004"}},
        {{2024, 3, 1},
         {2024, 3, 31},
         {"20240305_0001", "20240305_0002", "20240305_0003", "20240305_0004", "20240306_0001", "20240306_0002"}},
    };
    for (const auto &c : cases) {
        search::runDateRange(*data, prompter, link, c.from, c.to);
        EXPECT_EQ(listed(), c.serials.join(' ').toStdString());
    }
    EXPECT_TRUE(prompter.shown.empty()) << prompter.all().join('|').toStdString();
}

// The combined query lists in the same order, whatever its conditions.
TEST_P(SearchOrder, TheCombinedQueryListsRecordsBySerialOldestFirst)
{
    using search::ConditionRow;
    // No conditions find all six. The unpadded 2024-3-5 still equals 2024-03-05. Under 一个满足, 金额 <
    // 1000 (80, 1, 500.5) or the day 2024-03-06 (1, 99999) gives four records, listed by serial.
    const struct {
        std::vector<ConditionRow> rows;
        QStringList serials;
    } cases[] = {
        {{}, {"20240305_0001", "20240305_0002", "20240305_0003", "20240305_0004", "20240306_0001", "20240306_0002"}},
        {{{"年月日", "等于", "2024-3-5", ""}}, {"20240305_0001", "20240305_0002", "20240305_0003", "20240305_0004"}},
        {{{"金额", "小于", "1000", ""}, {"年月日", "等于", "2024-03-06", "一个满足"}},
         {"20240305_0002", "20240305_0003", "20240306_0001", "20240306_0002"}},
    };
    for (const auto &c : cases) {
        // runCombinedQuery returns how many records it found, and the test checks that against the
        // expected list.
        EXPECT_EQ(search::runCombinedQuery(*data, prompter, link, c.rows), c.serials.size());
        EXPECT_EQ(listed(), c.serials.join(' ').toStdString());
    }
    EXPECT_TRUE(prompter.shown.empty()) << prompter.all().join('|').toStdString();
}

ZP_STORE_ENGINES(SearchOrder);

} // namespace
