/*
 * Runs the login dialog. It reads the operator and server name lists from config files into hidden
 * editable boxes, prefills the password, and routes Enter in any of the three edits through
 * eventFilter. logIn checks the name and password against the office data; after wrong tries it
 * may disable 登录 for login::retryDelay while the status bar shows the wait, until retryWaitOver
 * restores both. paintEvent hands setWhileWaiting's work to the event loop once the dialog has
 * been painted.
 */
#include "app/LoginDialog.h"
#include "app/OperatorLogin.h"
#include "common/CommandError.h"
#include "common/Prompter.h"
#include "common/TextFile.h"
#include "store/OfficeData.h"

#include <QAbstractEventDispatcher>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <utility>

namespace {

const QString kNameList = QStringLiteral("YongHuNameList.Cfg");
const QString kServerList = QStringLiteral("ServerNameList.Cfg");

// Each box is editable but adds nothing itself on Enter (NoInsert); nameEntered reorders the list
// instead. An unreadable file just leaves the box empty.
QComboBox *listBox(QWidget *parent, const char *name, const QString &file, const AppDir &appDir)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    if (auto lines = textfile::readGbkLines(appDir.path(file)))
        box->addItems(*lines);
    box->hide();
    return box;
}

} // namespace

LoginDialog::LoginDialog(const AppDir &appDir, OfficeData &data, Prompter &prompter, QWidget *parent)
    : QDialog(parent), appDir_(appDir), data_(data), prompter_(prompter)
{
    setObjectName(QStringLiteral("loginDialog"));
    setWindowTitle(QStringLiteral("登录系统"));
    setFixedSize(301, 144);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_DialogYesButton).pixmap(32, 32));
    picture->setGeometry(12, 12, 32, 32);

    auto *nameLabel = new QLabel(QStringLiteral("用户名称"), this);
    nameLabel->setGeometry(60, 10, 60, 20);
    nameLabel->hide();
    operatorBox_ = listBox(this, "operatorBox", kNameList, appDir_);
    operatorBox_->setGeometry(124, 8, 160, 22);
    // The first name of the list is the operator who logs in; without a list,
    // the default operator.
    operatorBox_->setCurrentText(operatorBox_->count() > 0 ? operatorBox_->itemText(0) : login::DefaultOperator);
    auto *serverLabel = new QLabel(QStringLiteral("服务器名称"), this);
    serverLabel->hide();
    serverBox_ = listBox(this, "serverBox", kServerList, appDir_);
    auto *help = new QPushButton(QStringLiteral("帮助"), this);
    help->setObjectName(QStringLiteral("helpButton"));
    help->hide();

    auto *passwordLabel = new QLabel(QStringLiteral("登录密码"), this);
    passwordLabel->setGeometry(60, 40, 60, 20);
    // The edit starts holding login::DefaultPassword, masked, and the status hint names it.
    passwordEdit_ = new QLineEdit(login::DefaultPassword, this);
    passwordEdit_->setObjectName(QStringLiteral("passwordEdit"));
    passwordEdit_->setEchoMode(QLineEdit::Password);
    passwordEdit_->setGeometry(124, 38, 160, 22);

    auto button = [this](const char *name, const QString &caption, int left) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(left, 78, 75, 25);
        b->setAutoDefault(false);
        return b;
    };
    auto *quitButton = button("quitButton", QStringLiteral("退出"), 124);
    loginButton_ = button("loginButton", QStringLiteral("登录"), 209);
    connect(quitButton, &QPushButton::clicked, this, &LoginDialog::quit);
    connect(loginButton_, &QPushButton::clicked, this, &LoginDialog::logIn);

    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("statusBar"));
    bar->setSizeGripEnabled(false);
    // 144 - 20 pins the 20-pixel bar to the bottom of the fixed 144-pixel dialog.
    bar->setGeometry(0, 144 - 20, 301, 20);
    bar->addWidget(new QLabel(QStringLiteral("提示"), bar));
    hint_ = new QLabel(defaultHint(), bar);
    bar->addWidget(hint_, 1);
    // Single-shot, so each wait ends in one timeout, which calls retryWaitOver.
    retryTimer_ = new QTimer(this);
    retryTimer_->setSingleShot(true);
    connect(retryTimer_, &QTimer::timeout, this, &LoginDialog::retryWaitOver);

    // The filter goes on the boxes' line edits, not the boxes, because that is where the keys
    // arrive.
    for (QWidget *w : {static_cast<QWidget *>(passwordEdit_), static_cast<QWidget *>(operatorBox_->lineEdit()),
                       static_cast<QWidget *>(serverBox_->lineEdit())})
        w->installEventFilter(this);
    passwordEdit_->setFocus();
}

