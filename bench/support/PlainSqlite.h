#pragma once
// The sqlite3 library used directly, as the benchmarks' yardstick: the same
// statements the program runs, without the program's store around them.
#include <QString>
#include <QVariantList>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace plain {

inline void check(int rc, sqlite3 *db, const char *what = "sqlite3")
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

class Statement {
public:
    Statement(sqlite3 *db, const QString &sql, const QVariantList &values = {}) : db_(db)
    {
        const QByteArray text = sql.toUtf8();
        check(sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st_, nullptr), db, "prepare");
        for (int i = 0; i < values.size(); ++i)
            bind(i + 1, values[i]);
    }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    sqlite3_stmt *get() const { return st_; }
    // A text, a number or null, as the program's store binds it.
    void bind(int i, const QVariant &v)
    {
        switch (v.typeId()) {
        case QMetaType::Double:
            check(sqlite3_bind_double(st_, i, v.toDouble()), db_, "bind");
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
            check(sqlite3_bind_int64(st_, i, v.toLongLong()), db_, "bind");
            break;
        default:
            if (v.isNull()) {
                check(sqlite3_bind_null(st_, i), db_, "bind");
                break;
            }
            const QByteArray t = v.toString().toUtf8();
            check(sqlite3_bind_text(st_, i, t.constData(), int(t.size()), SQLITE_TRANSIENT), db_, "bind");
        }
    }

private:
    sqlite3 *db_;
    sqlite3_stmt *st_ = nullptr;
};

// Reads every column of the current row as its type gives it; the bytes of
// the values handed out. The count of columns can be taken once per statement
// by the caller, where a run must not ask for it row by row.
inline size_t readRow(sqlite3_stmt *st, int columns)
{
    size_t bytes = 0;
    for (int c = 0; c < columns; ++c) {
        switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER:
            benchmark::DoNotOptimize(sqlite3_column_int64(st, c));
            bytes += 8;
            break;
        case SQLITE_FLOAT:
            benchmark::DoNotOptimize(sqlite3_column_double(st, c));
            bytes += 8;
            break;
        case SQLITE_NULL:
            break;
        default:
            benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            bytes += size_t(sqlite3_column_bytes(st, c));
        }
    }
    return bytes;
}

inline size_t readRow(sqlite3_stmt *st)
{
    return readRow(st, sqlite3_column_count(st));
}

} // namespace plain
