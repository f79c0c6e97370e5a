#include "store/SqliteEngine.h"
#include "store/Database.h"
#include "store/EngineErrors.h"
#include "store/Sql.h"
#include "store/StoreError.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <sqlite3.h>
#include <thread>
#include <utility>

namespace store {

namespace {

QString messageOf(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// The connection's last failure as the clerk reads it.
QString failureText(sqlite3 *db)
{
    return clerkText(EngineFailure::sqlite(sqlite3_extended_errcode(db), messageOf(db)));
}

// A result code's failure where no connection tells more.
QString failureText(int rc)
{
    return clerkText(EngineFailure::sqlite(rc, QString::fromUtf8(sqlite3_errstr(rc))));
}

class SqliteStatement : public Statement {
public:
    SqliteStatement(sqlite3 *db, sqlite3_stmt *st) : db_(db), st_(st) {}
    ~SqliteStatement() override { sqlite3_finalize(st_); }

    void bindNull(int i) override { check(sqlite3_bind_null(st_, i + 1)); }
    void bindInteger(int i, qint64 v) override { check(sqlite3_bind_int64(st_, i + 1, v)); }
    void bindReal(int i, double v) override { check(sqlite3_bind_double(st_, i + 1, v)); }
    void bindText(int i, QByteArrayView utf8) override
    {
        check(sqlite3_bind_text64(st_, i + 1, utf8.data() ? utf8.data() : "", sqlite3_uint64(utf8.size()),
                                  SQLITE_TRANSIENT, SQLITE_UTF8));
    }
    bool step() override
    {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE) {
            changes_ = sqlite3_changes64(db_);
            return false;
        }
        // The statement's own code tells why; reset it so it can run again.
        const int code = sqlite3_extended_errcode(db_);
        // "attempt to write a readonly database" says nothing of the file
        // having been replaced under the connection.
        const QString text = code == SQLITE_READONLY_DBMOVED ? Database::fileReplacedText() : failureText(db_);
        const bool unique = code == SQLITE_CONSTRAINT_UNIQUE;
        sqlite3_reset(st_);
        if (unique)
            throw UniqueConflict(text);
        throw DatabaseError(text);
    }
    void reset() override { sqlite3_reset(st_); }
    qint64 rowsAffected() const override { return changes_; }

    int columnCount() const override { return sqlite3_column_count(st_); }
    QString columnName(int c) const override { return QString::fromUtf8(sqlite3_column_name(st_, c)); }
    ValueType columnType(int c) const override
    {
        switch (sqlite3_column_type(st_, c)) {
        case SQLITE_INTEGER:
            return ValueType::Integer;
        case SQLITE_FLOAT:
            return ValueType::Real;
        case SQLITE_NULL:
            return ValueType::Null;
        default:
            return ValueType::Text;
        }
    }
    qint64 columnInteger(int c) const override { return sqlite3_column_int64(st_, c); }
    double columnReal(int c) const override { return sqlite3_column_double(st_, c); }
    QByteArrayView columnText(int c) const override
    {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st_, c));
        return QByteArrayView(text, sqlite3_column_bytes(st_, c));
    }
    void readRow(int first, int count, Cell *out) const override
    {
        for (int i = 0; i < count; ++i) {
            const int c = first + i;
            Cell &cell = out[i];
            cell = Cell();
            switch (sqlite3_column_type(st_, c)) {
            case SQLITE_INTEGER:
                cell.type = ValueType::Integer;
                cell.integer = sqlite3_column_int64(st_, c);
                break;
            case SQLITE_FLOAT:
                cell.type = ValueType::Real;
                cell.real = sqlite3_column_double(st_, c);
                break;
            case SQLITE_NULL:
                break;
            default:
                cell.type = ValueType::Text;
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st_, c));
                cell.text = QUtf8StringView(text, sqlite3_column_bytes(st_, c));
            }
        }
    }

private:
    void check(int rc)
    {
        if (rc != SQLITE_OK)
            throw DatabaseError(failureText(db_));
    }

    sqlite3 *db_;
    sqlite3_stmt *st_;
    qint64 changes_ = 0;
};

