#pragma once
#include "store/Engine.h"

#include <functional>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace store {

// A PostgreSQL server through libpq, for an office whose desks share one
// database. Tables are made with a hidden "rowid" identity column, so the
// dataset writes rows back by the same key text as on SQLite; the Access
// type names of the schema map to PostgreSQL types (currency and memo as
// domains, so the columns keep their kinds).
class PostgresEngine : public Engine {
public:
    explicit PostgresEngine(const QString &connectionString);
    ~PostgresEngine() override;

    std::unique_ptr<Statement> prepare(const QString &statement) override;
    void execute(const QString &statement) override;
    void begin() override;
    void beginWrite() override;
    bool canGoOn() override;
    void commit() override;
    void rollback() override;
    qint64 lastKey(Statement &returning) override;
    QString errorText() const override;
    QStringList tableNames() override;
    std::vector<ColumnInfo> columns(const QString &table) override;
    void changeColumnType(const QString &table, const QString &column, const QString &type, int textLength,
                          LongerTexts longer) override;
    void compactInto(const QString &destinationPath) override;

    // A value a unique index holds already makes the insert write nothing
    // (no row comes back) instead of spoiling the transaction.
    QString insertTail() const override { return QStringLiteral(" on conflict do nothing returning rowid"); }
    bool insertReturnsRow() const override { return true; }
    QString definition(const QString &statement) const override;
    bool isHiddenColumn(const QString &name) const override;

    // The statement text with '?' marks numbered as $1, $2 ... (marks inside
    // quotes and comments left alone).
    static QString numberedMarks(const QString &statement, int *count);
    // A declared type of the schema in PostgreSQL's terms.
    static QString mappedTypes(const QString &definition);

    // Inside a transaction: waits for any other desk making the tables, then
    // makes the types the schema names.
    void lockSchema();
    // The connection, made again when the server went away and has come back
    // (outside a transaction, a server that closed its end is noticed before
    // anything is sent);
    // raises the connection's message while it cannot, and inside a
    // transaction, which went with the connection. Statements prepared before
    // prepare themselves again (connections() tells them).
    PGconn *connection();
    int connections() const { return connections_; }
    // Sends through send on the connection and returns the result, which
    // succeeded; a failure raises its message. A connection lost while the
    // statement went out is made again and the statement sent once more only
    // outside a transaction and when harmlessTwice says that running it twice
    // changes nothing (a read, or nothing run yet).
    PGresult *run(const std::function<PGresult *(PGconn *)> &send, const std::function<bool()> &harmlessTwice);

    // Listens on the channel in this session and every later one; news sent
    // by this session itself is left out.
    void watchCommits(const QString &channel) override;
    QStringList commitsElsewhere() override;

private:
    // Reads what the server sent while the connection was idle, so that a
    // server that has closed its end shows as a broken connection.
    void readWhatWaits();
    // The settings every new session of the program gets.
    void setUpSession();
    // Keeps whether the server holds a transaction open for this session, for
    // when the connection is lost and the server can no longer be asked.
    void noteTransaction();
    // Moves the notices libpq holds into news_.
    void keepNews();

    PGconn *conn_ = nullptr;
    int connections_ = 1;
    int nextName_ = 0;
    bool inTransaction_ = false;
    QByteArray listenStatement_; // empty until watched
    QStringList news_;           // heard while reading something else
};

} // namespace store
