#pragma once
#include "store/Engine.h"

typedef struct pg_conn PGconn;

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
    void writeAlone() override;
    bool canGoOn() override;
    void commit() override;
    void rollback() override;
    qint64 lastKey(Statement &returning) override;
    QString errorText() const override;
    QStringList tableNames() override;
    std::vector<ColumnInfo> columns(const QString &table) override;
    void changeColumnType(const QString &table, const QString &column, const QString &type) override;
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
    // Connects again when the server went away and has come back; raises
    // the connection's message while it cannot. Statements prepared before
    // prepare themselves again (connections() tells them).
    PGconn *connection();
    int connections() const { return connections_; }

private:
    PGconn *conn_ = nullptr;
    int connections_ = 1;
    int nextName_ = 0;
    bool inTransaction_ = false;
};

} // namespace store
