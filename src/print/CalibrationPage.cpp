/*
 * Draws a calibration sheet: a millimetre grid measured from the device origin, with the frame and
 * label of each printable bill item on top. calibrationFrames walks the groups in DrawingOrder and
 * keeps the items itemPrints accepts. It maps each item's canvas rectangle through the same
 * DeviceMapping the bill uses, so the frames land where the bill's text would start.
 * paintCalibrationPage paints the grid first and the frames over it, using one font sized through
 * mapping.fontSize. printCalibrationPage builds a printer mapping from the printer's logical
 * resolution and the given margins, then hands the painting to printPage.
 */
#include "print/CalibrationPage.h"

#include "print/PrintEngine.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace {

// Canvas pixels per millimetre, the same value DrawList.cpp uses to turn item rectangles into
// millimetres; if the two differ, the frames drift away from the printed text.
constexpr double PixelsPerMm = 3.78;
// Point size of the grid numbers and frame labels before mapping.fontSize applies; a printer keeps
// it, a preview scales it by its factor.
constexpr int LabelPoints = 6;

// The groups in the order the bill draws them.
constexpr ItemGroup DrawingOrder[] = {
    ItemGroup::Payee,
    ItemGroup::PasswordBoxes1,
    ItemGroup::PasswordBoxes2,
    ItemGroup::DigitBoxes1,
    ItemGroup::DigitBoxes2,
    ItemGroup::AttachedTable1,
    ItemGroup::AttachedTable2,
    ItemGroup::AttachedTable1DigitBoxes,
    ItemGroup::AttachedTable2DigitBoxes,
    ItemGroup::Remitter,
    ItemGroup::CapitalBoxes,
};

// The last whole millimetre of the mapping that lies on the page.
int pageMm(int pixels, const DeviceMapping &mapping, bool across)
{
    // Counts up while the next millimetre still fits: at 600 dpi one millimetre is 1/180 × 7.1 ×
    // 600 ≈ 23.67 pixels, so a 4800-pixel page gives 202, because toDeviceX(203) rounds to 4804.
    int mm = 0;
    // With a zero resolution or factor every position maps to 0, and the cap is what ends the
    // loop.
    while ((across ? mapping.toDeviceX(mm + 1) : mapping.toDeviceY(mm + 1)) <= pixels && mm < 100000)
        ++mm;
    return mm;
}

void paintGrid(QPainter &painter, const DeviceMapping &mapping, int pageWidth, int pageHeight, const QFont &font)
{
    const int widthMm = pageMm(pageWidth, mapping, true);
    const int heightMm = pageMm(pageHeight, mapping, false);
    // A tenth of a millimetre in device pixels, but at least one pixel, so the lines stay visible
    // at low resolutions and in small previews.
    const double hairline = std::max(1, mapping.toDeviceX(0.1));
    QPen tenth(QColor(160, 160, 160));
    tenth.setWidthF(hairline);
    QPen tick(Qt::black);
    tick.setWidthF(hairline);
    painter.setFont(font);
    const QFontMetrics metrics = painter.fontMetrics();

    // Along the top edge every tenth millimetre gets a full-height grey line and a number; tick
    // lengths are 3 mm at tens, 2 mm at fives and 1 mm otherwise.
    for (int mm = 0; mm <= widthMm; ++mm) {
        const int x = mapping.toDeviceX(mm);
        if (mm % 10 == 0) {
            painter.setPen(tenth);
            painter.drawLine(x, 0, x, pageHeight);
            // The 0 line is left unnumbered, because its label would fall into the corner where
            // the other axis's labels and ticks meet.
            if (mm > 0) {
                painter.setPen(tick);
                // drawText takes a baseline point, so adding the ascent puts the top of the number
                // 3 mm down, just below the longest tick, and half a millimetre right of its line.
                painter.drawText(QPoint(x + mapping.toDeviceX(0.5), mapping.toDeviceY(3) + metrics.ascent()),
                                 QString::number(mm));
            }
        }
        // The pen has to be set again here, because the grey pen from the tens branch may still be
        // active.
        painter.setPen(tick);
        painter.drawLine(x, 0, x, mapping.toDeviceY(mm % 10 == 0 ? 3 : mm % 5 == 0 ? 2 : 1));
    }
    // The same scheme down the left edge, with the number placed 3 mm right of the edge and half a
    // millimetre below its line.
    for (int mm = 0; mm <= heightMm; ++mm) {
        const int y = mapping.toDeviceY(mm);
        if (mm % 10 == 0) {
            painter.setPen(tenth);
            painter.drawLine(0, y, pageWidth, y);
            if (mm > 0) {
                painter.setPen(tick);
                painter.drawText(QPoint(mapping.toDeviceX(3), y + mapping.toDeviceY(0.5) + metrics.ascent()),
                                 QString::number(mm));
            }
        }
        painter.setPen(tick);
        painter.drawLine(0, y, mapping.toDeviceX(mm % 10 == 0 ? 3 : mm % 5 == 0 ? 2 : 1), y);
    }
}

} // namespace

