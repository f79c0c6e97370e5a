/*
 * Turns an editor's text into a column value: only a number column's text with a comma goes
 * through amount parsing.
 */
#include "filling/StoredValue.h"

#include "common/NumberFormat.h"

namespace filling {

QVariant storedValue(store::FieldKind kind, const QString &text)
{
    const bool number = store::isFloatKind(kind) || kind == store::FieldKind::Integer;
    // Text without a comma, or a comma text that fails parsing, is returned as typed.
    if (number && text.contains(QLatin1Char(','))) {
        if (auto amount = numfmt::parseAmount(text))
            return *amount;
    }
    return text;
}

} // namespace filling
