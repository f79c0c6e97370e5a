/*
 * Tests the data module TDataModule1 on a new database built from the shipped schema, once for
 * each store engine. SetUp copies the schema into a test folder, picks the engine and calls
 * start(). start() builds the module and wires its main-window hooks so they answer with the
 * chosen bill type and screen date and record what the module reports. Tests drive the
 * print-record dataset ZpDataSet and the attached-row dataset fubiaodata through append, post and
 * remove. They then check stored values, serial numbers, and the notices and questions the
 * ScriptedPrompter saw. restart() lets a test check what survives a new program run on the same
 * files.
 */
#include "store/Sql.h"
#include "store/StoreError.h"
#include "store/TDataModule1.h"
#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"
#include "StoreEngines.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using store::Abort;
using store::Dataset;

namespace {

// Every record the fixture adds through the dataset carries this bank and bill type. putRecord
// defaults to another bill type of the same bank, so its rows stay outside this template's record
// list but still count when serials are worked out.
const QString kBank = QString::fromUtf8("新版支票");
const QString kBill = QString::fromUtf8("转账支票");

// The data module on a new database made from the shipped schema, with a
// bill type selected and a bill date on screen.
class DataModuleTest : public ::testing::TestWithParam<StoreEngine> {
protected:
    // The schema file is written before useEngine and start(), because connectDatabase builds the
    // new database from it.
    void SetUp() override
    {
        // Only the schema of the shipped folder is needed here.
        QFile schema(QStringLiteral(ZP_ASSETS_DIR) + "/data/zpdata.sql");
        // A failed ASSERT returns from SetUp at once, so no engine is chosen and no module is
        // built.
        ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
        dir.write("data/zpdata.sql", schema.readAll());
        ZP_REQUIRE_ENGINE();
        useEngine(dir, GetParam());
        start();
    }

    // The hooks are set before connectDatabase and Open_Data because opening the data already
    // calls them; TheFirstBillShownHasItsAttachedRows sees fillBill run during Open_Data.
    void start()
    {
        dm = std::make_unique<TDataModule1>(prompter);
        // Returning nullopt while billSelected is false makes append refuse with the "未选择票据！"
        // notice and throw Abort.
        dm->mainWindow.selectedBill = [this]() -> std::optional<TDataModule1::SelectedBill> {
            if (!billSelected)
                return std::nullopt;
            return TDataModule1::SelectedBill{kBank, kBill};
        };
        // The screen date is read when a record is appended, so changing screenDate before append
        // sets the new record's date fields.
        dm->mainWindow.dateOnScreen = [this] { return screenDate; };
        // Each hook stores the last text shown, such as "1/4", which tests then compare.
        dm->mainWindow.showRecordPosition = [this](const QString &t) { recordPosition = t; };
        dm->mainWindow.showAttachedPosition = [this](const QString &t) { attachedPosition = t; };
        // fills counts every call, so a test can reset it and count the fills caused by moving
        // between records.
        dm->mainWindow.fillBill = [this] { ++fills; };
        dm->connectDatabase(dir.appDir());
        dm->Open_Data(kBank, kBill);
    }
    // A fresh program run on the same database.
    void restart()
    {
        // The old module is destroyed before the new one connects, so the two never have the
        // database open at the same time.
        dm.reset();
        start();
    }

