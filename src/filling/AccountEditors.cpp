/*
 * Builds the dialog that edits one side's accounts: a bar with a read-only position box, a dataset
 * navigator and five push buttons, above a tab widget. The tab widget's form page holds labelled
 * edits placed at fixed pixel positions, and its list page holds a grid. The navigator, the bound
 * edits and the grid all get the same dataset, chosen by side from OfficeData, along with the
 * prompter that reports their errors. The grid's column layout is read from the side's layout file
 * when the dialog is built and written back on 保存格式. editPayees and editRemitters open the dataset
 * before building the dialog and run it through the prompter.
 */
#include "filling/AccountEditors.h"

#include "common/Prompter.h"
#include "common/RunCommand.h"
#include "filling/BoundEdits.h"
#include "filling/GridColumns.h"
#include "views/DatasetGrid.h"
#include "views/DatasetNavigator.h"
#include "store/StoreError.h"
#include "store/OfficeData.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using store::Dataset;

namespace {

// One edit of the form: its label, column and place (left, top, width).
struct FormEdit {
    const char *label;
    // The dataset column the edit is bound to; it matches the label except for the 其他 rows, whose
    // columns carry a 收款人 or 汇款人 prefix.
    const char *column;
    // Pixel geometry on the form page: left and top place the edit, which is always 21 pixels
    // high, and its label goes to the left of left.
    int left, top, width;
};

// In the order Enter moves through them.
const FormEdit PayeeForm[] = {
    {"收款人全称", "收款人全称", 84, 8, 505},
    {"收款人开户银行", "收款人开户银行", 108, 36, 249},
    {"收款人账号", "收款人账号", 424, 36, 165},
    {"收款人简称", "收款人简称", 84, 64, 133},
    {"汇入省", "汇入省", 260, 64, 137},
    {"汇入县市", "汇入县市", 456, 64, 133},
    {"收款人地址", "收款人地址", 84, 92, 505},
    {"收款人开户银行地址", "收款人开户银行地址", 132, 120, 457},
    {"收款人行号", "收款人行号", 80, 148, 121},
    {"收款人代理行名称", "收款人代理行名称", 120, 176, 465},
    {"收款人代理行地址", "收款人代理行地址", 120, 204, 465},
    {"中转行地址", "中转行地址", 84, 232, 501},
    {"收款人开户银行在中转行账号", "收款人开户银行在中转行账号", 176, 260, 409},
    {"中转行名称", "中转行名称", 80, 288, 505},
    {"其他1", "收款人其他1", 80, 316, 505},
    {"其他2", "收款人其他2", 80, 342, 505},
    {"其他3", "收款人其他3", 80, 370, 505},
};

// Placed and bound like PayeeForm; the array order also sets the numbering of the edits' DBEdit
// object names.
const FormEdit RemitterForm[] = {
    {"汇出公司名称", "汇出公司名称", 88, 8, 501},
    {"汇出银行", "汇出银行", 88, 36, 249},
    {"汇出账号", "汇出账号", 424, 36, 165},
    {"税号", "税号", 88, 64, 129},
    {"汇出省", "汇出省", 272, 64, 129},
    {"汇出县市", "汇出县市", 456, 64, 133},
    {"会计", "会计", 88, 92, 129},
    {"单位主管", "单位主管", 272, 92, 129},
    {"电话", "电话", 456, 92, 133},
    {"复核", "复核", 88, 120, 129},
    {"记账", "记账", 272, 120, 129},
    {"联系人", "联系人", 456, 120, 133},
    {"申请人名称", "申请人名称", 88, 148, 185},
    {"申请人地址", "申请人地址", 344, 148, 245},
    {"联系人", "联系人", 88, 176, 129},
    {"联系人电话", "联系人电话", 292, 176, 129},
    {"申请人邮编", "申请人邮编", 500, 176, 89},
    {"代码1", "代码1", 88, 208, 85},
    {"代码2", "代码2", 228, 208, 85},
    {"代码3", "代码3", 360, 208, 85},
    {"代码4", "代码4", 500, 208, 89},
    {"代码5", "代码5", 88, 236, 85},
    {"代码6", "代码6", 228, 236, 85},
    {"代码7", "代码7", 360, 236, 85},
    {"代码8", "代码8", 500, 236, 89},
    {"其他1", "汇款人其他1", 88, 264, 501},
    {"其他2", "汇款人其他2", 88, 290, 501},
    {"其他3", "汇款人其他3", 88, 318, 501},
};

// Runs fn and drops store::Abort without a word, while a CommandError's text goes to the prompter;
// any other exception reaches the caller.
template <typename Fn>
void attempt(Prompter &prompter, Fn &&fn)
{
    try {
        fn();
    } catch (const store::Abort &) {
    } catch (const CommandError &e) {
        prompter.error(e.text());
    }
}

} // namespace

