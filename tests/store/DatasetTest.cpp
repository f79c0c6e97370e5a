#include "store/Database.h"
#include "store/Dataset.h"
#include "store/Sql.h"
#include "store/StoreError.h"
#include "support/TestAppDir.h"
#include "StoreEngines.h"

#include <QDate>
#include <QSignalSpy>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

using namespace store;

namespace {

const char *kSchema =
    "create table t (ID integer primary key autoincrement, 名称 varchar(20), 数 number, 钱 currency,\n"
    "  日期 date, 是 yesno, 次 integer);\n"
    "create table d (ID integer primary key autoincrement, 链 varchar(13), 值 number);\n"
    "insert into t (名称, 数) values ('甲', 1);\n"
    "insert into t (名称, 数) values ('乙', 2);\n"
    "insert into t (名称, 数) values ('丙', 3);\n"
    "insert into d (链, 值) values ('乙', 20);\n"
    "insert into d (链, 值) values ('甲', 10);\n"
    "insert into d (链, 值) values ('乙', 21);\n";

// A small database of two tables, the second one a detail of the first.
class DatasetTest : public ::testing::TestWithParam<StoreEngine> {
protected:
    virtual StoreEngine engine() const { return GetParam(); }
    void SetUp() override
    {
        if (!engineReady(engine()))
            GTEST_SKIP() << TestServer::instance().unavailable().toStdString();
        dir.write("data/s.sql", kSchema);
        openTestDatabase(db, engine(), dir, "data/s.sql");
        ds.setCommandText("select * from t");
    }
    int rowsInTable(const QString &table) { return db.scalar("select count(*) from " + table).toInt(); }
    QStringList column(Dataset &set, const QString &field)
    {
        QStringList out;
        for (set.first(); !set.eof(); set.next())
            out << set.text(field);
        return out;
    }

    TestAppDir dir{false};
    Database db;
    Dataset ds{db, "ds"};
};

// What only a database file shared by programs has: its locks.
class DatasetFileTest : public DatasetTest {
protected:
    StoreEngine engine() const override { return StoreEngine::SQLite; }
};

} // namespace

ZP_STORE_ENGINES(DatasetTest);

TEST_P(DatasetTest, OpensAStaticSnapshotAndMovesThroughIt)
{
    QStringList scrolled;
    ds.events.afterScroll = [&](Dataset &d) { scrolled << d.text("名称"); };
    ds.open();
    EXPECT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(scrolled, QStringList{"甲"}); // opening with rows counts as a move
    ds.next();
    ds.next();
    EXPECT_EQ(ds.recNo(), 3);
    EXPECT_FALSE(ds.eof());
    ds.next(); // past the end: stays, no move
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.recNo(), 3);
    ds.prior();
    EXPECT_EQ(ds.text("名称"), "乙");
    ds.first();
    ds.prior();
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(scrolled, (QStringList{"甲", "乙", "丙", "乙", "甲"}));
    // PostgreSQL keeps unquoted Latin names in small letters.
    EXPECT_EQ(ds.fieldNames().join(',').toUpper(), "ID,名称,数,钱,日期,是,次");

    Dataset empty(db, "empty");
    empty.events.afterScroll = [&](Dataset &) { scrolled << "empty"; };
    empty.setCommandText("select * from t where 名称 = 'none'");
    empty.open();
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.recNo(), 0);
    EXPECT_TRUE(empty.eof());
    EXPECT_EQ(scrolled.size(), 5); // opening without rows is no move
}

TEST_P(DatasetTest, KindsComeFromDeclaredTypes)
{
    ds.open();
    EXPECT_EQ(ds.fieldKind("ID"), FieldKind::AutoNumber);
    EXPECT_EQ(ds.fieldKind("名称"), FieldKind::Text);
    EXPECT_EQ(ds.fieldSize("名称"), 20);
    EXPECT_EQ(ds.fieldKind("数"), FieldKind::Float);
    EXPECT_EQ(ds.fieldKind("钱"), FieldKind::Currency);
    EXPECT_EQ(ds.fieldKind("日期"), FieldKind::Date);
    EXPECT_EQ(ds.fieldKind("是"), FieldKind::Boolean);
    EXPECT_EQ(ds.fieldKind("次"), FieldKind::Integer);
    EXPECT_THROW(ds.fieldKind("无此字段"), DatabaseError);
    EXPECT_THROW(ds.value("无此字段"), DatabaseError);
}

