#pragma once
#include <QLineEdit>

// Whether the line edit shows text whole. A text typed or filled in leaves the
// cursor at its end, and a box too narrow for it scrolls it left as it paints,
// cutting its first characters: its start then lies left of where an empty
// box's cursor stands.
inline bool showsWhole(QLineEdit &e, const QString &text)
{
    auto cursorLeft = [&e] { return e.inputMethodQuery(Qt::ImCursorRectangle).toRect().left(); };
    const QString before = e.text();
    e.setText(QString());
    (void)e.grab();
    const int start = cursorLeft();
    e.setText(text);
    (void)e.grab();
    e.setCursorPosition(0);
    const bool whole = cursorLeft() == start;
    e.setText(before);
    return whole;
}
