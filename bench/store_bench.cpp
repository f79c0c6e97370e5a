// The store against the engines' own libraries in the same run, on a
// database of 100 000 print records over five templates (20 000 on the one
// opened), on both engines:
//   - opening a template's records and reading every value, against the
//     same statement stepped by sqlite3 / run by libpq with every column read
//     (goals: SQLite within 1.3x, PostgreSQL within 1.5x);
//   - posting a record with its serial, against a plain prepared insert into
//     the same indexed table (goals: SQLite within 2x, PostgreSQL within 1.5x
//     of libpq running the same statements);
//   - the heap the held rows take against the bytes of their values (goal:
//     within 2x), as counters of the SQLite open.
// SQLite runs on disk with synchronous=off on both sides, so the disk's sync
// is taken out of both; the program's connection keeps a 32 MB page cache, so
// the plain open runs with the library's default cache and with the same one. PostgreSQL runs on a server the benchmark starts
// (initdb in a temporary folder, a Unix socket only); without the server
// binaries those benchmarks report an error and the others still run.
// Run: ./bench_store
#include "common/AppDir.h"
#include "common/Prompter.h"
#include "store/OfficeData.h"
#include "support/PlainSqlite.h"
#include "support/PrintRecordData.h"
#include "support/SilentPrompter.h"
#include "support/TestServer.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <malloc.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace {

using bench::kBank;
using bench::kBill;
using bench::serialOf;
using plain::check;

constexpr int kRecords = 100000;

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// The data module on a generated database of either engine.
struct Stage {
    QTemporaryDir dir;
    AppDir appDir{dir.path()};
    SilentPrompter prompter;
    OfficeData data{prompter};
    QDate billDate{2026, 1, 1};
    QString server; // the connection string on PostgreSQL

    explicit Stage(bool onServer)
    {
        bench::layOutAppFolder(appDir);
        if (onServer) {
            if (!TestServer::instance().unavailable().isEmpty())
                throw std::runtime_error(TestServer::instance().unavailable().toStdString());
            server = TestServer::instance().newDatabase();
            QFile conf(OfficeData::connectionFile(appDir));
            conf.open(QIODevice::WriteOnly);
            conf.write(server.toUtf8());
        }
        data.mainWindow.selectedBill = [] { return std::optional<OfficeData::SelectedBill>({kBank, kBill}); };
        data.mainWindow.dateOnScreen = [this] {
            return OfficeData::ScreenDate{billDate.year(), billDate.month(), billDate.day()};
        };
        data.connectDatabase(appDir);
        store::Database &db = data.database;
        if (!onServer)
            db.execute(QStringLiteral("pragma synchronous = off"));
        // Through the program's store, which alone speaks to both engines.
        const bench::PrintRecords records{
            .count = kRecords, .bills = bench::kFiveBills, .dateParts = true, .constants = bench::filledCheque()};
        const QString insert = records.insertStatement();
        db.execute(QStringLiteral("begin"));
        for (int i = 0; i < kRecords; ++i)
            db.execute(insert, records.values(i));
        db.execute(QStringLiteral("commit"));
        if (onServer)
            db.execute(QStringLiteral("analyze"));
    }
    QString filePath() const { return OfficeData::databaseFile(appDir); }
};

Stage &sqliteStage()
{
    static Stage s(false);
    return s;
}

Stage &serverStage()
{
    static Stage s(true);
    return s;
}

// The program's statement with the bank and bill type written in (plain
// texts without quotes), for the libraries' own runs.
const QString &openStatement()
{
    static const QString s = [] {
        QString text = OfficeData::printRecordStatement().join(QStringLiteral("\r\n"));
        for (const QString &value : {kBank, kBill})
            text.replace(text.indexOf(QLatin1Char('?')), 1, QLatin1Char('\'') + value + QLatin1Char('\''));
        return text;
    }();
    return s;
}

// Opens the records and reads every value of every one, as a grid or an
// export would, without a QVariant per value.
void openAndReadEveryValue(benchmark::State &state, Stage &s)
{
    size_t held = 0, rows = 0;
    for (auto _ : state) {
        s.data.attachedRows.close();
        s.data.printRecords.close();
        const size_t before = heapInUse();
        s.data.openPrintRecords(kBank, kBill);
        store::Dataset &ds = s.data.printRecords;
        for (int r = 0; r < ds.rowCount(); ++r)
            for (int f = 0; f < ds.fieldCount(); ++f)
                benchmark::DoNotOptimize(ds.cellAt(r, f));
        held = heapInUse() - before;
        rows = size_t(ds.heldRowCount());
    }
    state.counters["records"] = s.data.printRecords.recordCount();
    state.counters["held_rows"] = double(rows);
    state.counters["heap_per_held_row"] = rows ? double(held) / double(rows) : 0;
}

