/*
 * Builds SQL text as plain strings: quoted literals and identifiers, backslash-escaped LIKE
 * patterns and their lowercase search forms, CR LF joins, and checked number literals.
 */
#include "store/Sql.h"

#include <QRegularExpression>

namespace sql {

QString quoted(const QString &value)
{
    QString v = value;
    // Doubling keeps a quote inside the literal: it's becomes 'it''s'.
    v.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

QString identifier(const QString &name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

bool isPlainName(const QString &name)
{
    // Anchored at both ends, so an empty name or one forbidden character anywhere fails the match.
    static const QRegularExpression plain(QStringLiteral("^[^\\s'\"`\\[\\]();,.*/+=<>!|&%-]+$"));
    return plain.match(name).hasMatch();
}

QString likePattern(const QString &before, const QString &value, const QString &after)
{
    QString v = before;
    v.reserve(before.size() + value.size() + after.size() + 8);
    for (const QChar c : value) {
        // With before "%", value "5%" and after "%", the result is %5\%% and only the middle
        // percent matches itself.
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            v += QLatin1Char('\\');
        v += c;
    }
    return v + after;
}

QString caseBlindText(const QString &column)
{
    return QStringLiteral("lower(cast(%1 as text) collate \"C\")").arg(identifier(column));
}

QString caseBlindPattern(const QString &before, const QString &value, const QString &after)
{
    QString pattern = likePattern(before, value, after);
    for (QChar &c : pattern)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return pattern;
}

QString join(const QStringList &lines)
{
    return lines.join(QLatin1String("\r\n"));
}

std::optional<QString> numberLiteral(const QString &text)
{
    // Accepts "3." and "+.5" but no exponent; blanks around the number are allowed and left out of
    // the capture.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+))\\s*$"));
    auto m = number.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1);
}

} // namespace sql