    // Adds a print record through the print-record dataset.
    QString addRecord(TDataModule1::ScreenDate date, const QString &serialNumber = {})
    {
        // The date must be set before append, because the new record takes its date from the hook
        // at that point.
        screenDate = date;
        Dataset &ds = dm->ZpDataSet;
        ds.append();
        if (!serialNumber.isEmpty())
            ds.setValue("打印序号", serialNumber);
        // With no serial given, post assigns one, for example "20240305_0001" for the first record
        // of 2024-03-05, and the return value reads it back.
        ds.post();
        return ds.text("打印序号");
    }
    // Puts a row straight into the table, as another template's record.
    void putRecord(const QString &serialNumber, const QString &bill = "现金支票")
    {
        // The row goes in by SQL, so none of the dataset's rules run: no defaults are filled and
        // no serial is made. The date is fixed at 2024-03-05. Serials still count it: after
        // putRecord("20240305_0003") the next record added for that date is 0004.
        dm->ADOConnection1.execute("insert into 打印数据 (打印序号, 年月日, 银行名称, 票据名称) values (?, '2024-03-05', ?, ?)",
                                   {serialNumber, kBank, bill});
    }
    void addAttached(double amount)
    {
        // The module links the new row to the current print record and updates that record's 金额
        // sum and 票据张数1 count, as the attached-row tests show.
        dm->fubiaodata.append();
        dm->fubiaodata.setValue("金额", amount);
        dm->fubiaodata.post();
    }

    // Hook lambdas read and write the fields below, so they live as long as the module.
    TestAppDir dir{false};
    ScriptedPrompter prompter;
    std::unique_ptr<TDataModule1> dm;
    bool billSelected = true;
    TDataModule1::ScreenDate screenDate{2024, 3, 5};
    QString recordPosition, attachedPosition;
    int fills = 0;
};

} // namespace

// Instantiates every TEST_P over the store engines, so GetParam() names the engine of each run.
ZP_STORE_ENGINES(DataModuleTest);

TEST_P(DataModuleTest, ANewDatabaseHasTheTablesOfTheProgram)
{
    QStringList tables = dm->ADOConnection1.tableNames();
    tables.sort();
    QStringList expected{"打印数据", "附表", "收款人帐户信息", "汇款人帐户信息", "字典", "用户权限管理"};
    expected.sort();
    EXPECT_EQ(tables, expected);
    // Only SQLite keeps the data in data/zpdata.db, so the file exists exactly when that engine
    // runs.
    EXPECT_EQ(QFile::exists(dir.path("data/zpdata.db")), GetParam() == StoreEngine::SQLite);
    // Every payee-account column is a print-record column too: the record-entry
    // payee picker copies them all.
    for (const QString &c : dm->ADOConnection1.columnNames("收款人帐户信息"))
        EXPECT_TRUE(dm->ADOConnection1.hasColumn("打印数据", c)) << c.toStdString();
    // value(12) is the thirteenth column; if the table has fewer columns it returns an empty
    // string, so the check fails instead of reading past the end.
    EXPECT_EQ(dm->ADOConnection1.columnNames("附表").value(12), "打印序号1");
}

TEST_P(DataModuleTest, ANewRecordTakesTheTemplateAndTheDateOnScreen)
{
    screenDate = {2024, 3, 5};
    dm->ZpDataSet.append();
    Dataset &ds = dm->ZpDataSet;
    EXPECT_EQ(ds.text("年月日"), "2024-03-05");
    EXPECT_EQ(ds.text("年"), "2024");
    EXPECT_EQ(ds.text("月"), "03");
    EXPECT_EQ(ds.text("日"), "05");
    EXPECT_EQ(ds.text("金额"), "0");
    EXPECT_EQ(ds.text("银行名称"), kBank);
    EXPECT_EQ(ds.text("票据名称"), kBill);
    for (const char *count : {"票据张数1", "票据张数2", "本行票据", "其他票据", "数1", "数8"})
        EXPECT_EQ(ds.text(count), "0") << count;
    // The serial stays empty until post; post then builds it from the date as yyyymmdd, an
    // underscore and a four-digit counter.
    EXPECT_EQ(ds.text("打印序号"), "");
    ds.post();
    EXPECT_EQ(ds.text("打印序号"), "20240305_0001");
}

TEST_P(DataModuleTest, NoInsertWithoutASelectedBillType)
{
    billSelected = false;
    EXPECT_THROW(dm->ZpDataSet.append(), Abort);
    EXPECT_EQ(prompter.texts("notice"), QStringList{"未选择票据！"});
    // The refused append leaves the dataset browsing with no row added.
    EXPECT_EQ(dm->ZpDataSet.state(), Dataset::State::Browse);
    EXPECT_EQ(dm->ZpDataSet.rowCount(), 0);
}

