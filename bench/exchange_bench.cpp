// Excel import and export, measured against the plain libraries doing the
// same work in the same run:
//   - import of 10 000 worksheet rows of an .xls workbook into 打印数据 through
//     the record rules (defaults, date check, serial per record, one write with
//     a savepoint per row), against FreeXL reading the cells and sqlite3
//     inserting them with a plain prepared insert in one transaction (goal:
//     within 3x);
//   - export of 100 000 print records to .xlsx, the template's record list read
//     and written, against sqlite3 stepping the same list and libxlsxwriter
//     writing the same cells (goal: within 1.5x).
// Run: ./bench_exchange  (the files lie in a temporary folder)
#include "common/AppDir.h"
#include "exchange/ExportRecords.h"
#include "exchange/ImportRows.h"
#include "store/OfficeData.h"

#include "support/OffscreenMain.h"
#include "support/PlainSqlite.h"
#include "support/PrintRecordData.h"
#include "support/SilentPrompter.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <freexl.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <stdexcept>

namespace {

using bench::kBank;
using bench::kBill;
using plain::check;

// Data rows of the worksheet, not counting the header row that writeWorkbook puts above them.
constexpr int kImportRows = 10000;
// Export and PlainExport compare the open print records' row count with this to decide whether the
// records still have to be generated.
constexpr int kExportRecords = 100000;
// The worksheet's columns and the fields they fill.
const QStringList kColumns = {QStringLiteral("年月日"), QStringLiteral("金额"), QStringLiteral("收款人全称"),
                              QStringLiteral("收款人账号"), QStringLiteral("用途"), QStringLiteral("汇出公司名称")};

// One shared instance holds the temporary folder, the program's data module and a second, plain
// sqlite3 connection to the same database file; the plain runs, the emptying and the generating go
// through that connection.
struct Stage {
    QTemporaryDir dir;
    AppDir appDir{dir.path()};
    SilentPrompter prompter;
    // Held by pointer so that startProgram can throw one run of the program away and build
    // another.
    std::unique_ptr<OfficeData> module;
    sqlite3 *plain = nullptr;
    QString workbook = dir.filePath(QStringLiteral("rows.xls"));

    Stage()
    {
        bench::layOutAppFolder(appDir);
        startProgram();
        check(sqlite3_open(OfficeData::databaseFile(appDir).toUtf8().constData(), &plain), plain, "open");
        writeWorkbook();
    }
    OfficeData &data() { return *module; }

    // A new run of the program: print serials are counted per run, and one
    // run's counter cannot take many imports of 10 000 records.
    void startProgram()
    {
        // The old module is destroyed before the new one is made, so two runs of the program never
        // hold the database at once.
        module.reset();
        module = std::make_unique<OfficeData>(prompter);
        // A fixed bank and bill stand in for the operator's choice, so the import rules always
        // find a selected bill.
        module->mainWindow.selectedBill = [] { return std::optional<OfficeData::SelectedBill>({kBank, kBill}); };
        module->connectDatabase(appDir);
    }

    ~Stage()
    {
        // The module disconnects before the plain connection closes; the temporary folder is
        // removed after both, as the first member it is destroyed last.
        module->disconnectDatabase();
        sqlite3_close(plain);
    }

    // Fifty bills a day: dates as date cells, amounts as numbers, the rest text.
    void writeWorkbook()
    {
        auto w = exchange::WorkbookWriter::create(workbook, QStringLiteral("数据"));
        // The header row carries the column names in kColumns order, the same order
        // importThroughRules pairs with column indexes 0 to 5.
        w->addRow(std::vector<QVariant>(kColumns.begin(), kColumns.end()));
        const QDate start(2020, 1, 1);
        // Row i takes the date 2020-01-01 plus i / 50 days and the amount 100 + (i % 997) * 13.25:
        // for i = 125 that is 2020-01-03 and 1756.25, with purpose 货款 since 125 % 3 is 2.
        for (int i = 0; i < kImportRows; ++i)
            w->addRow({start.addDays(i / 50), 100.0 + (i % 997) * 13.25,
                       QStringLiteral("某某市某某贸易有限责任公司%1").arg(i % 500),
                       QStringLiteral("6222 0210 0100 %1").arg(i % 500, 4, 10, QLatin1Char('0')),
                       i % 3 ? QStringLiteral("货款") : QStringLiteral("服务费"), QStringLiteral("某某会计师事务所")});
        w->finish();
    }

    void emptyRecords()
    {
        // Empties the print records before each import so every iteration stores into the same
        // empty table.
        check(sqlite3_exec(plain, "delete from 打印数据", nullptr, nullptr, nullptr), plain, "delete");
    }

