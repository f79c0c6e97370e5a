/*
 * Turns a bill into the list of positioned texts that the printer, the preview and the PDF copy
 * all draw. DeviceMapping converts canvas pixels plus margins (tenths of a millimetre) into
 * millimetres, and then into device pixels; every rounding in it goes through roundHalfEven.
 * makeDrawList walks Steps in order, filters items with itemPrints, and picks a layout per group.
 * Wrapped groups are split by wrapLines, always against the fixed-resolution canvasDevice and the
 * unscaled editor font, so a preview breaks lines exactly as paper does. itemLabel gives the names
 * that messages about items use.
 */
#include "print/DrawList.h"

#include <QImage>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

// Canvas pixels per millimetre; it has to match the value used in CalibrationPage.cpp.
constexpr double PixelsPerMm = 3.78;
// The preview factor at which fonts keep their editor size: fontSize returns size × f / 3.7776, so
// at f = 1 a 12-point font becomes round(3.18) = 3.
constexpr double PreviewBaseFactor = 3.7776;
const QString CurrencySign = QStringLiteral("￥");

// A paint device of the canvas's resolution (3.78 pixels per millimetre), so
// that wrapping does not depend on the screen the program runs on.
const QPaintDevice *canvasDevice()
{
    // A function-local static, built once on first use and shared by every wrapLines call; 3780
    // dots per metre is 3.78 per millimetre.
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        img.setDotsPerMeterX(3780);
        img.setDotsPerMeterY(3780);
        return img;
    }();
    return &device;
}

// Returns 0 for a font with neither size set; sizedFont later raises that to 1 point. Example:
// pixel size 16 gives 16 × 72 / 96 = 12 points.
double pointSizeOf(const QFont &font)
{
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    // A font sized in pixels: canvas pixels at 96 dpi.
    return font.pixelSize() > 0 ? font.pixelSize() * 72.0 / 96.0 : 0.0;
}

// Wrapped splits the text into lines of the box width, SingleLine draws it as it stands at the box
// corner, and SingleLineSign adds the currency-sign rule.
enum class Layout { Wrapped, SingleLine, SingleLineSign };

struct Step {
    ItemGroup group;
    // When set, only items whose visible flag is set print; itemPrints reads this.
    bool shownOnly;
    bool namedItems; // payee/remitter: the data-only items are left out
    Layout layout;
};

// The order of the entries is the drawing order; a group missing from this table never prints,
// because stepOf finds no step for it.
constexpr Step Steps[] = {
    {ItemGroup::Payee, true, true, Layout::Wrapped},
    {ItemGroup::PasswordBoxes1, false, false, Layout::SingleLine},
    {ItemGroup::PasswordBoxes2, false, false, Layout::SingleLine},
    {ItemGroup::DigitBoxes1, true, false, Layout::SingleLineSign},
    {ItemGroup::DigitBoxes2, true, false, Layout::SingleLineSign},
    {ItemGroup::AttachedTable1, false, false, Layout::Wrapped},
    {ItemGroup::AttachedTable2, false, false, Layout::Wrapped},
    {ItemGroup::AttachedTable1DigitBoxes, false, false, Layout::Wrapped},
    {ItemGroup::AttachedTable2DigitBoxes, false, false, Layout::Wrapped},
    {ItemGroup::Remitter, true, true, Layout::Wrapped},
    {ItemGroup::CapitalBoxes, false, false, Layout::Wrapped},
};

QFont sizedFont(const QFont &font, int points)
{
    QFont f = font;
    // The size is clamped to 1 because QFont does not accept point sizes of zero or below.
    f.setPointSize(std::max(points, 1));
    return f;
}

} // namespace

// Examples: 2.5 has a floor of 2, which is even, so it gives 2; 3.5 gives 4; -2.5 has a floor of
// -3, and fmod(-3, 2) is -1, so it gives -2. Only values whose fraction is exactly 0.5 as a double
// take the even branch.
int roundHalfEven(double v)
{
    // nearbyint rounds in the current mode, which is to-nearest-even unless
    // someone changed it; do not rely on that.
    const double fl = std::floor(v);
    const double diff = v - fl;
    double r;
    if (diff > 0.5)
        r = fl + 1;
    else if (diff < 0.5)
        r = fl;
    else
        r = std::fmod(fl, 2.0) == 0.0 ? fl : fl + 1;
    return int(r);
}

