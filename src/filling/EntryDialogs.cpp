/*
 * Builds the two data-entry dialogs and the editor of their field lists. An EntryDialog takes its
 * dataset by kind (1 print records, otherwise attached rows). It puts a navigator and buttons
 * above a scroll area of label and edit pairs, and binds every edit through a BoundEdits to the
 * current row. The shown fields come from the selected bill template's list file; 顺序重排 opens
 * EntryFieldsEditor on that same file and rebuilds the edits when it closes. A counter in this
 * file tracks open kind-2 dialogs: the constructor raises it and the destructor lowers it.
 */
#include "filling/EntryDialogs.h"

#include "common/Prompter.h"
#include "common/RunCommand.h"
#include "common/TextFile.h"
#include "filling/AccountPicker.h"
#include "filling/BoundEdits.h"
#include "filling/EntryFields.h"
#include "views/DatasetNavigator.h"
#include "store/StoreError.h"
#include "store/OfficeData.h"
#include "templates/Catalogue.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>

using store::Dataset;

namespace {

// A count rather than a flag, so attachedEntryOpen stays true until the last kind-2 dialog is
// destroyed.
int openAttachedEntries = 0;

QPushButton *addButton(QWidget *parent, QBoxLayout *row, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Not auto-default, so Enter in an edit never presses a button; BoundEdits handles Enter
    // itself.
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}

} // namespace

bool EntryDialog::attachedEntryOpen() { return openAttachedEntries > 0; }

EntryDialog::EntryDialog(int kind, OfficeData &data, Prompter &prompter, const AppDir &appDir, QWidget *parent)
    : QDialog(parent), kind_(kind), data_(data), ds_(kind == 1 ? data.printRecords : data.attachedRows),
      prompter_(prompter), appDir_(appDir)
{
    // Only kind 2 touches the counter; any other kind than 1 still binds the attached rows.
    if (kind_ == 2)
        ++openAttachedEntries;
    setObjectName(kind_ == 1 ? QStringLiteral("PrintRecordEntryDialog") : QStringLiteral("AttachedRowEntryDialog"));
    setWindowTitle(kind_ == 1 ? QStringLiteral("打印数据录入") : QStringLiteral("附表数据录入"));
    // buildEdits sizes the edits and the page from width(); a fixed size keeps that width valid
    // for the dialog's life.
    setFixedSize(kind_ == 1 ? QSize(540, 411) : QSize(523, 421));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    auto *navigator = new views::DatasetNavigator(this);
    navigator->setObjectName(QStringLiteral("navigator"));
    using B = views::DatasetNavigator::Button;
    navigator->setVisibleButtons({B::First, B::Prior, B::Next, B::Last, B::Insert, B::Delete, B::Post, B::Cancel});
    navigator->setDataset(ds_, prompter_);
    row->addWidget(navigator);
    connect(addButton(this, row, QStringLiteral("saveButton"), QStringLiteral("保存")), &QPushButton::clicked, this,
            guarded(prompter_, [this] { save(); }));
    connect(addButton(this, row, QStringLiteral("fieldOrderButton"), QStringLiteral("顺序重排")), &QPushButton::clicked, this,
            guarded(prompter_, [this] { reorder(); }));
    // 返回 accepts and leaves a pending insert or edit as it is; only 保存 or the navigator's Post
    // posts it.
    connect(addButton(this, row, QStringLiteral("backButton"), QStringLiteral("返回")), &QPushButton::clicked, this,
            &QDialog::accept);
    row->addStretch();
    column->addLayout(row);
    area_ = new QScrollArea(this);
    area_->setObjectName(QStringLiteral("editArea"));
    // Not widget-resizable: the page keeps the size buildEdits gives it, and the area scrolls when
    // the rows run past the dialog.
    area_->setWidgetResizable(false);
    column->addWidget(area_, 1);

    // Made before buildEdits, which binds every edit to it; the dialog owns it.
    edits_ = new BoundEdits(ds_, prompter_, this);
    // A double-click in any edit runs the payee picker for this dialog's row kind; afterwards the
    // edits are refreshed to show whatever the picker left in the row.
    connect(edits_, &BoundEdits::doubleClicked, this, guarded(prompter_, [this] {
        accounts::selectPayee(data_, prompter_, appDir_,
                              kind_ == 1 ? accounts::PayeeTarget::PrintRecord : accounts::PayeeTarget::AttachedRow,
                              nullptr, nullptr, this);
        edits_->refresh();
    }));
    buildEdits();
}

EntryDialog::~EntryDialog()
{
    if (kind_ == 2)
        --openAttachedEntries;
}