TEST_P(DatasetTest, AssignedValuesTakeTheFieldsKind)
{
    struct Case {
        const char *field;
        QVariant in;
        QString text; // as read back after posting; "!" for a refused value
    };
    const Case cases[] = {
        {"名称", QString("O'Brien \"x\""), "O'Brien \"x\""},
        {"名称", 12.5, "12.5"},
        {"数", QString(" 12.50 "), "12.5"},
        {"数", QString(""), ""},
        {"数", QString("1,000"), "!"},
        {"数", QString("abc"), "!"},
        {"数", 0.1 + 0.2, "0.3"},
        {"钱", QString("1.23456"), "1.2346"},
        {"次", QString("42"), "42"},
        {"次", QString("4.5"), "!"},
        {"日期", QString("2024-3-5"), "2024-03-05"},
        {"日期", QDate(2024, 2, 29), "2024-02-29"},
        {"日期", QString("2024-02-30"), "!"},
        {"是", QString("是"), "True"},
        {"是", false, "False"},
        {"ID", QString("7"), "!"},
    };
    ds.open();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.in.toString().toStdString());
        ds.append();
        ds.setValue("名称", "行");
        if (c.text == "!") {
            EXPECT_THROW(ds.setValue(c.field, c.in), DatabaseError);
            ds.cancel();
            continue;
        }
        ds.setValue(c.field, c.in);
        ds.post();
        const auto id = ds.value("ID");
        Dataset again(db, "again");
        again.setCommandText("select * from t where ID = " + id.toString());
        again.open();
        EXPECT_EQ(again.text(c.field), c.text);
    }
    EXPECT_EQ(rowsInTable("t"), 3 + 11); // every accepted case wrote one row
}

TEST_P(DatasetTest, HostileTextsRoundTrip)
{
    // Texts that mean something to SQL, to LIKE or to an encoding.
    const QStringList texts = {
        "O'Brien", "''", "a\\b\\", "\\'", "100%", "a_b", "%_\\%", "\"引号\"", "汉字；，。",
        QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\xA7\xBE"), "--", "/* x */", "$1", "?",
    };
    Dataset w(db, "w");
    w.setCommandText("select * from t");
    w.open();
    for (const QString &t : texts) {
        w.append();
        w.setValue("名称", t);
        w.post();
        EXPECT_EQ(w.text("名称"), t);
    }
    // Read back by a bound value of the scalar and of the dataset's statement
    // (written back through it too), and as a quoted literal.
    const QString like = "select count(*) from t where 名称 like ?" + sql::LikeEscape;
    for (const QString &t : texts) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_EQ(db.scalar("select count(*) from t where 名称 = ?", {t}).toInt(), 1);
        ds.setCommandText("select * from t where 名称 = ?", {t});
        ds.open();
        ASSERT_EQ(ds.recordCount(), 1);
        EXPECT_EQ(ds.text("名称"), t);
        EXPECT_EQ(ds.cellAt(0, ds.fieldIndex("名称")).text.toString(), t);
        ds.edit();
        ds.setValue("名称", t + "!");
        ds.post();
        EXPECT_EQ(db.scalar("select count(*) from t where 名称 = ?", {t + "!"}).toInt(), 1);
        EXPECT_EQ(db.scalar("select count(*) from t where 名称 = " + sql::quoted(t + "!")).toInt(), 1);
        // Found inside a longer text by "like", its %, _ and \ meaning themselves.
        EXPECT_GE(db.scalar(like, {sql::likePattern("%", t, "%")}).toInt(), 1);
    }
    EXPECT_EQ(db.scalar(like, {sql::likePattern("%", "a_b!", "%")}).toInt(), 1);
    EXPECT_EQ(db.scalar(like, {sql::likePattern("%", "%", "%")}).toInt(), 2);
    EXPECT_EQ(db.scalar(like, {sql::likePattern("%", "\\", "%")}).toInt(), 3);
    EXPECT_EQ(db.scalar(like, {sql::likePattern({}, "a_", "%")}).toInt(), 1);
}