DeviceMapping DeviceMapping::printer(double dpiX, double dpiY, int leftMargin, int topMargin)
{
    // A printer mapping leaves f_ at 0 and a preview mapping leaves the resolutions at 0; each
    // mode reads only its own fields, selected by preview_.
    DeviceMapping m;
    m.dpiX_ = dpiX;
    m.dpiY_ = dpiY;
    m.leftMargin_ = leftMargin;
    m.topMargin_ = topMargin;
    return m;
}

DeviceMapping DeviceMapping::preview(double f, int leftMargin, int topMargin)
{
    DeviceMapping m;
    m.preview_ = true;
    m.f_ = f;
    m.leftMargin_ = leftMargin;
    m.topMargin_ = topMargin;
    return m;
}

// Millimetres to device pixels: divided by 180, times 7.1, times the
// resolution, in that order. Exact halves are rounded to the even neighbour,
// so the order of the operations decides a few positions by one pixel; this
// is the order templates were calibrated with.
static int printerPixels(double mm, double dpi)
{
    // Example: 10 mm at 600 dpi is 10 / 180 × 7.1 × 600 ≈ 236.67, which gives 237 pixels.
    return roundHalfEven(mm / 180.0 * 7.1 * dpi);
}

int DeviceMapping::toDeviceX(double mm) const
{
    // In a preview a millimetre is simply f screen pixels, with no inch conversion.
    return preview_ ? roundHalfEven(mm * f_) : printerPixels(mm, dpiX_);
}

int DeviceMapping::toDeviceY(double mm) const
{
    return preview_ ? roundHalfEven(mm * f_) : printerPixels(mm, dpiY_);
}

QPoint DeviceMapping::map(int left, int top, double size, int line) const
{
    // Example: left 378 with a left margin of 50 gives 5 + 100 = 105 mm.
    const double xMm = leftMargin_ / 10.0 + left / PixelsPerMm;
    const double yMm = (size / PixelsPerMm + 0.7) * line + topMargin_ / 10.0 + top / PixelsPerMm;
    return {toDeviceX(xMm), toDeviceY(yMm)};
}

QPoint DeviceMapping::mapShifted(int left, int top, double dxMm, double dyMm) const
{
    // No line term here: the shift in millimetres is added before conversion, so it is rounded
    // together with the position.
    const double xMm = leftMargin_ / 10.0 + left / PixelsPerMm + dxMm;
    const double yMm = topMargin_ / 10.0 + top / PixelsPerMm + dyMm;
    return {toDeviceX(xMm), toDeviceY(yMm)};
}

int DeviceMapping::fontSize(int size) const
{
    // A printer draws the editor's size unchanged.
    if (!preview_)
        return size;
    // A font shrunk to nothing would not draw at all; keep it readable.
    return std::max(roundHalfEven(size * f_ / PreviewBaseFactor), 1);
}

QStringList wrapLines(const QString &text, const QFont &font, int width)
{
    QString normalised = text;
    // Replacing CR LF before lone CRs keeps a Windows line break from becoming two breaks and an
    // extra empty line.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = normalised.split(QLatin1Char('\n'));

    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // A width of zero or below is treated as one pixel, so every line still holds at least one
    // character instead of the layout finding no room.
    const double lineWidth = std::max(width, 1);

    QStringList lines;
    for (const QString &para : paragraphs) {
        // An empty paragraph still yields an empty line, so the paragraphs after a blank line keep
        // their line numbers.
        if (para.isEmpty()) {
            lines.append(QString());
            continue;
        }
        QTextLayout layout(para, font, canvasDevice());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(lineWidth);
            // Each QTextLine covers a slice of the paragraph, and the text is copied out by its
            // start and length.
            QString part = para.mid(line.textStart(), line.textLength());
            // The spaces a line was broken at draw nothing.
            while (!part.isEmpty() && part.back().isSpace())
                part.chop(1);
            lines.append(part);
        }
        layout.endLayout();
    }
    return lines;
}