QString EntryDialog::listFile() const
{
    // selectedBill is an optional callback; when it is unset or gives nothing, the list file is
    // empty, which both dialogs treat as no bill selected.
    const auto bill = data_.mainWindow.selectedBill ? data_.mainWindow.selectedBill() : std::nullopt;
    if (!bill)
        return {};
    // The kind is appended to the template's .dat path, so kind 1 reads ….dat1 and kind 2 ….dat2.
    return entryfields::listFile(catalogue::templatePath(appDir_, bill->bank, bill->bill, QStringLiteral(".dat")),
                                 kind_);
}

void EntryDialog::buildEdits()
{
    // The bindings are cleared before the old page is deleted, so deleting its edits does not fire
    // destroyed handlers into lists that are being rebuilt.
    edits_->clear();
    delete page_;
    page_ = new QWidget;
    page_->setObjectName(QStringLiteral("EditPage"));
    const QString file = listFile();
    // Even without a bill a fresh empty page is set, so the area never holds the page deleted
    // above.
    if (file.isEmpty()) {
        prompter_.notice(QStringLiteral("未选择票据！"));
        area_->setWidget(page_);
        return;
    }
    // A closed dataset offers no fields, so no edits are built.
    const QStringList names = entryfields::shownFields(file, ds_.isOpen() ? ds_.fieldNames() : QStringList());
    // pointSizeF is -1 for a font sized in pixels; 9 points is used then.
    const double points = font().pointSizeF() > 0 ? font().pointSizeF() : 9;
    const int areaWidth = width();
    int right = 0;
    for (int k = 0; k < names.size(); ++k) {
        auto *label = new QLabel(names[k], page_);
        label->setObjectName(QStringLiteral("Label%1").arg(k + 1));
        // Rows are 25 px apart; labels start at y 46 and edits at x 140, y 42, 4 px higher so
        // their texts line up. The third field (k 2) has its label at y 96 and its edit at y 92.
        label->move(12, 46 + 25 * k);
        auto *edit = new QLineEdit(page_);
        edit->setObjectName(QStringLiteral("Edit%1").arg(k + 1));
        const int w = entryfields::editWidth(ds_.fieldKind(names[k]), ds_.fieldSize(names[k]), points, areaWidth);
        edit->setGeometry(140, 42 + 25 * k, w, 22);
        // right records the furthest right edge of any edit, for the page width.
        right = std::max(right, 140 + w);
        edits_->bind(edit, names[k]);
    }
    // The page is at least the dialog's width less 30, and wider when an edit runs past that; 30
    // px are left under the last row. With 10 fields the height is 42 + 250 + 30 = 322.
    page_->resize(std::max(right + 10, areaWidth - 30), 42 + 25 * int(names.size()) + 30);
    area_->setWidget(page_);
    if (!edits_->edits().isEmpty())
        edits_->edits().first()->setFocus();
}

void EntryDialog::save()
{
    try {
        if (ds_.state() == Dataset::State::Insert || ds_.state() == Dataset::State::Edit)
            ds_.post();
    } catch (const store::Abort &) {
    } catch (const CommandError &e) {
        prompter_.error(e.text());
    }
}

void EntryDialog::reorder()
{
    // The editor gets the dataset's current columns and this dialog's list file; whether it closed
    // by saving or by 返回, the edits are rebuilt afterwards, so a saved order shows at once.
    EntryFieldsEditor select(ds_.isOpen() ? ds_.fieldNames() : QStringList(), listFile(), prompter_, this);
    prompter_.exec(select);
    buildEdits();
}

