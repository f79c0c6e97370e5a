// Inserting, editing, posting and deleting the dataset's rows.
#include "store/Dataset.h"
#include "store/Database.h"
#include "store/DatasetValues.h"
#include "store/Sql.h"
#include "store/StoreError.h"

#include <algorithm>
#include <utility>

namespace store {

using namespace fieldvalues;

void Dataset::setValue(const QString &name, const QVariant &value)
{
    requireOpen();
    const int f = requireField(name);
    if (state_ != State::Insert && state_ != State::Edit)
        throw DatabaseError(QStringLiteral("数据集“%1”不在编辑或插入状态。").arg(objectName()));
    const Field &field = fields_[size_t(f)];
    pending_[size_t(f)] = convertFor(value, field.kind, field.name);
    modified_ = true;
    emitRowChanged(current_);
    for (const QPointer<Dataset> &d : details_)
        if (d && d->masterField_.compare(field.name, Qt::CaseInsensitive) == 0)
            d->followMaster();
}

void Dataset::insert()
{
    requireOpen();
    if (!canModify())
        throw DatabaseError(QStringLiteral("数据集“%1”不能修改。").arg(objectName()));
    checkBrowseMode();
    fire(events.beforeInsert);
    beginNewRow(current_ < 0 ? 0 : current_);
}

void Dataset::append()
{
    requireOpen();
    if (!canModify())
        throw DatabaseError(QStringLiteral("数据集“%1”不能修改。").arg(objectName()));
    checkBrowseMode();
    fire(events.beforeInsert);
    beginNewRow(int(keys_.size()));
}

void Dataset::beginNewRow(int index)
{
    Values values(fields_.size());
    if (master_) {
        const int link = fieldIndex(detailField_);
        if (link >= 0)
            values[size_t(link)] = convertFor(masterLinkValue(), fields_[size_t(link)].kind, detailField_);
    }
    beforeInsert_ = current_;
    changingRows_ = true;
    if (!disabled_)
        emit rowAboutToBeInserted(index);
    forgetRow();
    keys_.insert(keys_.begin() + index, 0);
    pending_ = std::move(values);
    current_ = index;
    state_ = State::Insert;
    modified_ = false;
    bof_ = eof_ = false;
    if (!disabled_)
        emit rowInserted(index);
    changingRows_ = false;
    if (!disabled_)
        emit stateChanged();
    // The row's own rules fill its defaults. When they fail, the row goes
    // again: a half-filled row would be posted by the next move.
    try {
        emitCurrent();
        notifyDetails();
        fire(events.afterInsert);
        fire(events.afterScroll);
    } catch (...) {
        if (state_ == State::Insert)
            cancel();
        throw;
    }
}

void Dataset::edit()
{
    requireOpen();
    if (state_ == State::Insert || state_ == State::Edit)
        return;
    if (!canModify())
        throw DatabaseError(QStringLiteral("数据集“%1”不能修改。").arg(objectName()));
    if (keys_.empty()) {
        insert();
        return;
    }
    saved_ = rowValues(current_);
    pending_ = saved_;
    state_ = State::Edit;
    modified_ = false;
    if (!disabled_)
        emit stateChanged();
}

void Dataset::post()
{
    requireOpen();
    if (state_ != State::Insert && state_ != State::Edit)
        return;
    // The before-post rules (a serial looked up and taken) and the write are
    // one write of the file, so another program posting at the same moment
    // waits and then sees this row.
    qint64 key = keys_[size_t(current_)];
    // A failed post leaves the row as it was before the rules ran.
    const Values before = pending_;
    const bool modifiedBefore = modified_;
    db_.beginWrite();
    try {
        fire(events.beforePost);
        // A value that must be unique, taken since the rules looked by a
        // writer that does not wait for the program's write lock (another
        // program on the server): the rule that gave it gives the next one,
        // a few times at most.
        constexpr int conflictRetries = 8;
        bool reread = false;
        for (int attempt = 0;; ++attempt) {
            try {
                if (state_ == State::Insert)
                    key = writeInsert(pending_, &reread);
                else
                    writeUpdate(pending_, key);
                break;
            } catch (const UniqueConflict &) {
                if (attempt >= conflictRetries || !events.uniqueConflict || !db_.engine().canGoOn())
                    throw;
                if (!events.uniqueConflict(*this))
                    throw;
            }
        }
        if (!reread)
            rereadRow(pending_, key);
        db_.commitWrite();
    } catch (...) {
        db_.rollbackWrite();
        if (state_ == State::Insert || state_ == State::Edit) {
            pending_ = before;
            modified_ = modifiedBefore;
            emitRowChanged(current_);
        }
        throw;
    }
    keys_[size_t(current_)] = key;
    {
        RowPacker packer;
        packer.start();
        for (const QVariant &v : pending_)
            packValue(packer, v);
        forgetRow();
        std::string &row = written_[key];
        row.clear();
        packer.finish(row);
        forgetHeld(key);
    }
    pending_.clear();
    saved_.clear();
    state_ = State::Browse;
    modified_ = false;
    if (!disabled_)
        emit stateChanged();
    emitRowChanged(current_);
    fire(events.afterPost);
    notifyDetails();
}

qint64 Dataset::writeInsert(Values &values, bool *reread)
{
    // The statement names the fields that hold a value: one text per such
    // set of fields, kept.
    std::string pattern(fields_.size(), '0');
    QVariantList bound;
    for (size_t i = 0; i < fields_.size(); ++i) {
        const Field &f = fields_[i];
        if (!f.inTable || f.kind == FieldKind::AutoNumber || values[i].isNull())
            continue;
        pattern[i] = '1';
        bound << toStorage(values[i], f.kind);
    }
    if (insertPlan_ != plan_->generation || insertCommand_ != plan_->command) {
        insertTexts_.clear();
        insertPlan_ = plan_->generation;
        insertCommand_ = plan_->command;
    }
    // Where the insert hands back its row (PostgreSQL), it hands back what
    // rereadRow would read too: one round trip less.
    const bool returning = db_.engine().insertReturnsRow();
    const std::vector<size_t> back = returning ? rereadFields(values) : std::vector<size_t>();
    QString &statement = insertTexts_[pattern];
    if (statement.isEmpty()) {
        QStringList names, marks;
        for (size_t i = 0; i < fields_.size(); ++i)
            if (pattern[i] == '1') {
                names << sql::identifier(fields_[i].name);
                marks << QStringLiteral("?");
            }
        statement = (names.isEmpty()
            ? QStringLiteral("insert into %1 default values").arg(sql::identifier(table_))
            : QStringLiteral("insert into %1 (%2) values (%3)")
                  .arg(sql::identifier(table_), names.join(QLatin1String(", ")), marks.join(QLatin1String(", "))))
            + db_.engine().insertTail();
        for (size_t i : back)
            statement += QStringLiteral(", ") + sql::identifier(fields_[i].name);
    }
    Database::Use q(db_, statement);
    for (int i = 0; i < bound.size(); ++i)
        Database::bind(*q, i, bound[i]);
    // A PostgreSQL insert that found a unique value taken writes nothing and
    // hands back no row (SQLite raises the conflict itself).
    const bool gotRow = q->step();
    if (returning ? !gotRow : q->rowsAffected() == 0)
        throw UniqueConflict(QStringLiteral("“%1”中已有相同的值，不能重复。").arg(table_));
    if (returning) {
        // Mostly fields left empty, which the table left empty too.
        for (size_t k = 0; k < back.size(); ++k) {
            const int column = int(k) + 1;
            values[back[k]] = q->columnType(column) == ValueType::Null
                ? QVariant()
                : fromStorage(Database::columnValue(*q, column), fields_[back[k]].kind);
        }
        *reread = true;
    }
    return db_.engine().lastKey(*q);
}

void Dataset::writeUpdate(const Values &values, qint64 key)
{
    QStringList sets;
    QVariantList bound;
    for (size_t i = 0; i < fields_.size(); ++i) {
        const Field &f = fields_[i];
        if (!f.inTable || f.kind == FieldKind::AutoNumber || sameValue(values[i], saved_[i]))
            continue;
        sets << sql::identifier(f.name) + QStringLiteral(" = ?");
        bound << toStorage(values[i], f.kind);
    }
    if (sets.isEmpty())
        return;
    bound << key;
    Database::Use q(db_, QStringLiteral("update %1 set %2 where %3 = ?")
                             .arg(sql::identifier(table_), sets.join(QLatin1String(", ")), db_.engine().keyColumn()));
    for (int i = 0; i < bound.size(); ++i)
        Database::bind(*q, i, bound[i]);
    q->step();
    if (q->rowsAffected() == 0)
        throw DatabaseError(QStringLiteral("找不到要更新的记录，它可能已被删除。"));
}

std::vector<size_t> Dataset::rereadFields(const Values &values) const
{
    // What the row was given is what the table holds (values are converted
    // to their fields' kinds before they are bound); only what the database
    // fills in itself is read back: the autonumber, and defaults of the
    // fields left empty.
    std::vector<size_t> out;
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].inTable && (fields_[i].kind == FieldKind::AutoNumber || values[i].isNull()))
            out.push_back(i);
    return out;
}

