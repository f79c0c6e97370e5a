// The main window with its database gone in the middle of the work: the
// PostgreSQL server stopped, or on SQLite (no server to lose) its connection
// closed. Nothing ends the program, the failure is shown, the typed bill stays
// on screen, and a bill is stored once however many tries failed before.
//
// This file sorts after ServerLibraryTest.cpp on purpose: that test wants the
// server's client library not loaded yet, and these load it.
#include "app/EngineAppRun.h"
#include "app/CommandTable.h"
#include "app/Widgets.h"
#include "common/GuardedApplication.h"
#include "editor/BillCanvas.h"
#include "editor/ItemEdit.h"
#include "search/SearchRun.h"
#include "store/StoreError.h"
#include "store/StoreEngines.h"

#include <QAction>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace {

class WithoutDatabase : public EngineAppRun {
protected:
    void SetUp() override
    {
        EngineAppRun::SetUp();
        prompter.shown.clear(); // the start-up windows
    }

    void lose() { loseDatabase(data.database, GetParam()); }
    void restore() { restoreDatabase(data.database, GetParam()); }
    // A fragment every message of the lost database holds: the program's own
    // words for a closed connection, libpq's for a stopped server.
    QString databaseWords() const
    {
        return GetParam() == StoreEngine::SQLite ? QStringLiteral("数据库没有连接。") : QStringLiteral("connection");
    }
    int storedBills() const { return data.database.scalar("select count(*) from 打印数据").toInt(); }

    void expectBillOnScreen(const QString &payeeName, const QString &amount)
    {
        EXPECT_EQ(payee("收款人全称")->text(), payeeName);
        EXPECT_EQ(payee("金额")->text(), amount);
    }
};

ZP_STORE_ENGINES(WithoutDatabase);

// The server gone while a bill is typed: saving tells the clerk in Chinese
// what happened and what to do, libpq's own words after it.
TEST_P(WithoutDatabase, ALostServerIsToldInTheClerksWords)
{
    if (GetParam() == StoreEngine::SQLite)
        GTEST_SKIP() << "a file has no server to lose";
    typeBill(QStringLiteral("甲公司"), QStringLiteral("1200.5"));
    lose();
    w->saveButton->click();
    const QStringList errors = prompter.texts("error");
    ASSERT_EQ(errors.size(), 1) << prompter.all().join('|').toStdString();
    const QStringList lines = errors[0].split('\n');
    ASSERT_GE(lines.size(), 2) << errors[0].toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("无法连接数据库服务器：服务器没有开启、网络不通，或者连接已经断开。"
                                       "请确认服务器已经开启、网络通畅，然后再试一次；仍然不行请告诉管理员。"));
    EXPECT_TRUE(lines.mid(1).join('\n').contains(databaseWords())) << errors[0].toStdString();
    expectBillOnScreen(QStringLiteral("甲公司"), QStringLiteral("1,200.50"));
}

