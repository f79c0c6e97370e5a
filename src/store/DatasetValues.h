#pragma once
// How the dataset turns field values into what the engine binds and back,
// shared by the dataset's own source files (Dataset*.cpp) and no one else.
#include "store/FieldKind.h"
#include "store/StoreError.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace store::fieldvalues {

// Plain decimal text of a number: a whole number without a point.
QString formatNumber(double v);
// A date "yyyy-M-d", a time "h:mm[:ss]" after it optionally; nothing for any other text.
std::optional<QDateTime> parseDateTime(const QString &text);
// A date and time at midnight is a plain date.
QVariant dateValue(const QDateTime &dt);
// A value read from the engine, as the field's kind holds it.
QVariant fromStorage(const QVariant &raw, FieldKind kind);
// A value as it is bound into a statement.
QVariant toStorage(const QVariant &v, FieldKind kind);
DatabaseError notANumber(const QString &text);
// A value assigned to a field, converted to the field's kind.
QVariant convertFor(const QVariant &v, FieldKind kind, const QString &fieldName);
// Equal values, two nulls being equal.
bool sameValue(const QVariant &a, const QVariant &b);

} // namespace store::fieldvalues
