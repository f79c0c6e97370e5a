/*
 * Runs the login dialog: name and server boxes filled from list files in the application folder
 * and kept hidden, a password field, login and quit buttons, and a status-bar hint. Return in the
 * password field or in a box's line edit is routed by eventFilter to passwordEntered or
 * nameEntered. BitBtn1Click checks the credentials through login::test_YongHu_Mima; after a wrong
 * password, retryTimer_ keeps the button disabled for login::retryDelay of the failure count.
 */
#include "app/Tkhdlw.h"
#include "app/OperatorLogin.h"
#include "common/CommandError.h"
#include "common/Prompter.h"
#include "common/TextFile.h"
#include "store/TDataModule1.h"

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

// The box is editable with NoInsert, so typing never adds an item; nameEntered keeps the list
// itself. A file that cannot be read leaves the box empty, and the box is returned hidden.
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

Tkhdlw::Tkhdlw(const AppDir &appDir, TDataModule1 &data, Prompter &prompter, QWidget *parent)
    : QDialog(parent), appDir_(appDir), data_(data), prompter_(prompter)
{
    setObjectName(QStringLiteral("khdlw"));
    setWindowTitle(QStringLiteral("登录系统"));
    setFixedSize(301, 144);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_DialogYesButton).pixmap(32, 32));
    picture->setGeometry(12, 12, 32, 32);

    auto *nameLabel = new QLabel(QStringLiteral("用户名称"), this);
    nameLabel->setGeometry(60, 10, 60, 20);
    nameLabel->hide();
    ComboBox1 = listBox(this, "ComboBox1", kNameList, appDir_);
    ComboBox1->setGeometry(124, 8, 160, 22);
    // The first name of the list is the operator who logs in; without a list,
    // the default operator.
    ComboBox1->setCurrentText(ComboBox1->count() > 0 ? ComboBox1->itemText(0) : login::DefaultOperator);
    auto *serverLabel = new QLabel(QStringLiteral("服务器名称"), this);
    serverLabel->hide();
    ComboBox2 = listBox(this, "ComboBox2", kServerList, appDir_);
    auto *help = new QPushButton(QStringLiteral("帮助"), this);
    help->setObjectName(QStringLiteral("BitBtn3"));
    help->hide();

    auto *passwordLabel = new QLabel(QStringLiteral("登录密码"), this);
    passwordLabel->setGeometry(60, 40, 60, 20);
    Edit1 = new QLineEdit(login::DefaultPassword, this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);
    Edit1->setGeometry(124, 38, 160, 22);

    // Auto-default is off, so no button becomes the dialog's default when focused; Return in the
    // edits is handled by eventFilter.
    auto button = [this](const char *name, const QString &caption, int left) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(left, 78, 75, 25);
        b->setAutoDefault(false);
        return b;
    };
    auto *quit = button("BitBtn2", QStringLiteral("退出"), 124);
    BitBtn1 = button("BitBtn1", QStringLiteral("登录"), 209);
    connect(quit, &QPushButton::clicked, this, &Tkhdlw::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &Tkhdlw::BitBtn1Click);

    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    bar->setGeometry(0, 144 - 20, 301, 20);
    bar->addWidget(new QLabel(QStringLiteral("提示"), bar));
    hint_ = new QLabel(defaultHint(), bar);
    bar->addWidget(hint_, 1);
    // While this single-shot timer runs, BitBtn1 stays disabled and BitBtn1Click returns at once.
    retryTimer_ = new QTimer(this);
    retryTimer_->setSingleShot(true);
    connect(retryTimer_, &QTimer::timeout, this, &Tkhdlw::retryWaitOver);

    // The boxes' embedded line edits are watched rather than the boxes, because they are the
    // widgets that receive the key presses while editing.
    for (QWidget *w : {static_cast<QWidget *>(Edit1), static_cast<QWidget *>(ComboBox1->lineEdit()),
                       static_cast<QWidget *>(ComboBox2->lineEdit())})
        w->installEventFilter(this);
    Edit1->setFocus();
}

QString Tkhdlw::defaultHint()
{
    return QStringLiteral("默认登录密码 ") + login::DefaultPassword;
}

