/*
 * Tests the main window's backup, restore, compaction and structure-editor commands on a running
 * app, once for each storage engine. The fixture starts the app on the engine under test and
 * remembers the bank and bill names of the template node highlighted at start. It then clears the
 * prompter so each test sees only the windows it causes. addRecord writes print records straight
 * into the database, and gridColumns reads back which headers the record grid shows. The file
 * commands run only on SQLite; the server suite checks that each one explains instead that the
 * server keeps the data.
 */
#include "app/AppRun.h"
#include "app/PanelStatusBar.h"
#include "app/Widgets.h"
#include "maintenance/StructureEditor.h"
#include "store/StoreEngines.h"
#include "views/DatasetGrid.h"
#include "views/DatasetModel.h"

#include <QAction>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The main window on the SQLite file or on a PostgreSQL server.
struct MaintenanceCommands : ::testing::TestWithParam<StoreEngine>, AppRun {
    // Set by SetUp from start(); every test reaches the window through it.
    MainWindow *w = nullptr;
    // bank is the parent node's text and bill the node's own, so the records addRecord writes
    // belong to the template loaded at start.
    QString bank, bill;

    void SetUp() override
    {
        ZP_REQUIRE_ENGINE();
        useEngine(dir, GetParam());
        w = &start();
        // Fails early if the app opened a different engine than the one the suite is parameterised
        // for.
        ASSERT_EQ(data.database.isServer(), GetParam() == StoreEngine::PostgreSQL);
        // Relies on start-up selecting a bill node under a bank node; a null current item or
        // parent would crash here.
        bank = w->templateTree->currentItem()->parent()->text(0);
        bill = w->templateTree->currentItem()->text(0);
        // Drops the start-up windows so texts() and all() report only what the test triggers.
        prompter.shown.clear();
    }
    void addRecord(const QDate &date, int counter)
    {
        // The serial is the date as yyyyMMdd_ followed by the counter padded to four digits, and
        // the amount is ten times the counter; counter 7 gives a serial ending _0007 and an amount
        // of 70.
        data.database.execute("insert into 打印数据 (打印序号, 年月日, 金额, 银行名称, 票据名称)"
                                    " values (?, ?, ?, ?, ?)",
                                    {date.toString("yyyyMMdd_") + QString("%1").arg(counter, 4, 10, QChar('0')),
                                     date.toString("yyyy-MM-dd"), 10.0 * counter, bank, bill});
    }
    // Collects the headers of visible columns in model order; hidden columns are skipped so only
    // what the clerk sees is compared.
    QStringList gridColumns() const
    {
        QStringList out;
        auto *model = w->recordGrid->model();
        for (int c = 0; c < model->columnCount(); ++c)
            if (!w->recordGrid->isColumnHidden(c))
                out << model->headerData(c, Qt::Horizontal).toString();
        return out;
    }
};

ZP_STORE_ENGINES(MaintenanceCommands);

// Backup, restore and compaction copy and replace the database file: SQLite's.
struct FileMaintenanceCommands : MaintenanceCommands {};
INSTANTIATE_TEST_SUITE_P(Engines, FileMaintenanceCommands, ::testing::Values(StoreEngine::SQLite), engineName);

TEST_P(FileMaintenanceCommands, RestoreShowsTheBackupsRecordsInPlaceOfASearchResult)
{
    // On SQLite all four file and structure commands must be available.
    for (const char *caption : {"备份数据库文件", "恢复数据库文件", "整理压缩数据文件", "改变数据库结构"})
        EXPECT_TRUE(w->command(caption)->isEnabled()) << caption;
    const QDate today = QDate::currentDate();
    // One record this month and one a year back, so the backup holds two records and only one of
    // them falls in this month.
    addRecord(today, 1);
    addRecord(today.addYears(-1), 2);
    prompter.fileNames = {dir.path("b.db")};
    w->command("备份数据库文件")->trigger();
    EXPECT_EQ(prompter.texts("message"), QStringList{"备份成功！"});
    EXPECT_EQ(w->statusPanels()->panelText(1), "已备份到 " + QDir::toNativeSeparators(dir.path("b.db")));
    // Three more records today after the backup, so the live file now differs from the backup:
    // this month holds records 1, 3, 4 and 5.
    for (int i = 3; i < 6; ++i)
        addRecord(today, i);
    w->runDateRange(); // this month: four records
    ASSERT_EQ(data.printRecords.recordCount(), 4);
    w->fromYearBox->setValue(2003);

    prompter.shown.clear();
    // One yes answer, for the overwrite question; the same backup path is offered to the file
    // chooser.
    prompter.answers = {true};
    prompter.fileNames = {dir.path("b.db")};
    w->command("恢复数据库文件")->trigger();

    EXPECT_TRUE(prompter.texts("error").isEmpty());
    EXPECT_EQ(prompter.texts("ask"), QStringList{"恢复数据将覆盖现在的数据，继续吗?"});
    ASSERT_EQ(prompter.texts("message").size(), 1);
    EXPECT_TRUE(prompter.texts("message")[0].startsWith("数据已经恢复。"));
    // The template's whole list from the restored file, not the search.
    ASSERT_TRUE(data.printRecords.isOpen());
    // Two records, the backup's whole list across both years, not the four the search had found.
    EXPECT_EQ(data.printRecords.recordCount(), 2);
    EXPECT_EQ(w->recordGrid->model()->rowCount(), 2);
    // The activation steps ran again: the reference window, the search dates.
    EXPECT_TRUE(prompter.texts("dialog").contains("printParametersGuide"));
    EXPECT_EQ(w->fromYearBox->value(), today.year());
    EXPECT_EQ(w->statusPanels()->panelText(1), "新" + bill);
    // The file being replaced is kept aside under data/ before the backup takes its place.
    EXPECT_TRUE(QFileInfo::exists(dir.path("data/zpdata.before-restore.db")));

    // A file that is no backup changes nothing and the records stay; the
    // clerk reads what to do before the engine's words.
    dir.write("x.db", QByteArray("some text, no database. ").repeated(40));
    prompter.shown.clear();
    prompter.answers = {true};
    prompter.fileNames = {dir.path("x.db")};
    w->command("恢复数据库文件")->trigger();
    ASSERT_EQ(prompter.texts("message").size(), 1);
    const QString refused = prompter.texts("message")[0];
    EXPECT_TRUE(refused.contains("不是有效的数据库备份")) << refused.toStdString();
    EXPECT_TRUE(refused.contains("这个文件不是本程序的数据库，或者已经损坏：请选择本程序的数据库文件或它的备份。\n"
                                 "file is not a database"))
        << refused.toStdString();
    EXPECT_EQ(data.printRecords.recordCount(), 2);
    // The prompter was cleared, so the missing guide dialog shows the activation did not run
    // again.
    EXPECT_FALSE(prompter.texts("dialog").contains("printParametersGuide"));
}

