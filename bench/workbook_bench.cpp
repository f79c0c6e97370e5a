// The workbook files, measured against the libraries alone in the same run:
//   - writing 100 000 rows of 20 columns (8 texts, 8 numbers, 4 dates) to
//     .xlsx through WorkbookWriter, against libxlsxwriter in constant-memory
//     mode writing the same cells, its texts already UTF-8 and its dates
//     already serials (goal: within 1.5x);
//   - reading a 10 000-row .xls of the same columns through WorkbookReader
//     (the screen of the file, FreeXL, the cells turned into a Sheet), against
//     FreeXL opening it and fetching every cell.
// Run: ./bench_workbook  (the files lie in a temporary folder)
#include "exchange/Workbook.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <freexl.h>
#include <xlsxwriter.h>

#include <stdexcept>

namespace {

constexpr int kWriteRows = 100000;
constexpr int kReadRows = 10000;
constexpr int kColumns = 20;

// A function-local static made on the first call, shared by all four benchmarks, and removed with
// its files when the program exits.
QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Row r's cells: columns 0-7 text, 8-15 numbers, 16-19 dates.
std::vector<QVariant> row(int r)
{
    std::vector<QVariant> cells;
    cells.reserve(kColumns);
    for (int c = 0; c < 8; ++c)
        cells.emplace_back(QStringLiteral("收款单位%1-%2").arg(r % 997).arg(c));
    for (int c = 0; c < 8; ++c)
        cells.emplace_back(r * 10.25 + c);
    for (int c = 0; c < 4; ++c)
        cells.emplace_back(QDate(2020, 1, 1).addDays((r + c) % 2000));
    return cells;
}

// The header row comes first, so the result has count + 1 rows, which is what the reserve allows
// for.
std::vector<std::vector<QVariant>> rows(int count)
{
    std::vector<std::vector<QVariant>> all;
    all.reserve(size_t(count) + 1);
    std::vector<QVariant> header;
    for (int c = 0; c < kColumns; ++c)
        header.emplace_back(QStringLiteral("列%1").arg(c + 1));
    all.push_back(header);
    for (int r = 0; r < count; ++r)
        all.push_back(row(r));
    return all;
}

void OursWritingXlsx(benchmark::State &state)
{
    // The cells are built before the timed loop, so only the writing is measured.
    const auto all = rows(kWriteRows);
    const QString path = folder().filePath(QStringLiteral("ours.xlsx"));
    for (auto _ : state) {
        auto writer = exchange::WorkbookWriter::create(path, QStringLiteral("数据"));
        for (const auto &cells : all)
            writer->addRow(cells);
        writer->finish();
    }
}
// Each iteration writes 100 001 rows, so the count is fixed at three.
BENCHMARK(OursWritingXlsx)->Unit(benchmark::kMillisecond)->Iterations(3);

void LibxlsxwriterWritingXlsx(benchmark::State &state)
{
    // The same cells as the library takes them.
    const auto all = rows(kWriteRows);
    // Texts and numbers are split per row. This relies on row() putting all texts before the
    // numbers and dates. The header is all text, so its numbers vector is empty.
    std::vector<std::vector<QByteArray>> texts;
    std::vector<std::vector<double>> numbers;
    for (const auto &cells : all) {
        texts.emplace_back();
        numbers.emplace_back();
        for (const QVariant &cell : cells) {
            if (cell.typeId() == QMetaType::QString)
                texts.back().push_back(cell.toString().toUtf8());
            else if (cell.typeId() == QMetaType::QDate)
                numbers.back().push_back(double(QDate(1899, 12, 30).daysTo(cell.toDate())));
            else
                numbers.back().push_back(cell.toDouble());
        }
    }
    const QByteArray path = QFile::encodeName(folder().filePath(QStringLiteral("plain.xlsx")));
    for (auto _ : state) {
        lxw_workbook_options options{};
        // In constant-memory mode the library flushes each row as it goes. Rows must therefore
        // arrive in order, as the loop below writes them.
        options.constant_memory = LXW_TRUE;
        lxw_workbook *book = workbook_new_opt(path.constData(), &options);
        lxw_worksheet *sheet = workbook_add_worksheet(book, "数据");
        lxw_format *date = workbook_add_format(book);
        format_set_num_format(date, "yyyy-mm-dd");
        for (size_t r = 0; r < all.size(); ++r) {
            const auto &t = texts[r];
            const auto &n = numbers[r];
            lxw_col_t c = 0;
            for (const QByteArray &s : t)
                worksheet_write_string(sheet, lxw_row_t(r), c++, s.constData(), nullptr);
            // Entries 8 to 11 of a row's numbers are the four dates, so only those get the date
            // format.
            for (size_t i = 0; i < n.size(); ++i, ++c)
                worksheet_write_number(sheet, lxw_row_t(r), c, n[i], i >= 8 ? date : nullptr);
        }
        // Closing writes the file and frees the book. A failure ends the run rather than timing a
        // broken file.
        if (workbook_close(book) != LXW_NO_ERROR)
            throw std::runtime_error("workbook_close");
    }
}
BENCHMARK(LibxlsxwriterWritingXlsx)->Unit(benchmark::kMillisecond)->Iterations(3);

QString readFile()
{
    // The lambda runs once, on the first call, so the file is written outside every timed loop. It
    // holds the header plus kReadRows data rows.
    static const QString path = [] {
        const QString p = folder().filePath(QStringLiteral("read.xls"));
        auto writer = exchange::WorkbookWriter::create(p, QStringLiteral("数据"));
        for (const auto &cells : rows(kReadRows))
            writer->addRow(cells);
        writer->finish();
        return p;
    }();
    return path;
}

void OursReadingXls(benchmark::State &state)
{
    const QString path = readFile();
    for (auto _ : state) {
        auto reader = exchange::WorkbookReader::open(path);
        const exchange::Sheet sheet = reader->sheet(0);
        // The check expects kReadRows rows, one fewer than were written with the header.
        if (sheet.rows.size() != size_t(kReadRows))
            throw std::runtime_error("rows");
        // Using the last cell keeps the read from being dropped as unused.
        benchmark::DoNotOptimize(sheet.rows.back().back());
    }
}
BENCHMARK(OursReadingXls)->Unit(benchmark::kMillisecond);

void FreexlReadingXls(benchmark::State &state)
{
    const QByteArray path = QFile::encodeName(readFile());
    for (auto _ : state) {
        const void *handle = nullptr;
        if (freexl_open(path.constData(), &handle) != FREEXL_OK)
            throw std::runtime_error("freexl_open");
        unsigned int rowCount = 0;
        unsigned short columnCount = 0;
        // The sheet is selected before its dimensions are asked for.
        freexl_select_active_worksheet(handle, 0);
        freexl_worksheet_dimensions(handle, &rowCount, &columnCount);
        size_t filled = 0;
        for (unsigned int r = 0; r < rowCount; ++r) {
            for (unsigned short c = 0; c < columnCount; ++c) {
                FreeXL_CellValue value;
                freexl_get_cell_value(handle, r, c, &value);
                // Counting the non-null cells gives every fetched value a use, so none of the
                // calls can be dropped.
                filled += value.type != FREEXL_CELL_NULL;
            }
        }
        benchmark::DoNotOptimize(filled);
        // Opening and closing fall inside each iteration, just as WorkbookReader::open does above.
        freexl_close(handle);
    }
}
BENCHMARK(FreexlReadingXls)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The application object is made before any benchmark runs and lives until they all finish.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
