/*
 * Tests the paper-size strip's rules on a TemplateRecord. Typed width or height text is parsed,
 * clamped to 100–3000 and stored, and the panel size in pixels is returned. Arrow clicks store a
 * number directly, and the feed direction and margins are copied in as given.
 */
#include "editor/SizeStrip.h"

#include <gtest/gtest.h>

namespace {

struct TypedCase {
    const char *text;
    bool ok;
    int position;
    int panel;
};

class TypedPaperSize : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedPaperSize, LimitedToTheRangeOrRefused)
{
    const TypedCase &c = GetParam();
    // Each case runs once for width and once for height; the other dimension must keep its 1500 or
    // 900.
    for (bool width : {true, false}) {
        SCOPED_TRACE(width ? "width" : "height");
        TemplateRecord record;
        record.setPaperWidth(1500);
        record.setPaperHeight(900);
        const QString text = QString::fromUtf8(c.text);
        sizestrip::PaperSize r = width ? sizestrip::applyPaperWidthText(record, text)
                                       : sizestrip::applyPaperHeightText(record, text);
        EXPECT_EQ(r.ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(r.position, c.position);
            EXPECT_EQ(r.panelPixels, c.panel);
            EXPECT_TRUE(r.error.isEmpty());
            EXPECT_EQ(width ? record.paperWidth() : record.paperHeight(), c.position);
            EXPECT_EQ(width ? record.paperHeight() : record.paperWidth(), width ? 900 : 1500);
        } else {
            // Anything that is not a plain integer, after trimming and an optional sign, is
            // refused with this one message and leaves the record untouched.
            EXPECT_EQ(r.error, QStringLiteral("应该输入数字！"));
            EXPECT_EQ(record.paperWidth(), 1500);
            EXPECT_EQ(record.paperHeight(), 900);
        }
    }
}

// Panel pixels are the position × 0.378, rounded half to even. For example, 100 gives 37.8,
// rounded to 38, and 3000 gives 1134. A number too large for an int still clamps to 3000.
INSTANTIATE_TEST_SUITE_P(
    SizeStrip, TypedPaperSize,
    ::testing::Values(TypedCase{"50", true, 100, 38},       // below the range: the lower bound
                      TypedCase{"3001", true, 3000, 1134},  // above it: the upper bound
                      TypedCase{"-20", true, 100, 38},
                      TypedCase{"99999999999999999999", true, 3000, 1134},
                      TypedCase{" 1234 ", true, 1234, 466}, // 466.452
                      TypedCase{"+1000", true, 1000, 378},
                      TypedCase{"250", true, 250, 94},      // 94.5, to the even 94
                      TypedCase{"750", true, 750, 284},     // 283.5, to the even 284
                      TypedCase{"", false, 0, 0},
                      TypedCase{"12.5", false, 0, 0},
                      TypedCase{"12a", false, 0, 0},
                      TypedCase{"-", false, 0, 0},
                      TypedCase{"１２０", false, 0, 0}));

TEST(SizeStrip, ArrowClickStoresThePositionAndSizesThePanel)
{
    TemplateRecord record;
    sizestrip::PaperSize w = sizestrip::applyPaperWidth(record, 2250);
    sizestrip::PaperSize h = sizestrip::applyPaperHeight(record, 110);
    EXPECT_EQ(record.paperWidth(), 2250);
    EXPECT_EQ(w.panelPixels, 850); // 850.5, to the even 850
    EXPECT_EQ(record.paperHeight(), 110);
    EXPECT_EQ(h.panelPixels, 42);  // 41.58
}

TEST(SizeStrip, FeedDirectionAndMargins)
{
    TemplateRecord record;
    record.setFeedDirection(2);
    // true stores 1 and false stores 0, whatever the earlier value of 2.
    sizestrip::setFeedDirection(record, true);
    EXPECT_EQ(record.feedDirection(), 1);
    sizestrip::setFeedDirection(record, false);
    EXPECT_EQ(record.feedDirection(), 0);
    // Margins are stored as given, negative ones too.
    sizestrip::copyMargins(record, -35, 12);
    EXPECT_EQ(record.leftMargin(), -35);
    EXPECT_EQ(record.topMargin(), 12);
}

} // namespace
