#pragma once
#include "store/FieldKind.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QUtf8StringView>
#include <memory>
#include <vector>

namespace store {

// The storage engine under Database and Dataset: SQLite (the embedded file)
// or PostgreSQL (a server shared by several desks). Everything that differs
// between them is behind these two classes; the statements of the program
// are the same text on both wherever SQL lets them be. Failures raise
// DatabaseError with the engine's own text.

enum class ValueType : unsigned char { Null, Integer, Real, Text };

// One value as it is read: its type, and the value in the member of that
// type (a text as UTF-8, valid as long as what it was read from).
struct Cell {
    ValueType type = ValueType::Null;
    qint64 integer = 0;
    double real = 0;
    QUtf8StringView text;
};

// What a column's change to a text type of some length does with a stored
// value longer than that: the change refused, nothing changed; or the value
// cut to the length (its first characters, on both engines alike).
enum class LongerTexts : unsigned char { Refuse, Cut };

// The rows of one run of a statement, kept whole after the statement has
// moved on, where the engine holds a run's rows in memory anyway (the
// server's reply): a reader of many rows takes them as they are instead of
// copying them.
class HeldRows {
public:
    virtual ~HeldRows() = default;
    virtual int rowCount() const = 0;
    // The type every value of the column has that is not null.
    virtual ValueType columnType(int column) const = 0;
    // A value, as Statement::readRow gives it; its text lives as long as this.
    virtual Cell cell(int row, int column) const = 0;
};

// One prepared statement, kept and run again with new values.
class Statement {
public:
    virtual ~Statement() = default;
    // Values for the statement's '?' marks, counted from 0.
    virtual void bindNull(int index) = 0;
    virtual void bindInteger(int index, qint64 value) = 0;
    virtual void bindReal(int index, double value) = 0;
    virtual void bindText(int index, QByteArrayView utf8) = 0;
    // Runs the statement on its first call and moves to the next row on the
    // later ones; false when there is no (further) row.
    virtual bool step() = 0;
    // Ends the run, so the next step runs it again; bound values are kept.
    virtual void reset() = 0;
    // Rows changed by the last run of an insert, update or delete.
    virtual qint64 rowsAffected() const = 0;

    // The current row.
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    virtual ValueType columnType(int column) const = 0;
    virtual qint64 columnInteger(int column) const = 0;
    virtual double columnReal(int column) const = 0;
    // UTF-8, valid until the next step or reset.
    virtual QByteArrayView columnText(int column) const = 0;
    // The values of `count` columns from `first` on, as the accessors above
    // give them (texts valid until the next step or reset): one call for a
    // row's values, for readers of many rows.
    virtual void readRow(int first, int count, Cell *out) const = 0;
    // Runs the statement, when no step has, and hands over all its rows; the
    // statement is then at its end. Nothing, the statement left as it was,
    // where the engine reads rows one at a time (SQLite).
    virtual std::unique_ptr<HeldRows> takeRows() { return nullptr; }
};

class Engine {
public:
    virtual ~Engine() = default;
    virtual std::unique_ptr<Statement> prepare(const QString &statement) = 0;
    // Runs a statement that returns no rows.
    virtual void execute(const QString &statement) = 0;
    // A transaction; beginWrite starts one that writes, and no other
    // connection of the program writes until it ends (SQLite: the file's
    // write lock at once; PostgreSQL: the program's write lock).
    virtual void begin() = 0;
    virtual void beginWrite() = 0;
    virtual void commit() = 0;
    // False when a failed statement has spoilt the transaction (PostgreSQL
    // after an error), so nothing more can be tried in it.
    virtual bool canGoOn() { return true; }
    virtual void rollback() = 0;
    // The key of the row the last insert wrote; `returning` is the statement
    // that ran it, whose row holds the key when insertTail asked for it.
    virtual qint64 lastKey(Statement &returning) = 0;
    virtual QString errorText() const = 0;
    // Table names without the engine's own, in name order; columns in table
    // order, with their declared types.
    virtual QStringList tableNames() = 0;
    virtual std::vector<ColumnInfo> columns(const QString &table) = 0;
    // Changes a column's declared type with the rows kept (names already
    // checked against the table, the type a plain type name). textLength is
    // the length of a text type (0 for any other type), which values longer
    // than it meet as `longer` says, compared as text, numbers too.
    virtual void changeColumnType(const QString &table, const QString &column, const QString &type, int textLength,
                                  LongerTexts longer) = 0;
    // Writes a compacted copy of the whole database to a new file, where the
    // engine keeps one.
    virtual void compactInto(const QString &destinationPath) = 0;

    // Per-engine text. The column that keys a table's rows for writing back
    // ("rowid" on both: PostgreSQL tables are made with a hidden one).
    virtual QString keyColumn() const { return QStringLiteral("rowid"); }
    // Appended to an insert statement so that it hands out the new row's key.
    virtual QString insertTail() const { return {}; }
    // True when insertTail makes the insert hand back a row (the key first;
    // more columns may be listed after it).
    virtual bool insertReturnsRow() const { return false; }
    // A data-definition statement as this engine takes it (type names, the
    // hidden key column); unchanged for SQLite.
    virtual QString definition(const QString &statement) const { return statement; }
    // True for a result column that is the engine's own, not the table's.
    virtual bool isHiddenColumn(const QString &name) const { Q_UNUSED(name); return false; }

    // News of what other connections commit. After watchCommits(channel),
    // commitsElsewhere gives what they committed since the last call: the
    // texts PostgreSQL sessions sent on the channel (NOTIFY), or one empty
    // text where the engine can only tell that something changed (SQLite: the
    // file's data version). Cheap enough to poll: the server is not asked,
    // what has come on the connection is read.
    virtual void watchCommits(const QString &channel) = 0;
    virtual QStringList commitsElsewhere() = 0;
};

} // namespace store
