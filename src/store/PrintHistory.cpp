/*
 * Print records carry history columns that this program fills in itself. addMissingColumns adds
 * any of them that an older database lacks. The remaining functions read or set those columns on a
 * Dataset row, and always check first that the column exists, so a table without them still works.
 * The column names are taken by reference from the inline constants in the header, so the list and
 * the checks always use the same text.
 */
#include "store/PrintHistory.h"

#include "store/Database.h"
#include "store/Dataset.h"
#include "store/Sql.h"

#include <vector>

namespace store::history {

namespace {

const QString kPrintTable = QStringLiteral("打印数据");

struct Column {
    const QString &name;
    const char *type;
};

// As data/zpdata.sql declares them.
const std::vector<Column> &columns()
{
    // Built on first use and kept, so every call returns the same list in the order the columns
    // are added.
    static const std::vector<Column> list = {
        {OperatorField, "VARCHAR(20)"},     {PrintedAtField, "VARCHAR(19)"}, {PrintCountField, "NUMBER"},
        {VoidField, "YESNO"},               {VoidedAtField, "VARCHAR(19)"},  {VoidReasonField, "VARCHAR(100)"},
        {VoidOperatorField, "VARCHAR(20)"},
    };
    return list;
}

QStringList missingColumns(Database &db)
{
    QStringList missing;
    // The comparison ignores case, so a column the database reports in another case does not count
    // as missing.
    const QStringList present = db.columnNames(kPrintTable);
    for (const Column &c : columns())
        if (!present.contains(c.name, Qt::CaseInsensitive))
            missing << c.name;
    return missing;
}

bool flagSet(const QVariant &v)
{
    return !v.isNull() && v.toBool();
}

} // namespace

const QStringList &voidReasons()
{
    static const QStringList reasons = {QStringLiteral("打印错位"), QStringLiteral("卡纸"), QStringLiteral("填写错误"),
                                        QStringLiteral("票据损坏")};
    return reasons;
}

void addMissingColumns(Database &db)
{
    // Both checks run before beginWrite, so a database that is already complete never takes the
    // write lock.
    if (db.findTable(kPrintTable).isEmpty() || missingColumns(db).isEmpty())
        return;
    // Looked at again inside the write: another desk starting at the same
    // moment may have added them meanwhile.
    db.beginWrite();
    try {
        const QStringList missing = missingColumns(db);
        for (const Column &c : columns())
            if (missing.contains(c.name))
                db.execute(QStringLiteral("alter table %1 add %2 %3")
                               .arg(sql::identifier(kPrintTable), sql::identifier(c.name), QLatin1String(c.type)));
        db.commitWrite();
    } catch (...) {
        // When the write fails but a second look finds nothing missing, another desk has completed
        // the table in the meantime, and the error is swallowed.
        db.rollbackWrite();
        if (!missingColumns(db).isEmpty())
            throw;
    }
}

QString timeText(const QDateTime &time)
{
    // Always yields 19 characters, which fits the VARCHAR(19) columns.
    return time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

bool isVoided(const Dataset &records)
{
    return records.isOpen() && !records.isEmpty() && records.hasField(VoidField)
        && flagSet(records.value(VoidField));
}

bool isVoidedAt(const Dataset &records, int row)
{
    const int field = records.fieldIndex(VoidField);
    // An unknown field makes fieldIndex negative, and a row outside the dataset also gives false.
    return field >= 0 && row >= 0 && row < records.rowCount() && flagSet(records.valueAt(row, field));
}

bool wasPrinted(const Dataset &records)
{
    if (!records.isOpen() || records.isEmpty())
        return false;
    return (records.hasField(PrintCountField) && records.asFloat(PrintCountField) > 0)
        || (records.hasField(PrintedAtField) && !records.text(PrintedAtField).isEmpty());
}

void stampPrinted(Dataset &records, const QString &operatorName, const QDateTime &time)
{
    if (records.hasField(OperatorField))
        records.setValue(OperatorField, operatorName);
    if (records.hasField(PrintedAtField))
        records.setValue(PrintedAtField, timeText(time));
    if (records.hasField(PrintCountField))
        records.setValue(PrintCountField, int(records.asFloat(PrintCountField)) + 1);
}

QString voidedNotice(const Dataset &records, const QString &refused)
{
    QString when;
    // Each part is left out when its column is missing or empty. With only the reason 卡纸 set, the
    // notice reads "这张票据已作废（卡纸），" followed by refused and "。".
    if (records.hasField(VoidedAtField) && !records.text(VoidedAtField).isEmpty())
        when = QStringLiteral("于%1").arg(records.text(VoidedAtField));
    QString why;
    if (records.hasField(VoidReasonField) && !records.text(VoidReasonField).isEmpty())
        why = QStringLiteral("（%1）").arg(records.text(VoidReasonField));
    return QStringLiteral("这张票据已%1作废%2，%3。").arg(when, why, refused);
}

} // namespace store::history
