#include "store/Database.h"
#include "store/FieldKind.h"
#include "store/StoreError.h"
#include "support/TestAppDir.h"
#include "StoreEngines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace store;

namespace {

// The open result is not checked, so a file that cannot be read gives an empty array.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

class DatabaseTest : public ::testing::TestWithParam<StoreEngine> {
protected:
    // DatabaseFileTest overrides this to return SQLite, so its TEST_F cases never call GetParam.
    virtual StoreEngine engine() const { return GetParam(); }
    void SetUp() override
    {
        // A skipped run reports why the engine's server could not be reached.
        if (!engineReady(engine()))
            GTEST_SKIP() << TestServer::instance().unavailable().toStdString();
        dir.write("data/s.sql",
                  "create table 打印数据 (ID integer primary key autoincrement, 金额 number, 用途 varchar(30));\n"
                  "create index 打印数据_金额 on 打印数据 (金额);\n"
                  "insert into 打印数据 (金额, 用途) values (12.5, '房租');\n"
                  "insert into 打印数据 (金额, 用途) values (3, NULL);\n");
        openTestDatabase(db, engine(), dir, "data/s.sql");
    }
    // cols is reloaded on every call and the returned reference points into it, so a reference
    // holds only until the next column() call. An unknown name returns one shared
    // default-constructed ColumnInfo.
    const ColumnInfo &column(const QString &table, const QString &name)
    {
        cols = db.columns(table);
        for (const ColumnInfo &c : cols)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                return c;
        static ColumnInfo none;
        return none;
    }

    TestAppDir dir{false};
    Database db;
    std::vector<ColumnInfo> cols;
};

// What only a database file has: being made, refused, compacted.
class DatabaseFileTest : public DatabaseTest {
protected:
    StoreEngine engine() const override { return StoreEngine::SQLite; }
};

} // namespace

ZP_STORE_ENGINES(DatabaseTest);

TEST(DeclaredKind, ReadsTheColumnTypesThePartsDeclare)
{
    struct Case {
        const char *declared;
        FieldKind kind;
        int size;
    };
    // Only text types carry a size: varchar(n) gives n and plain text gives 255. Matching ignores
    // case and a trailing "null". Empty and blob declarations give Unknown.
    const Case cases[] = {
        {"varchar(40) null", FieldKind::Text, 40}, {"VARCHAR(13)", FieldKind::Text, 13},
        {"text", FieldKind::Text, 255},            {"memo", FieldKind::Memo, 0},
        {"number", FieldKind::Float, 0},           {"DOUBLE", FieldKind::Float, 0},
        {"currency", FieldKind::Currency, 0},      {"numeric(19,4)", FieldKind::Bcd, 0},
        {"date", FieldKind::Date, 0},              {"YESNO", FieldKind::Boolean, 0},
        {"integer", FieldKind::Integer, 0},        {"", FieldKind::Unknown, 0},
        {"blob", FieldKind::Unknown, 0},
    };
    for (const Case &c : cases) {
        const DeclaredKind k = kindOfDeclaredType(c.declared);
        EXPECT_EQ(k.kind, c.kind) << c.declared;
        EXPECT_EQ(k.size, c.size) << c.declared;
    }
}

TEST_F(DatabaseFileTest, MakesANewDatabaseOnlyWhenTheFileIsMissing)
{
    // The autoincrement ID is reported as AutoNumber.
    EXPECT_EQ(db.tableNames(), QStringList{"打印数据"}); // the engine's own tables are left out
    EXPECT_EQ(column("打印数据", "ID").kind, FieldKind::AutoNumber);
    db.close();
    // An existing file is opened as it is, never made again.
    dir.write("data/s.sql", "create table other (a text);\n");
    db.openOrCreate(dir.path("data/t.db"), dir.path("data/s.sql"));
    EXPECT_EQ(db.tableNames(), QStringList{"打印数据"});
}

TEST_F(DatabaseFileTest, AnEmptyFileIsMadeLikeAMissingOne)
{
    db.close();
    // SQLite would take it for a database without tables.
    dir.write("data/empty.db", {});
    EXPECT_THROW(db.open(dir.path("data/empty.db")), DatabaseError);
    EXPECT_FALSE(Database::checkDatabaseFile(dir.path("data/empty.db")).isEmpty());
    db.openOrCreate(dir.path("data/empty.db"), dir.path("data/s.sql"));
    EXPECT_EQ(db.tableNames(), QStringList{"打印数据"});
    EXPECT_EQ(db.scalar("select count(*) from 打印数据").toInt(), 2);
    EXPECT_EQ(QDir(dir.path("data")).entryList(QDir::Files), (QStringList{"empty.db", "s.sql", "t.db"}));
}

