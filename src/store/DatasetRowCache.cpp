// The dataset's rows in memory: the snapshot of a statement read whole, and
// the blocks of rows a writable statement reads by key when they are visited.
#include "store/Dataset.h"
#include "store/Database.h"
#include "store/DatasetValues.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace store {

using namespace fieldvalues;

// Rows read per block by fetchBlockOf. Any value below 1 becomes 1, so the block arithmetic there
// never divides by zero. A changed size makes fetchBlockOf rebuild its prepared statement on the
// next read.
void Dataset::setBlockSize(int rows)
{
    blockSize_ = std::max(1, rows);
}

// Once rows are fetched by key, this counts the entries of the three row maps (packed blocks,
// blocks kept as the server sent them, rows written here). Otherwise it counts the rows of the
// whole snapshot.
int Dataset::heldRowCount() const
{
    return int(fetched_ ? held_.size() + heldAsRead_.size() + written_.size() : wholeRows_.size());
}

// Packs one read value as its field's kind stores it. Integers become text for text kinds and
// reals for the float kinds. Reals are rounded for integer kinds, and texts that parse as a number
// become that number. Null stays null whatever the kind.
void Dataset::pack(RowPacker &packer, const Cell &cell, FieldKind kind)
{
    switch (cell.type) {
    case ValueType::Null:
        packer.addNull();
        return;
    case ValueType::Integer:
        switch (kind) {
        case FieldKind::Text:
        case FieldKind::Memo:
            packer.addText(QByteArray::number(cell.integer));
            return;
        case FieldKind::Float:
        case FieldKind::Currency:
        case FieldKind::Bcd:
            packer.addReal(double(cell.integer));
            return;
        default:
            packer.addInteger(cell.integer);
            return;
        }
    case ValueType::Real:
        switch (kind) {
        case FieldKind::Text:
        case FieldKind::Memo:
            // formatNumber writes a whole real without a point, so 3.0 is stored as "3".
            packer.addText(formatNumber(cell.real).toUtf8());
            return;
        case FieldKind::Integer:
        case FieldKind::AutoNumber:
        case FieldKind::Boolean:
            // llround rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
            packer.addInteger(std::llround(cell.real));
            return;
        default:
            packer.addReal(cell.real);
            return;
        }
    case ValueType::Text:
        break;
    }
    // A number field holding a text keeps it when it is no number.
    const QByteArrayView text(cell.text.data(), cell.text.size());
    bool ok = false;
    switch (kind) {
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::Bcd:
        if (const double d = text.toByteArray().toDouble(&ok); ok) {
            packer.addReal(d);
            return;
        }
        break;
    case FieldKind::Integer:
    case FieldKind::AutoNumber:
    case FieldKind::Boolean:
        if (const qint64 i = text.toByteArray().toLongLong(&ok); ok) {
            packer.addInteger(i);
            return;
        }
        break;
    default:
        break;
    }
    // Text and Memo, Date and Unknown kinds, and texts that failed to parse as a number all keep
    // the text as read.
    packer.addText(text);
}

// Packs an edited value by its variant type, not its field's kind. Booleans become 0 or 1, and
// dates become the same text toStorage binds, so a pending row's cells read like stored ones.
void Dataset::packValue(RowPacker &packer, const QVariant &v)
{
    if (v.isNull() || !v.isValid()) {
        packer.addNull();
        return;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        packer.addInteger(v.toLongLong());
        return;
    case QMetaType::Bool:
        packer.addInteger(v.toBool() ? 1 : 0);
        return;
    case QMetaType::Double:
        packer.addReal(v.toDouble());
        return;
    case QMetaType::QDate:
        packer.addText(v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8());
        return;
    case QMetaType::QDateTime:
        packer.addText(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8());
        return;
    default:
        packer.addText(v.toString().toUtf8());
    }
}

// Empties every row store, the key list and the edit buffers. With keys_ empty, every row index is
// out of range for cellAt and valueAt.
void Dataset::dropSnapshot()
{
    forgetRow();
    keys_.clear();
    wholeBytes_.clear();
    wholeRows_.clear();
    held_.clear();
    heldAsRead_.clear();
    heldBlocks_.clear();
    written_.clear();
    pending_.clear();
    saved_.clear();
}

// Inline here: every value read comes through these two.
inline Dataset::RowPlace Dataset::placeOf(int index) const
{
    // Without fetching by key, the whole snapshot is one byte buffer, and wholeRows_ holds each
    // row's offset into it.
    if (!fetched_)
        return {wholeBytes_.data() + wholeRows_[size_t(index)]};
    // A row's values are read one after another: the row last found is kept
    // until the rows held change.
    if (index == lastIndex_ && lastRow_)
        return lastRow_;
    // An empty place found here is stored but never returned by the shortcut above, so the next
    // call for the same index looks it up again.
    lastIndex_ = index;
    lastRow_ = findPlace(index);
    return lastRow_;
}

// A place is either a packed row, decoded with cellOf over the field count, or a row of HeldRows.
// In HeldRows, column 0 is the key, so field f is column f+1. An empty place gives a null Cell.
inline Cell Dataset::cellIn(const RowPlace &place, int field) const
{
    if (place.packed)
        return cellOf(place.packed, int(fields_.size()), field);
    if (place.rows)
        return place.rows->cell(place.row, field + 1);
    return {};
}

