/*
 * A fixed-size dialog for choosing which columns of the print-record table go on the single-select
 * list, and in what order. The constructor fills the left list once, by opening the scratch
 * dataset searchData on the table and reading its field names. The right list starts from
 * singleselect::load. Each button changes only the right list. Nothing reaches the file until save
 * passes chosen() to singleselect::save, and the return button rejects the dialog.
 */
#include "store/Tsinglefield.h"
#include "store/SingleSelectList.h"
#include "store/StoreError.h"
#include "store/TDataModule1.h"

#include "common/AppDir.h"
#include "common/Prompter.h"
#include "common/RunCommand.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace store {

Tsinglefield::Tsinglefield(TDataModule1 &dm, Prompter &prompter, const AppDir &appDir, QWidget *parent)
    : QDialog(parent), prompter_(prompter), appDir_(appDir)
{
    setObjectName(QStringLiteral("Tsinglefield"));
    setWindowTitle(QStringLiteral("需要单独选择内容的项目"));
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("所有数据打印项目列表"), this), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("选中的项目"), this), 0, 2);
    left_ = new QListWidget(this);
    left_->setObjectName(QStringLiteral("ListBox1"));
    right_ = new QListWidget(this);
    right_->setObjectName(QStringLiteral("ListBox2"));
    layout->addWidget(left_, 1, 0);
    layout->addWidget(right_, 1, 2);
    auto *buttons = new QVBoxLayout;
    layout->addLayout(buttons, 1, 1);

    // Each button pairs its caption with the member it runs; a null member marks the button that
    // closes the dialog.
    struct Action {
        const char *caption;
        void (Tsinglefield::*run)();
    };
    const Action actions[] = {
        {"添加", &Tsinglefield::addSelected}, {"全选", &Tsinglefield::chooseAll},
        {"上移", &Tsinglefield::moveUp},      {"下移", &Tsinglefield::moveDown},
        {"删除", &Tsinglefield::removeSelected}, {"全删除", &Tsinglefield::removeAll},
        {"保存", &Tsinglefield::save},        {"返回", nullptr},
    };
    // Buttons are named Button1 to Button8 in the order of the action table.
    int n = 1;
    for (const Action &a : actions) {
        auto *b = new QPushButton(QString::fromUtf8(a.caption), this);
        b->setObjectName(QStringLiteral("Button%1").arg(n++));
        // Auto-default is off so pressing Enter in a list does not click a button.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        // The lambda copies the member pointer because the action table is a local array that ends
        // with the constructor.
        if (a.run)
            connect(b, &QPushButton::clicked, this, guarded(prompter_, [this, run = a.run] { (this->*run)(); }));
        else
            connect(b, &QPushButton::clicked, this, &QDialog::reject); // unsaved changes are dropped
    }
    connect(left_, &QListWidget::itemDoubleClicked, this, [this] { addSelected(); });
    setFixedSize(511, 301);

    // Every column of the print records, read through the scratch dataset.
    try {
        // searchData is shared scratch, so it is closed before being pointed at the table and
        // closed again once the names are read; a CommandError only shows its text, and the left
        // list may then have no columns.
        dm.searchData.close();
        dm.searchData.setCommandText(QStringLiteral("select * from 打印数据"));
        dm.searchData.open();
        left_->addItems(dm.searchData.fieldNames());
        dm.searchData.close();
    } catch (const CommandError &e) {
        prompter_.error(e.text());
    }
    // The right list is loaded even when reading the columns failed.
    right_->addItems(singleselect::load(appDir_));
}

QStringList Tsinglefield::chosen() const
{
    QStringList out;
    for (int i = 0; i < right_->count(); ++i)
        out << right_->item(i)->text();
    return out;
}

void Tsinglefield::addSelected()
{
    QListWidgetItem *item = left_->currentItem();
    if (!item || !item->isSelected()) {
        prompter_.message(QStringLiteral("请在左边列表中选择一个字段！"));
        return;
    }
    // A field already on the right is not added twice; double-clicking a left item takes this same
    // path.
    if (!chosen().contains(item->text()))
        right_->addItem(item->text());
}

void Tsinglefield::chooseAll()
{
    // Replaces rather than appends, so the right list becomes a copy of the left in the left's
    // order.
    right_->clear();
    for (int i = 0; i < left_->count(); ++i)
        right_->addItem(left_->item(i)->text());
}

// Shared guard of the move and remove buttons: true only when the right list has a current item
// that is also selected, otherwise it prompts and gives false.
bool Tsinglefield::requireRightSelection()
{
    QListWidgetItem *item = right_->currentItem();
    if (item && item->isSelected())
        return true;
    prompter_.message(QStringLiteral("请在右边的列表中选择一个字段！"));
    return false;
}

void Tsinglefield::moveUp()
{
    const int row = right_->currentRow();
    if (!requireRightSelection())
        return;
    if (row == 0) {
        prompter_.message(QStringLiteral("请在右边的列表中选择一个字段！"));
        return;
    }
    // takeItem lifts the row out and insertItem puts it one place higher, e.g. row 2 becomes row 1
    // and stays current, so repeated clicks keep moving it up.
    right_->insertItem(row - 1, right_->takeItem(row));
    right_->setCurrentRow(row - 1);
}

void Tsinglefield::moveDown()
{
    const int row = right_->currentRow();
    if (!requireRightSelection())
        return;
    // The last row cannot go further down and is left without a message.
    if (row == right_->count() - 1)
        return;
    right_->insertItem(row + 1, right_->takeItem(row));
    right_->setCurrentRow(row + 1);
}

void Tsinglefield::removeSelected()
{
    if (!requireRightSelection())
        return;
    // takeItem hands the item back unowned, so it is deleted here.
    delete right_->takeItem(right_->currentRow());
}

void Tsinglefield::removeAll()
{
    right_->clear();
}

void Tsinglefield::save()
{
    // Only this button writes the file; when the write fails, the error names its path.
    if (!singleselect::save(appDir_, chosen()))
        prompter_.error(QStringLiteral("无法写入文件“%1”。").arg(singleselect::filePath(appDir_)));
}

} // namespace store
