#include "store/Dataset.h"
#include "store/Database.h"
#include "store/Sql.h"
#include "store/StoreError.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>
#include <utility>
#include <cmath>

namespace store {

namespace {

const QString rowidColumn = QStringLiteral("zp_rowid_");

// The one table a statement reads, and whether its select list names only
// that table's columns, so that its rows can be written back.
struct Shape {
    QString tableToken; // as typed in the statement
    QString selectList;
    int selectListStart = -1;
};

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

QString unquote(const QString &token)
{
    if (token.size() >= 2 && token.startsWith(QLatin1Char('"')) && token.endsWith(QLatin1Char('"')))
        return token.mid(1, token.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    return token;
}

QString formatNumber(double v)
{
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

std::optional<QDateTime> parseDateTime(const QString &text)
{
    static const QRegularExpression dateTime(
        QStringLiteral("^\\s*(\\d{1,4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    auto m = dateTime.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!d.isValid())
        return std::nullopt;
    QTime t(0, 0);
    if (!m.captured(4).isEmpty()) {
        t = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (!t.isValid())
            return std::nullopt;
    }
    return QDateTime(d, t);
}

QVariant dateValue(const QDateTime &dt)
{
    if (dt.time() == QTime(0, 0))
        return dt.date();
    return dt;
}

// A value read from the engine, as the field's kind holds it.
QVariant fromStorage(const QVariant &raw, FieldKind kind)
{
    if (raw.isNull())
        return {};
    switch (kind) {
    case FieldKind::Text:
    case FieldKind::Memo:
        if (raw.typeId() == QMetaType::Double)
            return formatNumber(raw.toDouble());
        return raw.toString();
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::Bcd: {
        bool ok = false;
        double d = raw.toDouble(&ok);
        return ok ? QVariant(d) : raw;
    }
    case FieldKind::Integer:
    case FieldKind::AutoNumber: {
        bool ok = false;
        qlonglong i = raw.toLongLong(&ok);
        return ok ? QVariant(i) : raw;
    }
    case FieldKind::Date: {
        if (auto dt = parseDateTime(raw.toString()))
            return dateValue(*dt);
        return raw;
    }
    case FieldKind::Boolean:
        return QVariant(raw.toLongLong() != 0);
    case FieldKind::Unknown:
        break;
    }
    return raw;
}

// A value as it is bound into a statement.
QVariant toStorage(const QVariant &v, FieldKind kind)
{
    if (v.isNull())
        return {};
    switch (kind) {
    case FieldKind::Date:
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return v;
    case FieldKind::Boolean:
        return QVariant(qlonglong(v.toBool() ? 1 : 0));
    default:
        return v;
    }
}

DatabaseError notANumber(const QString &text)
{
    return DatabaseError(QStringLiteral("“%1”不是有效的数值。").arg(text));
}

// A value assigned to a field, converted to the field's kind.
QVariant convertFor(const QVariant &v, FieldKind kind, const QString &fieldName)
{
    if (v.isNull() || !v.isValid())
        return {};
    const bool isText = v.typeId() == QMetaType::QString;
    const QString text = isText ? v.toString() : QString();
    switch (kind) {
    case FieldKind::Text:
    case FieldKind::Memo:
        return Dataset::textOf(v, FieldKind::Unknown);
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::Bcd: {
        double d = 0;
        if (isText) {
            const QString t = text.trimmed();
            if (t.isEmpty())
                return {};
            bool ok = false;
            d = t.toDouble(&ok);
            if (!ok || !std::isfinite(d))
                throw notANumber(text);
        } else if (v.typeId() == QMetaType::Bool) {
            d = v.toBool() ? 1 : 0;
        } else {
            bool ok = false;
            d = v.toDouble(&ok);
            if (!ok)
                throw notANumber(v.toString());
        }
        if (kind == FieldKind::Currency)
            d = std::round(d * 10000.0) / 10000.0;
        return d;
    }
    case FieldKind::Integer: {
        if (isText) {
            const QString t = text.trimmed();
            if (t.isEmpty())
                return {};
            bool ok = false;
            qlonglong i = t.toLongLong(&ok);
            if (ok)
                return i;
            double d = t.toDouble(&ok);
            if (!ok || d != std::floor(d) || std::fabs(d) > 9e18)
                throw notANumber(text);
            return qlonglong(d);
        }
        bool ok = false;
        double d = v.toDouble(&ok);
        if (!ok)
            throw notANumber(v.toString());
        return qlonglong(std::llround(d));
    }
    case FieldKind::AutoNumber:
        throw DatabaseError(QStringLiteral("字段“%1”由数据库自动编号，不能修改。").arg(fieldName));
    case FieldKind::Date: {
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
            return v;
        const QString t = v.toString();
        if (t.trimmed().isEmpty())
            return {};
        if (auto dt = parseDateTime(t))
            return dateValue(*dt);
        throw DatabaseError(QStringLiteral("“%1”不是有效的日期。").arg(t));
    }
    case FieldKind::Boolean: {
        if (!isText)
            return v.toBool();
        const QString t = text.trimmed();
        if (t.isEmpty())
            return {};
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1")
            || t == QStringLiteral("是"))
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0")
            || t == QStringLiteral("否"))
            return false;
        throw DatabaseError(QStringLiteral("“%1”不是有效的是/否值。").arg(text));
    }
    case FieldKind::Unknown:
        break;
    }
    return v;
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

} // namespace

QString Dataset::textOf(const QVariant &value, FieldKind kind)
{
    Q_UNUSED(kind);
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return formatNumber(value.toDouble());
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

Dataset::Dataset(Database &database, const QString &name, QObject *parent) : QObject(parent), db_(database)
{
    setObjectName(name);
}

Dataset::~Dataset()
{
    if (master_)
        std::erase_if(master_->details_, [this](const QPointer<Dataset> &d) { return d == this; });
}

void Dataset::setCommandText(const QString &text, const QVariantList &values)
{
    close();
    command_ = text;
    commandValues_ = values;
}

void Dataset::setBlockSize(int rows)
{
    blockSize_ = std::max(1, rows);
}

int Dataset::heldRowCount() const
{
    return int(fetched_ ? held_.size() + written_.size() : wholeRows_.size());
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

int Dataset::fieldIndex(const QString &name) const
{
    if (auto it = fieldByName_.find(name); it != fieldByName_.end())
        return it->second;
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
        QString inner = command_;
        inner.insert(shape.selectListStart, sql::identifier(p.table) + QLatin1Char('.') + key
                                                + QStringLiteral(" as ") + rowidColumn + QStringLiteral(", "));
        static const QRegularExpression trailingSemicolon(QStringLiteral(";\\s*$"));
        inner.remove(trailingSemicolon);
        p.keyStatement = QStringLiteral("select %1 from (%2) as zp_rows_").arg(rowidColumn, inner);
        if (master_)
            p.keyStatement += QStringLiteral(" where %1 = ? order by %1, %2").arg(sql::identifier(detailField_), rowidColumn);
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
    table_ = p.writable ? p.table : QString();
    names_.clear();
    fieldByName_.clear();
    for (const Field &f : fields_) {
        fieldByName_.emplace(f.name, int(names_.size()));
        names_ << f.name;
    }
    linkValue_ = master_ ? binds.value(commandValues_.size()) : QVariant();
}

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

void Dataset::pack(RowPacker &packer, const Statement &st, int column, FieldKind kind)
{
    const ValueType type = st.columnType(column);
    if (type == ValueType::Null) {
        packer.addNull();
        return;
    }
    switch (kind) {
    case FieldKind::Text:
    case FieldKind::Memo:
        if (type == ValueType::Real)
            packer.addText(formatNumber(st.columnReal(column)).toUtf8());
        else if (type == ValueType::Integer)
            packer.addText(QByteArray::number(st.columnInteger(column)));
        else
            packer.addText(st.columnText(column));
        return;
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::Bcd:
        if (type == ValueType::Text) {
            bool ok = false;
            const double d = st.columnText(column).toByteArray().toDouble(&ok);
            if (ok)
                packer.addReal(d);
            else
                packer.addText(st.columnText(column));
        } else {
            packer.addReal(type == ValueType::Real ? st.columnReal(column) : double(st.columnInteger(column)));
        }
        return;
    case FieldKind::Integer:
    case FieldKind::AutoNumber:
    case FieldKind::Boolean:
        if (type == ValueType::Integer) {
            packer.addInteger(st.columnInteger(column));
        } else if (type == ValueType::Real) {
            packer.addInteger(std::llround(st.columnReal(column)));
        } else {
            bool ok = false;
            const qint64 i = st.columnText(column).toByteArray().toLongLong(&ok);
            if (ok)
                packer.addInteger(i);
            else
                packer.addText(st.columnText(column));
        }
        return;
    case FieldKind::Date:
    case FieldKind::Unknown:
        break;
    }
    if (type == ValueType::Integer)
        packer.addInteger(st.columnInteger(column));
    else if (type == ValueType::Real)
        packer.addReal(st.columnReal(column));
    else
        packer.addText(st.columnText(column));
}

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
    std::string bytes;
    std::vector<size_t> rows;
    RowPacker packer;
    bool first = true;
    auto readFields = [&] {
        for (int i = 0; i < q->columnCount(); ++i) {
            Field f;
            f.name = q->columnName(i);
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
        packer.start();
        for (size_t f = 0; f < fields.size(); ++f)
            pack(packer, *q, columns[f], fields[f].kind);
        rows.push_back(bytes.size());
        packer.finish(bytes);
    }
    if (first)
        readFields(); // no rows: the names still come with the statement

    dropSnapshot();
    fields_ = std::move(fields);
    wholeBytes_ = std::move(bytes);
    wholeRows_ = std::move(rows);
    keys_.assign(wholeRows_.size(), 0);
    fetched_ = false;
}

void Dataset::dropSnapshot()
{
    forgetRow();
    keys_.clear();
    wholeBytes_.clear();
    wholeRows_.clear();
    held_.clear();
    heldBlocks_.clear();
    written_.clear();
    pending_.clear();
    saved_.clear();
}

const char *Dataset::packedRow(int index) const
{
    if (!fetched_)
        return wholeBytes_.data() + wholeRows_[size_t(index)];
    // A row's values are read one after another: the row last found is kept
    // until the rows held change.
    if (index == lastIndex_ && lastRow_)
        return lastRow_;
    lastIndex_ = index;
    lastRow_ = findPackedRow(index);
    return lastRow_;
}

const char *Dataset::findPackedRow(int index) const
{
    const qint64 key = keys_[size_t(index)];
    if (!written_.empty())
        if (auto w = written_.find(key); w != written_.end())
            return w->second.data();
    auto it = held_.find(key);
    if (it == held_.end()) {
        fetchBlockOf(index);
        it = held_.find(key);
        if (it == held_.end())
            return nullptr;
    }
    return it->second;
}

namespace {

// A packed value as the field's kind gives it.
QVariant variantOf(const Cell &c, FieldKind kind)
{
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
    if (index == current_ && (state_ == State::Insert || state_ == State::Edit))
        return pending_[size_t(field)];
    const char *row = packedRow(index);
    if (!row)
        return {};
    return variantOf(cellOf(row, int(fields_.size()), field), fields_[size_t(field)].kind);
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
    if (row == current_ && (state_ == State::Insert || state_ == State::Edit)) {
        RowPacker packer;
        packer.start();
        for (const QVariant &v : pending_)
            packValue(packer, v);
        scratch_.clear();
        packer.finish(scratch_);
        return cellOf(scratch_.data(), int(fields_.size()), field);
    }
    const char *packed = packedRow(row);
    return packed ? cellOf(packed, int(fields_.size()), field) : Cell();
}

void Dataset::fetchBlockOf(int index) const
{
    // How many blocks stay held: the one being read, and the ones either
    // side of it a scroll back and forth comes through.
    constexpr size_t heldBlockLimit = 3;
    forgetRow();

    const int from = index / blockSize_ * blockSize_;
    const int to = std::min(int(keys_.size()), from + blockSize_);
    std::vector<qint64> wanted;
    for (int i = from; i < to; ++i) {
        const qint64 key = keys_[size_t(i)];
        if (key != 0 && !held_.count(key) && !written_.count(key))
            wanted.push_back(key);
    }
    if (wanted.empty())
        return;

    // One statement for every block of this size, kept prepared: the keys
    // are bound, marks left over get null, which matches nothing.
    QString statement = plan_->fetchStatement;
    statement.reserve(statement.size() + blockSize_ * 3);
    for (int i = 0; i < blockSize_; ++i)
        statement += i ? QStringLiteral(",?") : QStringLiteral("?");
    statement += QLatin1Char(')');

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
        RowPacker packer;
        const int fields = int(fields_.size());
        while (q->step()) {
            packer.start();
            for (int f = 0; f < fields; ++f)
                pack(packer, *q, f + 1, fields_[size_t(f)].kind);
            starts.emplace_back(q->columnInteger(0), block.bytes.size());
            packer.finish(block.bytes);
        }
    } catch (...) {
        heldBlocks_.pop_back();
        blockReadFailed_ = true;
        throw;
    }
    blockReadFailed_ = false;
    block.keys = std::move(wanted);
    for (const auto &[key, start] : starts)
        held_[key] = block.bytes.data() + start;

    while (heldBlocks_.size() > heldBlockLimit) {
        const HeldBlock &old = heldBlocks_.front();
        const char *begin = old.bytes.data(), *end = begin + old.bytes.size();
        for (qint64 key : old.keys)
            if (auto it = held_.find(key); it != held_.end() && it->second >= begin && it->second < end)
                held_.erase(it);
        heldBlocks_.pop_front();
    }
}

int Dataset::indexOfKey(qint64 key) const
{
    if (key == 0)
        return -1;
    const auto it = std::find(keys_.begin(), keys_.end(), key);
    return it == keys_.end() ? -1 : int(it - keys_.begin());
}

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

int Dataset::recordCount() const
{
    return int(keys_.size()) - (state_ == State::Insert ? 1 : 0);
}

int Dataset::recNo() const
{
    return current_ + 1;
}

bool Dataset::isEmpty() const
{
    return keys_.empty();
}

void Dataset::checkBrowseMode()
{
    if (state_ == State::Insert || state_ == State::Edit) {
        if (modified_)
            post();
        else
            cancel();
    }
}

void Dataset::setCurrent(int index, bool scrollEvent)
{
    current_ = index;
    emitCurrent();
    notifyDetails();
    if (scrollEvent)
        fire(events.afterScroll);
}

void Dataset::first()
{
    requireOpen();
    checkBrowseMode();
    bof_ = true;
    eof_ = keys_.empty();
    setCurrent(keys_.empty() ? -1 : 0, true);
}

void Dataset::last()
{
    requireOpen();
    checkBrowseMode();
    eof_ = true;
    bof_ = keys_.empty();
    setCurrent(int(keys_.size()) - 1, true);
}

void Dataset::next()
{
    requireOpen();
    checkBrowseMode();
    if (current_ + 1 >= int(keys_.size())) {
        eof_ = true;
        return;
    }
    bof_ = eof_ = false;
    setCurrent(current_ + 1, true);
}

void Dataset::prior()
{
    requireOpen();
    checkBrowseMode();
    if (current_ <= 0) {
        bof_ = true;
        return;
    }
    bof_ = eof_ = false;
    setCurrent(current_ - 1, true);
}

void Dataset::moveTo(int recNo)
{
    requireOpen();
    checkBrowseMode();
    if (keys_.empty())
        return;
    const int index = std::clamp(recNo - 1, 0, int(keys_.size()) - 1);
    bof_ = index == 0;
    eof_ = index == int(keys_.size()) - 1 && recNo > int(keys_.size());
    if (index != current_)
        setCurrent(index, true);
}

Dataset::Bookmark Dataset::bookmark() const
{
    Bookmark b;
    b.index = current_;
    if (current_ >= 0)
        b.key = keys_[size_t(current_)];
    return b;
}

bool Dataset::gotoBookmark(const Bookmark &mark)
{
    requireOpen();
    checkBrowseMode();
    int index = -1;
    if (mark.key)
        index = indexOfKey(mark.key);
    else if (mark.index >= 0 && mark.index < int(keys_.size()))
        index = mark.index;
    if (index < 0)
        return false;
    bof_ = eof_ = false;
    setCurrent(index, true);
    return true;
}

QVariant Dataset::value(const QString &name) const
{
    const int f = requireField(name);
    if (current_ < 0)
        return {};
    return rowValue(current_, f);
}

bool Dataset::isNull(const QString &name) const
{
    return value(name).isNull();
}

QString Dataset::text(const QString &name) const
{
    const int f = requireField(name);
    if (current_ < 0)
        return {};
    return textOf(rowValue(current_, f), fields_[size_t(f)].kind);
}
double Dataset::asFloat(const QString &name) const
{
    const QVariant v = value(name);
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.isEmpty())
            return 0;
        bool ok = false;
        double d = t.toDouble(&ok);
        if (!ok)
            throw notANumber(v.toString());
        return d;
    }
    bool ok = false;
    double d = v.toDouble(&ok);
    if (!ok)
        throw notANumber(v.toString());
    return d;
}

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
        // A value that must be unique, taken by another program since the
        // rules looked (PostgreSQL lets desks write side by side): the rule
        // that gave it gives the next one, a few times at most.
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
                // From here on the other writers wait for this one, so the
                // value the handler finds next is still free when written.
                db_.engine().writeAlone();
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
        held_.erase(key);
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
        for (size_t k = 0; k < back.size(); ++k)
            values[back[k]] = fromStorage(Database::columnValue(*q, int(k) + 1), fields_[back[k]].kind);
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
    held_.erase(key);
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
    for (const QPointer<Dataset> &d : std::vector<QPointer<Dataset>>(details_))
        if (d)
            d->followMaster();
}

void Dataset::followMaster()
{
    if (!isOpen())
        return;
    const QVariant link = masterLinkValue();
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
    return textOf(valueAt(row, field), fields_[size_t(field)].kind);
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

QString positionText(const Dataset &ds)
{
    if (!ds.isOpen() || ds.isEmpty())
        return QStringLiteral("0/0");
    return QStringLiteral("%1/%2").arg(ds.recNo()).arg(ds.recordCount());
}

} // namespace store
