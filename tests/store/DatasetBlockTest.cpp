/*
 * Checks that a dataset reading rows in blocks of 100 from the 2,500-row table shows each row at
 * its place in the statement's order, while holding only a few blocks at a time. Each test runs
 * once per store engine on the table the fixture fills. The tests cover reading forward and
 * backward, edited or inserted rows kept while blocks are dropped, a row deleted before its block
 * is read, a blocked detail dataset, and structure changes picked up at the next open.
 */
#include "DatasetBlockFixture.h"

#include <gtest/gtest.h>

using namespace store;

ZP_STORE_ENGINES(DatasetBlockTest);

TEST_P(DatasetBlockTest, RowsComeInTheStatementsOrderWhateverBlockTheyLieIn)
{
    const QStringList statements = {
        "select * from t order by 数 desc",
        "select * from t where 组 = 1 order by 名称",
        "select 名称, ID from t where 数 > 100 order by 数 limit 700",
        "select * from t;",
    };
    for (const QString &statement : statements) {
        SCOPED_TRACE(statement.toStdString());
        ds.setCommandText(statement);
        ds.open();
        ASSERT_TRUE(ds.canModify());
        // The trailing semicolon is dropped only for the engine's direct read; the dataset is
        // given the statement as written.
        const auto expected = plainRows(statement.chopped(statement.endsWith(';') ? 1 : 0));
        ASSERT_EQ(ds.recordCount(), int(expected.size()));
        // Forth through every row, then back from the end: the values are
        // those of the row at that place, and only a few blocks stay held.
        int row = 0;
        for (ds.first(); !ds.eof(); ds.next(), ++row) {
            ASSERT_EQ(rowOf(ds, ds.currentIndex()), expected[size_t(row)]) << "row " << row;
            // Moving forward row by row never holds more than three blocks, 300 rows.
            ASSERT_LE(ds.heldRowCount(), 3 * kBlock);
        }
        // Steps of 37 from the last row (2499, 2462, …) reach rows in every block, in reverse and
        // off the block boundaries.
        for (int r = int(expected.size()) - 1; r >= 0; r -= 37)
            ASSERT_EQ(rowOf(ds, r), expected[size_t(r)]) << "row " << r;
        EXPECT_LE(ds.heldRowCount(), 3 * kBlock);
        ds.close();
    }
}

TEST_P(DatasetBlockTest, OpeningKnowsTheCountAndReadsOnlyTheRowsVisited)
{
    ds.setCommandText("select * from t order by 数");
    ds.open();
    EXPECT_EQ(ds.recordCount(), kRows);
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_LE(ds.heldRowCount(), kBlock);
    // Values of 数 are i * 7919 mod 2500, and 7919 shares no factor with 2500, so each of 0 to 2499
    // occurs once: ordered by 数, record 2001 holds 2000.
    EXPECT_EQ(ds.text("数"), "0");
    ds.moveTo(2001);
    EXPECT_EQ(ds.text("数"), "2000");
    EXPECT_LE(ds.heldRowCount(), 2 * kBlock);
    EXPECT_EQ(ds.recNo(), 2001);
}

TEST_P(DatasetBlockTest, RowsBeingChangedKeepTheirValuesWhileBlocksComeAndGo)
{
    ds.setCommandText("select * from t order by ID");
    ds.open();
    ds.moveTo(5);
    ds.edit();
    ds.setValue("名称", "改");
    // Rows 0, 100, …, 2400 each begin a block, so all 25 blocks are read and the block holding the
    // edited row is dropped.
    for (int r = 0; r < kRows; r += kBlock) // every block read, the first dropped
        ds.valueAt(r, 1);
    EXPECT_EQ(ds.text("名称"), "改");
    ds.cancel();
    // moveTo(5) is ID 5, written with i = 4.
    EXPECT_EQ(ds.text("名称"), "名4");

    ds.edit();
    ds.setValue("名称", "改");
    ds.valueAt(kRows - 1, 1);
    ds.post();
    EXPECT_EQ(db.scalar("select 名称 from t where ID = 5").toString(), "改");
    for (int r = 0; r < kRows; r += kBlock)
        ds.valueAt(r, 1);
    EXPECT_EQ(ds.text("名称"), "改");

    ds.insert();
    ds.setValue("名称", "新");
    for (int r = 0; r < kRows; r += kBlock)
        ds.valueAt(r, 1);
    EXPECT_EQ(ds.text("名称"), "新");
    // The new row takes index 4, so the row with ID 5 is now at index 5.
    EXPECT_EQ(ds.textAt(5, 1), "改"); // the rows after the new one moved one down
    ds.post();
    EXPECT_EQ(ds.recordCount(), kRows + 1);
    EXPECT_EQ(ds.textAt(4, 1), "新");
    ds.remove();
    EXPECT_EQ(ds.recordCount(), kRows);
    EXPECT_EQ(ds.text("名称"), "改");
}