TEST_P(FileMaintenanceCommands, CompactionWithNoBillTypeSelectedKeepsTheLoadedRecords)
{
    addRecord(QDate::currentDate(), 1);
    w->reloadTemplate();
    // The top-level node is a bank, so no bill type is selected when compaction runs.
    w->templateTree->setCurrentItem(w->templateTree->topLevelItem(0));
    // danju/Dj_No.txt names no node: the activation cannot select the last template.
    dir.write("danju/Dj_No.txt", "9999\r\n");
    dir.write("data/new.db", "stale");

    w->command("整理压缩数据文件")->trigger();

    EXPECT_TRUE(prompter.texts("message").contains("操作成功"));
    EXPECT_TRUE(prompter.texts("error").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.path("data/new.db")));
    // Compaction leaves the bank node highlighted, even though the last-template file names no
    // node.
    EXPECT_EQ(w->templateTree->currentItem(), w->templateTree->topLevelItem(0));
    ASSERT_TRUE(data.printRecords.isOpen());
    EXPECT_EQ(data.printRecords.recordCount(), 1);
}

// On the server the data is the server's to back up, restore and compact:
// each command says so, asks nothing, chooses no file and leaves the records
// as they are.
struct ServerMaintenanceCommands : MaintenanceCommands {};
INSTANTIATE_TEST_SUITE_P(Engines, ServerMaintenanceCommands, ::testing::Values(StoreEngine::PostgreSQL), engineName);

TEST_P(ServerMaintenanceCommands, FileCommandsSayTheServerKeepsTheData)
{
    addRecord(QDate::currentDate(), 1);
    w->reloadTemplate();
    ASSERT_EQ(data.printRecords.recordCount(), 1);
    const std::pair<const char *, const char *> commands[] = {
        {"备份数据库文件", "数据保存在数据库服务器上，请在服务器上备份（pg_dump）。"},
        {"恢复数据库文件", "数据保存在数据库服务器上，请在服务器上恢复（pg_restore）。"},
        {"整理压缩数据文件", "数据保存在数据库服务器上，由服务器整理（VACUUM），不能在这里压缩。"},
    };
    for (const auto &[caption, said] : commands) {
        SCOPED_TRACE(caption);
        ASSERT_TRUE(w->command(caption)->isEnabled());
        prompter.shown.clear();
        prompter.answers = {true};
        prompter.fileNames = {dir.path("b.db")};
        w->command(caption)->trigger();
        // Exactly one window, the explanation; nothing else is asked or shown.
        EXPECT_EQ(prompter.all(), QStringList{QString::fromUtf8(said)});
        EXPECT_FALSE(QFileInfo::exists(dir.path("b.db")));
        // No SQLite file appears on the server engine either.
        EXPECT_FALSE(QFileInfo::exists(dir.path("data/zpdata.db")));
        ASSERT_TRUE(data.printRecords.isOpen());
        EXPECT_EQ(data.printRecords.recordCount(), 1);
    }
}

TEST_P(MaintenanceCommands, AFieldAddedInTheStructureEditorShowsInTheGrid)
{
    addRecord(QDate::currentDate(), 1);
    w->reloadTemplate();
    ASSERT_FALSE(gridColumns().contains("用途2"));
    // Runs when the structure editor opens. It picks the 打印数据 table, adds the field 用途2 with
    // length 40, goes back and returns the dialog's own result.
    prompter.dialogs.push_back([](QDialog &d) {
        auto &editor = dynamic_cast<StructureEditor &>(d);
        editor.tableList->setCurrentItem(editor.tableList->findItems("打印数据", Qt::MatchExactly).value(0));
        editor.showChosenTable();
        d.findChild<QLineEdit *>("fieldNameEdit")->setText("用途2");
        d.findChild<QLineEdit *>("lengthEdit")->setText("40");
        d.findChild<QPushButton *>("addButton")->click();
        d.findChild<QPushButton *>("backButton")->click();
        return d.result();
    });
    w->command("改变数据库结构")->trigger();
    EXPECT_EQ(prompter.texts("dialog"), QStringList{"StructureEditor"});
    EXPECT_TRUE(prompter.texts("message").isEmpty()) << prompter.all().join('|').toStdString();
    EXPECT_TRUE(gridColumns().contains("用途2"));
    // The records were reloaded to show the new column, and the one record is still there.
    EXPECT_EQ(data.printRecords.recordCount(), 1);
}

} // namespace
