/*
 * Holds the structure editor's rules apart from its widgets: the three type choices and their
 * labels, the checks on a typed field name and length, the per-table lists of columns the program
 * needs, and the texts of the ALTER statements and the row-count query. Callers check a name and a
 * length first and then build a statement from them. Table and column names reach the SQL only
 * through sql::identifier.
 */
#include "maintenance/StructureRules.h"
#include "store/Sql.h"

#include <QHash>
#include <QRegularExpression>

namespace maintenance {

QStringList typeChoices()
{
    return {QStringLiteral("字符串"), QStringLiteral("数字"), QStringLiteral("日期")};
}

QString unknownTypeText()
{
    return QStringLiteral("未知类型");
}

// Kinds other than text, number and date (an auto-number column, for one) get 未知类型, which is not
// among typeChoices, so looking it up there gives -1.
QString typeChoiceFor(store::FieldKind kind)
{
    switch (kind) {
    case store::FieldKind::Text:
        return typeChoices()[0];
    case store::FieldKind::Float:
        return typeChoices()[1];
    case store::FieldKind::Date:
        return typeChoices()[2];
    default:
        return unknownTypeText();
    }
}

QString checkFieldName(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("请输入字段名称！");
    // UseUnicodePropertiesOption lets \p{L} match Chinese characters as letters. The first
    // character must be a letter or underscore, and the rest letters, digits or underscores.
    static const QRegularExpression plain(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*$"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    // size() counts UTF-16 code units, so the 64 limit is measured in those.
    if (name.size() > 64 || !plain.match(name).hasMatch())
        return QStringLiteral("字段名称“%1”不能使用：只能由汉字、字母、数字和下划线组成，不能以数字开头，"
                              "最多64个字符。")
            .arg(name);
    return {};
}

std::optional<int> fieldLength(const QString &text)
{
    // Up to four digits, with blanks allowed around them: "  60 " gives 60, while "12345", "-5"
    // and "6.5" fail here. "0" passes the pattern but is refused by the range check below.
    static const QRegularExpression digits(QStringLiteral("^\\s*\\d{1,4}\\s*$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const int n = text.trimmed().toInt();
    if (n < 1 || n > 4000)
        return std::nullopt;
    return n;
}

QString fieldLengthError()
{
    return QStringLiteral("字数必须是1到4000之间的数字！");
}

bool isProgramColumn(const QString &table, const QString &column)
{
    // A table that is not listed has no protected columns. Both table and column names are
    // compared ignoring letter case.
    static const QHash<QString, QStringList> needed = {
        {QStringLiteral("打印数据"),
         {"ID", "打印序号", "年月日", "金额", "银行名称", "票据名称"}},
        {QStringLiteral("附表"), {"ID", "打印序号1", "金额", "序号"}},
        {QStringLiteral("收款人帐户信息"), {"ID", "收款人全称"}},
        {QStringLiteral("汇款人帐户信息"), {"ID", "汇出公司名称"}},
        {QStringLiteral("字典"), {"字段名称", "字典内容"}},
        {QStringLiteral("用户权限管理"),
         {"操作员姓名", "密码", "修改数据", "删除数据", "管理员权限", "汇总数据", "查询数据"}},
    };
    // A linear scan instead of a hash lookup, because the table key must match without regard to
    // letter case.
    for (auto it = needed.begin(); it != needed.end(); ++it)
        if (it.key().compare(table, Qt::CaseInsensitive) == 0)
            return it.value().contains(column, Qt::CaseInsensitive);
    return false;
}

std::optional<QString> addFieldStatement(const QString &table, const QString &name, int typeIndex, int length)
{
    QString type;
    switch (typeIndex) {
    case 0:
        // Length 60 gives "varchar(60) null". The length is used only for this choice and ignored
        // for number and date.
        type = textFieldType(length) + QStringLiteral(" null");
        break;
    case 1:
        type = QStringLiteral("number");
        break;
    case 2:
        type = QStringLiteral("date");
        break;
    default:
        return std::nullopt;
    }
    return QStringLiteral("alter Table %1 add %2 %3").arg(sql::identifier(table), sql::identifier(name), type);
}

QString dropFieldStatement(const QString &table, const QString &column)
{
    return QStringLiteral("alter Table %1 DROP %2").arg(sql::identifier(table), sql::identifier(column));
}

QString textFieldType(int length)
{
    return QStringLiteral("varchar(%1)").arg(length);
}

QString longerValuesStatement(const QString &table, const QString &column)
{
    // The cast makes numbers and dates count by their text form. The single ? is bound by the
    // caller to the new length.
    return QStringLiteral("select count(*) from %1 where length(cast(%2 as text)) > ?")
        .arg(sql::identifier(table), sql::identifier(column));
}

QString cutValuesQuestion(const QString &column, int rows, int length)
{
    return QStringLiteral("字段“%1”有%2条记录超过%3个字，修改后超出的部分将被截掉，继续吗?")
        .arg(column)
        .arg(rows)
        .arg(length);
}

} // namespace maintenance