TEST_F(DatabaseFileTest, AFileThatCannotBeUsedIsReportedAndLeftAlone)
{
    db.close();
    // Missing: nothing is created by opening.
    EXPECT_THROW(db.open(dir.path("data/missing.db")), DatabaseError);
    EXPECT_FALSE(QFileInfo::exists(dir.path("data/missing.db")));
    // Not a database.
    dir.write("data/notes.db", QByteArray("just some text, not a database at all").repeated(40));
    const QByteArray before = fileBytes(dir.path("data/notes.db"));
    EXPECT_THROW(db.open(dir.path("data/notes.db")), DatabaseError);
    EXPECT_FALSE(db.isOpen());
    // A refused open leaves the file byte for byte as it was, and the connection stays closed.
    EXPECT_EQ(fileBytes(dir.path("data/notes.db")), before);
    EXPECT_FALSE(Database::checkDatabaseFile(dir.path("data/notes.db")).isEmpty());
    EXPECT_TRUE(Database::checkDatabaseFile(dir.path("data/t.db")).isEmpty());
    // A broken schema leaves no database behind.
    dir.write("data/bad.sql", "create table a (x text);\ncreate tabel b (y text);\n");
    EXPECT_THROW(db.openOrCreate(dir.path("data/new.db"), dir.path("data/bad.sql")), DatabaseError);
    EXPECT_EQ(QDir(dir.path("data")).entryList({"new.db*"}, QDir::Files), QStringList());
    EXPECT_THROW(db.openOrCreate(dir.path("data/new.db"), dir.path("data/none.sql")), DatabaseError);
    // Every later action says the database is not connected.
    EXPECT_THROW(db.tableNames(), DatabaseError);
}

TEST_P(DatabaseTest, AddsAndDropsColumns)
{
    // The statement form is "alter Table ... add name type". The added columns are then read back
    // with their kinds, and 用途2 with its size of 40.
    db.execute("alter Table 打印数据 add 用途2 varchar(40) null");
    db.execute("alter Table 打印数据 add 数9 number");
    db.execute("alter Table 打印数据 add 到期 date");
    EXPECT_EQ(column("打印数据", "用途2").kind, FieldKind::Text);
    EXPECT_EQ(column("打印数据", "用途2").size, 40);
    EXPECT_EQ(column("打印数据", "数9").kind, FieldKind::Float);
    EXPECT_EQ(column("打印数据", "到期").kind, FieldKind::Date);
    db.execute("alter Table 打印数据 DROP 用途2");
    EXPECT_FALSE(db.hasColumn("打印数据", "用途2"));
    EXPECT_THROW(db.execute("alter Table 打印数据 DROP 无此列"), DatabaseError);
}

TEST_P(DatabaseTest, ChangingAColumnToTextRebuildsTheTableWithItsRows)
{
    // Changing a column to text rebuilds the table. The column order, the AutoNumber ID, the
    // stored values (12.5 read as "12.5") and, on SQLite, the index 打印数据_金额 are all kept.
    db.execute("alter Table 打印数据 alter COLUMN  金额 varchar(20) null");
    EXPECT_EQ(column("打印数据", "金额").kind, FieldKind::Text);
    EXPECT_EQ(column("打印数据", "金额").size, 20);
    EXPECT_EQ(column("打印数据", "ID").kind, FieldKind::AutoNumber);
    EXPECT_EQ(db.columnNames("打印数据").join(',').toUpper(), "ID,金额,用途");
    EXPECT_EQ(db.scalar("select 金额 from 打印数据 where ID = 1").toString(), "12.5");
    EXPECT_EQ(db.scalar("select 用途 from 打印数据 where ID = 1").toString(), "房租");
    if (GetParam() == StoreEngine::SQLite) {
        EXPECT_EQ(db.scalar("select count(*) from sqlite_master where type = 'index' and name = '打印数据_金额'").toInt(), 1);
    }
    // The autonumber goes on after the rows kept.
    db.execute("insert into 打印数据 (用途) values ('x')", {});
    // Rows 1 and 2 were kept, so the next autonumber is 3.
    EXPECT_EQ(db.scalar("select max(ID) from 打印数据").toInt(), 3);

    // A length that is not a number, or an unknown column, changes nothing.
    EXPECT_THROW(db.execute("alter Table 打印数据 alter COLUMN  用途 varchar(abc) null"), DatabaseError);
    EXPECT_THROW(db.execute("alter Table 打印数据 alter COLUMN  无此列 varchar(10) null"), DatabaseError);
    // After the refused changes 用途 still has its length of 30.
    EXPECT_EQ(column("打印数据", "用途").size, 30);
}

