#pragma once
#include "print/BillContent.h"

#include <QFont>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <vector>

// How canvas positions become device positions. A canvas pixel is 1/3.78 mm;
// a margin is in tenths of a millimetre.
//
// On a printer a millimetre is taken as 7.1/180 inch (not 1/25.4): templates
// were calibrated against that scale, so changing it would move every bill
// already set up. In the preview a millimetre is f screen pixels and fonts are
// scaled by f / 3.7776.
class DeviceMapping {
public:
    static DeviceMapping printer(double dpiX, double dpiY, int leftMargin, int topMargin);
    static DeviceMapping preview(double f, int leftMargin, int topMargin);

    // The device point of the top-left corner of line j of a text whose editor
    // lies at (left, top) in canvas pixels, with a font of size points.
    QPoint map(int left, int top, double size, int line = 0) const;
    // The same, shifted by dxMm, dyMm millimetres (the currency sign's offset).
    QPoint mapShifted(int left, int top, double dxMm, double dyMm) const;
    // The point size an editor's font of size points is drawn in.
    int fontSize(int size) const;
    // Whether font sizes are scaled (preview) or kept as the editor has them.
    bool scalesFonts() const { return preview_; }

    int leftMargin() const { return leftMargin_; }
    int topMargin() const { return topMargin_; }

    // Millimetres from the device origin, margins left out, to device pixels.
    int toDeviceX(double mm) const;
    int toDeviceY(double mm) const;

private:
    bool preview_ = false;
    double dpiX_ = 0;
    double dpiY_ = 0;
    double f_ = 0;
    int leftMargin_ = 0;
    int topMargin_ = 0;
};

// Nearest integer, halves to the even neighbour.
int roundHalfEven(double v);

// One text to draw: its top-left corner at pos in device pixels.
struct DrawText {
    QString text;
    QPoint pos;
    QFont font;
    ItemGroup group = ItemGroup::Payee;
    int item = 0; // index into the group's items of the bill (0-based)
    int line = 0; // line index j of a wrapped item
};
using DrawList = std::vector<DrawText>;

// The lines a wrapped item prints: its text laid out as a multi-line text box
// of width canvas pixels in font would lay it out (word-wrapped, a word longer
// than the box broken inside, line breaks in the text kept). Empty lines are
// kept so that the lines after them keep their places.
QStringList wrapLines(const QString &text, const QFont &font, int width);

// The items "打印序号" and "票据号码" are data only and never printed.
bool isDataOnlyItem(const QString &name);

// Whether an item is printed when it holds a text: the payee, remitter and
// figure groups print their shown items only, the payee and remitter groups
// never their data-only items; the other groups print every item.
bool itemPrints(ItemGroup group, const BillItem &item);

// The item as the operator knows it: its name, or its box and number
// (item counts from 0).
QString itemLabel(const BillContent &bill, ItemGroup group, int item);

// Everything one bill prints, in drawing order: payee items (shown only),
// password groups 1 and 2 (all), amount digits ① and ② (shown only, with the
// currency-sign rule), attached items of groups 1 and 2 row by row, their
// digit boxes, remitter items (shown only), capital-amount characters. Empty
// texts draw nothing. The printer and the preview both draw this list.
DrawList makeDrawList(const BillContent &bill, const DeviceMapping &mapping);