// i counts every item of the group, skipped ones included, so a box's number is its place in the
// whole group rather than among the printed boxes.
std::vector<CalibrationFrame> calibrationFrames(const BillContent &bill, const DeviceMapping &mapping)
{
    std::vector<CalibrationFrame> frames;
    for (ItemGroup g : DrawingOrder) {
        const auto &items = bill.items(g);
        for (int i = 0; i < items.size(); ++i) {
            const BillItem &item = items[i];
            if (!itemPrints(g, item))
                continue;
            const QRect &r = item.rect;
            const QPoint topLeft = mapping.map(r.left(), r.top(), 0);
            // The far corner through the same mapping, so frames of neighbouring
            // boxes meet where their boxes meet on the canvas.
            const double rightMm = mapping.leftMargin() / 10.0 + (r.left() + r.width()) / PixelsPerMm;
            const double bottomMm = mapping.topMargin() / 10.0 + (r.top() + r.height()) / PixelsPerMm;
            const QPoint bottomRight(mapping.toDeviceX(rightMm), mapping.toDeviceY(bottomMm));
            // A box is too narrow for its long label: its number says which it is.
            const QString label = item.name.isEmpty() ? QString::number(i + 1) : item.name;
            // QRect(point, point) includes its bottom-right corner, so taking one pixel off makes
            // neighbouring frames touch without drawing over each other's first pixel.
            frames.push_back({label, QRect(topLeft, bottomRight - QPoint(1, 1))});
        }
    }
    return frames;
}

void paintCalibrationPage(QPainter &painter, const BillContent &bill, const DeviceMapping &mapping, int pageWidth,
                          int pageHeight)
{
    QFont font(QStringLiteral("宋体"));
    // On a printer the labels keep LabelPoints; in a preview fontSize scales them with the zoom
    // and never lets them fall below 1 point.
    font.setPointSize(mapping.fontSize(LabelPoints));
    paintGrid(painter, mapping, pageWidth, pageHeight, font);

    QPen frame(QColor(0, 0, 200));
    // The frames are 0.2 mm wide, at least one pixel, which makes them twice the width of the grid
    // hairlines so they stand out.
    frame.setWidthF(std::max(1, mapping.toDeviceX(0.2)));
    painter.setFont(font);
    // The label's top edge is placed at the frame's top-left corner, so the text sits inside the
    // frame instead of above it.
    const int ascent = painter.fontMetrics().ascent();
    for (const CalibrationFrame &f : calibrationFrames(bill, mapping)) {
        painter.setPen(frame);
        // Without a brush the rectangle is only outlined, and the grid stays visible through every
        // frame.
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(f.box);
        painter.drawText(f.box.topLeft() + QPoint(0, ascent), f.name);
    }
}

void printCalibrationPage(QPrinter &printer, const BillContent &bill, int leftMargin, int topMargin)
{
    // This is called before the printer's size and resolution are read, so the values below
    // reflect whatever page setup it applies.
    usePrintableArea(printer);
    const auto mapping = DeviceMapping::printer(printer.logicalDpiX(), printer.logicalDpiY(), leftMargin, topMargin);
    // The grid is bounded by these device-pixel dimensions; the frames are not clipped to them.
    const int width = printer.width(), height = printer.height();
    printPage(printer, [&](QPainter &painter) { paintCalibrationPage(painter, bill, mapping, width, height); });
}
