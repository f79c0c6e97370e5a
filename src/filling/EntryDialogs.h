#pragma once
#include "common/AppDir.h"

#include <QDialog>
#include <QStringList>

class BoundEdits;
class Prompter;
class QListWidget;
class QScrollArea;
class OfficeData;
namespace store {
class Dataset;
}
namespace views {
class DatasetNavigator;
}

// The entry dialogs "打印数据录入" (PrintRecordEntryDialog, kind 1: the print records) and
// "附表数据录入" (AttachedRowEntryDialog, kind 2: the attached rows): one labelled edit per
// field of the template's edit-field list, bound to the current row. A
// double-click in an edit opens the payee picker for that row.
class EntryDialog : public QDialog {
    Q_OBJECT
public:
    EntryDialog(int kind, OfficeData &data, Prompter &prompter, const AppDir &appDir, QWidget *parent = nullptr);
    ~EntryDialog() override;

    store::Dataset &rows() const { return ds_; }
    BoundEdits &edits() const { return *edits_; }
    // buildEdits: the labels and edits built again from the list file.
    void buildEdits();
    // "保存", "顺序重排".
    void save();
    void reorder();

    // True while an attached-row entry dialog is open: rows appended inside
    // it do not open another.
    static bool attachedEntryOpen();

private:
    QString listFile() const; // empty when no bill type is selected

    int kind_;
    OfficeData &data_;
    store::Dataset &ds_;
    Prompter &prompter_;
    AppDir appDir_;
    QScrollArea *area_;
    QWidget *page_ = nullptr;
    BoundEdits *edits_;
};

// "定义显示的编辑字段数量和顺序": chooses and orders the
// fields of a template's .dat1 (kind 1) or .dat2 (kind 2).
class EntryFieldsEditor : public QDialog {
    Q_OBJECT
public:
    // file is empty when no bill type is selected.
    EntryFieldsEditor(const QStringList &fields, const QString &file, Prompter &prompter, QWidget *parent = nullptr);

    QListWidget *allFields() const { return allFields_; }
    QListWidget *chosenFields() const { return chosenFields_; }
    QStringList chosen() const;

    void add();
    void chooseAll();
    void moveUp();
    void moveDown();
    void removeSelected();
    void removeAll();
    void save();

private:
    bool requireRightSelection();

    QString file_;
    Prompter &prompter_;
    QListWidget *allFields_;
    QListWidget *chosenFields_;
};