void SqliteOpenAndReadEveryValue(benchmark::State &state)
{
    openAndReadEveryValue(state, sqliteStage());
}
BENCHMARK(SqliteOpenAndReadEveryValue)->Unit(benchmark::kMillisecond);

// The same open with every value read as a QVariant (value by value through
// the dataset's ordinary accessor).
void SqliteOpenAndReadEveryValueAsVariant(benchmark::State &state)
{
    Stage &s = sqliteStage();
    for (auto _ : state) {
        s.data.attachedRows.close();
        s.data.printRecords.close();
        s.data.openPrintRecords(kBank, kBill);
        store::Dataset &ds = s.data.printRecords;
        for (int r = 0; r < ds.rowCount(); ++r)
            for (int f = 0; f < ds.fieldCount(); ++f)
                benchmark::DoNotOptimize(ds.valueAt(r, f));
    }
}
BENCHMARK(SqliteOpenAndReadEveryValueAsVariant)->Unit(benchmark::kMillisecond);

// sqlite3 stepping the same statement, every column read; the bytes of the
// values it hands out are the rows' size.
void PlainSqliteStep(benchmark::State &state)
{
    Stage &s = sqliteStage();
    sqlite3 *db = nullptr;
    check(sqlite3_open(s.filePath().toUtf8().constData(), &db), db);
    const QByteArray sql = openStatement().toUtf8();
    size_t bytes = 0, rows = 0;
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        check(sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr), db);
        const int columns = sqlite3_column_count(st);
        bytes = rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            bytes += plain::readRow(st, columns);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    state.counters["records"] = double(rows);
    state.counters["value_bytes_per_row"] = rows ? double(bytes) / double(rows) : 0;
}
BENCHMARK(PlainSqliteStep)->Unit(benchmark::kMillisecond);

// The same with the page cache the program's connection has (32 MB), so the
// comparison is of the reading alone.
void PlainSqliteStepSameCache(benchmark::State &state)
{
    Stage &s = sqliteStage();
    sqlite3 *db = nullptr;
    check(sqlite3_open(s.filePath().toUtf8().constData(), &db), db);
    check(sqlite3_exec(db, "pragma cache_size = -32768", nullptr, nullptr, nullptr), db);
    const QByteArray sql = openStatement().toUtf8();
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        check(sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr), db);
        const int columns = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < columns; ++c)
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER:
                    benchmark::DoNotOptimize(sqlite3_column_int64(st, c));
                    break;
                case SQLITE_FLOAT:
                    benchmark::DoNotOptimize(sqlite3_column_double(st, c));
                    break;
                case SQLITE_NULL:
                    break;
                default:
                    benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                    benchmark::DoNotOptimize(sqlite3_column_bytes(st, c));
                }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}
BENCHMARK(PlainSqliteStepSameCache)->Unit(benchmark::kMillisecond);

// Twenty bills a day, each a new record with its serial.
void postNewRecords(benchmark::State &state, Stage &s)
{
    if (!s.data.printRecords.isOpen())
        s.data.openPrintRecords(kBank, kBill);
    static int posted = 0;
    store::Dataset &ds = s.data.printRecords;
    for (auto _ : state) {
        s.billDate = QDate(2026, 1, 1).addDays(posted++ / 20);
        ds.append();
        ds.setValue(QStringLiteral("收款人全称"), QStringLiteral("某某市某某贸易有限责任公司"));
        ds.setValue(QStringLiteral("金额"), 1200.5);
        ds.post();
    }
}

void SqlitePostNewRecord(benchmark::State &state)
{
    postNewRecords(state, sqliteStage());
}
BENCHMARK(SqlitePostNewRecord)->Unit(benchmark::kMicrosecond)->Iterations(2000);

const char *kPlainInsert =
    "insert into 打印数据 (打印序号, 年月日, 金额, 银行名称, 票据名称, 年, 月, 日, 票据张数1, 票据张数2,"
    " 本行票据, 其他票据, 数1, 数2, 数3, 数4, 数5, 数6, 数7, 数8, 收款人全称)"
    " values (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ?)";

