#include "app/AppRun.h"
#include "app/OperatorPasswords.h"
#include "app/Tkhdlw.h"
#include "app/Txiugai_mima.h"
#include "common/TextFile.h"

#include "app/StatusBar1.h"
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

// The login dialog over a database made from the shipped schema.
struct Login : ::testing::Test {
    TestAppDir dir{false};
    ScriptedPrompter prompter;
    std::unique_ptr<TDataModule1> data;

    void SetUp() override
    {
        QFile schema(QStringLiteral(ZP_ASSETS_DIR) + "/data/zpdata.sql");
        ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
        dir.write("data/zpdata.sql", schema.readAll());
        restart();
    }
    // The next start of the program on the same folder.
    void restart()
    {
        data.reset();
        data = std::make_unique<TDataModule1>(prompter);
        data->connectDatabase(dir.appDir());
    }
    void addOperator(const QString &name, const QString &storedPassword)
    {
        data->ADOConnection1.execute("insert into 用户权限管理 (操作员姓名, 密码) values (?, ?)", {name, storedPassword});
    }
    QString stored(const QString &name) const
    {
        return data->ADOConnection1.scalar("select 密码 from 用户权限管理 where 操作员姓名 = ?", {name}).toString();
    }
    bool attempt(const QString &name, const QString &password)
    {
        Tkhdlw w(dir.appDir(), *data, prompter);
        w.operatorBox()->setCurrentText(name);
        w.passwordEdit()->setText(password);
        w.BitBtn1Click();
        return w.loggedIn();
    }
};

TEST_F(Login, TheUntouchedDialogAddsAndLogsInTheDefaultOperator)
{
    Tkhdlw w(dir.appDir(), *data, prompter);
    EXPECT_EQ(w.windowTitle(), "登录系统");
    EXPECT_EQ(w.size(), QSize(301, 144));
    EXPECT_FALSE(w.operatorBox()->isVisibleTo(&w));
    EXPECT_EQ(w.passwordEdit()->echoMode(), QLineEdit::Password);
    QStringList bar;
    for (QLabel *l : w.findChild<QStatusBar *>("StatusBar1")->findChildren<QLabel *>())
        bar << l->text();
    EXPECT_EQ(bar, (QStringList{"提示", "默认登录密码 1"}));

    w.BitBtn1Click();
    EXPECT_TRUE(w.loggedIn());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(prompter.shown.empty());
    // Exactly one operator, every right set, the password kept as a hash.
    auto &db = data->ADOConnection1;
    EXPECT_EQ(db.scalar("select count(*) from 用户权限管理").toInt(), 1);
    EXPECT_EQ(db.scalar("select 修改数据 + 删除数据 + 管理员权限 + 汇总数据 + 查询数据 from 用户权限管理").toInt(), 5);
    EXPECT_TRUE(stored("1").startsWith("$argon2id$"));
    // The operator's row stays current for the password change.
    EXPECT_EQ(data->zh.text("操作员姓名"), "1");
}

TEST_F(Login, NamesAndPasswordsCompareExactly)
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
    EXPECT_EQ(data->ADOConnection1.scalar("select count(*) from 用户权限管理").toInt(), 2);
}

TEST_F(Login, APasswordKeptAsTypedIsStoredHashedOnceItMatches)
{
    addOperator("王五", "abc");
    EXPECT_FALSE(attempt("王五", "ABC"));
    EXPECT_EQ(stored("王五"), "abc");
    EXPECT_TRUE(attempt("王五", "abc"));
    EXPECT_TRUE(stored("王五").startsWith("$argon2id$"));
    EXPECT_TRUE(attempt("王五", "abc"));
    EXPECT_FALSE(attempt("王五", stored("王五"))); // the hash is no password
}

// A hash made at other costs (as by an earlier version) still lets its
// operator in, and is then made again at today's costs; a wrong password
// leaves it alone.
TEST_F(Login, AHashOfOtherCostsIsMadeAgainOnceItMatches)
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

