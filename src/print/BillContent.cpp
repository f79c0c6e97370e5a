/*
 * Builds a BillContent from a template record alone, with no canvas. For each item group it takes
 * every row and item number the record counts, and gives each item its placed rect, shown font and
 * print visibility, with empty text.
 */
#include "print/BillContent.h"

#include <algorithm>

BillContent billContentFromRecord(const TemplateRecord &record)
{
    BillContent bill;
    for (ItemGroup g : AllItemGroups) {
        // Counts are clamped: a negative count gives 0 and an excess is cut to the group's
        // capacity. Rows are capped at RowsMax, and both indices start at 1.
        const int count = std::clamp(record.count(g), 0, TemplateRecord::capacity(g));
        const int rows = std::clamp(record.rows(g), 0, TemplateRecord::RowsMax);
        auto &items = bill.items(g);
        for (int row = 1; row <= rows; ++row) {
            for (int k = 1; k <= count; ++k) {
                const ItemRect r = record.placedRect(g, k, row);
                const ItemFont f = record.shownFont(g, k);
                BillItem item;
                // A width of 0 becomes 9, while a height of 20 stays 20.
                item.rect = QRect(r.Left, r.Top, std::max(r.Width, 9), std::max(r.Height, 12));
                item.font = QFont(f.Name);
                // A size of 0 or less keeps QFont's default point size.
                if (f.Size > 0)
                    item.font.setPointSize(f.Size);
                item.visible = record.shown(g, k);
                item.name = record.name(g, k);
                items.append(item);
            }
        }
    }
    return bill;
}
