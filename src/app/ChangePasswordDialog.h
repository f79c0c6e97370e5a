#pragma once
#include <QDialog>

class QLineEdit;
class Prompter;
class OfficeData;

// "修改登录密码": a new password for the logged-in operator, typed twice,
// stored only when the current one is typed too; it holds from the next
// start. The dialog stays open after "保存" until "返回".
class ChangePasswordDialog : public QDialog {
    Q_OBJECT
public:
    ChangePasswordDialog(OfficeData &data, Prompter &prompter, QWidget *parent = nullptr);

    QLineEdit *currentPassword() const { return currentPassword_; }
    QLineEdit *newPassword() const { return newPassword_; }
    QLineEdit *confirmation() const { return confirmation_; }

    // "保存".
    void save();

private:
    OfficeData &data_;
    Prompter &prompter_;
    QLineEdit *currentPassword_ = nullptr;
    QLineEdit *newPassword_ = nullptr;
    QLineEdit *confirmation_ = nullptr;
};