// A saved row's values as readers of many values take them (cellAt) and as
// the fields give them (text): an empty text is no null, and every kind
// reads back as stored. The second statement adds a column whose values the
// server hands out as texts for a money field (PostgreSQL's own money type),
// so its rows are converted for their fields rather than taken as they come.
TEST_P(DatasetTest, SavedValuesReadBackWithTheirTypesAndNullsApart)
{
    db.execute("create table k (ID integer primary key autoincrement, 文 varchar(20), 数 number, 钱 currency, "
               "日期 date, 是 yesno, 次 integer, 币 money)");
    db.execute("insert into k (文) values (?)", {QString("")});
    db.execute("insert into k (文, 数, 钱, 日期, 是, 次, 币) values (?, ?, ?, ?, ?, ?, ?)",
               {QString("文字"), 1.5, 2.25, QString("2024-03-05"), true, 7, 12.5});
    struct Expected {
        const char *field;
        ValueType type;
        QString text;
    };
    const Expected rows[2][7] = {
        {{"ID", ValueType::Integer, "1"},
         {"文", ValueType::Text, ""},
         {"数", ValueType::Null, ""},
         {"钱", ValueType::Null, ""},
         {"日期", ValueType::Null, ""},
         {"是", ValueType::Null, ""},
         {"次", ValueType::Null, ""}},
        {{"ID", ValueType::Integer, "2"},
         {"文", ValueType::Text, "文字"},
         {"数", ValueType::Real, "1.5"},
         {"钱", ValueType::Real, "2.25"},
         {"日期", ValueType::Text, "2024-03-05"},
         {"是", ValueType::Integer, "True"},
         {"次", ValueType::Integer, "7"}},
    };
    for (const char *statement : {"select ID, 文, 数, 钱, 日期, 是, 次 from k order by ID", "select * from k order by ID"}) {
        SCOPED_TRACE(statement);
        ds.setCommandText(statement);
        ds.open();
        ASSERT_TRUE(ds.canModify());
        ASSERT_EQ(ds.recordCount(), 2);
        for (int r = 0; r < 2; ++r)
            for (const Expected &e : rows[r]) {
                SCOPED_TRACE(std::to_string(r) + " " + e.field);
                const int f = ds.fieldIndex(e.field);
                EXPECT_EQ(ds.cellAt(r, f).type, e.type);
                EXPECT_EQ(ds.textAt(r, f), e.text);
                EXPECT_EQ(ds.valueAt(r, f).isNull(), e.type == ValueType::Null);
            }
        if (ds.hasField("币")) { // as the engine gives it: "$12.50" on the server
            EXPECT_EQ(ds.textAt(1, ds.fieldIndex("币")),
                      Dataset::textOf(db.scalar("select 币 from k where ID = 2"), FieldKind::Unknown));
        }
        ds.close();
    }
}

TEST_P(DatasetTest, PostWritesTheTableByKey)
{
    ds.open();
    ds.next();
    ds.edit();
    ds.setValue("名称", "乙'");
    ds.post();
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
    EXPECT_EQ(db.scalar("select 名称 from t where ID = 2").toString(), "乙'");
    EXPECT_EQ(db.scalar("select 名称 from t where ID = 1").toString(), "甲");

    ds.append();
    EXPECT_EQ(ds.recordCount(), 3);
    ds.setValue("数", 9);
    ds.post();
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(ds.recNo(), 4);
    EXPECT_EQ(ds.text("ID"), "4"); // the autonumber is read back
    EXPECT_EQ(rowsInTable("t"), 4);
}

TEST_P(DatasetTest, AnAbandonedOperationLeavesEverythingAsItWas)
{
    ds.open();
    ds.next();
    ds.events.beforeInsert = [](Dataset &) { throw Abort(); };
    EXPECT_THROW(ds.append(), Abort);
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(ds.rowCount(), 3);

    ds.events.beforeInsert = {};
    ds.events.beforePost = [](Dataset &) { throw Abort(); };
    ds.append();
    ds.setValue("名称", "新");
    EXPECT_THROW(ds.post(), Abort);
    EXPECT_EQ(ds.state(), Dataset::State::Insert);
    EXPECT_EQ(ds.text("名称"), "新");
    EXPECT_EQ(rowsInTable("t"), 3);
    // Moving posts a changed row, so it is abandoned the same way.
    EXPECT_THROW(ds.first(), Abort);
    EXPECT_EQ(ds.state(), Dataset::State::Insert);
    ds.cancel();
    EXPECT_EQ(ds.recNo(), 2);

    ds.events.beforeDelete = [](Dataset &) { throw Abort(); };
    EXPECT_THROW(ds.remove(), Abort);
    EXPECT_EQ(rowsInTable("t"), 3);
    EXPECT_EQ(ds.recordCount(), 3);
}

