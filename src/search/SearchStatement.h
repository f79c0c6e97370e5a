#pragma once
#include "store/FieldKind.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

// The statements of the three searches over the print records of one bill
// template, built as lines (joined by CR LF when run). Every value the
// operator typed is a bound value of a '?' mark, its like-wildcards escaped,
// so it is only ever searched for; a field name goes in only when it is a
// column of 打印数据, spelt as the table spells it and quoted, so that a name
// with capitals means the same column on both engines. "Contains" and the
// other like-operators take a number field in the text it shows and ignore
// the letter case of A-Z, on both engines; the comparisons take a number
// field as a number, so a value that is no number is refused.
namespace search {

inline const QString PrintTable = QStringLiteral("打印数据");
inline const QString AmountField = QStringLiteral("金额");
inline const QString DateField = QStringLiteral("年月日");
inline const QString BankField = QStringLiteral("银行名称");
inline const QString BillField = QStringLiteral("票据名称");

// First lines: the records of the combined query, those of the other two
// searches, and the amount total of any of them.
extern const QString CombinedHead;
extern const QString ListHead;
extern const QString TotalHead;

// The template the records belong to: the bank and the bill type.
struct Template {
    QString bank;
    QString bill;
};

// The operators of the combined query, in their order: 包含, 不包含, 前缀,
// 后缀, 等于, 不等于, 大于等于, 小于, 小于等于.
const QStringList &operatorNames();
// How a condition row joins those before it: 同时满足 (and), 一个满足 (or).
const QStringList &relationCaptions();
// Position of a text in one of those lists (whole text, letter case ignored), or -1.
int positionOf(const QStringList &list, const QString &text);

// One condition row of the combined query. A row with an empty value is
// switched off; the relation of the first row in use is not read.
struct ConditionRow {
    QString field;
    QString op;
    QString value;
    QString relation;
};

enum class Refusal {
    None,
    AmountOperator, // 金额 with a text operator: "金额查询条件错误！"
    Settings,       // unknown field, a number field compared with no number, unknown relation: "查询设置错误！"
};

struct Statement {
    QStringList lines;
    QVariantList values; // for the lines' '?' marks, in order
    Refusal refusal = Refusal::None;
    bool ok() const { return refusal == Refusal::None; }
};

// The combined query under head (CombinedHead or TotalHead): the template's
// lines, then the rows in use inside one pair of brackets, so that a row
// joined by "or" still stays within the template; the records oldest serial
// first unless head is TotalHead. columns: those of 打印数据.
Statement combinedQuery(const QString &head, const Template &t, const std::vector<ConditionRow> &rows,
                        const std::vector<store::ColumnInfo> &columns);

// The single-condition search: the field contains the value (nothing when the
// value is empty), newest serial first unless head is TotalHead.
Statement singleCondition(const QString &head, const Template &t, const QString &field, const QString &value,
                          const std::vector<store::ColumnInfo> &columns);

// A day of the date range as the spin fields give it; day 31 is taken in any
// month (2024-04-31 as the end takes in every April day).
struct RangeDay {
    int year = 0, month = 0, day = 0;
};
// "yyyy-mm-dd", the way 年月日 is stored, so that text order is date order.
QString dayText(const RangeDay &d);
// The date-range search: the records dated from..to of the template, oldest
// serial first unless head is TotalHead.
Statement dateRange(const QString &head, const Template &t, const RangeDay &from, const RangeDay &to);

// A statement without the voided bills (作废 set), for a table with 作废:
// every total (a voided bill stays listed and counted, but its amount was
// never paid), and a list when the clerk hides them.
Statement withoutVoided(Statement statement);

} // namespace search
