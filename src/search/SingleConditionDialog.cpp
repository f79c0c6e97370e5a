/*
 * Builds the 单条件查询 dialog and passes its field and value to search::runSingleCondition, which
 * reopens the print records of the selected bill type and shows their total through link_. The
 * field box is filled once, in the constructor, so columns added to 打印数据 later appear only in a
 * new dialog. The 查询 button and Enter in the value edit both end in runQuery, each run through
 * prompter_.
 */
#include "search/SingleConditionDialog.h"

#include "common/RunCommand.h"
#include "store/OfficeData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

SingleConditionDialog::SingleConditionDialog(OfficeData &data, Prompter &prompter, search::SearchLink link,
                                             QWidget *parent)
    : QDialog(parent), data_(data), prompter_(prompter), link_(std::move(link))
{
    setObjectName(QStringLiteral("SingleConditionDialog"));
    setWindowTitle(QStringLiteral("单条件查询"));
    setFixedSize(444, 86);
    auto *caption = new QLabel(QStringLiteral("查询项目"), this);
    caption->setGeometry(8, 14, 56, 20);
    fieldBox_ = new QComboBox(this);
    fieldBox_->setObjectName(QStringLiteral("fieldBox"));
    fieldBox_->setEditable(true);
    fieldBox_->setGeometry(68, 12, 140, 22);
    valueEdit_ = new QLineEdit(this);
    valueEdit_->setObjectName(QStringLiteral("valueEdit"));
    valueEdit_->setGeometry(216, 12, 220, 22);
    // The dialog reads the edit's keys itself, so that Enter runs the search (see eventFilter).
    valueEdit_->installEventFilter(this);
    showList_ = new QCheckBox(QStringLiteral("显示数据列表"), this);
    showList_->setObjectName(QStringLiteral("showListBox"));
    showList_->setGeometry(8, 50, 120, 22);
    // Every click, whether it checks or unchecks the box, only turns to the data page; the box's
    // state is read nowhere.
    connect(showList_, &QCheckBox::clicked, this, [this] {
        if (link_.showDataPage)
            link_.showDataPage();
    });
    auto *run = new QPushButton(QStringLiteral("查询"), this);
    run->setObjectName(QStringLiteral("queryButton"));
    run->setGeometry(272, 48, 75, 25);
    run->setAutoDefault(false);
    connect(run, &QPushButton::clicked, this, guarded(prompter_, [this] { runQuery(); }));
    auto *back = new QPushButton(QStringLiteral("返回"), this);
    back->setObjectName(QStringLiteral("backButton"));
    back->setGeometry(356, 48, 75, 25);
    back->setAutoDefault(false);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);

    // Every column of the print records, 票据号码 shown when there is one.
    const QStringList names = search::printColumns(data_);
    fieldBox_->addItems(names);
    const int number = names.indexOf(QStringLiteral("票据号码"));
    // A typed name that is not a column is refused by runSingleCondition with 查询设置错误！; -1 leaves
    // the box blank when the table has no columns.
    fieldBox_->setCurrentIndex(number >= 0 ? number : (names.isEmpty() ? -1 : 0));
    valueEdit_->clear();
}

void SingleConditionDialog::runQuery()
{
    // An empty value lists every record of the bill type.
    search::runSingleCondition(data_, prompter_, link_, fieldBox_->currentText(), valueEdit_->text());
}

bool SingleConditionDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == valueEdit_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            runCommand(prompter_, [this] { runQuery(); });
            // Returning true consumes the key, so neither the edit nor the dialog acts on this
            // Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
