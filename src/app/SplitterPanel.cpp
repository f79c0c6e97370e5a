/*
 * Lets the operator resize the panel by dragging on it: a press records the mouse's global x and
 * the current width, and each move sets the width from that offset.
 */
#include "app/SplitterPanel.h"

#include <QMouseEvent>

SplitterPanel::SplitterPanel(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::SizeHorCursor);
}

void SplitterPanel::mousePressEvent(QMouseEvent *event)
{
    dragging_ = true;
    // Global positions: the panel moves under the mouse while it grows.
    pressX_ = qRound(event->globalPosition().x());
    pressWidth_ = width();
}

void SplitterPanel::mouseMoveEvent(QMouseEvent *event)
{
    if (dragging_)
        setFixedWidth(qMax(0, pressWidth_ + qRound(event->globalPosition().x()) - pressX_));
}

void SplitterPanel::mouseReleaseEvent(QMouseEvent *) { dragging_ = false; }
