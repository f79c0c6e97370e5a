#pragma once
#include "templates/TemplateRecord.h"

#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

#include <array>

// One item of the bill as its editor on the canvas shows it. The printer and
// the preview work from these values only, never from the widgets, so what is
// printed is exactly what the operator sees.
struct BillItem {
    QString text;
    bool visible = true; // the editor is currently shown on the canvas
    QRect rect;          // the editor's Left, Top, Width, Height in canvas pixels
    QFont font;          // the editor's font, every attribute of it
    QString name;        // the item name (payee, remitter, attached items); empty for boxes
};

// The whole bill: for each item group its built editors in canvas order (the
// attached groups row by row: row 1 items 1..n, then row 2, ...).
class BillContent {
public:
    QList<BillItem> &items(ItemGroup g) { return groups_[std::size_t(g)]; }
    const QList<BillItem> &items(ItemGroup g) const { return groups_[std::size_t(g)]; }

private:
    std::array<QList<BillItem>, AllItemGroups.size()> groups_;
};

// A bill laid out as the template record places it: every item the record
// lists (counts cut at the record's capacity), at its placed rect widened to
// at least 9 × 12 pixels as the canvas does, in its shown font, visible as its
// print flag says, with empty texts. The main window fills its content from
// the canvas editors instead; this serves where there is no canvas.
BillContent billContentFromRecord(const TemplateRecord &record);
