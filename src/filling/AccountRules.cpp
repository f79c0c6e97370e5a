/*
 * Holds the account rules shared by the pickers, the editors and bill saving: each side's fixed
 * table description, the search statement, and copies from an account into a row or into bill
 * items. addAccountsFromBill works the other way: when the current print record names an account
 * that is not stored yet, it adds that account from the bill's items through the accountLookup
 * dataset.
 */
#include "filling/AccountRules.h"

#include "common/CommandError.h"
#include "editor/BillCanvas.h"
#include "editor/ItemEdit.h"
#include "store/Dataset.h"
#include "store/Sql.h"
#include "store/OfficeData.h"

#include <algorithm>

using store::Dataset;

namespace accounts {

namespace {

// Compared without case and skipped by the copies, so the ID column is never written from an
// account or from a bill item.
const QString kId = QStringLiteral("ID");

} // namespace

const Table &table(Side side)
{
    // Both tables are built once, on the first call, and the returned reference stays valid.
    static const Table payee{QStringLiteral("收款人帐户信息"), QStringLiteral("收款人全称"),
                             QStringLiteral("set/skr_field"), QStringLiteral("danju/skr.dbg"), ItemGroup::Payee};
    static const Table remitter{QStringLiteral("汇款人帐户信息"), QStringLiteral("汇出公司名称"),
                                QStringLiteral("set/hkr_field"), QStringLiteral("danju/hkr.dbg"), ItemGroup::Remitter};
    return side == Side::Payee ? payee : remitter;
}

SearchStatement searchStatement(Side side, const QString &column, const QString &text, const QStringList &columns)
{
    const Table &t = table(side);
    SearchStatement s;
    s.lines = QStringList{QStringLiteral("select * from ") + t.table};
    // With empty text the column and columns are not looked at; the payee statement is then just
    // select * from 收款人帐户信息 and order by 收款人全称, with no values.
    if (!text.isEmpty()) {
        // The typed column is matched without case, but the table's own spelling goes into the
        // statement: a typed id found as ID is written as ID.
        const auto spelt = std::find_if(columns.begin(), columns.end(), [&](const QString &c) {
            return c.compare(column, Qt::CaseInsensitive) == 0;
        });
        if (spelt == columns.end())
            throw CommandError(QStringLiteral("“%1”不是%2的字段").arg(column, t.table));
        // The searches' one rule on both engines: the column quoted, as text,
        // A-Z compared without case.
        s.lines << QStringLiteral("where %1 like ?").arg(sql::caseBlindText(*spelt)) + sql::LikeEscape;
        s.values << sql::caseBlindPattern(QStringLiteral("%"), text, QStringLiteral("%"));
    }
    s.lines << QStringLiteral("order by ") + t.nameField;
    return s;
}

void copyAccountToRow(const Dataset &account, Dataset &row)
{
    if (account.isEmpty())
        return;
    for (const QString &name : account.fieldNames()) {
        if (name.compare(kId, Qt::CaseInsensitive) == 0 || !row.hasField(name))
            continue;
        // Edit state is entered only when a column is actually copied, and only once, since the
        // state then leaves Browse.
        if (row.state() == Dataset::State::Browse)
            row.edit();
        row.setValue(name, account.text(name));
    }
}

void copyAccountToBill(const Dataset &account, BillCanvas &canvas, const TemplateRecord &record, ItemGroup items)
{
    if (account.isEmpty())
        return;
    for (ItemEdit *e : canvas.editors(items)) {
        const QString name = record.name(items, e->index());
        if (account.hasField(name))
            e->setText(account.text(name));
    }
}

namespace {

// Adds the account of one side when the current print record names one that
// is not stored yet.
void saveSide(OfficeData &data, BillCanvas &canvas, const TemplateRecord &record, Side side)
{
    const Table &t = table(side);
    const QString name = data.printRecords.text(t.nameField);
    if (name.isEmpty())
        return;
    Dataset &accountLookup = data.accountLookup;
    // The shared lookup is closed and reopened on an exact match of the name, with the name bound
    // as a value.
    accountLookup.close();
    accountLookup.setCommandLines({QStringLiteral("select * from ") + t.table,
                        QStringLiteral("where  ") + t.nameField + QStringLiteral("=?")},
                       {name});
    accountLookup.open();
    if (!accountLookup.isEmpty())
        return;
    // On any failure the appended row is cancelled before rethrowing, so no half-filled account
    // stays pending in accountLookup.
    accountLookup.append();
    try {
        for (ItemEdit *e : canvas.editors(t.items)) {
            const QString column = record.name(t.items, e->index());
            if (column.compare(kId, Qt::CaseInsensitive) != 0 && accountLookup.hasField(column))
                accountLookup.setValue(column, e->text());
        }
        // The name the record was matched by, whatever the items hold.
        accountLookup.setValue(t.nameField, name);
        accountLookup.post();
    } catch (...) {
        accountLookup.cancel();
        throw;
    }
}

} // namespace

void addAccountsFromBill(OfficeData &data, BillCanvas &canvas, const TemplateRecord &record)
{
    if (!data.printRecords.isOpen() || data.printRecords.isEmpty())
        return;
    // Each side on its own: a print record without one name column still adds the other side.
    for (Side side : {Side::Payee, Side::Remitter})
        if (data.printRecords.hasField(table(side).nameField))
            saveSide(data, canvas, record, side);
}

} // namespace accounts
