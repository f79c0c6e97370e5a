/*
 * Presents a dataset as a Qt table: one row per record, one column per field. The constructor
 * turns each dataset signal into the matching model notification. Reads go through data, which
 * wraps cellData so that nothing thrown while painting escapes. A failed read becomes an empty
 * cell and one queued error report, and a reset allows the next report. Edits in setData first
 * move the dataset to the edited row and then post the value through runCommand. The vertical
 * header marks the current row with the dataset's state.
 */
#include "views/DatasetModel.h"
#include "store/Dataset.h"
#include "store/StoreError.h"

#include "common/Prompter.h"
#include "common/RunCommand.h"

#include <QBrush>
#include <QFont>
#include <utility>

namespace views {

using store::FieldKind;
using store::isFloatKind;


DatasetModel::DatasetModel(Dataset &dataset, Prompter &prompter, QObject *parent)
    : QAbstractTableModel(parent), ds_(dataset), prompter_(prompter), columns_(dataset.fieldCount())
{
    // Re-reads the column count between the reset brackets, because the field list may have
    // changed.
    connect(&ds_, &Dataset::reset, this, [this] {
        readFailureShown_ = false;
        beginResetModel();
        columns_ = ds_.fieldCount();
        endResetModel();
    });
    connect(&ds_, &Dataset::rowChanged, this, [this](int row) {
        // With no columns the range still ends at column 0, not -1.
        emit dataChanged(index(row, 0), index(row, std::max(0, columns_ - 1)));
        // The row's header is refreshed too, because the row indicator shows the row's state.
        emit headerDataChanged(Qt::Vertical, row, row);
    });
    // The dataset's about-to and done signals come in pairs, so each begin call here is closed by
    // the matching end call.
    connect(&ds_, &Dataset::rowAboutToBeInserted, this, [this](int row) { beginInsertRows({}, row, row); });
    connect(&ds_, &Dataset::rowInserted, this, [this](int) { endInsertRows(); });
    connect(&ds_, &Dataset::rowAboutToBeRemoved, this, [this](int row) { beginRemoveRows({}, row, row); });
    connect(&ds_, &Dataset::rowRemoved, this, [this](int) { endRemoveRows(); });
    // A state change alters the indicator on the current row, so the whole vertical header is
    // refreshed; an empty dataset has no range to refresh.
    connect(&ds_, &Dataset::stateChanged, this, [this] {
        if (ds_.rowCount() > 0)
            emit headerDataChanged(Qt::Vertical, 0, ds_.rowCount() - 1);
    });
}

// A later call for the same field replaces the earlier value.
void DatasetModel::setDecimals(const QString &field, int decimals)
{
    decimals_.insert(field, decimals);
}

void DatasetModel::setReadOnly(const QString &field, bool readOnly)
{
    readOnly_.insert(field, readOnly);
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ds_.rowCount();
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns_;
}

QString DatasetModel::displayText(int row, int column) const
{
    const QString name = ds_.fieldNames().value(column);
    if (name.isEmpty())
        return {};
    const QVariant v = ds_.valueAt(row, column);
    const FieldKind kind = ds_.fieldKind(name);
    // Currency defaults to 2 decimals and other kinds to -1, which means no formatting. For
    // example, a Currency value of 3.5 shows as "3.50". A value that does not convert to a number
    // falls back to the dataset's text.
    int decimals = decimals_.value(name, kind == FieldKind::Currency ? 2 : -1);
    if (decimals >= 0 && !v.isNull()) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok)
            return QString::number(d, 'f', decimals);
    }
    return ds_.textAt(row, column);
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Called from the grid's paint: nothing may leave it.
    try {
        QVariant v = cellData(index, role);
        if (readFailureShown_ && !ds_.blockReadFailed())
            readFailureShown_ = false; // rows are read again: a new failure is news
        return v;
    } catch (...) {
        readFailed(failureText());
        return {};
    }
}

void DatasetModel::readFailed(const QString &text) const
{
    // exchange returns the previous flag, so only the first failure since the flag was last
    // cleared is reported.
    if (std::exchange(readFailureShown_, true))
        return;
    // Said after the paint, not inside it: the report is a dialog of its own.
    QMetaObject::invokeMethod(
        const_cast<DatasetModel *>(this),
        [this, text] { prompter_.error(QStringLiteral("有记录未能读出，列表中显示为空：%1").arg(text)); },
        Qt::QueuedConnection);
}

QVariant DatasetModel::cellData(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole)
        return displayText(index.row(), index.column());
    if (role == Qt::EditRole)
        return ds_.textAt(index.row(), index.column());
    // Rows whose struckOutBy_ field is true are drawn grey and struck out. A missing field, or a
    // null or false value, keeps the default look.
    if ((role == Qt::ForegroundRole || role == Qt::FontRole) && !struckOutBy_.isEmpty()) {
        const int flag = ds_.fieldIndex(struckOutBy_);
        const QVariant v = flag >= 0 ? ds_.valueAt(index.row(), flag) : QVariant();
        if (v.isNull() || !v.toBool())
            return {};
        if (role == Qt::ForegroundRole)
            return QBrush(Qt::gray);
        QFont struck;
        struck.setStrikeOut(true);
        return struck;
    }
    if (role == Qt::TextAlignmentRole) {
        const FieldKind kind = ds_.fieldKind(ds_.fieldNames().value(index.column()));
        // Numeric kinds are right-aligned; every other kind falls through to the default
        // alignment.
        if (isFloatKind(kind) || kind == FieldKind::Integer || kind == FieldKind::AutoNumber)
            return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const QString name = ds_.fieldNames().value(index.column());
    bool set = false;
    // set is only made true at the ends of this lambda. If the move or the edit does not finish,
    // the edit is refused with false.
    runCommand(prompter_, [&] {
        if (ds_.currentIndex() != index.row())
            ds_.moveTo(index.row() + 1);
        // The move was refused, for example because posting the previous row failed, so the value
        // is not written.
        if (ds_.currentIndex() != index.row())
            return;
        if (ds_.textAt(index.row(), index.column()) == value.toString()
            && ds_.state() == Dataset::State::Browse) {
            set = true; // nothing typed: no reason to start editing
            return;
        }
        ds_.edit();
        ds_.setValue(name, value);
        set = true;
    });
    return set;
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const QString name = ds_.fieldNames().value(index.column());
    // Fields never marked read-only read as false here, so they stay editable.
    if (ds_.canModify() && ds_.fieldKind(name) != FieldKind::AutoNumber && !readOnly_.value(name))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return ds_.fieldNames().value(section);
    // The row indicator: the current row, and what is being done to it.
    if (section != ds_.currentIndex())
        return QString();
    // For example, "*" means the current row is being inserted, "I" means it is being edited, and
    // "▶" means browsing.
    switch (ds_.state()) {
    case Dataset::State::Insert:
        return QStringLiteral("*");
    case Dataset::State::Edit:
        return QStringLiteral("I");
    default:
        return QStringLiteral("▶");
    }
}

} // namespace views
