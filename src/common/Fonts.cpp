/*
 * Font helpers: maps the SimSun names to installed Song faces, and measures a line height that
 * leaves no glyph cut.
 */
#include "common/Fonts.h"

#include <QFont>
#include <QFontMetrics>
#include <QStringList>

#include <algorithm>

void installSongFace()
{
    const QStringList faces = {QStringLiteral("AR PL UMing CN"), QStringLiteral("WenQuanYi Micro Hei")};
    for (const char *name : {"宋体", "SimSun"})
        QFont::insertSubstitutions(QString::fromUtf8(name), faces);
}

int textLineHeight(const QFont &font)
{
    const QFontMetrics metrics(font);
    // Characters that reach high and low in Chinese and Latin faces.
    const QRect ink = metrics.tightBoundingRect(QStringLiteral("壹拾贰鬱國Ågjpqy|"));
    // On each side, whichever reaches further wins: with ascent 10, descent 3 and ink from -11 to
    // 1, top is -11, bottom is 2 and the height is 14.
    const int top = std::min(-metrics.ascent(), ink.top());
    const int bottom = std::max(metrics.descent() - 1, ink.bottom());
    return bottom - top + 1;
}