EntryFieldsEditor::EntryFieldsEditor(const QStringList &fields, const QString &file, Prompter &prompter,
                                   QWidget *parent)
    : QDialog(parent), file_(file), prompter_(prompter)
{
    setObjectName(QStringLiteral("EntryFieldsEditor"));
    setWindowTitle(QStringLiteral("定义显示的编辑字段数量和顺序"));
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("当前数据文件字段"), this), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("编辑字段列表"), this), 0, 2);
    allFields_ = new QListWidget(this);
    allFields_->setObjectName(QStringLiteral("allFields"));
    chosenFields_ = new QListWidget(this);
    chosenFields_->setObjectName(QStringLiteral("chosenFields"));
    layout->addWidget(allFields_, 1, 0);
    layout->addWidget(chosenFields_, 1, 2);
    auto *buttons = new QVBoxLayout;
    layout->addLayout(buttons, 1, 1);
    struct Action {
        const char *name;
        const char *caption;
        void (EntryFieldsEditor::*run)();
    };
    const Action actions[] = {
        {"addButton", "添加", &EntryFieldsEditor::add},
        {"chooseAllButton", "全选", &EntryFieldsEditor::chooseAll},
        {"moveUpButton", "上移", &EntryFieldsEditor::moveUp},
        {"moveDownButton", "下移", &EntryFieldsEditor::moveDown},
        {"removeButton", "删除", &EntryFieldsEditor::removeSelected},
        {"removeAllButton", "全删除", &EntryFieldsEditor::removeAll},
        {"saveButton", "保存", &EntryFieldsEditor::save},
        {"backButton", "返回", nullptr},
    };
    // Each button with a member function is connected to it through a pointer to member; 返回 has
    // none and rejects. Saving therefore leaves the editor open.
    for (const Action &a : actions) {
        QPushButton *b = addButton(this, buttons, QString::fromLatin1(a.name), QString::fromUtf8(a.caption));
        if (a.run)
            connect(b, &QPushButton::clicked, this, guarded(prompter_, [this, run = a.run] { (this->*run)(); }));
        else
            connect(b, &QPushButton::clicked, this, &QDialog::reject);
    }
    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("hintBar"));
    status->addWidget(new QLabel(QStringLiteral("提示"), status));
    status->addWidget(new QLabel(QStringLiteral("在这里您可以调整编辑窗口显示的字段内容和顺序"), status), 1);
    layout->addWidget(status, 2, 0, 1, 3);
    connect(allFields_, &QListWidget::itemDoubleClicked, this, [this] { add(); });
    resize(430, 375);

    // Without a file both lists stay empty, and save refuses with the same notice.
    if (file_.isEmpty()) {
        prompter_.notice(QStringLiteral("未选择票据！"));
        return;
    }
    allFields_->addItems(fields);
    // A missing or unreadable list file gives an empty right list; names in the file are shown as
    // written, fields or not.
    chosenFields_->addItems(textfile::readGbkLines(file_).value_or(QStringList()));
}

QStringList EntryFieldsEditor::chosen() const
{
    QStringList out;
    for (int i = 0; i < chosenFields_->count(); ++i)
        out << chosenFields_->item(i)->text();
    return out;
}

void EntryFieldsEditor::add()
{
    QListWidgetItem *selected = allFields_->currentItem();
    if (!selected) {
        prompter_.message(QStringLiteral("请在左边列表中选择一个字段！"));
        return;
    }
    // A field already on the right is not added again.
    if (!chosen().contains(selected->text()))
        chosenFields_->addItem(selected->text());
}

void EntryFieldsEditor::chooseAll()
{
    // Replaces the right list with every field in dataset order, dropping the earlier order.
    chosenFields_->clear();
    for (int i = 0; i < allFields_->count(); ++i)
        chosenFields_->addItem(allFields_->item(i)->text());
}

bool EntryFieldsEditor::requireRightSelection()
{
    if (chosenFields_->currentRow() >= 0)
        return true;
    prompter_.message(QStringLiteral("请在右边的列表中选择一个字段！"));
    return false;
}

void EntryFieldsEditor::moveUp()
{
    const int row = chosenFields_->currentRow();
    // No selection (-1) and the top row (0) both land here and give the same prompt.
    if (row <= 0) {
        prompter_.message(QStringLiteral("请在右边的列表中选择一个字段！"));
        return;
    }
    // takeItem and insertItem move the item itself; selecting it again lets repeated clicks keep
    // moving the same field, e.g. row 3 goes to 2 and stays current.
    chosenFields_->insertItem(row - 1, chosenFields_->takeItem(row));
    chosenFields_->setCurrentRow(row - 1);
}

void EntryFieldsEditor::moveDown()
{
    if (!requireRightSelection())
        return;
    const int row = chosenFields_->currentRow();
    // The last row stays where it is, without a message.
    if (row >= chosenFields_->count() - 1)
        return;
    chosenFields_->insertItem(row + 1, chosenFields_->takeItem(row));
    chosenFields_->setCurrentRow(row + 1);
}

void EntryFieldsEditor::removeSelected()
{
    // takeItem hands the item over, so it is deleted here.
    if (requireRightSelection())
        delete chosenFields_->takeItem(chosenFields_->currentRow());
}

void EntryFieldsEditor::removeAll() { chosenFields_->clear(); }

void EntryFieldsEditor::save()
{
    if (file_.isEmpty()) {
        prompter_.notice(QStringLiteral("未选择票据！"));
        return;
    }
    // The right list is written as GBK lines, one name each; a failed write names the path, and a
    // successful one says nothing.
    if (!textfile::writeGbkLines(file_, chosen()))
        prompter_.message(QStringLiteral("无法写入文件 %1").arg(file_));
}
