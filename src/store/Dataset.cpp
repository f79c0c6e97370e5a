// The dataset's life: its statement and what it reads (the plan), opening,
// closing and refreshing, its master, and telling bound views of changes.
#include "store/Dataset.h"
#include "store/Database.h"
#include "store/DatasetValues.h"
#include "store/Sql.h"
#include "store/StoreError.h"

#include <QRegularExpression>
#include <algorithm>
#include <utility>

namespace store {

using namespace fieldvalues;

namespace {

// Alias for the table's key column, put first in the select list of the wrapped statement so the
// outer key query reads nothing else.
const QString rowidColumn = QStringLiteral("zp_rowid_");

// The one table a statement reads, and whether its select list names only
// that table's columns, so that its rows can be written back.
struct Shape {
    // Kept quoted when typed quoted; unquote() turns it into the name looked up among the tables.
    QString tableToken; // as typed in the statement
    QString selectList;
    // Offset in the whole statement where the select list begins; plan() inserts the key column
    // there, so it must index the unchanged command text.
    int selectListStart = -1;
};

// Example: "select name, price from items where x = ?" gives tableToken "items" and selectList
// "name, price". A join, a comma list of tables, a subquery, or any clause other than where or
// order after the table fails the match, and the empty Shape makes the dataset read-only.
Shape shapeOf(const QString &statement)
{
    static const QRegularExpression shape(
        QStringLiteral("^\\s*select\\s+(.*?)\\s+from\\s+(\"[^\"]+\"|[^\\s,;()\"]+)(\\s+(where|order)\\b.*)?\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    auto m = shape.match(statement);
    if (!m.hasMatch())
        return {};
    Shape s;
    s.tableToken = m.captured(2);
    s.selectList = m.captured(1).trimmed();
    s.selectListStart = int(m.capturedStart(1));
    return s;
}

// Strips one pair of outer double quotes and turns each doubled quote inside into one: the token
// "My ""T""" becomes My "T". Any other token comes back as it is.
QString unquote(const QString &token)
{
    if (token.size() >= 2 && token.startsWith(QLatin1Char('"')) && token.endsWith(QLatin1Char('"')))
        return token.mid(1, token.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    return token;
}

} // namespace

// The database is held by reference, so it must outlive the dataset; the name is what the error
// texts show.
Dataset::Dataset(Database &database, const QString &name, QObject *parent) : QObject(parent), db_(database)
{
    setObjectName(name);
}

// Leaves the master's list of details so the master's notifyDetails no longer reaches this
// dataset.
Dataset::~Dataset()
{
    if (master_)
        std::erase_if(master_->details_, [this](const QPointer<Dataset> &d) { return d == this; });
}

// Closing first means an open dataset never shows rows of a text other than command_; the new text
// also makes plan() build anew.
void Dataset::setCommandText(const QString &text, const QVariantList &values)
{
    close();
    command_ = text;
    commandValues_ = values;
}

void Dataset::setCommandLines(const QStringList &lines, const QVariantList &values)
{
    setCommandText(sql::join(lines), values);
}

void Dataset::requireOpen() const
{
    if (state_ == State::Inactive)
        throw DatabaseError(QStringLiteral("数据集“%1”没有打开。").arg(objectName()));
}

void Dataset::requireRow() const
{
    requireOpen();
    if (current_ < 0)
        throw DatabaseError(QStringLiteral("数据集“%1”没有记录。").arg(objectName()));
}

// Three steps: a small table keyed by where the name's characters lie, an exact-name hash lookup,
// then a letter-case-blind scan. Only exact matches are remembered, so a name differing in case is
// scanned for on every call. -1 when no field matches.
int Dataset::fieldIndex(const QString &name) const
{
    // Rules ask for the same few names again and again, most of them their
    // own literals, whose characters stay where they are: where a name's
    // characters lie is looked at before its hash is worked out.
    NameSeen &seen = namesSeen_[quintptr(name.constData()) / sizeof(QChar) % namesSeen_.size()];
    // The remembered slot is trusted only if its index still fits and the field there still bears
    // this exact name, so a slot left by other text at a reused address falls through.
    if (seen.characters == name.constData() && seen.index < int(fields_.size())
        && fields_[size_t(seen.index)].name == name)
        return seen.index;
    if (auto it = fieldByName_.find(name); it != fieldByName_.end()) {
        seen = {name.constData(), it->second};
        return it->second;
    }
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int Dataset::requireField(const QString &name) const
{
    int i = fieldIndex(name);
    if (i < 0)
        throw DatabaseError(QStringLiteral("%1: 找不到字段“%2”。").arg(objectName(), name));
    return i;
}

FieldKind Dataset::fieldKind(const QString &name) const
{
    return fields_[size_t(requireField(name))].kind;
}

int Dataset::fieldSize(const QString &name) const
{
    return fields_[size_t(requireField(name))].size;
}

// Rebuilt only when the statement, the structure generation or the detail link changes, so the
// columns learnt here are never older than the last data definition.
const Dataset::Plan &Dataset::plan()
{
    const QString detail = master_ ? detailField_ : QString();
    if (plan_ && plan_->command == command_ && plan_->generation == db_.structureGeneration()
        && plan_->detailField == detail)
        return *plan_;
    Plan p;
    p.command = command_;
    p.generation = db_.structureGeneration();
    p.detailField = detail;
    const Shape shape = shapeOf(command_);
    // Without a recognised single table or an open database, the plan has no table and the dataset
    // can only be read whole.
    if (!shape.tableToken.isEmpty() && db_.isOpen()) {
        p.table = db_.findTable(unquote(shape.tableToken));
        if (!p.table.isEmpty())
            p.columns = db_.columns(p.table);
    }
    auto columnOf = [&](const QString &name) -> const ColumnInfo * {
        for (const ColumnInfo &c : p.columns)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                return &c;
        return nullptr;
    };

    // Rows can be written back only when the select list is '*' or names
    // columns of the one table; those columns are then the fields.
    std::vector<const ColumnInfo *> selected;
    // Example: "select name, price from items" with both columns present gives fields name and
    // price; "select name, price*2 from items" fails the plain-name test and the rows are read
    // whole instead.
    p.writable = !p.table.isEmpty();
    if (p.writable && shape.selectList == QLatin1String("*")) {
        for (const ColumnInfo &c : p.columns)
            selected.push_back(&c);
    } else if (p.writable) {
        static const QRegularExpression plainName(QStringLiteral("^[^\\s()'\"*,]+$"));
        for (const QString &item : shape.selectList.split(QLatin1Char(','))) {
            const QString n = item.trimmed();
            const ColumnInfo *c = plainName.match(n).hasMatch() ? columnOf(n) : nullptr;
            if (!c) {
                p.writable = false;
                selected.clear();
                break;
            }
            selected.push_back(c);
        }
    }
    // A '*' over a table whose columns came back empty leaves nothing to write to.
    if (p.writable && selected.empty())
        p.writable = false;

    if (p.writable) {
        QStringList names;
        for (const ColumnInfo *c : selected) {
            Field f;
            f.name = c->name;
            f.kind = c->kind;
            f.size = c->size;
            f.inTable = true;
            p.fields.push_back(f);
            names << sql::identifier(c->name);
        }
        // The keys in the statement's own order: the statement runs as a
        // subquery with the key put in front of its select list.
        const QString key = db_.engine().keyColumn();
        // Example: "select name from items where x = ?;" becomes the inner "select <table>.<key>
        // as zp_rowid_, name from items where x = ?", its trailing semicolon removed because a
        // subquery cannot end with one.
        QString inner = command_;
        inner.insert(shape.selectListStart, sql::identifier(p.table) + QLatin1Char('.') + key
                                                + QStringLiteral(" as ") + rowidColumn + QStringLiteral(", "));
        static const QRegularExpression trailingSemicolon(QStringLiteral(";\\s*$"));
        inner.remove(trailingSemicolon);
        p.keyStatement = QStringLiteral("select %1 from (%2) as zp_rows_").arg(rowidColumn, inner);
        // The detail field is filtered outside the subquery, so it must be among the columns the
        // statement selects; detail rows come in link-then-key order, not the statement's own.
        if (master_)
            p.keyStatement += QStringLiteral(" where %1 = ? order by %1, %2").arg(sql::identifier(detailField_), rowidColumn);
        // The text stops after "in (", so it is a prefix that the keys of the rows wanted and a
        // closing parenthesis must complete.
        p.fetchStatement = QStringLiteral("select %1, %2 from %3 where %1 in (")
                               .arg(key, names.join(QLatin1String(", ")), sql::identifier(p.table));
    }
    plan_ = std::move(p);
    return *plan_;
}

void Dataset::load()
{
    const Plan &p = plan();
    // The statement's own marks come first in the text, the detail link's
    // mark after them.
    QVariantList binds = commandValues_;
    if (master_)
        binds << masterLinkValue();
    if (p.writable)
        loadKeys(p, binds);
    else
        loadWhole(p, binds);
    // table_ stays empty for a read-only dataset.
    table_ = p.writable ? p.table : QString();
    // A detail follows its master with every move: its fields stay the same.
    const bool sameNames = names_.size() == qsizetype(fields_.size())
        && std::equal(fields_.begin(), fields_.end(), names_.begin(),
                      [](const Field &f, const QString &name) { return f.name == name; });
    if (!sameNames) {
        names_.clear();
        fieldByName_.clear();
        namesSeen_.fill({});
        for (const Field &f : fields_) {
            // emplace keeps the first index when two fields share a name.
            fieldByName_.emplace(f.name, int(names_.size()));
            names_ << f.name;
        }
    }
    // Remembered so followMaster can skip a reload when the master's link value has not changed.
    linkValue_ = master_ ? binds.value(commandValues_.size()) : QVariant();
}

// The dataset's fields and keys are replaced only after every key is read, so a failing query
// leaves the previous rows in place.
void Dataset::loadKeys(const Plan &p, const QVariantList &binds)
{
    std::vector<qint64> keys;
    {
        Database::Use q(db_, p.keyStatement);
        for (int i = 0; i < binds.size(); ++i)
            Database::bind(*q, i, binds[i]);
        while (q->step())
            keys.push_back(q->columnInteger(0));
    }
    dropSnapshot();
    fields_ = p.fields;
    keys_ = std::move(keys);
    fetched_ = true;
}

// Each row's values are packed into one byte string, and wholeRows_ holds the offset where each
// row starts.
void Dataset::loadWhole(const Plan &p, const QVariantList &binds)
{
    QString statement = command_;
    if (master_)
        statement = QStringLiteral("select * from (%1) as zp_rows_ where %2 = ? order by %2")
                        .arg(statement, sql::identifier(detailField_));

    Database::Use q(db_, statement);
    for (int i = 0; i < binds.size(); ++i)
        Database::bind(*q, i, binds[i]);

    std::vector<Field> fields;
    std::vector<int> columns;
    std::vector<Cell> cells;
    std::string bytes;
    std::vector<size_t> rows;
    RowPacker packer;
    bool first = true;
    auto readFields = [&] {
        cells.resize(size_t(q->columnCount()));
        for (int i = 0; i < q->columnCount(); ++i) {
            Field f;
            f.name = q->columnName(i);
            // Engine-hidden columns get no field; columns maps each field back to its statement
            // column, since cells covers every column.
            if (db_.engine().isHiddenColumn(f.name))
                continue;
            for (const ColumnInfo &c : p.columns)
                if (c.name.compare(f.name, Qt::CaseInsensitive) == 0) {
                    f.kind = c.kind;
                    f.size = c.size;
                    break;
                }
            fields.push_back(f);
            columns.push_back(i);
        }
    };
    while (q->step()) {
        if (first) {
            readFields();
            first = false;
        }
        q->readRow(0, int(cells.size()), cells.data());
        packer.start();
        for (size_t f = 0; f < fields.size(); ++f)
            pack(packer, cells[size_t(columns[f])], fields[f].kind);
        rows.push_back(bytes.size());
        packer.finish(bytes);
    }
    // With no rows the loop never reads the names, yet the statement still reports them.
    if (first)
        readFields(); // no rows: the names still come with the statement

    dropSnapshot();
    fields_ = std::move(fields);
    wholeBytes_ = std::move(bytes);
    wholeRows_ = std::move(rows);
    keys_.assign(wholeRows_.size(), 0);
    fetched_ = false;
}

// load() runs before any state changes, so a failing query leaves the dataset inactive; details
// follow only once this dataset is in Browse.
void Dataset::open()
{
    if (isOpen())
        return;
    load();
    current_ = keys_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = keys_.empty();
    modified_ = false;
    state_ = State::Browse;
    emitReset();
    emitCurrent();
    if (!disabled_)
        emit stateChanged();
    notifyDetails();
    if (!keys_.empty())
        fire(events.afterScroll);
}

void Dataset::close()
{
    if (!isOpen())
        return;
    dropSnapshot();
    current_ = -1;
    bof_ = eof_ = true;
    modified_ = false;
    state_ = State::Inactive;
    emitReset();
    if (!disabled_)
        emit stateChanged();
    notifyDetails();
}

// Example: on row index 9 of 10 when that row's key has vanished, 9 rows remain and the clamp puts
// the cursor on index 8; a surviving key is found wherever it moved.
void Dataset::refresh()
{
    requireOpen();
    checkBrowseMode();
    const Bookmark mark = bookmark();
    load();
    int index = indexOfKey(mark.key);
    if (index < 0 && !keys_.empty())
        index = std::clamp(mark.index, 0, int(keys_.size()) - 1);
    current_ = index;
    bof_ = eof_ = keys_.empty();
    emitReset();
    emitCurrent();
    notifyDetails();
}

// A counter, so disabling nests; only the last enableControls sends reset, current and state,
// since nothing suppressed meanwhile was queued. An enable without a matching disable does
// nothing.
void Dataset::disableControls()
{
    ++disabled_;
}

void Dataset::enableControls()
{
    if (disabled_ == 0)
        return;
    if (--disabled_ == 0) {
        emit reset();
        emit currentChanged(current_);
        emit stateChanged();
    }
}

// Passing null detaches; the new link takes effect at the next open because the dataset is closed
// here.
void Dataset::setMaster(Dataset *master, const QString &masterField, const QString &detailField)
{
    if (master_)
        std::erase_if(master_->details_, [this](const QPointer<Dataset> &d) { return d == this; });
    close();
    master_ = master;
    masterField_ = masterField;
    detailField_ = detailField;
    if (master_)
        master_->details_.push_back(this);
}

// Null when the master is closed, has no current row or lacks the field; followMaster then empties
// the detail without a query.
QVariant Dataset::masterLinkValue() const
{
    if (!master_ || !master_->isOpen() || master_->current_ < 0)
        return {};
    const int f = master_->fieldIndex(masterField_);
    if (f < 0)
        return {};
    return master_->rowValue(master_->current_, f);
}

void Dataset::notifyDetails()
{
    // Walks a copy, since a detail reacting may change this list; QPointer skips details already
    // destroyed.
    for (const QPointer<Dataset> &d : std::vector<QPointer<Dataset>>(details_))
        if (d)
            d->followMaster();
}

void Dataset::followMaster()
{
    if (!isOpen())
        return;
    const QVariant link = masterLinkValue();
    // Equal link values of the same type keep the detail and its current row; a change of type
    // alone still reloads.
    if (sameValue(link, linkValue_) && link.typeId() == linkValue_.typeId())
        return;
    checkBrowseMode();
    if (link.isNull()) {
        // Nothing can match an empty link: no need to ask the database.
        dropSnapshot();
        linkValue_ = QVariant();
    } else {
        load();
    }
    current_ = keys_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = keys_.empty();
    emitReset();
    emitCurrent();
    notifyDetails();
    fire(events.afterScroll);
}

void Dataset::fire(const Handler &h)
{
    if (h)
        h(*this);
}

void Dataset::emitReset()
{
    if (!disabled_)
        emit reset();
}

void Dataset::emitRowChanged(int row)
{
    if (!disabled_ && row >= 0)
        emit rowChanged(row);
}

void Dataset::emitCurrent()
{
    if (!disabled_)
        emit currentChanged(current_);
}

// "0/0" when closed or empty, else the record number over the count, as "3/12".
QString positionText(const Dataset &ds)
{
    if (!ds.isOpen() || ds.isEmpty())
        return QStringLiteral("0/0");
    return QStringLiteral("%1/%2").arg(ds.recNo()).arg(ds.recordCount());
}

} // namespace store
