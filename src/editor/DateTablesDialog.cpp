/*
 * Edits the three capital date tables as plain text. Picking 年, 月 or 日 loads that table's file as
 * GBK lines into the editor, and "保存" writes the editor's lines back to the same file. Both steps
 * find the file by the list's current row, so the row order 年, 月, 日 is the order in which
 * render::capitalDateFiles() entries are picked. The menu function runs the dialog, then reloads
 * every table from disk, so saved edits reach the tables only after the dialog closes.
 */
#include "editor/DateTablesDialog.h"

#include "common/Prompter.h"
#include "common/TextFile.h"
#include "render/DateRender.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

DateTablesDialog::DateTablesDialog(const AppDir &appDir, Prompter &prompter, QWidget *parent)
    : QDialog(parent), appDir_(appDir), prompter_(prompter)
{
    setObjectName(QStringLiteral("DateTablesDialog"));
    setWindowTitle(QStringLiteral("年月日定义"));

    kinds_ = new QListWidget(this);
    kinds_->setObjectName(QStringLiteral("kinds"));
    kinds_->addItems({QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日")});
    kinds_->setMaximumWidth(80);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("capitals"));
    auto *save = new QPushButton(QStringLiteral("保存"), this);
    save->setObjectName(QStringLiteral("saveButton"));
    auto *back = new QPushButton(QStringLiteral("返回"), this);
    back->setObjectName(QStringLiteral("backButton"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("年月日选择"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("大写内容"), this), 0, 1);
    grid->addWidget(kinds_, 1, 0);
    grid->addWidget(text_, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(back);
    grid->addLayout(buttons, 2, 0, 1, 2);

    // The text shown is the current row's however the row became current
    // (mouse, arrow keys, focus), since "保存" writes to the current row.
    connect(kinds_, &QListWidget::currentRowChanged, this, &DateTablesDialog::showChosenFile);
    connect(save, &QPushButton::clicked, this, &DateTablesDialog::save);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
}

void DateTablesDialog::showChosenFile()
{
    const int row = kinds_->currentRow();
    // Cleared first, so a failed read or no current row leaves the editor empty instead of showing
    // the previous table.
    text_->clear();
    if (row < 0)
        return;
    const QString path = appDir_.path(render::capitalDateFiles()[row]);
    if (auto lines = textfile::readGbkLines(path))
        text_->setPlainText(lines->join(u'\n'));
    else
        prompter_.error(QStringLiteral("无法打开文件：%1").arg(path));
}

void DateTablesDialog::save()
{
    const int row = kinds_->currentRow();
    if (row < 0)
        return;
    const QString path = appDir_.path(render::capitalDateFiles()[row]);
    // Example: "a\nb\n" splits into "a", "b", "" and the empty last entry is dropped, giving two
    // lines; an empty text gives no lines at all.
    QStringList lines = text_->toPlainText().split(u'\n');
    // The last line of the text needs no line of its own when it ends the text.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // The table's folder is created if it is missing, so the first save of a table can succeed.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!textfile::writeGbkLines(path, lines))
        prompter_.error(QStringLiteral("无法写入文件：%1").arg(path));
}

void showDateTablesDialog(Prompter &prompter, const AppDir &appDir, render::CapitalDateTables &tables)
{
    {
        DateTablesDialog dialog(appDir, prompter);
        prompter.exec(dialog);
    }
    for (const QString &error : render::loadCapitalDateTables(appDir, tables))
        prompter.error(error);
}
