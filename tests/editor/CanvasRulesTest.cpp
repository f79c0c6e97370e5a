/*
 * Checks the canvas layout and limit rules against numbers worked out by hand: where check boxes
 * for captions go, the hint text each item group shows, how many items and rows are built from a
 * template record, how points and editor rectangles stay on the panel, and where pick buttons
 * appear. Each test calls one function in the canvas namespace with fixed inputs, so a changed
 * width, margin or capacity shows up here as a changed expected value.
 */
#include "editor/CanvasRules.h"

#include <gtest/gtest.h>

using canvas::CheckBoxPlace;

TEST(CheckBoxLayout, WidthFollowsGbkBytesOfTheCaption)
{
    // 2 bytes per Chinese character, 1 per ASCII letter.
    auto places = canvas::layoutCheckBoxes({QStringLiteral("金额"), QStringLiteral("ab"), QString()});
    ASSERT_EQ(places.size(), 3u);
    // A box is 20 pixels plus 7 per GBK byte, so 4 bytes give 48, 2 give 34 and none gives 20.
    // Each box starts where the last one ended, from x 8 on the first line at y 16.
    EXPECT_EQ(places[0], (CheckBoxPlace{8, 16, 48}));
    EXPECT_EQ(places[1], (CheckBoxPlace{56, 16, 34}));
    EXPECT_EQ(places[2], (CheckBoxPlace{90, 16, 20}));
}

TEST(CheckBoxLayout, WrapsOnceXPasses730AndLaterWrapsStayOnTheSecondLine)
{
    // Each caption is 10 bytes: 90 pixels. The ninth box starts at 728 and
    // ends past 730, so the tenth starts the second line; the same happens
    // again on the second line, which then starts over at its left.
    QStringList captions(20, QStringLiteral("收款人全称"));
    auto places = canvas::layoutCheckBoxes(captions);
    ASSERT_EQ(places.size(), 20u);
    EXPECT_EQ(places[8], (CheckBoxPlace{728, 16, 90}));
    EXPECT_EQ(places[9], (CheckBoxPlace{8, 40, 90}));
    EXPECT_EQ(places[17], (CheckBoxPlace{728, 40, 90}));
    // There is no third line. The second wrap goes back to x 8 but keeps y 40, so box 19 takes the
    // same place as box 10.
    EXPECT_EQ(places[18], (CheckBoxPlace{8, 40, 90}));
    EXPECT_EQ(places[19], (CheckBoxPlace{98, 40, 90}));
}

TEST(CheckBoxLayout, ExactlyAt730DoesNotWrap)
{
    // Five boxes of 146 pixels end exactly at 730: not past it.
    auto places = canvas::layoutCheckBoxes(QStringList(5, QString(18, 'a')) << QString() << QString());
    // The five widths add up to exactly 730, so the sixth box still starts at 738 on the first
    // line. Its 20 pixels bring the run to 750, so the seventh box wraps.
    EXPECT_EQ(places[5], (CheckBoxPlace{738, 16, 20}));
    EXPECT_EQ(places[6], (CheckBoxPlace{8, 40, 20}));
}

TEST(CanvasHints, TextsPerGroup)
{
    // Each case gives the group, the item number k, the row, the name and the hint expected. The
    // group key is printed with a failure to tell the cases apart.
    struct Case {
        ItemGroup g;
        int k, row;
        QString name, hint;
    } cases[] = {
        {ItemGroup::Payee, 3, 1, QStringLiteral("收款人全称"), QStringLiteral("收款人全称")},
        {ItemGroup::Remitter, 1, 1, QStringLiteral("年"), QStringLiteral("年")},
        {ItemGroup::DigitBoxes1, 12, 1, {}, QStringLiteral("①小写金额位：12")},
        {ItemGroup::DigitBoxes2, 3, 1, {}, QStringLiteral("②小写金额位：3")},
        {ItemGroup::PasswordBoxes1, 4, 1, {}, QStringLiteral("密码一组：  4")},
        {ItemGroup::PasswordBoxes2, 5, 1, {}, QStringLiteral("密码二组：  5")},
        {ItemGroup::AttachedTable1, 2, 3, QStringLiteral("品名"), QStringLiteral("① 品名 3")},
        {ItemGroup::AttachedTable2, 2, 10, QStringLiteral("数量"), QStringLiteral("② 数量 10")},
        {ItemGroup::AttachedTable1DigitBoxes, 7, 2, {}, QStringLiteral("附表①小写金额位：2  7")},
        {ItemGroup::AttachedTable2DigitBoxes, 7, 2, {}, QStringLiteral("附表①小写金额位：2  7")},
        {ItemGroup::CapitalBoxes, 8, 1, {}, QStringLiteral("金额大写数字 8")},
    };
    // Digit and password groups ignore the name and show a fixed label with k. The password labels
    // put two spaces before k, and the attached-table digit groups show both the row (2) and k
    // (7).
    for (const Case &c : cases)
        EXPECT_EQ(canvas::hint(c.g, c.k, c.row, c.name), c.hint) << canvas::groupKey(c.g).toStdString();
}

