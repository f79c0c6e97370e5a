/*
 * Rules for moving one editor of the bill canvas, kept apart from the widgets. isMovable and
 * rowOffset decide which editors may move and how far later attached rows sit below the first.
 * moveGroup shifts the in-memory positions of the editor and its companions, and writeMove stores
 * the same move in the template record. readout builds the status text, while arrowStep,
 * nextPasswordBox and the Kinds table turn keys and groups into steps, focus targets and dialog
 * kinds.
 */
#include "editor/MoveRules.h"

#include "common/NumberFormat.h"

#include <Qt>

namespace moving {

namespace {

bool isAttachedItems(ItemGroup g) { return g == ItemGroup::AttachedTable1 || g == ItemGroup::AttachedTable2; }

bool isAttachedDigits(ItemGroup g)
{
    return g == ItemGroup::AttachedTable1DigitBoxes || g == ItemGroup::AttachedTable2DigitBoxes;
}

// The groups whose boxes stand on one line: a box moves sideways alone, and
// up or down the whole line goes with it.
bool isBoxLine(ItemGroup g)
{
    switch (g) {
    case ItemGroup::DigitBoxes1:
    case ItemGroup::DigitBoxes2:
    case ItemGroup::CapitalBoxes:
    case ItemGroup::PasswordBoxes1:
    case ItemGroup::PasswordBoxes2:
        return true;
    default:
        return false;
    }
}

// Rows count from 1, so row r reads rowOffsets[r − 1]; a row outside the vector, and every row
// when it is empty, gets offset 0.
int offsetOf(const std::vector<int> &rowOffsets, int row)
{
    return row >= 1 && size_t(row) <= rowOffsets.size() ? rowOffsets[size_t(row - 1)] : 0;
}

QString place(QPoint topLeft, bool keepZero)
{
    return millimetres(topLeft.x(), keepZero) + QStringLiteral("mm, ") + millimetres(topLeft.y(), keepZero)
         + QStringLiteral("mm  ）");
}

} // namespace

// For example row 3 of AttachedTable1 is refused, while row 3 of any group outside the two
// attached kinds passes.
bool isMovable(ItemGroup g, int row)
{
    return row == 1 || !(isAttachedItems(g) || isAttachedDigits(g));
}

int rowOffset(const TemplateRecord &record, ItemGroup g, int row)
{
    if (row <= 1)
        return 0;
    // Measured on item 1 of each row: with Tops of 100 in row 1 and 140 in row 3, row 3's offset
    // is 40.
    return record.placedRect(g, 1, row).Top - record.placedRect(g, 1, 1).Top;
}

void moveGroup(GroupPositions &positions, ItemGroup g, int k, QPoint to, const std::vector<int> &rowOffsets)
{
    // A k outside 1..count leaves every position as it was.
    if (k < 1 || k > positions.count)
        return;
    if (isAttachedItems(g)) {
        for (int r = 1; r <= positions.rows; ++r)
            positions(k, r) = QPoint(to.x(), to.y() + offsetOf(rowOffsets, r));
    } else if (isAttachedDigits(g)) {
        // Only column k takes the new x, but every box of every row takes the new y plus its row's
        // offset, so the rows stay one under another.
        for (int r = 1; r <= positions.rows; ++r) {
            positions(k, r).setX(to.x());
            for (int j = 1; j <= positions.count; ++j)
                positions(j, r).setY(to.y() + offsetOf(rowOffsets, r));
        }
    } else if (isBoxLine(g)) {
        // Box k moves sideways alone while all count boxes share the new y.
        positions(k).setX(to.x());
        for (int j = 1; j <= positions.count; ++j)
            positions(j).setY(to.y());
    } else {
        positions(k) = to;
    }
}

void writeMove(TemplateRecord &record, ItemGroup g, int k, QPoint to, int n)
{
    // Only Left and Top change; the rest of the rect is written back as read.
    ItemRect moved = record.rect(g, k);
    moved.Left = to.x();
    moved.Top = to.y();
    record.setRect(g, k, moved);
    // Payee, remitter and attached items stop here; the box groups go on to align the Top of boxes
    // 1..n.
    if (!(isBoxLine(g) || isAttachedDigits(g)))
        return;
    for (int j = 1; j <= n; ++j) {
        ItemRect r = record.rect(g, j);
        r.Top = to.y();
        record.setRect(g, j, r);
    }
}

QString millimetres(int pixels, bool keepZero)
{
    return numfmt::formatFloat(keepZero ? u"#0.00" : u"##.00", pixels / PixelsPerMm);
}

QString readout(ItemGroup g, int k, const QString &itemName, QPoint topLeft, Moment when)
{
    // Payee, remitter, attached items and the password lines answer at both moments; the other box
    // groups drop the box number once the drag has started.
    const bool press = when == Moment::Press;
    const QString number = QString::number(k) + QStringLiteral("位（  ");
    switch (g) {
    case ItemGroup::Payee:
    case ItemGroup::Remitter:
        return QStringLiteral("当前位置 ") + itemName + QStringLiteral("（  ") + place(topLeft, false);
    case ItemGroup::AttachedTable1:
    case ItemGroup::AttachedTable2:
        return QStringLiteral("当前位置 ") + itemName + QStringLiteral("（  ") + place(topLeft, true);
    case ItemGroup::PasswordBoxes1:
        return (press ? QStringLiteral("当前位置 （密码一排   ") : QStringLiteral("当前位置 （ 密码一排  "))
             + place(topLeft, false);
    case ItemGroup::PasswordBoxes2:
        return (press ? QStringLiteral("当前位置 （密码二排   ") : QStringLiteral("当前位置 （ 密码二排  "))
             + place(topLeft, false);
    default:
        break;
    }
    if (!press)
        return QStringLiteral("当前位置 （  ") + place(topLeft, false);
    switch (g) {
    case ItemGroup::DigitBoxes1:
        return QStringLiteral("当前位置 小写金额：") + number + place(topLeft, false);
    case ItemGroup::DigitBoxes2:
        return QStringLiteral("当前位置 ②小写金额：") + number + place(topLeft, false);
    case ItemGroup::CapitalBoxes:
        return QStringLiteral("大写金额数字：") + number + place(topLeft, false);
    default: // the attached digits of either group
        return QStringLiteral("附表１小写金额：") + number + place(topLeft, false);
    }
}

std::optional<QPoint> arrowStep(int qtKey)
{
    // Screen y grows downward, so Up is −1 in y.
    switch (qtKey) {
    case Qt::Key_Left:
        return QPoint(-1, 0);
    case Qt::Key_Right:
        return QPoint(1, 0);
    case Qt::Key_Up:
        return QPoint(0, -1);
    case Qt::Key_Down:
        return QPoint(0, 1);
    default:
        return std::nullopt;
    }
}

BoxRef nextPasswordBox(ItemGroup g, int k, int passwordBoxes1Count, int passwordBoxes2Count)
{
    // With counts 6 and 6, box 6 of group 1 hands on to box 1 of group 2; with no group-2 boxes it
    // keeps the focus.
    if (g == ItemGroup::PasswordBoxes1) {
        if (k < passwordBoxes1Count)
            return {g, k + 1};
        return passwordBoxes2Count > 0 ? BoxRef{ItemGroup::PasswordBoxes2, 1} : BoxRef{g, k};
    }
    // Any group other than PasswordBoxes1 counts as group 2 here.
    return {g, k < passwordBoxes2Count ? k + 1 : k};
}

namespace {
struct KindOf {
    ItemGroup group;
    int kind;
};
constexpr KindOf Kinds[] = {
    {ItemGroup::PasswordBoxes1, 2},
    {ItemGroup::PasswordBoxes2, 3},
    {ItemGroup::DigitBoxes1, 4},
    {ItemGroup::Payee, 5},
    {ItemGroup::Remitter, 6},
    {ItemGroup::DigitBoxes2, 7},
    {ItemGroup::AttachedTable1, 8},
    {ItemGroup::AttachedTable2, 9},
    {ItemGroup::AttachedTable1DigitBoxes, 10},
    {ItemGroup::AttachedTable2DigitBoxes, 11},
    {ItemGroup::CapitalBoxes, 12},
};
} // namespace

int itemKind(ItemGroup g)
{
    for (const KindOf &e : Kinds)
        if (e.group == g)
            return e.kind;
    // A group missing from the table gets kind 0; no entry has kind 0 or 1, so groupOfKind gives
    // nothing for them.
    return 0;
}

std::optional<ItemGroup> groupOfKind(int kind)
{
    for (const KindOf &e : Kinds)
        if (e.kind == kind)
            return e.group;
    return std::nullopt;
}

} // namespace moving