TEST_P(DataModuleTest, ATableWithoutTheOptionalColumnsWorks)
{
    // This schema keeps only some of the columns, so the module must run without the optional ones
    // and still sum the attached rows.
    TestAppDir bare(false);
    bare.write("data/zpdata.sql",
               "create table 打印数据 (ID integer primary key autoincrement, 打印序号 varchar(13), 年月日 varchar(10),\n"
               "  金额 number, 银行名称 varchar(50), 票据名称 varchar(50));\n"
               "create table 附表 (ID integer primary key autoincrement, 打印序号1 varchar(13), 金额 currency);\n");
    useEngine(bare, GetParam());
    TDataModule1 module(prompter);
    module.mainWindow.selectedBill = [] { return std::optional<TDataModule1::SelectedBill>({kBank, kBill}); };
    module.connectDatabase(bare.appDir());
    module.Open_Data(kBank, kBill);
    module.ZpDataSet.append();
    module.ZpDataSet.post();
    // PostgreSQL keeps unquoted Latin names in small letters.
    EXPECT_EQ(module.ZpDataSet.fieldNames().join(',').toUpper(), "ID,打印序号,年月日,金额,银行名称,票据名称");
    EXPECT_EQ(module.ZpDataSet.text("银行名称"), kBank);
    // 13 characters: eight date digits, the underscore and four counter digits.
    EXPECT_EQ(module.ZpDataSet.text("打印序号").size(), 13);
    module.fubiaodata.append();
    module.fubiaodata.setValue("金额", 5);
    module.fubiaodata.post();
    // A single attached row of 5 sets the record's 金额 to 5.
    EXPECT_EQ(module.ZpDataSet.text("金额"), "5");
}

TEST_P(DataModuleTest, ARecordWhoseDefaultsFailIsNotKept)
{
    // The structure editor took 金额 out: the rule filling a new record's
    // defaults fails after the date is set, before the bank and bill type.
    TestAppDir other(false);
    other.write("data/zpdata.sql",
                "create table 打印数据 (ID integer primary key autoincrement, 打印序号 varchar(13), 年月日 varchar(10),\n"
                "  银行名称 varchar(50), 票据名称 varchar(50));\n"
                "create table 附表 (ID integer primary key autoincrement, 打印序号1 varchar(13), 金额 currency);\n"
                "insert into 打印数据 (打印序号, 年月日, 银行名称, 票据名称) values ('20240301_0001', '2024-03-01', '新版支票', '转账支票');\n");
    useEngine(other, GetParam());
    TDataModule1 module(prompter);
    module.mainWindow.selectedBill = [] { return std::optional<TDataModule1::SelectedBill>({kBank, kBill}); };
    module.connectDatabase(other.appDir());
    module.Open_Data(kBank, kBill);
    Dataset &ds = module.ZpDataSet;
    // The append fails partway through filling defaults. The dataset must then go back to browsing
    // with the one existing row current, and last() and first() check that moving still works.
    EXPECT_THROW(ds.append(), store::DatabaseError);
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.text("打印序号"), "20240301_0001");
    ds.last();
    ds.first();
    // The table still holds one row, so nothing of the failed insert was written.
    EXPECT_EQ(module.ADOConnection1.scalar("select count(*) from 打印数据").toInt(), 1);
}

// Each malformed date is refused at post with one notice. The dataset stays in Insert and the
// other typed values are kept, so the operator can correct the date and post again.
TEST_P(DataModuleTest, ABillDateThatIsNoDateIsRefusedAtPost)
{
    const char *bad[] = {"", "2024/03/05", "2024-02-30", "二〇二四-3-5"};
    Dataset &ds = dm->ZpDataSet;
    ds.append();
    for (const char *date : bad) {
        prompter.shown.clear();
        ds.setValue("年月日", QString::fromUtf8(date));
        ds.setValue("用途", "房租");
        EXPECT_THROW(ds.post(), Abort) << date;
        EXPECT_EQ(prompter.texts("notice"), QStringList{"打印日期格式错误！"});
        EXPECT_EQ(ds.state(), Dataset::State::Insert);
        EXPECT_EQ(ds.text("用途"), "房租");
    }
    // An unpadded date is accepted and stored as typed, yet the serial uses the padded form
    // 20240305.
    ds.setValue("年月日", "2024-3-5");
    ds.post();
    EXPECT_EQ(ds.text("打印序号"), "20240305_0001");
    EXPECT_EQ(ds.text("年月日"), "2024-3-5");
}