TEST_P(DatasetTest, AnInsertWhoseRulesFailIsCancelled)
{
    struct Case {
        const char *name;
        bool append; // else insert before the current row
        bool abort;  // else a database error
        bool inScroll; // else in the after-insert rule that fills defaults
    };
    const Case cases[] = {
        {"append, error", true, false, false},
        {"insert, error", false, false, false},
        {"append, abandoned", true, true, false},
        {"insert, error on the move to the new row", false, false, true},
    };
    ds.open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ds.moveTo(2);
        // The rule has filled part of the row when it fails.
        auto fail = [&c](Dataset &d) {
            if (d.state() != Dataset::State::Insert)
                return;
            d.setValue("数", 7);
            if (c.abort)
                throw Abort();
            throw DatabaseError("规则失败");
        };
        ds.events.afterInsert = c.inScroll ? Dataset::Handler() : Dataset::Handler(fail);
        ds.events.afterScroll = c.inScroll ? Dataset::Handler(fail) : Dataset::Handler();
        if (c.abort)
            EXPECT_THROW(c.append ? ds.append() : ds.insert(), Abort);
        else
            EXPECT_THROW(c.append ? ds.append() : ds.insert(), DatabaseError);
        ds.events = {};
        EXPECT_EQ(ds.state(), Dataset::State::Browse);
        EXPECT_EQ(ds.recNo(), 2);
        EXPECT_EQ(ds.text("名称"), "乙");
        EXPECT_EQ(ds.rowCount(), 3);
        // Nothing is left for a move to post.
        ds.last();
        ds.first();
        EXPECT_EQ(rowsInTable("t"), 3);
    }
}

// A post waits for another program's write on the file: it goes through
// when that write ends within the wait, and is given up with the row as
// typed when it does not.
TEST_F(DatasetFileTest, APostWaitsForAnotherProgramsWriteAWhile)
{
    ds.open();
    struct Case {
        const char *name;
        bool posted; // else the other program holds the file until the post gave up
    };
    for (const Case c : {Case{"a short write", true}, Case{"a write that holds on", false}}) {
        SCOPED_TRACE(c.name);
        const int rowsBefore = rowsInTable("t");
        std::promise<void> holding, gaveUp;
        std::thread other([&] {
            Database writer;
            writer.open(dir.path("data/t.db"));
            writer.execute("begin immediate");
            writer.execute("update t set 次 = 2 where ID = 1", {});
            holding.set_value();
            if (c.posted)
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            else
                gaveUp.get_future().wait();
            writer.execute("commit");
        });
        holding.get_future().wait();
        ds.append();
        ds.setValue("名称", "新");
        if (c.posted) {
            ds.post();
            EXPECT_EQ(rowsInTable("t"), rowsBefore + 1);
        } else {
            try {
                ds.post();
                ADD_FAILURE() << "posted while another program wrote the file";
            } catch (const DatabaseError &e) {
                EXPECT_EQ(e.text(), "数据库正被另一个程序使用：请稍等片刻再试一次。\ndatabase is locked");
            }
            gaveUp.set_value();
            EXPECT_EQ(ds.state(), Dataset::State::Insert);
            EXPECT_EQ(ds.text("名称"), "新");
            ds.cancel();
        }
        other.join();
        EXPECT_EQ(db.scalar("select 次 from t where ID = 1").toInt(), 2);
    }
}

TEST_F(DatasetFileTest, ACommitRefusedWhileAnotherProgramReadsIsRolledBack)
{
    Database reader;
    reader.open(dir.path("data/t.db"));
    // Waiting for the other program is what a busy file looks like; keep it short.
    db.execute("pragma busy_timeout = 100");
    reader.execute("pragma busy_timeout = 100");
    ds.open();
    struct Case {
        const char *name;
        bool append; // else edit the first row
    };
    for (const Case c : {Case{"new row", true}, Case{"changed row", false}}) {
        SCOPED_TRACE(c.name);
        const int rowsBefore = rowsInTable("t");
        reader.execute("begin");
        reader.scalar("select count(*) from t");
        ds.first();
        if (c.append)
            ds.append();
        else
            ds.edit();
        ds.setValue("名称", "新");
        try {
            ds.post();
            ADD_FAILURE() << "posted while the file was being read";
        } catch (const DatabaseError &e) {
            EXPECT_FALSE(e.text().isEmpty());
        }
        // The row is as typed, ready to post again.
        EXPECT_EQ(ds.state(), c.append ? Dataset::State::Insert : Dataset::State::Edit);
        EXPECT_EQ(ds.text("名称"), "新");
        EXPECT_EQ(ds.isNull("ID"), c.append);
        // The refused write holds nothing: the reading program can write itself.
        reader.execute("update t set 次 = 1 where ID = 3", {});
        reader.execute("rollback");

        ds.post();
        EXPECT_EQ(ds.state(), Dataset::State::Browse);
        EXPECT_EQ(reader.scalar("select 名称 from t where ID = ?", {ds.value("ID")}).toString(), "新");
        EXPECT_EQ(rowsInTable("t"), rowsBefore + (c.append ? 1 : 0));
    }
}

