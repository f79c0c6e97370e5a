/*
 * Checks that a column layout attached to a views::DatasetGrid showing the payee accounts hides
 * the fields it does not list, sets widths, survives the dataset being reopened and reports back
 * what a save would keep. SetUp opens the accounts before handing them to the grid, so each test
 * starts with every field shown in field order. shown() reads the header in visual order and skips
 * hidden sections. The second test writes a layout to a file and reads it back. It also checks
 * that a missing file counts as success, while a damaged one fails, names the file and leaves the
 * grid as it was.
 */
#include "BillFixture.h"

#include "filling/GridColumns.h"
#include "views/DatasetGrid.h"

#include <QHeaderView>

using gridlayout::Column;
using gridlayout::Layout;

namespace {

struct GridColumnsTest : BillFixture {
    views::DatasetGrid grid;
    void SetUp() override
    {
        BillFixture::SetUp();
        // When the fixture skips this store engine, SetUp returns before the dataset is opened,
        // and the grid is left without one.
        if (IsSkipped())
            return;
        data.openPayeeAccounts();
        grid.setDataset(data.payeeAccounts, prompter);
    }
    // The fields the grid shows, left to right.
    QStringList shown() const
    {
        QStringList out;
        const QHeaderView *h = grid.horizontalHeader();
        // Visual positions are walked and mapped to logical indexes, so a moved column is reported
        // where the user sees it rather than where the model holds it.
        for (int v = 0; v < h->count(); ++v)
            if (!h->isSectionHidden(h->logicalIndex(v)))
                out << grid.model()->headerData(h->logicalIndex(v), Qt::Horizontal).toString();
        return out;
    }
};

ZP_STORE_ENGINES(GridColumnsTest);

TEST_P(GridColumnsTest, ALayoutShowsItsColumnsAndDropsUnknownOnes)
{
    GridColumns &columns = GridColumns::of(grid);
    EXPECT_EQ(&GridColumns::of(grid), &columns);
    const QStringList all = data.payeeAccounts.fieldNames();
    EXPECT_EQ(shown(), all);

    // The second entry names no field of the dataset and is dropped. ID is listed with its visible
    // flag false, so it stays hidden.
    columns.setLayout({{"收款人账号", 150, "账号", true}, {"已删除的列", 90, std::nullopt, true},
                       {"收款人全称", std::nullopt, std::nullopt, true}, {"ID", std::nullopt, std::nullopt, false}});
    EXPECT_EQ(shown(), (QStringList{"收款人账号", "收款人全称"}));
    const int account = all.indexOf("收款人账号");
    EXPECT_EQ(grid.horizontalHeader()->sectionSize(account), 150);
    // Reopening the accounts (a search, say) keeps the layout.
    data.openPayeeAccounts();
    EXPECT_EQ(shown(), (QStringList{"收款人账号", "收款人全称"}));
    // What would be saved: the shown columns, the changed width, the title kept.
    EXPECT_EQ(columns.layout(), (Layout{{"收款人账号", 150, "账号", true}, {"收款人全称", std::nullopt, std::nullopt, true}}));

    columns.clear();
    EXPECT_EQ(shown(), all);
    // clear() also puts the width back to the header's default, not only the visibility.
    EXPECT_EQ(grid.horizontalHeader()->sectionSize(account), grid.horizontalHeader()->defaultSectionSize());
}

TEST_P(GridColumnsTest, Files)
{
    GridColumns &columns = GridColumns::of(grid);
    QString error;
    EXPECT_TRUE(columns.loadFile(app.path("danju/none.dbg"), &error)); // missing: nothing changes
    EXPECT_EQ(shown(), data.payeeAccounts.fieldNames());

    columns.setLayout({{"收款人全称", 200, std::nullopt, true}});
    ASSERT_TRUE(columns.saveFile(app.path("danju/skr.dbg")));
    columns.clear();
    ASSERT_TRUE(columns.loadFile(app.path("danju/skr.dbg"), &error));
    EXPECT_EQ(shown(), QStringList{"收款人全称"});

    app.write("danju/bad.dbg", "TPF0\x0FTColumnsWrapper");
    EXPECT_FALSE(columns.loadFile(app.path("danju/bad.dbg"), &error));
    EXPECT_TRUE(error.contains("bad.dbg"));
    EXPECT_EQ(shown(), QStringList{"收款人全称"}); // a damaged file changes nothing
}

} // namespace
