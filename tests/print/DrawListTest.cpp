/*
 * Checks how bill items are placed and drawn. DeviceMapping turns template canvas pixels into
 * device positions: for a printer at a given dpi, or for a preview at a zoom factor, with margins
 * shifting everything. makeDrawList walks a BillContent's item groups in a fixed printing order.
 * It leaves out items that print nothing, wraps text with wrapLines into numbered lines, and gives
 * a lone currency sign in a digit box its own offset and font. The worked positions here all
 * follow the same chain: canvas pixels to millimetres, then to device pixels, then roundHalfEven.
 */
#include "print/DrawList.h"

#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

// Gives gtest a text form for QString, so failing comparisons show the characters.
static void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

const char *const Song = "AR PL UMing CN";

// Each test item has a 21-pixel-high rect, 200 wide unless given, starting at left and top on the
// canvas.
BillItem item(const QString &text, int left = 0, int top = 0, int size = 12, bool visible = true,
              const QString &name = {}, int width = 200)
{
    BillItem it;
    it.text = text;
    it.rect = QRect(left, top, width, 21);
    it.font = QFont(Song);
    it.font.setPointSize(size);
    it.visible = visible;
    it.name = name;
    return it;
}

// Margins are in tenths of a millimetre: 50 moves everything 5 mm.
DeviceMapping at600(int ml = 0, int mt = 0) { return DeviceMapping::printer(600, 600, ml, mt); }

} // namespace

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour)
{
    // Ties go to the even integer, for negative values too (-2.5 → -2); anything off a tie rounds
    // normally, so -47.33 → -47.
    struct Case { double v; int want; } cases[] = {
        {2.5, 2}, {3.5, 4}, {2.4999, 2}, {2.5001, 3}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {-47.33, -47},
    };
    for (auto c : cases)
        EXPECT_EQ(roundHalfEven(c.v), c.want) << c.v;
}

TEST(DeviceMapping, PrinterMappingAsTheTemplatesWereCalibrated)
{
    struct Case {
        const char *what;
        double dpi;
        // line is the index of a wrapped line; each line lies (size / 3.78 + 0.7) mm below the
        // previous one, so a second 12-point line at top 189 sits at 53.87 mm, which maps to 1275.
        int ml, mt, left, top, size, line;
        QPoint want;
    } cases[] = {
        {"L 378 at 600 dpi", 600, 0, 0, 378, 0, 12, 0, {2367, 0}},
        {"T 189 at 600 dpi", 600, 0, 0, 0, 189, 12, 0, {0, 1183}},
        {"second 12-point line", 600, 0, 0, 0, 189, 12, 1, {0, 1275}},
        {"top margin -20 above the origin", 600, 0, -20, 0, 0, 12, 0, {0, -47}},
        {"origin stays the origin", 600, 0, 0, 0, 0, 12, 0, {0, 0}},
        {"left margin +50 is 5 mm", 600, 50, 0, 0, 0, 12, 0, {118, 0}},
        {"1200 dpi PDF", 1200, 0, 0, 378, 189, 12, 0, {4733, 2367}},
        {"negative canvas position", 600, 0, 0, -38, -38, 12, 0, {-238, -238}},
        {"third line of a 9-point item", 600, 0, 0, 0, 0, 9, 2, {0, 146}},
        // Exact halves: divided by 180, times 7.1, times the resolution, in
        // that order, then to the even neighbour (dividing by 180/7.1 instead
        // lands a hair below or above the half and rounds the other way).
        {"L 945 with margin +50 at 300 dpi", 300, 50, 0, 945, 0, 12, 0, {3018, 0}},
        {"L 756 with margin -50 at 300 dpi", 300, -50, 0, 756, 0, 12, 0, {2307, 0}},
        {"T 1512 with margin -10 at 300 dpi", 300, 0, -10, 0, 1512, 12, 0, {0, 4722}},
    };
    // 3.78 canvas pixels make a millimetre, and a millimetre is 7.1/180 inch on the device: 378 px
    // is 100 mm, and 100 × 7.1/180 × 600 = 2366.7 → 2367; a top margin of -20 is -2 mm, so -47.33
    // → -47.
    for (const auto &c : cases) {
        auto m = DeviceMapping::printer(c.dpi, c.dpi, c.ml, c.mt);
        EXPECT_EQ(m.map(c.left, c.top, c.size, c.line), c.want) << c.what;
        // A printer mapping uses the point size as given; only the preview scales fonts.
        EXPECT_EQ(m.fontSize(c.size), c.size) << "printer fonts keep their size";
    }
}

