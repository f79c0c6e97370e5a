#pragma once
#include "templates/GridLayoutFile.h"

#include <QObject>
#include <QPointer>
#include <QSet>

class QAbstractItemModel;
class QTableView;

// The column layout a grid over a dataset shows: which fields, in which
// order, how wide. A grid headed by field names (as dataset grids are) takes
// a layout here; the layout stays in force when its dataset is reopened,
// until another is set or it is cleared. A grid without a layout shows every
// field in dataset order (the default layout).
class GridColumns : public QObject {
    Q_OBJECT
public:
    // The layout keeper of a grid, made on first use; its model must be set.
    static GridColumns &of(QTableView &grid);

    // Shows the layout's columns that the grid has, in its order, at its
    // widths; every other column the grid had when the layout was set is
    // hidden, and a field it gains later (one added to the table) shows after
    // the layout's columns. Columns naming a field the grid lacks are dropped.
    // An empty layout is the default.
    void setLayout(const gridlayout::Layout &layout);
    // The layout as the grid shows it now: the shown columns in screen order,
    // with the widths the operator changed and the titles the layout had.
    gridlayout::Layout layout() const;
    // Back to the default layout.
    void clear() { setLayout({}); }
    bool hasLayout() const { return !layout_.isEmpty(); }

    // Files: a missing file changes nothing and gives true; an unreadable one
    // changes nothing, gives false and the reason in *error.
    bool loadFile(const QString &path, QString *error);
    bool saveFile(const QString &path) const;

private:
    explicit GridColumns(QTableView &grid);
    void apply();
    QString fieldAt(int section) const;

    QTableView &grid_;
    QPointer<QAbstractItemModel> model_;
    gridlayout::Layout layout_; // as it was set
    QSet<QString> known_;       // the grid's fields (lower case) when the layout was set
    bool shaped_ = false;       // the grid shows a layout now
};