// An empty name or password stops with a notice before the database is asked. Success sets
// loggedIn_ and accepts, while a CommandError is shown and not counted as a wrong password.
// wrongInARow_ is never reset here, so each later failure passes a larger count to retryDelay.
void Tkhdlw::BitBtn1Click()
{
    // Pressed meanwhile by the keyboard: the wait is not over.
    if (retryTimer_->isActive())
        return;
    const QString name = ComboBox1->currentText();
    if (name.isEmpty()) {
        prompter_.notice(QStringLiteral("用户名称不能为空!"));
        return;
    }
    if (Edit1->text().isEmpty()) {
        prompter_.notice(QStringLiteral("用户密码不能为空!"));
        Edit1->setFocus();
        return;
    }
    try {
        if (login::test_YongHu_Mima(data_, name, Edit1->text())) {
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
    // A zero delay leaves the button usable. The seconds shown are truncated: a 1500 ms wait reads
    // as 1.
    if (wait.count() > 0) {
        BitBtn1->setEnabled(false);
        hint_->setText(QStringLiteral("密码已连续输错%1次，请等%2秒再试。")
                           .arg(wrongInARow_)
                           .arg(std::chrono::duration_cast<std::chrono::seconds>(wait).count()));
        retryTimer_->start(wait);
    }
}

// Ends the wait by enabling the button and restoring the default hint; wrongInARow_ keeps its
// count.
void Tkhdlw::retryWaitOver()
{
    retryTimer_->stop();
    BitBtn1->setEnabled(true);
    hint_->setText(defaultHint());
}

void Tkhdlw::BitBtn2Click()
{
    loggedIn_ = false;
    reject();
}

// Does not log in: a non-empty password only moves focus to the login button.
void Tkhdlw::passwordEntered()
{
    if (Edit1->text().isEmpty())
        prompter_.notice(QStringLiteral("用户密码不能为空！"));
    else
        BitBtn1->setFocus();
}

// The name goes to the top of the box's list, which is written back whole.
void Tkhdlw::nameEntered(QComboBox *box, const QString &file, const QString &emptyText, QWidget *next)
{
    // An empty entry only shows emptyText; the list and the file stay as they were.
    const QString text = box->currentText();
    if (text.isEmpty()) {
        prompter_.notice(emptyText);
        return;
    }
    QStringList names;
    for (int i = 0; i < box->count(); ++i)
        names << box->itemText(i);
    // removeAll drops every copy, so the list holds the name once: with A, B, C and B entered, it
    // becomes B, A, C.
    names.removeAll(text);
    names.prepend(text);
    box->clear();
    box->addItems(names);
    box->setCurrentIndex(0);
    // A failed write is reported, but the box keeps its reordered list.
    if (!textfile::writeGbkLines(appDir_.path(file), names))
        prompter_.message(QStringLiteral("无法写入文件 %1").arg(appDir_.path(file)));
    // Focus moves on: from the name to the password, and from the server to the name.
    next->setFocus();
}

// std::exchange takes and clears whileWaiting_, so only one paint schedules the pending work and
// later paints find it null. The one-shot aboutToBlock connection fires once the loop has no more
// events waiting, and singleShot(0) then queues the work.
void Tkhdlw::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    if (!whileWaiting_)
        return;
    // Started from the loop rather than from inside this paint, so the dialog
    // is on screen first; a key pressed meanwhile waits for the work.
    connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
        [this, work = std::exchange(whileWaiting_, nullptr)] { QTimer::singleShot(0, this, work); },
        Qt::SingleShotConnection);
}

bool Tkhdlw::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // Return and the keypad's Enter count alike. Returning true consumes the key, so neither
        // the line edit nor the dialog also acts on it; other keys and objects go to QDialog.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == Edit1)
                passwordEntered();
            else if (watched == ComboBox1->lineEdit())
                nameEntered(ComboBox1, kNameList, QStringLiteral("用户名称不能为空！"), Edit1);
            else if (watched == ComboBox2->lineEdit())
                nameEntered(ComboBox2, kServerList, QStringLiteral("服务器名称不能为空！"), ComboBox1);
            else
                return QDialog::eventFilter(watched, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString Tkhdlw::hint() const
{
    return hint_->text();
}
