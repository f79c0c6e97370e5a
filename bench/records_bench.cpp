// The print records of one template as the bill sees them, measured against
// the sqlite3 library doing the same work in the same run, on a database of
// 100 000 print records over five templates (20 000 on the one opened):
//   - opening the records: the program's statement, the record count and the
//     first bill shown, against the same statement prepared and stepped
//     through every column by SQLite (goal: within 1.3x), with the heap the
//     open records hold against the size of their values; opening reads the
//     values of the first block of records only, so the same open with every
//     value then read is measured too;
//   - posting a new record with its serial number, against a plain lookup of
//     the greatest serial and an insert into the indexed table (goal: within 2x);
//   - scrolling from record to record with the bill filled at each step.
// Run: ./bench_records  (the database lies in a temporary folder)
#include "common/AppDir.h"
#include "common/Prompter.h"
#include "editor/BillCanvas.h"
#include "editor/ItemEdit.h"
#include "filling/BillBinding.h"
#include "store/OfficeData.h"

#include <QDate>
#include <QFont>
#include <QGroupBox>
#include <QTemporaryDir>
#include <QWidget>

#include "support/OffscreenMain.h"
#include "support/PlainSqlite.h"
#include "support/PrintRecordData.h"
#include "support/SilentPrompter.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <stdexcept>

namespace {

using plain::check;
using plain::Statement;

using bench::kBank;
using bench::kBill;
using bench::serialOf;
constexpr int kRecords = 100000;

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// The generated database, the data module over it and a bill on screen (the
// shipped cheque on an offscreen canvas, bound to the records).
struct Stage {
    QTemporaryDir dir;
    AppDir appDir{dir.path()};
    SilentPrompter prompter;
    OfficeData data{prompter};
    QWidget window;
    CanvasHost host;
    TemplateRecord record;
    render::CapitalDateTables tables = render::CapitalDateTables::builtIn();
    std::unique_ptr<BillCanvas> canvas;
    std::unique_ptr<BillBinding> binding;
    QDate billDate{2025, 1, 1};
    sqlite3 *plain = nullptr;