TEST(CanvasHints, AttachedNameIsCutToFitThirtyThreeBytes)
{
    // "① " is 3 GBK bytes, so 30 bytes of name remain: 15 characters.
    QString longName(20, QChar(0x4E2D)); // 中 × 20
    EXPECT_EQ(canvas::hint(ItemGroup::AttachedTable1, 1, 1, longName),
        QStringLiteral("① ") + QString(15, QChar(0x4E2D)) + " 1");
}

TEST(CanvasRules, CountsAreCutToTheCapacities)
{
    // Counts set past capacity stay in the record as given. Only the numbers returned by
    // itemsToBuild and rowsToBuild are cut.
    TemplateRecord r;
    r.setPayeeCount(75);
    r.setDigitBoxes1Count(100);
    r.setCapitalBoxesCount(25);
    r.setPasswordBoxes2Count(-3);
    r.setAttachedTable1Count(40);
    r.setAttachedTable1Rows(12);
    r.setAttachedTable2DigitBoxesCount(5);
    r.setAttachedTable2Rows(25);
    // The capacities are Payee 60, DigitBoxes1 30, CapitalBoxes 20, AttachedTable1 30 items and 10
    // rows, and table 2 rows 20. A negative count gives 0, and a group without rows gives 1 row.
    EXPECT_EQ(canvas::itemsToBuild(r, ItemGroup::Payee), 60);
    EXPECT_EQ(canvas::itemsToBuild(r, ItemGroup::DigitBoxes1), 30);
    EXPECT_EQ(canvas::itemsToBuild(r, ItemGroup::CapitalBoxes), 20);
    EXPECT_EQ(canvas::itemsToBuild(r, ItemGroup::PasswordBoxes2), 0);
    EXPECT_EQ(canvas::itemsToBuild(r, ItemGroup::AttachedTable1), 30);
    EXPECT_EQ(canvas::rowsToBuild(r, ItemGroup::AttachedTable1), 10);
    EXPECT_EQ(canvas::rowsToBuild(r, ItemGroup::AttachedTable2DigitBoxes), 20);
    EXPECT_EQ(canvas::rowsToBuild(r, ItemGroup::Payee), 1);
    EXPECT_EQ(r.payeeCount(), 75);
}

