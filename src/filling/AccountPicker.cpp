/*
 * Builds the dialog that picks one side's account: a search bar (navigator, column box, text,
 * search and command buttons) above an editable grid, all over the side's account dataset from
 * OfficeData. The dataset is reopened with a statement from accounts::searchStatement: first to
 * list every account, then on each search. The last search column is kept in the side's search
 * file and the grid's columns in its layout file. Choosing moves to the row and runs the caller's
 * callback before accepting; selectPayee and selectRemitter supply the callbacks that copy the
 * chosen account to its target.
 */
#include "filling/AccountPicker.h"

#include "common/Prompter.h"
#include "common/RunCommand.h"
#include "common/TextFile.h"
#include "filling/BillBinding.h"
#include "filling/GridColumns.h"
#include "views/DatasetGrid.h"
#include "views/DatasetNavigator.h"
#include "store/StoreError.h"
#include "store/OfficeData.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using store::Dataset;
using views::DatasetNavigator;

namespace {

// Rows read per block once a list is open; the constructor sets this on the dataset before binding
// the grid.
const int AccountBlockRows = 200;

// Runs an operation of the picker; errors are reported and the picker stays.
template <typename Fn>
bool attempt(Prompter &prompter, Fn &&fn)
{
    // Returns whether fn ran without error, so a caller can stop after a failure, as the
    // double-click does before choosing.
    return runCommand(prompter, fn);
}

} // namespace