    Stage()
    {
        bench::layOutAppFolder(appDir, {QStringLiteral("danju/新版支票/转账支票.dat"), QStringLiteral("search.bmp")});
        data.mainWindow.selectedBill = [] { return std::optional<OfficeData::SelectedBill>({kBank, kBill}); };
        data.mainWindow.dateOnScreen = [this] {
            return OfficeData::ScreenDate{billDate.year(), billDate.month(), billDate.day()};
        };
        data.connectDatabase(appDir);
        check(sqlite3_open(OfficeData::databaseFile(appDir).toUtf8().constData(), &plain), plain, "open");
        bench::fillPrintRecords(plain, {.count = kRecords,
                                        .bills = bench::kFiveBills,
                                        .dateParts = true,
                                        .constants = bench::filledCheque()});

        host.billPanel = new QWidget(&window);
        host.billPanel->resize(900, 320);
        host.payeeItemsBox = new QGroupBox(&window);
        host.remitterItemsBox = new QGroupBox(&window);
        host.otherItemsBox = new QGroupBox(&window);
        if (auto error = readTemplateRecordFile(appDir.path("danju/新版支票/转账支票.dat"), record))
            throw std::runtime_error(error->toStdString());
        canvas = std::make_unique<BillCanvas>(host, appDir, prompter);
        canvas->rebuildCanvas(record);
        BillWindowLink link;
        link.today = [this] { return billDate; };
        link.setBillDate = [this](const QDate &d) { billDate = d; };
        link.billTypeName = [] { return kBill; };
        binding = std::make_unique<BillBinding>(*canvas, data, record, prompter, tables, link);
        data.openRemitterAccounts();
    }
    ~Stage()
    {
        binding.reset();
        data.disconnectDatabase();
        sqlite3_close(plain);
    }
};

Stage &stage()
{
    static Stage s;
    return s;
}

void OpenRecords(benchmark::State &state)
{
    Stage &s = stage();
    size_t held = 0;
    for (auto _ : state) {
        s.data.attachedRows.close();
        s.data.printRecords.close();
        const size_t before = heapInUse();
        s.data.openPrintRecords(kBank, kBill);
        held = heapInUse() - before;
        benchmark::DoNotOptimize(s.data.printRecords.recordCount());
    }
    state.counters["records"] = s.data.printRecords.recordCount();
    state.counters["heap_MB"] = double(held) / 1e6;
}
BENCHMARK(OpenRecords)->Unit(benchmark::kMillisecond);

// The same statement stepped through by SQLite, every column read as the
// dataset reads it; the size of the values it hands out is the rows' size.
void PlainOpenRecords(benchmark::State &state)
{
    Stage &s = stage();
    const QString sql = OfficeData::printRecordStatement().join(QStringLiteral("\r\n"));
    size_t bytes = 0;
    int rows = 0;
    for (auto _ : state) {
        Statement st(s.plain, sql, {kBank, kBill});
        bytes = 0;
        rows = 0;
        while (sqlite3_step(st.get()) == SQLITE_ROW) {
            ++rows;
            bytes += plain::readRow(st.get());
        }
    }
    state.counters["records"] = rows;
    state.counters["rows_MB"] = double(bytes) / 1e6;
}
BENCHMARK(PlainOpenRecords)->Unit(benchmark::kMillisecond);

// Opening reads the keys and the first block only, so it does less than the
// plain run above: here every value of every record is read as well, the
// like-for-like measure against PlainOpenRecords.
void OpenAndReadEveryRecord(benchmark::State &state)
{
    Stage &s = stage();
    size_t held = 0;
    for (auto _ : state) {
        s.data.attachedRows.close();
        s.data.printRecords.close();
        const size_t before = heapInUse();
        s.data.openPrintRecords(kBank, kBill);
        store::Dataset &ds = s.data.printRecords;
        for (int r = 0; r < ds.rowCount(); ++r)
            for (int f = 0; f < ds.fieldCount(); ++f)
                benchmark::DoNotOptimize(ds.valueAt(r, f));
        held = heapInUse() - before;
    }
    state.counters["heap_MB"] = double(held) / 1e6;
}
BENCHMARK(OpenAndReadEveryRecord)->Unit(benchmark::kMillisecond);

// Twenty bills a day, each a new record with its serial.
QDate postDate(int n)
{
    return QDate(2026, 1, 1).addDays(n / 20);
}

void PostNewRecord(benchmark::State &state)
{
    Stage &s = stage();
    if (!s.data.printRecords.isOpen())
        s.data.openPrintRecords(kBank, kBill);
    static int posted = 0;
    // The write-back takes the bill's refill off while it posts; so here.
    auto fill = std::exchange(s.data.printRecords.events.afterScroll, {});
    for (auto _ : state) {
        s.billDate = postDate(posted++);
        store::Dataset &ds = s.data.printRecords;
        ds.append();
        ds.setValue(QStringLiteral("收款人全称"), QStringLiteral("某某市某某贸易有限责任公司"));
        ds.setValue(QStringLiteral("金额"), 1200.5);
        ds.post();
    }
    s.data.printRecords.events.afterScroll = std::move(fill);
}
BENCHMARK(PostNewRecord)->Unit(benchmark::kMillisecond)->Iterations(400);

void PlainPostNewRecord(benchmark::State &state)
{
    Stage &s = stage();
    static int posted = 0;
    Statement greatest(s.plain, QStringLiteral(
        "select 打印序号 from 打印数据 where 打印序号 > ? order by 打印序号 desc limit 1"));
    Statement insert(s.plain, QStringLiteral(
        "insert into 打印数据 (打印序号, 年月日, 金额, 银行名称, 票据名称, 年, 月, 日, 票据张数1, 票据张数2,"
        " 本行票据, 其他票据, 数1, 数2, 数3, 数4, 数5, 数6, 数7, 数8, 收款人全称)"
        " values (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ?)"));
    for (auto _ : state) {
        // A later year than the program's posts, so both find the same few rows.
        const QDate d = postDate(posted++).addYears(10);
        greatest.bind(1, d.toString(QStringLiteral("yyyyMMdd_0000")));
        int counter = 1;
        if (sqlite3_step(greatest.get()) == SQLITE_ROW)
            counter = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(greatest.get(), 0)))
                          .right(4).toInt() + 1;
        sqlite3_reset(greatest.get());
        int n = 1;
        insert.bind(n++, serialOf(d, counter));
        insert.bind(n++, d.toString(QStringLiteral("yyyy-MM-dd")));
        insert.bind(n++, 1200.5);
        insert.bind(n++, kBank);
        insert.bind(n++, kBill);
        insert.bind(n++, QString::number(d.year()));
        insert.bind(n++, d.toString(QStringLiteral("MM")));
        insert.bind(n++, d.toString(QStringLiteral("dd")));
        insert.bind(n++, QStringLiteral("某某市某某贸易有限责任公司"));
        check(sqlite3_step(insert.get()), s.plain, "insert");
        sqlite3_reset(insert.get());
    }
}
BENCHMARK(PlainPostNewRecord)->Unit(benchmark::kMillisecond)->Iterations(400);