// The server's "C" collation, byte order, so that a statement may name it on
// both engines (UTF-8 byte order is code point order).
int byteOrder(void *, int leftSize, const void *left, int rightSize, const void *right)
{
    const int common = std::memcmp(left, right, size_t(std::min(leftSize, rightSize)));
    return common != 0 ? common : leftSize - rightSize;
}

} // namespace

SqliteEngine::SqliteEngine(const QString &filePath, bool readOnly)
{
    // One connection serves one thread: no mutex around every call.
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(filePath.toUtf8().constData(), &db_, flags, nullptr);
    QString reason;
    if (rc != SQLITE_OK) {
        reason = db_ ? failureText(db_) : failureText(rc);
    } else {
        sqlite3_busy_handler(db_, &SqliteEngine::waitForTheFile, this);
        // The schema of a file is not trusted: no statement may corrupt the
        // file on purpose (defensive), and what the schema holds may call no
        // function with side effects (a file offered for restore is checked
        // for objects the program does not make; this holds besides).
        if (sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr) != SQLITE_OK
            || sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr) != SQLITE_OK
            || sqlite3_create_collation_v2(db_, "C", SQLITE_UTF8, nullptr, byteOrder, nullptr) != SQLITE_OK)
            reason = failureText(db_);
        // A page cache that holds a template's records (32 MB, the library's
        // default is 2 MB): opening them again, or scrolling back through
        // them, reads no page twice while no other program writes the file.
        sqlite3_exec(db_, "pragma cache_size = -32768", nullptr, nullptr, nullptr);
        if (reason.isEmpty() && sqlite3_exec(db_, "select count(*) from sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
            reason = failureText(db_);
    }
    if (!reason.isEmpty()) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw DatabaseError(reason);
    }
}