TEST_F(Login, EmptyNameOrPasswordAndTheNameList)
{
    Tkhdlw w(dir.appDir(), *data, prompter);
    w.passwordEdit()->clear();
    w.BitBtn1Click();
    QTest::keyClick(w.passwordEdit(), Qt::Key_Return);
    w.operatorBox()->setCurrentText("");
    w.BitBtn1Click();
    EXPECT_EQ(prompter.texts("notice"), (QStringList{"用户密码不能为空!", "用户密码不能为空！", "用户名称不能为空!"}));
    EXPECT_FALSE(w.loggedIn());

    // Enter in the name box puts the name first in the list file.
    textfile::writeGbkLines(dir.path("YongHuNameList.Cfg"), {"张三", "1"});
    Tkhdlw listed(dir.appDir(), *data, prompter);
    EXPECT_EQ(listed.operatorBox()->currentText(), "张三");
    listed.operatorBox()->setCurrentText("1");
    QTest::keyClick(listed.operatorBox()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(textfile::readGbkLines(dir.path("YongHuNameList.Cfg")), (QStringList{"1", "张三"}));
    Tkhdlw again(dir.appDir(), *data, prompter);
    EXPECT_EQ(again.operatorBox()->currentText(), "1");
    again.BitBtn1Click();
    EXPECT_TRUE(again.loggedIn());
}

TEST_F(Login, ChangedPasswordHoldsFromTheNextStart)
{
    ASSERT_TRUE(attempt("1", "1"));
    Txiugai_mima w(*data, prompter);
    EXPECT_EQ(w.windowTitle(), "修改登录密码");
    w.BitBtn1Click();
    w.newPassword()->setText("新密码9");
    w.confirmation()->setText("新密码8");
    w.BitBtn1Click();
    w.confirmation()->setText("新密码9");
    w.BitBtn1Click();
    EXPECT_EQ(prompter.texts("notice"), (QStringList{"不能设置为空密码!", "两此输入的密码不一致!", "密码修改成功!"}));

    restart();
    EXPECT_FALSE(attempt("1", "1"));
    EXPECT_TRUE(attempt("1", "新密码9"));
}

// Leaving the login without success ends the program: the window closes at
// its first activation.
TEST(LoginAtStart, QuittingOrClosingTheLoginClosesTheMainWindow)
{
    for (bool pressQuit : {true, false}) {
        SCOPED_TRACE(pressQuit ? "退出" : "closed by its frame");
        AppRun run;
        run.prompter.dialogs.push_back([](QDialog &) { return int(QDialog::Rejected); }); // the splash
        run.prompter.dialogs.push_back([pressQuit](QDialog &d) {
            if (pressQuit)
                d.findChild<QPushButton *>("BitBtn2")->click();
            return int(QDialog::Rejected);
        });
        run.window = std::make_unique<Tmain>(run.dir.appDir(), run.prompter, run.data);
        run.window->show();
        QApplication::processEvents();
        EXPECT_FALSE(run.window->isVisible());
        EXPECT_EQ(run.prompter.texts("dialog"), (QStringList{"splash", "khdlw"}));
    }
}

// What a started window shows: the loaded template, the bill's date, the
// record position, the currencies and the open records.
QStringList startedState(AppRun &run)
{
    Tmain &w = *run.window;
    return {w.TreeView1->currentItem() ? w.TreeView1->currentItem()->text(0) : QString(),
            QString::number(w.UpDown1->value()) + "-" + QString::number(w.UpDown2->value()),
            w.statusPanels()->panelText(3),
            QString::number(w.bizhong->count()),
            run.data.ZpDataSet.isOpen() ? "records open" : "records closed",
            run.prompter.texts("dialog").join(","),
            run.prompter.all().join(",")};
}

// The login dialog as the operator meets it: on screen, the program left alone
// until the main window and its last template are ready behind it, then 登录
// or 退出. Logged in, the window is as after a login pressed at once.
TEST(LoginAtStart, TheWindowIsMadeReadyWhileTheOperatorTypes)
{
    AppRun atOnce;
    atOnce.start();
    const QStringList ordinary = startedState(atOnce);
    ASSERT_EQ(ordinary.at(0), "转账支票");

    for (const char *button : {"BitBtn1", "BitBtn2"}) {
        const bool logIn = qstrcmp(button, "BitBtn1") == 0;
        SCOPED_TRACE(logIn ? "登录" : "退出");
        AppRun run;
        bool builtBeforeTheDialog = true, readyBehindTheDialog = false;
        run.prompter.dialogs.push_back([](QDialog &) { return int(QDialog::Rejected); }); // the splash
        run.prompter.dialogs.push_back([&](QDialog &d) {
            auto *main = static_cast<Tmain *>(d.parentWidget());
            builtBeforeTheDialog = main->TreeView1 != nullptr;
            QTimer typing;
            typing.setInterval(10);
            QObject::connect(&typing, &QTimer::timeout, &d, [&] {
                if (!run.data.ZpDataSet.isOpen())
                    return;
                typing.stop();
                readyBehindTheDialog = d.isVisible() && main->TreeView1->currentItem() && !main->isVisible();
                d.findChild<QPushButton *>(button)->click();
            });
            typing.start();
            QTimer::singleShot(10000, &d, &QDialog::reject); // never ready: the checks below fail
            return d.exec();
        });
        run.window = std::make_unique<Tmain>(run.dir.appDir(), run.prompter, run.data);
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
            EXPECT_EQ(run.prompter.texts("dialog"), (QStringList{"splash", "khdlw"}));
        }
    }
}

TEST(LoginAtStart, PasswordChangeIsAMenuCommand)
{
    AppRun run;
    Tmain &w = run.start();
    ASSERT_TRUE(w.command("修改密码")->isEnabled());
    run.prompter.dialogs.push_back([](QDialog &d) {
        auto &dialog = static_cast<Txiugai_mima &>(d);
        dialog.newPassword()->setText("7");
        dialog.confirmation()->setText("7");
        dialog.BitBtn1Click();
        return int(QDialog::Rejected);
    });
    w.command("修改密码")->trigger();
    EXPECT_EQ(run.prompter.texts("notice"), QStringList{"密码修改成功!"});
    EXPECT_EQ(passwords::check(run.data.ADOConnection1.scalar("select 密码 from 用户权限管理").toString(), "7"),
              passwords::Match::Yes);
}

} // namespace
