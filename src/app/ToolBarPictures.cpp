#include "app/ToolBarPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>
#include <initializer_list>

namespace toolbarpictures {
namespace {

using Drawing = std::function<void(QPainter &)>;

// The theme's picture of the first name it has; the drawing otherwise, made
// at the sizes of a tool bar, drawn on a 16 × 16 grid.
QIcon themedOr(std::initializer_list<const char *> names, const Drawing &draw)
{
    for (const char *name : names)
        if (QIcon::hasThemeIcon(QLatin1String(name)))
            return QIcon::fromTheme(QLatin1String(name));
    QIcon icon;
    for (int size : {16, 24, 32}) {
        QPixmap picture(size, size);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 16.0, size / 16.0);
        draw(p);
        p.end();
        icon.addPixmap(picture);
    }
    return icon;
}

const QColor Outline(60, 60, 60);

// A printer: a sheet going in at the back, the body, a printed sheet coming
// out at the front.
void drawPrinter(QPainter &p)
{
    p.setPen(QPen(Outline, 0.8));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(150, 155, 165));
    p.drawRoundedRect(QRectF(1.5, 6, 13, 6), 1.2, 1.2);
    p.setBrush(QColor(90, 200, 90));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(12.3, 8), 0.8, 0.8);
    p.setPen(QPen(Outline, 0.8));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 10, 7, 4.5));
    p.setPen(QPen(QColor(70, 110, 200), 0.7));
    p.drawLine(QPointF(5.8, 11.7), QPointF(10.2, 11.7));
    p.drawLine(QPointF(5.8, 13.2), QPointF(9, 13.2));
}

// A floppy disk: the blue case, the metal shutter at the top, the white label.
void drawDisk(QPainter &p)
{
    QPainterPath disk;
    disk.moveTo(1.5, 1.5);
    disk.lineTo(12.5, 1.5);
    disk.lineTo(14.5, 3.5);
    disk.lineTo(14.5, 14.5);
    disk.lineTo(1.5, 14.5);
    disk.closeSubpath();
    p.setPen(QPen(QColor(20, 40, 90), 0.8));
    p.setBrush(QColor(50, 90, 170));
    p.drawPath(disk);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(205, 210, 215));
    p.drawRect(QRectF(4, 1.9, 7, 4.3));
    p.setBrush(QColor(50, 90, 170));
    p.drawRect(QRectF(8.5, 2.6, 1.5, 2.9));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 8.5, 9, 5.5));
    p.setPen(QPen(QColor(150, 150, 150), 0.6));
    p.drawLine(QPointF(4.7, 10.3), QPointF(11.3, 10.3));
    p.drawLine(QPointF(4.7, 12.1), QPointF(11.3, 12.1));
}

// A padlock, its shackle closed in the body or lifted out of it.
void drawPadlock(QPainter &p, bool open)
{
    QPainterPath shackle;
    if (open) {
        shackle.moveTo(11, 7.5);
        shackle.lineTo(11, 4.5);
        shackle.arcTo(QRectF(11, 1, 6, 7), 180, -180);
        shackle.lineTo(17, 5);
        p.save();
        p.translate(-3.5, 0);
    } else {
        shackle.moveTo(4.8, 7.5);
        shackle.lineTo(4.8, 5);
        shackle.arcTo(QRectF(4.8, 1.3, 6.4, 7.2), 180, -180);
        shackle.lineTo(11.2, 7.5);
    }
    p.setPen(QPen(QColor(110, 110, 120), 1.7, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shackle);
    if (open)
        p.restore();
    p.setPen(QPen(QColor(120, 80, 10), 0.8));
    p.setBrush(open ? QColor(240, 200, 80) : QColor(225, 170, 40));
    p.drawRoundedRect(QRectF(2.5, 7.5, 11, 7), 1.2, 1.2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 60, 10));
    p.drawEllipse(QPointF(8, 10.4), 1.1, 1.1);
    p.drawRect(QRectF(7.5, 10.5, 1, 2.5));
}

} // namespace

QIcon print() { return themedOr({"document-print", "document-print-symbolic"}, drawPrinter); }

QIcon save() { return themedOr({"document-save", "document-save-symbolic"}, drawDisk); }

QIcon locked()
{
    return themedOr({"object-locked", "changes-prevent", "changes-prevent-symbolic"},
                    [](QPainter &p) { drawPadlock(p, false); });
}

QIcon unlocked()
{
    return themedOr({"object-unlocked", "changes-allow", "changes-allow-symbolic"},
                    [](QPainter &p) { drawPadlock(p, true); });
}

} // namespace toolbarpictures