TEST(CanvasRules, ClampIntoPanel)
{
    // On a 600 by 260 panel a point is held to 0..588 by 0..242, which is 12 and 18 pixels short
    // of the edges.
    const QSize panel(600, 260);
    struct Case {
        QPoint in, out;
    } cases[] = {
        {{10, 10}, {10, 10}},   {{-5, -1}, {0, 0}},     {{588, 242}, {588, 242}},
        {{589, 243}, {588, 242}}, {{5000, 5000}, {588, 242}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(canvas::clampIntoPanel(c.in, panel), c.out) << c.in.x() << "," << c.in.y();
    // On a 5 by 5 panel the upper bounds fall below 0, and the lower bound of 0 wins on both axes.
    EXPECT_EQ(canvas::clampIntoPanel({50, 50}, QSize(5, 5)), QPoint(0, 0));
}

TEST(CanvasRules, EditorGeometry)
{
    TemplateRecord r;
    r.setPayeeRect(1, {-4, 7, 0, 5});
    r.setCapitalBoxesRect(1, {100, 20, 16, 18});
    r.setCapitalBoxesRect(2, {120, 21, 3, 3});
    r.setAttachedTable1Rect(1, {10, 100, 40, 20});
    r.setAttachedTable1RowSpace(250); // 25 mm: 94.5 pixels, rounded to the even 94
    r.setDigitBoxes2Rect(1, {700, -3, 10, 10});
    const QSize panel(600, 260);
    // Payee's zero size is raised to 9 by 12, while its negative x is kept as given.
    EXPECT_EQ(canvas::editorGeometry(r, ItemGroup::Payee, 1, 1, panel), QRect(-4, 7, 9, 12));
    // Capital box 2 keeps its own position but takes box 1's size of 16 by 18.
    EXPECT_EQ(canvas::editorGeometry(r, ItemGroup::CapitalBoxes, 2, 1, panel), QRect(120, 21, 16, 18));
    // Row r is moved down by (r - 1) times the row space. Row 2 moves by 94.5, rounded to 94,
    // giving y 194; row 3 moves by 189, giving y 289.
    EXPECT_EQ(canvas::editorGeometry(r, ItemGroup::AttachedTable1, 1, 2, panel), QRect(10, 194, 40, 20));
    EXPECT_EQ(canvas::editorGeometry(r, ItemGroup::AttachedTable1, 1, 3, panel), QRect(10, 289, 40, 20));
    // DigitBoxes2 is held on the panel like a point: x 700 becomes 588, y -3 becomes 0, and the
    // height of 10 is raised to 12.
    EXPECT_EQ(canvas::editorGeometry(r, ItemGroup::DigitBoxes2, 1, 1, panel), QRect(588, 0, 10, 12));
}

TEST(CanvasRules, PickButtonConditions)
{
    const QString name = QStringLiteral("收款人全称");
    // With matching names, a count of 0 hides the account pick and 1 shows it. A different name
    // with a count of 3 hides it.
    EXPECT_FALSE(canvas::showsAccountPick(0, name, name));
    EXPECT_TRUE(canvas::showsAccountPick(1, name, name));
    EXPECT_FALSE(canvas::showsAccountPick(3, QStringLiteral("帐号"), name));
    // A single pick shows when the name is in the list, but not for an empty name, even when the
    // list holds an empty string.
    EXPECT_TRUE(canvas::showsSinglePick({QStringLiteral("用途"), name}, name));
    EXPECT_FALSE(canvas::showsSinglePick({QStringLiteral("用途")}, name));
    EXPECT_FALSE(canvas::showsSinglePick({QString()}, QString()));
}

// A pick button lies whole on the panel wherever the template puts its item.
TEST(CanvasRules, PickButtonsStayWholeOnThePanel)
{
    // The expected points imply an 18 by 20 button. It goes to the right of the field when it fits
    // there, else to its left, else at x 582. The field top is held to at most 240.
    const QSize panel(600, 260);
    const struct {
        const char *what;
        QRect editor;
        QSize panel;
        QPoint at;
    } cases[] = {
        {"room on the right", {10, 20, 30, 40}, panel, {40, 20}},
        {"right edge just reached", {500, 20, 82, 18}, panel, {582, 20}},
        {"field touching the right edge: on its left", {500, 20, 100, 18}, panel, {482, 20}},
        {"field ending past the edge", {550, 20, 100, 18}, panel, {532, 20}},
        {"field as wide as the panel: over its end", {0, 20, 600, 18}, panel, {582, 20}},
        {"field near the left edge and too wide", {10, 20, 590, 18}, panel, {582, 20}},
        {"field on the bottom edge", {10, 250, 30, 10}, panel, {40, 240}},
        {"field off the panel", {10000, 10000, 10000, 10000}, panel, {582, 240}},
        {"field above and left of it", {-10000, -10000, 9, 12}, panel, {0, 0}},
        {"panel smaller than a button", {5, 5, 9, 12}, {10, 10}, {0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QRect at = canvas::pickButtonGeometry(c.editor, c.editor.top(), c.panel);
        EXPECT_EQ(at, QRect(c.at, QSize(canvas::PickButtonWidth, canvas::PickButtonHeight)));
        // Containment is only checked when the panel can hold a whole button; on a 10 by 10 panel
        // the button just sits at the origin.
        if (c.panel.width() >= at.width() && c.panel.height() >= at.height()) {
            EXPECT_TRUE(QRect(QPoint(0, 0), c.panel).contains(at));
        }
    }
}