// Rows written here win over anything fetched. The loop runs at most twice: a lookup, one fetch of
// the index's block, then a second lookup. A key the fetch did not return gives an empty place,
// which rowValue turns into a null value.
Dataset::RowPlace Dataset::findPlace(int index) const
{
    const qint64 key = keys_[size_t(index)];
    if (!written_.empty())
        if (auto w = written_.find(key); w != written_.end())
            return {w->second.data()};
    for (bool fetched = false;; fetched = true) {
        if (auto it = held_.find(key); it != held_.end())
            return {it->second};
        if (auto it = heldAsRead_.find(key); it != heldAsRead_.end())
            return {nullptr, it->second.rows, it->second.row};
        if (fetched)
            return {};
        fetchBlockOf(index);
    }
}

// The key's next read fetches it again in a new block. The old block's data stays until that block
// is evicted.
void Dataset::forgetHeld(qint64 key)
{
    held_.erase(key);
    heldAsRead_.erase(key);
}

namespace {

// A packed value as the field's kind gives it.
QVariant variantOf(const Cell &c, FieldKind kind)
{
    // Integers in Boolean fields become bool. Date text that parses becomes a QDate, or a
    // QDateTime when its time is not midnight. Any other text stays a QString.
    switch (c.type) {
    case ValueType::Null:
        return {};
    case ValueType::Integer:
        if (kind == FieldKind::Boolean)
            return c.integer != 0;
        return QVariant(qlonglong(c.integer));
    case ValueType::Real:
        return c.real;
    case ValueType::Text:
        break;
    }
    const QString text = c.text.toString();
    if (kind == FieldKind::Date)
        if (auto dt = parseDateTime(text))
            return dateValue(*dt);
    return text;
}

} // namespace

QVariant Dataset::rowValue(int index, int field) const
{
    // The row being inserted or edited is read from pending_, so the edit buffer shadows the
    // stored row. Field is not range-checked here; valueAt checks it.
    if (index == current_ && (state_ == State::Insert || state_ == State::Edit))
        return pending_[size_t(field)];
    const RowPlace place = placeOf(index);
    if (!place)
        return {};
    return variantOf(cellIn(place, field), fields_[size_t(field)].kind);
}

Dataset::Values Dataset::rowValues(int index) const
{
    Values out(fields_.size());
    for (size_t f = 0; f < fields_.size(); ++f)
        out[f] = rowValue(index, int(f));
    return out;
}

Cell Dataset::cellAt(int row, int field) const
{
    if (row < 0 || row >= int(keys_.size()) || field < 0 || field >= int(fields_.size()))
        return {};
    // The pending row is packed afresh on each call.
    if (row == current_ && (state_ == State::Insert || state_ == State::Edit))
        return pendingCell(field);
    return cellIn(placeOf(row), field);
}

// Packs the whole pending row into scratch_ just to take one cell. A text Cell returned here
// points into scratch_, which the next call clears.
Cell Dataset::pendingCell(int field) const
{
    RowPacker packer;
    packer.start();
    for (const QVariant &v : pending_)
        packValue(packer, v);
    scratch_.clear();
    packer.finish(scratch_);
    return cellOf(scratch_.data(), int(fields_.size()), field);
}

