/*
 * Builds a row of tool buttons that drive one dataset and keeps each button enabled only while its
 * operation applies. The constructor creates every button disabled from the kLooks table.
 * setDataset attaches a dataset and prompter, subscribes updateButtons to four of the dataset's
 * signals and refreshes once. A click goes through press, which runs the matching dataset call
 * through run (shared with other views via the static method) and then refreshes the buttons.
 * setVisibleButtons only hides or shows buttons and leaves their enabled state alone.
 */
#include "views/DatasetNavigator.h"
#include "store/Dataset.h"
#include "store/StoreError.h"

#include "common/Prompter.h"
#include "common/RunCommand.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace views {


namespace {

// One row of the button table: which button it is, its object name (for lookup with findChild),
// its caption and its tooltip.
struct ButtonLook {
    DatasetNavigator::Button button;
    const char *objectName;
    const char *text;
    const char *tip;
};

const ButtonLook kLooks[] = {
    {DatasetNavigator::Button::First, "first", "|◀", "第一条"},
    {DatasetNavigator::Button::Prior, "prior", "◀", "上一条"},
    {DatasetNavigator::Button::Next, "next", "▶", "下一条"},
    {DatasetNavigator::Button::Last, "last", "▶|", "最后一条"},
    {DatasetNavigator::Button::Insert, "insert", "+", "插入"},
    {DatasetNavigator::Button::Delete, "delete", "−", "删除"},
    {DatasetNavigator::Button::Edit, "edit", "▲", "编辑"},
    {DatasetNavigator::Button::Post, "post", "✓", "保存"},
    {DatasetNavigator::Button::Cancel, "cancel", "✗", "取消"},
    {DatasetNavigator::Button::Refresh, "refresh", "↻", "刷新"},
};

} // namespace

// Every button starts disabled; nothing enables one until setDataset calls updateButtons. The
// button is copied into which on each pass, so each lambda presses its own button rather than the
// loop variable.
DatasetNavigator::DatasetNavigator(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const ButtonLook &look : kLooks) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(look.objectName));
        b->setText(QString::fromUtf8(look.text));
        b->setToolTip(QString::fromUtf8(look.tip));
        b->setEnabled(false);
        layout->addWidget(b);
        buttons_[look.button] = b;
        const Button which = look.button;
        connect(b, &QToolButton::clicked, this, [this, which] { press(which); });
    }
}

void DatasetNavigator::setDataset(Dataset &dataset, Prompter &prompter)
{
    // Drops every connection from the previous dataset to this widget, so a navigator that is
    // switched to another dataset stops following the old one.
    if (ds_)
        disconnect(ds_, nullptr, this, nullptr);
    ds_ = &dataset;
    prompter_ = &prompter;
    connect(ds_, &Dataset::stateChanged, this, &DatasetNavigator::updateButtons);
    connect(ds_, &Dataset::currentChanged, this, &DatasetNavigator::updateButtons);
    connect(ds_, &Dataset::reset, this, &DatasetNavigator::updateButtons);
    connect(ds_, &Dataset::rowChanged, this, &DatasetNavigator::updateButtons);
    updateButtons();
}

void DatasetNavigator::setVisibleButtons(std::initializer_list<Button> visible)
{
    // Each button is shown only if it appears in the list and hidden otherwise, so an empty list
    // hides them all.
    for (auto &[b, w] : buttons_)
        w->setVisible(std::find(visible.begin(), visible.end(), b) != visible.end());
}

void DatasetNavigator::updateButtons()
{
    // For example, with an open dataset in Browse holding 3 rows and current index 2: rows is
    // true, atFirst is false and atLast is true (2 >= 3 - 1). First and Prior are enabled, Next
    // and Last are not. Insert, Edit and Delete are enabled if the dataset can be modified. Post
    // and Cancel stay off because nothing is changing.
    const bool open = ds_ && ds_->isOpen();
    const bool browsing = open && ds_->state() == Dataset::State::Browse;
    const bool changing = open && !browsing;
    const bool rows = open && !ds_->isEmpty();
    const bool atFirst = !rows || ds_->currentIndex() <= 0;
    const bool atLast = !rows || ds_->currentIndex() >= ds_->rowCount() - 1;
    const bool writable = open && ds_->canModify();
    buttons_[Button::First]->setEnabled(open && !atFirst);
    buttons_[Button::Prior]->setEnabled(open && !atFirst);
    buttons_[Button::Next]->setEnabled(open && !atLast);
    buttons_[Button::Last]->setEnabled(open && !atLast);
    buttons_[Button::Insert]->setEnabled(writable && browsing);
    buttons_[Button::Delete]->setEnabled(writable && rows);
    buttons_[Button::Edit]->setEnabled(writable && browsing && rows);
    buttons_[Button::Post]->setEnabled(changing);
    buttons_[Button::Cancel]->setEnabled(changing);
    buttons_[Button::Refresh]->setEnabled(browsing);
}

void DatasetNavigator::run(Prompter &prompter, const std::function<void()> &operation)
{
    runCommand(prompter, operation);
}

void DatasetNavigator::press(Button b)
{
    if (!ds_)
        return;
    Dataset &ds = *ds_;
    // The lambda captures ds by reference. This relies on run calling the operation before it
    // returns, which the later updateButtons call also assumes.
    run(*prompter_, [&] {
        switch (b) {
        case Button::First: ds.first(); break;
        case Button::Prior: ds.prior(); break;
        case Button::Next: ds.next(); break;
        case Button::Last: ds.last(); break;
        case Button::Insert: ds.insert(); break;
        case Button::Delete: ds.remove(); break;
        case Button::Edit: ds.edit(); break;
        case Button::Post: ds.post(); break;
        case Button::Cancel: ds.cancel(); break;
        case Button::Refresh: ds.refresh(); break;
        }
    });
    // Runs even when the operation failed or was abandoned, so the buttons reflect whatever state
    // the dataset was left in.
    updateButtons();
}

} // namespace views
