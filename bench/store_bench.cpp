// The store against the engines' own libraries in the same run, on a
// database of 100 000 print records over five templates (20 000 on the one
// opened), on both engines:
//   - opening a template's records and reading every value: on SQLite
//     against the same statement stepped by sqlite3 with every column read
//     (goal: within 1.3x); on PostgreSQL against libpq running the
//     statements the program runs, in the same round trips (the keys, the
//     rows by key in blocks of 1000, the first record's attached rows), every
//     value read (goal: within 1.2x);
//   - posting a record with its serial: on SQLite against a plain prepared
//     insert into the same indexed table (goal: within 2x); on PostgreSQL
//     against libpq running the statements of the program's post in the same
//     round trips (the begin with the write lock, the greatest serial, the
//     new serial's attached rows, the insert handing back what the database
//     filled in, the commit; goal: within 1.3x);
//   - the heap the held rows take against the bytes of their values (goal:
//     within 2x), as counters of the SQLite open (on PostgreSQL the rows
//     held are the server's replies as libpq keeps them: no goal).
// SQLite runs on disk with synchronous=off on both sides, so the disk's sync
// is taken out of both; the program's connection keeps a 32 MB page cache, so
// the plain open runs with the library's default cache and with the same one.
// PostgreSQL runs on a server the benchmark starts (initdb in a temporary
// folder, a Unix socket only); without the server binaries those benchmarks
// report an error and the others still run.
// Run: ./bench_store
#include "common/AppDir.h"
#include "common/Prompter.h"
#include "store/OfficeData.h"
#include "store/Sql.h"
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

#include <charconv>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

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

// A result that must have succeeded: a reference that silently failed would
// be fast for nothing.
PGresult *succeeded(PGconn *c, PGresult *r)
{
    const ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const std::string message = PQerrorMessage(c);
        PQclear(r);
        throw std::runtime_error(message);
    }
    return r;
}

void prepare(PGconn *c, const char *name, const QByteArray &statement)
{
    PQclear(succeeded(c, PQprepare(c, name, statement.constData(), 0, nullptr)));
}

PGresult *runPrepared(PGconn *c, const char *name, std::initializer_list<const char *> values)
{
    return succeeded(c, PQexecPrepared(c, name, int(values.size()), values.begin(), nullptr, nullptr, 0));
}

// Reads every value of a result as its type gives it, as the SQLite
// references read theirs: a null told from an empty text, a number read as
// a number, a text with its length.
void readEveryValue(const PGresult *r)
{
    enum class Read : char { Integer, Boolean, Real, Text };
    std::vector<Read> reads;
    for (int col = 0; col < PQnfields(r); ++col)
        switch (PQftype(r, col)) {
        case 16: // bool
            reads.push_back(Read::Boolean);
            break;
        case 20: // int8, int2, int4
        case 21:
        case 23:
            reads.push_back(Read::Integer);
            break;
        case 700: // float4, float8, numeric
        case 701:
        case 1700:
            reads.push_back(Read::Real);
            break;
        default:
            reads.push_back(Read::Text);
        }
    for (int row = 0; row < PQntuples(r); ++row)
        for (int col = 0; col < int(reads.size()); ++col) {
            if (PQgetisnull(r, row, col))
                continue;
            const char *v = PQgetvalue(r, row, col);
            const int length = PQgetlength(r, row, col);
            switch (reads[size_t(col)]) {
            case Read::Integer: {
                qint64 i = 0;
                std::from_chars(v, v + length, i);
                benchmark::DoNotOptimize(i);
                break;
            }
            case Read::Boolean:
                benchmark::DoNotOptimize(*v == 't');
                break;
            case Read::Real: {
                double d = 0;
                std::from_chars(v, v + length, d);
                benchmark::DoNotOptimize(d);
                break;
            }
            case Read::Text:
                benchmark::DoNotOptimize(v);
                benchmark::DoNotOptimize(length);
            }
        }
}

// A statement of the program with its '?' marks numbered as libpq takes them.
QByteArray numberedMarks(QString statement)
{
    for (int i = 1, at = 0; (at = int(statement.indexOf(QLatin1Char('?')))) >= 0; ++i)
        statement.replace(at, 1, QLatin1Char('$') + QString::number(i));
    return statement.toUtf8();
}

// The columns of a table on the server in table order, the hidden key first.
QStringList serverColumns(PGconn *c, const QString &table)
{
    const QByteArray name = table.toUtf8();
    const char *const values[] = {name.constData()};
    PGresult *r = succeeded(c, PQexecParams(c,
                                            "select attname from pg_attribute where attrelid = to_regclass($1) "
                                            "and attnum > 0 and not attisdropped order by attnum",
                                            1, nullptr, values, nullptr, nullptr, 0));
    QStringList out;
    for (int row = 0; row < PQntuples(r); ++row)
        out << QString::fromUtf8(PQgetvalue(r, row, 0));
    PQclear(r);
    return out;
}

