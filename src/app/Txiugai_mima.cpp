/*
 * A dialog for changing the login password, with three password fields for the current, new and
 * confirmed password. The save button's handler checks them in a fixed order: the new password
 * must not be empty, both entries must match, and the current password must pass
 * login::isCurrentPassword before login::changePassword runs. Each database step runs through
 * runCommand with the shared prompter_. The dialog stays open after a save, and only "返回" rejects
 * it.
 */
#include "app/Txiugai_mima.h"
#include "app/OperatorLogin.h"
#include "app/RunCommand.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Txiugai_mima::Txiugai_mima(TDataModule1 &data, Prompter &prompter, QWidget *parent)
    : QDialog(parent), data_(data), prompter_(prompter)
{
    setObjectName(QStringLiteral("xiugai_mima"));
    setWindowTitle(QStringLiteral("修改登录密码"));
    setFixedSize(295, 163);
    // Builds one labelled row: the label sits two pixels lower than its field at the given top,
    // and every field hides what is typed.
    auto edit = [this](const char *name, const QString &caption, int top) {
        auto *label = new QLabel(caption, this);
        label->setGeometry(24, top + 2, 60, 20);
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setEchoMode(QLineEdit::Password);
        e->setGeometry(92, top, 180, 22);
        return e;
    };
    // Whoever finds a desk left logged in cannot change its password.
    currentPassword_ = edit("currentPassword", QStringLiteral("原 密 码"), 16);
    Edit1 = edit("Edit1", QStringLiteral("新 密 码"), 48);
    Edit2 = edit("Edit2", QStringLiteral("确认密码"), 80);
    auto button = [this](const char *name, const QString &caption, int left) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(left, 122, 75, 25);
        // Without auto-default, neither button becomes the dialog's default when it takes focus.
        b->setAutoDefault(false);
        return b;
    };
    connect(button("BitBtn1", QStringLiteral("保存"), 92), &QPushButton::clicked, this, &Txiugai_mima::BitBtn1Click);
    connect(button("BitBtn2", QStringLiteral("返回"), 197), &QPushButton::clicked, this, &QDialog::reject);
}

void Txiugai_mima::BitBtn1Click()
{
    // The cheap checks on the two new entries come first, so a mismatch never reaches the
    // database.
    if (Edit1->text().isEmpty()) {
        prompter_.notice(QStringLiteral("不能设置为空密码!"));
        return;
    }
    if (Edit2->text() != Edit1->text()) {
        prompter_.notice(QStringLiteral("两此输入的密码不一致!"));
        return;
    }
    bool current = false;
    // When runCommand returns false, the check did not complete, and the click ends with nothing
    // changed.
    if (!runCommand(prompter_, [&] { current = login::isCurrentPassword(data_, currentPassword_->text()); }))
        return;
    // Only the current-password field is cleared and focused; the new entries stay for another
    // try.
    if (!current) {
        prompter_.notice(QStringLiteral("原密码不正确!"));
        currentPassword_->clear();
        currentPassword_->setFocus();
        return;
    }
    // The success notice shows only when runCommand reports that the change ran through.
    if (runCommand(prompter_, [this] { login::changePassword(data_, Edit1->text()); }))
        prompter_.notice(QStringLiteral("密码修改成功!"));
}
