// The searches over the print records, measured against the sqlite3 library
// running the same statements in the same run, on a database of 100 000 print
// records over five bill types (20 000 on the one searched):
//   - the combined query with three conditions and its total: the program lists
//     the records (count known, first block read, the first bill's attached
//     rows read) and shows the total; the plain run steps the same list
//     statement through every column, the attached rows of its first record and
//     the same total statement (goal: within 1.3x);
//   - the date range of six weeks across two months and its total, the same way
//     (goal: within 1.3x);
//   - each search again with every value of every listed record read, the
//     like-for-like measure of the list against the plain run.
// Run: ./bench_search  (the database lies in a temporary folder)
#include "common/AppDir.h"
#include "search/SearchIndexes.h"
#include "search/SearchRun.h"
#include "search/SearchStatement.h"
#include "store/OfficeData.h"

#include "support/OffscreenMain.h"
#include "support/PlainSqlite.h"
#include "support/PrintRecordData.h"
#include "support/SilentPrompter.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

using plain::check;
using plain::Statement;

using bench::kBank;
using bench::kBill;
constexpr int kRecords = 100000;

const std::vector<search::ConditionRow> kConditions = {
    {QStringLiteral("金额"), QStringLiteral("大于等于"), QStringLiteral("10000"), {}},
    {QStringLiteral("用途"), QStringLiteral("包含"), QStringLiteral("货款"), QStringLiteral("同时满足")},
    {QStringLiteral("收款人全称"), QStringLiteral("包含"), QStringLiteral("公司4"), QStringLiteral("同时满足")},
};
const search::RangeDay kFrom{2018, 9, 1}, kTo{2018, 10, 15};

struct Stage {
    QTemporaryDir dir;
    AppDir appDir{dir.path()};
    SilentPrompter prompter;
    OfficeData data{prompter};
    search::SearchLink link;
    QString total;
    sqlite3 *plain = nullptr;

    Stage()
    {
        bench::layOutAppFolder(appDir);
        data.connectDatabase(appDir);
        search::addSearchIndexes(data.database);
        check(sqlite3_open(OfficeData::databaseFile(appDir).toUtf8().constData(), &plain), plain, "open");
        bench::fillPrintRecords(plain, {.count = kRecords, .bills = bench::kFiveBills, .mixedPurposes = true});
        link.selectedTemplate = [] { return std::optional<search::Template>({kBank, kBill}); };
        link.showTotal = [this](const QString &t) { total = t; };
    }
    ~Stage()
    {
        data.disconnectDatabase();
        sqlite3_close(plain);
    }

    // Steps a statement through every column of every row; the rows stepped.
    // firstSerial: the 打印序号 of the first row, when the statement has one.
    int stepThrough(const search::Statement &statement, QByteArray *firstSerial = nullptr)
    {
        Statement st(plain, statement.lines.join(QStringLiteral("\r\n")), statement.values);
        int serialColumn = -1;
        for (int c = 0; c < sqlite3_column_count(st.get()); ++c)
            if (QString::fromUtf8(sqlite3_column_name(st.get(), c)) == QStringLiteral("打印序号"))
                serialColumn = c;
        int rows = 0;
        while (sqlite3_step(st.get()) == SQLITE_ROW) {
            if (rows == 0 && firstSerial && serialColumn >= 0)
                *firstSerial = reinterpret_cast<const char *>(sqlite3_column_text(st.get(), serialColumn));
            ++rows;
            plain::readRow(st.get());
        }
        return rows;
    }

    // What a search runs, done plainly: the list, the attached rows of its
    // first record (the bill shown), the total.
    int searchPlainly(const search::Statement &list, const search::Statement &total)
    {
        QByteArray serial;
        const int found = stepThrough(list, &serial);
        if (found > 0)
            stepThrough({{QStringLiteral("select * from 附表 where 打印序号1 = ? order by 打印序号1")},
                         {QString::fromUtf8(serial)}});
        stepThrough(total);
        return found;
    }

    void readEveryValue()
    {
        const store::Dataset &ds = data.printRecords;
        for (int r = 0; r < ds.rowCount(); ++r)
            for (int f = 0; f < ds.fieldCount(); ++f)
                benchmark::DoNotOptimize(ds.valueAt(r, f));
    }
};

Stage &stage()
{
    static Stage s;
    return s;
}

const search::Template kTemplate{kBank, kBill};

search::Statement combinedLines(const QString &head)
{
    return search::combinedQuery(head, kTemplate, kConditions, stage().data.database.columnNames("打印数据"));
}

void CombinedQuery(benchmark::State &state)
{
    Stage &s = stage();
    int found = 0;
    for (auto _ : state)
        found = search::runCombinedQuery(s.data, s.prompter, s.link, kConditions).value_or(-1);
    state.counters["records"] = found;
}
BENCHMARK(CombinedQuery)->Unit(benchmark::kMillisecond);

void CombinedQueryReadingEveryValue(benchmark::State &state)
{
    Stage &s = stage();
    for (auto _ : state) {
        search::runCombinedQuery(s.data, s.prompter, s.link, kConditions);
        s.readEveryValue();
    }
}
BENCHMARK(CombinedQueryReadingEveryValue)->Unit(benchmark::kMillisecond);

void PlainCombinedQuery(benchmark::State &state)
{
    Stage &s = stage();
    const search::Statement list = combinedLines(search::CombinedHead);
    const search::Statement total = combinedLines(search::TotalHead);
    int found = 0;
    for (auto _ : state) {
        found = s.searchPlainly(list, total);
    }
    state.counters["records"] = found;
}
BENCHMARK(PlainCombinedQuery)->Unit(benchmark::kMillisecond);

void DateRange(benchmark::State &state)
{
    Stage &s = stage();
    for (auto _ : state)
        search::runDateRange(s.data, s.prompter, s.link, kFrom, kTo);
    state.counters["records"] = s.data.printRecords.recordCount();
}
BENCHMARK(DateRange)->Unit(benchmark::kMillisecond);

void DateRangeReadingEveryValue(benchmark::State &state)
{
    Stage &s = stage();
    for (auto _ : state) {
        search::runDateRange(s.data, s.prompter, s.link, kFrom, kTo);
        s.readEveryValue();
    }
}
BENCHMARK(DateRangeReadingEveryValue)->Unit(benchmark::kMillisecond);

void PlainDateRange(benchmark::State &state)
{
    Stage &s = stage();
    const search::Statement list = search::dateRange(search::ListHead, kTemplate, kFrom, kTo);
    const search::Statement total = search::dateRange(search::TotalHead, kTemplate, kFrom, kTo);
    int found = 0;
    for (auto _ : state) {
        found = s.searchPlainly(list, total);
    }
    state.counters["records"] = found;
}
BENCHMARK(PlainDateRange)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreen(argc, argv, [] { stage(); });
}
