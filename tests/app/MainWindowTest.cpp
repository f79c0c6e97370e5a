#include "app/CommandTable.h"
#include "app/SplitterPanel.h"
#include "app/PanelStatusBar.h"
#include "app/MainWindow.h"
#include "app/AppRun.h"
#include "store/OfficeData.h"
#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct MainWindowTest : ::testing::Test, AppRun {
};

TEST_F(MainWindowTest, StartsAndRunsItsActivation)
{
    MainWindow *w = &start();
    // Splash at creation, then the reference window, then the tips (start.txt says "0").
    EXPECT_EQ(prompter.texts("dialog"), (QStringList{"splashScreen", "loginDialog", "printParametersGuide", "featureTipsWindow"}));
    EXPECT_TRUE(prompter.texts("message").isEmpty());
    auto *bar = w->statusPanels();
    EXPECT_EQ(bar->panelText(0), QStringLiteral("提示"));
    EXPECT_EQ(bar->panelText(2), QStringLiteral("记录"));
    EXPECT_EQ(bar->panelText(4), QStringLiteral("时间"));
    EXPECT_EQ(bar->panelWidth(1), bar->width() - 50 - 50 - 76 - 50 - 128);
    EXPECT_EQ(bar->panelText(5).left(10), QDate::currentDate().toString("yyyy-MM-dd"));
    // The database was made at first start and the last template's records are open.
    EXPECT_TRUE(QFile::exists(dir.path("data/zpdata.db")));
    EXPECT_TRUE(data.printRecords.isOpen());
    EXPECT_TRUE(w->printFieldNames().contains(QStringLiteral("收款人全称")));
}

TEST_F(MainWindowTest, TipsFollowTheStartFile)
{
    dir.write("ts/start.txt", "1\r\n");
    start();
    EXPECT_FALSE(prompter.texts("dialog").contains("featureTipsWindow"));

    AppRun noFile;
    noFile.dir.remove("ts/start.txt");
    noFile.start();
    // A missing start file is reported; it is the last step, so nothing else is lost.
    ASSERT_EQ(noFile.prompter.texts("message").size(), 1);
    EXPECT_EQ(noFile.prompter.texts("dialog"), (QStringList{"splashScreen", "loginDialog", "printParametersGuide"}));
}