// Every menu command (and so its shortcut), run with the database gone.
// Those that need the database before any dialog or chooser say so in one
// standard error report, in the database's words, and leave the typed bill
// as it was; the others open their dialogs or file choosers, which the script
// cancels. Nothing leaves a command, and afterwards the window still works.
TEST_P(WithoutDatabase, EveryMenuCommandShowsTheFailureAndTheWindowGoesOn)
{
    // The wide sample bill on paper of its own, so printing reaches its record.
    w->command(QStringLiteral("自动设置打印机"))->trigger();
    typeBill(QStringLiteral("甲公司"), QStringLiteral("1200.5"));
    const QStringList needDatabase = {
        QStringLiteral("增减收款人打印内容"), QStringLiteral("定义打印需单独选择内容的项目"),
        QStringLiteral("收款人帐号资料"), QStringLiteral("改变数据库结构"), QStringLiteral("单条件查询"),
        QStringLiteral("综合查询"), QStringLiteral("打印当前单据"), QStringLiteral("打印全部")};
    auto run = [&](const QString &caption) {
        QAction *action = w->command(caption);
        ASSERT_TRUE(action->isEnabled());
        prompter.shown.clear();
        lose(); // before each: compaction, for one, connects anew
        try {
            action->trigger();
            QApplication::processEvents();
        } catch (...) {
            ADD_FAILURE() << "an exception left the command";
        }
        for (const QString &error : prompter.texts("error"))
            EXPECT_FALSE(error.isEmpty());
        // A check item goes back as it was, so the next commands see the same window.
        if (action->isCheckable())
            action->trigger();
    };
    for (const QString &caption : needDatabase) {
        SCOPED_TRACE(caption.toStdString());
        run(caption);
        const QStringList errors = prompter.texts("error");
        ASSERT_EQ(errors.size(), 1) << prompter.all().join('|').toStdString();
        EXPECT_TRUE(errors[0].contains(databaseWords())) << errors[0].toStdString();
        expectBillOnScreen(QStringLiteral("甲公司"), QStringLiteral("1,200.50"));
    }
    // The typed bill is stored, once, at the first press after the database is back.
    restore();
    prompter.shown.clear();
    w->saveButton->click();
    EXPECT_TRUE(prompter.texts("error").isEmpty()) << prompter.all().join('|').toStdString();
    EXPECT_EQ(storedBills(), 1);
    EXPECT_EQ(data.printRecords.text(QStringLiteral("收款人全称")), QStringLiteral("甲公司"));

    // The rest; some of them show item names or reload the template by design.
    for (const MenuCommand &c : menuCommands())
        if (!needDatabase.contains(c.caption)) {
            SCOPED_TRACE(c.caption.toStdString());
            run(c.caption);
        }

    // The window works again from the first action after the database is back.
    restore();
    prompter.shown.clear();
    typeBill(QStringLiteral("乙公司"), QStringLiteral("20"));
    w->saveButton->click();
    EXPECT_TRUE(prompter.texts("error").isEmpty()) << prompter.all().join('|').toStdString();
    EXPECT_EQ(storedBills(), 2);
    EXPECT_TRUE(w->isVisible());
}

// The date arrows of the data page say what failed, once: the database's
// message, not the settings error meant for conditions the operator typed.
TEST_P(WithoutDatabase, TheDateArrowsSayWhatFailedOnce)
{
    lose();
    for (UpDownSpinBox *arrow : {w->fromYearBox, w->toDayBox}) {
        prompter.shown.clear();
        arrow->stepBy(-1);
        ASSERT_EQ(prompter.shown.size(), 1) << prompter.all().join('|').toStdString();
        EXPECT_EQ(prompter.shown[0].kind, "error");
        EXPECT_TRUE(prompter.shown[0].text.contains(databaseWords())) << prompter.shown[0].text.toStdString();
        EXPECT_NE(prompter.shown[0].text, search::SettingsError);
    }
    restore();
    prompter.shown.clear();
    w->fromYearBox->stepBy(1);
    EXPECT_TRUE(prompter.shown.empty()) << prompter.all().join('|').toStdString();
    EXPECT_TRUE(data.printRecords.isOpen());
}

// The two presses that store the bill on screen.
struct StoringPress {
    const char *name;
    QPushButton *MainWindow::*button;
};
const StoringPress StoringPresses[] = {{"保存", &MainWindow::saveButton}, {"打印", &MainWindow::printButton}};

// One press of 保存 or 打印 stores at most one record for the bill on screen,
// however many presses failed before it.
TEST_P(WithoutDatabase, SaveAndPrintRetriesStoreTheBillOnce)
{
    // The wide sample bill on paper of its own: no question about items off the page.
    w->command(QStringLiteral("自动设置打印机"))->trigger();
    int stored = 0;
    for (const StoringPress &c : StoringPresses) {
        SCOPED_TRACE(c.name);
        QAbstractButton *press = w->*(c.button);
        const QString name = QStringLiteral("%1公司").arg(QString::fromUtf8(c.name));
        typeBill(name, QStringLiteral("300"));
        lose();
        for (int attempt = 0; attempt < 2; ++attempt) {
            prompter.shown.clear();
            press->click();
            EXPECT_EQ(prompter.texts("error").size(), 1) << prompter.all().join('|').toStdString();
            expectBillOnScreen(name, QStringLiteral("300.00"));
        }
        restore();
        EXPECT_EQ(storedBills(), stored); // nothing of the failed tries
        prompter.shown.clear();
        press->click();
        EXPECT_TRUE(prompter.texts("error").isEmpty()) << prompter.all().join('|').toStdString();
        EXPECT_EQ(storedBills(), ++stored);
        EXPECT_EQ(data.database
                      .scalar("select count(*) from 打印数据 where 收款人全称 = ?", {name})
                      .toInt(),
                  1);
        // The bill now shows its record: another press changes that record.
        press->click();
        EXPECT_EQ(storedBills(), stored);
    }
}

