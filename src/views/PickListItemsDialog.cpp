/*
 * Builds a dialog holding two lists, with a column of buttons between them, for choosing and
 * ordering column names. The left list is filled once from the field names of "打印数据", read by
 * opening and closing data.scratch. The right list starts from singleselect::load. Each button
 * except "返回" calls one member function through guarded with the prompter. These functions only
 * rearrange the right list, and only save writes it out through singleselect::save. "返回" rejects
 * the dialog, so unsaved edits are dropped.
 */
#include "views/PickListItemsDialog.h"
#include "store/SingleSelectList.h"
#include "store/StoreError.h"
#include "store/OfficeData.h"

#include "common/AppDir.h"
#include "common/Prompter.h"
#include "common/RunCommand.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace views {

using store::Dataset;

PickListItemsDialog::PickListItemsDialog(OfficeData &data, Prompter &prompter, const AppDir &appDir, QWidget *parent)
    : QDialog(parent), prompter_(prompter), appDir_(appDir)
{
    setObjectName(QStringLiteral("PickListItemsDialog"));
    setWindowTitle(QStringLiteral("需要单独选择内容的项目"));
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("所有数据打印项目列表"), this), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("选中的项目"), this), 0, 2);
    allItems_ = new QListWidget(this);
    allItems_->setObjectName(QStringLiteral("allItems"));
    chosenItems_ = new QListWidget(this);
    chosenItems_->setObjectName(QStringLiteral("chosenItems"));
    layout->addWidget(allItems_, 1, 0);
    layout->addWidget(chosenItems_, 1, 2);
    auto *buttons = new QVBoxLayout;
    layout->addLayout(buttons, 1, 1);

    struct Action {
        const char *name;
        const char *caption;
        void (PickListItemsDialog::*run)();
    };
    const Action actions[] = {
        {"addButton", "添加", &PickListItemsDialog::addSelected},
        {"chooseAllButton", "全选", &PickListItemsDialog::chooseAll},
        {"moveUpButton", "上移", &PickListItemsDialog::moveUp},
        {"moveDownButton", "下移", &PickListItemsDialog::moveDown},
        {"removeButton", "删除", &PickListItemsDialog::removeSelected},
        {"removeAllButton", "全删除", &PickListItemsDialog::removeAll},
        {"saveButton", "保存", &PickListItemsDialog::save},
        {"backButton", "返回", nullptr},
    };
    for (const Action &a : actions) {
        auto *b = new QPushButton(QString::fromUtf8(a.caption), this);
        b->setObjectName(QString::fromLatin1(a.name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        // Entries with a member-function pointer call it on this dialog; only the entry with a
        // null pointer ("返回") is wired to reject.
        if (a.run)
            connect(b, &QPushButton::clicked, this, guarded(prompter_, [this, run = a.run] { (this->*run)(); }));
        else
            connect(b, &QPushButton::clicked, this, &QDialog::reject); // unsaved changes are dropped
    }
    connect(allItems_, &QListWidget::itemDoubleClicked, this, [this] { addSelected(); });
    setFixedSize(511, 301);

    // Every column of the print records, read through the scratch dataset.
    try {
        // The scratch dataset is used only to learn the columns of 打印数据 and is closed again. On
        // failure the error is reported and the left list stays empty, but the right list is still
        // loaded below.
        data.scratch.close();
        data.scratch.setCommandText(QStringLiteral("select * from 打印数据"));
        data.scratch.open();
        allItems_->addItems(data.scratch.fieldNames());
        data.scratch.close();
    } catch (const CommandError &e) {
        prompter_.error(e.text());
    }
    // Loaded regardless of the left list, so saved names show even if they are no longer columns
    // of the table.
    chosenItems_->addItems(singleselect::load(appDir_));
}

QStringList PickListItemsDialog::chosen() const
{
    QStringList out;
    for (int i = 0; i < chosenItems_->count(); ++i)
        out << chosenItems_->item(i)->text();
    return out;
}

void PickListItemsDialog::addSelected()
{
    QListWidgetItem *item = allItems_->currentItem();
    // Having a current item is not enough: it must also be selected, otherwise the user is asked
    // to pick one on the left.
    if (!item || !item->isSelected()) {
        prompter_.message(QStringLiteral("请在左边列表中选择一个字段！"));
        return;
    }
    // Duplicates are skipped, so adding an already chosen name changes nothing.
    if (!chosen().contains(item->text()))
        chosenItems_->addItem(item->text());
}

void PickListItemsDialog::chooseAll()
{
    // Replaces the right list with every left entry, in left-list order, discarding any earlier
    // ordering.
    chosenItems_->clear();
    for (int i = 0; i < allItems_->count(); ++i)
        chosenItems_->addItem(allItems_->item(i)->text());
}

bool PickListItemsDialog::requireRightSelection()
{
    QListWidgetItem *item = chosenItems_->currentItem();
    if (item && item->isSelected())
        return true;
    prompter_.message(QStringLiteral("请在右边的列表中选择一个字段！"));
    return false;
}

void PickListItemsDialog::moveUp()
{
    // The row is read before the selection check. For example, with the third of four items
    // selected (row 2), the item is taken out, reinserted at row 1 and made current there, so
    // repeated clicks keep moving the same item.
    const int row = chosenItems_->currentRow();
    if (!requireRightSelection())
        return;
    if (row == 0) {
        prompter_.message(QStringLiteral("请在右边的列表中选择一个字段！"));
        return;
    }
    chosenItems_->insertItem(row - 1, chosenItems_->takeItem(row));
    chosenItems_->setCurrentRow(row - 1);
}

void PickListItemsDialog::moveDown()
{
    const int row = chosenItems_->currentRow();
    if (!requireRightSelection())
        return;
    // The last item simply stays where it is, with no message.
    if (row == chosenItems_->count() - 1)
        return;
    chosenItems_->insertItem(row + 1, chosenItems_->takeItem(row));
    chosenItems_->setCurrentRow(row + 1);
}

void PickListItemsDialog::removeSelected()
{
    if (!requireRightSelection())
        return;
    // takeItem hands the item back to the caller, so it is deleted here.
    delete chosenItems_->takeItem(chosenItems_->currentRow());
}

void PickListItemsDialog::removeAll()
{
    chosenItems_->clear();
}

void PickListItemsDialog::save()
{
    // A false result from save is reported along with the file path; the list stays as it is.
    if (!singleselect::save(appDir_, chosen()))
        prompter_.error(QStringLiteral("无法写入文件“%1”。").arg(singleselect::filePath(appDir_)));
}

} // namespace views
