#pragma once
#include "store/FieldKind.h"

#include <QDialog>
#include <vector>

class Prompter;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class OfficeData;

// "数据库结构更改": adds a field to a table, drops one, or turns one into a
// text field of a given length. The print records and their attached rows
// are closed while a table changes and opened again after it, so the main
// window's grid shows the table as it now is.
class StructureEditor : public QDialog {
    Q_OBJECT
public:
    StructureEditor(OfficeData &data, Prompter &prompter, QWidget *parent = nullptr);

    // The table list and the first table's fields.
    void listTables();
    // A table clicked: its fields are listed and it becomes the current table.
    void showChosenTable();
    // A field clicked: its name, length and kind go to the field editor.
    void showChosenField();
    void addField(); // 增加
    void dropField(); // 删除
    void changeToTextField(); // 修改
    void finish(); // 返回: the records open again and the editor closes

    const QString &currentTable() const { return table_; }

    QListWidget *tableList = nullptr, *fieldList = nullptr;
    QLineEdit *fieldNameEdit = nullptr, *lengthEdit = nullptr;
    QComboBox *typeBox = nullptr;
    QPushButton *addButton = nullptr, *dropButton = nullptr, *changeButton = nullptr, *backButton = nullptr;

private:
    void listFields();
    // The listed field of the name typed (letter case ignored), or nothing.
    const store::ColumnInfo *listedField(const QString &name) const;
    // Refuses (with a message) a field that is not listed or that the
    // program itself needs; else the listed field.
    const store::ColumnInfo *changeableField(const QString &action);
    void closeRecords();
    void openRecords();

    OfficeData &data_;
    Prompter &prompter_;
    QString table_;
    std::vector<store::ColumnInfo> fields_;
};
