#include "app/CommandTable.h"
#include "app/SplitterPanel.h"
#include "app/PanelStatusBar.h"
#include "app/Tmain.h"
#include "app/AppRun.h"
#include "store/TDataModule1.h"
#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"

#include <QAction>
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
    Tmain *w = &start();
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
    EXPECT_TRUE(data.ZpDataSet.isOpen());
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

TEST_F(MainWindowTest, EveryMenuCommandExistsInOrderWithShortcutsAndSeparators)
{
    Tmain *w = &start();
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
    EXPECT_EQ(separators, 10);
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
    Tmain *w = &start();
    EXPECT_FALSE(w->saveGridLayoutButton->isEnabled());
    EXPECT_FALSE(w->initialGridLayoutButton->isEnabled());
    w->PageControl1->setCurrentIndex(1);
    EXPECT_TRUE(w->saveGridLayoutButton->isEnabled());
    EXPECT_TRUE(w->initialGridLayoutButton->isEnabled());
    w->PageControl1->setCurrentIndex(0);
    EXPECT_FALSE(w->saveGridLayoutButton->isEnabled());

    // Dragging the panel's edge resizes it by the mouse's travel.
    EXPECT_EQ(w->Panel2->width(), 149);
    QPoint grip(w->Panel2->width() - 2, 100);
    QTest::mousePress(w->Panel2, Qt::LeftButton, {}, grip);
    QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(40, 0)),
                     QPointF(w->Panel2->mapToGlobal(grip + QPoint(40, 0))), Qt::LeftButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(w->Panel2, &move);
    QTest::mouseRelease(w->Panel2, Qt::LeftButton, {}, grip + QPoint(40, 0));
    EXPECT_EQ(w->Panel2->width(), 189);
    EXPECT_FALSE(w->Panel2->dragging());

    // A double-click on the canvas background hides the tree panel, another shows it.
    QTest::mouseDClick(w->ScrollBox1->viewport(), Qt::LeftButton, {}, QPoint(w->ScrollBox1->viewport()->width() - 5, w->ScrollBox1->viewport()->height() - 5));
    EXPECT_FALSE(w->Panel2->isVisible());
    QTest::mouseDClick(w->ScrollBox1->viewport(), Qt::LeftButton, {}, QPoint(w->ScrollBox1->viewport()->width() - 5, w->ScrollBox1->viewport()->height() - 5));
    EXPECT_TRUE(w->Panel2->isVisible());
}

TEST_F(MainWindowTest, CloseButtonClosesTheWindow)
{
    Tmain *w = &start();
    w->closeButton->click();
    EXPECT_FALSE(w->isVisible());
}

} // namespace

namespace {

TEST(MainWindowStart, MissingYearListIsReportedAndStartUpGoesOn)
{
    AppRun run;
    run.dir.remove("set/year.list");
    Tmain &w = run.start();
    const ScriptedPrompter &prompter = run.prompter;
    ASSERT_EQ(prompter.texts("message").size(), 1);
    EXPECT_TRUE(prompter.texts("message")[0].contains("year.list"));
    // The built-in year table serves; the month table came from its file.
    EXPECT_EQ(w.capitalDateTables().year, render::CapitalDateTables::builtIn().year);
    EXPECT_EQ(w.capitalDateTables().month.value(0), QStringLiteral("零壹"));
    EXPECT_EQ(prompter.texts("dialog"), (QStringList{"splashScreen", "loginDialog", "printParametersGuide", "featureTipsWindow"}));
    EXPECT_FALSE(w.currentDatPath().isEmpty());
    EXPECT_TRUE(run.data.ZpDataSet.isOpen());
}

} // namespace
