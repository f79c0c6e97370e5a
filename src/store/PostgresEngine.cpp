#include "store/PostgresEngine.h"
#include "store/EngineErrors.h"
#include "store/LibPq.h"
#include "store/Sql.h"
#include "store/StoreError.h"

#include <QRegularExpression>
#include <charconv>
#include <cstdlib>
#include <string>
#include <utility>
#ifdef _WIN32
#include <winsock2.h>
#else
#include <poll.h>
#endif

namespace store {

namespace {

// Whether the socket has something to read now, without waiting.
bool hasInput(int socket)
{
#ifdef _WIN32
    // select, as libpq itself waits on Windows (WSAPoll misses a connection
    // the server closed on older Windows).
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(SOCKET(socket), &readable);
    timeval now{0, 0};
    return select(0, &readable, nullptr, nullptr, &now) > 0;
#else
    pollfd idle{socket, POLLIN, 0};
    return poll(&idle, 1, 0) > 0;
#endif
}

constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701, kNumeric = 1700;
const char *const kUniqueViolation = "23505";

QString connectionMessage(PGconn *conn)
{
    return QString::fromUtf8(libPq().PQerrorMessage(conn)).trimmed();
}

// The connection's failure (never made, or lost) as the clerk reads it.
QString connectionFailure(PGconn *conn)
{
    return clerkText(EngineFailure::postgres(true, {}, connectionMessage(conn)));
}

// Raises the error of a result that is not a success, then frees it.
void throwFor(PGresult *r, PGconn *conn)
{
    QString text = r ? QString::fromUtf8(libPq().PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)) : QString();
    if (text.isEmpty())
        text = connectionMessage(conn);
    const char *state = r ? libPq().PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const bool unique = state && qstrcmp(state, kUniqueViolation) == 0;
    const bool down = !conn || libPq().PQstatus(conn) != CONNECTION_OK;
    text = clerkText(EngineFailure::postgres(down, state ? QByteArray(state) : QByteArray(), text));
    libPq().PQclear(r);
    if (unique)
        throw UniqueConflict(text);
    throw DatabaseError(text);
}

bool succeeded(PGresult *r)
{
    const ExecStatusType s = libPq().PQresultStatus(r);
    return r && (s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK);
}

// True for a statement that changes nothing a second run would change again:
// it may be sent once more when the connection was lost on its way.
bool harmlessTwice(const QByteArray &statement)
{
    static const QRegularExpression firstWord(QStringLiteral("^\\s*(select|show|begin)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    return firstWord.match(QString::fromUtf8(statement)).hasMatch();
}

// How a column's values are read from their text, by the column's type on
// the server.
enum class TextOf : unsigned char { Integer, Boolean, Real, Text };

qint64 integerOf(const char *text, size_t length)
{
    qint64 v = 0;
    if (std::from_chars(text, text + length, v).ec == std::errc())
        return v;
    return std::strtoll(text, nullptr, 10);
}

// The server writes numbers the same whatever the locale; so are they read.
double realOf(const char *text, size_t length)
{
    double v = 0;
    std::from_chars(text, text + length, v);
    return v;
}

ValueType typeOf(TextOf how)
{
    switch (how) {
    case TextOf::Integer:
    case TextOf::Boolean:
        return ValueType::Integer;
    case TextOf::Real:
        return ValueType::Real;
    case TextOf::Text:
        break;
    }
    return ValueType::Text;
}

// How each column of a result is read.
std::vector<TextOf> textsOf(const LibPq &pq, const PGresult *result)
{
    std::vector<TextOf> out(size_t(pq.PQnfields(result)), TextOf::Text);
    for (size_t c = 0; c < out.size(); ++c)
        switch (pq.PQftype(result, int(c))) {
        case kBool:
            out[c] = TextOf::Boolean;
            break;
        case kInt2:
        case kInt4:
        case kInt8:
            out[c] = TextOf::Integer;
            break;
        case kFloat4:
        case kFloat8:
        case kNumeric:
            out[c] = TextOf::Real;
            break;
        default:
            break;
        }
    return out;
}

// A text's characters are not touched here: its reader reads them.
Cell cellIn(const LibPq &pq, const PGresult *result, int row, int column, TextOf how)
{
    Cell cell;
    if (pq.PQgetisnull(result, row, column))
        return cell;
    const char *v = pq.PQgetvalue(result, row, column);
    const int length = pq.PQgetlength(result, row, column);
    cell.type = typeOf(how);
    switch (how) {
    case TextOf::Boolean:
        cell.integer = *v == 't' ? 1 : 0;
        break;
    case TextOf::Integer:
        cell.integer = integerOf(v, size_t(length));
        break;
    case TextOf::Real:
        cell.real = realOf(v, size_t(length));
        break;
    case TextOf::Text:
        cell.text = QUtf8StringView(v, length);
        break;
    }
    return cell;
}

// A server's reply, kept.
class PgRows : public HeldRows {
public:
    PgRows(const LibPq &pq, PGresult *result, std::vector<TextOf> texts)
        : pq_(pq), result_(result), texts_(std::move(texts)), rows_(pq.PQntuples(result))
    {
    }
    ~PgRows() override { pq_.PQclear(result_); }
    int rowCount() const override { return rows_; }
    ValueType columnType(int column) const override { return typeOf(texts_[size_t(column)]); }
    Cell cell(int row, int column) const override { return cellIn(pq_, result_, row, column, texts_[size_t(column)]); }

private:
    const LibPq &pq_;
    PGresult *result_;
    std::vector<TextOf> texts_;
    int rows_;
};

class PgStatement : public Statement {
public:
    PgStatement(PostgresEngine &engine, QByteArray name, QByteArray text, int marks)
        : engine_(engine), pq_(libPq()), conn_(engine.connection()), connection_(engine.connections()),
          name_(std::move(name)), text_(std::move(text)), reads_(harmlessTwice(text_)), values_(size_t(marks)),
          params_(size_t(marks))
    {
        nulls_.assign(size_t(marks), true);
    }
    ~PgStatement() override
    {
        pq_.PQclear(result_);
        if (connection_ == engine_.connections() && pq_.PQstatus(conn_) == CONNECTION_OK)
            pq_.PQclear(pq_.PQexec(conn_, ("deallocate " + name_).constData()));
    }

    void bindNull(int i) override { nulls_[size_t(i)] = true; }
    void bindInteger(int i, qint64 v) override { setNumber(i, v); }
    // The shortest text that reads back as the same number.
    void bindReal(int i, double v) override { setNumber(i, v); }
    void bindText(int i, QByteArrayView utf8) override
    {
        values_[size_t(i)].assign(utf8.data(), size_t(utf8.size()));
        nulls_[size_t(i)] = false;
    }

    bool step() override
    {
        if (taken_)
            return false;
        if (!result_)
            run();
        return ++row_ < rows_;
    }
    std::unique_ptr<HeldRows> takeRows() override
    {
        if (!result_)
            run();
        if (textOf_.empty())
            textOf_ = textsOf(pq_, result_);
        auto rows = std::make_unique<PgRows>(pq_, std::exchange(result_, nullptr), std::exchange(textOf_, {}));
        // At the end, as after the last step, until the statement is reset.
        taken_ = true;
        return rows;
    }
    void reset() override
    {
        pq_.PQclear(result_);
        result_ = nullptr;
        taken_ = false;
    }
    qint64 rowsAffected() const override { return changes_; }

    int columnCount() const override
    {
        if (result_)
            return pq_.PQnfields(result_);
        PGresult *d = pq_.PQdescribePrepared(conn_, name_.constData());
        const int n = succeeded(d) ? pq_.PQnfields(d) : 0;
        pq_.PQclear(d);
        return n;
    }
    QString columnName(int c) const override { return QString::fromUtf8(pq_.PQfname(result_, c)); }
    ValueType columnType(int c) const override
    {
        if (pq_.PQgetisnull(result_, row_, c))
            return ValueType::Null;
        return typeOf(textOf(c));
    }
    qint64 columnInteger(int c) const override
    {
        const char *v = pq_.PQgetvalue(result_, row_, c);
        if (textOf(c) == TextOf::Boolean)
            return *v == 't' ? 1 : 0;
        return std::strtoll(v, nullptr, 10);
    }
    double columnReal(int c) const override
    {
        return realOf(pq_.PQgetvalue(result_, row_, c), size_t(pq_.PQgetlength(result_, row_, c)));
    }
    QByteArrayView columnText(int c) const override
    {
        return QByteArrayView(pq_.PQgetvalue(result_, row_, c), pq_.PQgetlength(result_, row_, c));
    }
    void readRow(int first, int count, Cell *out) const override
    {
        if (textOf_.empty())
            textOf_ = textsOf(pq_, result_);
        for (int i = 0; i < count; ++i)
            out[i] = cellIn(pq_, result_, row_, first + i, textOf_[size_t(first + i)]);
    }

private:
    void run()
    {
        for (size_t i = 0; i < values_.size(); ++i)
            params_[i] = nulls_[i] ? nullptr : values_[i].c_str();
        bool sent = false;
        result_ = engine_.run(
            [&](PGconn *conn) {
                conn_ = conn;
                // A new session knows none of the statements prepared before.
                if (connection_ != engine_.connections()) {
                    PGresult *prepared = pq_.PQprepare(conn, name_.constData(), text_.constData(), 0, nullptr);
                    if (!succeeded(prepared))
                        return prepared;
                    pq_.PQclear(prepared);
                    connection_ = engine_.connections();
                }
                sent = true;
                return pq_.PQexecPrepared(conn, name_.constData(), int(params_.size()), params_.data(), nullptr,
                                          nullptr, 0);
            },
            [&] { return reads_ || !sent; });
        row_ = -1;
        rows_ = pq_.PQntuples(result_);
        const char *tuples = pq_.PQcmdTuples(result_);
        changes_ = tuples && *tuples ? std::atoll(tuples) : 0;
        textOf_.clear();
    }
    template <typename Number>
    void setNumber(int i, Number v)
    {
        char text[32];
        values_[size_t(i)].assign(text, std::to_chars(text, text + sizeof text, v).ptr);
        nulls_[size_t(i)] = false;
    }
    TextOf textOf(int c) const
    {
        if (textOf_.empty())
            textOf_ = textsOf(pq_, result_);
        return textOf_[size_t(c)];
    }

    PostgresEngine &engine_;
    const LibPq &pq_;
    PGconn *conn_;
    int connection_;
    QByteArray name_, text_;
    bool reads_;
    // Bound values as the server reads them, kept from run to run so a
    // statement run again allocates nothing for values of the same size.
    std::vector<std::string> values_;
    std::vector<bool> nulls_;
    std::vector<const char *> params_;
    PGresult *result_ = nullptr;
    mutable std::vector<TextOf> textOf_; // empty until read for the result
    bool taken_ = false;
    int row_ = -1, rows_ = 0;
    qint64 changes_ = 0;
};

} // namespace

PostgresEngine::PostgresEngine(const QString &connectionString)
{
    // A server host that does not answer is reported after a few seconds
    // rather than the system's two minutes, at start and at every later
    // action; a connect_timeout in the connection string comes after the
    // default, so it wins.
    const QByteArray text = connectionString.toUtf8();
    const char *const keywords[] = {"connect_timeout", "dbname", nullptr};
    const char *const values[] = {"5", text.constData(), nullptr};
    conn_ = libPq().PQconnectdbParams(keywords, values, 1);
    if (libPq().PQstatus(conn_) != CONNECTION_OK) {
        const QString reason = connectionFailure(conn_);
        libPq().PQfinish(conn_);
        conn_ = nullptr;
        throw DatabaseError(reason);
    }
    setUpSession();
}

void PostgresEngine::setUpSession()
{
    libPq().PQsetClientEncoding(conn_, "UTF8");
    libPq().PQclear(libPq().PQexec(conn_, "set client_min_messages = warning"));
    if (!listenStatement_.isEmpty()) {
        libPq().PQclear(libPq().PQexec(conn_, listenStatement_.constData()));
        // What others committed while this desk had no session went unheard.
        news_ << QString();
    }
}

void PostgresEngine::watchCommits(const QString &channel)
{
    listenStatement_ = "listen " + sql::identifier(channel).toUtf8();
    libPq().PQclear(run([&](PGconn *conn) { return libPq().PQexec(conn, listenStatement_.constData()); },
                        [] { return true; }));
}

void PostgresEngine::keepNews()
{
    const int self = libPq().PQbackendPID(conn_);
    while (PGnotify *notice = libPq().PQnotifies(conn_)) {
        if (notice->be_pid != self && !listenStatement_.isEmpty())
            news_ << QString::fromUtf8(notice->extra);
        libPq().PQfreemem(notice);
    }
}

QStringList PostgresEngine::commitsElsewhere()
{
    if (libPq().PQstatus(conn_) == CONNECTION_OK) {
        readWhatWaits();
        keepNews();
    }
    QStringList news = std::exchange(news_, {});
    news.removeDuplicates();
    return news;
}

void PostgresEngine::lockSchema()
{
    // One desk at a time makes what is missing; the lock ends with the transaction.
    execute(QStringLiteral("select pg_advisory_xact_lock(20240305)")); // not the write lock
    // The kinds the program keeps apart that PostgreSQL has no name for.
    execute(QStringLiteral("do $$ begin "
                           "if to_regtype('currency') is null then create domain currency as numeric(19,4); end if; "
                           "if to_regtype('memo') is null then create domain memo as text; end if; "
                           "end $$"));
}

PostgresEngine::~PostgresEngine()
{
    libPq().PQfinish(conn_);
}

QString PostgresEngine::numberedMarks(const QString &statement, int *count)
{
    QString out;
    out.reserve(statement.size() + 16);
    int n = 0;
    QChar quote;
    for (qsizetype i = 0; i < statement.size(); ++i) {
        const QChar c = statement[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('-') && i + 1 < statement.size() && statement[i + 1] == QLatin1Char('-')) {
            const qsizetype end = statement.indexOf(QLatin1Char('\n'), i);
            const qsizetype stop = end < 0 ? statement.size() : end;
            out += statement.mid(i, stop - i);
            i = stop - 1;
            continue;
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
            continue;
        }
        out += c;
    }
    if (count)
        *count = n;
    return out;
}

std::unique_ptr<Statement> PostgresEngine::prepare(const QString &statement)
{
    int marks = 0;
    const QByteArray text = numberedMarks(statement, &marks).toUtf8();
    const QByteArray name = "zp_" + QByteArray::number(++nextName_);
    // Preparing runs nothing: it may be sent again whatever the statement.
    libPq().PQclear(run([&](PGconn *conn) { return libPq().PQprepare(conn, name.constData(), text.constData(), 0, nullptr); },
                        [] { return true; }));
    return std::make_unique<PgStatement>(*this, name, text, marks);
}

void PostgresEngine::readWhatWaits()
{
    // An idle connection hears nothing but notices and the server's last
    // words before it closes its end; reading them finds that end closed.
    // Without this the first statement after a server restart would go to
    // the old, closed session and fail.
    for (int reads = 0; reads < 8 && libPq().PQstatus(conn_) == CONNECTION_OK; ++reads) {
        if (!hasInput(libPq().PQsocket(conn_)) || !libPq().PQconsumeInput(conn_))
            break;
    }
}

PGconn *PostgresEngine::connection()
{
    // Inside a transaction a lost connection cannot be made again: the
    // statement finds it lost itself, and no look is spent on each one.
    if (!inTransaction_ && libPq().PQstatus(conn_) == CONNECTION_OK)
        readWhatWaits();
    if (libPq().PQstatus(conn_) != CONNECTION_OK) {
        // The server rolled the transaction back with the session: what is
        // left of it must not run in a new session, on its own. The caller's
        // rollback ends it here, and the next statement connects anew.
        if (inTransaction_)
            throw DatabaseError(connectionFailure(conn_));
        libPq().PQreset(conn_);
        if (libPq().PQstatus(conn_) != CONNECTION_OK)
            throw DatabaseError(connectionFailure(conn_));
        ++connections_;
        setUpSession();
    }
    return conn_;
}

void PostgresEngine::noteTransaction()
{
    if (libPq().PQstatus(conn_) == CONNECTION_OK)
        inTransaction_ = libPq().PQtransactionStatus(conn_) != PQTRANS_IDLE;
}

PGresult *PostgresEngine::run(const std::function<PGresult *(PGconn *)> &send, const std::function<bool()> &harmlessTwice)
{
    const bool alone = !inTransaction_;
    PGresult *r = send(connection());
    noteTransaction();
    if (!succeeded(r) && alone && libPq().PQstatus(conn_) != CONNECTION_OK && harmlessTwice()) {
        // Lost on the way: whatever reached the old session went with it.
        libPq().PQclear(r);
        r = send(connection());
        noteTransaction();
    }
    if (!succeeded(r))
        throwFor(r, conn_);
    return r;
}

void PostgresEngine::execute(const QString &statement)
{
    const QByteArray text = statement.toUtf8();
    libPq().PQclear(run([&](PGconn *conn) { return libPq().PQexec(conn, text.constData()); },
                        [&] { return harmlessTwice(text); }));
}

void PostgresEngine::begin()
{
    execute(QStringLiteral("begin"));
}

namespace {
// The advisory lock every write of the program takes, alone, until its
// transaction ends.
const QString kWriteLock = QStringLiteral("20260305");
} // namespace

bool PostgresEngine::canGoOn()
{
    return libPq().PQtransactionStatus(conn_) != PQTRANS_INERROR;
}

void PostgresEngine::beginWrite()
{
    // One desk writes at a time, as on the file: the serial a post looks up
    // is still free when it is written, and a waiting desk holds nothing
    // another waits for, so any number of desks wait their turn and none
    // deadlocks. A lock taken shared and then alone after a lost race
    // deadlocked as soon as two of three desks lost at once; the retry after
    // a conflict is left for writers that do not take this lock.
    static const QString begin = QStringLiteral("begin; select pg_advisory_xact_lock(%1)").arg(kWriteLock);
    try {
        execute(begin);
    } catch (const DatabaseError &) {
        // A begin that failed half way must not leave a transaction no one ends.
        rollback();
        throw;
    }
}

void PostgresEngine::commit()
{
    try {
        execute(QStringLiteral("commit"));
    } catch (const DatabaseError &) {
        // A commit the server refused ended the transaction there; one lost
        // with the connection ended it too (stored or not, no one can say).
        if (libPq().PQstatus(conn_) != CONNECTION_OK)
            inTransaction_ = false;
        throw;
    }
}

void PostgresEngine::rollback()
{
    // Never raises for a lost connection: it runs while a failure is on its
    // way to the operator, and the server ended the transaction already.
    const bool open = std::exchange(inTransaction_, false);
    if (libPq().PQstatus(conn_) == CONNECTION_OK)
        readWhatWaits();
    if (libPq().PQstatus(conn_) != CONNECTION_OK)
        return;
    if (!open && libPq().PQtransactionStatus(conn_) == PQTRANS_IDLE)
        return;
    PGresult *r = libPq().PQexec(conn_, "rollback");
    noteTransaction();
    if (!succeeded(r) && libPq().PQstatus(conn_) == CONNECTION_OK)
        throwFor(r, conn_);
    libPq().PQclear(r);
}

qint64 PostgresEngine::lastKey(Statement &returning)
{
    return returning.columnCount() > 0 ? returning.columnInteger(0) : 0;
}

QString PostgresEngine::errorText() const
{
    return connectionMessage(conn_);
}

QStringList PostgresEngine::tableNames()
{
    auto st = prepare(QStringLiteral("select table_name from information_schema.tables "
                                     "where table_schema = current_schema() and table_type = 'BASE TABLE' "
                                     "order by table_name collate \"C\""));
    QStringList out;
    while (st->step())
        out << QString::fromUtf8(st->columnText(0));
    return out;
}

namespace {

// PostgreSQL's long type names in the short forms the schema writes.
QString declaredName(QString type)
{
    static const std::pair<const char *, const char *> names[] = {
        {"character varying", "varchar"},
        {"character", "char"},
        {"double precision", "double"},
        {"timestamp without time zone", "timestamp"},
    };
    for (const auto &[from, to] : names)
        if (type.startsWith(QLatin1String(from)))
            return QLatin1String(to) + type.mid(qsizetype(qstrlen(from)));
    return type;
}

} // namespace

std::vector<ColumnInfo> PostgresEngine::columns(const QString &table)
{
    auto st = prepare(QStringLiteral(
        "select a.attname, format_type(a.atttypid, a.atttypmod), a.attidentity <> '', "
        "coalesce((select true from pg_index i where i.indrelid = a.attrelid and i.indisprimary "
        "and a.attnum = any(i.indkey)), false) "
        "from pg_attribute a where a.attrelid = to_regclass(quote_ident(?)) and a.attnum > 0 "
        "and not a.attisdropped order by a.attnum"));
    st->bindText(0, table.toUtf8());
    std::vector<ColumnInfo> out;
    while (st->step()) {
        ColumnInfo c;
        c.name = QString::fromUtf8(st->columnText(0));
        if (isHiddenColumn(c.name))
            continue;
        c.declaredType = declaredName(QString::fromUtf8(st->columnText(1)));
        const DeclaredKind k = kindOfDeclaredType(c.declaredType);
        c.kind = k.kind;
        c.size = k.size;
        if (st->columnInteger(2) && st->columnInteger(3))
            c.kind = FieldKind::AutoNumber;
        out.push_back(c);
    }
    return out;
}

QString PostgresEngine::mappedTypes(const QString &definition)
{
    struct Map {
        const char *from, *to;
    };
    static const Map maps[] = {
        {"integer\\s+primary\\s+key\\s+autoincrement", "bigint generated by default as identity primary key"},
        {"number", "double precision"},
        {"double(?!\\s+precision)", "double precision"},
        {"single", "real"},
        {"yesno", "boolean"},
        {"bit", "boolean"},
        {"datetime", "timestamp"},
        {"longtext", "memo"},
        {"long", "integer"},
    };
    // Type words are replaced outside quotes only, so names and values stay.
    QString out;
    const QStringList parts = definition.split(QLatin1Char('\''));
    for (int i = 0; i < parts.size(); ++i) {
        QString part = parts[i];
        if (i % 2 == 0)
            for (const Map &m : maps)
                part.replace(QRegularExpression(QStringLiteral("(?<![\\w\"])%1(?![\\w\"])").arg(QLatin1String(m.from)),
                                                QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption),
                             QLatin1String(m.to));
        out += (i ? QStringLiteral("'") : QString()) + part;
    }
    return out;
}

QString PostgresEngine::definition(const QString &statement) const
{
    static const QRegularExpression create(QStringLiteral("^(\\s*create\\s+table\\s+[^\\s(]+\\s*\\()"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression alter(QStringLiteral("^\\s*alter\\s+table\\b"), QRegularExpression::CaseInsensitiveOption);
    auto m = create.match(statement);
    if (m.hasMatch()) {
        QString s = statement;
        s.insert(m.capturedEnd(1), QStringLiteral("rowid bigint generated always as identity unique, "));
        return mappedTypes(s);
    }
    if (alter.match(statement).hasMatch())
        return mappedTypes(statement);
    return statement;
}

bool PostgresEngine::isHiddenColumn(const QString &name) const
{
    return name == QLatin1String("rowid");
}

void PostgresEngine::changeColumnType(const QString &table, const QString &column, const QString &type, int textLength,
                                      LongerTexts longer)
{
    const QString t = mappedTypes(type);
    // An explicit cast to a text of some length cuts longer values without
    // a word; the value as text, put into the column as an assignment, makes
    // a longer one an error ("value too long") that undoes the change.
    const QString from = textLength > 0 && longer == LongerTexts::Refuse ? QStringLiteral("text") : t;
    execute(QStringLiteral("alter table %1 alter column %2 type %3 using %2::%4")
                .arg(sql::identifier(table), sql::identifier(column), t, from));
}

void PostgresEngine::compactInto(const QString &)
{
    throw DatabaseError(QStringLiteral("数据库在服务器上，由服务器维护，不能压缩到文件。"));
}

} // namespace store