AccountPicker::AccountPicker(accounts::Side side, OfficeData &data, Prompter &prompter, const AppDir &appDir,
    std::function<void()> choose, QWidget *parent)
    : QDialog(parent), side_(side), data_(data),
      ds_(side == accounts::Side::Payee ? data.payeeAccounts : data.remitterAccounts), prompter_(prompter),
      appDir_(appDir), choose_(std::move(choose))
{
    const bool payee = side == accounts::Side::Payee;
    setObjectName(payee ? QStringLiteral("PayeePicker") : QStringLiteral("RemitterPicker"));
    setWindowTitle(payee ? QStringLiteral("收款人帐户信息选择") : QStringLiteral("选择汇款人账号资料"));
    resize(payee ? QSize(800, 325) : QSize(799, 302));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("searchBar"));
    bar->setFixedHeight(33);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 2, 2, 2);
    navigator_ = new DatasetNavigator(bar);
    navigator_->setObjectName(QStringLiteral("navigator"));
    using B = DatasetNavigator::Button;
    const std::pair<B, const char *> hints[] = {
        {B::First, "第一个记录"}, {B::Prior, "前一个记录"}, {B::Next, "后一个记录"}, {B::Last, "最后一个记录"},
        {B::Insert, "添加数据"},  {B::Delete, "删除数据"},  {B::Edit, "编辑数据"},  {B::Post, "确认数据"},
        {B::Cancel, "取消数据"},  {B::Refresh, "刷新数据"}};
    for (const auto &[button, hint] : hints)
        navigator_->button(button)->setToolTip(QString::fromUtf8(hint));
    row->addWidget(navigator_);
    row->addWidget(new QLabel(QStringLiteral("查"), bar));
    column_ = new QComboBox(bar);
    column_->setObjectName(QStringLiteral("searchColumnBox"));
    column_->setMinimumWidth(110);
    row->addWidget(column_);
    text_ = new QLineEdit(bar);
    text_->setObjectName(QStringLiteral("searchTextEdit"));
    // Room for a company name of twenty characters, besides the box's own
    // frame and margins (its smallest size, one character wide).
    text_->setMinimumWidth(text_->fontMetrics().horizontalAdvance(QString(20, QChar(0x516C)))
                           + text_->minimumSizeHint().width());
    row->addWidget(text_, 1);
    auto *find = new QToolButton(bar);
    find->setObjectName(QStringLiteral("searchButton"));
    find->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    row->addWidget(find);
    // Returns the button so it can be connected once the grid exists; setAutoDefault(false) keeps
    // Enter in the search text from also pressing a bar button.
    auto button = [&](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromUtf8(caption), bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    QPushButton *save = button("saveButton", "保存数据");
    QPushButton *saveFormat = button("saveLayoutButton", "保存格式");
    QPushButton *clearFormat = button("clearLayoutButton", "清除格式");
    QPushButton *cancel = button("cancelButton", "取消");
    QPushButton *back = button("backButton", "返回");
    column->addWidget(bar);
    grid_ = new views::DatasetGrid(this);
    grid_->setObjectName(QStringLiteral("accountGrid"));
    // A double-click chooses; typing edits.
    grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::SelectedClicked);
    column->addWidget(grid_, 1);

    // A grid shows a few dozen accounts at a time: a list found is read a
    // small block at a time as it scrolls into view.
    ds_.setBlockSize(AccountBlockRows);
    grid_->setDataset(ds_, prompter_);
    navigator_->setDataset(ds_, prompter_);
    // Wraps a member as a slot through guarded, so the search, save and layout slots all report
    // errors through the prompter.
    auto guard = [this](void (AccountPicker::*run)()) { return guarded(prompter_, [this, run] { (this->*run)(); }); };
    connect(find, &QToolButton::clicked, this, guard(&AccountPicker::search));
    connect(text_, &QLineEdit::returnPressed, this, guard(&AccountPicker::search));
    // Grid rows count from 0 and moveTo from 1, so a double-click on the third row moves to record
    // 3. A failed move returns before choosing, so the callback never runs on the row that was
    // current before.
    connect(grid_, &QAbstractItemView::doubleClicked, this, guarded(prompter_, [this](const QModelIndex &index) {
        if (!attempt(prompter_, [&] { ds_.moveTo(index.row() + 1); }))
            return;
        chooseCurrent();
    }));
    connect(save, &QPushButton::clicked, this, guard(&AccountPicker::saveAccount));
    connect(saveFormat, &QPushButton::clicked, this, guard(&AccountPicker::saveLayout));
    connect(clearFormat, &QPushButton::clicked, this, guard(&AccountPicker::clearLayout));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Only the payee picker takes the current account on "返回"; the remitter
    // picker leaves it current for the next new bill.
    if (payee)
        connect(back, &QPushButton::clicked, this, guard(&AccountPicker::chooseCurrent));
    else
        connect(back, &QPushButton::clicked, this, &QDialog::accept);

    // The first statement has no text, so it lists every account in name order; the search columns
    // are filled only after it, because the field names come from the open dataset.
    reopen(accounts::searchStatement(side_, {}, {}, {}));
    fillSearchColumns();
    text_->setFocus();
    QString error;
    if (!GridColumns::of(*grid_).loadFile(appDir_.path(accounts::table(side_).layoutFile), &error))
        prompter_.error(error);
}

// Closing, setting the statement and opening are one attempt: a failure at any step is reported,
// and the dataset may stay closed with the new statement set.
void AccountPicker::reopen(const accounts::SearchStatement &statement)
{
    attempt(prompter_, [&] {
        ds_.close();
        ds_.setCommandLines(statement.lines, statement.values);
        ds_.open();
    });
}

void AccountPicker::fillSearchColumns()
{
    const QStringList names = ds_.fieldNames();
    column_->clear();
    column_->addItems(names);
    // The second field is the default when there are at least two; a remembered column found among
    // the fields replaces it.
    if (names.size() >= 2)
        column_->setCurrentIndex(1);
    const auto remembered = textfile::readGbkLines(appDir_.path(accounts::table(side_).searchFile));
    // rememberedColumn_ takes the file's line only when it is the only line, so a file of several
    // lines is rewritten on the next search even though its first line still picks the column.
    if (remembered && remembered->size() == 1)
        rememberedColumn_ = remembered->first();
    if (remembered && !remembered->isEmpty()) {
        const int at = names.indexOf(remembered->first());
        if (at >= 0)
            column_->setCurrentIndex(at);
    }
}

