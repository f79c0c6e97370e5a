/*
 * Converts field values between the forms the dataset uses. fromStorage turns values read from the
 * engine into the variant a field kind holds, toStorage turns those variants into what is bound,
 * and convertFor checks and converts values assigned to a field, raising DatabaseError on bad
 * input. Dates are written as "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss" and read back by
 * parseDateTime, which also accepts looser forms. A date-time at midnight comes back as a plain
 * QDate. textOf gives display text in the same number and date formats.
 */
#include "store/DatasetValues.h"
#include "store/Dataset.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>

namespace store {

namespace fieldvalues {

QString formatNumber(double v)
{
    // Whole numbers below 1e15 print without a point or exponent, so 3.0 gives "3". Anything else,
    // NaN and infinities included, uses 15 significant digits.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

std::optional<QDateTime> parseDateTime(const QString &text)
{
    // Parts may have a single digit, the time may follow a space or a 'T', seconds are optional,
    // and surrounding spaces are ignored.
    static const QRegularExpression dateTime(
        QStringLiteral("^\\s*(\\d{1,4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    auto m = dateTime.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // A match that is no real calendar day or clock time gives nothing.
    if (!d.isValid())
        return std::nullopt;
    // Without a time part the result is at midnight, which dateValue turns into a plain date.
    QTime t(0, 0);
    if (!m.captured(4).isEmpty()) {
        t = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (!t.isValid())
            return std::nullopt;
    }
    return QDateTime(d, t);
}

QVariant dateValue(const QDateTime &dt)
{
    if (dt.time() == QTime(0, 0))
        return dt.date();
    return dt;
}

// A value read from the engine, as the field's kind holds it.
QVariant fromStorage(const QVariant &raw, FieldKind kind)
{
    if (raw.isNull())
        return {};
    switch (kind) {
    case FieldKind::Text:
    case FieldKind::Memo:
        // Text kinds print doubles through formatNumber. The number kinds below keep the raw value
        // when it does not convert.
        if (raw.typeId() == QMetaType::Double)
            return formatNumber(raw.toDouble());
        return raw.toString();
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::Bcd: {
        bool ok = false;
        double d = raw.toDouble(&ok);
        return ok ? QVariant(d) : raw;
    }
    case FieldKind::Integer:
    case FieldKind::AutoNumber: {
        bool ok = false;
        qlonglong i = raw.toLongLong(&ok);
        return ok ? QVariant(i) : raw;
    }
    case FieldKind::Date: {
        if (auto dt = parseDateTime(raw.toString()))
            return dateValue(*dt);
        return raw;
    }
    case FieldKind::Boolean:
        // Non-numeric text converts to 0 here, so it reads as false.
        return QVariant(raw.toLongLong() != 0);
    case FieldKind::Unknown:
        break;
    }
    return raw;
}

// A value as it is bound into a statement.
QVariant toStorage(const QVariant &v, FieldKind kind)
{
    // Dates go back to text in the formats parseDateTime reads, and booleans become 0 or 1.
    if (v.isNull())
        return {};
    switch (kind) {
    case FieldKind::Date:
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return v;
    case FieldKind::Boolean:
        return QVariant(qlonglong(v.toBool() ? 1 : 0));
    default:
        return v;
    }
}

DatabaseError notANumber(const QString &text)
{
    return DatabaseError(QStringLiteral("“%1”不是有效的数值。").arg(text));
}

// A value assigned to a field, converted to the field's kind.
QVariant convertFor(const QVariant &v, FieldKind kind, const QString &fieldName)
{
    // Blank text, after trimming, becomes null for the number, date and Boolean kinds rather than
    // an error.
    if (v.isNull() || !v.isValid())
        return {};
    const bool isText = v.typeId() == QMetaType::QString;
    const QString text = isText ? v.toString() : QString();
    switch (kind) {
    case FieldKind::Text:
    case FieldKind::Memo:
        return Dataset::textOf(v, FieldKind::Unknown);
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::Bcd: {
        double d = 0;
        if (isText) {
            const QString t = text.trimmed();
            if (t.isEmpty())
                return {};
            bool ok = false;
            d = t.toDouble(&ok);
            if (!ok || !std::isfinite(d))
                throw notANumber(text);
        } else if (v.typeId() == QMetaType::Bool) {
            d = v.toBool() ? 1 : 0;
        } else {
            bool ok = false;
            d = v.toDouble(&ok);
            if (!ok)
                throw notANumber(v.toString());
        }
        // Currency is rounded to four decimals: 1.23456 becomes 12345.6, which rounds to 12346 and
        // gives 1.2346.
        if (kind == FieldKind::Currency)
            d = std::round(d * 10000.0) / 10000.0;
        return d;
    }
    case FieldKind::Integer: {
        // Text is tried as an integer first, then as a whole double, so "1e3" gives 1000 while
        // "1.5" is refused.
        if (isText) {
            const QString t = text.trimmed();
            if (t.isEmpty())
                return {};
            bool ok = false;
            qlonglong i = t.toLongLong(&ok);
            if (ok)
                return i;
            double d = t.toDouble(&ok);
            if (!ok || d != std::floor(d) || std::fabs(d) > 9e18)
                throw notANumber(text);
            return qlonglong(d);
        }
        bool ok = false;
        double d = v.toDouble(&ok);
        if (!ok)
            throw notANumber(v.toString());
        // Values that are not text are rounded, so 2.5 becomes 3.
        return qlonglong(std::llround(d));
    }
    case FieldKind::AutoNumber:
        // Any assignment to an AutoNumber field is refused.
        throw DatabaseError(QStringLiteral("字段“%1”由数据库自动编号，不能修改。").arg(fieldName));
    case FieldKind::Date: {
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
            return v;
        const QString t = v.toString();
        if (t.trimmed().isEmpty())
            return {};
        if (auto dt = parseDateTime(t))
            return dateValue(*dt);
        throw DatabaseError(QStringLiteral("“%1”不是有效的日期。").arg(t));
    }
    case FieldKind::Boolean: {
        // Values that are not text use toBool. Text accepts true or false in any case, 1 or 0, and
        // one word for each, and anything else throws.
        if (!isText)
            return v.toBool();
        const QString t = text.trimmed();
        if (t.isEmpty())
            return {};
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1")
            || t == QStringLiteral("是"))
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0")
            || t == QStringLiteral("否"))
            return false;
        throw DatabaseError(QStringLiteral("“%1”不是有效的是/否值。").arg(text));
    }
    case FieldKind::Unknown:
        break;
    }
    return v;
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    // A null never equals a non-null, and two nulls are equal whatever their types.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

} // namespace fieldvalues

using namespace fieldvalues;

QString Dataset::textOf(const QVariant &value, FieldKind kind)
{
    // The kind is ignored. Doubles use formatNumber, dates use the storage formats, and booleans
    // give "True" or "False".
    Q_UNUSED(kind);
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return formatNumber(value.toDouble());
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

} // namespace store