QString LoginDialog::defaultHint()
{
    // Shown at start and again whenever a wait ends.
    return QStringLiteral("默认登录密码 ") + login::DefaultPassword;
}

void LoginDialog::logIn()
{
    // Pressed meanwhile by the keyboard: the wait is not over.
    if (retryTimer_->isActive())
        return;
    const QString name = operatorBox_->currentText();
    if (name.isEmpty()) {
        prompter_.notice(QStringLiteral("用户名称不能为空!"));
        return;
    }
    if (passwordEdit_->text().isEmpty()) {
        prompter_.notice(QStringLiteral("用户密码不能为空!"));
        passwordEdit_->setFocus();
        return;
    }
    try {
        // A CommandError from the check shows as an error and returns. It is not treated as a
        // wrong password and does not add to the count.
        if (login::checkOperatorPassword(data_, name, passwordEdit_->text())) {
            loggedIn_ = true;
            accept();
            return;
        }
    } catch (const CommandError &e) {
        prompter_.error(e.text());
        return;
    }
    prompter_.notice(QStringLiteral("用户登录失败！请重新输入密码！\n密码遗忘时请与软件供应商联系。"));
    ++wrongInARow_;
    // Trying password after password takes ever longer; the wait starts once
    // the operator has read the message.
    const std::chrono::milliseconds wait = login::retryDelay(wrongInARow_);
    // When retryDelay gives zero, the button stays enabled and the hint unchanged.
    if (wait.count() > 0) {
        loginButton_->setEnabled(false);
        // The seconds are truncated by duration_cast: a 1500 ms wait shows as 1.
        hint_->setText(QStringLiteral("密码已连续输错%1次，请等%2秒再试。")
                           .arg(wrongInARow_)
                           .arg(std::chrono::duration_cast<std::chrono::seconds>(wait).count()));
        retryTimer_->start(wait);
    }
}

void LoginDialog::retryWaitOver()
{
    // Stopping first lets retryWaitOver also end a wait that is still running.
    retryTimer_->stop();
    loginButton_->setEnabled(true);
    hint_->setText(defaultHint());
}

void LoginDialog::quit()
{
    loggedIn_ = false;
    reject();
}

void LoginDialog::passwordEntered()
{
    // A clerk ends the password with Enter and expects to be in.
    if (passwordEdit_->text().isEmpty())
        prompter_.notice(QStringLiteral("用户密码不能为空！"));
    else
        logIn();
}

// The name goes to the top of the box's list, which is written back whole.
void LoginDialog::nameEntered(QComboBox *box, const QString &file, const QString &emptyText, QWidget *next)
{
    const QString text = box->currentText();
    if (text.isEmpty()) {
        prompter_.notice(emptyText);
        return;
    }
    QStringList names;
    for (int i = 0; i < box->count(); ++i)
        names << box->itemText(i);
    // removeAll then prepend moves the entered name to the top without a duplicate: A, B, C with B
    // entered becomes B, A, C, and a new name D gives D, A, B, C.
    names.removeAll(text);
    names.prepend(text);
    box->clear();
    box->addItems(names);
    box->setCurrentIndex(0);
    // A write failure is only reported; the box keeps the new order either way.
    if (!textfile::writeGbkLines(appDir_.path(file), names))
        prompter_.message(QStringLiteral("无法写入文件 %1").arg(appDir_.path(file)));
    // Focus moves on: from the server box to the operator box, and from the operator box to the
    // password.
    next->setFocus();
}

void LoginDialog::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // Only the first paint after setWhileWaiting does anything, because std::exchange empties
    // whileWaiting_ as the work is taken.
    if (!whileWaiting_)
        return;
    // Started from the loop rather than from inside this paint, so the dialog
    // is on screen first; a key pressed meanwhile waits for the work.
    connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
        [this, work = std::exchange(whileWaiting_, nullptr)] { QTimer::singleShot(0, this, work); },
        Qt::SingleShotConnection);
}

bool LoginDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == passwordEdit_)
                passwordEntered();
            else if (watched == operatorBox_->lineEdit())
                nameEntered(operatorBox_, kNameList, QStringLiteral("用户名称不能为空！"), passwordEdit_);
            else if (watched == serverBox_->lineEdit())
                nameEntered(serverBox_, kServerList, QStringLiteral("服务器名称不能为空！"), operatorBox_);
            else
                return QDialog::eventFilter(watched, event);
            // Returning true consumes the key, so neither the edit nor the dialog handles it as
            // well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString LoginDialog::hint() const
{
    return hint_->text();
}
