/*
 * Runs once per store engine: the fixture starts the main window on that engine and inserts two
 * print records for the loaded template, one dated today for 1234.5 and one a year earlier for
 * 10.0. The tests then drive the date-range spin boxes and the two query dialogs, and read back
 * the record count and the sum in status panel 1. Each dialog is answered by a callback pushed
 * onto prompter.dialogs before the command that opens it; the callback clicks the dialog's query
 * button and returns Rejected.
 */
#include "app/AppRun.h"
#include "store/StoreEngines.h"
#include "app/PanelStatusBar.h"
#include "app/Widgets.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

struct SearchCommands : ::testing::TestWithParam<StoreEngine>, AppRun {
    MainWindow *w = nullptr;

    void SetUp() override
    {
        ZP_REQUIRE_ENGINE();
        useEngine(dir, GetParam());
        w = &start();
        // Only the PostgreSQL engine reports itself as a server.
        ASSERT_EQ(data.database.isServer(), GetParam() == StoreEngine::PostgreSQL);
        // Two bills of the loaded template, this month and last year.
        const QString bank = w->templateTree->currentItem()->parent()->text(0);
        // The bank comes from the current node's parent and the bill from the node itself, so both
        // rows match the loaded template.
        const QString bill = w->templateTree->currentItem()->text(0);
        const QDate today = QDate::currentDate();
        for (const auto &[date, amount] : {std::pair{today, 1234.5}, std::pair{today.addYears(-1), 10.0}})
            data.database.execute("insert into 打印数据 (打印序号, 年月日, 金额, 银行名称, 票据名称)"
                                        " values (?, ?, ?, ?, ?)",
                                        {date.toString("yyyyMMdd_0001"), date.toString("yyyy-MM-dd"), amount,
                                         bank, bill});
        // Clearing what startup showed leaves only what each test causes.
        prompter.shown.clear();
    }
};
ZP_STORE_ENGINES(SearchCommands);

TEST_P(SearchCommands, DateRangeStartsAtTheMonthAndAnArrowSearches)
{
    const QDate today = QDate::currentDate();
    EXPECT_EQ(w->fromYearBox->value(), today.year());
    EXPECT_EQ(w->fromDayBox->value(), 1);
    EXPECT_EQ(w->toDayBox->value(), today.day());
    // The range now reaches last year's row: 1234.50 + 10.00 = 1244.50.
    w->fromYearBox->stepBy(-1); // from the first of this month a year ago
    EXPECT_EQ(data.printRecords.recordCount(), 2);
    EXPECT_EQ(w->statusPanels()->panelText(1), "金额汇总：1244.50￥");
    // Back to this year, only today's row remains: 1234.50.
    w->fromYearBox->stepBy(1);
    EXPECT_EQ(data.printRecords.recordCount(), 1);
    EXPECT_EQ(w->statusPanels()->panelText(1), "金额汇总：1234.50￥");

    // A bank node selected: nothing is searched.
    w->templateTree->setCurrentItem(w->templateTree->topLevelItem(0));
    // With a bank node current, the change reports a notice and the earlier result of one record
    // stays.
    w->fromMonthBox->stepBy(-1);
    EXPECT_EQ(prompter.texts("notice"), QStringList{"未选择票据！"});
    EXPECT_EQ(data.printRecords.recordCount(), 1);
}

TEST_P(SearchCommands, BothDialogsRunFromTheMainWindow)
{
    EXPECT_TRUE(w->queryButton->isEnabled());
    EXPECT_TRUE(w->command("综合查询")->isEnabled());
    // The query runs from inside the dialog; closing it as Rejected afterwards leaves the result
    // in place.
    prompter.dialogs.push_back([](QDialog &d) {
        d.findChild<QPushButton *>("queryButton")->click();
        return int(QDialog::Rejected);
    });
    w->command("综合查询")->trigger();
    EXPECT_EQ(data.printRecords.recordCount(), 2);
    EXPECT_EQ(w->statusPanels()->panelText(1), "金额汇总：1244.50￥");

    prompter.dialogs.push_back([](QDialog &d) {
        // By default the single-condition dialog searches 票据号码 for today's date text.
        d.findChild<QLineEdit *>("valueEdit")->setText(QDate::currentDate().toString("yyyyMMdd"));
        d.findChild<QPushButton *>("queryButton")->click();
        return int(QDialog::Rejected);
    });
    w->queryButton->click();
    EXPECT_EQ(prompter.texts("dialog"), (QStringList{"CombinedQueryDialog", "SingleConditionDialog"}));
    // 票据号码 is empty in both records: nothing contains the text there.
    EXPECT_EQ(data.printRecords.recordCount(), 0);
    EXPECT_EQ(w->statusPanels()->panelText(1), "金额汇总：0.00￥");

    // The amount, a number field, searched for the figures it shows.
    prompter.dialogs.push_back([](QDialog &d) {
        // "234.5" occurs within 1234.5 but not within 10.0, so exactly one row matches.
        d.findChild<QComboBox *>("fieldBox")->setCurrentText("金额");
        d.findChild<QLineEdit *>("valueEdit")->setText("234.5");
        d.findChild<QPushButton *>("queryButton")->click();
        return int(QDialog::Rejected);
    });
    w->queryButton->click();
    EXPECT_EQ(data.printRecords.recordCount(), 1);
    EXPECT_EQ(w->statusPanels()->panelText(1), "金额汇总：1234.50￥");
    // Searching a number field as text must not raise an error.
    EXPECT_TRUE(prompter.texts("error").isEmpty()) << prompter.all().join('|').toStdString();
}

} // namespace