bool isDataOnlyItem(const QString &name)
{
    // Compared by exact name only, so a name with extra spaces counts as a normal item.
    return name == QStringLiteral("打印序号") || name == QStringLiteral("票据号码");
}

static const Step *stepOf(ItemGroup group)
{
    // A linear search over the small fixed table; it returns null for a group with no step.
    for (const Step &step : Steps)
        if (step.group == group)
            return &step;
    return nullptr;
}

bool itemPrints(ItemGroup group, const BillItem &item)
{
    const Step *step = stepOf(group);
    // Example: an invisible Payee item does not print, because its step has shownOnly set; an
    // invisible PasswordBoxes1 item does, because that step prints every item.
    return step && (!step->shownOnly || item.visible) && !(step->namedItems && isDataOnlyItem(item.name));
}

QString itemLabel(const BillContent &bill, ItemGroup group, int item)
{
    const auto &items = bill.items(group);
    // An index out of range still gets a caption, numbered item + 1.
    if (item >= 0 && item < items.size() && !items[item].name.isEmpty())
        return items[item].name;
    const char16_t *caption = u"第%1项";
    switch (group) {
    case ItemGroup::DigitBoxes1: caption = u"小写金额第%1位"; break;
    case ItemGroup::DigitBoxes2: caption = u"第二组小写金额第%1位"; break;
    case ItemGroup::PasswordBoxes1: caption = u"第一行密码第%1位"; break;
    case ItemGroup::PasswordBoxes2: caption = u"第二行密码第%1位"; break;
    case ItemGroup::CapitalBoxes: caption = u"大写金额第%1格"; break;
    case ItemGroup::AttachedTable1DigitBoxes: caption = u"附表一金额第%1位"; break;
    case ItemGroup::AttachedTable2DigitBoxes: caption = u"附表二金额第%1位"; break;
    default: break;
    }
    // The u"" literals end in a null character, which fromUtf16 without a length relies on; arg
    // fills the one-based number into %1.
    return QString::fromUtf16(caption).arg(item + 1);
}

DrawList makeDrawList(const BillContent &bill, const DeviceMapping &mapping)
{
    DrawList out;
    for (const Step &step : Steps) {
        const auto &items = bill.items(step.group);
        for (int i = 0; i < items.size(); ++i) {
            const BillItem &item = items[i];
            // Empty texts are dropped before any layout is done, so they take no place and produce
            // no entry.
            if (item.text.isEmpty() || !itemPrints(step.group, item))
                continue;
            const double size = pointSizeOf(item.font);
            // The editor size is rounded to whole points before scaling; in a preview the font is
            // replaced by that scaled size, while on paper the editor's own font is used as it is.
            const int shownSize = mapping.fontSize(int(std::lround(size)));
            QFont font = mapping.scalesFonts() ? sizedFont(item.font, shownSize) : item.font;

            // The sign is matched only when it is the box's entire text.
            if (step.layout == Layout::SingleLineSign && item.text == CurrencySign) {
                // The sign box's font was made 3 points smaller to fit the box;
                // on paper the sign takes its full size, half a millimetre left
                // of and below the box.
                out.push_back({item.text, mapping.mapShifted(item.rect.left(), item.rect.top(), -0.5, 0.5),
                               sizedFont(item.font, shownSize + 3), step.group, i, 0});
                continue;
            }
            if (step.layout != Layout::Wrapped) {
                out.push_back({item.text, mapping.map(item.rect.left(), item.rect.top(), size, 0), font,
                               step.group, i, 0});
                continue;
            }
            // Line breaks are computed in canvas pixels with the unscaled editor font, so they do
            // not change with the preview zoom.
            const QStringList lines = wrapLines(item.text, item.font, item.rect.width());
            for (int j = 0; j < lines.size(); ++j) {
                // An empty line draws nothing, but j still counts it, so the lines below keep
                // their offsets.
                if (lines[j].isEmpty())
                    continue;
                out.push_back({lines[j], mapping.map(item.rect.left(), item.rect.top(), size, j), font,
                               step.group, i, j});
            }
        }
    }
    return out;
}