// Worked run: a stored 0003 for 2024-03-05 makes the next two records 0004 and 0005. The first
// record of 2024-03-09 starts at 0001, and the second continues the run's counter from 0005 to
// 0006.
TEST_P(DataModuleTest, SerialsCountOnAcrossRunsAndDates)
{
    putRecord("20240305_0003");
    restart();
    EXPECT_EQ(addRecord({2024, 3, 5}), "20240305_0004");
    EXPECT_EQ(addRecord({2024, 3, 5}), "20240305_0005");
    // A later date: its first record starts at 1, its second goes on from the run's counter.
    EXPECT_EQ(addRecord({2024, 3, 9}), "20240309_0001");
    EXPECT_EQ(addRecord({2024, 3, 9}), "20240309_0006");
    // Newest first.
    dm->Open_Data(kBank, kBill);
    // Reopening shows the newest first. The position is 1/4 because the putRecord row has another
    // bill type and is not in this template's list.
    EXPECT_EQ(dm->ZpDataSet.text("打印序号"), "20240309_0006");
    EXPECT_EQ(recordPosition, "1/4");
}

// The greatest stored serial, 20240310_0002, is of a later date, yet 2024-03-05 continues from its
// own 0005 to 0006. Seven distinct serials show that none was reused.
TEST_P(DataModuleTest, ASerialIsNeverGivenTwice)
{
    // Records of an earlier date exist up to 0005; a later date's greatest is 0002.
    for (const char *s : {"20240305_0001", "20240305_0002", "20240305_0003", "20240305_0004", "20240305_0005",
                          "20240310_0002"})
        putRecord(s);
    restart();
    EXPECT_EQ(addRecord({2024, 3, 5}), "20240305_0006");
    EXPECT_EQ(dm->ADOConnection1.scalar("select count(distinct 打印序号) from 打印数据").toInt(), 7);
}

TEST_P(DataModuleTest, AGivenSerialStaysAndAnEmptiedOneIsRenewed)
{
    // A serial typed in before post is kept as given, even one unrelated to the record's date.
    EXPECT_EQ(addRecord({2024, 3, 5}, "20000101_0042"), "20000101_0042");
    addRecord({2024, 3, 5});
    Dataset &ds = dm->ZpDataSet;
    const QString first = ds.text("打印序号");
    ds.edit();
    // Emptying the serial makes post assign a new 13-character one rather than keep the old value.
    ds.setValue("打印序号", "");
    ds.post();
    EXPECT_NE(ds.text("打印序号"), first);
    EXPECT_EQ(ds.text("打印序号").size(), 13);
}

TEST_P(DataModuleTest, NoSerialWhenTheGreatestFoundIsMalformed)
{
    // This text sorts after any yyyymmdd serial, so it is the greatest found. Because it cannot be
    // read as a serial, post refuses with "打印序号不能为空！" and the record stays in Insert.
    putRecord("手写的序号"); // sorts after every date
    Dataset &ds = dm->ZpDataSet;
    ds.append();
    EXPECT_THROW(ds.post(), Abort);
    EXPECT_EQ(prompter.texts("notice"), QStringList{"打印序号不能为空！"});
    EXPECT_EQ(ds.state(), Dataset::State::Insert);
}

