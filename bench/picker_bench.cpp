// The payee picker on 20 000 payee accounts, measured against the sqlite3
// library running the same statements in the same run:
//   - opening the picker (window, grid, search columns, accounts listed by
//     name), against the same statement prepared and stepped through every
//     column by SQLite; opening reads the values of the first block only, so
//     the open with every value then read is measured too;
//   - a search narrowing the list to the accounts whose name contains a text
//     (about 1 100 of them), against the same statement stepped through by
//     SQLite; measured as the grid shows it and with every value read.
// Goal: each within 1.5x of its plain run.
// Run: ./bench_picker  (the database lies in a temporary folder)
#include "common/AppDir.h"
#include "filling/AccountPicker.h"
#include "store/Sql.h"
#include "store/OfficeData.h"

#include "support/OffscreenMain.h"
#include "support/PlainSqlite.h"
#include "support/PrintRecordData.h"
#include "support/SilentPrompter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

using plain::check;
using plain::Statement;

constexpr int kAccounts = 20000;
const QString kSearchText = QStringLiteral("公司12");

// Steps through a statement reading every column; the rows it gave.
int stepThrough(sqlite3 *db, const accounts::SearchStatement &statement)
{
    Statement st(db, sql::join(statement.lines), statement.values);
    int rows = 0;
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
        ++rows;
        plain::readRow(st.get());
    }
    return rows;
}

struct Stage {
    QTemporaryDir dir;
    AppDir appDir{dir.path()};
    SilentPrompter prompter;
    OfficeData data{prompter};
    sqlite3 *plain = nullptr;

    Stage()
    {
        bench::layOutAppFolder(appDir, {}, {QStringLiteral("set")});
        data.connectDatabase(appDir);
        check(sqlite3_open(OfficeData::databaseFile(appDir).toUtf8().constData(), &plain), plain, "open");
        generate();
    }
    ~Stage()
    {
        data.disconnectDatabase();
        sqlite3_close(plain);
    }

    // Accounts with every column filled, in no order of their names.
    void generate()
    {
        check(sqlite3_exec(plain, "begin", nullptr, nullptr, nullptr), plain, "begin");
        Statement insert(plain, QStringLiteral(
            "insert into 收款人帐户信息 (收款人全称, 收款人简称, 收款人地址, 收款人开户银行, 收款人账号,"
            " 收款人开户银行地址, 收款人行号, 收款人代理行名称, 收款人代理行地址, 中转行名称, 中转行地址,"
            " 收款人开户银行在中转行账号, 汇入省, 汇入县市, 收款人其他1, 收款人其他2, 收款人其他3)"
            " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < kAccounts; ++i) {
            const int n = (i * 7919) % kAccounts;
            const QString values[] = {
                QStringLiteral("某某市某某贸易有限责任公司%1").arg(n),
                QStringLiteral("贸易%1").arg(n),
                QStringLiteral("某某省某某市某某区某某路%1号").arg(n % 900),
                QStringLiteral("中国工商银行某某支行"),
                QStringLiteral("6222 0210 0100 %1").arg(n, 5, 10, QLatin1Char('0')),
                QStringLiteral("某某市某某路1号"),
                QStringLiteral("102%1").arg(n, 9, 10, QLatin1Char('0')),
                QStringLiteral("中国银行某某分行"),
                QStringLiteral("某某市某某大道8号"),
                QStringLiteral("中国银行总行"),
                QStringLiteral("北京市西城区"),
                QStringLiteral("4400 1234 %1").arg(n),
                QStringLiteral("某某省"),
                QStringLiteral("某某市"),
                QStringLiteral("备注一"),
                QString(),
                QString(),
            };
            int k = 1;
            for (const QString &v : values)
                insert.bind(k++, v);
            check(sqlite3_step(insert.get()), plain, "insert");
            sqlite3_reset(insert.get());
        }
        check(sqlite3_exec(plain, "commit", nullptr, nullptr, nullptr), plain, "commit");
    }

    accounts::SearchStatement allStatement() const
    {
        return accounts::searchStatement(accounts::Side::Payee, {}, {}, {});
    }
    accounts::SearchStatement searchStatement() const
    {
        return accounts::searchStatement(accounts::Side::Payee, QStringLiteral("收款人全称"), kSearchText,
                                         data.payeeAccounts.fieldNames());
    }
};

Stage &stage()
{
    static Stage s;
    return s;
}

void OpenPayeePicker(benchmark::State &state)
{
    Stage &s = stage();
    int rows = 0;
    for (auto _ : state) {
        AccountPicker picker(accounts::Side::Payee, s.data, s.prompter, s.appDir, {});
        rows = picker.accounts().recordCount();
    }
    state.counters["accounts"] = rows;
}
BENCHMARK(OpenPayeePicker)->Unit(benchmark::kMillisecond);

// Opening reads the first block of values only: here every value of every
// account is read as well, the like-for-like measure against the plain run.
void OpenPayeePickerAndReadEveryAccount(benchmark::State &state)
{
    Stage &s = stage();
    for (auto _ : state) {
        AccountPicker picker(accounts::Side::Payee, s.data, s.prompter, s.appDir, {});
        store::Dataset &ds = picker.accounts();
        for (int r = 0; r < ds.rowCount(); ++r)
            for (int f = 0; f < ds.fieldCount(); ++f)
                benchmark::DoNotOptimize(ds.valueAt(r, f));
    }
}
BENCHMARK(OpenPayeePickerAndReadEveryAccount)->Unit(benchmark::kMillisecond);

void PlainOpenPayees(benchmark::State &state)
{
    Stage &s = stage();
    int rows = 0;
    for (auto _ : state)
        rows = stepThrough(s.plain, s.allStatement());
    state.counters["accounts"] = rows;
}
BENCHMARK(PlainOpenPayees)->Unit(benchmark::kMillisecond);

// A search in an open picker, as the operator sees it: the statement run, the
// found accounts counted and the grid's first rows read; with every = 1 every
// value of every account found is read too (the like-for-like measure).
void SearchPayees(benchmark::State &state)
{
    Stage &s = stage();
    AccountPicker picker(accounts::Side::Payee, s.data, s.prompter, s.appDir, {});
    picker.searchColumn()->setCurrentText(QStringLiteral("收款人全称"));
    picker.searchText()->setText(kSearchText);
    const bool every = state.range(0) != 0;
    int rows = 0;
    for (auto _ : state) {
        picker.search();
        store::Dataset &ds = picker.accounts();
        rows = ds.rowCount();
        const int read = every ? rows : std::min(rows, 40);
        for (int r = 0; r < read; ++r)
            for (int f = 0; f < ds.fieldCount(); ++f)
                benchmark::DoNotOptimize(ds.valueAt(r, f));
    }
    state.counters["found"] = rows;
}
BENCHMARK(SearchPayees)->ArgName("every")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void PlainSearchPayees(benchmark::State &state)
{
    Stage &s = stage();
    int rows = 0;
    for (auto _ : state)
        rows = stepThrough(s.plain, s.searchStatement());
    state.counters["found"] = rows;
}
BENCHMARK(PlainSearchPayees)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreen(argc, argv, [] { stage(); });
}
