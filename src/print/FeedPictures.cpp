/*
 * Paints a small schematic of feed mode k (1 to 5) into a white RGB image of the requested size. A
 * printer body with its paper slot, a bill rectangle labelled inside, and a blue arrow for the
 * feed direction fill the top 82% of the image; the bottom 18% holds a caption taken from
 * Captions[k - 1]. Mode 4 moves the body up and the bill below it. Mode 1 draws the bill wide and
 * unrotated, and the other modes draw it tall with its label turned a quarter. Every position
 * scales with the image size, except the fixed pen widths, the slot height and the arrow head.
 */
#include "print/FeedPictures.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Indexed by k - 1, so the order of the entries has to follow the mode numbers.
const char *const Captions[] = {"票据打印机 水平进纸", "票据打印机 垂直进纸", "激光打印机 上进纸", "激光打印机 下进纸",
                                "喷墨打印机 上进纸"};

// A line ending in a filled triangle 8 pixels long and 8 pixels wide at its base, filled in the
// current pen's colour.
void arrow(QPainter &p, QPointF from, QPointF to)
{
    p.drawLine(from, to);
    const QPointF d = to - from;
    // Clamping the length to 1 avoids a division by zero when the two points are the same.
    const double len = std::max(1.0, std::hypot(d.x(), d.y()));
    const QPointF u = d / len, n(-u.y(), u.x());
    const double head = 8;
    QPainterPath tip;
    tip.moveTo(to);
    tip.lineTo(to - u * head + n * head / 2);
    tip.lineTo(to - u * head - n * head / 2);
    tip.closeSubpath();
    p.fillPath(tip, p.pen().color());
}

} // namespace

QImage drawFeedPicture(int k, QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    // An out-of-range k or an empty size returns the plain white image without creating a painter.
    if (k < 1 || k > 5 || size.isEmpty())
        return img;

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    const double captionH = h * 0.18;
    const double area = h - captionH;

    // The printer: a body with its paper slot; a bottom-fed one stands higher
    // so that the bill can be seen going in underneath.
    const bool bottomFeed = k == 4;
    // A bottom-fed body starts at 8% of the drawing area rather than 45%, leaving room under it
    // for the bill.
    const QRectF body(w * 0.15, area * (bottomFeed ? 0.08 : 0.45), w * 0.7, area * 0.45);
    p.setPen(QPen(QColor(60, 60, 60), 2));
    // Laser and ink-jet printers (k of 3 and above) get one body colour, and the bill printers
    // another.
    p.setBrush(k >= 3 ? QColor(225, 225, 235) : QColor(215, 230, 215));
    p.drawRoundedRect(body, 6, 6);
    p.setBrush(QColor(90, 90, 90));
    // The slot is a dark bar 3 pixels high, drawn near the bottom of the body for bottom feed and
    // near its top otherwise.
    const double slotY = bottomFeed ? body.bottom() - body.height() * 0.2 : body.top() + body.height() * 0.15;
    p.drawRect(QRectF(body.left() + body.width() * 0.2, slotY, body.width() * 0.6, 3));

    // The bill: flat (wide) for mode 1, turned a quarter (tall) otherwise.
    const bool flat = k == 1;
    QSizeF billSize = flat ? QSizeF(w * 0.5, area * 0.28) : QSizeF(w * 0.22, area * 0.42);
    // A top-fed bill stands mostly above the body with 15% of its height inside it; a bottom-fed
    // bill hangs from the body's bottom edge with 30% of its height overlapping.
    const QPointF billTopLeft(w / 2 - billSize.width() / 2, bottomFeed ? body.bottom() - billSize.height() * 0.3
                                                                       : body.top() - billSize.height() * 0.85);
    const QRectF bill(billTopLeft, billSize);
    p.setPen(QPen(QColor(200, 80, 40), 2));
    p.setBrush(QColor(255, 240, 220));
    p.drawRect(bill);
    p.setPen(QColor(200, 80, 40));
    QFont f("AR PL UMing CN");
    // The label is 30% of the bill's shorter side, and never smaller than 8 pixels.
    f.setPixelSize(std::max(8, int(std::min(bill.width(), bill.height()) * 0.3)));
    p.setFont(f);
    p.save();
    // The label is rotated about the bill's centre, and the text rectangle is centred on the
    // origin, so centred text stays on the bill after the quarter turn.
    p.translate(bill.center());
    if (!flat)
        p.rotate(90);
    p.drawText(QRectF(-bill.width(), -bill.height(), 2 * bill.width(), 2 * bill.height()), Qt::AlignCenter,
               QStringLiteral("支票"));
    p.restore();

    // Which way it goes in.
    p.setPen(QPen(QColor(30, 60, 200), 3));
    // The arrow sits just right of the bill and points up for bottom feed and down otherwise.
    const double ax = bill.right() + w * 0.06;
    if (bottomFeed)
        arrow(p, QPointF(ax, bill.bottom()), QPointF(ax, bill.top()));
    else
        arrow(p, QPointF(ax, bill.top()), QPointF(ax, bill.bottom()));

    p.setPen(Qt::black);
    QFont cf("AR PL UMing CN");
    const QString caption = QString::fromUtf8(Captions[k - 1]);
    // Example: at 200 × 150 pixels the strip is 27 high, giving 14.85, while a 10-character
    // caption allows 18 per character, so the font is 14 pixels.
    cf.setPixelSize(std::max(8, int(std::min(captionH * 0.55, w * 0.9 / caption.size()))));
    p.setFont(cf);
    p.drawText(QRectF(0, area, w, captionH), Qt::AlignCenter, caption);
    return img;
}
