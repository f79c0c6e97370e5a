/*
 * Keeps the table's current row and the dataset's current row in step, both ways. setDataset
 * builds a new model and connects the dataset's currentChanged and reset signals, and the grid's
 * own row changes, to followDataset. followDataset is the only place that moves the grid to the
 * dataset's row. It sets following_ while it runs, so the currentRowChanged it raises does not
 * turn back into a dataset move.
 */
#include "views/DatasetGrid.h"
#include "store/Dataset.h"
#include "views/DatasetModel.h"
#include "store/StoreError.h"

#include "common/Prompter.h"
#include "common/RunCommand.h"

#include <QHeaderView>

namespace views {


DatasetGrid::DatasetGrid(QWidget *parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

void DatasetGrid::setDataset(Dataset &dataset, Prompter &prompter)
{
    ds_ = &dataset;
    prompter_ = &prompter;
    delete model_;
    model_ = new DatasetModel(dataset, prompter, this);
    setModel(model_);
    connect(ds_, &Dataset::currentChanged, this, [this](int) { followDataset(); });
    connect(ds_, &Dataset::reset, this, [this] { followDataset(); });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &) {
                // Skips the change while following_ is set or while the dataset is changing rows.
                // It also skips it when the row already matches: moveTo takes a 1-based position
                // and currentIndex a 0-based row.
                if (following_ || ds_->isChangingRows() || !current.isValid()
                    || current.row() == ds_->currentIndex())
                    return;
                runCommand(*prompter_, [&] { ds_->moveTo(current.row() + 1); });
                // Runs whether or not the move succeeded. If the move was abandoned or failed, the
                // grid snaps back to the row the dataset stayed on.
                followDataset();
            });
    followDataset();
}

void DatasetGrid::followDataset()
{
    if (!ds_ || !model_ || following_)
        return;
    following_ = true;
    const int row = ds_->currentIndex();
    if (row >= 0 && row < model_->rowCount()) {
        // Keeps the column the user was in; with no current cell the column is -1, so the max
        // makes it 0.
        const int column = std::max(0, currentIndex().column());
        setCurrentIndex(model_->index(row, column));
        scrollTo(model_->index(row, column));
    } else {
        // A dataset row outside the model's rows, such as -1 on an empty dataset, leaves the grid
        // with no current cell.
        selectionModel()->clearCurrentIndex();
    }
    following_ = false;
}

} // namespace views
