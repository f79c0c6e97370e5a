/*
 * Tests the pure rules behind the preview: runFeedMarginChecks for each feed mode, zoom texts to
 * factors, sheet sizes and font sizes, margin text parsing, and the feed mode table. run() drives
 * runFeedMarginChecks with an ask callback answered from a queue and a message callback. It
 * records every question and message in order, so a case states exactly what is asked and
 * announced and the margins that come out.
 */
#include "print/PreviewRules.h"

#include "print/DrawList.h"

#include <deque>

#include <gtest/gtest.h>

// Lets googletest print QString values in failure messages as UTF-8.
static void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

// The prompts are compared as exact strings, so a wording change in runFeedMarginChecks must be
// matched here.
const QString LeftBig = "对于当前单据，左边距数值过大，需要软件自动调整吗？";
const QString LeftSmall = "对于当前单据，左边距数值过小，需要软件自动调整吗？";
const QString TopBig = "对于当前单据，上边距数值过大，需要软件自动调整吗？";
const QString TopSmall = "对于当前单据，上边距数值过小，需要软件自动调整吗？";

struct CheckRun {
    QStringList asked;
    QStringList messages;
    PreviewMargins result;
};

CheckRun run(int k, PreviewMargins m, int pw, int ph, std::deque<bool> answers)
{
    CheckRun r;
    r.result = runFeedMarginChecks(
        k, m, pw, ph,
        [&](const QString &q) {
            r.asked << q;
            // Once the queue is empty every further question gets no, so a case with too few
            // answers shows up as an unchanged margin.
            bool a = !answers.empty() && answers.front();
            if (!answers.empty())
                answers.pop_front();
            return a;
        },
        [&](bool, int, const QString &msg) { r.messages << msg; });
    return r;
}

} // namespace

TEST(FeedMarginChecks, TheChecksOfEachMode)
{
    struct Case {
        const char *what;
        int k, pw, ph;
        PreviewMargins before;
        std::deque<bool> answers;
        QStringList asked;
        QStringList messages;
        PreviewMargins after;
    } cases[] = {
        {"mode 2, top too far from the sheet's bottom", 2, 1710, 800, {0, 0}, {true},
         {TopSmall}, {"软件调整上边距为1250！"}, {0, 1250}},
        {"mode 3, both margins corrected", 3, 1710, 800, {0, 0}, {true, true},
         {LeftSmall, TopSmall}, {"软件调整左边距为1215！", "软件调整上边距为605！"}, {1215, 605}},
        {"mode 4 has its own values", 4, 1710, 800, {0, 0}, {true, true},
         {LeftSmall, TopSmall}, {"软件调整左边距为1192！", "软件调整上边距为600！"}, {1192, 600}},
        {"mode 1 tolerates -200 on the left", 1, 1710, 800, {-200, 0}, {}, {}, {}, {-200, 0}},
        {"mode 1 below -250", 1, 1710, 800, {-251, 151}, {true, true},
         {LeftSmall, TopBig}, {"软件调整左边距为-150！", "软件调整上边距为-50！"}, {-150, -50}},
        {"mode 1 answered no keeps the margins", 1, 1710, 800, {151, -151}, {false, false},
         {LeftBig, TopSmall}, {}, {151, -151}},
        {"mode 5 left too big, then top too big", 5, 1710, 800, {151, 1500}, {true, true},
         {LeftBig, TopBig}, {"软件调整左边距为-10！", "软件调整上边距为1250！"}, {-10, 1250}},
        {"mode 2 at the bounds asks nothing", 2, 1710, 800, {150, 1150}, {}, {}, {}, {150, 1150}},
        {"mode 3 with an odd paper height rounds half to even", 3, 1710, 801, {1215, 0}, {true},
         {TopSmall}, {"软件调整上边距为604！"}, {1215, 604}},
        {"unknown mode", 6, 1710, 800, {999, 999}, {}, {}, {}, {999, 999}},
    };
    // run takes the answers by value, so popping them does not alter the case table.
    for (auto &c : cases) {
        const CheckRun r = run(c.k, c.before, c.pw, c.ph, c.answers);
        EXPECT_EQ(r.asked, c.asked) << c.what;
        EXPECT_EQ(r.messages, c.messages) << c.what;
        EXPECT_EQ(r.result, c.after) << c.what;
    }
}

TEST(PreviewRules, ZoomSheetAndFonts)
{
    struct Case { const char *text; double f; QSize sheet; int font12; } cases[] = {
        {"25%", 1, {297, 210}, 3},
        {"50%", 2, {594, 420}, 6},
        {"75%", 3, {891, 630}, 10},
        {"100%", 3.7776, {1122, 793}, 12},
    };
    for (const auto &c : cases) {
        // Exact equality on doubles: each factor must come back as exactly the value listed.
        ASSERT_EQ(zoomFactor(c.text), c.f) << c.text;
        // The sheet is landscape A4 in millimetres times the factor, rounded: at 100%, 297 ×
        // 3.7776 = 1121.9 gives 1122 and 210 × 3.7776 = 793.3 gives 793.
        EXPECT_EQ(previewSheetPixels(PreviewSheetWidth, PreviewSheetHeight, c.f), c.sheet) << c.text;
        EXPECT_EQ(DeviceMapping::preview(c.f, 0, 0).fontSize(12), c.font12) << c.text;
    }
    EXPECT_FALSE(zoomFactor("60%"));
    // Zero dimensions must give an empty size, not a failure.
    EXPECT_EQ(previewSheetPixels(0, 0, 2), QSize(0, 0)) << "no sheet before a feed picture is chosen";
}

TEST(PreviewRules, MarginText)
{
    // Only ASCII digits with an optional sign and surrounding spaces are accepted. -3000 is
    // accepted, while 3001, a bare sign, a decimal, trailing letters, a full-width digit and
    // values too big for an int are rejected.
    EXPECT_EQ(parseMarginText("-150"), -150);
    EXPECT_EQ(parseMarginText(" 25 "), 25);
    EXPECT_EQ(parseMarginText("+7"), 7);
    EXPECT_EQ(parseMarginText("-3000"), -3000);
    for (const char *bad : {"", "-", "1.5", "12a", "９", "99999999999", "3001", "-2147483648"})
        EXPECT_FALSE(parseMarginText(QString::fromUtf8(bad))) << bad;
}

TEST(PreviewRules, FeedModes)
{
    // Mode 1 is the only one with direction 1; modes 2 to 5 have 0, and 0 and 6 lie outside the
    // table.
    EXPECT_EQ(feedMode(1)->feedDirection, 1);
    for (int k = 2; k <= 5; ++k)
        EXPECT_EQ(feedMode(k)->feedDirection, 0) << k;
    EXPECT_EQ(feedMode(3)->picture, "set/支票激光上进90.jpg");
    EXPECT_EQ(feedMode(5)->text, "set/支票喷墨上纸.txt");
    EXPECT_FALSE(feedMode(0));
    EXPECT_FALSE(feedMode(6));
}