QString quotedList(const QStringList &names)
{
    QStringList quoted;
    for (const QString &n : names)
        quoted << sql::identifier(n);
    return quoted.join(QStringLiteral(", "));
}

// The statements the dataset runs, as it writes them: the keys of the
// records in the statement's order, the rows of up to 1000 keys, and the
// keys of a record's attached rows (the detail following its serial).
struct ProgramStatements {
    QByteArray keys, fetch, attached;

    explicit ProgramStatements(PGconn *c)
    {
        QString select = OfficeData::printRecordStatement().join(QStringLiteral("\r\n"));
        select.replace(QStringLiteral("Select *"), QStringLiteral("Select \"打印数据\".rowid as zp_rowid_, *"));
        keys = numberedMarks(QStringLiteral("select zp_rowid_ from (%1) as zp_rows_").arg(select));
        QString marks;
        for (int i = 1; i <= 1000; ++i)
            marks += (i > 1 ? QStringLiteral(",$") : QStringLiteral("$")) + QString::number(i);
        fetch = QStringLiteral("select %1 from \"打印数据\" where rowid in (%2)")
                    .arg(QStringLiteral("rowid, ") + quotedList(serverColumns(c, QStringLiteral("打印数据")).mid(1)), marks)
                    .toUtf8();
        attached = "select zp_rowid_ from (select \"附表\".rowid as zp_rowid_, * from 附表) as zp_rows_ "
                   "where \"打印序号1\" = $1 order by \"打印序号1\", zp_rowid_";
    }
};

// libpq running the statements the program runs to open a template's
// records, in the same round trips: the keys in the statement's order, the
// rows by key in blocks of 1000 with every value read as its type gives it,
// and after the first block the keys of the first record's attached rows,
// which the program opens with the records to show them with the first bill.
void PlainServerOpen(benchmark::State &state)
{
    PGconn *c = nullptr;
    int rows = 0;
    try {
        c = plainServerConnection();
        const ProgramStatements statements(c);
        prepare(c, "keys", statements.keys);
        prepare(c, "fetch", statements.fetch);
        prepare(c, "attached", statements.attached);
        const QByteArray bank = kBank.toUtf8(), bill = kBill.toUtf8();
        std::vector<const char *> params(1000);
        for (auto _ : state) {
            PGresult *k = runPrepared(c, "keys", {bank.constData(), bill.constData()});
            const int n = PQntuples(k);
            rows = 0;
            for (int from = 0; from < n; from += 1000) {
                for (int i = 0; i < 1000; ++i)
                    params[size_t(i)] = from + i < n ? PQgetvalue(k, from + i, 0) : nullptr;
                PGresult *r = succeeded(c, PQexecPrepared(c, "fetch", 1000, params.data(), nullptr, nullptr, 0));
                readEveryValue(r);
                rows += PQntuples(r);
                if (from == 0)
                    for (int row = 0; row < PQntuples(r); ++row)
                        if (qstrcmp(PQgetvalue(r, row, 0), PQgetvalue(k, 0, 0)) == 0) {
                            PQclear(runPrepared(c, "attached", {PQgetvalue(r, row, 2)}));
                            break;
                        }
                PQclear(r);
            }
            PQclear(k);
        }
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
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
        readEveryValue(r);
        PQclear(r);
    }
    PQfinish(c);
}
BENCHMARK(PlainServerQuery)->Unit(benchmark::kMillisecond);

// The bill date of the next post on the server, twenty a day. The posting
// benchmarks share the run of dates and each starts on a day of its own, so
// every post, the program's or a reference's, is of the latest date there
// is: all of them find the greatest serial in one look-up, and none finds a
// serial taken.
QDate nextServerPostDate(bool firstOfBenchmark)
{
    static int posted = 0;
    if (firstOfBenchmark)
        posted = (posted + 19) / 20 * 20;
    return QDate(2026, 1, 1).addDays(posted++ / 20);
}

