#pragma once
#include "templates/TemplateRecord.h"

#include <QString>

// The size strip above the bill canvas: paper width and height, the two margin
// corrections and the feed direction of the loaded template. The main window
// owns the controls; these functions are what they do to the template record.
namespace sizestrip {

// Paper sizes are tenths of a millimetre, set in steps of 10, within the
// range a template is read in.
inline constexpr int PaperMin = TemplateRecord::PaperMin;
inline constexpr int PaperMax = TemplateRecord::PaperMax;
inline constexpr int PaperStep = 10;

inline const QString NotANumber = QStringLiteral("应该输入数字！");

// The picture panel's extent in pixels for a paper size: tenths / 10 × 3.78,
// rounded to the nearest integer with halves to the even neighbour.
int panelPixels(int tenths);

// What Enter in a paper-size field, or a click of its arrows, comes to.
struct PaperSize {
    bool ok = false;
    int position = 0;    // the value stored, and the control's new position
    int panelPixels = 0; // the picture panel's new width (height)
    QString error;       // shown when !ok; the record is then unchanged
};

// Enter in `paperWidthEdit` (width) or `paperHeightEdit` (height): a whole number, limited to
// 100..3000, becomes paperWidth (paperHeight); anything else answers
// "应该输入数字！" and changes nothing.
PaperSize applyPaperWidthText(TemplateRecord &record, const QString &text);
PaperSize applyPaperHeightText(TemplateRecord &record, const QString &text);

// A click on `paperWidthBox` (`paperHeightBox`): its position becomes the paper size.
PaperSize applyPaperWidth(TemplateRecord &record, int position);
PaperSize applyPaperHeight(TemplateRecord &record, int position);

// "水平" (horizontal) stores 1, "垂直" 0.
void setFeedDirection(TemplateRecord &record, bool horizontal);

// `leftOffsetBox` and `topOffsetBox` go into the record when the template is saved
// and before every print.
void copyMargins(TemplateRecord &record, int leftMargin, int topMargin);

} // namespace sizestrip