// A refused post shows its reason with no write open: another desk saves
// while the notice waits for the operator (on one SQLite file it waited for
// the write lock and gave up after five seconds).
TEST_P(DataModuleTest, ARefusalIsShownWithNoWriteOpen)
{
    // A second module on the same database plays another desk, with its own prompter and screen
    // date 2024-03-06.
    ScriptedPrompter otherPrompter;
    TDataModule1 otherDesk(otherPrompter);
    otherDesk.mainWindow.selectedBill = [] { return std::optional<TDataModule1::SelectedBill>({kBank, kBill}); };
    otherDesk.mainWindow.dateOnScreen = [] { return TDataModule1::ScreenDate{2024, 3, 6}; };
    otherDesk.connectDatabase(dir.appDir());
    otherDesk.Open_Data(kBank, kBill);
    int savedMeanwhile = 0;
    // The hook runs while the notice is up. It checks that this connection has no write open, then
    // has the other desk save a record, which has to succeed at that moment.
    prompter.whileNoticeShown = [&](const QString &) {
        EXPECT_FALSE(dm->ADOConnection1.writing());
        otherDesk.ZpDataSet.append();
        // Its own serial: the malformed one planted below would refuse a counted one.
        otherDesk.ZpDataSet.setValue("打印序号", QStringLiteral("20240306_09%1").arg(savedMeanwhile, 2, 10, QLatin1Char('0')));
        otherDesk.ZpDataSet.post();
        ++savedMeanwhile;
    };

    // One refusal by a bad date and one by a malformed greatest serial; each prepare runs after
    // append and before post.
    const std::pair<const char *, std::function<void()>> refusals[] = {
        {"打印日期格式错误！", [this] { dm->ZpDataSet.setValue("年月日", "2024-02-30"); }},
        {"打印序号不能为空！", [this] { putRecord("手写的序号"); }},
    };
    for (const auto &[message, prepare] : refusals) {
        SCOPED_TRACE(message);
        prompter.shown.clear();
        dm->ZpDataSet.append();
        prepare();
        EXPECT_THROW(dm->ZpDataSet.post(), Abort);
        EXPECT_EQ(prompter.texts("notice"), QStringList{message});
        EXPECT_EQ(dm->ZpDataSet.state(), Dataset::State::Insert);
        // Cancel leaves Insert so the next case can append again.
        dm->ZpDataSet.cancel();
    }
    // Each notice let the other desk save once, so two of its records exist for 2024-03-06.
    EXPECT_EQ(savedMeanwhile, 2);
    EXPECT_EQ(otherDesk.ADOConnection1.scalar("select count(*) from 打印数据 where 年月日 = '2024-03-06'").toInt(), 2);
}

TEST_P(DataModuleTest, TemplateNamesWithQuotesOpenTheirRecords)
{
    // A single quote in the bank name checks that opening records and adding one work with such
    // names.
    const QString bank = "O'Bank";
    QStringList fields;
    // printFieldsChanged receives the field list when Open_Data runs; the last call must match the
    // dataset's fields.
    dm->mainWindow.printFieldsChanged = [&](const QStringList &f) { fields = f; };
    dm->mainWindow.selectedBill = [&] { return std::optional<TDataModule1::SelectedBill>({bank, kBill}); };
    dm->Open_Data(bank, kBill);
    addRecord({2024, 3, 5});
    dm->Open_Data(bank, kBill);
    EXPECT_EQ(dm->ZpDataSet.recordCount(), 1);
    EXPECT_EQ(dm->ZpDataSet.text("银行名称"), bank);
    EXPECT_EQ(fields, dm->ZpDataSet.fieldNames());
}

