#include "app/AppRun.h"
#include "app/ChangePasswordDialog.h"
#include "app/LoginDialog.h"
#include "app/OperatorLogin.h"
#include "app/OperatorPasswords.h"
#include "common/TextFile.h"
#include "store/StoreEngines.h"

#include "app/PanelStatusBar.h"
#include "app/Widgets.h"

#include <QAction>
#include <QComboBox>
#include <QTimer>
#include <QTreeWidget>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>
#include <sodium.h>

namespace {

const QString kFailed = QStringLiteral("用户登录失败！请重新输入密码！\n密码遗忘时请与软件供应商联系。");

// The login dialog over a database made from the shipped schema, on the
// SQLite file and on a PostgreSQL server.
struct Login : ::testing::TestWithParam<StoreEngine> {
    TestAppDir dir{false};
    ScriptedPrompter prompter;
    std::unique_ptr<OfficeData> data;

    void SetUp() override
    {
        ZP_REQUIRE_ENGINE();
        QFile schema(QStringLiteral(ZP_ASSETS_DIR) + "/data/zpdata.sql");
        ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
        dir.write("data/zpdata.sql", schema.readAll());
        useEngine(dir, GetParam());
        restart();
    }
    // Every write refused from now on, as on a file the program may only read.
    void makeReadOnly(bool readOnly = true)
    {
        if (GetParam() == StoreEngine::SQLite)
            data->database.execute(readOnly ? "pragma query_only = 1" : "pragma query_only = 0");
        else
            data->database.execute(readOnly ? "set session characteristics as transaction read only"
                                                  : "set session characteristics as transaction read write");
    }
    // The next start of the program on the same folder.
    void restart()
    {
        data.reset();
        data = std::make_unique<OfficeData>(prompter);
        data->connectDatabase(dir.appDir());
    }
    void addOperator(const QString &name, const QString &storedPassword)
    {
        data->database.execute("insert into 用户权限管理 (操作员姓名, 密码) values (?, ?)", {name, storedPassword});
    }
    QString stored(const QString &name) const
    {
        return data->database.scalar("select 密码 from 用户权限管理 where 操作员姓名 = ?", {name}).toString();
    }
    bool attempt(const QString &name, const QString &password)
    {
        LoginDialog w(dir.appDir(), *data, prompter);
        w.operatorBox()->setCurrentText(name);
        w.passwordEdit()->setText(password);
        w.logIn();
        return w.loggedIn();
    }
};

TEST_P(Login, TheUntouchedDialogAddsAndLogsInTheDefaultOperator)
{
    LoginDialog w(dir.appDir(), *data, prompter);
    EXPECT_EQ(w.windowTitle(), "登录系统");
    EXPECT_EQ(w.size(), QSize(301, 144));
    EXPECT_FALSE(w.operatorBox()->isVisibleTo(&w));
    EXPECT_EQ(w.passwordEdit()->echoMode(), QLineEdit::Password);
    QStringList bar;
    for (QLabel *l : w.findChild<QStatusBar *>("statusBar")->findChildren<QLabel *>())
        bar << l->text();
    EXPECT_EQ(bar, (QStringList{"提示", "默认登录密码 1"}));

    w.logIn();
    EXPECT_TRUE(w.loggedIn());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(prompter.shown.empty());
    // Exactly one operator, every right set, the password kept as a hash.
    auto &db = data->database;
    EXPECT_EQ(db.scalar("select count(*) from 用户权限管理").toInt(), 1);
    EXPECT_EQ(db.scalar("select count(*) from 用户权限管理 where 修改数据 and 删除数据 and 管理员权限 and 汇总数据 and 查询数据")
                  .toInt(),
              1);
    EXPECT_TRUE(stored("1").startsWith("$argon2id$"));
    // The operator's row stays current for the password change.
    EXPECT_EQ(data->operators.text("操作员姓名"), "1");
}

TEST_P(Login, NamesAndPasswordsCompareExactly)
{
    addOperator("Abc", passwords::hash("Secret"));
    addOperator("O'Brien", passwords::hash("p"));
    struct Case {
        const char *name, *password;
        bool in;
    };
    const Case cases[] = {
        {"Abc", "Secret", true}, {"Abc", "secret", false}, {"abc", "Secret", false},
        {"Abc", "Secret ", false}, {"Nobody", "Secret", false}, {"O'Brien", "p", true},
        {"1", "1", false}, // the table is not empty: no default operator
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name + std::string(" / ") + c.password);
        prompter.shown.clear();
        EXPECT_EQ(attempt(c.name, c.password), c.in);
        EXPECT_EQ(prompter.texts("notice"), c.in ? QStringList() : QStringList{kFailed});
    }
    EXPECT_EQ(data->database.scalar("select count(*) from 用户权限管理").toInt(), 2);
}