// A plain prepared insert of the same values into the same indexed table.
void PlainSqliteInsert(benchmark::State &state)
{
    Stage &s = sqliteStage();
    sqlite3 *db = nullptr;
    check(sqlite3_open(s.filePath().toUtf8().constData(), &db), db);
    check(sqlite3_exec(db, "pragma synchronous = off", nullptr, nullptr, nullptr), db);
    sqlite3_stmt *st = nullptr;
    check(sqlite3_prepare_v2(db, kPlainInsert, -1, &st, nullptr), db);
    static int posted = 0;
    for (auto _ : state) {
        // A later year than the program's posts: no serial clashes.
        const QDate d = QDate(2036, 1, 1).addDays(posted / 20);
        const QByteArray values[] = {serialOf(d, posted++ % 20 + 1).toUtf8(), d.toString(QStringLiteral("yyyy-MM-dd")).toUtf8(),
                                     kBank.toUtf8(), kBill.toUtf8(), QByteArray::number(d.year()),
                                     d.toString(QStringLiteral("MM")).toUtf8(), d.toString(QStringLiteral("dd")).toUtf8(),
                                     QStringLiteral("某某市某某贸易有限责任公司").toUtf8()};
        int n = 1;
        for (int i = 0; i < 8; ++i) {
            if (n == 3)
                sqlite3_bind_double(st, n++, 1200.5);
            sqlite3_bind_text(st, n++, values[i].constData(), int(values[i].size()), SQLITE_TRANSIENT);
        }
        check(sqlite3_step(st), db);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(PlainSqliteInsert)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void ServerOpenAndReadEveryValue(benchmark::State &state)
{
    try {
        openAndReadEveryValue(state, serverStage());
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(ServerOpenAndReadEveryValue)->Unit(benchmark::kMillisecond);

PGconn *plainServerConnection()
{
    PGconn *c = PQconnectdb(serverStage().server.toUtf8().constData());
    if (PQstatus(c) != CONNECTION_OK)
        throw std::runtime_error(PQerrorMessage(c));
    return c;
}

// libpq running the statements the dataset runs to open (the keys in the
// statement's order, then the rows by key in blocks of 1000), every value read.
void PlainServerOpen(benchmark::State &state)
{
    PGconn *c = nullptr;
    try {
        c = plainServerConnection();
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
        return;
    }
    const QByteArray keys = ("select zp_rowid_ from (" + openStatement().toUtf8().replace("Select *", "Select 打印数据.rowid as zp_rowid_, *")
                             + ") as zp_rows_");
    QByteArray fetch = "select * from 打印数据 where rowid in (";
    for (int i = 1; i <= 1000; ++i)
        fetch += (i > 1 ? ",$" : "$") + QByteArray::number(i);
    fetch += ")";
    PQclear(PQprepare(c, "fetch", fetch.constData(), 0, nullptr));
    int rows = 0;
    for (auto _ : state) {
        PGresult *k = PQexec(c, keys.constData());
        const int n = PQntuples(k);
        rows = 0;
        for (int from = 0; from < n; from += 1000) {
            std::vector<const char *> params(1000, nullptr);
            for (int i = 0; i < 1000 && from + i < n; ++i)
                params[size_t(i)] = PQgetvalue(k, from + i, 0);
            PGresult *r = PQexecPrepared(c, "fetch", 1000, params.data(), nullptr, nullptr, 0);
            const int columns = PQnfields(r);
            for (int row = 0; row < PQntuples(r); ++row, ++rows)
                for (int col = 0; col < columns; ++col)
                    benchmark::DoNotOptimize(PQgetvalue(r, row, col));
            PQclear(r);
        }
        PQclear(k);
    }
    PQfinish(c);
    state.counters["records"] = rows;
}
BENCHMARK(PlainServerOpen)->Unit(benchmark::kMillisecond);

// libpq running the statement the program's open is, in one go.
void PlainServerQuery(benchmark::State &state)
{
    PGconn *c = nullptr;
    try {
        c = plainServerConnection();
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
        return;
    }
    const QByteArray sql = openStatement().toUtf8();
    for (auto _ : state) {
        PGresult *r = PQexec(c, sql.constData());
        const int columns = PQnfields(r);
        for (int row = 0; row < PQntuples(r); ++row)
            for (int col = 0; col < columns; ++col)
                benchmark::DoNotOptimize(PQgetvalue(r, row, col));
        PQclear(r);
    }
    PQfinish(c);
}
BENCHMARK(PlainServerQuery)->Unit(benchmark::kMillisecond);

void ServerPostNewRecord(benchmark::State &state)
{
    try {
        postNewRecords(state, serverStage());
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(ServerPostNewRecord)->Unit(benchmark::kMicrosecond)->Iterations(1000);

// libpq running the statements of a post: begin, the greatest serial, the
// check that it is free, the insert returning the key, the row read back,
// commit.
void PlainServerPost(benchmark::State &state)
{
    PGconn *c = nullptr;
    try {
        c = plainServerConnection();
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
        return;
    }
    QByteArray insert = QByteArray(kPlainInsert) + " returning rowid";
    for (int i = 1, at = 0; (at = int(insert.indexOf('?'))) >= 0; ++i)
        insert.replace(at, 1, "$" + QByteArray::number(i));
    PQclear(PQprepare(c, "greatest", "select max(打印序号) from 打印数据 where 打印序号 > $1", 0, nullptr));
    PQclear(PQprepare(c, "taken", "select count(*) from 打印数据 where 打印序号 = $1", 0, nullptr));
    PQclear(PQprepare(c, "insert", insert.constData(), 0, nullptr));
    PQclear(PQprepare(c, "reread", "select * from 打印数据 where rowid = $1", 0, nullptr));
    static int posted = 0;
    for (auto _ : state) {
        const QDate d = QDate(2046, 1, 1).addDays(posted / 20);
        PQclear(PQexec(c, "begin"));
        const QByteArray base = d.toString(QStringLiteral("yyyyMMdd_0000")).toUtf8();
        const char *p1[] = {base.constData()};
        PGresult *g = PQexecPrepared(c, "greatest", 1, p1, nullptr, nullptr, 0);
        const int counter = PQgetisnull(g, 0, 0) ? 1 : QByteArray(PQgetvalue(g, 0, 0)).right(4).toInt() + 1;
        PQclear(g);
        const QByteArray serial = serialOf(d, counter).toUtf8();
        const char *p2[] = {serial.constData()};
        PQclear(PQexecPrepared(c, "taken", 1, p2, nullptr, nullptr, 0));
        const QByteArray values[] = {serial, d.toString(QStringLiteral("yyyy-MM-dd")).toUtf8(), "1200.5",
                                     kBank.toUtf8(), kBill.toUtf8(), QByteArray::number(d.year()),
                                     d.toString(QStringLiteral("MM")).toUtf8(), d.toString(QStringLiteral("dd")).toUtf8(),
                                     QStringLiteral("某某市某某贸易有限责任公司").toUtf8()};
        const char *p[9];
        for (int i = 0; i < 9; ++i)
            p[i] = values[i].constData();
        PGresult *r = PQexecPrepared(c, "insert", 9, p, nullptr, nullptr, 0);
        const QByteArray key = PQgetvalue(r, 0, 0);
        PQclear(r);
        const char *p3[] = {key.constData()};
        PQclear(PQexecPrepared(c, "reread", 1, p3, nullptr, nullptr, 0));
        PQclear(PQexec(c, "commit"));
        ++posted;
    }
    PQfinish(c);
}
BENCHMARK(PlainServerPost)->Unit(benchmark::kMicrosecond)->Iterations(1000);

// A plain prepared insert alone, as the SQLite goal is put.
void PlainServerInsert(benchmark::State &state)
{
    PGconn *c = nullptr;
    try {
        c = plainServerConnection();
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
        return;
    }
    QByteArray insert = kPlainInsert;
    for (int i = 1, at = 0; (at = int(insert.indexOf('?'))) >= 0; ++i)
        insert.replace(at, 1, "$" + QByteArray::number(i));
    PQclear(PQprepare(c, "plain_insert", insert.constData(), 0, nullptr));
    static int posted = 0;
    for (auto _ : state) {
        const QDate d = QDate(2056, 1, 1).addDays(posted / 20);
        const QByteArray values[] = {serialOf(d, posted++ % 20 + 1).toUtf8(), d.toString(QStringLiteral("yyyy-MM-dd")).toUtf8(),
                                     "1200.5", kBank.toUtf8(), kBill.toUtf8(), QByteArray::number(d.year()),
                                     d.toString(QStringLiteral("MM")).toUtf8(), d.toString(QStringLiteral("dd")).toUtf8(),
                                     QStringLiteral("某某市某某贸易有限责任公司").toUtf8()};
        const char *p[9];
        for (int i = 0; i < 9; ++i)
            p[i] = values[i].constData();
        PQclear(PQexecPrepared(c, "plain_insert", 9, p, nullptr, nullptr, 0));
    }
    PQfinish(c);
}
BENCHMARK(PlainServerInsert)->Unit(benchmark::kMicrosecond)->Iterations(1000);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
