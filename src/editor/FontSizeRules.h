#pragma once
#include "templates/TemplateRecord.h"

// What the font and size dialog reads and writes for the item it was opened
// on, without the widgets. A change reaches one item (payee, remitter), the
// column of an attached group (every row's editor k), or a whole group of
// boxes (digits, passwords, capital characters, attached digits of every row).
namespace fontsize {

inline constexpr int MinWidth = 8;
inline constexpr int MaxWidth = 1000;
inline constexpr int MinHeight = 9;
inline constexpr int MaxHeight = 1000;

enum class Scope { Item, Column, Group };
Scope scopeOf(ItemGroup g);

// The font the dialog shows for item k. The capital characters keep theirs in
// entry 1, and so do the attached digit boxes (attachedTable*DigitBoxesFont[1]).
ItemFont dialogFont(const TemplateRecord &record, ItemGroup g, int k);

// The item whose editor gives the size shown: box 1 for the groups that share
// the size of their first box (capital characters, attached digits), else k.
int sizeSource(ItemGroup g, int k);

// The item whose editor's font the font chooser starts from: box 1 for the
// amount digits and the passwords, else k.
int chooserSource(ItemGroup g, int k);

// Stores a chosen font, width or height for item k; n is the number of boxes
// of the group on the canvas. Font names longer than 20 bytes are cut by the
// record.
void storeFont(TemplateRecord &record, ItemGroup g, int k, const ItemFont &font, int n);
void storeWidth(TemplateRecord &record, ItemGroup g, int k, int width, int n);
void storeHeight(TemplateRecord &record, ItemGroup g, int k, int height, int n);

} // namespace fontsize
