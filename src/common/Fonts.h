#pragma once

class QFont;

// Bills are set in 宋体 (SimSun); maps those names to the Song face installed
// here (AR PL UMing), so the canvas and the printed bill use a Song face.
void installSongFace();

// The height in pixels a line of text in font needs so that no glyph is cut:
// the font's own line height, or further where its tall Chinese characters or
// Latin descenders ink beyond it (AR PL UMing at 9 points says 12 pixels, and
// its 壹 inks 13).
int textLineHeight(const QFont &font);
