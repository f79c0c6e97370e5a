/*
 * Keeps one GridColumns per table view as a direct child of the view, found again by of().
 * setLayout stores a layout and clears the snapshot of known fields. apply() then resets the
 * header to dataset order, visibility and default widths. Next it moves and sizes the layout's
 * columns, shows fields the grid gained after the layout was set, and hides the rest. apply also
 * runs on the model's reset and column inserts and removals, so a reopened dataset gets its layout
 * back; layout() reads the header back for saving.
 */
#include "filling/GridColumns.h"

#include <QFile>
#include <QHeaderView>
#include <QSet>
#include <QTableView>

GridColumns &GridColumns::of(QTableView &grid)
{
    // Only direct children are searched; the keeper is parented to the grid, so each grid gets one
    // keeper.
    if (auto *keeper = grid.findChild<GridColumns *>(QString(), Qt::FindDirectChildrenOnly))
        return *keeper;
    return *new GridColumns(grid);
}

// Only the model the grid has now is watched, which is why of() needs the model set first.
GridColumns::GridColumns(QTableView &grid) : QObject(&grid), grid_(grid), model_(grid.model())
{
    // A reopened dataset resets the grid's columns: the layout is laid on again.
    if (model_) {
        connect(model_, &QAbstractItemModel::modelReset, this, &GridColumns::apply);
        connect(model_, &QAbstractItemModel::columnsInserted, this, &GridColumns::apply);
        connect(model_, &QAbstractItemModel::columnsRemoved, this, &GridColumns::apply);
    }
}

QString GridColumns::fieldAt(int section) const
{
    // The horizontal header's text is taken as the field name, so every match by name assumes a
    // grid headed by field names.
    return grid_.model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
}

void GridColumns::setLayout(const gridlayout::Layout &layout)
{
    layout_ = layout;
    // Clearing known_ makes the next apply that sees columns record the grid's fields as they are
    // then.
    known_.clear();
    apply();
}

void GridColumns::apply()
{
    // Without a layout the operator's own changes to a default grid stay.
    if (layout_.isEmpty() && !shaped_)
        return;
    QHeaderView *header = grid_.horizontalHeader();
    const int n = grid_.model() ? grid_.model()->columnCount() : 0;
    // The default first: every field in its own place at the default width.
    shaped_ = false;
    for (int logical = 0; logical < n; ++logical) {
        // Moving each logical section to its own visual place in increasing order restores dataset
        // order, since later moves only shift sections that are not yet placed.
        header->moveSection(header->visualIndex(logical), logical);
        header->showSection(logical);
        header->resizeSection(logical, header->defaultSectionSize());
    }
    if (layout_.isEmpty() || n == 0)
        return;
    shaped_ = true;
    QHash<QString, int> sections;
    // Lower-cased keys make matching case-insensitive; if two columns share a name, the later one
    // is used.
    for (int logical = 0; logical < n; ++logical)
        sections.insert(fieldAt(logical).toLower(), logical);
    // The fields of the first columns the layout is laid on are the ones it
    // chose among.
    if (known_.isEmpty())
        for (auto it = sections.cbegin(); it != sections.cend(); ++it)
            known_.insert(it.key());
    QSet<int> shown;
    int place = 0;
    for (const gridlayout::Column &c : std::as_const(layout_)) {
        const int logical = sections.value(c.fieldName.toLower(), -1);
        // A layout field the grid lacks takes no place, and a repeat of a field already shown is
        // ignored.
        if (logical < 0 || shown.contains(logical))
            continue;
        // Invisible layout columns are still moved and sized; they just stay out of shown and are
        // hidden below.
        header->moveSection(header->visualIndex(logical), place++);
        if (c.width && *c.width > 0)
            header->resizeSection(logical, *c.width);
        if (c.visible)
            shown.insert(logical);
    }
    // Fields missing from known_, such as a column added to the table later, are shown after the
    // layout's columns instead of being hidden.
    for (int logical = 0; logical < n; ++logical)
        if (!known_.contains(fieldAt(logical).toLower()) && !shown.contains(logical)) {
            header->moveSection(header->visualIndex(logical), place++);
            shown.insert(logical);
        }
    for (int logical = 0; logical < n; ++logical)
        header->setSectionHidden(logical, !shown.contains(logical));
}

gridlayout::Layout GridColumns::layout() const
{
    gridlayout::Layout out;
    const QHeaderView *header = grid_.horizontalHeader();
    const int n = grid_.model() ? grid_.model()->columnCount() : 0;
    for (int visual = 0; visual < n; ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        gridlayout::Column c;
        c.fieldName = fieldAt(logical);
        // A width is stored only when it differs from the default section size, so untouched
        // columns carry no width.
        if (header->sectionSize(logical) != header->defaultSectionSize())
            c.width = header->sectionSize(logical);
        // The title comes from the stored layout, matched by name ignoring case; order and width
        // come from the screen.
        for (const gridlayout::Column &kept : layout_)
            if (kept.fieldName.compare(c.fieldName, Qt::CaseInsensitive) == 0) {
                c.title = kept.title;
                break;
            }
        out << c;
    }
    return out;
}

bool GridColumns::loadFile(const QString &path, QString *error)
{
    // A missing file keeps the current layout and counts as success.
    if (!QFile::exists(path))
        return true;
    auto layout = gridlayout::load(path, error);
    if (!layout)
        return false;
    setLayout(*layout);
    return true;
}

bool GridColumns::saveFile(const QString &path) const
{
    return gridlayout::save(path, layout());
}
