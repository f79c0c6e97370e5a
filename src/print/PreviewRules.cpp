/*
 * Holds the preview's rules, none of which touch widgets: zoom text to factor, a fitting zoom, the
 * sheet's size in pixels, margin parsing, the table of feed modes, and per-mode margin checks.
 * runFeedMarginChecks asks through a callback before it resets a margin, and reports each change
 * through a second, optional callback. The factors here are preview pixels per millimetre, the f
 * that DeviceMapping::preview takes.
 */
#include "print/PreviewRules.h"

#include "print/DrawList.h"
#include "templates/TemplateRecord.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

std::optional<double> zoomFactor(const QString &zoomText)
{
    // The preset texts map to factors of 1, 2 and 3 pixels per millimetre plus PreviewBaseZoom for
    // 100%; any other text gives no factor.
    if (zoomText == "25%")
        return 1.0;
    if (zoomText == "50%")
        return 2.0;
    if (zoomText == "75%")
        return 3.0;
    if (zoomText == "100%")
        return PreviewBaseZoom;
    return std::nullopt;
}

double fitZoom(QSize pageTenths, QSize room)
{
    if (pageTenths.width() <= 0 || pageTenths.height() <= 0)
        return PreviewBaseZoom;
    // The room is in pixels and the page in tenths of a millimetre. Example: a 200 × 100 mm page
    // in 800 × 600 pixels gives min(4, 6) = 4, before clamping between 1 and PreviewBaseZoom.
    const double f = std::min(room.width() * 10.0 / pageTenths.width(), room.height() * 10.0 / pageTenths.height());
    return std::clamp(f, 1.0, PreviewBaseZoom);
}

int openingFeedPicture(int feedDirection)
{
    // Direction 1 opens picture 1, direction 0 opens picture 2, and any other value gives 0, which
    // drawFeedPicture draws blank.
    return feedDirection == 1 ? 1 : feedDirection == 0 ? 2 : 0;
}

QSize previewSheetPixels(int widthTenths, int heightTenths, double f)
{
    // Example: 2150 tenths at f = 2 gives round(430) = 430 pixels.
    return {roundHalfEven(f * widthTenths / 10), roundHalfEven(f * heightTenths / 10)};
}

std::optional<int> parseMarginText(const QString &text)
{
    // The whole text has to be one optionally signed run of digits, with surrounding blanks
    // allowed; "1.5", "12a" and the empty text are refused.
    static const QRegularExpression whole(R"(^\s*[+-]?\d+\s*$)");
    if (!whole.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    // toInt reports failure for values too large for an int, which the range test would not catch.
    const int v = text.trimmed().toInt(&ok);
    // A correction beyond the sheet is a typing slip, not a margin.
    if (!ok || v < -TemplateRecord::MarginLimit || v > TemplateRecord::MarginLimit)
        return std::nullopt;
    return v;
}

std::optional<FeedMode> feedMode(int k)
{
    // Indexed by k - 1; each entry's first field repeats its mode number.
    static const std::array<FeedMode, 5> modes = {{
        {1, "set/支票票据上进.jpg", "set/支票水平上纸.txt", FeedMode::Top, 1},
        {2, "set/支票票据上进90a.jpg", "set/支票垂直票据上纸.txt", FeedMode::Left, 0},
        {3, "set/支票激光上进90.jpg", "set/激光上进纸.txt", FeedMode::Right, 0},
        {4, "set/支票激光下进90.jpg", "set/激光下进纸.txt", FeedMode::Right, 0},
        {5, "set/支票喷墨90.jpg", "set/支票喷墨上纸.txt", FeedMode::Left, 0},
    }};
    if (k < 1 || k > 5)
        return std::nullopt;
    return modes[std::size_t(k - 1)];
}

namespace {

const QString LeftTooBig = QStringLiteral("对于当前单据，左边距数值过大，需要软件自动调整吗？");
const QString LeftTooSmall = QStringLiteral("对于当前单据，左边距数值过小，需要软件自动调整吗？");
const QString TopTooBig = QStringLiteral("对于当前单据，上边距数值过大，需要软件自动调整吗？");
const QString TopTooSmall = QStringLiteral("对于当前单据，上边距数值过小，需要软件自动调整吗？");

// left chooses which margin the check tests and sets, holds tests the current margins, and value
// is what the margin becomes when the operator agrees.
struct Check {
    bool left;
    std::function<bool(const PreviewMargins &)> holds;
    QString question;
    int value;
};

} // namespace

// Checks run in order, each on the margins as already changed by the earlier ones. Example for k =
// 1: a left of 200 asks the "too big" question, and a yes sets -150, so the following "left <
// -250" check no longer holds. ask is called only for a check that holds.
PreviewMargins runFeedMarginChecks(int k, PreviewMargins m, int paperWidth, int paperHeight,
                                   const std::function<bool(const QString &)> &ask,
                                   const std::function<void(bool, int, const QString &)> &changed)
{
    const int W = PreviewSheetWidth, H = PreviewSheetHeight, PW = paperWidth, PH = paperHeight;
    std::vector<Check> checks;
    switch (k) {
    case 1:
        checks = {
            {true, [](const PreviewMargins &x) { return x.left > 150; }, LeftTooBig, -150},
            {true, [](const PreviewMargins &x) { return x.left < -250; }, LeftTooSmall, -150},
            {false, [](const PreviewMargins &x) { return x.top > 150; }, TopTooBig, -50},
            {false, [](const PreviewMargins &x) { return x.top < -150; }, TopTooSmall, -50},
        };
        break;
    case 2:
    case 5:
        checks = {
            {true, [](const PreviewMargins &x) { return x.left > 150; }, LeftTooBig, -10},
            {true, [](const PreviewMargins &x) { return x.left < -150; }, LeftTooSmall, -10},
            {false, [=](const PreviewMargins &x) { return H - x.top - PH > 150; }, TopTooSmall, H - PH - 50},
            {false, [=](const PreviewMargins &x) { return H - x.top - PH < -150; }, TopTooBig, H - PH - 50},
        };
        break;
    case 3:
    case 4: {
        // Setting left to W - PW - 45 (or 68) makes W - PW - left equal 45 (or 68), inside the
        // ±150 band. Example top: with H - PH = 301 and k = 3, 150.5 - 45 = 105.5 rounds to 106,
        // leaving 301 - 212 = 89.
        const int left = W - PW - (k == 3 ? 45 : 68);
        const int top = roundHalfEven((H - PH) / 2.0 - (k == 3 ? 45 : 50));
        checks = {
            {true, [=](const PreviewMargins &x) { return W - PW - x.left > 150; }, LeftTooSmall, left},
            {true, [=](const PreviewMargins &x) { return W - PW - x.left < -150; }, LeftTooBig, left},
            {false, [=](const PreviewMargins &x) { return H - PH - 2 * x.top > 150; }, TopTooSmall, top},
            {false, [=](const PreviewMargins &x) { return H - PH - 2 * x.top < -150; }, TopTooBig, top},
        };
        break;
    }
    default:
        // Any other mode returns the margins unchanged without asking anything.
        return m;
    }

    for (const Check &c : checks) {
        if (!c.holds(m) || !ask(c.question))
            continue;
        (c.left ? m.left : m.top) = c.value;
        const QString message = (c.left ? QStringLiteral("软件调整左边距为") : QStringLiteral("软件调整上边距为"))
                                + QString::number(c.value) + QStringLiteral("！");
        // changed is optional; an empty function is skipped, and the margin is changed all the
        // same.
        if (changed)
            changed(c.left, c.value, message);
    }
    return m;
}