TEST(DeviceMapping, PreviewMappingAndZoomedFonts)
{
    // Zoom 2 means two device pixels per template millimetre: 378 px is 100 mm, which maps to 200.
    auto half = DeviceMapping::preview(2, 0, 0);
    EXPECT_EQ(half.map(378, 189, 12, 0), QPoint(200, 100));
    EXPECT_EQ(half.map(0, 189, 12, 1), QPoint(0, 108)); // (12 / 3.78 + 0.7 + 50) × 2 = 107.75
    // The zoomed size comes out as 12 × 2 / 3.78 = 6.35 → 6; at zoom 3.7776 it is 11.99 → 12.
    EXPECT_EQ(half.fontSize(12), 6);
    EXPECT_EQ(DeviceMapping::preview(3.7776, 0, 0).fontSize(12), 12);
    // 1 / 3.78 would round to zero, so the size is kept at 1.
    EXPECT_EQ(DeviceMapping::preview(1, 0, 0).fontSize(1), 1) << "never a zero-size font";
    // Margins of -150 and -50 tenths are -15 and -5 mm, so the origin moves to (-15, -5) at zoom
    // 1.
    EXPECT_EQ(DeviceMapping::preview(1, -150, -50).map(0, 0, 12, 0), QPoint(-15, -5));
}

TEST(DrawList, WhichItemsAreDrawn)
{
    struct Case {
        const char *what;
        ItemGroup group;
        bool visible;
        const char *name;
        const char *text;
        bool drawn;
    } cases[] = {
        {"shown payee item", ItemGroup::Payee, true, "收款人", "甲公司", true},
        {"hidden payee item", ItemGroup::Payee, false, "收款人", "甲公司", false},
        {"payee serial number", ItemGroup::Payee, true, "打印序号", "20240101_0001", false},
        {"payee bill number", ItemGroup::Payee, true, "票据号码", "123", false},
        {"empty payee item", ItemGroup::Payee, true, "用途", "", false},
        {"hidden remitter item", ItemGroup::Remitter, false, "汇款人", "乙公司", false},
        {"remitter bill number", ItemGroup::Remitter, true, "票据号码", "123", false},
        {"shown remitter item", ItemGroup::Remitter, true, "汇款人", "乙公司", true},
        {"hidden password box", ItemGroup::PasswordBoxes1, false, "", "7", true},
        {"hidden password box 2", ItemGroup::PasswordBoxes2, false, "", "7", true},
        {"hidden digit box ①", ItemGroup::DigitBoxes1, false, "", "5", false},
        {"hidden digit box ②", ItemGroup::DigitBoxes2, false, "", "5", false},
        {"attached item, hidden", ItemGroup::AttachedTable1, false, "品名", "纸", true},
        {"attached digit", ItemGroup::AttachedTable2DigitBoxes, false, "", "3", true},
        {"capital character", ItemGroup::CapitalBoxes, true, "", "壹", true},
        {"serial number outside payee and remitter", ItemGroup::AttachedTable1, true, "打印序号", "x", true},
    };
    // Payee and remitter items print only if visible and not empty, and never 打印序号 or 票据号码;
    // password boxes, attached tables and capital boxes print even when hidden; hidden digit boxes
    // do not.
    for (const auto &c : cases) {
        BillContent bill;
        bill.items(c.group).append(item(QString::fromUtf8(c.text), 10, 10, 12, c.visible, QString::fromUtf8(c.name)));
        EXPECT_EQ(makeDrawList(bill, at600()).size(), c.drawn ? 1u : 0u) << c.what;
    }
}

