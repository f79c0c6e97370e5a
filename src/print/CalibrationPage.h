#pragma once
#include "print/BillContent.h"
#include "print/DrawList.h"

#include <QRect>
#include <QString>
#include <vector>

class QPainter;
class QPrinter;

// The calibration page: printed on plain paper of the bill's size and laid
// over the blank bill against a light, it shows at once how far the printed
// items are off their fields. It frames every printable item's box, named,
// where the bill would print it (same mapping, same margins), over a
// millimetre grid drawn from the device origin: a line every 10 mm, a tick
// every millimetre along the top and left edges, numbered every 10 mm. Its
// millimetre is the templates' own (7.1/180 inch on a printer), so the grid
// reads in the units the template is set up in.

// One item's frame in device pixels, with its label: the item's name, or for
// a box its number in its group.
struct CalibrationFrame {
    QString name;
    QRect box;
};

// The frames of every item the bill would print if it held a text, in drawing
// order.
std::vector<CalibrationFrame> calibrationFrames(const BillContent &bill, const DeviceMapping &mapping);

// Paints the grid over a page of pageWidth × pageHeight device pixels, then
// the frames with their names.
void paintCalibrationPage(QPainter &painter, const BillContent &bill, const DeviceMapping &mapping, int pageWidth,
                          int pageHeight);

// One printer document holding the page; margins in tenths of a millimetre.
// A printer error throws CommandError.
void printCalibrationPage(QPrinter &printer, const BillContent &bill, int leftMargin, int topMargin);
