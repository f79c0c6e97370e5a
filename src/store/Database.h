#pragma once
#include "store/FieldKind.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace store {

// The one connection to the program's database file. Everything peculiar to
// the engine (SQLite: PRAGMAs, rowid, rebuilding a table to change a column's
// type, VACUUM) stays behind this class and Dataset.
class Database {
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Connects to an existing database file. A missing file, an empty one, or
    // one that is not a database raises DatabaseError and leaves the
    // connection closed; nothing is created.
    void open(const QString &filePath);
    // Creates the database file from a schema script (statements separated by
    // ';' at line ends) when the file is missing or empty, then connects to
    // it. The file appears whole or not at all, also when several programs
    // start on the folder at once: one of them makes it and all connect to it.
    void openOrCreate(const QString &filePath, const QString &schemaPath);
    void close();
    bool isOpen() const;
    // The file last connected to (kept after close, for reconnecting).
    const QString &filePath() const { return path_; }

    // Table names without the engine's own tables, in name order.
    QStringList tableNames() const;
    // The table's name as stored when a table of that name exists (letter case
    // ignored), else an empty text.
    QString findTable(const QString &name) const;
    // The columns of a table in table order; empty for an unknown table.
    std::vector<ColumnInfo> columns(const QString &table) const;
    QStringList columnNames(const QString &table) const;
    bool hasColumn(const QString &table, const QString &column) const;

    // Runs one statement that returns no rows (data definition included).
    // "alter table T alter column C <type>", which SQLite lacks, is carried
    // out by rebuilding the table inside a transaction with its rows kept.
    // A failure raises DatabaseError with the engine's text.
    void execute(const QString &statement);
    // Runs one statement with bound values; returns the rows affected.
    int execute(const QString &statement, const QVariantList &values);
    // The first column of the first row of a query with bound values (null
    // when there is no row).
    QVariant scalar(const QString &statement, const QVariantList &values = {}) const;

    // Changes a column's declared type, keeping the rows and the other
    // columns (the table is rebuilt inside a transaction).
    void changeColumnType(const QString &table, const QString &column, const QString &declaredType);

    // Writes a compacted copy of the whole database to a new file.
    void compactInto(const QString &destinationPath);
    // Empty when the file is a database this program can open, else the reason.
    static QString checkDatabaseFile(const QString &filePath);

    // Changes whenever the tables' structure may have changed (connecting,
    // closing, data definition run through execute, a column's type changed),
    // so that what was learnt of it can be kept until then.
    quint64 structureGeneration() const { return generation_; }

    // For the store's own classes.
    QSqlDatabase handle() const;

    // A write that must see the file as no other program changes it: between
    // beginWrite and commitWrite no other connection can write (one waiting
    // for the file waits its turn), so a rule that looks a value up and then
    // writes it cannot race another program doing the same. Nested calls join
    // the outermost write. A commit that fails rolls the write back, so the
    // file is free again and the next write can begin.
    void beginWrite();
    void commitWrite();
    void rollbackWrite();

private:
    QSqlDatabase connection() const;
    void rebuildTable(const QString &table, const QString &column, const QString &declaredType);

    void noteStructureChange() { ++generation_; }

    QString connectionName_;
    QString path_;
    quint64 generation_ = 1;
    int writeDepth_ = 0;
};

} // namespace store