void AccountPicker::search()
{
    const QString column = column_->currentText();
    // The columns are known only while the accounts are open; a failed search
    // leaves them closed, and the box still lists them.
    QStringList columns;
    for (int i = 0; i < column_->count(); ++i)
        columns << column_->itemText(i);
    accounts::SearchStatement statement;
    // searchStatement throws for a column not in the box; with empty text it lists every account
    // whatever the column. On a throw the search stops and the current list stays.
    if (!attempt(prompter_, [&] { statement = accounts::searchStatement(side_, column, text_->text(), columns); }))
        return;
    reopen(statement);
    // Written through to the disk, so only when it says something new.
    if (column == rememberedColumn_)
        return;
    const QString file = appDir_.path(accounts::table(side_).searchFile);
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (textfile::writeGbkLines(file, {column}))
        rememberedColumn_ = column;
    else
        prompter_.message(QStringLiteral("无法写入文件 %1").arg(file));
}

void AccountPicker::chooseCurrent()
{
    // The callback runs only on an open, non-empty list; if it fails the picker stays open, while
    // with no account or no callback the picker simply accepts.
    if (ds_.isOpen() && !ds_.isEmpty() && choose_ && !attempt(prompter_, choose_))
        return;
    accept();
}

void AccountPicker::saveAccount()
{
    attempt(prompter_, [this] {
        if (ds_.state() == Dataset::State::Browse)
            ds_.edit();
        ds_.post();
    });
}

void AccountPicker::saveLayout()
{
    const QString file = appDir_.path(accounts::table(side_).layoutFile);
    if (!GridColumns::of(*grid_).saveFile(file))
        prompter_.message(QStringLiteral("无法写入文件 %1").arg(file));
}

void AccountPicker::clearLayout()
{
    // The current statement is kept before closing: commandText is split on CRLF back into lines
    // and the bound values go with it, so the list found stays the same after the layout is
    // cleared.
    const accounts::SearchStatement statement{ds_.commandText().split(QStringLiteral("\r\n")), ds_.commandValues()};
    ds_.close();
    GridColumns::of(*grid_).clear();
    reopen(statement);
}

namespace accounts {

void selectPayee(OfficeData &data, Prompter &prompter, const AppDir &appDir, PayeeTarget target,
                 BillCanvas *canvas, const TemplateRecord *record, QWidget *parent)
{
    // Captures data by reference and the target, canvas and record by value; it copies the current
    // payee account into the current print record, the current attached row or the bill's payee
    // items.
    auto choose = [&data, target, canvas, record] {
        switch (target) {
        case PayeeTarget::PrintRecord:
            copyAccountToRow(data.payeeAccounts, data.printRecords);
            break;
        case PayeeTarget::AttachedRow:
            copyAccountToRow(data.payeeAccounts, data.attachedRows);
            break;
        case PayeeTarget::Bill:
            // For Bill with no canvas or record, nothing is copied, yet the choice still succeeds
            // and the picker closes.
            if (canvas && record)
                copyAccountToBill(data.payeeAccounts, *canvas, *record, ItemGroup::Payee);
            break;
        }
    };
    AccountPicker picker(Side::Payee, data, prompter, appDir, choose, parent);
    prompter.exec(picker);
}

void selectRemitter(OfficeData &data, Prompter &prompter, const AppDir &appDir, BillBinding &binding,
                    QWidget *parent)
{
    // The callback hands the choice to the binding, which dates the bill today and fills the
    // remitter items from the current remitter account.
    AccountPicker picker(
        Side::Remitter, data, prompter, appDir, [&binding] { binding.remitterAccountChosen(); }, parent);
    prompter.exec(picker);
}

} // namespace accounts