void Dataset::fetchBlockOf(int index) const
{
    // How many blocks stay held: the one being read, and the ones either
    // side of it a scroll back and forth comes through.
    constexpr size_t heldBlockLimit = 3;
    forgetRow();

    // Blocks are aligned to the block size. With blockSize_ 50 and index 137, from is 100 and to
    // is min(row count, 150).
    const int from = index / blockSize_ * blockSize_;
    const int to = std::min(int(keys_.size()), from + blockSize_);
    std::vector<qint64> wanted;
    for (int i = from; i < to; ++i) {
        const qint64 key = keys_[size_t(i)];
        // Key 0 is never read, and keys already held or written are skipped. If none remain,
        // nothing is read.
        if (key != 0 && !held_.count(key) && !heldAsRead_.count(key) && !written_.count(key))
            wanted.push_back(key);
    }
    if (wanted.empty())
        return;

    // One statement for every block of this size, kept prepared: the keys
    // are bound, marks left over get null, which matches nothing.
    if (plan_->fetchBlockSize != blockSize_) {
        // The marks and the closing parenthesis are appended to fetchStatement. A block size of 3
        // appends "?,?,?)".
        QString &statement = plan_->fetchBlockStatement;
        statement = plan_->fetchStatement;
        statement.reserve(statement.size() + blockSize_ * 2 + 1);
        for (int i = 0; i < blockSize_; ++i)
            statement += i ? QStringLiteral(",?") : QStringLiteral("?");
        statement += QLatin1Char(')');
        plan_->fetchBlockSize = blockSize_;
    }
    const QString &statement = plan_->fetchBlockStatement;

    // The block is added before reading so packed rows go straight into its bytes. On any failure
    // it is removed again, blockReadFailed_ is set, and the error is rethrown.
    heldBlocks_.emplace_back();
    HeldBlock &block = heldBlocks_.back();
    std::vector<std::pair<qint64, size_t>> starts;
    try {
        Database::Use q(db_, statement);
        for (int i = 0; i < blockSize_; ++i) {
            if (i < int(wanted.size()))
                q->bindInteger(i, wanted[size_t(i)]);
            else
                q->bindNull(i);
        }
        // The rows come with the key first, then the fields in order.
        const int fields = int(fields_.size());
        RowPacker packer;
        auto packRow = [&](qint64 key, const auto &cellOfColumn) {
            packer.start();
            for (int f = 0; f < fields; ++f)
                pack(packer, cellOfColumn(f + 1), fields_[size_t(f)].kind);
            // The start recorded is the row's offset in block.bytes, taken before finish appends
            // the row.
            starts.emplace_back(key, block.bytes.size());
            packer.finish(block.bytes);
        };
        // When the engine hands over the whole reply, it is kept as it came if every column
        // already has its field's packed type. In that case starts hold row numbers, not byte
        // offsets. Otherwise each row is repacked.
        if (std::unique_ptr<HeldRows> rows = q->takeRows()) {
            // The server's reply is in memory already: kept as it came
            // unless its values need converting for their fields.
            const bool asRead = keptAsRead(*rows);
            for (int r = 0; r < rows->rowCount(); ++r) {
                const qint64 key = rows->cell(r, 0).integer;
                if (asRead)
                    starts.emplace_back(key, size_t(r));
                else
                    packRow(key, [&](int column) { return rows->cell(r, column); });
            }
            if (asRead)
                block.rows = std::move(rows);
        } else {
            // Rows are stepped one at a time: column 0 is the key and the fields follow from
            // column 1.
            std::vector<Cell> cells(size_t(fields) + 1);
            while (q->step()) {
                q->readRow(0, fields + 1, cells.data());
                packRow(cells[0].integer, [&](int column) { return cells[size_t(column)]; });
            }
        }
    } catch (...) {
        heldBlocks_.pop_back();
        blockReadFailed_ = true;
        throw;
    }
    blockReadFailed_ = false;
    block.keys = std::move(wanted);
    // Offsets become pointers only now, because appending to block.bytes could have moved its
    // buffer while rows were added.
    for (const auto &[key, start] : starts)
        if (block.rows)
            heldAsRead_[key] = {block.rows.get(), int(start)};
        else
            held_[key] = block.bytes.data() + start;

    // Keeps at most three blocks and evicts the oldest first. A key is erased only while its entry
    // still points into the old block, since after forgetHeld it may have been read again into a
    // newer one.
    while (heldBlocks_.size() > heldBlockLimit) {
        const HeldBlock &old = heldBlocks_.front();
        const char *begin = old.bytes.data(), *end = begin + old.bytes.size();
        for (qint64 key : old.keys) {
            if (old.rows) {
                if (auto it = heldAsRead_.find(key); it != heldAsRead_.end() && it->second.rows == old.rows.get())
                    heldAsRead_.erase(it);
            } else if (auto it = held_.find(key); it != held_.end() && it->second >= begin && it->second < end) {
                held_.erase(it);
            }
        }
        heldBlocks_.pop_front();
    }
}

namespace {

// The type every value of a field of the kind is packed as when the engine
// gave it in that type; Null for the kinds whose values are packed as they
// come, whatever their type.
ValueType typeKeptFor(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Text:
    case FieldKind::Memo:
        return ValueType::Text;
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::Bcd:
        return ValueType::Real;
    case FieldKind::Integer:
    case FieldKind::AutoNumber:
    case FieldKind::Boolean:
        return ValueType::Integer;
    case FieldKind::Date:
    case FieldKind::Unknown:
        break;
    }
    return ValueType::Null;
}

} // namespace

// True when every field with a fixed packed type has a reply column of that type. Reading such a
// reply as it came then gives the same cells as repacking it. Date and Unknown fields never
// prevent this.
bool Dataset::keptAsRead(const HeldRows &rows) const
{
    for (size_t f = 0; f < fields_.size(); ++f) {
        const ValueType kept = typeKeptFor(fields_[f].kind);
        if (kept != ValueType::Null && rows.columnType(int(f) + 1) != kept)
            return false;
    }
    return true;
}

int Dataset::indexOfKey(qint64 key) const
{
    // Key 0 is also the key fetchBlockOf never reads. The search is linear over keys_.
    if (key == 0)
        return -1;
    const auto it = std::find(keys_.begin(), keys_.end(), key);
    return it == keys_.end() ? -1 : int(it - keys_.begin());
}

QVariant Dataset::valueAt(int row, int field) const
{
    if (row < 0 || row >= int(keys_.size()) || field < 0 || field >= int(fields_.size()))
        return {};
    return rowValue(row, field);
}

QString Dataset::textAt(int row, int field) const
{
    if (field < 0 || field >= int(fields_.size()))
        return {};
    // A row out of range gives empty text through valueAt's null value.
    return textOf(valueAt(row, field), fields_[size_t(field)].kind);
}

} // namespace store
