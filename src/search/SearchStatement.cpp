#include "search/SearchStatement.h"
#include "store/Sql.h"

#include <QRegularExpression>
#include <optional>

namespace search {

namespace {

// The order of the lists of the combined query and the date range: the
// order the records were made in. Without it they come as the engine finds
// them, by amount within a day along the date index.
const QString SerialOrder = QStringLiteral(" order by 打印序号");

enum Op { Contains, NotContains, Prefix, Suffix, Equal, NotEqual, AtLeast, Less, AtMost };

// The column of 打印数据 the operator named, as the table spells it.
std::optional<QString> columnOf(const QString &field, const QStringList &columns)
{
    for (const QString &c : columns)
        if (c.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return std::nullopt;
}

QString nameInStatement(const QString &column)
{
    return sql::isPlainName(column) ? column : sql::identifier(column);
}

QString likePiece(QVariantList &values, const QString &before, const QString &value, const QString &after)
{
    values << sql::likePattern(before, value, after);
    return QStringLiteral("?") + sql::LikeEscape;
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
    s.lines = {head, QStringLiteral("where 银行名称 = ?"), QStringLiteral(" and 票据名称 = ?")};
    s.values = {t.bank, t.bill};
}

// The condition of one row without its connector; nothing when the value
// cannot be compared (金额 with a value that is not a number).
// Its value is appended to values.
std::optional<QString> condition(QVariantList &values, const QString &column, int op, const QString &value)
{
    const QString name = nameInStatement(column);
    static const char *const compare[] = {" = ?", " <> ?", " >= ?", " < ?", " <= ?"};
    if (column == AmountField) {
        if (!sql::numberLiteral(value))
            return std::nullopt;
        values << value.trimmed().toDouble();
        return name + QString::fromLatin1(compare[op - Equal]);
    }
    switch (op) {
    case Contains:
        return name + QStringLiteral(" like ") + likePiece(values, "%", value, "%");
    case NotContains:
        return name + QStringLiteral(" not like ") + likePiece(values, "%", value, "%");
    case Prefix:
        return name + QStringLiteral(" like ") + likePiece(values, {}, value, "%");
    case Suffix:
        return name + QStringLiteral(" like ") + likePiece(values, "%", value, {});
    default:
        break;
    }
    values << (column == DateField ? storedDateForm(value) : value);
    return name + QString::fromLatin1(compare[op - Equal]);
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
                        const QStringList &columns)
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
                          const QStringList &columns)
{
    Statement s;
    const auto column = columnOf(field, columns);
    if (!column) {
        s.refusal = Refusal::Settings;
        return s;
    }
    templateLines(s, head, t);
    if (!value.isEmpty())
        s.lines << QStringLiteral("and ") + nameInStatement(*column) + QStringLiteral(" like ") +
                       likePiece(s.values, "%", value, "%");
    if (head != TotalHead)
        s.lines << QStringLiteral(" order by 打印序号  DESC");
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
    s.lines = {head, QStringLiteral("where 年月日 >= ?"), QStringLiteral("and 年月日 <= ?"),
               QStringLiteral("and 银行名称 = ?"), QStringLiteral(" and 票据名称 = ?")};
    s.values = {dayText(from), dayText(to), t.bank, t.bill};
    if (head != TotalHead)
        s.lines << SerialOrder;
    return s;
}

} // namespace search
