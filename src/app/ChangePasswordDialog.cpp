/*
 * Builds the password dialog with fixed geometry and checks a change in save. The new password
 * must be non-empty and typed the same twice, and the current one must be confirmed before the new
 * one is stored. Each failure is shown through the prompter and stops there.
 */
#include "app/ChangePasswordDialog.h"
#include "app/OperatorLogin.h"
#include "common/Prompter.h"
#include "common/RunCommand.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

ChangePasswordDialog::ChangePasswordDialog(OfficeData &data, Prompter &prompter, QWidget *parent)
    : QDialog(parent), data_(data), prompter_(prompter)
{
    setObjectName(QStringLiteral("changePasswordDialog"));
    setWindowTitle(QStringLiteral("修改登录密码"));
    setFixedSize(295, 163);
    // Each field gets masked echo and a label to its left, with the tops 32 pixels apart: 16, 48,
    // 80.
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
    newPassword_ = edit("newPassword", QStringLiteral("新 密 码"), 48);
    confirmation_ = edit("confirmation", QStringLiteral("确认密码"), 80);
    auto button = [this](const char *name, const QString &caption, int left) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(left, 122, 75, 25);
        // With auto-default off no button becomes the dialog's default, so Enter in a field does
        // not press one.
        b->setAutoDefault(false);
        return b;
    };
    connect(button("saveButton", QStringLiteral("保存"), 92), &QPushButton::clicked, this, &ChangePasswordDialog::save);
    connect(button("backButton", QStringLiteral("返回"), 197), &QPushButton::clicked, this, &QDialog::reject);
}

void ChangePasswordDialog::save()
{
    if (newPassword_->text().isEmpty()) {
        prompter_.notice(QStringLiteral("不能设置为空密码!"));
        return;
    }
    if (confirmation_->text() != newPassword_->text()) {
        prompter_.notice(QStringLiteral("两次输入的密码不一致!"));
        return;
    }
    bool current = false;
    // The check runs inside runCommand; when that reports failure the method stops without the
    // 原密码不正确 notice.
    if (!runCommand(prompter_, [&] { current = login::isCurrentPassword(data_, currentPassword_->text()); }))
        return;
    if (!current) {
        prompter_.notice(QStringLiteral("原密码不正确!"));
        // Only the current-password field is cleared; the new password and its confirmation stay
        // for the next try.
        currentPassword_->clear();
        currentPassword_->setFocus();
        return;
    }
    // The fields keep what was typed after success, since the dialog stays open.
    if (runCommand(prompter_, [this] { login::changePassword(data_, newPassword_->text()); }))
        prompter_.notice(QStringLiteral("密码修改成功!"));
}