// Data of an earlier version keeps its passwords as typed: the first login
// that matches stores every one of them hashed, so the others still get in.
TEST_P(Login, PasswordsKeptAsTypedAreAllStoredHashedOnceOneMatches)
{
    addOperator("王五", "abc");
    addOperator("赵六", "xyz");
    EXPECT_FALSE(attempt("王五", "ABC"));
    EXPECT_EQ(stored("王五"), "abc");
    EXPECT_TRUE(attempt("王五", "abc"));
    EXPECT_TRUE(stored("王五").startsWith("$argon2id$"));
    EXPECT_TRUE(stored("赵六").startsWith("$argon2id$"));
    EXPECT_EQ(data->operators.text("操作员姓名"), "王五");
    EXPECT_TRUE(attempt("王五", "abc"));
    EXPECT_TRUE(attempt("赵六", "xyz"));
    EXPECT_FALSE(attempt("王五", stored("王五"))); // the hash is no password
}

// Once a database holds a hash, nothing the program writes is plain text: a
// plain password found then was put there by other means and lets no one in.
TEST_P(Login, APasswordAsTypedBesideAHashIsRefused)
{
    addOperator("甲", passwords::hash("a"));
    addOperator("乙", "planted");
    EXPECT_FALSE(attempt("乙", "planted"));
    EXPECT_EQ(stored("乙"), "planted");
    EXPECT_TRUE(attempt("甲", "a"));
    // The same with the hash of another operator rewritten as plain text.
    data->database.execute("update 用户权限管理 set 密码 = ? where 操作员姓名 = ?", {"b", "甲"});
    addOperator("丙", passwords::hash("c"));
    EXPECT_FALSE(attempt("甲", "b"));
}

// A file that cannot be written: the operator with the right password gets
// in, and the password is stored hashed at a later login that can write.
TEST_P(Login, AnUpgradeTheFileRefusesStillLetsTheOperatorIn)
{
    char old[crypto_pwhash_STRBYTES];
    ASSERT_EQ(crypto_pwhash_str(old, "pw", 2, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN), 0);
    struct Case {
        const char *name;
        QString kept;
        const char *password;
    };
    for (const Case &c : {Case{"王五", "abc", "abc"}, Case{"赵六", QString::fromLatin1(old), "pw"}}) {
        SCOPED_TRACE(c.name);
        restart();
        data->database.execute("delete from 用户权限管理", {});
        addOperator(c.name, c.kept);
        makeReadOnly();
        EXPECT_TRUE(attempt(c.name, c.password));
        EXPECT_TRUE(prompter.shown.empty()) << prompter.all().join('|').toStdString();
        EXPECT_EQ(stored(c.name), c.kept);
        EXPECT_EQ(data->operators.text("操作员姓名"), c.name);
        EXPECT_TRUE(attempt(c.name, c.password));
        makeReadOnly(false);
        EXPECT_TRUE(attempt(c.name, c.password));
        EXPECT_NE(stored(c.name), c.kept);
        EXPECT_EQ(passwords::check(stored(c.name), c.password), passwords::Match::Yes);
    }
}

// A hash made at other costs (as by an earlier version) still lets its
// operator in, and is then made again at today's costs; a wrong password
// leaves it alone.
TEST_P(Login, AHashOfOtherCostsIsMadeAgainOnceItMatches)
{
    char old[crypto_pwhash_STRBYTES];
    ASSERT_EQ(crypto_pwhash_str(old, "pw", 2, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN), 0);
    addOperator("赵六", QString::fromLatin1(old));
    EXPECT_FALSE(attempt("赵六", "PW"));
    EXPECT_EQ(stored("赵六"), QString::fromLatin1(old));
    EXPECT_TRUE(attempt("赵六", "pw"));
    const QString again = stored("赵六");
    EXPECT_NE(again, QString::fromLatin1(old));
    EXPECT_EQ(passwords::check(again, "pw"), passwords::Match::Yes);
    EXPECT_TRUE(attempt("赵六", "pw"));
    EXPECT_EQ(stored("赵六"), again);
}