void Dataset::rereadRow(Values &values, qint64 key)
{
    const std::vector<size_t> indexes = rereadFields(values);
    if (indexes.empty())
        return;
    QStringList names;
    for (size_t i : indexes)
        names << sql::identifier(fields_[i].name);
    Database::Use q(db_, QStringLiteral("select %1 from %2 where %3 = ?")
                             .arg(names.join(QLatin1String(", ")), sql::identifier(table_), db_.engine().keyColumn()));
    q->bindInteger(0, key);
    if (q->step())
        for (size_t k = 0; k < indexes.size(); ++k)
            values[indexes[k]] = fromStorage(Database::columnValue(*q, int(k)), fields_[indexes[k]].kind);
}

void Dataset::cancel()
{
    requireOpen();
    if (state_ == State::Insert) {
        const int removed = current_;
        changingRows_ = true;
        if (!disabled_)
            emit rowAboutToBeRemoved(removed);
        forgetRow();
        keys_.erase(keys_.begin() + removed);
        pending_.clear();
        state_ = State::Browse;
        modified_ = false;
        int back = beforeInsert_;
        if (back >= int(keys_.size()))
            back = int(keys_.size()) - 1;
        current_ = back;
        bof_ = eof_ = keys_.empty();
        if (!disabled_)
            emit rowRemoved(removed);
        changingRows_ = false;
        if (!disabled_)
            emit stateChanged();
        emitCurrent();
        notifyDetails();
        fire(events.afterScroll);
    } else if (state_ == State::Edit) {
        // The held values were never touched: the row shows them again.
        pending_.clear();
        saved_.clear();
        state_ = State::Browse;
        modified_ = false;
        if (!disabled_)
            emit stateChanged();
        emitRowChanged(current_);
        notifyDetails();
    }
}

