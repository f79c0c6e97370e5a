#pragma once
#include "templates/TemplateRecord.h"

#include <QPoint>
#include <QString>

#include <optional>
#include <vector>

// What moving an editor of the bill canvas does, without the widgets: which
// editors may be moved, which others come along, what is written into the
// template record, and the millimetre readout shown while moving.
namespace moving {

inline constexpr double PixelsPerMm = 3.78;

// Only the first row of an attached group is moved; the later rows follow it.
bool isMovable(ItemGroup g, int row);

// Pixels row (from 1) of an attached group lies below its first row; 0 for
// the first row and for the groups without rows.
int rowOffset(const TemplateRecord &record, ItemGroup g, int row);

// Where the editors of one group stand on the canvas, row by row as the
// canvas keeps them: item k of row r at index (r − 1) × count + (k − 1).
struct GroupPositions {
    int count = 0;
    int rows = 1;
    std::vector<QPoint> at;

    QPoint &operator()(int k, int row = 1) { return at[size_t((row - 1) * count + (k - 1))]; }
    QPoint operator()(int k, int row = 1) const { return at[size_t((row - 1) * count + (k - 1))]; }
};

// Puts editor k of the first row at `to` and brings along what its group
// moves with it:
//   payee, remitter items     the item alone;
//   attached items            the column k, each row at its row offset;
//   amount digits, capital characters, passwords
//                             sideways the box alone, up and down the group;
//   attached digits           sideways the column k, up and down the whole
//                             group, each row at its row offset.
// rowOffsets[r − 1] is the offset of row r (see rowOffset).
void moveGroup(GroupPositions &positions, ItemGroup g, int k, QPoint to,
               const std::vector<int> &rowOffsets);

// Writes the move of item k to `to` into the record: the item's Left and Top
// for payee, remitter and attached items; for the box groups the box's Left
// and the Top of every box of the group (n boxes, the first row's for the
// attached digits). Nothing is limited: negative places are stored as such.
void writeMove(TemplateRecord &record, ItemGroup g, int k, QPoint to, int n);

// A distance in pixels as millimetres: "##.00" leaves out a zero integer part
// (2 pixels read ".53"), "#0.00" keeps it ("0.53").
QString millimetres(int pixels, bool keepZero = false);

// The status readout of a move. At the press it names the item (or the box
// number); while moving, the box groups show only the place.
enum class Moment { Press, Move };
QString readout(ItemGroup g, int k, const QString &itemName, QPoint topLeft, Moment when);

// One pixel per arrow key: Left, Right, Up, Down; nothing for other keys.
std::optional<QPoint> arrowStep(int qtKey);

// The password box that takes the focus after a key press in box k of group
// g (PasswordBoxes1 or PasswordBoxes2), with passwordBoxes1Count and passwordBoxes2Count boxes on the canvas: the next
// box, from the last box of group 1 the first of group 2 when there is one, and the last box of group 2 keeps it.
struct BoxRef {
    ItemGroup group;
    int k;
    bool operator==(const BoxRef &) const = default;
};
BoxRef nextPasswordBox(ItemGroup g, int k, int passwordBoxes1Count, int passwordBoxes2Count);

// The item kind the font and size dialog is opened with: 2 and 3 the password
// groups, 4 and 7 amount digits ① and ②, 5 payee, 6 remitter, 8 and 9 the
// attached items, 10 and 11 the attached digits, 12 the capital characters.
int itemKind(ItemGroup g);
std::optional<ItemGroup> groupOfKind(int kind);

} // namespace moving