TEST_P(DataModuleTest, AttachedRowsKeepTheRecordsAmountAndCount)
{
    Dataset &ds = dm->ZpDataSet;
    Dataset &fb = dm->fubiaodata;
    // No print record yet.
    EXPECT_THROW(fb.append(), Abort);
    EXPECT_EQ(prompter.texts("notice"), QStringList{"无主表数据！"});

    // A record being inserted is posted first, then owns the row.
    ds.append();
    // The print record is still in Insert; adding an attached row posts it first, so both carry
    // serial 20240305_0001.
    addAttached(10.1);
    EXPECT_EQ(ds.text("打印序号"), "20240305_0001");
    EXPECT_EQ(fb.text("打印序号1"), "20240305_0001");
    EXPECT_EQ(fb.text("金额1"), "0");
    addAttached(0.2);
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
    // The record's 金额 is the sum of its rows, 10.1 + 0.2 = 10.3, and 票据张数1 counts them: 2.
    EXPECT_EQ(ds.text("金额"), "10.3");
    EXPECT_EQ(ds.text("票据张数1"), "2");
    EXPECT_EQ(attachedPosition, "2/2");

    // Deleting the record is refused while it has attached rows.
    prompter.shown.clear();
    EXPECT_THROW(ds.remove(), Abort);
    EXPECT_EQ(prompter.texts("notice"), QStringList{"请先删除附加数据！"});

    // Attached rows go one by one, each after a question.
    prompter.answers = {false};
    EXPECT_THROW(fb.remove(), Abort);
    EXPECT_EQ(fb.recordCount(), 2);
    prompter.answers = {true, true};
    fb.remove();
    // The current row is the last one added, 0.2, so the sum falls to 10.1 and then to 0 after the
    // second removal.
    EXPECT_EQ(ds.text("金额"), "10.1");
    fb.remove();
    EXPECT_EQ(ds.text("金额"), "0");
    EXPECT_EQ(ds.text("票据张数1"), "0");
    // Three questions were asked: the refused removal and the two accepted ones.
    EXPECT_EQ(prompter.texts("ask"), (QStringList{"删除当前数据记录?", "删除当前数据记录?", "删除当前数据记录?"}));
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
    // The stored 金额 is updated too, not only the value on screen.
    EXPECT_EQ(dm->ADOConnection1.scalar("select 金额 from 打印数据").toDouble(), 0);
}

// The sum and count the rows give are stored with each row, so whatever comes
// next (another template, a search reopening the records, the end of the
// program) finds them.
TEST_P(DataModuleTest, TheSumOfAttachedRowsIsStoredWithThem)
{
    // Each step reopens or reloads the records another way; the sum and count must come back from
    // the table each time.
    const std::pair<const char *, std::function<void()>> nexts[] = {
        {"another template and back", [this] { dm->Open_Data(kBank, "现金支票"); dm->Open_Data(kBank, kBill); }},
        {"the records read again", [this] { dm->ZpDataSet.refresh(); }},
        {"the end of the program", [this] { restart(); }},
    };
    for (const auto &[what, next] : nexts) {
        SCOPED_TRACE(what);
        addRecord({2024, 3, 5});
        const QString serial = dm->ZpDataSet.text("打印序号");
        addAttached(10);
        addAttached(5);
        next();
        // The newest record comes first.
        ASSERT_EQ(dm->ZpDataSet.text("打印序号"), serial);
        EXPECT_EQ(dm->ZpDataSet.text("金额"), "15");
        EXPECT_EQ(dm->ZpDataSet.text("票据张数1"), "2");
        // Which attached row is current after the step is not fixed, so the expected sum is
        // computed from the amount of the row that was removed.
        const double removed = dm->fubiaodata.asFloat("金额");
        prompter.answers = {true};
        dm->fubiaodata.remove();
        // A restart after the removal checks that the lowered sum and the count of 1 were stored.
        restart();
        ASSERT_EQ(dm->ZpDataSet.text("打印序号"), serial);
        EXPECT_EQ(dm->ZpDataSet.asFloat("金额"), 15 - removed);
        EXPECT_EQ(dm->ZpDataSet.text("票据张数1"), "1");
    }
}

TEST_P(DataModuleTest, ARecordWithoutASerialGetsOneBeforeItsFirstAttachedRow)
{
    // A record of this template with an empty serial. Its first attached row gives it
    // 20240305_0001 before the row is linked, so the row is not stored with an empty link.
    putRecord("", kBill);
    dm->Open_Data(kBank, kBill);
    addAttached(7);
    EXPECT_EQ(dm->ZpDataSet.text("打印序号"), "20240305_0001");
    EXPECT_EQ(dm->fubiaodata.text("打印序号1"), "20240305_0001");
    EXPECT_EQ(dm->fubiaodata.recordCount(), 1);
}