void Dataset::remove()
{
    requireOpen();
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    if (keys_.empty())
        throw DatabaseError(QStringLiteral("数据集“%1”没有记录，不能删除。").arg(objectName()));
    if (!canModify())
        throw DatabaseError(QStringLiteral("数据集“%1”不能修改。").arg(objectName()));
    fire(events.beforeDelete);
    const qint64 key = keys_[size_t(current_)];
    db_.execute(QStringLiteral("delete from %1 where %2 = ?").arg(sql::identifier(table_), db_.engine().keyColumn()), {key});
    const int removed = current_;
    changingRows_ = true;
    if (!disabled_)
        emit rowAboutToBeRemoved(removed);
    forgetRow();
    keys_.erase(keys_.begin() + removed);
    forgetHeld(key);
    written_.erase(key);
    pending_.clear();
    saved_.clear();
    state_ = State::Browse;
    modified_ = false;
    eof_ = removed >= int(keys_.size());
    bof_ = keys_.empty();
    current_ = std::min(removed, int(keys_.size()) - 1);
    if (!disabled_)
        emit rowRemoved(removed);
    changingRows_ = false;
    if (!disabled_)
        emit stateChanged();
    emitCurrent();
    notifyDetails();
    fire(events.afterDelete);
    fire(events.afterScroll);
}

} // namespace store