TEST_P(Login, EmptyNameOrPasswordAndTheNameList)
{
    LoginDialog w(dir.appDir(), *data, prompter);
    w.passwordEdit()->clear();
    w.logIn();
    QTest::keyClick(w.passwordEdit(), Qt::Key_Return);
    w.operatorBox()->setCurrentText("");
    w.logIn();
    EXPECT_EQ(prompter.texts("notice"), (QStringList{"用户密码不能为空!", "用户密码不能为空！", "用户名称不能为空!"}));
    EXPECT_FALSE(w.loggedIn());

    // Enter in the name box puts the name first in the list file.
    textfile::writeGbkLines(dir.path("YongHuNameList.Cfg"), {"张三", "1"});
    LoginDialog listed(dir.appDir(), *data, prompter);
    EXPECT_EQ(listed.operatorBox()->currentText(), "张三");
    listed.operatorBox()->setCurrentText("1");
    QTest::keyClick(listed.operatorBox()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(textfile::readGbkLines(dir.path("YongHuNameList.Cfg")), (QStringList{"1", "张三"}));
    LoginDialog again(dir.appDir(), *data, prompter);
    EXPECT_EQ(again.operatorBox()->currentText(), "1");
    again.logIn();
    EXPECT_TRUE(again.loggedIn());
}

TEST_P(Login, ChangedPasswordHoldsFromTheNextStart)
{
    ASSERT_TRUE(attempt("1", "1"));
    ChangePasswordDialog w(*data, prompter);
    EXPECT_EQ(w.windowTitle(), "修改登录密码");
    w.save();
    w.newPassword()->setText("新密码9");
    w.confirmation()->setText("新密码8");
    w.save();
    w.confirmation()->setText("新密码9");
    // The current password is asked for: a desk left logged in keeps its own.
    for (const char *current : {"", "2", "1 "}) {
        w.currentPassword()->setText(current);
        w.save();
        EXPECT_EQ(w.currentPassword()->text(), "");
    }
    EXPECT_EQ(passwords::check(stored("1"), "1"), passwords::Match::Yes);
    w.currentPassword()->setText("1");
    w.save();
    EXPECT_EQ(prompter.texts("notice"), (QStringList{"不能设置为空密码!", "两次输入的密码不一致!", "原密码不正确!",
                                                     "原密码不正确!", "原密码不正确!", "密码修改成功!"}));

    restart();
    EXPECT_FALSE(attempt("1", "1"));
    EXPECT_TRUE(attempt("1", "新密码9"));
}

// The clerk types the password and presses Enter, once: that is "登录".
TEST_P(Login, EnterInThePasswordBoxLogsIn)
{
    addOperator("Abc", passwords::hash("Secret"));
    LoginDialog w(dir.appDir(), *data, prompter);
    w.operatorBox()->setCurrentText("Abc");
    w.passwordEdit()->setText("wrong");
    QTest::keyClick(w.passwordEdit(), Qt::Key_Return);
    EXPECT_EQ(prompter.texts("notice"), QStringList{kFailed});
    EXPECT_FALSE(w.loggedIn());
    w.passwordEdit()->setText("Secret");
    QTest::keyClick(w.passwordEdit(), Qt::Key_Enter);
    EXPECT_TRUE(w.loggedIn());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(prompter.texts("notice").size(), 1);
}

TEST(LoginRetry, TheWaitGrowsAfterFiveWrongPasswordsInARow)
{
    const struct {
        int wrong;
        int seconds;
    } cases[] = {{0, 0}, {1, 0}, {4, 0}, {5, 1}, {6, 2}, {7, 4}, {10, 32}, {11, 60}, {12, 60}, {1000, 60}};
    for (const auto &c : cases)
        EXPECT_EQ(login::retryDelay(c.wrong).count(), c.seconds) << c.wrong;
}

// The dialog waits without blocking: "登录" is off and the status bar says
// how long until the timer ends the wait.
TEST_P(Login, AfterFiveWrongPasswordsTheDialogWaitsLongerEachTime)
{
    addOperator("Abc", passwords::hash("Secret"));
    LoginDialog w(dir.appDir(), *data, prompter);
    auto *login = w.findChild<QPushButton *>("loginButton");
    w.operatorBox()->setCurrentText("Abc");
    for (int i = 1; i <= 4; ++i) {
        w.passwordEdit()->setText("wrong");
        w.logIn();
        EXPECT_TRUE(login->isEnabled());
        EXPECT_FALSE(w.retryTimer()->isActive());
    }
    const struct {
        int wrong;
        int waitMs;
    } waits[] = {{5, 1000}, {6, 2000}, {7, 4000}};
    for (const auto &c : waits) {
        SCOPED_TRACE(c.wrong);
        w.passwordEdit()->setText("wrong");
        w.logIn();
        EXPECT_FALSE(login->isEnabled());
        ASSERT_TRUE(w.retryTimer()->isActive());
        EXPECT_EQ(w.retryTimer()->interval(), c.waitMs);
        EXPECT_EQ(w.hint(), QString("密码已连续输错%1次，请等%2秒再试。").arg(c.wrong).arg(c.waitMs / 1000));
        // Enter meanwhile tries nothing, even with the right password.
        const int shown = int(prompter.shown.size());
        w.passwordEdit()->setText("Secret");
        w.logIn();
        EXPECT_FALSE(w.loggedIn());
        EXPECT_EQ(int(prompter.shown.size()), shown);
        w.retryWaitOver();
        EXPECT_TRUE(login->isEnabled());
        EXPECT_EQ(w.hint(), "默认登录密码 1");
    }
    EXPECT_EQ(prompter.texts("notice").size(), 7);
    w.passwordEdit()->setText("Secret");
    w.logIn();
    EXPECT_TRUE(w.loggedIn());
}

// The program started on the SQLite file or on a PostgreSQL server.
struct LoginAtStart : ::testing::TestWithParam<StoreEngine> {
    void SetUp() override { ZP_REQUIRE_ENGINE(); }
    // A run of the program whose folder names the engine's database.
    std::unique_ptr<AppRun> newRun() const
    {
        auto run = std::make_unique<AppRun>();
        useEngine(run->dir, GetParam());
        return run;
    }
};
ZP_STORE_ENGINES(LoginAtStart);

// Leaving the login without success ends the program: the window closes at
// its first activation.
TEST_P(LoginAtStart, QuittingOrClosingTheLoginClosesTheMainWindow)
{
    for (bool pressQuit : {true, false}) {
        SCOPED_TRACE(pressQuit ? "退出" : "closed by its frame");
        auto owned = newRun();
        AppRun &run = *owned;
        run.prompter.dialogs.push_back([](QDialog &) { return int(QDialog::Rejected); }); // the splash
        run.prompter.dialogs.push_back([pressQuit](QDialog &d) {
            if (pressQuit)
                d.findChild<QPushButton *>("quitButton")->click();
            return int(QDialog::Rejected);
        });
        run.window = std::make_unique<MainWindow>(run.dir.appDir(), run.prompter, run.data);
        run.window->show();
        QApplication::processEvents();
        EXPECT_FALSE(run.window->isVisible());
        EXPECT_EQ(run.prompter.texts("dialog"), (QStringList{"splashScreen", "loginDialog"}));
    }
}

// What a started window shows: the loaded template, the bill's date, the
// record position, the currencies and the open records.
QStringList startedState(AppRun &run)
{
    MainWindow &w = *run.window;
    return {w.templateTree->currentItem() ? w.templateTree->currentItem()->text(0) : QString(),
            QString::number(w.yearBox->value()) + "-" + QString::number(w.monthBox->value()),
            w.statusPanels()->panelText(3),
            QString::number(w.currencyBox->count()),
            run.data.printRecords.isOpen() ? "records open" : "records closed",
            run.prompter.texts("dialog").join(","),
            run.prompter.all().join(",")};
}

// The login dialog as the operator meets it: on screen, the program left alone
// until the main window and its last template are ready behind it, then 登录
// or 退出. Logged in, the window is as after a login pressed at once.
TEST_P(LoginAtStart, TheWindowIsMadeReadyWhileTheOperatorTypes)
{
    auto ownedAtOnce = newRun();
    AppRun &atOnce = *ownedAtOnce;
    atOnce.start();
    const QStringList ordinary = startedState(atOnce);
    ASSERT_EQ(ordinary.at(0), "转账支票");

    for (const char *button : {"loginButton", "quitButton"}) {
        const bool logIn = qstrcmp(button, "loginButton") == 0;
        SCOPED_TRACE(logIn ? "登录" : "退出");
        auto owned = newRun();
        AppRun &run = *owned;
        bool builtBeforeTheDialog = true, readyBehindTheDialog = false;
        run.prompter.dialogs.push_back([](QDialog &) { return int(QDialog::Rejected); }); // the splash
        run.prompter.dialogs.push_back([&](QDialog &d) {
            auto *main = static_cast<MainWindow *>(d.parentWidget());
            builtBeforeTheDialog = main->templateTree != nullptr;
            QTimer typing;
            typing.setInterval(10);
            QObject::connect(&typing, &QTimer::timeout, &d, [&] {
                if (!run.data.printRecords.isOpen())
                    return;
                typing.stop();
                readyBehindTheDialog = d.isVisible() && main->templateTree->currentItem() && !main->isVisible();
                d.findChild<QPushButton *>(button)->click();
            });
            typing.start();
            QTimer::singleShot(10000, &d, &QDialog::reject); // never ready: the checks below fail
            return d.exec();
        });
        run.window = std::make_unique<MainWindow>(run.dir.appDir(), run.prompter, run.data);
        run.window->resize(1024, 700);
        run.window->show();
        QApplication::processEvents();
        EXPECT_FALSE(builtBeforeTheDialog);
        EXPECT_TRUE(readyBehindTheDialog);
        if (logIn) {
            EXPECT_TRUE(run.window->isVisible());
            EXPECT_EQ(startedState(run), ordinary);
        } else {
            EXPECT_FALSE(run.window->isVisible());
            EXPECT_EQ(run.prompter.texts("dialog"), (QStringList{"splashScreen", "loginDialog"}));
        }
    }
}

// The menu command works on the logged-in operator's row, also after the
// database file was compacted or restored under it (on the server, after
// those commands said the server keeps the data).
TEST_P(LoginAtStart, PasswordChangeIsAMenuCommandAlsoAfterCompactionAndRestore)
{
    const bool onServer = GetParam() == StoreEngine::PostgreSQL;
    auto owned = newRun();
    AppRun &run = *owned;
    MainWindow &w = run.start();
    ASSERT_TRUE(w.command("修改密码")->isEnabled());
    auto change = [&](const QString &current, const QString &next) {
        run.prompter.shown.clear();
        run.prompter.dialogs.push_back([=](QDialog &d) {
            auto &dialog = static_cast<ChangePasswordDialog &>(d);
            dialog.currentPassword()->setText(current);
            dialog.newPassword()->setText(next);
            dialog.confirmation()->setText(next);
            dialog.save();
            return int(QDialog::Rejected);
        });
        w.command("修改密码")->trigger();
        EXPECT_EQ(run.prompter.all(), (QStringList{"changePasswordDialog", "密码修改成功!"}));
        EXPECT_EQ(passwords::check(run.data.database.scalar("select 密码 from 用户权限管理").toString(), next),
                  passwords::Match::Yes);
    };
    change("1", "7");

    run.prompter.fileNames = {run.dir.path("b.db")};
    w.command("备份数据库文件")->trigger();
    w.command("整理压缩数据文件")->trigger();
    ASSERT_TRUE(run.prompter.texts("message").contains(onServer ? "数据保存在数据库服务器上，由服务器整理（VACUUM），不能在这里压缩。"
                                                                : "操作成功"));
    change("7", "8");

    run.prompter.answers = {true};
    run.prompter.fileNames = {run.dir.path("b.db")};
    w.command("恢复数据库文件")->trigger();
    ASSERT_TRUE(run.prompter.texts("message").value(0).startsWith(onServer ? "数据保存在数据库服务器上" : "数据已经恢复。"));
    change(onServer ? "8" : "7", "9"); // on the file, the backup's password
}

ZP_STORE_ENGINES(Login);

} // namespace
