#pragma once
#include "templates/TemplateRecord.h"

#include <QDialog>
#include <QStringList>
#include <optional>

class Prompter;
class QListWidget;

// The payee and remitter print-item dialogs, "定义收款人打印内容" and
// "定义汇款人打印内容": which account fields a template prints on its side, in
// which order, and which of them are filled together from one account (the
// pick set). "保存" writes both lists into the record in memory.
class PrintItemsDialog : public QDialog {
    Q_OBJECT
public:
    enum class Side { Payee, Remitter };

    // allFields: the account table's field names, in table order.
    PrintItemsDialog(Side side, TemplateRecord &record, const QStringList &allFields, Prompter &prompter,
                     QWidget *parent = nullptr);

    QListWidget *allFields() const { return all_; }
    QListWidget *printItems() const { return items_; }
    QListWidget *pickSet() const { return pickSet_; }
    QStringList printItemNames() const;
    QStringList pickSetNames() const;

    void add();
    void chooseAll();
    void moveUp();
    void moveDown();
    void removeSelected();
    void removeAll();
    // Double-clicks: a print item joins the pick set; a pick-set name leaves it.
    void addToPickSet(int row);
    void removeFromPickSet(int row);
    // False when the lists do not fit the record (nothing is written then).
    bool save();

private:
    bool requireItemSelection();
    bool roomFor(const QListWidget *list, int more);

    Side side_;
    ItemGroup group_;
    TemplateRecord &record_;
    Prompter &prompter_;
    QListWidget *all_;
    QListWidget *items_;
    QListWidget *pickSet_;
};

// Writes a side's print items and pick set into the record: names cut to the
// record's 30 bytes, counts set; names past the new counts keep their old text.
// Refuses lists longer than the record holds (60 each) with the text to show,
// writing nothing.
std::optional<QString> saveItemLists(TemplateRecord &record, ItemGroup group, const QStringList &items,
                                     const QStringList &pickSet);
