#include "store/DatasetBlockFixture.h"
#include "views/DatasetGrid.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace store;
using namespace views;

// A grid over the dataset's table of many rows, read a block at a time.
class GridBlockTest : public DatasetBlockTest {
};

ZP_STORE_ENGINES(GridBlockTest);

TEST_P(GridBlockTest, AGridReadsOnlyTheRowsItShows)
{
    ScriptedPrompter prompter;
    DatasetGrid grid;
    grid.resize(400, 300);
    grid.setDataset(ds, prompter);
    ds.setCommandText("select * from t order by ID");
    ds.open();
    grid.show();
    QApplication::processEvents();
    EXPECT_LE(ds.heldRowCount(), kBlock);
    grid.scrollToBottom();
    QApplication::processEvents();
    EXPECT_LE(ds.heldRowCount(), 2 * kBlock);
    EXPECT_EQ(grid.model()->data(grid.model()->index(kRows - 1, 1), Qt::DisplayRole).toString(),
              QStringLiteral("名%1").arg(kRows - 1));
}

namespace {

// The database gone under a grid of many rows: the rows it cannot read show
// empty, nothing leaves the paint, and the failure is said once, after the
// paint, until rows are read again.
TEST_P(GridBlockTest, RowsThatCannotBeReadShowEmptyAndTheFailureIsSaidOnce)
{
    ScriptedPrompter prompter;
    DatasetGrid grid;
    grid.resize(400, 300);
    grid.setDataset(ds, prompter);
    ds.setCommandText("select * from t order by ID");
    ds.open();
    grid.show();
    QApplication::processEvents();
    const QAbstractItemModel &model = *grid.model();
    auto cell = [&](int row) { return model.data(model.index(row, 1), Qt::DisplayRole).toString(); };
    auto scrollAndPaint = [&](int row) {
        grid.scrollTo(model.index(row, 1));
        grid.grab();
        QApplication::processEvents();
    };
    ASSERT_EQ(cell(0), "名0");

    const ServerRestart restart{GetParam()};
    loseDatabase(db, GetParam());
    scrollAndPaint(kRows - 1);
    scrollAndPaint(kRows / 2);
    EXPECT_EQ(cell(kRows - 1), "");
    EXPECT_EQ(cell(kRows / 2), "");
    EXPECT_EQ(cell(0), "名0"); // a row read before still shows
    ASSERT_EQ(prompter.texts("error").size(), 1);
    EXPECT_TRUE(prompter.texts("error")[0].startsWith(QStringLiteral("有记录未能读出，列表中显示为空："))) << prompter.texts("error")[0].toStdString();
    EXPECT_EQ(prompter.shown.size(), 1);

    restoreDatabase(db, GetParam());
    scrollAndPaint(kRows - 1);
    EXPECT_EQ(cell(kRows - 1), QStringLiteral("名%1").arg(kRows - 1));
    EXPECT_EQ(cell(kRows / 2), QStringLiteral("名%1").arg(kRows / 2));
    EXPECT_EQ(prompter.shown.size(), 1);

    // Lost again after reading worked: that is news, said once more.
    loseDatabase(db, GetParam());
    scrollAndPaint(kRows / 4);
    EXPECT_EQ(cell(kRows / 4), "");
    EXPECT_EQ(prompter.texts("error").size(), 2);
    restoreDatabase(db, GetParam());
}

} // namespace