    int importThroughRules()
    {
        const exchange::Sheet sheet = exchange::WorkbookReader::open(workbook)->sheet(0);
        store::Dataset &ds = data().importTable;
        // The dataset is closed before the rules are attached and its statement set, and opened
        // only once both are in place; afterwards it is closed again and the rules detached,
        // leaving the module as it was.
        ds.close();
        data().attachImportRules();
        ds.setCommandText(QStringLiteral("select * from 打印数据"));
        ds.open();
        exchange::ImportPlan plan;
        // Each field is filled from the worksheet column at its own index: 年月日 from column 0,
        // 汇出公司名称 from column 5.
        for (int c = 0; c < kColumns.size(); ++c)
            plan.fields.emplace_back(kColumns[c], c);
        plan.check = exchange::printRecordRefusal;
        // The callback answers true to every call it gets.
        const exchange::ImportReport r = exchange::importRows(ds, sheet, plan, [](int, int) { return true; });
        ds.close();
        data().detachImportRules();
        // The rows the import reports as stored, shown as the benchmark's rows counter.
        return r.stored;
    }

    int importPlainly()
    {
        const void *book = nullptr;
        if (freexl_open(workbook.toUtf8().constData(), &book) != FREEXL_OK)
            throw std::runtime_error("freexl_open");
        freexl_select_active_worksheet(book, 0);
        unsigned int rows = 0;
        unsigned short columns = 0;
        // The row count includes the header row, so 10 001 rows give 10 000 inserts below.
        freexl_worksheet_dimensions(book, &rows, &columns);
        sqlite3_stmt *insert = nullptr;
        const QByteArray sql = QStringLiteral("insert into 打印数据 (打印序号, 银行名称, 票据名称, 年月日, 金额, 收款人全称,"
                                              " 收款人账号, 用途, 汇出公司名称) values (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                   .toUtf8();
        // One immediate transaction around every insert, taking the write lock at the start,
        // against the per-row savepoints of the rule path.
        check(sqlite3_exec(plain, "begin immediate", nullptr, nullptr, nullptr), plain, "begin");
        check(sqlite3_prepare_v2(plain, sql.constData(), int(sql.size()), &insert, nullptr), plain, "prepare");
        // Bound with SQLITE_STATIC, so these arrays must live until the last step; they do, as
        // they outlive the loop.
        const QByteArray bank = kBank.toUtf8(), bill = kBill.toUtf8();
        int stored = 0;
        // The serial is rebuilt in this one buffer each row, which is why it is bound with
        // SQLITE_TRANSIENT: row 7 gives "x_00000007".
        char serial[32];
        for (unsigned int r = 1; r < rows; ++r) {
            std::snprintf(serial, sizeof serial, "x_%08u", r);
            sqlite3_bind_text(insert, 1, serial, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, bank.constData(), int(bank.size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 3, bill.constData(), int(bill.size()), SQLITE_STATIC);
            // At most six cells per row; cell c goes to placeholder 4 + c, so 年月日 in column 0
            // binds ?4 and 汇出公司名称 in column 5 binds ?9.
            for (unsigned short c = 0; c < columns && c < 6; ++c) {
                FreeXL_CellValue v;
                freexl_get_cell_value(book, r, c, &v);
                const int mark = 4 + c;
                switch (v.type) {
                case FREEXL_CELL_INT:
                    sqlite3_bind_int(insert, mark, v.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    sqlite3_bind_double(insert, mark, v.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                // Date, datetime and time cells are bound as the text FreeXL gives for them.
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    sqlite3_bind_text(insert, mark, v.value.text_value, -1, SQLITE_TRANSIENT);
                    break;
                default:
                    sqlite3_bind_null(insert, mark);
                }
            }
            check(sqlite3_step(insert), plain, "insert");
            // Reset lets the one prepared insert serve every row.
            sqlite3_reset(insert);
            ++stored;
        }
        sqlite3_finalize(insert);
        check(sqlite3_exec(plain, "commit", nullptr, nullptr, nullptr), plain, "commit");
        freexl_close(book);
        return stored;
    }

    // The one template's records, written by sqlite3, with a cheque's counts.
    void generateRecords()
    {
        // Emptying first leaves exactly kExportRecords records for the template.
        emptyRecords();
        // The short record's constant columns with a cheque's counts appended, the same for every
        // generated record.
        bench::ColumnValues constants = bench::shortRecord();
        for (auto &v : bench::billCounts(1))
            constants.push_back(std::move(v));
        bench::fillPrintRecords(plain, {.count = kExportRecords, .mixedPurposes = true, .constants = constants});
        // The program's print-record list is opened for the fixed bank and bill, the list Export
        // writes out.
        data().openPrintRecords(kBank, kBill);
    }

    int exportThroughDataset()
    {
        const QString path = dir.filePath(QStringLiteral("records.xlsx"));
        auto w = exchange::WorkbookWriter::create(path, QStringLiteral("Sheet1"));
        exchange::writeRecords(data().printRecords, *w, [](int) { return true; });
        w->finish();
        // The count comes from the dataset's rows, the same list that was written.
        return data().printRecords.rowCount();
    }

    int exportPlainly()
    {
        const QString path = dir.filePath(QStringLiteral("plain.xlsx"));
        lxw_workbook_options options{};
        // Constant-memory mode writes each row out as it is finished, so rows must come in
        // increasing order, as the loop below gives them.
        options.constant_memory = LXW_TRUE;
        const QByteArray file = QFile::encodeName(path);
        lxw_workbook *book = workbook_new_opt(file.constData(), &options);
        lxw_worksheet *sheet = workbook_add_worksheet(book, "Sheet1");
        lxw_format *date = workbook_add_format(book);
        format_set_num_format(date, "yyyy-mm-dd");

        // The program's own print-record statement, joined into one text, with the bank bound to
        // ?1 and the bill to ?2.
        const QByteArray sql = OfficeData::printRecordStatement().join(QStringLiteral("\r\n")).toUtf8();
        sqlite3_stmt *st = nullptr;
        check(sqlite3_prepare_v2(plain, sql.constData(), int(sql.size()), &st, nullptr), plain, "prepare");
        const QByteArray bank = kBank.toUtf8(), bill = kBill.toUtf8();
        sqlite3_bind_text(st, 1, bank.constData(), int(bank.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, bill.constData(), int(bill.size()), SQLITE_STATIC);
        const int columns = sqlite3_column_count(st);
        int dateColumn = -1;
        // Row 0 gets the column names; the column named 年月日 is remembered for date cells.
        for (int c = 0; c < columns; ++c) {
            worksheet_write_string(sheet, 0, lxw_col_t(c), sqlite3_column_name(st, c), nullptr);
            if (QString::fromUtf8(sqlite3_column_name(st, c)) == QStringLiteral("年月日"))
                dateColumn = c;
        }
        lxw_row_t row = 1;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER:
                case SQLITE_FLOAT:
                    // Integers and reals alike are written as numbers.
                    worksheet_write_number(sheet, row, lxw_col_t(c), sqlite3_column_double(st, c), nullptr);
                    break;
                case SQLITE_TEXT: {
                    const char *text = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
                    lxw_datetime dt{};
                    // Text of the form year-month-day in the date column becomes a date cell in
                    // yyyy-mm-dd format: "2020-01-03" reads as 2020, 1, 3; any other text is
                    // written as a string.
                    if (c == dateColumn && std::sscanf(text, "%d-%d-%d", &dt.year, &dt.month, &dt.day) == 3)
                        worksheet_write_datetime(sheet, row, lxw_col_t(c), &dt, date);
                    else
                        worksheet_write_string(sheet, row, lxw_col_t(c), text, nullptr);
                    break;
                }
                // Other column types, null among them, leave the cell empty.
                default:
                    break;
                }
            }
            ++row;
        }
        sqlite3_finalize(st);
        // Closing writes the workbook file; a failure is thrown rather than counted as a run.
        if (workbook_close(book) != LXW_NO_ERROR)
            throw std::runtime_error("workbook_close");
        // Data rows start at 1, so the records written are the final row less one.
        return int(row - 1);
    }
};

Stage &stage()
{
    // Built once on first call and kept for every benchmark; main calls it before any benchmark
    // runs.
    static Stage s;
    return s;
}

void ImportThroughTheRules(benchmark::State &state)
{
    Stage &s = stage();
    int stored = 0;
    for (auto _ : state) {
        // Emptying the table and starting a new run of the program stay outside the timed part.
        state.PauseTiming();
        s.emptyRecords();
        s.startProgram();
        state.ResumeTiming();
        stored = s.importThroughRules();
    }
    state.counters["rows"] = stored;
}
// Five iterations, each a full import of every worksheet row.
BENCHMARK(ImportThroughTheRules)->Unit(benchmark::kMillisecond)->Iterations(5);

void PlainImport(benchmark::State &state)
{
    Stage &s = stage();
    int stored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The plain import needs no new run of the program, only an empty table.
        s.emptyRecords();
        state.ResumeTiming();
        stored = s.importPlainly();
    }
    state.counters["rows"] = stored;
}
BENCHMARK(PlainImport)->Unit(benchmark::kMillisecond)->Iterations(5);

void Export(benchmark::State &state)
{
    Stage &s = stage();
    // Export and PlainExport share the stage, so the records are generated by whichever runs first
    // and reused by the other.
    if (s.data().printRecords.rowCount() != kExportRecords)
        s.generateRecords();
    int written = 0;
    for (auto _ : state)
        written = s.exportThroughDataset();
    state.counters["records"] = written;
}
// Three iterations, each writing every one of the records.
BENCHMARK(Export)->Unit(benchmark::kMillisecond)->Iterations(3);

void PlainExport(benchmark::State &state)
{
    Stage &s = stage();
    if (s.data().printRecords.rowCount() != kExportRecords)
        s.generateRecords();
    int written = 0;
    for (auto _ : state)
        written = s.exportPlainly();
    state.counters["records"] = written;
}
BENCHMARK(PlainExport)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // The stage is built offscreen before the benchmarks run, so its setup falls in no benchmark's
    // timing.
    return runOffscreen(argc, argv, [] { stage(); });
}
