#pragma once
#include "store/FieldKind.h"
#include "store/PackedRow.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace store {

class Database;

// A dataset over one statement: the way every part of the program reads and
// changes the database.
//
// Opening runs the statement and keeps its rows as a static snapshot, so the
// record count and the current record number are known at once. When the
// statement reads one table ("select ... from T [where ...] [order by ...]"),
// the dataset may insert, edit and delete rows: posting writes that table by
// the row's key with bound values. Other statements give read-only datasets.
//
// A snapshot of a writable statement holds only the rows' keys, in order; the
// values of a row are read when it is visited, a block of rows at a time, and
// only a few blocks are kept. Read-only statements are read whole.
//
// Operations run the event handlers below inside them. A handler abandons its
// operation by throwing store::Abort; the operation then stops with the
// dataset as it was. Failures raise store::DatabaseError with the engine's
// text and leave the dataset the same way: a post abandoned or failed (the
// file busy with another program, say) leaves the row inserting or editing
// with the values it had before the post, nothing written; an insert whose
// after-insert rules fail is cancelled, back on the row it started from.
class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Insert, Edit };

    // Remembers a row to come back to.
    struct Bookmark {
        qint64 key = 0;
        int index = -1;
    };

    // Event handlers; each may be empty. Taking one out (std::exchange) and
    // putting it back detaches it for a while.
    using Handler = std::function<void(Dataset &)>;
    struct Events {
        Handler beforeInsert, afterInsert;
        Handler beforePost, afterPost;
        Handler beforeDelete, afterDelete;
        Handler afterScroll; // after every move to another row, after opening with rows
        // A post refused because a value that must be unique is taken:
        // true when the handler gave the row another value to try.
        std::function<bool(Dataset &)> uniqueConflict;
    };
    Events events;

    Dataset(Database &database, const QString &name, QObject *parent = nullptr);
    ~Dataset() override;

    Database &database() const { return db_; }

    // The statement and the values of its '?' marks, in order; a value is
    // always bound, never put into the text. Setting it closes the dataset.
    void setCommandText(const QString &text, const QVariantList &values = {});
    // The statement given as lines, joined by CR LF.
    void setCommandLines(const QStringList &lines, const QVariantList &values = {});
    const QString &commandText() const { return command_; }
    const QVariantList &commandValues() const { return commandValues_; }

    void open();
    // Closes; pending changes of a row being inserted or edited are discarded.
    void close();
    bool isOpen() const { return state_ != State::Inactive; }
    // Runs the statement again, staying on the same row where it still exists.
    void refresh();
    State state() const { return state_; }
    // True when the dataset writes a table (see above).
    bool canModify() const { return !table_.isEmpty(); }
    // The table the statement reads, when it reads exactly one.
    const QString &tableName() const { return table_; }

    // Rows whose values are read together when one of them is visited
    // (writable statements only); 1000 unless told.
    void setBlockSize(int rows);
    int blockSize() const { return blockSize_; }
    // Rows whose values are held in memory now.
    int heldRowCount() const;
    // True once a block of rows could not be read (the database gone), until
    // one is read again.
    bool blockReadFailed() const { return blockReadFailed_; }

    // Rows saved in the snapshot (a row being inserted is not counted).
    int recordCount() const;
    // The current row's number from 1; 0 when there is no row.
    int recNo() const;
    bool isEmpty() const;
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }

    // Moving posts a row being inserted or edited first when it was changed,
    // and discards it otherwise.
    void first();
    void last();
    void next();
    void prior();
    // Goes to row number recNo (from 1).
    void moveTo(int recNo);
    Bookmark bookmark() const;
    // False when the row no longer exists.
    bool gotoBookmark(const Bookmark &mark);

    // Fields, in statement order.
    QStringList fieldNames() const { return names_; }
    int fieldCount() const { return int(names_.size()); }
    // Index of a field (letter case ignored), or -1.
    int fieldIndex(const QString &name) const;
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    FieldKind fieldKind(const QString &name) const;
    // Declared text width; 0 for other kinds.
    int fieldSize(const QString &name) const;

    // Values of the current row. An unknown field name raises DatabaseError.
    // An empty value is a null QVariant.
    QVariant value(const QString &name) const;
    bool isNull(const QString &name) const;
    // The value as text: numbers in plain decimal ("12.5", "0"), dates in the
    // short format "yyyy-MM-dd", empty for null.
    QString text(const QString &name) const;
    // The value as a number: 0 for null; text that is no number raises DatabaseError.
    double asFloat(const QString &name) const;
    // Assigns a value in the row being inserted or edited, converted to the
    // field's kind (an empty text gives null in non-text fields).
    void setValue(const QString &name, const QVariant &value);
    // True when a value was assigned since the row entered insert or edit.
    bool isModified() const { return modified_; }

    // Row operations.
    void insert(); // a new row before the current one
    void append(); // a new row after the last one
    void edit();
    void post();
    void cancel();
    void remove(); // deletes the current row (a row being inserted is cancelled)

    // While disabled, bound grids and navigators are not told of changes; on the
    // last enableControls they show the dataset as it is then.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disabled_ > 0; }

    // Master/detail: this dataset then shows only the rows whose detailField
    // equals masterField of the master's current row, in detailField order,
    // follows every change of that row, and a row inserted here takes the
    // master's value.
    void setMaster(Dataset *master, const QString &masterField, const QString &detailField);
    Dataset *master() const { return master_; }

    // For the grid model: the values of a row by index (0-based).
    int rowCount() const { return int(keys_.size()); }
    int currentIndex() const { return current_; }
    QVariant valueAt(int row, int field) const;
    QString textAt(int row, int field) const;
    // A value of a saved row as it is held, without making a QVariant: for
    // readers of many values. The text lives as long as the row is held.
    Cell cellAt(int row, int field) const;

    // True while rows are being added or taken out and bound views are being
    // told so; a view must not move the dataset then.
    bool isChangingRows() const { return changingRows_; }

    // Text of a value of a given kind, as text() gives it.
    static QString textOf(const QVariant &value, FieldKind kind);

