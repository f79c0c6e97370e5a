#pragma once
#include "templates/TemplateRecord.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

class BillCanvas;
class OfficeData;
namespace store {
class Dataset;
}

// The two account tables as the pickers, the editors and the save command see
// them: payee accounts (收款人帐户信息 by 收款人全称) and remitter accounts
// (汇款人帐户信息 by 汇出公司名称).
namespace accounts {

enum class Side { Payee, Remitter };

struct Table {
    QString table;     // 收款人帐户信息 / 汇款人帐户信息
    QString nameField; // the column an account is known by, and listed in order of
    QString searchFile; // set/skr_field / set/hkr_field: the last search column
    QString layoutFile; // danju/skr.dbg / danju/hkr.dbg: the grids' columns
    ItemGroup items;    // the bill items filled from an account
};
const Table &table(Side side);

// Where a chosen payee account goes.
enum class PayeeTarget { PrintRecord = 1, AttachedRow = 2, Bill = 3 };

// The pickers' statement: every account, or those whose column contains the
// text as typed (bound, its % and _ plain characters), in name order. One rule
// on both engines: Latin letters match in either case, and a number column is
// searched as its text. The column must be one of columns (a column of the
// table, letter case ignored; it goes into the statement quoted as the table
// spells it); another name raises CommandError.
struct SearchStatement {
    QStringList lines;
    QVariantList values;
};
SearchStatement searchStatement(Side side, const QString &column, const QString &text, const QStringList &columns);

// Copies the current account into the row being entered (print record or
// attached row): every account column except ID that the row also has, as
// text. The row is put into edit state when it browses; it is posted later.
void copyAccountToRow(const store::Dataset &account, store::Dataset &row);

// Sets the text of every bill item of the side whose name is an account
// column to the account's value; other items keep theirs.
void copyAccountToBill(
    const store::Dataset &account, BillCanvas &canvas, const TemplateRecord &record, ItemGroup items);

// addAccountsFromBill: the bill's payee and remitter become accounts when no
// account of their name (收款人全称, 汇出公司名称 of the current print record)
// exists, filled from the bill's items of that side. Existing accounts are
// never changed. Uses the lookup dataset accountLookup. Raises CommandError on a
// database error.
void addAccountsFromBill(OfficeData &data, BillCanvas &canvas, const TemplateRecord &record);

} // namespace accounts
