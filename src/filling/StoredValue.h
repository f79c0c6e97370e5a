#pragma once
#include "store/FieldKind.h"

#include <QString>
#include <QVariant>

namespace filling {

// The value the write-back puts into a column for an editor's text. A number
// column takes the text as an amount, thousands separators included, since
// the bill shows amounts as "1,200.50"; a text that is no amount goes in as
// typed, so the dataset refuses it with its own message. Other columns take
// the text.
QVariant storedValue(store::FieldKind kind, const QString &text);

} // namespace filling
