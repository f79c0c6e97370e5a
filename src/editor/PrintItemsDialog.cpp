/*
 * Lets the user choose which account fields a template's payee or remitter side prints, and which
 * of them form the pick set. The constructor fills three lists: every field, the print items from
 * the record, and the pick set. The buttons and double-clicks edit only the two right-hand lists
 * in the widgets. Nothing reaches the record until save hands both lists to saveItemLists, which
 * checks their lengths before it writes anything. add, chooseAll and addToPickSet each ask roomFor
 * first, so neither list grows past the record's capacity.
 */
#include "editor/PrintItemsDialog.h"

#include "common/Prompter.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QStringList namesOf(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QString tooMany(const QString &what)
{
    return QStringLiteral("%1最多%2个，不能再增加！").arg(what).arg(TemplateRecord::ItemCapacity);
}

} // namespace

std::optional<QString> saveItemLists(TemplateRecord &record, ItemGroup group, const QStringList &items,
                                     const QStringList &pickSet)
{
    // Both lengths are checked before the first write, so a refused save leaves the record as it
    // was.
    if (items.size() > TemplateRecord::ItemCapacity)
        return tooMany(QStringLiteral("打印项目"));
    if (pickSet.size() > TemplateRecord::ItemCapacity)
        return tooMany(QStringLiteral("需一次选定的打印项目"));
    // Any group other than Payee writes into the remitter's pick set.
    const bool payee = group == ItemGroup::Payee;
    for (int i = 0; i < items.size(); ++i)
        record.setName(group, i + 1, items[i]);
    // Only the first items.size() names are rewritten; older names past the new count stay in the
    // record beyond the count.
    record.setCount(group, int(items.size()));
    for (int i = 0; i < pickSet.size(); ++i)
        payee ? record.setPayeePickSetName(i + 1, pickSet[i]) : record.setRemitterPickSetName(i + 1, pickSet[i]);
    payee ? record.setPayeePickSetCount(int(pickSet.size())) : record.setRemitterPickSetCount(int(pickSet.size()));
    return std::nullopt;
}

PrintItemsDialog::PrintItemsDialog(
    Side side, TemplateRecord &record, const QStringList &allFields, Prompter &prompter, QWidget *parent)
    : QDialog(parent), side_(side), group_(side == Side::Payee ? ItemGroup::Payee : ItemGroup::Remitter),
      record_(record), prompter_(prompter)
{
    const bool payee = side == Side::Payee;
    setObjectName(payee ? QStringLiteral("PayeePrintItemsDialog") : QStringLiteral("RemitterPrintItemsDialog"));
    setWindowTitle(payee ? QStringLiteral("定义收款人打印内容") : QStringLiteral("定义汇款人打印内容"));
    auto *layout = new QGridLayout(this);
    all_ = new QListWidget(this);
    all_->setObjectName(QStringLiteral("allFieldsList"));
    items_ = new QListWidget(this);
    pickSet_ = new QListWidget(this);
    items_->setObjectName(QStringLiteral("printItemsList"));
    pickSet_->setObjectName(QStringLiteral("pickSetList"));
    layout->addWidget(new QLabel(QStringLiteral("所有数据项目列表"), this), 0, 0);
    layout->addWidget(new QLabel(payee ? QStringLiteral("需要打印的项目") : QStringLiteral("要打印的项目"), this), 0, 2);
    layout->addWidget(new QLabel(QStringLiteral("需一次选定的打印项目"), this), 0, 3);
    layout->addWidget(all_, 1, 0);
    layout->addWidget(items_, 1, 2);
    layout->addWidget(pickSet_, 1, 3);
    auto *buttons = new QVBoxLayout;
    layout->addLayout(buttons, 1, 1);
    struct Action {
        const char *name, *caption;
        void (PrintItemsDialog::*run)();
    };
    const Action actions[] = {
        {"addButton", "添加", &PrintItemsDialog::add},
        {"chooseAllButton", "全选", &PrintItemsDialog::chooseAll},
        {"moveUpButton", "上移", &PrintItemsDialog::moveUp},
        {"moveDownButton", "下移", &PrintItemsDialog::moveDown},
        {"removeButton", "删除", &PrintItemsDialog::removeSelected},
        {"removeAllButton", "全删除", &PrintItemsDialog::removeAll},
    };
    for (const Action &a : actions) {
        auto *b = new QPushButton(QString::fromUtf8(a.caption), this);
        b->setObjectName(QString::fromLatin1(a.name));
        // With autoDefault off, Enter does not press whichever button last held the focus.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, a.run);
    }
    auto *saveButton = new QPushButton(QStringLiteral("保存"), this);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    saveButton->setAutoDefault(false);
    buttons->addWidget(saveButton);
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    auto *back = new QPushButton(QStringLiteral("返回"), this);
    back->setObjectName(QStringLiteral("backButton"));
    back->setAutoDefault(false);
    buttons->addWidget(back);
    // Back closes the dialog without saving; edits made since the last save never reach the
    // record.
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
    connect(all_, &QListWidget::itemDoubleClicked, this, [this] { add(); });
    connect(items_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { addToPickSet(items_->row(item)); });
    connect(pickSet_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { removeFromPickSet(pickSet_->row(item)); });
    resize(560, 360);

    all_->addItems(allFields);
    // Counts read from the record are capped at ItemCapacity, so a larger stored count loads no
    // more names than a save would accept.
    for (int k = 1; k <= qMin(record_.count(group_), TemplateRecord::ItemCapacity); ++k)
        items_->addItem(record_.name(group_, k));
    const int picks = payee ? record_.payeePickSetCount() : record_.remitterPickSetCount();
    for (int k = 1; k <= qMin(picks, TemplateRecord::ItemCapacity); ++k)
        pickSet_->addItem(payee ? record_.payeePickSetName(k) : record_.remitterPickSetName(k));
}