// The write-back of a new bill as after printing: new bill, amount typed,
// record appended with its serial, bill refilled.
void WriteBackNewBill(benchmark::State &state)
{
    Stage &s = stage();
    if (!s.data.printRecords.isOpen())
        s.data.openPrintRecords(kBank, kBill);
    // The amount typed into the capital item and Enter pressed, as a clerk
    // does, so that every amount item, box and the record's amount agree.
    ItemEdit *capital = nullptr;
    for (ItemEdit *e : s.canvas->editors(ItemGroup::Payee))
        if (e->toolTip() == QStringLiteral("金额大写"))
            capital = e;
    if (!capital) {
        state.SkipWithError("the cheque has no 金额大写 item");
        return;
    }
    static int posted = 0;
    for (auto _ : state) {
        s.binding->newBillClicked();
        s.billDate = postDate(posted++).addYears(20);
        capital->setText(QStringLiteral("1200.50"));
        s.binding->enterPressed(capital, Qt::Key_Return);
        s.canvas->editor(ItemGroup::Payee, 1)->setText(QStringLiteral("某某市某某贸易有限责任公司"));
        s.binding->writeBillToRecord();
    }
}
BENCHMARK(WriteBackNewBill)->Unit(benchmark::kMillisecond)->Iterations(200);

// One step to the next record, the bill filled from it.
void ScrollOneRecord(benchmark::State &state)
{
    Stage &s = stage();
    s.data.openPrintRecords(kBank, kBill);
    store::Dataset &ds = s.data.printRecords;
    for (auto _ : state) {
        ds.next();
        if (ds.eof())
            ds.first();
    }
    state.counters["records"] = ds.recordCount();
}
BENCHMARK(ScrollOneRecord)->Unit(benchmark::kMicrosecond);

// The same step with the bill's fill taken off: what the move itself costs
// (the attached rows of the new record are read at each step).
void ScrollOneRecordWithoutBill(benchmark::State &state)
{
    Stage &s = stage();
    s.data.openPrintRecords(kBank, kBill);
    store::Dataset &ds = s.data.printRecords;
    auto fill = std::exchange(ds.events.afterScroll, {});
    for (auto _ : state) {
        ds.next();
        if (ds.eof())
            ds.first();
    }
    ds.events.afterScroll = std::move(fill);
}
BENCHMARK(ScrollOneRecordWithoutBill)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreen(argc, argv, [] { stage(); });
}