TEST_P(DataModuleTest, ARecordWithAttachedRowsIsKeptEvenWhenTheyAreNotShown)
{
    addRecord({2024, 3, 5});
    addAttached(5);
    dm->ZpDataSet.post();
    // The attached rows are closed, yet deletion is still refused, so the check looks at stored
    // rows rather than the open dataset.
    dm->fubiaodata.close();
    EXPECT_THROW(dm->ZpDataSet.remove(), Abort);
    EXPECT_EQ(prompter.texts("notice").last(), "请先删除附加数据！");
    EXPECT_EQ(dm->ZpDataSet.recordCount(), 1);
}

TEST_P(DataModuleTest, DeletingARecordAsksFirst)
{
    addRecord({2024, 3, 5});
    addRecord({2024, 3, 5});
    // "No" throws Abort and keeps both records; "yes" deletes one.
    prompter.answers = {false, true};
    EXPECT_THROW(dm->ZpDataSet.remove(), Abort);
    EXPECT_EQ(dm->ZpDataSet.recordCount(), 2);
    dm->ZpDataSet.remove();
    EXPECT_EQ(dm->ZpDataSet.recordCount(), 1);
    EXPECT_EQ(prompter.texts("ask"), (QStringList{"删除当前打印记录?", "删除当前打印记录?"}));
}

TEST_P(DataModuleTest, TheEntryDialogOpensOnceForRowsItAddsItself)
{
    addRecord({2024, 3, 5});
    int dialogs = 0;
    // The dialog hook runs when an attached row is appended. Inside it, a second row is appended
    // and posted; that inner append must not open the dialog again.
    dm->mainWindow.editAttachedRow = [&] {
        ++dialogs;
        dm->fubiaodata.setValue("付款人名称", "甲");
        dm->fubiaodata.post();
        dm->fubiaodata.append(); // a further row from inside the dialog
        dm->fubiaodata.setValue("付款人名称", "乙");
        dm->fubiaodata.post();
    };
    dm->fubiaodata.append();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(dm->fubiaodata.recordCount(), 2);
    // An append from outside opens the dialog again, so the count reaches 2.
    dm->fubiaodata.append();
    EXPECT_EQ(dialogs, 2);
}

TEST_P(DataModuleTest, MovingShowsThePositionAndFillsTheBill)
{
    for (int i = 0; i < 3; ++i)
        addRecord({2024, 3, 5});
    // Reopening puts the current record at 1/3, and fills is reset after it so only the moves are
    // counted.
    dm->Open_Data(kBank, kBill);
    fills = 0;
    dm->ZpDataSet.next();
    dm->ZpDataSet.next();
    // Two moves reach the last of the three records and fill the bill once per move.
    EXPECT_EQ(recordPosition, "3/3");
    EXPECT_EQ(fills, 2);
}

TEST_P(DataModuleTest, TheFirstBillShownHasItsAttachedRows)
{
    addRecord({2024, 3, 5});
    addAttached(12.5);
    addAttached(7.5);
    QStringList seen; // what the bill's fill finds of the attached rows
    // The fill records whether the attached rows are open, the current position and count, and the
    // current row's 金额 at the moment the bill is filled.
    dm->mainWindow.fillBill = [this, &seen] {
        const Dataset &rows = dm->fubiaodata;
        seen << QStringLiteral("open %1, %2/%3, %4")
                    .arg(rows.isOpen())
                    .arg(rows.recNo())
                    .arg(rows.isOpen() ? rows.recordCount() : 0)
                    .arg(rows.isOpen() && rows.recNo() > 0 ? rows.text("金额") : QString());
    };
    dm->Open_Data(kBank, kBill);
    // The hook is cleared so later fills do not add to seen.
    dm->mainWindow.fillBill = {};
    // One fill during Open_Data, with the attached rows already open at the first of two, 12.5.
    EXPECT_EQ(seen, QStringList{"open 1, 1/2, 12.5"});
    EXPECT_EQ(recordPosition, "1/1");
}

