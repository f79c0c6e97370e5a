#pragma once
#include "store/Engine.h"

#include <QElapsedTimer>

struct sqlite3;

namespace store {

// The embedded engine: one database file through the sqlite3 library.
class SqliteEngine : public Engine {
public:
    // Opens an existing database file and reads its catalogue (SQLite opens
    // any file lazily, so only a read proves it is a database).
    SqliteEngine(const QString &filePath, bool readOnly = false);
    ~SqliteEngine() override;

    std::unique_ptr<Statement> prepare(const QString &statement) override;
    void execute(const QString &statement) override;
    void begin() override;
    void beginWrite() override;
    void commit() override;
    void rollback() override;
    qint64 lastKey(Statement &returning) override;
    // The insert hands back its row: no second statement to read it.
    QString insertTail() const override { return QStringLiteral(" returning rowid"); }
    bool insertReturnsRow() const override { return true; }
    QString errorText() const override;
    QStringList tableNames() override;
    std::vector<ColumnInfo> columns(const QString &table) override;
    // SQLite has no "alter column": the table is rebuilt inside a transaction.
    void changeColumnType(const QString &table, const QString &column, const QString &type, int textLength,
                          LongerTexts longer) override;
    void compactInto(const QString &destinationPath) override;
    // Copies the whole database, as committed, into a new file through the
    // library's online backup, while this connection stays open. Refused
    // inside a transaction: the copy would hold its uncommitted rows.
    void backupInto(const QString &destinationPath);
    // The file's data version tells that another program committed, not what.
    void watchCommits(const QString &channel) override;
    QStringList commitsElsewhere() override;

private:
    qint64 dataVersion();
    // The library's busy handler: waits for another program's lock on the
    // file, a while.
    static int waitForTheFile(void *engine, int triesBefore);

    sqlite3 *db_ = nullptr;
    bool watched_ = false;
    qint64 dataVersion_ = -1; // as last read
    QElapsedTimer waitingSince_;
};

} // namespace store