// A date-range list that failed leaves the records closed: the bill typed
// before is stored once by the next 保存 or 打印 after the database is back,
// never dropped without a word; a bill read from a record is not written
// into whichever record the reopened list starts at.
TEST_P(WithoutDatabase, ABillTypedBeforeAFailedListIsStoredOnceTheDatabaseIsBack)
{
    w->command(QStringLiteral("自动设置打印机"))->trigger();
    int stored = 0;
    for (const StoringPress &c : StoringPresses) {
        SCOPED_TRACE(c.name);
        QAbstractButton *press = w->*(c.button);
        const QString name = QStringLiteral("%1后公司").arg(QString::fromUtf8(c.name));
        typeBill(name, QStringLiteral("555"));
        lose();
        w->fromYearBox->stepBy(-1);
        ASSERT_FALSE(data.printRecords.isOpen());
        prompter.shown.clear();
        prompter.answers = {false}; // 打印 asks whether to print without a record
        press->click();
        EXPECT_EQ(prompter.texts("error").size() + prompter.texts("ask").size(), 1)
            << prompter.all().join('|').toStdString();
        expectBillOnScreen(name, QStringLiteral("555.00"));
        restore();
        prompter.shown.clear();
        press->click();
        EXPECT_TRUE(prompter.texts("error").isEmpty()) << prompter.all().join('|').toStdString();
        EXPECT_EQ(storedBills(), ++stored);
        EXPECT_EQ(data.database
                      .scalar("select count(*) from 打印数据 where 收款人全称 = ?", {name})
                      .toInt(),
                  1);
    }

    // The bill now shows its record; the list fails and is opened again at
    // another record: the change is refused, no record is overwritten.
    const QString shown = payee("收款人全称")->text();
    payee("收款人全称")->setText(QStringLiteral("改过的名字"));
    lose();
    w->fromYearBox->stepBy(-1);
    restore();
    prompter.shown.clear();
    w->saveButton->click();
    EXPECT_EQ(prompter.texts("error").size(), 1) << prompter.all().join('|').toStdString();
    EXPECT_EQ(storedBills(), stored);
    EXPECT_EQ(data.database
                  .scalar("select count(*) from 打印数据 where 收款人全称 = ?", {QStringLiteral("改过的名字")})
                  .toInt(),
              0);
    EXPECT_TRUE(data.printRecords.isOpen());
}

// The last line: an exception that still reaches the event loop is shown and
// the loop goes on, the typed bill on screen and the commands working.
struct LastLine : ::testing::Test, AppRun {
};

TEST_F(LastLine, AnExceptionReachingTheEventLoopIsShownAndTheProgramGoesOn)
{
    MainWindow *w = &start();
    auto *app = dynamic_cast<GuardedApplication *>(QCoreApplication::instance());
    ASSERT_TRUE(app);
    app->setPrompter(&prompter);
    struct Reset {
        GuardedApplication *app;
        ~Reset() { app->setPrompter(nullptr); }
    } reset{app};
    w->newBillButton->click();
    ItemEdit *payee = nullptr;
    for (ItemEdit *e : w->canvas().editors(ItemGroup::Payee))
        if (e->toolTip() == QStringLiteral("收款人全称"))
            payee = e;
    ASSERT_TRUE(payee);
    payee->setText(QStringLiteral("乙公司"));
    prompter.shown.clear();

    QTimer::singleShot(0, w, [] { throw std::runtime_error("boom"); });
    QTimer::singleShot(0, w, [] { throw std::bad_alloc(); });
    QTimer::singleShot(0, w, [] { throw store::DatabaseError(QStringLiteral("数据库没有连接。")); });
    QTimer::singleShot(0, w, [] { throw store::Abort(); }); // abandoned: nothing to say
    QApplication::processEvents();
    EXPECT_EQ(prompter.texts("error"), (QStringList{QStringLiteral("操作未能完成：boom"), QStringLiteral("内存不足，操作未能完成。"),
                                                    QStringLiteral("数据库没有连接。")}));
    EXPECT_EQ(prompter.shown.size(), 3);
    EXPECT_EQ(payee->text(), QStringLiteral("乙公司"));
    w->saveButton->click();
    EXPECT_EQ(data.database.scalar("select count(*) from 打印数据").toInt(), 1);
}

} // namespace