TEST(DrawList, GroupsAreDrawnInTheirPrintingOrder)
{
    // Fill the groups in an order different from the printing order.
    BillContent bill;
    const ItemGroup filled[] = {ItemGroup::CapitalBoxes, ItemGroup::Remitter, ItemGroup::AttachedTable2DigitBoxes,
        ItemGroup::AttachedTable1DigitBoxes, ItemGroup::AttachedTable2, ItemGroup::AttachedTable1,
        ItemGroup::DigitBoxes2, ItemGroup::DigitBoxes1, ItemGroup::PasswordBoxes2, ItemGroup::PasswordBoxes1,
        ItemGroup::Payee};
    for (ItemGroup g : filled) {
        bill.items(g).append(item("1"));
        bill.items(g).append(item("2"));
    }
    const ItemGroup want[] = {ItemGroup::Payee, ItemGroup::PasswordBoxes1, ItemGroup::PasswordBoxes2,
        ItemGroup::DigitBoxes1, ItemGroup::DigitBoxes2, ItemGroup::AttachedTable1, ItemGroup::AttachedTable2,
        ItemGroup::AttachedTable1DigitBoxes, ItemGroup::AttachedTable2DigitBoxes, ItemGroup::Remitter,
        ItemGroup::CapitalBoxes};
    const DrawList list = makeDrawList(bill, at600());
    // 11 groups with two items each.
    ASSERT_EQ(list.size(), 22u);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Consecutive pairs share a group, so i / 2 picks the group that should come next.
        EXPECT_EQ(list[i].group, want[i / 2]) << i;
        EXPECT_EQ(list[i].item, int(i % 2)) << "items keep their canvas order";
        EXPECT_EQ(list[i].text, QString::number(i % 2 + 1));
    }
}

TEST(DrawList, CurrencySignRule)
{
    BillContent bill;
    bill.items(ItemGroup::DigitBoxes1).append(item("￥", 378, 189, 9));
    bill.items(ItemGroup::DigitBoxes1).append(item("1", 378, 189, 12));
    bill.items(ItemGroup::DigitBoxes2).append(item("￥", 378, 189, 9));
    bill.items(ItemGroup::DigitBoxes2).append(item("￥1", 378, 189, 9)); // not exactly the sign
    bill.items(ItemGroup::Payee).append(item("￥", 378, 189, 9));      // not a digit box

    const DrawList list = makeDrawList(bill, at600());
    ASSERT_EQ(list.size(), 5u);
    // Payee first: plain mapping, own font.
    EXPECT_EQ(list[0].pos, QPoint(2367, 1183));
    EXPECT_EQ(list[0].font.pointSize(), 9);
    // (100 - 0.5) mm and (50 + 0.5) mm at 600 dpi.
    const QPoint signAt(roundHalfEven(99.5 * 7.1 / 180 * 600), roundHalfEven(50.5 * 7.1 / 180 * 600));
    EXPECT_EQ(signAt, QPoint(2355, 1195));
    EXPECT_EQ(list[1].pos, signAt);
    // The lone sign prints 3 points above its own size: 9 + 3 = 12.
    EXPECT_EQ(list[1].font.pointSize(), 12);
    EXPECT_EQ(list[2].pos, QPoint(2367, 1183));
    EXPECT_EQ(list[2].font.pointSize(), 12);
    EXPECT_EQ(list[3].pos, signAt);
    EXPECT_EQ(list[4].pos, QPoint(2367, 1183));
    EXPECT_EQ(list[4].font.pointSize(), 9);

    // The preview: sign at the zoomed size plus 3 points, shifted by half a millimetre.
    const DrawList preview = makeDrawList(bill, DeviceMapping::preview(2, 0, 0));
    // 9 × 2 / 3.78 = 4.76 → 5 at zoom 2, then 3 points more.
    EXPECT_EQ(preview[1].font.pointSize(), 5 + 3);
    // Half a millimetre is one pixel at zoom 2: (200 − 1, 100 + 1).
    EXPECT_EQ(preview[1].pos, QPoint(199, 101));
    EXPECT_EQ(preview[2].font.pointSize(), 6);
}

