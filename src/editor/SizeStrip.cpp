/*
 * Turns the size strip's inputs into changes of the template record. Typed text is parsed as a
 * whole number, clamped to PaperMin..PaperMax and stored as width or height. The result also
 * carries the picture panel's new extent from panelPixels.
 */
#include "editor/SizeStrip.h"

#include <algorithm>
#include <optional>

namespace sizestrip {

namespace {

// A whole number as typed: surrounding spaces, an optional sign, digits. A
// number too long for an int is still a number, just beyond the range.
std::optional<qint64> parseWhole(const QString &text)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) {
        negative = t.front() == QLatin1Char('-');
        t.remove(0, 1);
    }
    if (t.isEmpty())
        return std::nullopt;
    qint64 v = 0;
    for (QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        // Once v reaches PaperMax × 10 further digits are ignored: the value will clamp to
        // PaperMax anyway, and v cannot overflow however many digits are typed.
        if (v < qint64(PaperMax) * 10)
            v = v * 10 + (c.unicode() - '0');
    }
    return negative ? -v : v;
}

int limit(qint64 v) { return int(std::clamp<qint64>(v, PaperMin, PaperMax)); }

PaperSize store(TemplateRecord &record, bool width, int position)
{
    // A position outside the range is stored as the nearest limit.
    position = limit(position);
    if (width)
        record.setPaperWidth(position);
    else
        record.setPaperHeight(position);
    return {true, position, panelPixels(position), {}};
}

PaperSize storeText(TemplateRecord &record, bool width, const QString &text)
{
    auto v = parseWhole(text);
    // Unparsable text returns ok false with the error and writes nothing.
    if (!v)
        return {false, 0, 0, NotANumber};
    return store(record, width, limit(*v));
}

} // namespace

int panelPixels(int tenths)
{
    // tenths × 0.378 in whole numbers, so a half is seen as exactly a half.
    qint64 num = qint64(tenths) * 378;
    qint64 q = num / 1000;
    qint64 rem = num % 1000;
    // Floor division for negative tenths, so rem stays within 0..999.
    if (rem < 0) {
        rem += 1000;
        --q;
    }
    // Example: 250 tenths give 94500, q 94 and rem 500, and 94 is even so it stays; 750 give
    // 283500, q 283 is odd, so 284.
    if (rem > 500 || (rem == 500 && q % 2 != 0))
        ++q;
    return int(q);
}

PaperSize applyPaperWidthText(TemplateRecord &record, const QString &text) { return storeText(record, true, text); }
PaperSize applyPaperHeightText(TemplateRecord &record, const QString &text) { return storeText(record, false, text); }
PaperSize applyPaperWidth(TemplateRecord &record, int position) { return store(record, true, position); }
PaperSize applyPaperHeight(TemplateRecord &record, int position) { return store(record, false, position); }

void setFeedDirection(TemplateRecord &record, bool horizontal) { record.setFeedDirection(horizontal ? 1 : 0); }

void copyMargins(TemplateRecord &record, int leftMargin, int topMargin)
{
    record.setLeftMargin(leftMargin);
    record.setTopMargin(topMargin);
}

} // namespace sizestrip
