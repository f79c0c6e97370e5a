// The data module's rules for who printed a bill and for spoiled bills.
#include "store/OfficeData.h"
#include "store/PrintHistory.h"
#include "store/StoreError.h"

#include <QDateTime>

using store::Dataset;
namespace history = store::history;

// Reads 操作员姓名 on the row operators stands on; a closed or empty dataset, or one without that
// field, gives an empty name, so a stamp made before a login records no operator.
QString OfficeData::operatorName() const
{
    static const QString name = QStringLiteral("操作员姓名");
    if (!operators.isOpen() || operators.isEmpty() || !operators.hasField(name))
        return {};
    return operators.text(name);
}

void OfficeData::stampPrinted(Dataset &ds)
{
    history::stampPrinted(ds, operatorName(), QDateTime::currentDateTime());
}

void OfficeData::voidCurrentRecord(const QString &reason)
{
    Dataset &ds = printRecords;
    // The refusals come in order: nothing to void, a record already void (in the dataset or as
    // stored), then an empty reason. Each shows a notice and throws store::Abort before the record
    // is put in edit.
    if (!ds.isOpen() || ds.isEmpty() || !ds.hasField(history::VoidField)) {
        notice(QStringLiteral("没有可作废的打印记录。"));
        throw store::Abort();
    }
    if (history::isVoided(ds) || storedAsVoided(ds)) {
        notice(history::voidedNotice(ds, QStringLiteral("不能再次作废")));
        throw store::Abort();
    }
    if (reason.trimmed().isEmpty()) {
        notice(QStringLiteral("请填写作废原因。"));
        throw store::Abort();
    }
    // Raised for this post only, so refuseChangeOfVoided lets the edit through; the Clear guard
    // lowers it again on return and on a throw.
    voiding_ = true;
    struct Clear {
        bool &flag;
        ~Clear() { flag = false; }
    } clear{voiding_};
    ds.edit();
    try {
        ds.setValue(history::VoidField, true);
        ds.setValue(history::VoidedAtField, history::timeText(QDateTime::currentDateTime()));
        ds.setValue(history::VoidReasonField, reason.trimmed().left(history::VoidReasonLength));
        if (ds.hasField(history::VoidOperatorField))
            ds.setValue(history::VoidOperatorField, operatorName());
        ds.post();
    } catch (...) {
        if (ds.state() != Dataset::State::Browse)
            ds.cancel();
        throw;
    }
}

// Asks the table by ID; a row without an ID, or with a null one, is judged by the flag in the
// dataset. A null stored flag counts as not void.
bool OfficeData::storedAsVoided(const Dataset &ds) const
{
    static const QString key = QStringLiteral("ID");
    if (!ds.hasField(history::VoidField) || ds.isEmpty())
        return false;
    if (!ds.hasField(key) || ds.isNull(key))
        return history::isVoided(ds);
    const QVariant stored = database.scalar(QStringLiteral("select 作废 from 打印数据 where ID = ?"), {ds.value(key)});
    return !stored.isNull() && stored.toBool();
}

void OfficeData::refuseChangeOfVoided(Dataset &ds)
{
    // Only edits of existing records are checked: inserts, and voidCurrentRecord's own post, pass.
    if (voiding_ || ds.state() != Dataset::State::Edit || !ds.hasField(history::VoidField))
        return;
    // The stored flag, not the one being posted: a void is not undone by
    // clearing its mark in a grid or an entry dialog.
    if (storedAsVoided(ds)) {
        notice(history::voidedNotice(ds, QStringLiteral("不能修改")));
        throw store::Abort();
    }
}

void OfficeData::refuseAttachedRowChangeOfVoided()
{
    if (history::isVoided(printRecords)) {
        notice(history::voidedNotice(printRecords, QStringLiteral("附加数据不能修改")));
        throw store::Abort();
    }
}