TEST_P(DatasetTest, MovingPostsAChangedRowAndDropsAnUntouchedOne)
{
    ds.open();
    ds.append();
    ds.first(); // nothing typed: the new row goes away
    EXPECT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(rowsInTable("t"), 3);

    ds.events.afterInsert = [](Dataset &d) { d.setValue("数", 0); };
    ds.append();
    ds.first(); // defaults set after the insert count as a change, as typed values do
    EXPECT_EQ(rowsInTable("t"), 4);

    ds.edit();
    ds.setValue("名称", "改");
    ds.last();
    EXPECT_EQ(db.scalar("select 名称 from t where ID = 1").toString(), "改");
}

TEST_P(DatasetTest, CancelRestoresTheRowAndTheCurrentPosition)
{
    ds.open();
    ds.next();
    ds.edit();
    ds.setValue("名称", "改");
    ds.cancel();
    EXPECT_EQ(ds.text("名称"), "乙");

    ds.insert(); // before the current row
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_TRUE(ds.isNull("名称"));
    ds.cancel();
    EXPECT_EQ(ds.text("名称"), "乙");
    EXPECT_EQ(ds.rowCount(), 3);
}

TEST_P(DatasetTest, DeleteRemovesTheRowAndMovesToTheNext)
{
    int afterDelete = 0;
    ds.events.afterDelete = [&](Dataset &) { ++afterDelete; };
    ds.open();
    ds.next();
    ds.remove();
    EXPECT_EQ(afterDelete, 1);
    EXPECT_EQ(ds.text("名称"), "丙");
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(rowsInTable("t"), 2);
    ds.remove();
    EXPECT_EQ(ds.text("名称"), "甲");
    ds.remove();
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_THROW(ds.remove(), DatabaseError);
}

TEST_P(DatasetTest, AFailingStatementLeavesTheDatasetClosedWithTheEnginesText)
{
    const char *bad[] = {"select * from t where 无此列 = 1", "select * from 无此表", "select * from t where 名称 = 'a'b'"};
    for (const char *statement : bad) {
        ds.setCommandText(statement);
        try {
            ds.open();
            ADD_FAILURE() << statement;
        } catch (const DatabaseError &e) {
            EXPECT_FALSE(e.text().isEmpty());
        }
        EXPECT_FALSE(ds.isOpen());
    }
    // Setting a statement closes an open dataset.
    ds.setCommandText("select * from t");
    ds.open();
    ds.setCommandLines({"select * from t", "where 名称 = '乙'"});
    EXPECT_FALSE(ds.isOpen());
    EXPECT_EQ(ds.commandText(), "select * from t\r\nwhere 名称 = '乙'");
    ds.open();
    EXPECT_EQ(ds.recordCount(), 1);
}

TEST_P(DatasetTest, OnlyStatementsOverOneTableCanBeChanged)
{
    struct Case {
        const char *statement;
        bool writable;
    };
    const Case cases[] = {
        {"select * from t order by 名称", true},
        {"select 名称, 数 from t where 数 > 1", true},
        {"Select sum(数) as Total from t", false},
        {"select distinct 名称 from t", false},
        {"select * from t, d", false},
    };
    for (const Case &c : cases) {
        Dataset set(db, "set");
        set.setCommandText(c.statement);
        set.open();
        EXPECT_EQ(set.canModify(), c.writable) << c.statement;
        if (!c.writable) {
            EXPECT_THROW(set.append(), DatabaseError) << c.statement;
        }
    }
    Dataset sum(db, "sum");
    sum.setCommandText("Select sum(数) as Total from t");
    sum.open();
    EXPECT_DOUBLE_EQ(sum.asFloat("Total"), 6);
}