QStringList PrintItemsDialog::printItemNames() const { return namesOf(items_); }
QStringList PrintItemsDialog::pickSetNames() const { return namesOf(pickSet_); }

bool PrintItemsDialog::roomFor(const QListWidget *list, int more)
{
    if (list->count() + more <= TemplateRecord::ItemCapacity)
        return true;
    prompter_.message(tooMany(list == items_ ? QStringLiteral("打印项目") : QStringLiteral("需一次选定的打印项目")));
    return false;
}

void PrintItemsDialog::add()
{
    QListWidgetItem *selected = all_->currentItem();
    if (!selected) {
        // The payee dialog just ignores the press.
        if (side_ == Side::Remitter)
            prompter_.message(QStringLiteral("请在左边列表中选择一个字段！"));
        return;
    }
    // Columns of the record itself are no payee values (a server may spell
    // the key "id").
    static const QStringList notPayee{QStringLiteral("ID"), QStringLiteral("年月日"), QStringLiteral("票据名称"),
                                      QStringLiteral("银行名称")};
    // Matched case-insensitively, so "id" is refused like "ID"; the press then does nothing and
    // shows no message.
    if (side_ == Side::Payee && notPayee.contains(selected->text(), Qt::CaseInsensitive))
        return;
    if (roomFor(items_, 1))
        items_->addItem(selected->text());
}

void PrintItemsDialog::chooseAll()
{
    // Asks room for the difference of the two counts: with capacity 60, 70 fields and 5 items it
    // asks for 65 more and refuses, since 5 + 65 > 60. When accepted, the items become every field
    // in table order and the old order is lost.
    if (!roomFor(items_, all_->count() - items_->count()))
        return;
    items_->clear();
    items_->addItems(namesOf(all_));
}

bool PrintItemsDialog::requireItemSelection()
{
    if (items_->currentRow() >= 0)
        return true;
    prompter_.message(QStringLiteral("请在右边的列表中选择一个字段！"));
    return false;
}

void PrintItemsDialog::moveUp()
{
    const int row = items_->currentRow();
    // Nothing selected (−1) and the first row (0) both end here with the same message.
    if (row <= 0) {
        prompter_.message(QStringLiteral("已经到达最前边！"));
        return;
    }
    // The same item object is taken and reinserted, and the current row follows it, so repeated
    // presses keep moving it.
    items_->insertItem(row - 1, items_->takeItem(row));
    items_->setCurrentRow(row - 1);
}

void PrintItemsDialog::moveDown()
{
    if (!requireItemSelection())
        return;
    const int row = items_->currentRow();
    // At the last row the press is ignored without a message.
    if (row >= items_->count() - 1)
        return;
    items_->insertItem(row + 1, items_->takeItem(row));
    items_->setCurrentRow(row + 1);
}

void PrintItemsDialog::removeSelected()
{
    if (!requireItemSelection())
        return;
    // takeItem hands the item to the caller, so it is deleted here.
    delete items_->takeItem(items_->currentRow());
}

// Clears only the print items; the pick set keeps its names.
void PrintItemsDialog::removeAll() { items_->clear(); }

void PrintItemsDialog::addToPickSet(int row)
{
    if (row < 0 || row >= items_->count())
        return;
    const QString name = items_->item(row)->text();
    // A name already in the pick set is skipped silently; only a full pick set is reported.
    if (pickSetNames().contains(name) || !roomFor(pickSet_, 1))
        return;
    pickSet_->addItem(name);
}

void PrintItemsDialog::removeFromPickSet(int row)
{
    if (row >= 0 && row < pickSet_->count())
        delete pickSet_->takeItem(row);
}

bool PrintItemsDialog::save()
{
    // An engaged optional is the refusal text, shown to the user; the record is then unchanged.
    if (auto refused = saveItemLists(record_, group_, printItemNames(), pickSetNames())) {
        prompter_.message(*refused);
        return false;
    }
    return true;
}
