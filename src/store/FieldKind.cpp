/*
 * Maps a column's declared SQL type text to the program's field kind and text width, and tells
 * which kinds hold amounts.
 */
#include "store/FieldKind.h"

#include <QRegularExpression>

namespace store {

DeclaredKind kindOfDeclaredType(const QString &declaredType)
{
    // Case and surrounding space are ignored; a blank type gives Unknown with size 0.
    const QString t = declaredType.trimmed().toUpper();
    if (t.isEmpty())
        return {};
    // Captures the leading type words and an optional parenthesised length: "VARCHAR(40) NULL"
    // gives base "VARCHAR" and length 40. When the text does not fit the pattern, the whole
    // trimmed text becomes the base.
    static const QRegularExpression word(QStringLiteral("^([A-Z_ ]*?)\\s*(\\(\\s*(\\d+)\\s*(,\\s*\\d+\\s*)?\\))?(\\s|$)"));
    auto m = word.match(t);
    QString base = m.hasMatch() ? m.captured(1).trimmed() : t;
    const int length = m.hasMatch() && !m.captured(3).isEmpty() ? m.captured(3).toInt() : 0;

    // Several words may make one type name ("DOUBLE PRECISION", "CHARACTER VARYING"):
    // the first one decides.
    const QString first = base.section(QLatin1Char(' '), 0, 0);
    auto is = [&](std::initializer_list<const char *> names) {
        for (const char *n : names)
            if (first == QLatin1String(n))
                return true;
        return false;
    };
    if (is({"VARCHAR", "CHAR", "NVARCHAR", "NCHAR", "TEXT", "STRING", "CHARACTER", "VARYING", "CLOB"})) {
        if (first == QLatin1String("CLOB"))
            return {FieldKind::Memo, 0};
        // A text column without a declared width takes 255, so "TEXT" gives Text with size 255.
        return {FieldKind::Text, length > 0 ? length : 255};
    }
    if (is({"MEMO", "LONGTEXT", "NTEXT", "LONGCHAR"}))
        return {FieldKind::Memo, 0};
    if (is({"CURRENCY", "MONEY"}))
        return {FieldKind::Currency, 0};
    if (is({"DECIMAL", "NUMERIC", "BCD"}))
        return {FieldKind::Bcd, 0};
    if (is({"DOUBLE", "FLOAT", "REAL", "NUMBER", "SINGLE", "IEEEDOUBLE", "IEEESINGLE"}))
        return {FieldKind::Float, 0};
    if (is({"INTEGER", "INT", "LONG", "SMALLINT", "TINYINT", "BIGINT", "BYTE", "SHORT", "COUNTER", "AUTOINCREMENT"}))
        return {FieldKind::Integer, 0};
    if (is({"DATE", "DATETIME", "TIME", "TIMESTAMP"}))
        return {FieldKind::Date, 0};
    if (is({"BIT", "BOOLEAN", "BOOL", "YESNO", "LOGICAL"}))
        return {FieldKind::Boolean, 0};
    // Any other first word gives Unknown; AutoNumber is never produced here.
    return {};
}

bool isFloatKind(FieldKind kind)
{
    return kind == FieldKind::Float || kind == FieldKind::Currency || kind == FieldKind::Bcd;
}

} // namespace store
