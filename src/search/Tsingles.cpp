/*
 * Builds the same 单条件查询 dialog over a TDataModule1. The constructor lays out fixed widgets and
 * fills ComboBox1 from the print table's columns once. Button1 and Enter in Edit1 both call
 * Button1Click, through prompter_, and Button1Click hands the chosen field and the typed text to
 * search::runSingleCondition, which reopens the records and shows their total through link_.
 */
#include "search/Tsingles.h"

#include "common/RunCommand.h"
#include "store/TDataModule1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Tsingles::Tsingles(TDataModule1 &data, Prompter &prompter, search::SearchLink link, QWidget *parent)
    : QDialog(parent), data_(data), prompter_(prompter), link_(std::move(link))
{
    setObjectName(QStringLiteral("singles"));
    setWindowTitle(QStringLiteral("单条件查询"));
    setFixedSize(444, 86);
    auto *caption = new QLabel(QStringLiteral("查询项目"), this);
    caption->setGeometry(8, 14, 56, 20);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->setGeometry(68, 12, 140, 22);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(216, 12, 220, 22);
    // Enter in Edit1 is caught by eventFilter rather than left to the dialog's default button.
    Edit1->installEventFilter(this);
    CheckBox1 = new QCheckBox(QStringLiteral("显示数据列表"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(8, 50, 120, 22);
    // Each click, checked or not, only turns the main window to its data page.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] {
        if (link_.showDataPage)
            link_.showDataPage();
    });
    auto *run = new QPushButton(QStringLiteral("查询"), this);
    run->setObjectName(QStringLiteral("Button1"));
    run->setGeometry(272, 48, 75, 25);
    // No button becomes the default when it gets focus, so Enter does not press 查询 or 返回.
    run->setAutoDefault(false);
    connect(run, &QPushButton::clicked, this, guarded(prompter_, [this] { Button1Click(); }));
    auto *back = new QPushButton(QStringLiteral("返回"), this);
    back->setObjectName(QStringLiteral("Button2"));
    back->setGeometry(356, 48, 75, 25);
    back->setAutoDefault(false);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);

    // Every column of the print records, 票据号码 shown when there is one.
    const QStringList names = search::printColumns(data_);
    ComboBox1->addItems(names);
    const int number = names.indexOf(QStringLiteral("票据号码"));
    // Preselects 票据号码 when present, else the first column; an unknown typed field is later refused
    // with 查询设置错误！.
    ComboBox1->setCurrentIndex(number >= 0 ? number : (names.isEmpty() ? -1 : 0));
    Edit1->clear();
}

void Tsingles::Button1Click()
{
    // The field is matched to a column ignoring letter case; an empty text puts no condition on
    // it.
    search::runSingleCondition(data_, prompter_, link_, ComboBox1->currentText(), Edit1->text());
}

bool Tsingles::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            runCommand(prompter_, [this] { Button1Click(); });
            // Consumes the key so the edit sees no Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
