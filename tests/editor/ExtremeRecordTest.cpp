/*
 * Checks that template records holding values far outside every valid range are still read,
 * clamped into range and noted, and that a canvas built from them stays finite. The fixture builds
 * one ordinary record, and each table case copies it, plants extreme values through the record's
 * setters, writes the bytes to a template file, and loads it back through loadTemplateRecord. The
 * loaded record then rebuilds one shared BillCanvas, and each case checks both the clamped record
 * fields and the geometry of the built editors. A final pass writes the untouched record and
 * expects no note and an exact byte round trip.
 */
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
    // Lays out a small but complete template, so that every clamped field has an editor on the
    // canvas to check: two payees with a pick set, one remitter, two rows of digit boxes, password
    // and capital boxes, and an attached table of 3 rows with its own digit boxes.
    ExtremeRecordTest()
    {
        // The bitmap goes into the app directory before any canvas is built from this record.
        app.write("search.bmp", pickButtonBmp());
        add(ItemGroup::Payee, 2, {10, 10, 80, 20});
        record.setPayeeName(1, QStringLiteral("收款人"));
        record.setPayeePickSetCount(1);
        record.setPayeePickSetName(1, QStringLiteral("收款人"));
        record.setPrintFlag(1, true);
        record.setPrintFlag(2, true);
        add(ItemGroup::Remitter, 1, {10, 40, 80, 20});
        add(ItemGroup::DigitBoxes1, 3, {200, 60, 12, 16});
        // Print flag 61 is set along with the payee flags 1 and 2; the value is taken as the
        // record stores it.
        record.setPrintFlag(61, true);
        add(ItemGroup::DigitBoxes2, 3, {200, 90, 12, 16});
        add(ItemGroup::PasswordBoxes1, 2, {300, 100, 12, 16});
        add(ItemGroup::CapitalBoxes, 2, {300, 130, 16, 18});
        add(ItemGroup::AttachedTable1, 2, {20, 200, 50, 18});
        add(ItemGroup::AttachedTable1DigitBoxes, 2, {250, 200, 12, 16});
        // At 3 rows and a spacing of 50, the attached editors sit 19 pixels apart, which the
        // INT_MAX rectangle case relies on.
        record.setAttachedTable1Rows(3);
        record.setAttachedTable1RowSpace(50);
        // A paper of 2400 by 800 is in range, so the clean record at the end loads without a note.
        record.setPaperWidth(2400);
        record.setPaperHeight(800);
    }

    // n items of group g, side by side from r.
    void add(ItemGroup g, int n, ItemRect r)
    {
        record.setCount(g, n);
        for (int k = 1; k <= n; ++k) {
            // Items are spaced by their width plus 2, e.g. digit boxes of width 12 from Left 200
            // land at 200, 214 and 228, and capital boxes of width 16 from 300 put box 2 at 318.
            record.setRect(g, k, {r.Left + (r.Width + 2) * (k - 1), r.Top, r.Width, r.Height});
            record.setFont(g, k, {QStringLiteral("宋体"), 10});
        }
    }

    // Each fixture gets its own app directory, scripted prompter and 700 × 400 host window, so
    // files and canvases do not leak between tests.
    TestAppDir app;
    ScriptedPrompter prompter;
    CanvasHostWindow stage{QSize(700, 400)};
    TemplateRecord record;
};

