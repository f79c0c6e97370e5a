#pragma once
#include "store/Engine.h"
#include "store/FieldKind.h"
#include "store/FileUseLock.h"

#include <unordered_map>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace store {

// The one connection to the program's database: an SQLite file (the
// embedded default) or a PostgreSQL server. What is peculiar to an engine
// stays behind Engine; this class gives the rest of the store one way to run
// statements, with every statement text prepared once and kept.
class Database {
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Connects to an existing database file. A missing file, an empty one, or
    // one that is not a database raises DatabaseError and leaves the
    // connection closed; nothing is created. While another program replaces
    // the file (restore, compaction) the connection waits for it, up to the
    // replacement wait.
    void open(const QString &filePath);
    void setReplacementWait(int milliseconds) { replacementWait_ = milliseconds; }
    // Creates the database file from a schema script (statements separated by
    // ';' at line ends) when the file is missing or empty, then connects to
    // it. The file appears whole or not at all, also when several programs
    // start on the folder at once: one of them makes it and all connect to it.
    void openOrCreate(const QString &filePath, const QString &schemaPath);
    // Connects to a PostgreSQL server by a libpq connection string; an empty
    // database gets the tables of the schema script.
    void connectServer(const QString &connectionString, const QString &schemaPath);
    // Connects again to what was connected last.
    void reopen();
    void close();
    bool isOpen() const { return engine_ != nullptr; }
    bool isServer() const { return !connection_.isEmpty(); }
    // The file last connected to (kept after close, for reconnecting).
    const QString &filePath() const { return path_; }

    // Sole use of the database file, for the commands that replace it: empty
    // when no other program has the file open, and none can open it until
    // endSoleUse; else why not (FileUseLock::otherProgramsText() when other
    // programs have it open), nothing changed. Closing and opening the same
    // file again meanwhile keeps it.
    QString takeSoleUse();
    void endSoleUse();
    bool hasSoleUse() const { return use_.isAlone(); }
    // The text a write gets once the connected file was replaced by another.
    static QString fileReplacedText();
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
    // "alter table T alter column C <type>" changes the column's type with
    // its rows kept, as changeColumnType with longer texts refused. A failure
    // raises DatabaseError with the engine's text.
    void execute(const QString &statement);
    // Runs one statement with bound values; returns the rows affected.
    int execute(const QString &statement, const QVariantList &values);
    // The first column of the first row of a query with bound values (null
    // when there is no row).
    QVariant scalar(const QString &statement, const QVariantList &values = {}) const;

    // Changes a column's declared type, keeping the rows and the other
    // columns. To a text type of a length (varchar(n), char(n)), a stored
    // value longer than n, as text, refuses the change with DatabaseError and
    // nothing changes; or, when longer says Cut, keeps its first n characters.
    void changeColumnType(const QString &table, const QString &column, const QString &declaredType,
                          LongerTexts longer = LongerTexts::Refuse);

    // Writes a compacted copy of the whole database to a new file.
    void compactInto(const QString &destinationPath);
    // Copies the database file as committed into a new file while it stays
    // connected (SQLite only; a server database raises DatabaseError).
    void backupInto(const QString &destinationPath);
    // Empty when the file is a database this program can open, else the reason.
    static QString checkDatabaseFile(const QString &filePath);
    // The statements of a schema script: separated by ';' at a line end,
    // "--" comment lines left out.
    static QStringList scriptStatements(const QString &script);

    // Changes whenever the tables' structure may have changed (connecting,
    // closing, data definition run through execute, a column's type changed),
    // so that what was learnt of it can be kept until then.
    quint64 structureGeneration() const { return generation_; }

    // A write that must see the data as no other program changes it: between
    // beginWrite and commitWrite no other connection can write (one waiting
    // its turn), so a rule that looks a value up and then writes it cannot
    // race another program doing the same. Nested calls join the outermost.
    // A commit that fails rolls the write back, so the next write can begin.
    // Once the connected file is no longer the one at its name (replaced by
    // hand, or by a program that does not mark its use), every write is
    // refused with fileReplacedText(): it would go to a file without a name.
    void beginWrite();
    void commitWrite();
    void rollbackWrite();
    // Whether a write is open on this connection.
    bool writing() const { return writeDepth_ > 0; }
    // Runs work at once, or when the open write has ended (committed or
    // rolled back): a message waiting for the operator must not hold the
    // write, and with it every other program's saves.
    void whenNotWriting(std::function<void()> work);

    // News of what other programs commit (Engine::watchCommits), kept on
    // across reconnections: every engine connected from now on watches the
    // channel. Nothing while no database is connected.
    void watchCommits(const QString &channel);
    QStringList commitsElsewhere();

    // For the store's own classes: the engine, and a kept statement for a
    // text, reset when the use ends. A text in use already gets a new one.
    Engine &engine() const;
    class Use {
    public:
        Use(const Database &db, const QString &statement);
        ~Use();
        Use(const Use &) = delete;
        Use &operator=(const Use &) = delete;
        Statement *operator->() const { return st_; }
        Statement &operator*() const { return *st_; }

    private:
        Statement *st_ = nullptr;
        bool *busy_ = nullptr;
        std::unique_ptr<Statement> own_;
    };
    // Binds a value of the program (number, text, null) to a statement's mark.
    static void bind(Statement &st, int index, const QVariant &value);
    // A column of the current row as a value: number, text or null.
    static QVariant columnValue(const Statement &st, int column);

private:
    struct Kept {
        std::unique_ptr<Statement> statement;
        bool busy = false;
    };
    void noteStructureChange();
    void startWatching();
    void runAfterWrite();
    void runSchema(const QString &schemaPath, Engine &engine);

    std::unique_ptr<Engine> engine_;
    mutable std::unordered_map<QString, Kept> kept_;
    QString path_;
    QString connection_;
    QString schemaPath_;
    quint64 generation_ = 1;
    int writeDepth_ = 0;
    FileUseLock use_;
    int replacementWait_ = 30000;
    // The connected file as the file system knows it (device, inode).
    quint64 fileDevice_ = 0, fileNode_ = 0;
    std::vector<std::function<void()>> afterWrite_;
    QString watchedChannel_;
};

} // namespace store