// A text shorter than values stored: the change is refused and nothing
// changes, unless cutting is asked for; then both engines keep the same first
// characters (numbers cut as their text).
TEST_P(DatabaseTest, ChangingToAShorterTextRefusesLongerValuesOrCutsThemAlike)
{
    // Reads a column in ID order, showing NULL as "<null>" so a NULL stays apart from an empty
    // text.
    auto values = [this](const QString &column) {
        QStringList out;
        Database::Use st(db, QStringLiteral("select %1 from 打印数据 order by ID").arg(column));
        while (st->step())
            out << (st->columnType(0) == ValueType::Null ? QStringLiteral("<null>") : QString::fromUtf8(st->columnText(0)));
        return out;
    };
    const struct {
        const char *column, *type;
        LongerTexts longer;
        bool refused;
        QStringList after;
        FieldKind kind;
        int size;
    } cases[] = {
        {"用途", "varchar(1)", LongerTexts::Refuse, true, {"房租", "<null>"}, FieldKind::Text, 30},
        {"金额", "varchar(3)", LongerTexts::Refuse, true, {"12.5", "3"}, FieldKind::Float, 0},
        {"用途", "varchar(2)", LongerTexts::Refuse, false, {"房租", "<null>"}, FieldKind::Text, 2},
        {"金额", "varchar(3)", LongerTexts::Cut, false, {"12.", "3"}, FieldKind::Text, 3},
        {"用途", "varchar(1)", LongerTexts::Cut, false, {"房", "<null>"}, FieldKind::Text, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column + std::string(" ") + c.type + (c.longer == LongerTexts::Cut ? " cut" : " refused"));
        if (c.refused) {
            EXPECT_THROW(db.changeColumnType("打印数据", c.column, c.type, c.longer), DatabaseError);
        } else {
            EXPECT_NO_THROW(db.changeColumnType("打印数据", c.column, c.type, c.longer));
        }
        EXPECT_EQ(values(c.column), c.after);
        EXPECT_EQ(column("打印数据", c.column).kind, c.kind);
        if (c.kind == FieldKind::Text) {
            EXPECT_EQ(column("打印数据", c.column).size, c.size);
        }
    }
    // The statement form refuses too.
    EXPECT_THROW(db.execute("alter table 打印数据 alter column 金额 varchar(1)"), DatabaseError);
    EXPECT_EQ(values("金额"), (QStringList{"12.", "3"}));
    EXPECT_EQ(db.scalar("select count(*) from 打印数据").toInt(), 2);
}

TEST_P(DatabaseTest, OneStatementAtATime)
{
    // Two statements in one call are rejected as a whole, and the table remains.
    EXPECT_THROW(db.execute("alter table 打印数据 add x number; drop table 打印数据"), DatabaseError);
    EXPECT_EQ(db.tableNames(), QStringList{"打印数据"});
}

TEST_F(DatabaseFileTest, CompactsIntoANewFile)
{
    const QString copy = dir.path("data/new.db");
    // The copy opens as a separate database and has both rows.
    db.compactInto(copy);
    Database other;
    other.open(copy);
    EXPECT_EQ(other.scalar("select count(*) from 打印数据").toInt(), 2);
}

// Nothing in a file's schema is trusted: no statement can rewrite the
// schema, and what the schema holds may call only harmless functions.
TEST_F(DatabaseFileTest, TheFilesSchemaIsNotTrusted)
{
    // trusted_schema reads 0. writable_schema can be switched on, yet writing sqlite_master still
    // throws, and the table keeps its three columns.
    EXPECT_EQ(db.scalar("pragma trusted_schema").toInt(), 0);
    db.execute("pragma writable_schema = on");
    EXPECT_THROW(db.execute("update sqlite_master set sql = 'create table 打印数据 (x)' where name = '打印数据'", {}),
                 DatabaseError);
    EXPECT_EQ(db.columnNames("打印数据"), (QStringList{"ID", "金额", "用途"}));
}

// Two connections to one file, as two programs: sole use only while the
// other is closed, and the other waits for it to end (here briefly).
TEST_F(DatabaseFileTest, SoleUseOnlyWhileNoOtherConnectionHasTheFile)
{
    const QString file = dir.path("data/t.db");
    Database other;
    // other waits 50 ms instead of its usual wait when it finds the file being replaced.
    other.setReplacementWait(50);
    other.open(file);
    // takeSoleUse returns otherProgramsText while another connection has the file open, and an
    // empty string once it has taken sole use.
    EXPECT_EQ(db.takeSoleUse(), FileUseLock::otherProgramsText());
    EXPECT_FALSE(db.hasSoleUse());
    other.close();
    EXPECT_EQ(db.takeSoleUse(), "");
    try {
        other.open(file);
        ADD_FAILURE() << "opened a file in sole use";
    } catch (const DatabaseError &e) {
        // Opening during sole use throws, and the error text ends with beingReplacedText.
        EXPECT_TRUE(e.text().endsWith(FileUseLock::beingReplacedText())) << e.text().toStdString();
    }
    // Closing and opening the file again keeps it.
    db.close();
    // Closing and reopening the file keeps sole use until endSoleUse, after which the other
    // connection can open it. The first connection then cannot take sole use again while the other
    // is open.
    db.open(file);
    EXPECT_TRUE(db.hasSoleUse());
    EXPECT_THROW(other.open(file), DatabaseError);
    db.endSoleUse();
    other.open(file);
    EXPECT_EQ(other.scalar("select count(*) from 打印数据").toInt(), 2);
    EXPECT_EQ(db.takeSoleUse(), FileUseLock::otherProgramsText());
}