TEST(WrapLines, BreaksLikeAMultiLineTextBox)
{
    QFont font(Song);
    font.setPointSize(12);
    QImage canvas(1, 1, QImage::Format_RGB32);
    // 3780 dots per metre is 3.78 per millimetre (96 dpi), the unit the item rects are measured
    // in.
    canvas.setDotsPerMeterX(3780);
    canvas.setDotsPerMeterY(3780);
    const QFontMetricsF fm(font, &canvas);

    const QString cjk = QStringLiteral("中华人民共和国成立");
    // Two pixels of slack fit three characters per line but not four.
    const int width = int(fm.horizontalAdvance(cjk.left(3))) + 2;
    const QStringList lines = wrapLines(cjk, font, width);
    EXPECT_EQ(lines, QStringList({"中华人", "民共和", "国成立"}));

    EXPECT_EQ(wrapLines("abc def", font, int(fm.horizontalAdvance("abc d"))), QStringList({"abc", "def"}))
        << "breaks between words, the space dropped";
    // "\r\n" counts as one break and the following "\n" as another, which leaves an empty middle
    // line.
    EXPECT_EQ(wrapLines("甲\r\n\n乙", font, 300), QStringList({"甲", "", "乙"})) << "line breaks kept";
    EXPECT_EQ(wrapLines("短", font, 300), QStringList({"短"}));
    const QStringList longWord = wrapLines("abcdefghijklmnop", font, int(fm.horizontalAdvance("abcd")) + 1);
    EXPECT_GT(longWord.size(), 1) << "a word wider than the box is broken inside";
    EXPECT_EQ(longWord.join(""), "abcdefghijklmnop");
}

TEST(DrawList, WrappedItemPrintsLineByLine)
{
    QFont font(Song);
    font.setPointSize(12);
    QImage canvas(1, 1, QImage::Format_RGB32);
    canvas.setDotsPerMeterX(3780);
    canvas.setDotsPerMeterY(3780);
    const QFontMetricsF fm(font, &canvas);

    BillContent bill;
    BillItem it = item("中华人民共和国成立", 0, 189, 12);
    // The rect holds three characters, so the nine-character text wraps into three lines.
    it.rect.setWidth(int(fm.horizontalAdvance("中华人")) + 2);
    bill.items(ItemGroup::Remitter).append(it);
    bill.items(ItemGroup::CapitalBoxes).append(item("甲\n\n乙", 0, 0, 12));

    const DrawList list = makeDrawList(bill, at600());
    ASSERT_EQ(list.size(), 5u);
    // The lines sit at 50, 53.87 and 57.75 mm, which at 23.667 device pixels per millimetre give
    // 1183, 1275 and 1367.
    const int ys[] = {1183, 1275, 1367};
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(list[j].line, j);
        EXPECT_EQ(list[j].pos, at600().map(0, 189, 12, j));
        EXPECT_NEAR(list[j].pos.y(), ys[j], 1) << "each line (12/3.78 + 0.7) mm below the last";
    }
    EXPECT_EQ(list[3].text, "甲");
    EXPECT_EQ(list[4].text, "乙");
    EXPECT_EQ(list[4].line, 2) << "an empty line keeps its place";
}

TEST(DrawList, AttachedRowsAndMarginsMoveEverything)
{
    TemplateRecord record;
    record.setAttachedTable1Count(1);
    record.setAttachedTable1Rows(2);
    record.setAttachedTable1RowSpace(100); // 10 mm
    record.setAttachedTable1Rect(1, {378, 0, 100, 20});
    record.setAttachedTable1Font(1, {"宋体", 12});
    BillContent bill = billContentFromRecord(record);
    ASSERT_EQ(bill.items(ItemGroup::AttachedTable1).size(), 2);
    bill.items(ItemGroup::AttachedTable1)[0].text = "a";
    bill.items(ItemGroup::AttachedTable1)[1].text = "b";

    const DrawList plain = makeDrawList(bill, at600());
    const DrawList moved = makeDrawList(bill, at600(50, 0));
    ASSERT_EQ(plain.size(), 2u);
    ASSERT_EQ(moved.size(), 2u);
    // A row space of 10 mm is 37.8 canvas pixels, so the second row is drawn as if its top were
    // 38.
    EXPECT_EQ(plain[1].pos, at600().map(378, 38, 12)) << "row 2 lies RowSpace lower";
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(moved[i].pos.y(), plain[i].pos.y());
        // 5 mm at 600 dpi is 118.3 → 118 device pixels; a left margin leaves the rows' y
        // unchanged.
        EXPECT_EQ(moved[i].pos.x() - plain[i].pos.x(), 118) << "+50 is 5 mm to the right";
    }
}
