#include "editor/BillCanvas.h"
#include "editor/CanvasRules.h"
#include "editor/MoveRules.h"
#include "render/DigitBoxes.h"

#include "support/CanvasHostWindow.h"
#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"

#include <QApplication>
#include <QToolButton>

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

// Template records with values no template should hold (a damaged file, a
// file from elsewhere) are read into the valid ranges and noted, and the
// canvas built from them computes nothing that overflows. Run under the
// sanitizers, an overflow ends the test program.
class ExtremeRecordTest : public ::testing::Test {
protected:
    ExtremeRecordTest()
    {
        app.write("search.bmp", pickButtonBmp());
        add(ItemGroup::skr, 2, {10, 10, 80, 20});
        record.set_skr_Name(1, QStringLiteral("收款人"));
        record.set_skr_Select_Count(1);
        record.set_skr_Select_Name(1, QStringLiteral("收款人"));
        record.set_Print_Flag(1, true);
        record.set_Print_Flag(2, true);
        add(ItemGroup::hkr, 1, {10, 40, 80, 20});
        add(ItemGroup::XiaoXie1, 3, {200, 60, 12, 16});
        record.set_Print_Flag(61, true);
        add(ItemGroup::XiaoXie2, 3, {200, 90, 12, 16});
        add(ItemGroup::Mima1, 2, {300, 100, 12, 16});
        add(ItemGroup::DaXie, 2, {300, 130, 16, 18});
        add(ItemGroup::fb1, 2, {20, 200, 50, 18});
        add(ItemGroup::fb1_XiaoXie, 2, {250, 200, 12, 16});
        record.set_fb1_Rows(3);
        record.set_fb1_RowSpace(50);
        record.set_Paper_Width(2400);
        record.set_Paper_Height(800);
    }

    // n items of group g, side by side from r.
    void add(ItemGroup g, int n, ItemRect r)
    {
        record.setCount(g, n);
        for (int k = 1; k <= n; ++k) {
            record.setRect(g, k, {r.Left + (r.Width + 2) * (k - 1), r.Top, r.Width, r.Height});
            record.setFont(g, k, {QStringLiteral("宋体"), 10});
        }
    }

    TestAppDir app;
    ScriptedPrompter prompter;
    CanvasHostWindow stage{QSize(700, 400)};
    DanJuCanShu record;
};