// The same name, a literal asked for again and again or a text made anew
// each time, finds its field in whichever statement the dataset runs now.
TEST_P(DatasetTest, FieldsAreFoundByNameWhicheverStatementRanBefore)
{
    struct Case {
        const char *statement;
        int name, number; // indexes of 名称 and 数; -1: not selected
    };
    const Case cases[] = {
        {"select ID, 名称, 数 from t", 1, 2},
        {"select 数, 名称 from t", 1, 0},
        {"select 名称 from t", 0, -1},
        {"select * from d", -1, -1},
        {"select 名称, 数 from t", 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.statement);
        ds.setCommandText(c.statement);
        ds.open();
        for (int again = 0; again < 3; ++again) {
            EXPECT_EQ(ds.fieldIndex(QStringLiteral("名称")), c.name);
            EXPECT_EQ(ds.fieldIndex(QString::fromUtf8("名称")), c.name);
            EXPECT_EQ(ds.fieldIndex(QStringLiteral("数")), c.number);
        }
        EXPECT_EQ(ds.fieldIndex(QStringLiteral("id")), ds.fieldIndex(QStringLiteral("ID"))); // letter case ignored
        ds.close();
    }
}

TEST_P(DatasetTest, RefreshStaysOnTheSameRow)
{
    ds.setCommandText("select * from t order by 名称");
    ds.open();
    ds.moveTo(2);
    const QString name = ds.text("名称");
    db.execute("insert into t (名称) values ('之前')", {});
    db.execute("update t set 数 = 99 where 名称 = ?", {name});
    ds.refresh();
    EXPECT_EQ(ds.text("名称"), name);
    EXPECT_EQ(ds.text("数"), "99");
    EXPECT_EQ(ds.recordCount(), 4);
}

TEST_P(DatasetTest, BookmarksFindTheirRowAfterOthersMove)
{
    ds.open();
    ds.last();
    const auto mark = ds.bookmark();
    ds.first();
    ds.insert();
    ds.setValue("名称", "新");
    ds.post();
    EXPECT_TRUE(ds.gotoBookmark(mark));
    EXPECT_EQ(ds.text("名称"), "丙");
    ds.remove();
    EXPECT_FALSE(ds.gotoBookmark(mark));
}

TEST_P(DatasetTest, DetailFollowsTheMastersCurrentRow)
{
    Dataset detail(db, "detail");
    detail.setCommandText("select * from d");
    detail.setMaster(&ds, "名称", "链");
    int detailScrolls = 0;
    detail.events.afterScroll = [&](Dataset &) { ++detailScrolls; };
    ds.open();
    detail.open();
    EXPECT_EQ(column(detail, "值"), QStringList{"10"});
    ds.next();
    EXPECT_EQ(column(detail, "值"), (QStringList{"20", "21"}));
    ds.next();
    EXPECT_TRUE(detail.isEmpty());
    EXPECT_GT(detailScrolls, 0);

    // A row inserted into the detail takes the master's value.
    ds.prior();
    detail.append();
    EXPECT_EQ(detail.text("链"), "乙");
    detail.setValue("值", 22);
    detail.post();
    EXPECT_EQ(db.scalar("select count(*) from d where 链 = '乙'").toInt(), 3);

    // A new master row has no detail rows; a closed master shows none.
    ds.append();
    EXPECT_TRUE(detail.isEmpty());
    ds.cancel();
    EXPECT_EQ(detail.recordCount(), 3);
    ds.close();
    EXPECT_TRUE(detail.isEmpty());
    ds.open();
    EXPECT_EQ(column(detail, "值"), QStringList{"10"});

    // Changing the master's link value and posting takes the detail along.
    ds.edit();
    ds.setValue("名称", "乙");
    EXPECT_EQ(detail.recordCount(), 3);
    ds.cancel();
    EXPECT_EQ(detail.recordCount(), 1);
}

TEST_P(DatasetTest, DisabledControlsHearNothingUntilEnabled)
{
    ds.open();
    QSignalSpy resets(&ds, &Dataset::reset);
    QSignalSpy moves(&ds, &Dataset::currentChanged);
    ds.disableControls();
    ds.disableControls();
    ds.last();
    ds.first();
    ds.enableControls();
    EXPECT_EQ(moves.count(), 0);
    ds.enableControls();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(moves.count(), 1);
}
