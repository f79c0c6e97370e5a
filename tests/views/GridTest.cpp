/*
 * Tests a grid, its item model and a navigator bound to one dataset, once for each store engine.
 * SetUp loads three rows into a table, binds grid and navigator, and attaches a Qt model tester
 * before the dataset opens, so the model's filling on open is checked too. Each test drives the
 * dataset, the grid or the navigator buttons and checks that the others follow. The scripted
 * prompter records every message shown, so tests can tell a silent abandon from a reported
 * failure.
 */
#include "store/Database.h"
#include "store/Dataset.h"
#include "views/DatasetGrid.h"
#include "views/DatasetModel.h"
#include "views/DatasetNavigator.h"
#include "store/StoreError.h"
#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"
#include "store/StoreEngines.h"

#include <QAbstractItemModelTester>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace store;
using namespace views;

namespace {

// A grid, its model and a navigator over a small table of money rows.
class GridTest : public ::testing::TestWithParam<StoreEngine> {
protected:
    void SetUp() override
    {
        ZP_REQUIRE_ENGINE();
        // The third row holds NULL money and rate, which the display test expects to show as empty
        // text.
        dir.write("data/s.sql",
                  "create table 附表 (ID integer primary key autoincrement, 名称 varchar(20), 金额 currency, 税率 double);\n"
                  "insert into 附表 (名称, 金额, 税率) values ('甲', 1.5, 0.17);\n"
                  "insert into 附表 (名称, 金额, 税率) values ('乙', 20, 0.06);\n"
                  "insert into 附表 (名称, 金额, 税率) values ('丙', NULL, NULL);\n");
        openTestDatabase(db, GetParam(), dir, "data/s.sql");
        ds.setCommandText("select * from 附表");
        grid.setDataset(ds, prompter);
        nav.setDataset(ds, prompter);
        tester = std::make_unique<QAbstractItemModelTester>(grid.datasetModel(),
                                                             QAbstractItemModelTester::FailureReportingMode::Warning);
        ds.open();
    }
    DatasetModel &model() { return *grid.datasetModel(); }
    bool enabled(DatasetNavigator::Button b) { return nav.button(b)->isEnabled(); }

    TestAppDir dir{false};
    Database db;
    Dataset ds{db, "ds"};
    ScriptedPrompter prompter;
    DatasetGrid grid;
    DatasetNavigator nav;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

} // namespace

ZP_STORE_ENGINES(GridTest);

TEST_P(GridTest, ShowsFieldsAndFormatsMoney)
{
    EXPECT_EQ(model().rowCount(), 3);
    EXPECT_EQ(model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "名称");
    EXPECT_EQ(model().displayText(0, 2), "1.50"); // money shows two decimals
    EXPECT_EQ(model().displayText(2, 2), "");
    EXPECT_EQ(model().displayText(0, 3), "0.17");
    model().setDecimals("税率", 4);
    // After setting four decimals on the rate field, 0.06 shows as "0.0600".
    EXPECT_EQ(model().displayText(1, 3), "0.0600");
    EXPECT_FALSE(model().flags(model().index(0, 0)).testFlag(Qt::ItemIsEditable)); // autonumber
    EXPECT_TRUE(model().flags(model().index(0, 1)).testFlag(Qt::ItemIsEditable));
}

TEST_P(GridTest, TheGridAndTheDatasetShareTheCurrentRow)
{
    ds.last();
    EXPECT_EQ(grid.currentIndex().row(), 2);
    grid.setCurrentIndex(model().index(1, 1));
    // Grid rows count from 0 and record numbers from 1, so grid row 1 is record 2.
    EXPECT_EQ(ds.recNo(), 2);

    // A move the dataset abandons puts the grid back on the dataset's row.
    ds.edit();
    ds.setValue("名称", "改");
    // Moving off the edited row needs a post; throwing Abort in beforePost abandons it, so the
    // dataset stays on record 2, the grid returns to row 1 and nothing is shown.
    ds.events.beforePost = [](Dataset &) { throw Abort(); };
    grid.setCurrentIndex(model().index(0, 1));
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(grid.currentIndex().row(), 1);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_P(GridTest, EditingACellEditsTheRowUntilTheDatasetMovesOn)
{
    ASSERT_TRUE(model().setData(model().index(1, 2), "33.333", Qt::EditRole));
    EXPECT_EQ(ds.state(), Dataset::State::Edit);
    EXPECT_EQ(model().headerData(1, Qt::Vertical, Qt::DisplayRole).toString(), "I");
    // Moving to the first row posts the pending edit, so the database now holds the new amount.
    ds.first();
    EXPECT_DOUBLE_EQ(db.scalar("select 金额 from 附表 where 名称 = '乙'").toDouble(), 33.333);

    // A value the field cannot take goes to the error report.
    EXPECT_FALSE(model().setData(model().index(0, 2), "abc", Qt::EditRole));
    // Text that is not a number is refused, and exactly one error is reported.
    EXPECT_EQ(prompter.texts("error").size(), 1);
}

TEST_P(GridTest, NavigatorButtonsFollowTheState)
{
    using B = DatasetNavigator::Button;
    EXPECT_FALSE(enabled(B::First));
    EXPECT_TRUE(enabled(B::Next));
    EXPECT_FALSE(enabled(B::Post));
    nav.button(B::Last)->click();
    EXPECT_EQ(ds.recNo(), 3);
    EXPECT_FALSE(enabled(B::Next));
    nav.button(B::Insert)->click();
    EXPECT_EQ(ds.state(), Dataset::State::Insert);
    // Insert adds a fourth model row, which Cancel removes again.
    EXPECT_EQ(model().rowCount(), 4);
    EXPECT_TRUE(enabled(B::Post));
    EXPECT_FALSE(enabled(B::Insert));
    nav.button(B::Cancel)->click();
    EXPECT_EQ(model().rowCount(), 3);

    // An abandoned delete says nothing; a failing one is reported.
    ds.events.beforeDelete = [](Dataset &) { throw Abort(); };
    nav.button(B::Delete)->click();
    EXPECT_TRUE(prompter.shown.empty());
    ds.events.beforeDelete = {};
    // With the table dropped, the delete fails in the database: the error is reported and the row
    // stays.
    db.execute("drop table 附表");
    nav.button(B::Delete)->click();
    EXPECT_EQ(prompter.texts("error").size(), 1);
    EXPECT_EQ(model().rowCount(), 3);

    // Closing empties the model and disables Insert.
    ds.close();
    EXPECT_FALSE(enabled(B::Insert));
    EXPECT_EQ(model().rowCount(), 0);
}