void ServerPostNewRecord(benchmark::State &state)
{
    try {
        Stage &s = serverStage();
        if (!s.data.printRecords.isOpen())
            s.data.openPrintRecords(kBank, kBill);
        store::Dataset &ds = s.data.printRecords;
        bool first = true;
        for (auto _ : state) {
            s.billDate = nextServerPostDate(std::exchange(first, false));
            ds.append();
            ds.setValue(QStringLiteral("收款人全称"), QStringLiteral("某某市某某贸易有限责任公司"));
            ds.setValue(QStringLiteral("金额"), 1200.5);
            ds.post();
        }
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(ServerPostNewRecord)->Unit(benchmark::kMicrosecond)->Iterations(1000);

// libpq running the statements of the program's post in the same round
// trips: the begin with the program's write lock (taken alone at once, so
// that desks wait their turn instead of deadlocking), the greatest serial
// after the date's first, the keys of the attached rows of the new serial
// (the attached-row list follows the record's serial as the rules give it),
// the insert of the values the program gives, handing back the key and the
// columns the database fills in (the program reads them back into the row
// it shows), commit.
void PlainServerPost(benchmark::State &state)
{
    PGconn *c = nullptr;
    try {
        c = plainServerConnection();
        const QStringList given = {QStringLiteral("打印序号"), QStringLiteral("年月日"), QStringLiteral("金额"),
                                   QStringLiteral("银行名称"), QStringLiteral("票据名称"), QStringLiteral("年"),
                                   QStringLiteral("月"), QStringLiteral("日"), QStringLiteral("票据张数1"),
                                   QStringLiteral("票据张数2"), QStringLiteral("本行票据"), QStringLiteral("其他票据"),
                                   QStringLiteral("数1"), QStringLiteral("数2"), QStringLiteral("数3"),
                                   QStringLiteral("数4"), QStringLiteral("数5"), QStringLiteral("数6"),
                                   QStringLiteral("数7"), QStringLiteral("数8"), QStringLiteral("收款人全称"),
                                   QStringLiteral("打印次数")};
        QStringList filledIn = serverColumns(c, QStringLiteral("打印数据")).mid(1);
        for (const QString &g : given)
            filledIn.removeAll(g);
        const QByteArray insert = QStringLiteral("insert into \"打印数据\" (%1) values (%2) on conflict do nothing "
                                                 "returning rowid, %3")
                                      .arg(quotedList(given), QStringList(given.size(), QStringLiteral("?")).join(QStringLiteral(", ")),
                                           quotedList(filledIn))
                                      .toUtf8();
        prepare(c, "greatest", "select max(打印序号) from 打印数据 where 打印序号 > $1");
        prepare(c, "attached", ProgramStatements(c).attached);
        prepare(c, "insert", numberedMarks(QString::fromUtf8(insert)));
        const QByteArray bank = kBank.toUtf8(), bill = kBill.toUtf8(), payee = QStringLiteral("某某市某某贸易有限责任公司").toUtf8();
        bool first = true;
        for (auto _ : state) {
            const QDate d = nextServerPostDate(std::exchange(first, false));
            // The program's write lock (store/PostgresEngine), in the begin's round trip as there.
            PQclear(succeeded(c, PQexec(c, "begin; select pg_advisory_xact_lock(20260305)")));
            const QByteArray base = d.toString(QStringLiteral("yyyyMMdd_0000")).toUtf8();
            PGresult *g = runPrepared(c, "greatest", {base.constData()});
            const int counter = PQgetisnull(g, 0, 0) ? 1 : QByteArray(PQgetvalue(g, 0, 0)).right(4).toInt() + 1;
            PQclear(g);
            const QByteArray serial = serialOf(d, counter).toUtf8();
            PQclear(runPrepared(c, "attached", {serial.constData()}));
            const QByteArray date = d.toString(QStringLiteral("yyyy-MM-dd")).toUtf8(), year = QByteArray::number(d.year()),
                             month = d.toString(QStringLiteral("MM")).toUtf8(), day = d.toString(QStringLiteral("dd")).toUtf8();
            PGresult *r = runPrepared(c, "insert", {serial.constData(), date.constData(), "1200.5", bank.constData(),
                                                    bill.constData(), year.constData(), month.constData(), day.constData(),
                                                    "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                                                    payee.constData(), "0"});
            if (PQntuples(r) != 1)
                throw std::runtime_error("the reference's serial was taken");
            readEveryValue(r);
            PQclear(r);
            PQclear(succeeded(c, PQexec(c, "commit")));
        }
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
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
        prepare(c, "plain_insert", numberedMarks(QString::fromUtf8(kPlainInsert)));
        int posted = 0;
        for (auto _ : state) {
            const QDate d = nextServerPostDate(posted == 0);
            const QByteArray values[] = {serialOf(d, posted++ % 20 + 1).toUtf8(), d.toString(QStringLiteral("yyyy-MM-dd")).toUtf8(),
                                         "1200.5", kBank.toUtf8(), kBill.toUtf8(), QByteArray::number(d.year()),
                                         d.toString(QStringLiteral("MM")).toUtf8(), d.toString(QStringLiteral("dd")).toUtf8(),
                                         QStringLiteral("某某市某某贸易有限责任公司").toUtf8()};
            const char *p[9];
            for (int i = 0; i < 9; ++i)
                p[i] = values[i].constData();
            PQclear(succeeded(c, PQexecPrepared(c, "plain_insert", 9, p, nullptr, nullptr, 0)));
        }
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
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
