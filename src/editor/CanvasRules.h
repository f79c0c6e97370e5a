#pragma once
#include "templates/TemplateRecord.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

// The rules of the bill canvas that do not need a widget: what each group's
// editors look like, how many the canvas holds, their hints and first texts,
// and where the print-item check boxes go.
namespace canvas {

// The group's short name, used in the object names of its editors
// ("skr", "XiaoXie1", "fb2_XiaoXie", ...).
QString groupKey(ItemGroup g);

// Items per row the canvas holds at most, and rows at most (1 for the groups
// without rows).
int capacity(ItemGroup g);
int rowCapacity(ItemGroup g);
bool hasRows(ItemGroup g);

// What the canvas builds from the record: the count and row count cut to the
// capacities (never negative). The record keeps its own, possibly larger, count.
int itemsToBuild(const TemplateRecord &record, ItemGroup g);
int rowsToBuild(const TemplateRecord &record, ItemGroup g);

enum class Look {
    Normal,         // an ordinary framed editor
    Aqua,           // no border, aqua background (the digit boxes)
    InactiveCaption // no border, the background of the capital characters
};
Look lookOf(ItemGroup g);

// The editor's maximum length in characters; 0 means no limit.
int maxLength(ItemGroup g);

// The hint (shown as tooltip) of item k in row (from 1). name is the item's
// name for the groups that have names.
QString hint(ItemGroup g, int k, int row, const QString &name);

// The item name whose editor is read-only and never shows a text of its own.
inline const QString SerialItemName = QStringLiteral("打印序号");

// The text an editor shows right after the build.
QString initialText(ItemGroup g, int k, const QString &name);
bool isReadOnly(ItemGroup g, const QString &name);

inline constexpr int MinEditorWidth = 9;
inline constexpr int MinEditorHeight = 12;

// Where the editor of item k in row goes on a panel of the given size: the
// record's rect with the row offset and the group's shared size, the clamping
// of group ② into the panel, and the minimum size.
QRect editorGeometry(const TemplateRecord &record, ItemGroup g, int k, int row, QSize panel);

// Group ②'s boxes are kept inside the panel: Left within 0..width − 12 and
// Top within 0..height − 18 (0 when the panel is smaller than that).
QPoint clampIntoPanel(QPoint topLeft, QSize panel);

// The pick buttons' size and place: right of the editor, at the item's Top,
// whole on a panel of the given size. Where the panel ends before the button
// would, it goes left of the editor instead, and where that leaves the panel
// too, as far right as the panel lets it; it never rises above the panel's top
// nor sinks below its bottom.
inline constexpr int PickButtonWidth = 18;
inline constexpr int PickButtonHeight = 20;
QRect pickButtonGeometry(const QRect &editor, int itemTop, QSize panel);

// Whether item k's account pick button is shown: the group has a pick set and
// the item's name is the set's first name.
bool showsAccountPick(int selectCount, const QString &firstSelectName, const QString &itemName);
// Whether the item has a single-choice pick list.
bool showsSinglePick(const QStringList &singleNames, const QString &itemName);

// Place of one print-item check box inside its group box.
struct CheckBoxPlace {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    bool operator==(const CheckBoxPlace &) const = default;
};
inline constexpr int CheckBoxHeight = 20;
inline constexpr int CheckBoxWrapAt = 730;

// Check boxes in a row, each 7 pixels per GBK byte of its caption plus 20 wide;
// once the running x passes 730 the next box starts a second line, and every
// later box stays on that line (a further wrap starts it again from the left).
std::vector<CheckBoxPlace> layoutCheckBoxes(const QStringList &captions);

} // namespace canvas