int SqliteEngine::waitForTheFile(void *engine, int triesBefore)
{
    // Another program writing the file is waited for, up to five seconds,
    // looking again every millisecond. The library's own wait looks less and
    // less often, at last every tenth of a second; a program that looks that
    // seldom finds the file taken again each time while other desks save one
    // bill after another, until its wait has run out (one save in some
    // hundreds failed "database is locked" with three desks at once).
    QElapsedTimer &since = static_cast<SqliteEngine *>(engine)->waitingSince_;
    if (triesBefore == 0)
        since.start();
    if (since.hasExpired(5000))
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

SqliteEngine::~SqliteEngine()
{
    sqlite3_close_v2(db_);
}

std::unique_ptr<Statement> SqliteEngine::prepare(const QString &statement)
{
    const QByteArray text = statement.toUtf8();
    sqlite3_stmt *st = nullptr;
    const char *tail = nullptr;
    if (sqlite3_prepare_v3(db_, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &st, &tail)
        != SQLITE_OK)
        throw DatabaseError(failureText(db_));
    if (!st)
        throw DatabaseError(QStringLiteral("语句为空。"));
    // One statement at a time: what follows the first must be blanks (or a ';').
    for (; tail && *tail; ++tail)
        if (*tail != ';' && !QChar::isSpace(uchar(*tail))) {
            sqlite3_finalize(st);
            throw DatabaseError(QStringLiteral("一次只能执行一条语句。"));
        }
    return std::make_unique<SqliteStatement>(db_, st);
}

void SqliteEngine::execute(const QString &statement)
{
    auto st = prepare(statement);
    while (st->step()) {
    }
}

void SqliteEngine::begin()
{
    execute(QStringLiteral("begin"));
}

void SqliteEngine::beginWrite()
{
    execute(QStringLiteral("begin immediate"));
}

void SqliteEngine::commit()
{
    execute(QStringLiteral("commit"));
}

void SqliteEngine::rollback()
{
    // A failed statement may already have ended the transaction.
    if (!sqlite3_get_autocommit(db_))
        execute(QStringLiteral("rollback"));
}

qint64 SqliteEngine::lastKey(Statement &)
{
    return sqlite3_last_insert_rowid(db_);
}

QString SqliteEngine::errorText() const
{
    return messageOf(db_);
}

QStringList SqliteEngine::tableNames()
{
    auto st = prepare(QStringLiteral("select name from sqlite_master where type = 'table' "
                                     "and name not like 'sqlite\\_%' escape '\\' order by name"));
    QStringList out;
    while (st->step())
        out << QString::fromUtf8(st->columnText(0));
    return out;
}

std::vector<ColumnInfo> SqliteEngine::columns(const QString &table)
{
    auto st = prepare(QStringLiteral("select name, type, pk from pragma_table_xinfo(?) where hidden = 0 order by cid"));
    st->bindText(0, table.toUtf8());
    std::vector<ColumnInfo> out;
    int keyColumns = 0;
    while (st->step()) {
        ColumnInfo c;
        c.name = QString::fromUtf8(st->columnText(0));
        c.declaredType = QString::fromUtf8(st->columnText(1));
        const DeclaredKind k = kindOfDeclaredType(c.declaredType);
        c.kind = k.kind;
        c.size = k.size;
        if (st->columnInteger(2) > 0) {
            ++keyColumns;
            // An INTEGER key is the table's rowid: the engine numbers it on insert.
            if (c.declaredType.trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                c.kind = FieldKind::AutoNumber;
        }
        out.push_back(c);
    }
    if (keyColumns > 1)
        for (ColumnInfo &c : out)
            if (c.kind == FieldKind::AutoNumber)
                c.kind = FieldKind::Integer;
    return out;
}

void SqliteEngine::changeColumnType(const QString &table, const QString &column, const QString &type, int textLength,
                                    LongerTexts longer)
{
    auto st = prepare(QStringLiteral("select sql from sqlite_master where type = 'table' and name = ?"));
    st->bindText(0, table.toUtf8());
    if (!st->step())
        throw DatabaseError(QStringLiteral("no such table: %1").arg(table));
    const bool autoIncrement =
        QString::fromUtf8(st->columnText(0)).contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    st.reset();

    st = prepare(QStringLiteral("select name, type, \"notnull\", dflt_value, pk from pragma_table_info(?) order by cid"));
    st->bindText(0, table.toUtf8());
    // SQLite keeps any text in any column: the new length is kept here as
    // the server keeps it, so that both engines end with the same values.
    const bool cut = textLength > 0 && longer == LongerTexts::Cut;
    QStringList definitions, names, copied, keys;
    while (st->step()) {
        const QString name = QString::fromUtf8(st->columnText(0));
        const bool changed = name == column;
        QString def = sql::identifier(name) + QLatin1Char(' ') + (changed ? type : QString::fromUtf8(st->columnText(1)));
        if (st->columnInteger(4) > 0)
            keys << sql::identifier(name);
        if (!changed && st->columnInteger(2))
            def += QLatin1String(" not null");
        if (!changed && st->columnType(3) != ValueType::Null)
            def += QLatin1String(" default ") + QString::fromUtf8(st->columnText(3));
        definitions << def;
        names << sql::identifier(name);
        copied << (changed && cut ? QStringLiteral("substr(%1, 1, %2)").arg(sql::identifier(name)).arg(textLength)
                                  : sql::identifier(name));
    }
    st.reset();
    if (keys.size() == 1) {
        for (QString &d : definitions)
            if (d.startsWith(keys.first() + QLatin1Char(' '))) {
                d += QLatin1String(" primary key");
                if (autoIncrement)
                    d += QLatin1String(" autoincrement");
            }
    } else if (keys.size() > 1) {
        definitions << QStringLiteral("primary key (%1)").arg(keys.join(QLatin1String(", ")));
    }

    QStringList indexes;
    st = prepare(QStringLiteral("select sql from sqlite_master where type = 'index' and tbl_name = ? and sql is not null"));
    st->bindText(0, table.toUtf8());
    while (st->step())
        indexes << QString::fromUtf8(st->columnText(0));
    st.reset();

    qint64 lastNumber = 0;
    if (autoIncrement) {
        st = prepare(QStringLiteral("select seq from sqlite_sequence where name = ?"));
        st->bindText(0, table.toUtf8());
        if (st->step())
            lastNumber = st->columnInteger(0);
        st.reset();
    }

    const QString work = sql::identifier(QStringLiteral("zp_rebuild_") + table);
    const QString cols = names.join(QLatin1String(", "));
    begin();
    try {
        execute(QStringLiteral("create table %1 (%2)").arg(work, definitions.join(QLatin1String(", "))));
        if (textLength > 0 && longer == LongerTexts::Refuse) {
            auto count = prepare(QStringLiteral("select count(*) from %1 where length(%2) > ?")
                                     .arg(sql::identifier(table), sql::identifier(column)));
            count->bindInteger(0, textLength);
            if (count->step() && count->columnInteger(0) > 0)
                throw DatabaseError(QStringLiteral("字段“%1”有%2条记录超过%3个字，类型没有改变。")
                                        .arg(column)
                                        .arg(count->columnInteger(0))
                                        .arg(textLength));
        }
        execute(QStringLiteral("insert into %1 (%2) select %3 from %4").arg(work, cols, copied.join(QLatin1String(", ")),
                                                                                     sql::identifier(table)));
        execute(QStringLiteral("drop table %1").arg(sql::identifier(table)));
        execute(QStringLiteral("alter table %1 rename to %2").arg(work, sql::identifier(table)));
        for (const QString &index : indexes)
            execute(index);
        // Dropping the table forgot the greatest number it ever handed out;
        // without it the numbers of deleted last rows would be given again.
        if (lastNumber > 0) {
            auto seq = prepare(QStringLiteral("update sqlite_sequence set seq = max(seq, ?) where name = ?"));
            seq->bindInteger(0, lastNumber);
            seq->bindText(1, table.toUtf8());
            while (seq->step()) {
            }
            if (seq->rowsAffected() == 0) {
                // No rows copied: the table has no number of its own yet.
                seq = prepare(QStringLiteral("insert into sqlite_sequence (seq, name) values (?, ?)"));
                seq->bindInteger(0, lastNumber);
                seq->bindText(1, table.toUtf8());
                while (seq->step()) {
                }
            }
        }
        commit();
    } catch (...) {
        rollback();
        throw;
    }
}

void SqliteEngine::compactInto(const QString &destinationPath)
{
    auto st = prepare(QStringLiteral("vacuum into ?"));
    st->bindText(0, destinationPath.toUtf8());
    st->step();
}

void SqliteEngine::backupInto(const QString &destinationPath)
{
    if (!sqlite3_get_autocommit(db_))
        throw DatabaseError(QStringLiteral("数据库正在写入，请稍后再备份。"));
    sqlite3 *copy = nullptr;
    int rc = sqlite3_open_v2(destinationPath.toUtf8().constData(), &copy,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    QString reason;
    if (rc == SQLITE_OK) {
        // All pages in one step: the source is read under one lock, so the
        // copy is the database at one moment, whatever other programs write.
        sqlite3_backup *backup = sqlite3_backup_init(copy, "main", db_, "main");
        if (!backup) {
            reason = failureText(copy);
        } else {
            rc = sqlite3_backup_step(backup, -1);
            const int finished = sqlite3_backup_finish(backup);
            if (rc != SQLITE_DONE)
                reason = failureText(rc);
            else if (finished != SQLITE_OK)
                reason = failureText(copy);
        }
    } else {
        reason = copy ? failureText(copy) : failureText(rc);
    }
    sqlite3_close_v2(copy);
    if (!reason.isEmpty())
        throw DatabaseError(reason);
}

qint64 SqliteEngine::dataVersion()
{
    auto st = prepare(QStringLiteral("pragma data_version"));
    return st->step() ? st->columnInteger(0) : 0;
}

void SqliteEngine::watchCommits(const QString &)
{
    watched_ = true;
    dataVersion_ = dataVersion();
}

QStringList SqliteEngine::commitsElsewhere()
{
    if (!watched_)
        return {};
    const qint64 now = dataVersion();
    if (now == std::exchange(dataVersion_, now))
        return {};
    return {QString()};
}

} // namespace store