// The reference window has the tips window's switch: unticked, it stays
// closed at the next starts, and the help menu still opens it.
TEST_F(MainWindowTest, TheReferenceWindowStaysClosedAtStartOnceItsSwitchIsOff)
{
    auto untick = [](QDialog &d) {
        EXPECT_EQ(d.objectName(), "printParametersGuide");
        auto *box = d.findChild<QCheckBox *>("showAtStartBox");
        auto *close = d.findChild<QPushButton *>("closeButton");
        if (!box || !close) {
            ADD_FAILURE() << "no switch";
            return int(QDialog::Rejected);
        }
        EXPECT_EQ(box->text(), "启动时显示本窗口");
        EXPECT_TRUE(box->isChecked());
        // As in the tips window: at the left of the row that ends with "关闭".
        d.show();
        EXPECT_LT(box->geometry().right(), close->geometry().left());
        EXPECT_EQ(box->geometry().center().y(), close->geometry().center().y());
        box->setChecked(false);
        return int(QDialog::Accepted);
    };
    prompter.dialogs.push_back(untick);
    start();
    ASSERT_TRUE(prompter.dialogs.empty());
    // The program started again on a folder holding the switch's file as left.
    auto guideFile = [](const AppRun &run) {
        QFile f(run.dir.path("ts/guide.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    EXPECT_EQ(guideFile(*this), "1\r\n");
    AppRun again;
    again.dir.write("ts/guide.txt", guideFile(*this));
    MainWindow &w = again.start();
    EXPECT_EQ(again.prompter.texts("dialog"), (QStringList{"splashScreen", "loginDialog", "featureTipsWindow"}));
    // The help menu still opens it, showing the switch as it stands.
    bool shownUnticked = false;
    again.prompter.dialogs.push_back([&](QDialog &d) {
        auto *box = d.findChild<QCheckBox *>("showAtStartBox");
        shownUnticked = box && !box->isChecked();
        if (box)
            box->setChecked(true);
        return int(QDialog::Accepted);
    });
    w.command("软件打印票据参数参考")->trigger();
    EXPECT_TRUE(shownUnticked);
    EXPECT_EQ(guideFile(again), "0\r\n");
}

TEST_F(MainWindowTest, EveryMenuCommandExistsInOrderWithShortcutsAndSeparators)
{
    MainWindow *w = &start();
    QStringList seen;
    int separators = 0;
    for (QAction *menuAction : w->menuBar()->actions())
        for (QAction *a : menuAction->menu()->actions()) {
            if (a->isSeparator())
                ++separators;
            else
                seen << a->objectName();
        }
    QStringList expected;
    int expectedSeparators = 0;
    for (const auto &c : menuCommands()) {
        expected << c.caption;
        expectedSeparators += c.separatorAfter;
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(separators, 11);
    EXPECT_EQ(separators, expectedSeparators);
    EXPECT_EQ(w->command("单条件查询")->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(w->command("综合查询")->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(w->command("打印当前单据")->shortcut(), QKeySequence(Qt::Key_F9));
    QStringList menus;
    for (QAction *m : w->menuBar()->actions())
        menus << m->text();
    EXPECT_EQ(menus, (QStringList{"数据管理", "设置[&S]", "查询[&F]", "打印[&P]", "帮助[&H]"}));
    // Every command has its handler: none is left disabled.
    for (const auto &c : menuCommands())
        EXPECT_TRUE(w->command(c.caption)->isEnabled()) << c.caption.toStdString();
}

TEST_F(MainWindowTest, TabChangeAndLeftPanel)
{
    MainWindow *w = &start();
    EXPECT_FALSE(w->saveGridLayoutButton->isEnabled());
    EXPECT_FALSE(w->initialGridLayoutButton->isEnabled());
    w->pages->setCurrentIndex(1);
    EXPECT_TRUE(w->saveGridLayoutButton->isEnabled());
    EXPECT_TRUE(w->initialGridLayoutButton->isEnabled());
    w->pages->setCurrentIndex(0);
    EXPECT_FALSE(w->saveGridLayoutButton->isEnabled());

    // Dragging the panel's edge resizes it by the mouse's travel.
    EXPECT_EQ(w->templatePanel->width(), 149);
    QPoint grip(w->templatePanel->width() - 2, 100);
    QTest::mousePress(w->templatePanel, Qt::LeftButton, {}, grip);
    QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(40, 0)),
                     QPointF(w->templatePanel->mapToGlobal(grip + QPoint(40, 0))), Qt::LeftButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(w->templatePanel, &move);
    QTest::mouseRelease(w->templatePanel, Qt::LeftButton, {}, grip + QPoint(40, 0));
    EXPECT_EQ(w->templatePanel->width(), 189);
    EXPECT_FALSE(w->templatePanel->dragging());

    // A double-click on the canvas background hides the tree panel, another shows it.
    QTest::mouseDClick(w->billScroll->viewport(), Qt::LeftButton, {},
        QPoint(w->billScroll->viewport()->width() - 5, w->billScroll->viewport()->height() - 5));
    EXPECT_FALSE(w->templatePanel->isVisible());
    QTest::mouseDClick(w->billScroll->viewport(), Qt::LeftButton, {},
        QPoint(w->billScroll->viewport()->width() - 5, w->billScroll->viewport()->height() - 5));
    EXPECT_TRUE(w->templatePanel->isVisible());
}

TEST_F(MainWindowTest, CloseButtonClosesTheWindow)
{
    MainWindow *w = &start();
    w->closeButton->click();
    EXPECT_FALSE(w->isVisible());
}

} // namespace

namespace {

TEST(MainWindowStart, MissingYearListIsReportedAndStartUpGoesOn)
{
    AppRun run;
    run.dir.remove("set/year.list");
    MainWindow &w = run.start();
    const ScriptedPrompter &prompter = run.prompter;
    ASSERT_EQ(prompter.texts("message").size(), 1);
    EXPECT_TRUE(prompter.texts("message")[0].contains("year.list"));
    // The built-in year table serves; the month table came from its file.
    EXPECT_EQ(w.capitalDateTables().year, render::CapitalDateTables::builtIn().year);
    EXPECT_EQ(w.capitalDateTables().month.value(0), QStringLiteral("零壹"));
    EXPECT_EQ(prompter.texts("dialog"), (QStringList{"splashScreen", "loginDialog", "printParametersGuide", "featureTipsWindow"}));
    EXPECT_FALSE(w.currentDatPath().isEmpty());
    EXPECT_TRUE(run.data.printRecords.isOpen());
}

} // namespace
