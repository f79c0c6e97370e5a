#pragma once
#include "common/AppDir.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;
class QPushButton;
class Prompter;
class OfficeData;

// "登录系统": the operator's password before the program can be used. The
// operator-name and server boxes are there but hidden, so the operator types
// only the password; the untouched dialog logs the default operator in.
class LoginDialog : public QDialog {
    Q_OBJECT
public:
    LoginDialog(const AppDir &appDir, OfficeData &data, Prompter &prompter, QWidget *parent = nullptr);

    // True after a successful "登录"; "退出" or closing the dialog leaves it false.
    bool loggedIn() const { return loggedIn_; }

    QComboBox *operatorBox() const { return operatorBox_; }
    QComboBox *serverBox() const { return serverBox_; }
    QLineEdit *passwordEdit() const { return passwordEdit_; }

    // "登录" and "退出".
    void logIn();
    void quit();

    // After five wrong passwords in a row "登录" waits a while before the
    // next try (login::retryDelay), and the status bar says how long: the
    // timer runs the wait, retryWaitOver ends it.
    const QTimer *retryTimer() const { return retryTimer_; }
    void retryWaitOver();
    QString hint() const;

    // Work the program does while the operator types: run once, when the
    // event loop first has nothing to do after the dialog has been painted.
    // Not run when the dialog closes before that.
    void setWhileWaiting(std::function<void()> work) { whileWaiting_ = std::move(work); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Enter in the password edit ("登录" with the password typed), and in
    // the hidden name and server boxes.
    void passwordEntered();
    void nameEntered(QComboBox *box, const QString &file, const QString &emptyText, QWidget *next);

    static QString defaultHint();

    AppDir appDir_;
    OfficeData &data_;
    Prompter &prompter_;
    bool loggedIn_ = false;
    std::function<void()> whileWaiting_;
    QComboBox *operatorBox_ = nullptr;
    QComboBox *serverBox_ = nullptr;
    QLineEdit *passwordEdit_ = nullptr;
    QPushButton *loginButton_ = nullptr;
    QLabel *hint_ = nullptr;
    QTimer *retryTimer_ = nullptr;
    int wrongInARow_ = 0;
};