AccountEditor::AccountEditor(
    accounts::Side side, OfficeData &data, Prompter &prompter, const AppDir &appDir, QWidget *parent)
    : QDialog(parent), side_(side), data_(data),
      ds_(side == accounts::Side::Payee ? data.payeeAccounts : data.remitterAccounts), prompter_(prompter),
      appDir_(appDir)
{
    const bool payee = side == accounts::Side::Payee;
    setObjectName(payee ? QStringLiteral("PayeeAccountEditor") : QStringLiteral("RemitterAccountEditor"));
    setWindowTitle(payee ? QStringLiteral("收款人数据编辑录入") : QStringLiteral("汇款人帐户信息编辑"));
    resize(payee ? QSize(666, 516) : QSize(699, 457));

    auto *column = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    position_ = new QLineEdit(this);
    position_->setObjectName(QStringLiteral("positionEdit"));
    position_->setReadOnly(true);
    position_->setMaximumWidth(80);
    bar->addWidget(position_);
    navigator_ = new views::DatasetNavigator(this);
    navigator_->setObjectName(QStringLiteral("navigator"));
    using B = views::DatasetNavigator::Button;
    // Edit and Refresh are left off this navigator; save() puts a browsing record into edit itself
    // when needed.
    navigator_->setVisibleButtons({B::First, B::Prior, B::Next, B::Last, B::Insert, B::Delete, B::Post, B::Cancel});
    navigator_->setDataset(ds_, prompter_);
    // The box follows the navigator's buttons, after they have acted.
    for (B b : {B::First, B::Prior, B::Next, B::Last, B::Insert, B::Delete, B::Post, B::Cancel})
        connect(navigator_->button(b), &QToolButton::clicked, this, &AccountEditor::showPosition);
    bar->addWidget(navigator_);
    // Adds a push button to the bar: a member is wrapped by guarded so its errors go to the
    // prompter, and a null member makes the button only accept. setAutoDefault(false) keeps Enter
    // in an edit from pressing a bar button.
    auto button = [&](const char *name, const char *caption, void (AccountEditor::*run)()) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        bar->addWidget(b);
        if (run)
            connect(b, &QPushButton::clicked, this, guarded(prompter_, [this, run] { (this->*run)(); }));
        else
            connect(b, &QPushButton::clicked, this, &QDialog::accept); // pending changes stay pending
    };
    button("saveLayoutButton", "保存格式", &AccountEditor::saveLayout);
    button("clearLayoutButton", "清除格式", &AccountEditor::clearLayout);
    button("saveButton", "保存", &AccountEditor::save);
    button("cancelButton", "取消", &AccountEditor::cancelChanges);
    // 返回 neither posts nor cancels, so an unposted record keeps its state in the dataset after the
    // dialog closes.
    button("backButton", "返回", nullptr);
    bar->addStretch();
    column->addLayout(bar);

    auto *pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("formPage"));
    edits_ = new BoundEdits(ds_, prompter_, this);
    // Counts the edits as they are placed, naming them DBEdit1, DBEdit2 and so on in table order.
    int n = 0;
    auto place = [&](const FormEdit &f) {
        auto *label = new QLabel(QString::fromUtf8(f.label), form);
        label->adjustSize();
        // The label ends 4 pixels before its edit: a 60-pixel label for an edit at left 84 goes to
        // x 20, and a label wider than left minus 4 is held at x 0.
        label->move(qMax(0, f.left - label->width() - 4), f.top + 4);
        auto *edit = new QLineEdit(form);
        edit->setObjectName(QStringLiteral("DBEdit%1").arg(++n));
        edit->setGeometry(f.left, f.top, f.width, 21);
        edits_->bind(edit, QString::fromUtf8(f.column));
    };
    if (payee)
        for (const FormEdit &f : PayeeForm)
            place(f);
    else
        for (const FormEdit &f : RemitterForm)
            place(f);
    pages->addTab(form, QStringLiteral("数据编辑"));
    grid_ = new views::DatasetGrid;
    grid_->setObjectName(QStringLiteral("accountGrid"));
    grid_->setDataset(ds_, prompter_);
    pages->addTab(grid_, QStringLiteral("列表显示"));
    column->addWidget(pages, 1);

    // Fills the box once for the starting row; after that only the navigator buttons update it.
    showPosition();
    QString error;
    // A layout file that fails to load is reported, and the dialog is still built.
    if (!GridColumns::of(*grid_).loadFile(appDir_.path(accounts::table(side_).layoutFile), &error))
        prompter_.error(error);
}

void AccountEditor::showPosition()
{
    position_->setText(store::positionText(ds_));
}

void AccountEditor::save()
{
    // A browsing record is put into edit first so post has a record to write; only the remitter
    // side refreshes the dataset after posting.
    attempt(prompter_, [this] {
        if (ds_.state() == Dataset::State::Browse)
            ds_.edit();
        ds_.post();
        if (side_ == accounts::Side::Remitter)
            ds_.refresh();
    });
}

void AccountEditor::cancelChanges()
{
    attempt(prompter_, [this] { ds_.cancel(); });
}

void AccountEditor::saveLayout()
{
    const QString file = appDir_.path(accounts::table(side_).layoutFile);
    if (!GridColumns::of(*grid_).saveFile(file))
        prompter_.message(QStringLiteral("无法写入文件 %1").arg(file));
}

// Closes the dataset before clearing the grid's columns and reopens it afterwards. Only the reopen
// goes through attempt, so a failure there is reported and leaves the dataset closed.
void AccountEditor::clearLayout()
{
    ds_.close();
    GridColumns::of(*grid_).clear();
    attempt(prompter_, [this] { ds_.open(); });
}

namespace accounts {

// openPayeeAccounts runs on every call, even when the dataset is already open; if it fails, the
// error is shown and no dialog opens.
void editPayees(OfficeData &data, Prompter &prompter, const AppDir &appDir, QWidget *parent)
{
    try {
        data.openPayeeAccounts();
    } catch (const CommandError &e) {
        prompter.error(e.text());
        return;
    }
    AccountEditor editor(Side::Payee, data, prompter, appDir, parent);
    prompter.exec(editor);
}

void editRemitters(OfficeData &data, Prompter &prompter, const AppDir &appDir, QWidget *parent)
{
    // The remitter dataset is opened only when it is closed, so an open one is used as it stands.
    if (!data.remitterAccounts.isOpen()) {
        try {
            data.openRemitterAccounts();
        } catch (const CommandError &e) {
            prompter.error(e.text());
            return;
        }
    }
    AccountEditor editor(Side::Remitter, data, prompter, appDir, parent);
    prompter.exec(editor);
}

} // namespace accounts
