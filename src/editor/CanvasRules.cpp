/*
 * Holds the fixed rules the canvas is built by: object-name keys, capacities, looks, length
 * limits, hints and initial texts per group, plus the geometry of editors, pick buttons and check
 * boxes. Nothing here touches a widget or keeps state. BillCanvas calls these functions with a
 * TemplateRecord, an ItemGroup and item and row numbers counted from 1. Counts read from the
 * record are clamped into each group's capacity, so a record asking for more never makes more
 * editors than the group allows.
 */
#include "editor/CanvasRules.h"

#include "common/Gbk.h"

#include <algorithm>

namespace canvas {

QString groupKey(ItemGroup g)
{
    switch (g) {
    case ItemGroup::Payee: return QStringLiteral("skr");
    case ItemGroup::Remitter: return QStringLiteral("hkr");
    case ItemGroup::DigitBoxes1: return QStringLiteral("XiaoXie1");
    case ItemGroup::DigitBoxes2: return QStringLiteral("XiaoXie2");
    case ItemGroup::PasswordBoxes1: return QStringLiteral("Mima1");
    case ItemGroup::PasswordBoxes2: return QStringLiteral("Mima2");
    case ItemGroup::CapitalBoxes: return QStringLiteral("DaXie");
    case ItemGroup::AttachedTable1: return QStringLiteral("fb1");
    case ItemGroup::AttachedTable2: return QStringLiteral("fb2");
    case ItemGroup::AttachedTable1DigitBoxes: return QStringLiteral("fb1_XiaoXie");
    case ItemGroup::AttachedTable2DigitBoxes: return QStringLiteral("fb2_XiaoXie");
    }
    // Reached only for a value outside the enumeration, which gets an empty key.
    return {};
}

int capacity(ItemGroup g)
{
    switch (g) {
    case ItemGroup::Payee:
    case ItemGroup::Remitter:
        return 60;
    case ItemGroup::CapitalBoxes:
        return 20;
    default:
        return 30;
    }
}

int rowCapacity(ItemGroup g)
{
    switch (g) {
    case ItemGroup::AttachedTable1:
    case ItemGroup::AttachedTable2:
        return 10;
    case ItemGroup::AttachedTable1DigitBoxes:
    case ItemGroup::AttachedTable2DigitBoxes:
        return TemplateRecord::RowsMax;
    default:
        return 1;
    }
}

bool hasRows(ItemGroup g) { return rowCapacity(g) > 1; }

int itemsToBuild(const TemplateRecord &record, ItemGroup g)
{
    // A payee count of 75 builds 60 items; a negative count builds none.
    return std::clamp(record.count(g), 0, capacity(g));
}

int rowsToBuild(const TemplateRecord &record, ItemGroup g)
{
    // Groups without rows always build one row, whatever the record holds.
    if (!hasRows(g))
        return 1;
    return std::clamp(record.rows(g), 0, rowCapacity(g));
}

Look lookOf(ItemGroup g)
{
    switch (g) {
    case ItemGroup::DigitBoxes1:
    case ItemGroup::DigitBoxes2:
    case ItemGroup::AttachedTable1DigitBoxes:
    case ItemGroup::AttachedTable2DigitBoxes:
        return Look::Aqua;
    case ItemGroup::CapitalBoxes:
        return Look::InactiveCaption;
    default:
        return Look::Normal;
    }
}

int maxLength(ItemGroup g)
{
    switch (g) {
    case ItemGroup::DigitBoxes1:
    case ItemGroup::CapitalBoxes:
        return 2;
    case ItemGroup::PasswordBoxes1:
    case ItemGroup::PasswordBoxes2:
    case ItemGroup::AttachedTable1DigitBoxes:
    case ItemGroup::AttachedTable2DigitBoxes:
        return 1;
    default:
        return 0;
    }
}

// "① " or "② " and the name, together at most 33 GBK bytes.
// A record's names (at most 30 bytes) always fit; only longer text is encoded,
// since a GBK encoder is costly to set up and the canvas makes many hints.
static QString attachedPrefixed(const QString &prefix, const QString &name)
{
    constexpr int Room = 33 - 3; // "① " is 3 bytes
    // A 15-character name passes (30 ≤ 30). A 16-character one goes through encodeCut with a
    // 30-byte limit, even if it is plain ASCII.
    if (name.size() * 2 <= Room)  // no character takes more than 2 bytes
        return prefix + name;
    return prefix + gbk::decode(gbk::encodeCut(name, Room));
}

QString hint(ItemGroup g, int k, int row, const QString &name)
{
    const QString n = QString::number(k);
    const QString r = QString::number(row);
    switch (g) {
    case ItemGroup::Payee:
    case ItemGroup::Remitter:
        return name;
    case ItemGroup::DigitBoxes1: return QStringLiteral("①小写金额位：") + n;
    case ItemGroup::DigitBoxes2: return QStringLiteral("②小写金额位：") + n;
    case ItemGroup::PasswordBoxes1: return QStringLiteral("密码一组：  ") + n;
    case ItemGroup::PasswordBoxes2: return QStringLiteral("密码二组：  ") + n;
    // For example "① " plus the name, a space, then the row number.
    case ItemGroup::AttachedTable1: return attachedPrefixed(QStringLiteral("① "), name) + " " + r;
    case ItemGroup::AttachedTable2: return attachedPrefixed(QStringLiteral("② "), name) + " " + r;
    case ItemGroup::AttachedTable1DigitBoxes: return QStringLiteral("附表①小写金额位：") + r + "  " + n;
    // The boxes of attached group 2 carry the same hint as those of group 1.
    case ItemGroup::AttachedTable2DigitBoxes: return QStringLiteral("附表①小写金额位：") + r + "  " + n;
    case ItemGroup::CapitalBoxes: return QStringLiteral("金额大写数字 ") + n;
    }
    return {};
}

QString initialText(ItemGroup g, int k, const QString &name)
{
    switch (g) {
    case ItemGroup::Payee:
        // The serial item starts empty and stays empty, since it is also read-only.
        return name == SerialItemName ? QString() : name;
    case ItemGroup::Remitter:
        return name;
    case ItemGroup::CapitalBoxes:
        // Each capital box starts out showing its own number.
        return QString::number(k);
    default:
        return {};
    }
}

bool isReadOnly(ItemGroup g, const QString &name)
{
    return g == ItemGroup::Payee && name == SerialItemName;
}

QPoint clampIntoPanel(QPoint p, QSize panel)
{
    // The upper bound first, so a panel smaller than a box still puts it at 0.
    int x = std::max(std::min(p.x(), panel.width() - 12), 0);
    // Panel 100 × 50 and point (95, 40): x = min(95, 88) = 88, y = min(40, 32) = 32.
    int y = std::max(std::min(p.y(), panel.height() - 18), 0);
    return {x, y};
}

QRect editorGeometry(const TemplateRecord &record, ItemGroup g, int k, int row, QSize panel)
{
    ItemRect r = record.placedRect(g, k, row);
    QPoint at(r.Left, r.Top);
    // Only the boxes of the second digit group are pulled onto the panel; every other group keeps
    // the record's position.
    if (g == ItemGroup::DigitBoxes2)
        at = clampIntoPanel(at, panel);
    // Width and height are raised to the minimum editor size, never lowered.
    return {at, QSize(std::max(r.Width, MinEditorWidth), std::max(r.Height, MinEditorHeight))};
}

QRect pickButtonGeometry(const QRect &editor, int itemTop, QSize panel)
{
    // In 64 bits: an editor's left and width each reach the record's limits.
    const qint64 right = qint64(editor.left()) + editor.width();
    const qint64 lastLeft = std::max(panel.width() - PickButtonWidth, 0);
    qint64 x = right;
    // Panel width 500 gives lastLeft 482. An editor at left 400 with width 100 ends at 500, so the
    // button moves to its left at 382. An editor at left 10 with width 600 has no room on either
    // side and gets 482.
    if (x > lastLeft)
        x = editor.left() - PickButtonWidth >= 0 ? editor.left() - PickButtonWidth : lastLeft;
    x = std::clamp<qint64>(x, 0, lastLeft);
    // The button's top is the item's top, kept whole on the panel vertically.
    const int y = std::max(std::min(itemTop, panel.height() - PickButtonHeight), 0);
    return {int(x), y, PickButtonWidth, PickButtonHeight};
}

bool showsAccountPick(int selectCount, const QString &firstSelectName, const QString &itemName)
{
    // Only the item whose name equals the first pick set's name gets the account button, and only
    // when there is at least one pick set.
    return selectCount > 0 && itemName == firstSelectName;
}

bool showsSinglePick(const QStringList &singleNames, const QString &itemName)
{
    // An empty item name never matches, even when the list holds an empty line.
    return !itemName.isEmpty() && singleNames.contains(itemName);
}

std::vector<CheckBoxPlace> layoutCheckBoxes(const QStringList &captions)
{
    std::vector<CheckBoxPlace> places;
    places.reserve(captions.size());
    int x = 0;
    int y = 0;
    for (const QString &caption : captions) {
        CheckBoxPlace p;
        // Widths of 48 (4 GBK bytes) and 62 put the second box at left 56. Once x passes
        // CheckBoxWrapAt, the next box starts again at left 8 with top 40.
        p.Left = x + 8;
        p.Top = y + 16;
        p.Width = 7 * int(gbk::encode(caption).size()) + 20;
        places.push_back(p);
        x += p.Width;
        if (x > CheckBoxWrapAt) {
            x = 0;
            y = 24;
        }
    }
    return places;
}

} // namespace canvas