TEST_F(ExtremeRecordTest, IsReadIntoTheValidRangesNotedAndBuiltWithoutOverflow)
{
    const int Max = INT_MAX, Min = INT_MIN;
    struct Case {
        const char *what;
        std::function<void(DanJuCanShu &)> extreme;
        std::function<void(const DanJuCanShu &, const BillCanvas &)> check;
    } cases[] = {
        {"font sizes INT_MIN and INT_MAX",
         [&](DanJuCanShu &r) {
             for (int k = 1; k <= 3; ++k)
                 r.set_XiaoXie1_Font(k, {QStringLiteral("宋体"), Min});
             r.set_skr_Font(1, {QStringLiteral("宋体"), Max});
             r.set_fb1_XiaoXie_Font(1, {QStringLiteral("宋体"), Max});
         },
         [](const DanJuCanShu &r, const BillCanvas &c) {
             EXPECT_EQ(r.XiaoXie1_Font(1).Size, 0); // as a font never set up: the default size
             EXPECT_EQ(render::signFontSize(r.XiaoXie1_Font(1).Size), 1);
             EXPECT_EQ(r.skr_Font(1).Size, 200);
             EXPECT_EQ(c.editor(ItemGroup::skr, 1)->font().pointSize(), 200);
             EXPECT_EQ(c.editor(ItemGroup::fb1_XiaoXie, 2, 3)->font().pointSize(), 200);
         }},
        {"rectangles near INT_MAX",
         [&](DanJuCanShu &r) {
             r.set_skr_Rect(1, {Max - 1, Max - 2, Max, Max - 3});
             r.set_fb1_XiaoXie_Rect(1, {Max, Max, Max, Max});
         },
         [](const DanJuCanShu &r, const BillCanvas &c) {
             EXPECT_EQ(r.skr_Rect(1), (ItemRect{10000, 10000, 10000, 10000}));
             EXPECT_EQ(c.editor(ItemGroup::skr, 1)->geometry(), QRect(10000, 10000, 10000, 10000));
             EXPECT_EQ(c.accountButton(ItemGroup::skr, 1)->pos(), QPoint(20000, 10000));
             // 50 tenths a row: 19 pixels, twice.
             EXPECT_EQ(c.editor(ItemGroup::fb1_XiaoXie, 1, 3)->geometry(), QRect(10000, 10038, 10000, 10000));
         }},
        {"rectangles near INT_MIN",
         [&](DanJuCanShu &r) {
             r.set_hkr_Rect(1, {Min, Min + 1, Min, -1});
             r.set_DaXie_Rect(1, {Min, Min, Min, Min});
         },
         [](const DanJuCanShu &r, const BillCanvas &c) {
             EXPECT_EQ(r.hkr_Rect(1), (ItemRect{-10000, -10000, 0, 0}));
             EXPECT_EQ(c.editor(ItemGroup::hkr, 1)->geometry(),
                       QRect(-10000, -10000, canvas::MinEditorWidth, canvas::MinEditorHeight));
             EXPECT_EQ(c.editor(ItemGroup::DaXie, 2)->pos(), QPoint(318, 130));
         }},
        {"row spacing INT_MAX, rows INT_MAX",
         [&](DanJuCanShu &r) {
             r.set_fb1_RowSpace(Max);
             r.set_fb1_Rows(Max);
         },
         [](const DanJuCanShu &r, const BillCanvas &c) {
             EXPECT_EQ(r.fb1_RowSpace(), 3000);
             EXPECT_EQ(r.fb1_Rows(), 20);
             EXPECT_EQ(c.builtRows(ItemGroup::fb1), 10);
             EXPECT_EQ(c.builtRows(ItemGroup::fb1_XiaoXie), 20);
             // 300 mm a row: 1134 pixels.
             EXPECT_EQ(c.editor(ItemGroup::fb1_XiaoXie, 2, 20)->y(), 200 + 19 * 1134);
             EXPECT_EQ(moving::rowOffset(r, ItemGroup::fb1, 10), 9 * 1134);
         }},
        {"row spacing INT_MIN, rows INT_MIN",
         [&](DanJuCanShu &r) {
             r.set_fb1_RowSpace(Min);
             r.set_fb1_Rows(Min);
         },
         [](const DanJuCanShu &r, const BillCanvas &c) {
             EXPECT_EQ(r.fb1_RowSpace(), 0);
             EXPECT_EQ(r.fb1_Rows(), 0);
             EXPECT_TRUE(c.editors(ItemGroup::fb1).isEmpty());
         }},
        {"negative counts",
         [&](DanJuCanShu &r) {
             r.set_skr_Count(-1);
             r.set_Mima1_Count(Min);
             r.set_hkr_Select_Count(Min);
             r.set_skr_Select_Count(-3);
         },
         [](const DanJuCanShu &r, const BillCanvas &c) {
             EXPECT_EQ(r.skr_Count(), 0);
             EXPECT_EQ(r.Mima1_Count(), 0);
             EXPECT_EQ(r.hkr_Select_Count(), 0);
             EXPECT_EQ(r.skr_Select_Count(), 0);
             EXPECT_TRUE(c.editors(ItemGroup::skr).isEmpty());
             EXPECT_TRUE(c.editors(ItemGroup::Mima1).isEmpty());
         }},
        {"counts INT_MAX",
         [&](DanJuCanShu &r) {
             r.set_hkr_Count(Max);
             r.set_Mima2_Count(Max);
             r.set_fb2_XiaoXie_Count(Max);
             r.set_skr_Select_Count(Max);
         },
         [](const DanJuCanShu &r, const BillCanvas &c) {
             EXPECT_EQ(r.hkr_Count(), 60);
             EXPECT_EQ(r.Mima2_Count(), 30);
             EXPECT_EQ(r.fb2_XiaoXie_Count(), 60);
             EXPECT_EQ(r.skr_Select_Count(), 60);
             EXPECT_EQ(c.builtCount(ItemGroup::hkr), 60);
             EXPECT_EQ(c.builtCount(ItemGroup::Mima2), 30);
         }},
        {"huge margins and paper sizes",
         [&](DanJuCanShu &r) {
             r.set_Left_Margin(Max);
             r.set_Top_Margin(Min);
             r.set_Paper_Width(Max);
             r.set_Paper_Height(Min);
         },
         [](const DanJuCanShu &r, const BillCanvas &) {
             EXPECT_EQ(r.Left_Margin(), 3000);
             EXPECT_EQ(r.Top_Margin(), -3000);
             EXPECT_EQ(r.Paper_Width(), 3000);
             EXPECT_EQ(r.Paper_Height(), 0); // as a paper size never set up
         }},
        {"an entry beyond the count",
         [&](DanJuCanShu &r) {
             r.set_XiaoXie1_Rect(30, {Max, Min, Max, Min});
             r.set_Mima1_Font(60, {QStringLiteral("宋体"), Max});
         },
         [](const DanJuCanShu &r, const BillCanvas &c) {
             EXPECT_EQ(r.XiaoXie1_Rect(30), (ItemRect{10000, -10000, 10000, 0}));
             EXPECT_EQ(r.Mima1_Font(60).Size, 200);
             EXPECT_EQ(c.builtCount(ItemGroup::XiaoXie1), 3);
         }},
    };

    BillCanvas canvas(stage.host, app.appDir(), prompter);
    DanJuCanShu loaded;
    const QString path = app.path("danju/b/extreme.dat");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DanJuCanShu extreme = record;
        c.extreme(extreme);
        app.write("danju/b/extreme.dat", extreme.bytes());
        ASSERT_FALSE(Read_Danju_CanShu(path, loaded));
        EXPECT_EQ(loaded.outOfRangeNote(), QStringLiteral("票据参数超出范围，已按有效范围读取：") + path);
        canvas.Create_Edit_Label(loaded);
        QApplication::processEvents();
        c.check(loaded, canvas);
    }

    // The same record without the extremes is not noted.
    app.write("danju/b/extreme.dat", record.bytes());
    ASSERT_FALSE(Read_Danju_CanShu(path, loaded));
    EXPECT_FALSE(loaded.outOfRangeNote());
    EXPECT_EQ(loaded.bytes(), record.bytes());
}

} // namespace
