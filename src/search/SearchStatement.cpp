#include "search/SearchStatement.h"
#include "store/Sql.h"

#include <QRegularExpression>
#include <optional>

namespace search {

namespace {

QString name(const QString &column)
{
    return sql::identifier(column);
}

const QString SerialField = QStringLiteral("打印序号");

// The order of the lists of the combined query and the date range: the
// order the records were made in. Without it they come as the engine finds
// them, by amount within a day along the date index.
const QString SerialOrder = QStringLiteral(" order by ") + name(SerialField);

} // namespace

const QString CombinedHead = QStringLiteral("select *  from ") + PrintTable;
const QString ListHead = QStringLiteral("select * from ") + PrintTable;
const QString TotalHead = QStringLiteral("Select sum(%1) as Total from %2").arg(name(AmountField), PrintTable);

namespace {

enum Op { Contains, NotContains, Prefix, Suffix, Equal, NotEqual, AtLeast, Less, AtMost };

// The column of 打印数据 the operator named, as the table spells it.
const store::ColumnInfo *columnOf(const QString &field, const std::vector<store::ColumnInfo> &columns)
{
    for (const store::ColumnInfo &c : columns)
        if (c.name.compare(field, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

bool holdsNumbers(const store::ColumnInfo &column)
{
    using store::FieldKind;
    return store::isFloatKind(column.kind) || column.kind == FieldKind::Integer
        || column.kind == FieldKind::AutoNumber;
}

// "column like ?" (or "not like ?") with the pattern of the value among the
// wildcards.
QString likeCondition(QVariantList &values, const QString &column, const char *like, const QString &before,
                      const QString &value, const QString &after)
{
    values << sql::caseBlindPattern(before, value, after);
    return sql::caseBlindText(column) + QLatin1String(like) + QStringLiteral("?") + sql::LikeEscape;
}

// A typed date "2024-3-5" in the stored form "2024-03-05", so that it
// compares with 年月日 as a date; other texts as typed.
QString storedDateForm(const QString &value)
{
    static const QRegularExpression date(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const auto m = date.match(value);
    if (!m.hasMatch())
        return value;
    return dayText({m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()});
}

void templateLines(Statement &s, const QString &head, const Template &t)
{
    s.lines = {head, QStringLiteral("where %1 = ?").arg(name(BankField)),
               QStringLiteral(" and %1 = ?").arg(name(BillField))};
    s.values = {t.bank, t.bill};
}

// The condition of one row without its connector; nothing when the value
// cannot be compared (a number field compared with a value that is not a
// number: the engines would disagree, one comparing it as text, the other
// refusing the statement). Its value is appended to values.
std::optional<QString> condition(QVariantList &values, const store::ColumnInfo &column, int op, const QString &value)
{
    static const char *const compare[] = {" = ?", " <> ?", " >= ?", " < ?", " <= ?"};
    if (op >= Equal && holdsNumbers(column)) {
        if (!sql::numberLiteral(value))
            return std::nullopt;
        values << value.trimmed().toDouble();
        return name(column.name) + QString::fromLatin1(compare[op - Equal]);
    }
    switch (op) {
    case Contains:
        return likeCondition(values, column.name, " like ", "%", value, "%");
    case NotContains:
        return likeCondition(values, column.name, " not like ", "%", value, "%");
    case Prefix:
        return likeCondition(values, column.name, " like ", {}, value, "%");
    case Suffix:
        return likeCondition(values, column.name, " like ", "%", value, {});
    default:
        break;
    }
    values << (column.name == DateField ? storedDateForm(value) : value);
    return name(column.name) + QString::fromLatin1(compare[op - Equal]);
}

} // namespace

const QStringList &operatorNames()
{
    static const QStringList names = {
        QStringLiteral("包含"), QStringLiteral("不包含"), QStringLiteral("前缀"),
        QStringLiteral("后缀"), QStringLiteral("等于"), QStringLiteral("不等于"),
        QStringLiteral("大于等于"), QStringLiteral("小于"), QStringLiteral("小于等于"),
    };
    return names;
}

const QStringList &relationCaptions()
{
    static const QStringList captions = {QStringLiteral("同时满足"), QStringLiteral("一个满足")};
    return captions;
}

int positionOf(const QStringList &list, const QString &text)
{
    for (int i = 0; i < list.size(); ++i)
        if (list[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Statement combinedQuery(const QString &head, const Template &t, const std::vector<ConditionRow> &rows,
                        const std::vector<store::ColumnInfo> &columns)
{
    Statement s;
    // An amount is compared as a number or not at all: a text operator on it
    // refuses the whole query before anything else is looked at.
    for (const ConditionRow &row : rows)
        if (!row.value.isEmpty() && row.field == AmountField && positionOf(operatorNames(), row.op) < Equal) {
            s.refusal = Refusal::AmountOperator;
            return s;
        }
    templateLines(s, head, t);
    QStringList conditions;
    for (const ConditionRow &row : rows) {
        if (row.value.isEmpty())
            continue;
        const auto column = columnOf(row.field, columns);
        if (!column) {
            s.refusal = Refusal::Settings;
            return s;
        }
        const int op = positionOf(operatorNames(), row.op);
        if (op < 0)
            continue; // an operator outside the list adds nothing
        const auto c = condition(s.values, *column, op, row.value);
        if (!c) {
            s.refusal = Refusal::Settings;
            return s;
        }
        if (conditions.isEmpty()) {
            conditions << QStringLiteral("and (") + *c;
            continue;
        }
        const int relation = positionOf(relationCaptions(), row.relation);
        if (relation < 0) {
            s.refusal = Refusal::Settings;
            return s;
        }
        conditions << (relation == 0 ? QStringLiteral("and ") : QStringLiteral("or ")) + *c;
    }
    if (!conditions.isEmpty())
        s.lines << conditions << QStringLiteral(")");
    if (head != TotalHead)
        s.lines << SerialOrder;
    return s;
}

Statement singleCondition(const QString &head, const Template &t, const QString &field, const QString &value,
                          const std::vector<store::ColumnInfo> &columns)
{
    Statement s;
    const auto column = columnOf(field, columns);
    if (!column) {
        s.refusal = Refusal::Settings;
        return s;
    }
    templateLines(s, head, t);
    if (!value.isEmpty())
        s.lines << QStringLiteral("and ") + likeCondition(s.values, column->name, " like ", "%", value, "%");
    if (head != TotalHead)
        s.lines << QStringLiteral(" order by %1  DESC").arg(name(SerialField));
    return s;
}

QString dayText(const RangeDay &d)
{
    return QStringLiteral("%1-%2-%3")
        .arg(d.year)
        .arg(d.month, 2, 10, QLatin1Char('0'))
        .arg(d.day, 2, 10, QLatin1Char('0'));
}

Statement dateRange(const QString &head, const Template &t, const RangeDay &from, const RangeDay &to)
{
    Statement s;
    s.lines = {head, QStringLiteral("where %1 >= ?").arg(name(DateField)),
               QStringLiteral("and %1 <= ?").arg(name(DateField)), QStringLiteral("and %1 = ?").arg(name(BankField)),
               QStringLiteral(" and %1 = ?").arg(name(BillField))};
    s.values = {dayText(from), dayText(to), t.bank, t.bill};
    if (head != TotalHead)
        s.lines << SerialOrder;
    return s;
}

Statement withoutVoided(Statement statement)
{
    // "is not true": a record made before the column was added has it empty.
    const QString line = QStringLiteral("and %1 is not true").arg(name(QStringLiteral("作废")));
    // Before the order line of a list; a total has none.
    qsizetype at = statement.lines.size();
    if (at > 0 && statement.lines.last().trimmed().startsWith(QLatin1String("order by"), Qt::CaseInsensitive))
        --at;
    statement.lines.insert(at, line);
    return statement;
}

} // namespace search
