#include "search/SearchStatement.h"
#include "store/Sql.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace search {

namespace {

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

// A like-pattern whose % and _ (and the escape itself) stand for themselves.
QString likePiece(const QString &before, const QString &value, const QString &after)
{
    const auto special = [](QChar c) { return c == u'\\' || c == u'%' || c == u'_'; };
    if (std::none_of(value.begin(), value.end(), special))
        return sql::quoted(before + value + after);
    QString v;
    for (QChar c : value) {
        if (special(c))
            v += u'\\';
        v += c;
    }
    return sql::quoted(before + v + after) + QStringLiteral(" escape '\\'");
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

QStringList templateLines(const QString &head, const Template &t)
{
    return {head, QStringLiteral("where 银行名称 = ") + sql::quoted(t.bank),
            QStringLiteral(" and 票据名称 = ") + sql::quoted(t.bill)};
}

// The condition of one row without its connector; nothing when the value
// cannot be compared (金额 with a value that is not a number).
std::optional<QString> condition(const QString &column, int op, const QString &value)
{
    const QString name = nameInStatement(column);
    if (column == AmountField) {
        const auto number = sql::numberLiteral(value);
        if (!number)
            return std::nullopt;
        static const char *const compare[] = {" = ", " <> ", " >= ", " < ", " <= "};
        return name + QString::fromLatin1(compare[op - Equal]) + *number;
    }
    switch (op) {
    case Contains:
        return name + QStringLiteral(" like ") + likePiece("%", value, "%");
    case NotContains:
        return name + QStringLiteral(" not like ") + likePiece("%", value, "%");
    case Prefix:
        return name + QStringLiteral(" like ") + likePiece({}, value, "%");
    case Suffix:
        return name + QStringLiteral(" like ") + likePiece("%", value, {});
    default:
        break;
    }
    const QString v = column == DateField ? storedDateForm(value) : value;
    static const char *const compare[] = {" = ", " <> ", " >= ", " < ", " <= "};
    return name + QString::fromLatin1(compare[op - Equal]) + sql::quoted(v);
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
    s.lines = templateLines(head, t);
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
        const auto c = condition(*column, op, row.value);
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
    s.lines = templateLines(head, t);
    if (!value.isEmpty())
        s.lines << QStringLiteral("and ") + nameInStatement(*column) + QStringLiteral(" like ") +
                       likePiece("%", value, "%");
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

QStringList dateRange(const QString &head, const Template &t, const RangeDay &from, const RangeDay &to)
{
    return {head,
            QStringLiteral("where 年月日 >= ") + sql::quoted(dayText(from)),
            QStringLiteral("and 年月日 <= ") + sql::quoted(dayText(to)),
            QStringLiteral("and 银行名称 = ") + sql::quoted(t.bank),
            QStringLiteral(" and 票据名称 = ") + sql::quoted(t.bill)};
}

} // namespace search