TEST_P(DataModuleTest, ImportedRecordsCountAsOneBill)
{
    // attachImportRules gives searchData1 its own defaults: each count column starts at 1, as one
    // imported bill, and the other number columns at 0.
    dm->attachImportRules();
    Dataset &imp = dm->searchData1;
    imp.setCommandText("select * from 打印数据");
    imp.open();
    imp.append();
    for (const char *one : {"票据张数1", "票据张数2", "本行票据", "其他票据"})
        EXPECT_EQ(imp.text(one), "1") << one;
    for (const char *zero : {"数1", "数8", "金额"})
        EXPECT_EQ(imp.text(zero), "0") << zero;
    // An emptied count is stored as 0, and post assigns a serial as on the print-record dataset.
    imp.setValue("票据张数2", "");
    imp.post();
    EXPECT_EQ(imp.text("票据张数2"), "0");
    EXPECT_EQ(imp.text("打印序号"), "20240305_0001");

    billSelected = false;
    EXPECT_THROW(imp.append(), Abort);
    EXPECT_EQ(prompter.texts("notice"), QStringList{"未选择票据！"});
}

TEST_P(DataModuleTest, AccountsAreDeletedOnlyOnYes)
{
    dm->ADOConnection1.execute("insert into 收款人帐户信息 (收款人全称) values ('甲公司')", {});
    dm->ADOConnection1.execute("insert into 汇款人帐户信息 (汇出公司名称) values ('乙公司')", {});
    dm->Open_skr_Data();
    dm->OpenMe_Data();
    // Answers alternate "no", "yes" for each account dataset; a "no" throws Abort and keeps the
    // row.
    prompter.answers = {false, true, false, true};
    EXPECT_THROW(dm->zhanghu.remove(), Abort);
    dm->zhanghu.remove();
    EXPECT_THROW(dm->hkr_data.remove(), Abort);
    dm->hkr_data.remove();
    EXPECT_EQ(prompter.texts("ask"), (QStringList{"删除当前收款人帐户信息记录?", "删除当前收款人帐户信息记录?",
                                                  "删除当前汇款人帐户信息记录?", "删除当前汇款人帐户信息记录?"}));
    EXPECT_TRUE(dm->zhanghu.isEmpty());
    EXPECT_TRUE(dm->hkr_data.isEmpty());
}

TEST_P(DataModuleTest, DictionaryValuesPerFieldName)
{
    // The shipped schema's dictionary holds these entries for 币种.
    EXPECT_EQ(dm->dictionaryValues("币种"), (QStringList{"￥", "$"}));
    // A field name with a quote opens an empty chooser, and a new row there takes that field name.
    dm->openValueChooser("用途'");
    EXPECT_TRUE(dm->select_one.isEmpty());
    dm->select_one.append();
    EXPECT_EQ(dm->select_one.text("字段名称"), "用途'");
    dm->select_one.setValue("字典内容", "房租");
    dm->select_one.post();
    EXPECT_EQ(dm->dictionaryValues("用途'"), QStringList{"房租"});
    dm->zidian.append();
    EXPECT_EQ(dm->zidian.text("字段名称"), "币种");
}

TEST_P(DataModuleTest, ReconnectingAfterTheFileWasReplaced)
{
    addRecord({2024, 3, 5});
    // Disconnecting closes the datasets, and Open_Data then throws until reconnectDatabase opens
    // the database again; the earlier record is still there afterwards.
    dm->disconnectDatabase();
    EXPECT_FALSE(dm->ZpDataSet.isOpen());
    EXPECT_THROW(dm->Open_Data(kBank, kBill), store::DatabaseError);
    dm->reconnectDatabase();
    dm->Open_Data(kBank, kBill);
    EXPECT_EQ(dm->ZpDataSet.recordCount(), 1);
}
