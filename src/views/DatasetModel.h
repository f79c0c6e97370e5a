#pragma once
#include <QAbstractTableModel>
#include <QHash>

class Prompter;

namespace store {
class Dataset;
}

namespace views {

using store::Dataset;


// The rows of a dataset for a grid: one column per field, in field order,
// headed by the field name. Editing a cell moves the dataset to the row,
// puts it into edit state and assigns the value; the row is posted when the
// dataset moves on or its navigator posts it. Errors go to the standard error
// report; an abandoned operation says nothing. Rows that cannot be read (the
// database gone) show empty, and the failure is reported once, after the
// paint, until rows can be read again.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DatasetModel(Dataset &dataset, Prompter &prompter, QObject *parent = nullptr);

    Dataset &dataset() const { return ds_; }

    // Shows a number field with a fixed count of decimals ("0.00": 2). Money
    // fields show two decimals unless told otherwise.
    void setDecimals(const QString &field, int decimals);
    // Keeps a field from being edited in the grid.
    void setReadOnly(const QString &field, bool readOnly = true);

    // Rows whose yes/no field is set show greyed and struck through (bills
    // that were voided stay listed that way).
    void setStruckOutBy(const QString &field) { struckOutBy_ = field; }

    // The text a cell shows.
    QString displayText(int row, int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVariant cellData(const QModelIndex &index, int role) const;
    void readFailed(const QString &text) const;

    Dataset &ds_;
    Prompter &prompter_;
    QHash<QString, int> decimals_;
    QHash<QString, bool> readOnly_;
    int columns_ = 0;
    QString struckOutBy_;
    // A failure to read rows has been reported and stands.
    mutable bool readFailureShown_ = false;
};

} // namespace views
