#pragma once
#include <QTableView>

class Prompter;

namespace store {
class Dataset;
}

namespace views {

using store::Dataset;

class DatasetModel;

// A grid over a dataset: its current row is the dataset's current row, both
// ways. Clicking a row moves the dataset there (posting a changed row first);
// when the move is abandoned the grid goes back to the dataset's row.
class DatasetGrid : public QTableView {
    Q_OBJECT
public:
    explicit DatasetGrid(QWidget *parent = nullptr);
    void setDataset(Dataset &dataset, Prompter &prompter);
    DatasetModel *datasetModel() const { return model_; }

private:
    void followDataset();

    Dataset *ds_ = nullptr;
    Prompter *prompter_ = nullptr;
    DatasetModel *model_ = nullptr;
    bool following_ = false;
};

} // namespace views