TEST_F(ExtremeRecordTest, IsReadIntoTheValidRangesNotedAndBuiltWithoutOverflow)
{
    const int Max = INT_MAX, Min = INT_MIN;
    // Each case pairs a mutation applied to a fresh copy of the record with a check run on the
    // loaded record and the rebuilt canvas.
    struct Case {
        const char *what;
        std::function<void(TemplateRecord &)> extreme;
        std::function<void(const TemplateRecord &, const BillCanvas &)> check;
    } cases[] = {
        {"font sizes INT_MIN and INT_MAX",
         [&](TemplateRecord &r) {
             for (int k = 1; k <= 3; ++k)
                 r.setDigitBoxes1Font(k, {QStringLiteral("宋体"), Min});
             r.setPayeeFont(1, {QStringLiteral("宋体"), Max});
             r.setAttachedTable1DigitBoxesFont(1, {QStringLiteral("宋体"), Max});
         },
         [](const TemplateRecord &r, const BillCanvas &c) {
             EXPECT_EQ(r.digitBoxes1Font(1).Size, 0); // as a font never set up: the default size
             EXPECT_EQ(render::signFontSize(r.digitBoxes1Font(1).Size), 1);
             EXPECT_EQ(r.payeeFont(1).Size, 200);
             EXPECT_EQ(c.editor(ItemGroup::Payee, 1)->font().pointSize(), 200);
             EXPECT_EQ(c.editor(ItemGroup::AttachedTable1DigitBoxes, 2, 3)->font().pointSize(), 200);
         }},
        {"rectangles near INT_MAX",
         [&](TemplateRecord &r) {
             // Every rectangle field is clamped to at most 10000 on load, whatever its distance
             // from INT_MAX, so editor geometry sums such as 10000 + 2 × 19 cannot overflow.
             r.setPayeeRect(1, {Max - 1, Max - 2, Max, Max - 3});
             r.setAttachedTable1DigitBoxesRect(1, {Max, Max, Max, Max});
         },
         [](const TemplateRecord &r, const BillCanvas &c) {
             EXPECT_EQ(r.payeeRect(1), (ItemRect{10000, 10000, 10000, 10000}));
             EXPECT_EQ(c.editor(ItemGroup::Payee, 1)->geometry(), QRect(10000, 10000, 10000, 10000));
             // The pick button stays on the 700 × 400 panel.
             EXPECT_EQ(c.accountButton(ItemGroup::Payee, 1)->pos(), QPoint(682, 380));
             // 50 tenths a row: 19 pixels, twice.
             EXPECT_EQ(
                 c.editor(ItemGroup::AttachedTable1DigitBoxes, 1, 3)->geometry(), QRect(10000, 10038, 10000, 10000));
         }},
        {"rectangles near INT_MIN",
         [&](TemplateRecord &r) {
             // Lefts and tops clamp up to -10000, while widths and heights clamp to 0, even -1;
             // the editor then falls back to the canvas minimum size.
             r.setRemitterRect(1, {Min, Min + 1, Min, -1});
             r.setCapitalBoxesRect(1, {Min, Min, Min, Min});
         },
         [](const TemplateRecord &r, const BillCanvas &c) {
             EXPECT_EQ(r.remitterRect(1), (ItemRect{-10000, -10000, 0, 0}));
             EXPECT_EQ(c.editor(ItemGroup::Remitter, 1)->geometry(),
                       QRect(-10000, -10000, canvas::MinEditorWidth, canvas::MinEditorHeight));
             // Only capital box 1 was damaged, and box 2 keeps its own rectangle at 300 + (16 + 2)
             // = 318.
             EXPECT_EQ(c.editor(ItemGroup::CapitalBoxes, 2)->pos(), QPoint(318, 130));
         }},
        {"row spacing INT_MAX, rows INT_MAX",
         [&](TemplateRecord &r) {
             // Spacing clamps to 3000 and rows to 20, yet only 10 attached item rows are built
             // against 20 digit box rows, so both row counts are checked separately.
             r.setAttachedTable1RowSpace(Max);
             r.setAttachedTable1Rows(Max);
         },
         [](const TemplateRecord &r, const BillCanvas &c) {
             EXPECT_EQ(r.attachedTable1RowSpace(), 3000);
             EXPECT_EQ(r.attachedTable1Rows(), 20);
             EXPECT_EQ(c.builtRows(ItemGroup::AttachedTable1), 10);
             EXPECT_EQ(c.builtRows(ItemGroup::AttachedTable1DigitBoxes), 20);
             // 300 mm a row: 1134 pixels.
             EXPECT_EQ(c.editor(ItemGroup::AttachedTable1DigitBoxes, 2, 20)->y(), 200 + 19 * 1134);
             // rowOffset for row 10 is nine spacings of 1134 pixels, the same step the editors
             // use.
             EXPECT_EQ(moving::rowOffset(r, ItemGroup::AttachedTable1, 10), 9 * 1134);
         }},
        {"row spacing INT_MIN, rows INT_MIN",
         [&](TemplateRecord &r) {
             // Negative spacing and rows clamp to 0, and no attached editor is built at all.
             r.setAttachedTable1RowSpace(Min);
             r.setAttachedTable1Rows(Min);
         },
         [](const TemplateRecord &r, const BillCanvas &c) {
             EXPECT_EQ(r.attachedTable1RowSpace(), 0);
             EXPECT_EQ(r.attachedTable1Rows(), 0);
             EXPECT_TRUE(c.editors(ItemGroup::AttachedTable1).isEmpty());
         }},
        {"negative counts",
         [&](TemplateRecord &r) {
             // Counts and pick set counts below zero read as 0, so the groups build no editors.
             r.setPayeeCount(-1);
             r.setPasswordBoxes1Count(Min);
             r.setRemitterPickSetCount(Min);
             r.setPayeePickSetCount(-3);
         },
         [](const TemplateRecord &r, const BillCanvas &c) {
             EXPECT_EQ(r.payeeCount(), 0);
             EXPECT_EQ(r.passwordBoxes1Count(), 0);
             EXPECT_EQ(r.remitterPickSetCount(), 0);
             EXPECT_EQ(r.payeePickSetCount(), 0);
             EXPECT_TRUE(c.editors(ItemGroup::Payee).isEmpty());
             EXPECT_TRUE(c.editors(ItemGroup::PasswordBoxes1).isEmpty());
         }},
        {"counts INT_MAX",
         [&](TemplateRecord &r) {
             // Each group has its own ceiling: 60 for remitters, attached digit boxes and pick
             // sets, but 30 for the second password boxes.
             r.setRemitterCount(Max);
             r.setPasswordBoxes2Count(Max);
             r.setAttachedTable2DigitBoxesCount(Max);
             r.setPayeePickSetCount(Max);
         },
         [](const TemplateRecord &r, const BillCanvas &c) {
             EXPECT_EQ(r.remitterCount(), 60);
             EXPECT_EQ(r.passwordBoxes2Count(), 30);
             EXPECT_EQ(r.attachedTable2DigitBoxesCount(), 60);
             EXPECT_EQ(r.payeePickSetCount(), 60);
             EXPECT_EQ(c.builtCount(ItemGroup::Remitter), 60);
             EXPECT_EQ(c.builtCount(ItemGroup::PasswordBoxes2), 30);
         }},
        {"huge margins and paper sizes",
         [&](TemplateRecord &r) {
             // Margins clamp symmetrically to ±3000, the paper width to 3000, and a negative paper
             // height to 0.
             r.setLeftMargin(Max);
             r.setTopMargin(Min);
             r.setPaperWidth(Max);
             r.setPaperHeight(Min);
         },
         [](const TemplateRecord &r, const BillCanvas &) {
             EXPECT_EQ(r.leftMargin(), 3000);
             EXPECT_EQ(r.topMargin(), -3000);
             EXPECT_EQ(r.paperWidth(), 3000);
             EXPECT_EQ(r.paperHeight(), 0); // as a paper size never set up
         }},
        {"an entry beyond the count",
         [&](TemplateRecord &r) {
             // Entries past the count are still clamped on load, but the canvas builds only the
             // three counted digit boxes.
             r.setDigitBoxes1Rect(30, {Max, Min, Max, Min});
             r.setPasswordBoxes1Font(60, {QStringLiteral("宋体"), Max});
         },
         [](const TemplateRecord &r, const BillCanvas &c) {
             EXPECT_EQ(r.digitBoxes1Rect(30), (ItemRect{10000, -10000, 10000, 0}));
             EXPECT_EQ(r.passwordBoxes1Font(60).Size, 200);
             EXPECT_EQ(c.builtCount(ItemGroup::DigitBoxes1), 3);
         }},
    };

    // One canvas serves every case, so each rebuild must replace the previous case's editors.
    BillCanvas canvas(stage.host, app.appDir(), prompter);
    TemplateRecord loaded;
    const QString path = app.path("danju/b/extreme.dat");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a copy of the clean record, so the extremes of one case never
        // carry into the next.
        TemplateRecord extreme = record;
        c.extreme(extreme);
        app.write("danju/b/extreme.dat", extreme.bytes());
        // The load must come back false even for these files, and the only sign of clamping is the
        // note naming the path.
        ASSERT_FALSE(loadTemplateRecord(path, loaded));
        EXPECT_EQ(loaded.outOfRangeNote(), QStringLiteral("票据参数超出范围，已按有效范围读取：") + path);
        canvas.rebuildCanvas(loaded);
        // Pending events are processed before checking, so that the geometry read by the checks
        // reflects the rebuilt canvas.
        QApplication::processEvents();
        c.check(loaded, canvas);
    }

    // The same record without the extremes is not noted.
    app.write("danju/b/extreme.dat", record.bytes());
    // The same `loaded` object is reused, so the absent note also proves that a load clears the
    // note of the previous file.
    ASSERT_FALSE(loadTemplateRecord(path, loaded));
    EXPECT_FALSE(loaded.outOfRangeNote());
    // A clean record survives write and read byte for byte.
    EXPECT_EQ(loaded.bytes(), record.bytes());
}

} // namespace