TEST_P(DatasetBlockTest, ARowGoneBeforeItsBlockIsReadShowsNoValues)
{
    ds.setCommandText("select * from t order by ID");
    ds.open();
    // The deletion bypasses the dataset, and the last block is not read yet, so the count stays
    // 2,500 until refresh.
    db.execute("delete from t where ID = ?", {kRows});
    ds.last();
    EXPECT_EQ(ds.recordCount(), kRows);
    EXPECT_TRUE(ds.isNull("名称"));
    ds.refresh();
    EXPECT_EQ(ds.recordCount(), kRows - 1);
}

TEST_P(DatasetBlockTest, ADetailOfManyRowsReadsThemInItsOwnOrder)
{
    ds.setCommandText("select * from t where ID <= 3 order by ID");
    Dataset detail(db, "detail");
    detail.setBlockSize(10);
    detail.setCommandText("select * from d");
    detail.setMaster(&ds, "名称", "链");
    ds.open();
    detail.open();
    EXPECT_EQ(detail.recordCount(), 0); // 名0 has none
    ds.next();
    // The master's second row is 名1, which d holds for odd i: 125 rows with values 1, 3, …, 249.
    ASSERT_EQ(detail.recordCount(), 125);
    for (int r = 0; r < 125; ++r)
        ASSERT_EQ(detail.textAt(r, 1), QString::number(2 * r + 1)) << "row " << r;
    EXPECT_LE(detail.heldRowCount(), 30);
    ds.next();
    EXPECT_EQ(detail.recordCount(), 125);
    // The third master row, 名2, matches even i, starting at 0.
    EXPECT_EQ(detail.text("值"), "0");
}

TEST_P(DatasetBlockTest, StructureChangesAreSeenAtTheNextOpen)
{
    ds.setCommandText("select * from t order by ID");
    ds.open();
    ds.close();
    db.execute("alter table t add 新列 varchar(5)");
    ds.open();
    EXPECT_TRUE(ds.hasField("新列"));
    EXPECT_EQ(ds.fieldSize("新列"), 5);
    ds.refresh();
    EXPECT_EQ(ds.fieldKind("数"), FieldKind::Float);

    db.changeColumnType("t", "数", "varchar(10)");
    // The refresh rereads the column kinds as well as the rows.
    ds.refresh();
    EXPECT_EQ(ds.fieldKind("数"), FieldKind::Text);
    EXPECT_EQ(ds.text("名称"), "名0");

    ds.setCommandText("select 名称 from t order by ID");
    ds.open();
    EXPECT_EQ(ds.fieldNames(), QStringList{"名称"});

    // A database connected again may be another file.
    ds.setCommandText("select * from t");
    ds.open();
    ds.close();
    db.close();
    dir.write("data/s2.sql", "create table t (名称 varchar(20), 另 integer);\ninsert into t values ('别', 1);\n");
    // The database is reopened on another file with a different table t, and the dataset's next
    // open takes that file's fields and rows.
    db.openOrCreate(dir.path("data/t2.db"), dir.path("data/s2.sql"));
    ds.open();
    EXPECT_EQ(ds.fieldNames(), (QStringList{"名称", "另"}));
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.text("名称"), "别");
}