signals:
    // For bound grids and navigators; not emitted while controls are disabled.
    void reset();
    void rowChanged(int row);
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void currentChanged(int row);
    void stateChanged();

private:
    using Values = std::vector<QVariant>;
    struct Field {
        QString name;
        FieldKind kind = FieldKind::Unknown;
        int size = 0;
        bool inTable = false; // a column of the table the dataset writes
    };
    // What the statement reads, worked out once for a command text and the
    // database's structure as it was then.
    struct Plan {
        QString command;
        quint64 generation = 0;
        QString detailField;
        QString table;
        bool writable = false;
        std::vector<ColumnInfo> columns;
        std::vector<Field> fields; // writable statements only
        QString keyStatement;      // writable statements only
        QString fetchStatement;    // ... "where rowid in (" to complete
        // fetchStatement completed with the marks of a block of rows, made
        // when a block is first read.
        mutable QString fetchBlockStatement;
        mutable int fetchBlockSize = 0;
    };

    void requireOpen() const;
    void requireRow() const;
    int requireField(const QString &name) const;
    void checkBrowseMode();
    const Plan &plan();
    void load(); // runs the statement into the snapshot and fields
    void loadWhole(const Plan &p, const QVariantList &binds);
    void loadKeys(const Plan &p, const QVariantList &binds);
    void dropSnapshot();
    // A value of a row: of the row being inserted or edited, of a row read
    // whole, or of a fetched one (its block is read when it is not held).
    QVariant rowValue(int index, int field) const;
    Values rowValues(int index) const;
    // Where a saved row's values are held: packed, or a row of those the
    // engine read, kept as they came (the key first, then the fields).
    struct RowPlace {
        const char *packed = nullptr;
        const HeldRows *rows = nullptr;
        int row = 0;
        explicit operator bool() const { return packed || rows; }
    };
    // The place of a saved row; empty when the row is gone.
    RowPlace placeOf(int index) const;
    // A value of the row being inserted or edited, packed into scratch_.
    Cell pendingCell(int field) const;
    RowPlace findPlace(int index) const;
    Cell cellIn(const RowPlace &place, int field) const;
    void forgetRow() const { lastIndex_ = -1; lastRow_ = {}; }
    void fetchBlockOf(int index) const;
    // True when every field's values, as the engine's rows hold them, are
    // what packing them would keep: no value needs converting for its field.
    bool keptAsRead(const HeldRows &rows) const;
    // A value as the engine gave it, packed as the field's kind holds it.
    static void pack(RowPacker &packer, const Cell &cell, FieldKind kind);
    static void packValue(RowPacker &packer, const QVariant &value);
    int indexOfKey(qint64 key) const;
    void beginNewRow(int index);
    // Writes a new row; sets *reread when the insert handed back what
    // rereadRow reads.
    qint64 writeInsert(Values &values, bool *reread);
    std::vector<size_t> rereadFields(const Values &values) const;
    void writeUpdate(const Values &values, qint64 key);
    void rereadRow(Values &values, qint64 key);
    void setCurrent(int index, bool scrollEvent);
    void fire(const Handler &h);
    void notifyDetails();
    void followMaster();
    QVariant masterLinkValue() const;
    void setState(State s);

    void emitReset();
    void emitRowChanged(int row);
    void emitCurrent();

    Database &db_;
    QString command_;
    QVariantList commandValues_;
    QString table_;
    State state_ = State::Inactive;
    std::vector<Field> fields_;
    QStringList names_;
    std::optional<Plan> plan_;

    // The snapshot: every row's key in order (0 for a row not yet written and
    // for rows of read-only statements), and the packed values of read-only
    // rows (their starts in wholeBytes_).
    std::vector<qint64> keys_;
    std::string wholeBytes_;
    std::vector<size_t> wholeRows_;
    bool fetched_ = false; // values are read by key, a block at a time
    int blockSize_ = 1000;
    // Fetched blocks, oldest first, and where each held row lies in them;
    // rows written by this dataset are held apart. A block holds its rows
    // packed, or as the engine read them where it keeps them.
    struct HeldBlock {
        std::vector<qint64> keys;
        std::string bytes;
        std::unique_ptr<HeldRows> rows;
    };
    mutable std::deque<HeldBlock> heldBlocks_;
    mutable std::unordered_map<qint64, const char *> held_; // packed
    struct RowAsRead {
        const HeldRows *rows;
        int row;
    };
    mutable std::unordered_map<qint64, RowAsRead> heldAsRead_;
    // Drops a saved row from the rows held, wherever it is held.
    void forgetHeld(qint64 key);
    mutable bool blockReadFailed_ = false;
    std::unordered_map<qint64, std::string> written_;
    mutable std::string scratch_; // the pending row packed, for cellAt
    mutable int lastIndex_ = -1;  // the row placeOf found last
    mutable RowPlace lastRow_;
    std::unordered_map<QString, int> fieldByName_; // exact names
    // Names found lately in fieldByName_, by where their characters lie.
    struct NameSeen {
        const QChar *characters = nullptr;
        int index = -1;
    };
    mutable std::array<NameSeen, 64> namesSeen_{};
    // Insert statements by the fields that hold a value ('1'), for one plan.
    std::unordered_map<std::string, QString> insertTexts_;
    quint64 insertPlan_ = 0;
    QString insertCommand_;

    int current_ = -1;
    bool bof_ = true, eof_ = true;
    bool modified_ = false;
    Values pending_;        // the row being inserted or edited
    Values saved_;          // the row as it was before edit
    int beforeInsert_ = -1; // the current row before insert
    int disabled_ = 0;
    bool changingRows_ = false;

    QPointer<Dataset> master_;
    QString masterField_, detailField_;
    std::vector<QPointer<Dataset>> details_;
    QVariant linkValue_; // the master value the rows were read for
};

// The position shown beside a list: record number "/" record count, "0/0"
// for a list without rows.
QString positionText(const Dataset &ds);

} // namespace store
